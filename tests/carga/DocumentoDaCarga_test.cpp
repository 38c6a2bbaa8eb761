// The cargo's documents read from our own small NF-e and CT-e (no real
// key, name or plate): where the cargo is loaded and left,
// its value, weight and products, whether it is authorised, and what a
// cancellation cancels; the files that cannot serve, with why.

#include "carga/DocumentoDaCarga.h"

#include "tests/carga/GeradorDaCarga.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The reader takes the bytes and their count. Calls such as Le(Nfe(n)) pass a temporary that is
// gone when the statement ends, so the result must own whatever the tests check afterwards.
TLeituraDaCarga Le(const std::string& xml) { return LeDocumentoDaCarga(xml.data(), xml.size()); }

TEST(DocumentoDaCarga, NfeOndeCarregaEDescarrega)
{
    // The first case is the default TNfe; the others change only the fields they name, in a lambda
    // called on the spot. The towns go into the XML as text and are expected back as numbers, with
    // 9999999 expected as kMunicipioNoExterior.
    struct {
        const char* caso;
        TNfe nfe;
        std::int32_t carga, descarga;
    } casos[] = {
        {"the emitter's and the recipient's addresses", {}, 4314902, 4106902},
        {"retirada and entrega when given", [] { TNfe n; n.Retirada = "4304606"; n.Entrega = "4205407"; return n; }(),
         4304606, 4205407},
        {"abroad", [] { TNfe n; n.Destinatario = "9999999"; return n; }(), 4314902, kMunicipioNoExterior},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const TLeituraDaCarga r = Le(Nfe(c.nfe));
        // The text after << is evaluated only when the assertion fails, which is when Falha holds
        // something, so an empty Falha is not read through.
        ASSERT_FALSE(r.Falha) << r.Falha->Exata;
        ASSERT_EQ(r.Tipo, TLeituraDaCarga::TTipo::Documento);
        const TDocumentoDaCarga& d = r.Documento;
        EXPECT_EQ(d.Modelo, TModeloDaCarga::NFe);
        EXPECT_EQ(d.Chave, c.nfe.Chave);
        EXPECT_EQ(d.Carregamento, c.carga);
        EXPECT_EQ(d.Descarregamento, c.descarga);
    }
}

TEST(DocumentoDaCarga, NfeValorPesoProdutosEAutorizacao)
{
    TNfe n;
    n.Pesos = {"100.500", "20.250"};
    TLeituraDaCarga r = Le(Nfe(n));
    ASSERT_FALSE(r.Falha) << r.Falha->Exata;
    const TDocumentoDaCarga& d = r.Documento;
    // Money is compared in whole cents, 1500.00 as 150000, so the equality is exact.
    EXPECT_EQ(d.Centavos, 150000);
    EXPECT_TRUE(d.TemPeso);
    // The weights of the two volumes are added: 100.500 + 20.250 = 120.75.
    EXPECT_DOUBLE_EQ(d.Peso, 120.75);
    EXPECT_FALSE(d.PesoEmToneladas);
    ASSERT_EQ(d.Produtos.size(), 2u);
    EXPECT_EQ(d.Produtos[0].Ncm, "73181500");
    EXPECT_EQ(d.Produtos[1].Descricao, "PORCA");
    EXPECT_EQ(d.Produtos[1].Centavos, 50000);
    EXPECT_EQ(d.Emitente, "99999999000191");
    EXPECT_TRUE(Autorizado(d));
    // Without the authority's answer, or with a refusal, it is read but not
    // authorised.
    n.CStat = "";
    EXPECT_FALSE(Autorizado(Le(Nfe(n)).Documento));
    n.CStat = "302";
    EXPECT_FALSE(Autorizado(Le(Nfe(n)).Documento));
    // An empty list leaves out the vol elements altogether. TemPeso must then be false, so that a
    // missing weight is not taken for a weight of zero.
    n.Pesos = {};
    EXPECT_FALSE(Le(Nfe(n)).Documento.TemPeso);
}

TEST(DocumentoDaCarga, CtePesoBrutoEmQuilosOuToneladas)
{
    TCte c;
    TLeituraDaCarga r = Le(Cte(c));
    ASSERT_FALSE(r.Falha) << r.Falha->Exata;
    EXPECT_EQ(r.Documento.Modelo, TModeloDaCarga::CTe);
    EXPECT_EQ(r.Documento.Carregamento, 4314902);
    EXPECT_EQ(r.Documento.Descarregamento, 3550308);
    EXPECT_EQ(r.Documento.Centavos, 2500000);
    // The measure that says it is the gross weight, not the first in kg.
    EXPECT_DOUBLE_EQ(r.Documento.Peso, 1000.25);
    EXPECT_FALSE(r.Documento.PesoEmToneladas);
    ASSERT_EQ(r.Documento.Produtos.size(), 1u);
    EXPECT_EQ(r.Documento.Produtos[0].Descricao, "CAFE EM GRAO");
    EXPECT_TRUE(Autorizado(r.Documento));

    // With no PESO BRUTO among the measures, the 40 boxes (cUnid 03) are passed over and the
    // declared weight (cUnid 02) is taken. It stays 12.5 with PesoEmToneladas set, not turned into
    // 12500 kg, so whoever adds weights must look at the flag first.
    c.InfQ = "<infQ><cUnid>03</cUnid><tpMed>CAIXAS</tpMed><qCarga>40.0000</qCarga></infQ>"
             "<infQ><cUnid>02</cUnid><tpMed>PESO DECLARADO</tpMed><qCarga>12.5000</qCarga></infQ>";
    r = Le(Cte(c));
    ASSERT_FALSE(r.Falha) << r.Falha->Exata;
    EXPECT_DOUBLE_EQ(r.Documento.Peso, 12.5);
    EXPECT_TRUE(r.Documento.PesoEmToneladas);
}

TEST(DocumentoDaCarga, CancelamentosEOutrosEventos)
{
    const std::string nfe = Chave("55", 7), cte = Chave("57", 8);
    TLeituraDaCarga r = Le(Cancelamento(false, nfe, "110111", "135"));
    EXPECT_EQ(r.Tipo, TLeituraDaCarga::TTipo::Cancelamento);
    EXPECT_EQ(r.ChaveCancelada, nfe);
    EXPECT_EQ(r.ModeloCancelado, TModeloDaCarga::NFe);
    // An answer of 136 must count as a registered cancellation just as 135 does.
    r = Le(Cancelamento(true, cte, "110111", "136"));
    EXPECT_EQ(r.Tipo, TLeituraDaCarga::TTipo::Cancelamento);
    EXPECT_EQ(r.ChaveCancelada, cte);
    EXPECT_EQ(r.ModeloCancelado, TModeloDaCarga::CTe);
    // Refused by the authority, or not a cancellation: it cancels nothing.
    for (const auto& [xml, motivo] :
         {std::pair{Cancelamento(false, nfe, "110111", "573"), "cancelamento que a SEFAZ não registrou (cStat \"573\")"},
          std::pair{Cancelamento(false, nfe, "110110", "135"), "evento \"110110\", que não é um cancelamento"}}) {
        // Each case spoils one thing only: the first has the cancelling type 110111 with an answer
        // that refuses it, the second a registered answer for another type. Both conditions must
        // hold for a cancellation.
        r = Le(xml);
        EXPECT_EQ(r.Tipo, TLeituraDaCarga::TTipo::Outro);
        ASSERT_TRUE(r.Falha);
        EXPECT_EQ(r.Falha->Exata, motivo);
    }
}

TEST(DocumentoDaCarga, ArquivosQueNaoServemDizemPorque)
{
    TNfe modelo57;
    // The check digit is right for this key and the mod element still says 55, so only the model
    // inside the key can be what is refused.
    modelo57.Chave = Chave("57", 1);
    TNfe digito = TNfe{};
    // The last digit moves up by one, with 9 going round to 0, so it always differs from the right
    // one. The default key ends in 0 and becomes one that ends in 1.
    digito.Chave.back() = digito.Chave.back() == '9' ? '0' : static_cast<char>(digito.Chave.back() + 1);
    TNfe municipio;
    municipio.Destinatario = "41069";
    TCte complemento;
    complemento.Normal = false;
    // The strings are owned because several of the expected messages are put together from the
    // fixtures' keys. They are compared whole, so rewording a message means changing it here too.
    // In the last case the input has 8 characters, and the error is expected at column 9, just
    // past its end.
    const struct {
        std::string xml;
        std::string falha;
    } casos[] = {
        {Nfe(modelo57), "a chave de acesso em Id, \"NFe" + modelo57.Chave + "\", não pode ser de uma NF-e: Modelo diferente de 55"},
        {Nfe(digito), "a chave de acesso em Id, \"NFe" + digito.Chave + "\", não pode ser de uma NF-e: DV inválido"},
        {Nfe(municipio), "código de município inválido em dest/enderDest/cMun: \"41069\" (são 7 dígitos)"},
        {Cte(complemento), "o CT-e não tem carga (infCTeNorm/infCarga): tpCTe \"1\""},
        {"<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"/>",
         "não é uma NF-e nem um CT-e (nfeProc, NFe, cteProc, CTe) nem um evento de um deles"},
        {"<nfeProc", "XML malformado na linha 1, coluna 9: marca de abertura malformada [Couldn't find end of Start Tag nfeProc line 1]"},
    };
    for (const auto& c : casos) {
        const TLeituraDaCarga r = Le(c.xml);
        ASSERT_TRUE(r.Falha) << c.falha;
        EXPECT_EQ(r.Falha->Exata, c.falha);
    }
}

} // namespace
