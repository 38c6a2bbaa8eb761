/*
 * Checks the XML signature of one MDF-e and gathers the mismatches it finds instead of stopping at
 * the first. infMDFe is canonicalised and hashed against DigestValue, SignedInfo is canonicalised
 * and verified with the certificate's key, and the certificate is then tested for dates and
 * holder. Once a Signature is found, two cases end the check early: missing parts, and a
 * certificate that cannot be read, since the later steps need it. Outside Windows the last
 * certificate parsed stays in thread-local storage between calls.
 */
#include "assinatura/Assinatura.h"

#include "abertos/Datas.h"
#include "xml/Documento.h"

#include <libxml/c14n.h>

#include <mbedtls/asn1.h>
#include <mbedtls/base64.h>
#include <mbedtls/pk.h>
#include <mbedtls/sha1.h>
#include <mbedtls/x509_crt.h>

#include <cctype>
#include <memory>
#include <optional>

namespace {

constexpr const char* kMdfe = "http://www.portalfiscal.inf.br/mdfe";
constexpr const char* kAssinatura = "http://www.w3.org/2000/09/xmldsig#";

constexpr const char* k297 = "Rejeição: Assinatura difere do calculado";
constexpr const char* k298 = "Rejeição: Assinatura difere do padrão do Projeto";
constexpr const char* k290 = "Rejeição: Certificado Assinatura inválido";
constexpr const char* k291 = "Rejeição: Certificado Assinatura Data Validade";
constexpr const char* k292 = "Rejeição: Certificado Assinatura sem CNPJ / CPF";
constexpr const char* k213 = "Rejeição: CNPJ-Base do Emitente difere do CNPJ-Base do Certificado Digital";
constexpr const char* k202 = "Rejeição: CPF do Emitente difere do CPF do Certificado Digital";
constexpr const char* k496 = "Rejeição: Assinatura do QR-Code difere do calculado";

// Travels through libxml2's void* argument to Visivel, so it must stay alive until xmlC14NExecute
// returns. A null Fora leaves nothing out.
struct TSubconjunto {
    const xmlNode* Raiz;
    const xmlNode* Fora;
};

// Tells libxml2 whether a node goes into the canonical output, by climbing its parents until Fora
// gives 0 or Raiz gives 1. A node above or beside Raiz runs out of parents and gives 0.
int Visivel(void* dados, xmlNodePtr no, xmlNodePtr pai)
{
    const auto& s = *static_cast<const TSubconjunto*>(dados);
    // A namespace declaration is an xmlNs, which has no parent field, so its climb starts from the
    // element libxml2 passes along with it.
    for (const xmlNode* n = no->type == XML_NAMESPACE_DECL ? pai : no; n; n = n->parent) {
        if (n == s.Fora)
            return 0;
        if (n == s.Raiz)
            return 1;
    }
    return 0;
}

// Base64 as XML carries it, across lines.
std::optional<std::vector<unsigned char>> DeBase64(std::string_view texto)
{
    std::string limpo;
    for (const char c : texto)
        if (!std::isspace(static_cast<unsigned char>(c)))
            limpo += c;
    std::vector<unsigned char> bytes(limpo.size());
    std::size_t n = 0;
    if (mbedtls_base64_decode(bytes.data(), bytes.size(), &n, reinterpret_cast<const unsigned char*>(limpo.data()),
                              limpo.size())
        != 0)
        return std::nullopt;
    bytes.resize(n);
    return bytes;
}

std::string EmBase64(const unsigned char* dados, std::size_t tamanho)
{
    // mbedTLS wants room for a closing NUL besides the text, hence the + 1. A 20-byte SHA-1 gives
    // 4 * 7 + 1 = 29, and n comes back as 28.
    std::string s(4 * ((tamanho + 2) / 3) + 1, '\0');
    std::size_t n = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(s.data()), s.size(), &n, dados, tamanho);
    s.resize(n);
    return s;
}

std::string SemEspacos(std::string t)
{
    std::string s;
    for (const char c : t)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += c;
    return s;
}

// Certificate times are in UTC, so no offset is applied. With a day count of 1 and 01:00:00 the
// sum is 86400 + 3600 = 90000.
long long Segundos(const mbedtls_x509_time& t)
{
    return DiasDesde1970(t.year, static_cast<unsigned>(t.mon), static_cast<unsigned>(t.day)) * 86400LL
        + t.hour * 3600LL + t.min * 60LL + t.sec;
}

std::string Data(const mbedtls_x509_time& t)
{
    return DataEmTexto(DiasDesde1970(t.year, static_cast<unsigned>(t.mon), static_cast<unsigned>(t.day)));
}

// ICP-Brasil's certificates name their holder in otherName fields of the
// subjectAltName (DOC-ICP-04; the Receita Federal's layout of e-CNPJ and
// e-CPF certificates): 2.16.76.1.3.3 the CNPJ of an e-CNPJ; 2.16.76.1.3.1
// the birth date (8 digits) then the CPF (11) of an e-CPF's holder.
void TitularIcpBrasil(const mbedtls_x509_crt& c, std::string& cnpj, std::string& cpf)
{
    static const unsigned char kCnpj[] = {0x60, 0x4C, 0x01, 0x03, 0x03};
    static const unsigned char kPessoa[] = {0x60, 0x4C, 0x01, 0x03, 0x01};
    for (const mbedtls_x509_sequence* s = &c.subject_alt_names; s && s->buf.p; s = s->next) {
        if (s->buf.tag != (MBEDTLS_ASN1_CONTEXT_SPECIFIC | MBEDTLS_ASN1_CONSTRUCTED | 0))
            continue;
        unsigned char* p = s->buf.p;
        const unsigned char* fim = s->buf.p + s->buf.len;
        std::size_t n = 0;
        // Reading the tag moves p past tag and length, so the OID is compared by its content bytes
        // alone. A malformed entry is skipped and the loop goes on.
        if (mbedtls_asn1_get_tag(&p, fim, &n, MBEDTLS_ASN1_OID) != 0)
            continue;
        const std::string_view oid(reinterpret_cast<const char*>(p), n);
        p += n;
        // The value sits in an explicit [0] wrapper. The p >= fim test must come before the step
        // over the inner tag, since an empty wrapper leaves no byte to step over.
        if (mbedtls_asn1_get_tag(&p, fim, &n, MBEDTLS_ASN1_CONTEXT_SPECIFIC | MBEDTLS_ASN1_CONSTRUCTED | 0) != 0
            || p >= fim)
            continue;
        ++p; // the value's own string type (OCTET STRING, PrintableString, ...)
        if (mbedtls_asn1_get_len(&p, fim, &n) != 0)
            continue;
        const std::string valor(reinterpret_cast<const char*>(p), n);
        // The CPF needs 8 + 11 = 19 characters before it is cut out: "0101198012345678901" gives
        // "12345678901", and a shorter value leaves cpf as it was. When an OID repeats, the later
        // usable entry wins.
        if (oid == std::string_view(reinterpret_cast<const char*>(kCnpj), sizeof kCnpj))
            cnpj = valor;
        else if (oid == std::string_view(reinterpret_cast<const char*>(kPessoa), sizeof kPessoa) && valor.size() >= 19)
            cpf = valor.substr(8, 11);
    }
}

// Ties mbedTLS's init and free to the object's lifetime, so a parse that fails halfway is still
// released. A copy would free the same internal pointers twice, so copying is off.
struct TCertificado {
    mbedtls_x509_crt Crt;
    TCertificado() { mbedtls_x509_crt_init(&Crt); }
    ~TCertificado() { mbedtls_x509_crt_free(&Crt); }
    TCertificado(const TCertificado&) = delete;
    TCertificado& operator=(const TCertificado&) = delete;
};

// The certificate of that base64 text, or none when it is not one. A
// folder is mostly signed by one certificate: each thread keeps the last one
// read, with what its key computes once for every verification. Not on
// Windows, where a library's thread-local objects may be destroyed after
// the library is gone; there `proprio` holds each one read.
TCertificado* CertificadoDe(const std::string& texto, std::unique_ptr<TCertificado>& proprio)
{
    const auto le = [&texto]() -> std::unique_ptr<TCertificado> {
        auto c = std::make_unique<TCertificado>();
        const std::optional<std::vector<unsigned char>> der = DeBase64(texto);
        if (!der || mbedtls_x509_crt_parse_der(&c->Crt, der->data(), der->size()) != 0)
            return nullptr;
        return c;
    };
#ifdef _WIN32
    proprio = le();
    return proprio.get();
#else
    (void)proprio;
    thread_local std::string ultimoTexto;
    thread_local std::unique_ptr<TCertificado> ultimo;
    // The whole text is the cache key. A different text on this thread destroys the certificate
    // returned before, so a caller must not keep the pointer across calls.
    if (!ultimo || texto != ultimoTexto) {
        ultimo = le();
        ultimoTexto = ultimo ? texto : std::string();
    }
    return ultimo.get();
#endif
}

} // namespace

std::string FormaCanonica(const xmlNode* elemento, const xmlNode* fora)
{
    IniciaXml();
    TSubconjunto s{elemento, fora};
    std::unique_ptr<xmlOutputBuffer, int (*)(xmlOutputBufferPtr)> saida(xmlAllocOutputBuffer(nullptr),
                                                                       xmlOutputBufferClose);
    // The null and 0 mean no inclusive-prefix list and no comments. libxml2 gets the whole
    // document, so namespaces declared on ancestors are still written on elemento. A failure
    // returns an empty string.
    if (!saida || xmlC14NExecute(elemento->doc, Visivel, &s, XML_C14N_1_0, nullptr, 0, saida.get()) < 0)
        return {};
    return std::string(reinterpret_cast<const char*>(xmlOutputBufferGetContent(saida.get())),
                       xmlOutputBufferGetSize(saida.get()));
}

TVerificacaoDaAssinatura VerificaAssinatura(const xmlNode* mdfe, std::string_view cnpj, std::string_view cpf,
                                            std::string_view dhEmi)
{
    TVerificacaoDaAssinatura v;
    const xmlNode* assinatura = Filho(mdfe, kAssinatura, "Signature");
    // An unsigned manifest returns with no Falhas, just as a valid one does; Assinado is what
    // tells them apart.
    if (!assinatura)
        return v;
    v.Assinado = true;
    const auto falha = [&v](int cStat, const char* xMotivo, TMensagem m, bool provavel = false) {
        v.Falhas.push_back(Rejeicao(TRegra::Assinatura, cStat, xMotivo, {}, std::move(m), provavel));
    };
    const xmlNode* inf = Filho(mdfe, kMdfe, "infMDFe");
    const xmlNode* assinado = Filho(assinatura, kAssinatura, "SignedInfo");
    const xmlNode* referencia = Filho(assinado, kAssinatura, "Reference");
    const xmlNode* resumo = Filho(referencia, kAssinatura, "DigestValue");
    const xmlNode* valor = Filho(assinatura, kAssinatura, "SignatureValue");
    const xmlNode* certificado =
        Filho(Filho(Filho(assinatura, kAssinatura, "KeyInfo"), kAssinatura, "X509Data"), kAssinatura, "X509Certificate");
    // The lookups are chained, so testing the last element of each chain is enough: resumo stands
    // for SignedInfo and Reference as well.
    if (!inf || !resumo || !valor || !certificado) {
        // The schema names what is missing; nothing here can be computed.
        falha(298, k298, TMensagem("A assinatura está incompleta: faltam SignedInfo, Reference, DigestValue, "
                                   "SignatureValue ou o certificado em KeyInfo."), true);
        return v;
    }
    // The reference must be to this infMDFe.
    const std::string id = Atributo(inf, "Id").value_or("");
    const std::string uri = Atributo(referencia, "URI").value_or("");
    // If Id and URI are both absent, "" still differs from "#" and is reported. The check goes on,
    // because the digest can be computed anyway.
    if (uri != "#" + id) {
        TMensagem m("A assinatura referencia ");
        m.Citando(Limitado(uri));
        m += ", e o Id de infMDFe é ";
        m.Citando(Limitado(id));
        m += ": a referência deve ser \"#\" seguido do Id.";
        falha(298, k298, std::move(m), true);
    }
    // The digest of infMDFe as it is now, against the one signed.
    const std::string canonico = FormaCanonica(inf, assinatura);
    unsigned char hash[20];
    mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(canonico.data()), canonico.size(), hash);
    const std::string calculado = EmBase64(hash, sizeof hash);
    const std::string informado = SemEspacos(TextoDoElemento(resumo));
    if (calculado != informado) {
        TMensagem m("O conteúdo de infMDFe mudou depois de assinado: o resumo (DigestValue) calculado é \"" + calculado
                    + "\", e o assinado, ");
        m.Citando(Limitado(informado));
        m += ".";
        falha(297, k297, std::move(m));
    }
    // The signature over SignedInfo, with the certificate's key.
    std::unique_ptr<TCertificado> proprio;
    TCertificado* lido = CertificadoDe(SemEspacos(TextoInteiro(certificado)), proprio);
    if (!lido) {
        falha(290, k290, TMensagem("O certificado em KeyInfo (X509Certificate) não pôde ser lido: não é um "
                                   "certificado X.509 em base64."));
        return v;
    }
    TCertificado& c = *lido;
    // DigestValue lies inside SignedInfo, so the digest comparison and this verification tie
    // infMDFe to the certificate's key only when both succeed.
    const std::string assinadoCanonico = FormaCanonica(assinado);
    unsigned char hashAssinado[20];
    mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(assinadoCanonico.data()), assinadoCanonico.size(),
                     hashAssinado);
    const std::optional<std::vector<unsigned char>> rsa = DeBase64(TextoInteiro(valor));
    if (!rsa
        || mbedtls_pk_verify(&c.Crt.pk, MBEDTLS_MD_SHA1, hashAssinado, sizeof hashAssinado, rsa->data(), rsa->size())
            != 0)
        falha(297, k297, TMensagem("A assinatura (SignatureValue) não confere com a chave do certificado em KeyInfo: "
                                   "SignedInfo mudou depois de assinado, ou foi assinado com outra chave."));
    // In contingency the QR Code carries the access key signed with the
    // same certificate (RSA with SHA-1, as the emitters' libraries compute
    // it; the authority's own statement of it was not read).
    const xmlNode* qr = Filho(Filho(mdfe, kMdfe, "infMDFeSupl"), kMdfe, "qrCodMDFe");
    const xmlNode* ide = Filho(inf, kMdfe, "ide");
    const xmlNode* tpEmis = Filho(ide, kMdfe, "tpEmis");
    // The 48 characters are a 4-character prefix and the 44-character access key that id.substr(4)
    // takes out. If one of these conditions does not hold, the QR Code is passed over without a
    // failure.
    if (qr && tpEmis && TextoDoElemento(tpEmis) == "2" && id.size() == 48) {
        const std::string url = TextoInteiro(qr);
        const std::size_t i = url.size() <= 1000 ? url.find("&sign=") : std::string::npos; // longer: the schema's to say
        if (i != std::string::npos) {
            const std::string chave = id.substr(4);
            unsigned char hashDaChave[20];
            mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(chave.data()), chave.size(), hashDaChave);
            // The 6 skips "&sign=", and all the rest of the URL is decoded, so sign has to be the
            // last parameter: an & after it is not base64 and ends in 496.
            const std::optional<std::vector<unsigned char>> sign = DeBase64(url.substr(i + 6));
            if (!sign
                || mbedtls_pk_verify(&c.Crt.pk, MBEDTLS_MD_SHA1, hashDaChave, sizeof hashDaChave, sign->data(),
                                     sign->size())
                    != 0)
                falha(496, k496, TMensagem("A assinatura da chave no QR Code (sign) não confere com o certificado que "
                                           "assinou o MDF-e."),
                      true);
        }
    }
    // Valid when the manifest was issued.
    if (const std::optional<TDataHora> emissao = LeDataHora(dhEmi)) {
        // Both ends are inclusive, so an issue at exactly valid_to passes. A dhEmi that LeDataHora
        // cannot read skips this test.
        if (emissao->Instante < Segundos(c.Crt.valid_from) || emissao->Instante > Segundos(c.Crt.valid_to)) {
            TMensagem m("O certificado que assinou vale de " + Data(c.Crt.valid_from) + " a " + Data(c.Crt.valid_to)
                        + ", e o MDF-e foi emitido em ");
            m.Mostrando(dhEmi);
            m += ".";
            falha(291, k291, std::move(m));
        }
    }
    // Its holder is the emitter.
    TitularIcpBrasil(c.Crt, v.CnpjDoCertificado, v.CpfDoCertificado);
    // cpf is looked at only when cnpj is empty. With both empty, the holder is read into v but
    // compared with nothing.
    if (!cnpj.empty()) {
        // A company's establishments share the first eight digits, so a branch may sign with the
        // head office's certificate: 99999999000272 passes against 99999999000191. A CPF has no
        // such root and is compared in full below.
        if (v.CnpjDoCertificado.empty()) {
            falha(292, k292, TMensagem("O certificado não traz o CNPJ do titular (o campo 2.16.76.1.3.3 do "
                                       "subjectAltName, como o e-CNPJ da ICP-Brasil)."), true);
        } else if (v.CnpjDoCertificado.substr(0, 8) != cnpj.substr(0, 8)) {
            TMensagem m("O CNPJ do emitente, ");
            m.Citando(Limitado(cnpj));
            m += ", não tem a raiz (os 8 primeiros dígitos) do CNPJ do certificado, ";
            m.Citando(Limitado(v.CnpjDoCertificado));
            m += ".";
            falha(213, k213, std::move(m));
        }
    } else if (!cpf.empty()) {
        if (v.CpfDoCertificado.empty()) {
            falha(292, k292, TMensagem("O certificado não traz o CPF do titular (o campo 2.16.76.1.3.1 do "
                                       "subjectAltName, como o e-CPF da ICP-Brasil)."), true);
        } else if (v.CpfDoCertificado != cpf) {
            TMensagem m("O CPF do emitente, ");
            m.Citando(Limitado(cpf));
            m += ", não é o do certificado, ";
            m.Citando(Limitado(v.CpfDoCertificado));
            m += ".";
            falha(202, k202, std::move(m));
        }
    }
    return v;
}
