// The IBGE table compiled in: every municipality there by its code, only
// the table deciding (not a check digit), and names compared as people
// write them.

#include "catalog/Municipios.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Municipios, ATabelaDoIbge)
{
    EXPECT_EQ(QuantidadeMunicipios(), 5571u);
    const struct {
        std::int32_t codigo;
        const char* nome;
        const char* uf;
    } casos[] = {
        {5101837, "Boa Esperança do Norte", "MT"}, // created in 2024
        {2410306, "Serra Caiada", "RN"},           // its current name
        {3550308, "São Paulo", "SP"},
        {5300108, "Brasília", "DF"},
        {1100015, "Alta Floresta D'Oeste", "RO"}, // the first code
    };
    for (const auto& c : casos) {
        const std::optional<TMunicipio> m = BuscaMunicipio(c.codigo);
        ASSERT_TRUE(m) << c.codigo;
        EXPECT_STREQ(m->Nome, c.nome);
        EXPECT_STREQ(SiglaDoMunicipio(*m), c.uf);
    }
    // Real codes whose mod-10 check digit does not hold.
    for (std::int32_t codigo : {2201919, 2201988, 5203939, 5203962, 2202251, 3117836, 4305871, 3152131, 2611533})
        EXPECT_TRUE(BuscaMunicipio(codigo)) << codigo;
    for (std::int32_t codigo : {3500000, 3599999, 1912345, 9999999, 0, -1})
        EXPECT_FALSE(BuscaMunicipio(codigo)) << codigo;
}

TEST(Municipios, EmOrdemEUmaVezCadaCodigo)
{
    for (std::size_t i = 1; i < QuantidadeMunicipios(); ++i)
        ASSERT_LT(MunicipioNaPosicao(i - 1).Codigo, MunicipioNaPosicao(i).Codigo) << i;
    for (std::size_t i = 0; i < QuantidadeMunicipios(); ++i)
        ASSERT_EQ(BuscaMunicipio(MunicipioNaPosicao(i).Codigo), MunicipioNaPosicao(i));
}

TEST(Municipios, CodigoComoODocumentoDa)
{
    EXPECT_EQ(BuscaMunicipio(std::string_view("3550308")), BuscaMunicipio(3550308));
    for (const char* codigo : {"", "355030", "35503080", " 3550308", "3550308 ", "35503O8", "+550308"})
        EXPECT_FALSE(BuscaMunicipio(std::string_view(codigo))) << codigo;
}

TEST(Municipios, NomesIguaisSemCaixaAcentosNemEspacos)
{
    EXPECT_TRUE(MesmoNomeDeMunicipio("SAO PAULO", "São Paulo"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("  são   paulo ", "São Paulo"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("SÃO PAULO", "São Paulo"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("FLORIANOPOLIS", "Florianópolis"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("ALTA FLORESTA D'OESTE", "Alta Floresta D'Oeste"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("CONCEIÇÃO DO ARAGUAIA", "Conceição do Araguaia"));
    EXPECT_FALSE(MesmoNomeDeMunicipio("PORTO ALEGRI", "Porto Alegre"));
    EXPECT_FALSE(MesmoNomeDeMunicipio("SAOPAULO", "São Paulo"));
    EXPECT_FALSE(MesmoNomeDeMunicipio("", "São Paulo"));
    // Names that read the same: accents written apart (NFD), other spaces,
    // typographic apostrophes and hyphens.
    EXPECT_TRUE(MesmoNomeDeMunicipio("Sa\xcc\x83o Paulo", "São Paulo"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("SA\xcc\x83O\xc2\xa0PAULO\xe2\x80\xaf", "São Paulo"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("Alta Floresta D\xe2\x80\x99Oeste", "Alta Floresta D'Oeste"));
    EXPECT_TRUE(MesmoNomeDeMunicipio("Embu\xe2\x80\x90Gua\xc3\xa7u", "Embu-Guaçu"));
    EXPECT_FALSE(MesmoNomeDeMunicipio("Sa\xcc\x83o Paulo\xcc", "São Paulo"));
    // Past any municipality's length, none, however it would fold.
    EXPECT_FALSE(MesmoNomeDeMunicipio("São" + std::string(300, ' ') + "Paulo", "São Paulo"));
}

} // namespace

// Every municipality has its seat, inside Brazil; a few known ones, one
// just south of the Equator (its latitude is -0.98, not -0 or +0.98).
TEST(Municipios, SedeDeCadaMunicipio)
{
    for (std::size_t i = 0; i < QuantidadeMunicipios(); ++i) {
        const std::optional<TCoordenada> s = SedeDoMunicipio(MunicipioNaPosicao(i).Codigo);
        ASSERT_TRUE(s) << MunicipioNaPosicao(i).Codigo;
        EXPECT_TRUE(s->Latitude > -34 && s->Latitude < 6 && s->Longitude > -74 && s->Longitude < -28)
            << MunicipioNaPosicao(i).Codigo;
    }
    for (const auto& [codigo, latitude, longitude] :
         {std::tuple{3550308, -23.5329, -46.6395}, std::tuple{4314902, -30.0318, -51.2065},
          std::tuple{1300409, -0.983373, -62.9311}}) {
        const TCoordenada s = *SedeDoMunicipio(codigo);
        EXPECT_NEAR(s.Latitude, latitude, 1e-9) << codigo;
        EXPECT_NEAR(s.Longitude, longitude, 1e-9) << codigo;
    }
    EXPECT_FALSE(SedeDoMunicipio(3550309));
}

// A town as a person types it: code, "Nome/UF" or a bare name; a name
// several share gives them all, one nobody has gives those that begin so.
TEST(Municipios, BuscaPorNome)
{
    const auto codigos = [](const std::vector<TMunicipio>& l) {
        std::vector<std::int32_t> c;
        for (const TMunicipio& m : l)
            c.push_back(m.Codigo);
        return c;
    };
    const struct {
        const char* texto;
        std::int32_t achado;
        std::vector<std::int32_t> candidatos;
    } casos[] = {
        {"3550308", 3550308, {}},
        {" sao  PAULO ", 3550308, {}},
        {"São Paulo/sp", 3550308, {}},
        {"Sao Paulo / SP", 3550308, {}},
        {"Porto Alegre/RS", 4314902, {}},
        {"santa barbara d’oeste", 3545803, {}},
        {"Xique Xique", 0, {}},
        {"Xique–Xique/BA", 2933604, {}},
        {"Bom Jesus/RS", 4302303, {}},
        {"Bom Jesus", 0, {2201903, 2401701, 2502201, 4202537, 4302303}},
        {"Bom Jesus/SP", 0, {3507100}}, // Bom Jesus dos Perdões
        {"Porto Aleg", 0, {1718006, 2208551, 4314902, 5106778}},
        {"Mogi das Cruzes/RJ", 0, {}},
        {"3550309", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : casos) {
        const TBuscaPorNome r = BuscaMunicipioPorNome(c.texto);
        EXPECT_EQ(r.Municipio ? r.Municipio->Codigo : 0, c.achado) << c.texto;
        std::vector<std::int32_t> candidatos = codigos(r.Candidatos);
        std::sort(candidatos.begin(), candidatos.end());
        EXPECT_EQ(candidatos, c.candidatos) << c.texto;
    }
    EXPECT_EQ(ChaveDoNome("  Olho d’Água  das   Cunhãs"), "olho d'agua das cunhas");
    // While typing: the names that begin so, in the order of the names.
    EXPECT_EQ(codigos(MunicipiosQueComecamCom("porto aleg", 10)), (std::vector<std::int32_t>{4314902, 5106778, 2208551, 1718006}));
    EXPECT_EQ(MunicipiosQueComecamCom("s", 7).size(), 7u);
    EXPECT_TRUE(MunicipiosQueComecamCom("  ", 7).empty());
}
