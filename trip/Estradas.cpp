#include "trip/Estradas.h"

#include "catalog/uUFClass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::size_t kN = QuantidadeUF;

struct TIndice {
    std::array<std::array<const TDivisaRodoviaria*, kN>, kN> Divisas{};
    const char* Data = "";

    TIndice()
    {
        for (std::size_t i = 0; i < kQuantidadeDivisasRodoviarias; ++i) {
            const TDivisaRodoviaria& d = kDivisasRodoviarias[i];
            const std::size_t a = *PosicaoNoCatalogo(d.A), b = *PosicaoNoCatalogo(d.B);
            Divisas[a][b] = Divisas[b][a] = &d;
            // Dates are written year first, so the greatest text is the latest.
            if (std::strcmp(d.Data, Data) > 0 && d.Data[0] >= '0' && d.Data[0] <= '9')
                Data = d.Data;
        }
    }
};

const TIndice& Indice()
{
    static const TIndice indice;
    return indice;
}

} // namespace

const TDivisaRodoviaria* DivisaRodoviaria(std::size_t a, std::size_t b)
{
    return a < kN && b < kN ? Indice().Divisas[a][b] : nullptr;
}

const TDivisaRodoviaria& DivisaDaTravessia(const TTravessia& travessia)
{
    for (std::size_t i = 0; i < kQuantidadeDivisasRodoviarias; ++i) {
        const TDivisaRodoviaria& d = kDivisasRodoviarias[i];
        if (&travessia >= d.Travessias && &travessia < d.Travessias + d.QuantasTravessias)
            return d;
    }
    throw std::logic_error("a crossing outside the road data");
}

const TCapital& CapitalDaUF(std::size_t uf)
{
    return kCapitais[uf];
}

double FatorRodoviario(std::size_t uf)
{
    return kFatoresRodoviarios[uf].Fator;
}

double MenorFatorRodoviario()
{
    static const double menor = [] {
        double m = kFatoresRodoviarios[0].Fator;
        for (std::size_t u = 1; u < kN; ++u)
            m = std::min(m, kFatoresRodoviarios[u].Fator);
        return m;
    }();
    return menor;
}

double DistanciaKm(TPontoGeografico a, TPontoGeografico b)
{
    constexpr double kRaioDaTerra = 6371.0;
    constexpr double kGrau = 3.14159265358979323846 / 180.0;
    const double dLat = (b.Lat - a.Lat) * kGrau, dLon = (b.Lon - a.Lon) * kGrau;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(a.Lat * kGrau) * std::cos(b.Lat * kGrau) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * kRaioDaTerra * std::asin(std::sqrt(h));
}

const char* DataDasEstradas()
{
    return Indice().Data;
}

std::string_view NomeDaLigacao(TLigacao ligacao)
{
    switch (ligacao) {
    case TLigacao::Rodovia: return "rodovia";
    case TLigacao::RodoviaRestrita: return "rodovia_restrita";
    case TLigacao::Balsa: return "balsa";
    case TLigacao::SemLigacao: break;
    }
    return "sem_ligacao";
}
