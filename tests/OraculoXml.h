#pragma once

// libxml2's word on whether bytes are well-formed XML 1.0 with namespaces:
// nothing fetched, no limit on depth or size. A namespace name that is not
// a URI is a warning of libxml2's own (no rule of either specification
// that other readers hold to): it does not count here. Nothing when libxml2
// reads past a version it does not know ("1." included), where it does not
// judge the declaration at all.

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <optional>
#include <string>

inline std::optional<bool> BemFormadoParaLibxml2(const std::string& xml)
{
    struct TErros {
        bool Outros = false;
        bool Versao = false;
    } erros;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlSetStructuredErrorFunc(&erros, [](void* dados, xmlErrorPtr e) {
        auto* erros = static_cast<TErros*>(dados);
        if (e->code == XML_WAR_UNKNOWN_VERSION)
            erros->Versao = true;
        if (e->domain == XML_FROM_NAMESPACE && e->code != XML_WAR_NS_URI && e->code != XML_WAR_NS_URI_RELATIVE)
            erros->Outros = true;
    });
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    const bool bom = doc && ctxt->wellFormed && (ctxt->nsWellFormed || !erros.Outros);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    if (erros.Versao)
        return std::nullopt;
    return bom;
}
