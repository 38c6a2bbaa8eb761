/*
 * Holds the table of Brazil's 27 federative units to a copy written by hand: the order of the
 * codes, each unit's point on the map and who borders whom. The expected data comes in two shapes,
 * kTabela with one row a unit and its neighbours in stored order, and kPares with each border
 * once, so a border given on one side alone shows up. TUFInspecao reads the stored list, where
 * order matters; the other checks ask FazDivisaCom. A parameterized suite feeds texts that match
 * no code, which must be kept as given and border nothing.
 */
#include "catalog/uUFClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

struct LinhaEsperada {
    std::string sigla;
    TPonto ponto;
    std::vector<std::string> fronteiras;
};

// Written out independently of the program's table, from the published list.
const std::vector<LinhaEsperada> kTabela = {
    {"AC", {60, 220}, {"AM", "RO"}},
    {"AL", {590, 235}, {"PE", "BA", "SE"}},
    {"AM", {160, 140}, {"AC", "RO", "RR", "MT", "PA"}},
    {"AP", {340, 60}, {"PA"}},
    {"BA", {490, 270}, {"ES", "MG", "GO", "TO", "PI", "PE", "AL", "SE"}},
    {"CE", {530, 150}, {"PI", "PE", "PB", "RN"}},
    {"DF", {400, 300}, {"GO"}},
    {"ES", {510, 400}, {"RJ", "MG", "BA"}},
    {"GO", {360, 340}, {"MT", "MS", "MG", "BA", "TO", "DF"}},
    {"MA", {440, 150}, {"PA", "TO", "PI"}},
    {"MG", {445, 360}, {"ES", "RJ", "SP", "MS", "GO", "BA"}},
    {"MS", {290, 380}, {"PR", "SP", "MG", "GO", "MT"}},
    {"MT", {270, 270}, {"RO", "AM", "PA", "TO", "GO", "MS"}},
    {"PA", {330, 160}, {"RR", "AM", "MT", "TO", "MA", "AP"}},
    {"PB", {580, 190}, {"RN", "CE", "PE"}},
    {"PE", {580, 210}, {"PB", "CE", "PI", "BA", "AL"}},
    {"PI", {470, 200}, {"MA", "TO", "BA", "PE", "CE"}},
    {"PR", {340, 450}, {"SC", "SP", "MS"}},
    {"RJ", {490, 430}, {"SP", "MG", "ES"}},
    {"RN", {575, 170}, {"CE", "PB"}},
    {"RO", {160, 250}, {"AM", "MT", "AC"}},
    {"RR", {190, 40}, {"AM", "PA"}},
    {"RS", {320, 530}, {"SC"}},
    {"SC", {350, 490}, {"RS", "PR"}},
    {"SE", {570, 255}, {"AL", "BA"}},
    {"SP", {380, 410}, {"PR", "MS", "MG", "RJ"}},
    {"TO", {390, 240}, {"PA", "MT", "GO", "BA", "PI", "MA"}},
};

// Each border once, the lesser code first: AC-AM is here, AM-AC is not. In kTabela the same border
// stands in both rows, so its neighbours add up to 100 for these 50 pairs.
const std::set<std::pair<std::string, std::string>> kPares = {
    {"AC", "AM"}, {"AC", "RO"}, {"AL", "BA"}, {"AL", "PE"}, {"AL", "SE"}, {"AM", "MT"}, {"AM", "PA"},
    {"AM", "RO"}, {"AM", "RR"}, {"AP", "PA"}, {"BA", "ES"}, {"BA", "GO"}, {"BA", "MG"}, {"BA", "PE"},
    {"BA", "PI"}, {"BA", "SE"}, {"BA", "TO"}, {"CE", "PB"}, {"CE", "PE"}, {"CE", "PI"}, {"CE", "RN"},
    {"DF", "GO"}, {"ES", "MG"}, {"ES", "RJ"}, {"GO", "MG"}, {"GO", "MS"}, {"GO", "MT"}, {"GO", "TO"},
    {"MA", "PA"}, {"MA", "PI"}, {"MA", "TO"}, {"MG", "MS"}, {"MG", "RJ"}, {"MG", "SP"}, {"MS", "MT"},
    {"MS", "PR"}, {"MS", "SP"}, {"MT", "PA"}, {"MT", "RO"}, {"MT", "TO"}, {"PA", "RR"}, {"PA", "TO"},
    {"PB", "PE"}, {"PB", "RN"}, {"PE", "PI"}, {"PI", "TO"}, {"PR", "SC"}, {"PR", "SP"}, {"RJ", "SP"},
    {"RS", "SC"},
};

// Asks about every code in turn, so the answer comes in catalog order, not in the stored one: for
// BA it would begin with AL, while the stored list begins with ES.
std::vector<std::string> VizinhasNaOrdemDoCatalogo(const TUF& uf)
{
    std::vector<std::string> v;
    for (const char* s : SiglasDoCatalogo())
        if (uf.FazDivisaCom(s))
            v.push_back(s);
    return v;
}

} // namespace

// The reference points into uf, so with a temporary such as TUF("BA") it must be used within the
// same expression.
struct TUFInspecao {
    static const std::vector<std::string>& Fronteiras(const TUF& uf) { return uf.Fronteiras; }
};

TEST(Catalogo, OrdemDasSiglas)
{
    const auto& siglas = SiglasDoCatalogo();
    // Fatal, because the loop below indexes siglas by the size of kTabela.
    ASSERT_EQ(siglas.size(), kTabela.size());
    for (std::size_t i = 0; i < kTabela.size(); ++i)
        EXPECT_EQ(siglas[i], kTabela[i].sigla) << "index " << i;
    // Both sides are char pointers here: EXPECT_EQ would compare addresses, not text.
    EXPECT_STREQ(siglas[0], "AC");
    EXPECT_STREQ(siglas[14], "PB");
    EXPECT_STREQ(siglas[15], "PE");
    EXPECT_STREQ(siglas[26], "TO");
}

TEST(Catalogo, CadaLinhaTemPontoEVizinhasNaOrdem)
{
    for (const LinhaEsperada& linha : kTabela) {
        SCOPED_TRACE(linha.sigla);
        const TUF uf(linha.sigla);
        EXPECT_EQ(uf.Sigla, linha.sigla);
        EXPECT_EQ(uf.Coordenada, linha.ponto);
        // Vectors compare element by element, so the right neighbours in another order fail too.
        EXPECT_EQ(TUFInspecao::Fronteiras(uf), linha.fronteiras);
        for (const std::string& vizinha : linha.fronteiras)
            EXPECT_TRUE(uf.FazDivisaCom(vizinha)) << vizinha;
    }
    EXPECT_EQ(TUFInspecao::Fronteiras(TUF("BA")).size(), 8u);
    EXPECT_EQ(TUFInspecao::Fronteiras(TUF("BA")).front(), "ES");
    EXPECT_EQ(TUFInspecao::Fronteiras(TUF("BA")).back(), "SE");
}

TEST(Catalogo, RelacaoSimetricaCom50Pares)
{
    std::set<std::pair<std::string, std::string>> pares;
    for (const char* a : SiglasDoCatalogo()) {
        const TUF ua(a);
        EXPECT_FALSE(ua.FazDivisaCom(a)) << a << " borders itself";
        for (const char* b : SiglasDoCatalogo()) {
            const TUF ub(b);
            EXPECT_EQ(ua.FazDivisaCom(b), ub.FazDivisaCom(a)) << a << "-" << b;
            // Keeps one of the two orders of each border, to match kPares. The std::string makes
            // this a comparison of text; two char pointers would be compared by address.
            if (ua.FazDivisaCom(b) && std::string(a) < b)
                pares.emplace(a, b);
        }
    }
    EXPECT_EQ(pares, kPares);
    EXPECT_EQ(pares.size(), 50u);
}

TEST(Catalogo, PontosDistintosDentroDaFigura)
{
    // A set drops repeats, so its size reaches QuantidadeUF only if no two units share a point.
    // The limits below are the extremes of kTabela: X from AC to AL, Y from RR to RS.
    std::set<std::pair<int, int>> pontos;
    for (const char* s : SiglasDoCatalogo()) {
        const TUF uf(s);
        EXPECT_GE(uf.Coordenada.X, 60);
        EXPECT_LE(uf.Coordenada.X, 590);
        EXPECT_GE(uf.Coordenada.Y, 40);
        EXPECT_LE(uf.Coordenada.Y, 530);
        pontos.emplace(uf.Coordenada.X, uf.Coordenada.Y);
    }
    EXPECT_EQ(pontos.size(), QuantidadeUF);
}

TEST(Catalogo, VizinhasIsoladas)
{
    EXPECT_FALSE(TUF("DF").FazDivisaCom("MG"));
    EXPECT_FALSE(TUF("MG").FazDivisaCom("DF"));
    EXPECT_TRUE(TUF("DF").FazDivisaCom("GO"));
    EXPECT_EQ(VizinhasNaOrdemDoCatalogo(TUF("AP")), std::vector<std::string>{"PA"});
    EXPECT_EQ(VizinhasNaOrdemDoCatalogo(TUF("RS")), std::vector<std::string>{"SC"});
}

struct CasoEstranho {
    const char* nome;
    std::string sigla;
};

// googletest finds this by the argument's type and shows the case's name instead of its raw bytes.
void PrintTo(const CasoEstranho& c, std::ostream* os) { *os << c.nome; }

class SiglaEstranha : public testing::TestWithParam<CasoEstranho> {};

TEST_P(SiglaEstranha, GuardaOTextoENaoCasaComNada)
{
    const std::string s = GetParam().sigla;
    const TUF uf(s);
    EXPECT_EQ(uf.Sigla, s);
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(uf.Coordenada, (TPonto{0, 0}));
    EXPECT_TRUE(TUFInspecao::Fronteiras(uf).empty());
    for (const char* outra : SiglasDoCatalogo()) {
        EXPECT_FALSE(uf.FazDivisaCom(outra)) << outra;
        EXPECT_FALSE(TUF(outra).FazDivisaCom(s)) << outra;
    }
    EXPECT_FALSE(uf.FazDivisaCom(s));
    EXPECT_FALSE(uf.FazDivisaCom(""));
}

// The length given for ComByteNulo keeps the zero byte; built from the pointer alone, the string
// would end at "A" and repeat UmaLetra. The names become part of the test names, hence no spaces
// in them.
INSTANTIATE_TEST_SUITE_P(Catalogo, SiglaEstranha,
                         testing::Values(CasoEstranho{"Minuscula_ac", "ac"},
                                         CasoEstranho{"DuasLetrasDeNenhuma_XX", "XX"},
                                         CasoEstranho{"BrancoDepois", "AC "},
                                         CasoEstranho{"BrancoAntes", " AC"},
                                         CasoEstranho{"Vazia", ""},
                                         CasoEstranho{"VizinhaDeACMinuscula_am", "am"},
                                         CasoEstranho{"UmaLetra", "A"},
                                         CasoEstranho{"TresLetras", "ACX"},
                                         CasoEstranho{"ComByteNulo", std::string("A\0", 2)}),
                         [](const testing::TestParamInfo<CasoEstranho>& info) { return std::string(info.param.nome); });

TEST(Catalogo, CaixaConta)
{
    EXPECT_FALSE(TUF("AC").FazDivisaCom("am"));
    EXPECT_TRUE(TUF("AC").FazDivisaCom("AM"));
    EXPECT_FALSE(TUF("AC").FazDivisaCom("AM "));
}
