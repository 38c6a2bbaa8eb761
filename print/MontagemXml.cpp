#include "print/Montagem.h"

#include "xml/Documento.h"

#include <libxml/xmlwriter.h>

#include <memory>

namespace {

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

void Locais(TEscritor& e, const std::vector<TLocalDaMontagem>& locais, bool carga)
{
    for (const TLocalDaMontagem& l : locais) {
        e.Abre(carga ? "infMunCarrega" : "infMunDescarga");
        e.Elemento(carga ? "cMunCarrega" : "cMunDescarga", std::to_string(l.Codigo));
        e.Elemento(carga ? "xMunCarrega" : "xMunDescarga", l.Nome);
        e.Fecha();
    }
}

} // namespace

std::string XmlDaMontagem(const TMontagem& m)
{
    std::string s;
    for (std::size_t i = 0; i < m.Manifestos.size(); ++i)
        s += XmlDoManifesto(m, i);
    return s;
}

std::string XmlDoManifesto(const TMontagem& m, std::size_t i)
{
    const TManifestoMontado& x = m.Manifestos[i];
    TEscritor e;
    e.Comentario(" " + NomeDoManifesto(m, i) + " ");
    e.Elemento("UFIni", x.UFIni);
    e.Elemento("UFFim", x.UFFim);
    Locais(e, x.Carregamento, true);
    for (const std::string& uf : x.Rota.Percurso) {
        e.Abre("infPercurso");
        e.Elemento("UFPer", uf);
        e.Fecha();
    }
    e.Comentario(" em infDoc: ");
    Locais(e, x.Descarregamento, false);
    return e.Texto();
}
