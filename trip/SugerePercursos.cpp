#include "trip/SugerePercursos.h"

#include "catalog/uUFClass.h"

#include <array>
#include <mutex>

namespace {

constexpr std::size_t kN = QuantidadeUF;
constexpr std::size_t kNenhuma = kN;
constexpr int kSemDistancia = -1;

// Borders as a matrix over catalog positions, asked in the same direction
// as the rules ask them, so a suggestion never disagrees with a check.
struct TGrafo {
    std::array<std::array<bool, kN>, kN> Divisa{};

    TGrafo()
    {
        const auto& siglas = SiglasDoCatalogo();
        for (std::size_t a = 0; a < kN; ++a) {
            const TUF uf(siglas[a]);
            for (std::size_t b = 0; b < kN; ++b)
                Divisa[a][b] = uf.FazDivisaCom(siglas[b]);
        }
    }
};

const TGrafo& Grafo()
{
    static const TGrafo grafo; // built on first use, safely across threads
    return grafo;
}

std::size_t Posicao(const std::string& sigla)
{
    return PosicaoNoCatalogo(sigla).value_or(kNenhuma);
}

using TDistancias = std::array<int, kN>;

// Walks down the distances to the final unit, neighbours in catalog order,
// so the routes come out already sorted.
void Enumera(const TGrafo& g, const TDistancias& distancia, std::size_t atual, std::size_t fim,
             TPercurso& caminho, std::vector<TPercurso>& saida)
{
    const auto& siglas = SiglasDoCatalogo();
    for (std::size_t v = 0; v < kN; ++v) {
        if (!g.Divisa[atual][v] || distancia[v] != distancia[atual] - 1)
            continue;
        if (v == fim) {
            saida.push_back(caminho);
            continue;
        }
        caminho.emplace_back(siglas[v]);
        Enumera(g, distancia, v, fim, caminho, saida);
        caminho.pop_back();
    }
}

std::vector<TPercurso> Calcula(std::size_t inicio, std::size_t fim)
{
    const TGrafo& g = Grafo();
    if (inicio == fim || g.Divisa[inicio][fim])
        return {TPercurso{}};

    // Distances to the final unit, breadth first.
    TDistancias distancia;
    distancia.fill(kSemDistancia);
    std::array<std::size_t, kN> fila{};
    std::size_t cabeca = 0, cauda = 0;
    distancia[fim] = 0;
    fila[cauda++] = fim;
    while (cabeca < cauda) {
        const std::size_t u = fila[cabeca++];
        for (std::size_t v = 0; v < kN; ++v)
            if (distancia[v] == kSemDistancia && g.Divisa[v][u]) {
                distancia[v] = distancia[u] + 1;
                fila[cauda++] = v;
            }
    }
    std::vector<TPercurso> saida;
    if (distancia[inicio] == kSemDistancia)
        return saida;
    TPercurso caminho;
    Enumera(g, distancia, inicio, fim, caminho, saida);
    return saida;
}

} // namespace

std::vector<TPercurso> SugerePercursos(const std::string& S, const std::string& F)
{
    const std::size_t inicio = Posicao(S), fim = Posicao(F);
    if (inicio == kNenhuma || fim == kNenhuma)
        return {};
    // A batch asks the same few pairs again and again: each is worked out
    // once, safely across threads.
    static std::array<std::array<std::once_flag, kN>, kN> feitos;
    static std::array<std::array<std::vector<TPercurso>, kN>, kN> guardados;
    std::call_once(feitos[inicio][fim], [&] { guardados[inicio][fim] = Calcula(inicio, fim); });
    return guardados[inicio][fim];
}
