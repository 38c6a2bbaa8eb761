#pragma once

// A throwaway key and its self-signed certificate, made at test time with
// mbedTLS (nothing private is committed), and a manifest signed with them
// as an emitter signs it: the digest of infMDFe, the RSA-SHA1 value of
// SignedInfo, the certificate in KeyInfo.

#include "assinatura/Assinatura.h"
#include "xml/Documento.h"

#include <libxml/tree.h>

#include <mbedtls/base64.h>
#include <mbedtls/oid.h>
#include <mbedtls/pk.h>
#include <mbedtls/rsa.h>
#include <mbedtls/sha1.h>
#include <mbedtls/x509_crt.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace teste {

// Deterministic bytes: a test key needs no entropy.
inline int Aleatorio(void* estado, unsigned char* saida, std::size_t n)
{
    auto& x = *static_cast<unsigned long long*>(estado);
    for (std::size_t i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        saida[i] = static_cast<unsigned char>(x >> 24);
    }
    return 0;
}

// subjectAltName with one otherName of ICP-Brasil (2.16.76.1.3.x) holding
// `valor` as an OCTET STRING.
inline std::string NomeAlternativo(unsigned char ultimo, const std::string& valor)
{
    const std::string octetos = std::string{'\x04', static_cast<char>(valor.size())} + valor;
    const std::string explicito = std::string{'\xA0', static_cast<char>(octetos.size())} + octetos;
    const std::string oid = std::string{'\x06', '\x05', '\x60', '\x4C', '\x01', '\x03', static_cast<char>(ultimo)};
    const std::string outro = std::string{'\xA0', static_cast<char>(oid.size() + explicito.size())} + oid + explicito;
    return std::string{'\x30', static_cast<char>(outro.size())} + outro;
}

struct TChave {
    mbedtls_pk_context Pk;
    std::vector<unsigned char> Certificado; // DER
    unsigned long long Estado = 0x9E3779B97F4A7C15ULL;

    // `alternativo` empty for a certificate that names no holder.
    explicit TChave(const std::string& alternativo, const char* de = "20260101000000", const char* ate = "20271231235959",
                    unsigned bits = 1024)
    {
        mbedtls_pk_init(&Pk);
        if (mbedtls_pk_setup(&Pk, mbedtls_pk_info_from_type(MBEDTLS_PK_RSA)) != 0
            || mbedtls_rsa_gen_key(mbedtls_pk_rsa(Pk), Aleatorio, &Estado, bits, 65537) != 0)
            throw std::runtime_error("chave de teste");
        mbedtls_x509write_cert c;
        mbedtls_x509write_crt_init(&c);
        mbedtls_mpi serie;
        mbedtls_mpi_init(&serie);
        mbedtls_mpi_lset(&serie, 1);
        mbedtls_x509write_crt_set_version(&c, MBEDTLS_X509_CRT_VERSION_3);
        mbedtls_x509write_crt_set_md_alg(&c, MBEDTLS_MD_SHA256);
        mbedtls_x509write_crt_set_subject_key(&c, &Pk);
        mbedtls_x509write_crt_set_issuer_key(&c, &Pk);
        mbedtls_x509write_crt_set_subject_name(&c, "CN=EMITENTE FICTICIO");
        mbedtls_x509write_crt_set_issuer_name(&c, "CN=EMITENTE FICTICIO");
        mbedtls_x509write_crt_set_serial(&c, &serie);
        mbedtls_x509write_crt_set_validity(&c, de, ate);
        if (!alternativo.empty())
            mbedtls_x509write_crt_set_extension(&c, MBEDTLS_OID_SUBJECT_ALT_NAME,
                                                MBEDTLS_OID_SIZE(MBEDTLS_OID_SUBJECT_ALT_NAME), 0,
                                                reinterpret_cast<const unsigned char*>(alternativo.data()),
                                                alternativo.size());
        unsigned char der[4096];
        const int n = mbedtls_x509write_crt_der(&c, der, sizeof der, Aleatorio, &Estado);
        mbedtls_x509write_crt_free(&c);
        mbedtls_mpi_free(&serie);
        if (n <= 0)
            throw std::runtime_error("certificado de teste");
        Certificado.assign(der + sizeof der - n, der + sizeof der);
    }
    ~TChave() { mbedtls_pk_free(&Pk); }
    TChave(const TChave&) = delete;
    TChave& operator=(const TChave&) = delete;
};

inline std::string Base64(const unsigned char* dados, std::size_t n)
{
    std::string s(4 * ((n + 2) / 3) + 1, '\0');
    std::size_t escrito = 0;
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(s.data()), s.size(), &escrito, dados, n);
    s.resize(escrito);
    return s;
}

inline xmlNode* Busca(xmlNode* n, const char* nome)
{
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == nome)
            return n;
        if (xmlNode* d = Busca(n->children, nome))
            return d;
    }
    return nullptr;
}

// The manifest with the signature's skeleton before </MDFe>, its reference
// `uri` ("" for "#" + the Id), signed with `chave`.
inline std::string Assina(std::string xml, TChave& chave, std::string uri = "")
{
    if (uri.empty()) {
        const std::size_t id = xml.find("Id=\"") + 4;
        uri = "#" + xml.substr(id, xml.find('"', id) - id);
    }
    const std::string esqueleto =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"" + uri + "\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference>"
        "</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate>"
        "</X509Data></KeyInfo></Signature>";
    xml.insert(xml.rfind("</MDFe>"), esqueleto);
    TAnaliseXml a = AnalisaXml(xml.data(), xml.size());
    if (a.Falha)
        throw std::runtime_error(a.Falha->Exata);
    xmlNode* raiz = a.Arvore->children;
    xmlNode* inf = Busca(raiz, "infMDFe");
    xmlNode* assinatura = Busca(raiz, "Signature");
    unsigned char h[20];
    std::string c = FormaCanonica(inf, assinatura);
    mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(c.data()), c.size(), h);
    xmlNodeSetContent(Busca(assinatura, "DigestValue"), reinterpret_cast<const xmlChar*>(Base64(h, 20).c_str()));
    c = FormaCanonica(Busca(assinatura, "SignedInfo"));
    mbedtls_sha1_ret(reinterpret_cast<const unsigned char*>(c.data()), c.size(), h);
    unsigned char rsa[MBEDTLS_MPI_MAX_SIZE];
    std::size_t n = 0;
    if (mbedtls_pk_sign(&chave.Pk, MBEDTLS_MD_SHA1, h, 20, rsa, &n, Aleatorio, &chave.Estado) != 0)
        throw std::runtime_error("assinatura de teste");
    xmlNodeSetContent(Busca(assinatura, "SignatureValue"), reinterpret_cast<const xmlChar*>(Base64(rsa, n).c_str()));
    xmlNodeSetContent(Busca(assinatura, "X509Certificate"),
                      reinterpret_cast<const xmlChar*>(Base64(chave.Certificado.data(), chave.Certificado.size()).c_str()));
    xmlChar* texto = nullptr;
    int tamanho = 0;
    xmlDocDumpMemory(a.Arvore.get(), &texto, &tamanho);
    std::string assinado(reinterpret_cast<const char*>(texto), static_cast<std::size_t>(tamanho));
    xmlFree(texto);
    return assinado;
}

} // namespace teste
