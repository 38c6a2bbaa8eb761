#pragma once

// The XML the printers write, by libxml2's writer: fragments ready to
// paste into a document, escaped and indented by the library.

#include "montagem/Montagem.h"
#include "xml/Documento.h"

#include <libxml/xmlwriter.h>

#include <memory>
#include <string>

// libxml2's writer, into memory: escaping and indentation are the library's.
class TEscritor {
public:
    TEscritor() : Iniciada((IniciaXml(), true)), Buffer(xmlBufferCreate(), xmlBufferFree), Escritor(xmlNewTextWriterMemory(Buffer.get(), 0), xmlFreeTextWriter)
    {
        xmlTextWriterSetIndent(Escritor.get(), 1);
        xmlTextWriterSetIndentString(Escritor.get(), reinterpret_cast<const xmlChar*>("  "));
    }

    void Comentario(const std::string& texto)
    {
        xmlTextWriterWriteComment(Escritor.get(), Xml(texto));
    }
    void Abre(const char* nome) { xmlTextWriterStartElement(Escritor.get(), Xml(nome)); }
    void Fecha() { xmlTextWriterEndElement(Escritor.get()); }
    void Elemento(const char* nome, const std::string& texto)
    {
        xmlTextWriterWriteElement(Escritor.get(), Xml(nome), Xml(texto));
    }

    std::string Texto()
    {
        xmlTextWriterFlush(Escritor.get());
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(Buffer.get())),
                           static_cast<std::size_t>(xmlBufferLength(Buffer.get())));
    }

private:
    static const xmlChar* Xml(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
    static const xmlChar* Xml(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

    bool Iniciada;
    std::unique_ptr<xmlBuffer, void (*)(xmlBufferPtr)> Buffer;
    std::unique_ptr<xmlTextWriter, void (*)(xmlTextWriterPtr)> Escritor;
};

// The parts of a manifest's XML the printers share: the elements of ide in
// the layout's order (UFIni, UFFim, each infMunCarrega, each infPercurso),
// and one infMunDescarga with its documents' keys (NF-e or CT-e).
void EscreveIde(TEscritor& e, const TManifestoMontado& manifesto);
void EscreveDescarga(TEscritor& e, const TLocalDaMontagem& local, const std::vector<std::string>& chaves, bool nfe);
