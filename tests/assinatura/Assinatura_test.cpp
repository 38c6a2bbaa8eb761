// The signature checked offline: another implementation's signature
// agrees, a manifest edited after signing is caught, and each fault of the
// reference, the certificate and its holder answers with its code.

#include "assinatura/Assinatura.h"

#include "tests/AssinaturaDeTeste.h"
#include "tests/ModeloMdfe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

namespace {

std::string Fixture(const std::string& nome)
{
    std::ifstream f(std::string(FIXTURES_DIR) + "/" + nome, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TVerificacaoDaAssinatura Verifica(const std::string& xml, const std::string& cnpj = "99999999000191",
                                  const std::string& cpf = "",
                                  const std::string& dhEmi = "2026-12-15T08:00:00-03:00")
{
    const TAnaliseXml a = AnalisaXml(xml.data(), xml.size());
    if (a.Falha)
        throw std::logic_error(a.Falha->Exata);
    return VerificaAssinatura(xmlDocGetRootElement(a.Arvore.get()), cnpj, cpf, dhEmi);
}

std::vector<int> Codigos(const TVerificacaoDaAssinatura& v)
{
    std::vector<int> c;
    for (const TProblema& f : v.Falhas)
        c.push_back(f.CStat);
    return c;
}

// Signed by xmlsec1 (assina-com-xmlsec1.sh): the digest and the RSA value
// agree with another implementation's; one cent changed does not.
TEST(Assinatura, ComoOutraImplementacaoAssina)
{
    const std::string xml = Fixture("assinado-xmlsec1.xml");
    const TVerificacaoDaAssinatura v = Verifica(xml, "99999999000191", "", "2026-12-20T08:00:00-03:00");
    EXPECT_TRUE(v.Assinado);
    EXPECT_TRUE(v.Falhas.empty()) << v.Falhas[0].Mensagem.Exata;
    EXPECT_EQ(v.CnpjDoCertificado, "99999999000191");
    std::string editado = xml;
    editado.replace(editado.find("<vCarga>1000.00"), 15, "<vCarga>1000.01");
    const TVerificacaoDaAssinatura e = Verifica(editado, "99999999000191", "", "2026-12-20T08:00:00-03:00");
    ASSERT_EQ(Codigos(e), std::vector<int>{297});
    EXPECT_EQ(e.Falhas[0].XMotivo, std::string("Rejeição: Assinatura difere do calculado"));
    EXPECT_EQ(e.Falhas[0].Mensagem.Exata.rfind("O conteúdo de infMDFe mudou depois de assinado: o resumo (DigestValue) "
                                               "calculado é \"",
                                               0),
              0u);
}

TEST(Assinatura, RascunhoSemAssinatura)
{
    EXPECT_FALSE(Verifica(ModeloMdfe()).Assinado);
}

struct CasoDeAssinatura {
    const char* nome;
    std::string alternativo;       // the certificate's subjectAltName
    std::string uri;               // "" for the Id's
    std::string cnpj, cpf, dhEmi;  // as the manifest gives them
    std::vector<int> codigos;
    bool provavel;
};

void PrintTo(const CasoDeAssinatura& c, std::ostream* os) { *os << c.nome; }

class AssinadaComChaveDeTeste : public testing::TestWithParam<CasoDeAssinatura> {};

TEST_P(AssinadaComChaveDeTeste, CodigoDaSefaz)
{
    const CasoDeAssinatura& c = GetParam();
    teste::TChave chave(c.alternativo);
    const TVerificacaoDaAssinatura v = Verifica(teste::Assina(ModeloMdfe(), chave, c.uri), c.cnpj, c.cpf, c.dhEmi);
    EXPECT_TRUE(v.Assinado);
    EXPECT_EQ(Codigos(v), c.codigos);
    for (const TProblema& f : v.Falhas)
        EXPECT_EQ(f.Provavel, c.provavel) << f.Mensagem.Exata;
}

const std::string kCnpj = teste::NomeAlternativo(3, "99999999000191");
const std::string kCpf = teste::NomeAlternativo(1, "01011980" "12345678909" "00000000000" "000000000000000" "SSPRS");
const std::string kDhEmi = "2026-12-15T08:00:00-03:00";

INSTANTIATE_TEST_SUITE_P(
    Casos, AssinadaComChaveDeTeste,
    testing::Values(
        CasoDeAssinatura{"ECnpjDoEmitente", kCnpj, "", "99999999000191", "", kDhEmi, {}, false},
        CasoDeAssinatura{"OutraFilialDaMesmaRaiz", kCnpj, "", "99999999000272", "", kDhEmi, {}, false},
        CasoDeAssinatura{"CnpjDeOutraEmpresa", kCnpj, "", "11111111000191", "", kDhEmi, {213}, false},
        CasoDeAssinatura{"ECpfDoEmitente", kCpf, "", "", "12345678909", kDhEmi, {}, false},
        CasoDeAssinatura{"CpfDeOutraPessoa", kCpf, "", "", "98765432100", kDhEmi, {202}, false},
        CasoDeAssinatura{"CertificadoSemTitular", "", "", "99999999000191", "", kDhEmi, {292}, true},
        CasoDeAssinatura{"EmitidoDepoisDaValidade", kCnpj, "", "99999999000191", "", "2028-01-01T08:00:00-03:00",
                         {291}, false},
        CasoDeAssinatura{"UltimoInstanteDaValidade", kCnpj, "", "99999999000191", "", "2027-12-31T20:59:59-03:00",
                         {}, false},
        CasoDeAssinatura{"ReferenciaAOutroId", kCnpj, "#MDFe0", "99999999000191", "", kDhEmi, {298}, true}),
    [](const testing::TestParamInfo<CasoDeAssinatura>& i) { return std::string(i.param.nome); });

// In contingency the QR Code carries the key signed by the same key: the
// right value passes, any other is 496.
TEST(Assinatura, ChaveAssinadaNoQrCode)
{
    teste::TChave chave(kCnpj);
    const std::string k = "43261299999999000191580010000000011000000010";
    unsigned char hash[20], rsa[128];
    mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(k.data()), k.size(), hash);
    std::size_t n = 0;
    ASSERT_EQ(mbedtls_pk_sign(&chave.Pk, MBEDTLS_MD_SHA1, hash, sizeof hash, rsa, &n, teste::Aleatorio, &chave.Estado), 0);
    const auto comSign = [&](const std::string& sign) {
        std::string xml = ModeloCom("<tpEmis>1<", "<tpEmis>2<");
        xml.replace(xml.find("tpAmb=2<"), 8, "tpAmb=2&amp;sign=" + sign + "<");
        return Codigos(Verifica(teste::Assina(xml, chave)));
    };
    EXPECT_EQ(comSign(teste::Base64(rsa, n)), std::vector<int>{});
    rsa[0] ^= 1;
    EXPECT_EQ(comSign(teste::Base64(rsa, n)), std::vector<int>{496});
}

TEST(Assinatura, ValorOuCertificadoAdulterados)
{
    teste::TChave chave(kCnpj);
    const std::string assinado = teste::Assina(ModeloMdfe(), chave);
    // SignedInfo changed after signing: the digest still agrees, the RSA value not.
    std::string s = assinado;
    s.replace(s.find("rsa-sha1\"/>"), 0, "");
    const std::size_t valor = s.find("<SignatureValue>") + 16;
    s[valor] = s[valor] == 'A' ? 'B' : 'A';
    EXPECT_EQ(Codigos(Verifica(s)), std::vector<int>{297});
    std::string c = assinado;
    const std::size_t certificado = c.find("<X509Certificate>") + 17;
    c.replace(certificado, c.find("</X509Certificate>") - certificado, "bm90IGEgY2VydGlmaWNhdGU=");
    EXPECT_EQ(Codigos(Verifica(c)), std::vector<int>{290});
}

} // namespace
