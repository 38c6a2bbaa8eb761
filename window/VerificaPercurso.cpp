/*
 * Checks a trip against the route rules and throws at the first one broken, so the order of the
 * tests decides which sentence and number the caller gets. Trips within one unit or between
 * neighbours are settled first and must carry no route. Past them the route is known to have
 * entries, which the indexing of its first and last ones relies on. TUF answers the border
 * questions.
 */
#include "window/VerificaPercurso.h"

#include "catalog/uUFClass.h"

#include <algorithm>

namespace {

bool Contem(const std::vector<std::string>& route, const std::string& sigla)
{
    return std::find(route.begin(), route.end(), sigla) != route.end();
}

} // namespace

void VerificaPercurso(const std::string& S, const std::string& F,
                      const std::vector<std::string>& route)
{
    const std::size_t n = route.size();

    if (S == F) {
        if (n > 0)
            throw Exception("Para viagem dentro da mesma UF não é necessária informação do Percurso.", 1);
        return;
    }

    // Units live on the stack: whichever rule throws, they are released.
    const TUF inicial(S);
    if (inicial.FazDivisaCom(F)) {
        if (n > 0)
            throw Exception("A UF inicial (" + S + ") e UF final (" + F + ") fazem divisa entre si,"
                            + " NÃO sendo necessário informar o Percurso.",
                            2);
        return;
    }
    if (n == 0)
        throw Exception("A UF inicial (" + S + ") e UF final (" + F + ") NÃO fazem divisa entre si,"
                        + " sendo necessário informar o Percurso.",
                        3);

    // Both searches of the route come before any link test.
    if (Contem(route, S))
        throw Exception("UF Inicial (" + S + ") não pode ser informada no Percurso.", 4);
    if (Contem(route, F))
        throw Exception("UF Final (" + F + ") não pode ser informada no Percurso.", 5);

    if (!inicial.FazDivisaCom(route[0]))
        throw Exception("A UF inicial (" + S + ") NÃO faz divisa com a primeira UF (" + route[0]
                        + ") do Percurso.",
                        6);

    // Tests neighbouring pairs: three entries give 0-1 and 1-2, a single one gives none. The bound
    // is written i + 1 < n because n is unsigned and n - 1 would wrap at zero.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const TUF atual(route[i]);
        if (!atual.FazDivisaCom(route[i + 1]))
            throw Exception("A UF (" + route[i] + ") NÃO faz divisa com a próxima UF (" + route[i + 1]
                            + ") no Percurso.",
                            7);
    }

    // The final unit is the one asked, about the last entry.
    const TUF final_(F);
    // Closes the chain: the first entry was tested against S and the pairs in the loop.
    if (!final_.FazDivisaCom(route[n - 1]))
        throw Exception("A UF final (" + F + ") NÃO faz divisa com a última UF (" + route[n - 1]
                        + ") do Percurso.",
                        8);
}
