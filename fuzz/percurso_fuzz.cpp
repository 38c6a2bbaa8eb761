// Arbitrary strings as start, final and route entries: the rules must either
// return or throw our Exception with one of the eight sentences.

#include "window/VerificaPercurso.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool ComecaCom(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

bool TerminaCom(const std::string& s, const std::string& p)
{
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

bool SentencaConhecida(const std::string& m, const std::string& S, const std::string& F,
                       const std::vector<std::string>& r)
{
    const auto eq = [&](const std::string& esperado) { return m == esperado; };
    if (eq("Para viagem dentro da mesma UF não é necessária informação do Percurso."))
        return S == F && !r.empty();
    if (eq("A UF inicial (" + S + ") e UF final (" + F + ") fazem divisa entre si, NÃO sendo necessário informar o Percurso."))
        return !r.empty();
    if (eq("A UF inicial (" + S + ") e UF final (" + F + ") NÃO fazem divisa entre si, sendo necessário informar o Percurso."))
        return r.empty();
    const auto contem = [&](const std::string& u) { return std::find(r.begin(), r.end(), u) != r.end(); };
    if (eq("UF Inicial (" + S + ") não pode ser informada no Percurso."))
        return contem(S);
    if (eq("UF Final (" + F + ") não pode ser informada no Percurso."))
        return contem(F) && !contem(S);
    if (!r.empty() && eq("A UF inicial (" + S + ") NÃO faz divisa com a primeira UF (" + r[0] + ") do Percurso."))
        return true;
    if (!r.empty() && eq("A UF final (" + F + ") NÃO faz divisa com a última UF (" + r.back() + ") do Percurso."))
        return true;
    if (ComecaCom(m, "A UF (") && TerminaCom(m, ") no Percurso.")) {
        for (std::size_t i = 0; i + 1 < r.size(); ++i)
            if (eq("A UF (" + r[i] + ") NÃO faz divisa com a próxima UF (" + r[i + 1] + ") no Percurso."))
                return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Fields split at byte 0x00; the first is S, the second F, the rest the
    // route. Short inputs are mapped onto the 27 siglas now and then, so the
    // fuzzer also walks valid routes.
    std::vector<std::string> campos(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            campos.emplace_back();
        else
            campos.back().push_back(static_cast<char>(data[i]));
    }
    static const char* const kSiglas[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                          "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                          "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
    for (std::string& c : campos)
        if (c.size() == 1)
            c = kSiglas[static_cast<unsigned char>(c[0]) % 27];
    while (campos.size() < 2)
        campos.emplace_back();
    const std::string S = campos[0];
    const std::string F = campos[1];
    const std::vector<std::string> route(campos.begin() + 2, campos.end());

    try {
        VerificaPercurso(S, F, route);
    } catch (const Exception& e) {
        if (!SentencaConhecida(e.what(), S, F, route))
            std::abort();
    }
    // Anything else thrown escapes and libFuzzer reports it.
    return 0;
}
