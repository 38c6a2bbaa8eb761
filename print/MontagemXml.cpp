#include "print/Montagem.h"

#include <pugixml.hpp>


namespace {

// Straight into a string: no iostreams, which the page's module would carry.
struct TEscritor : pugi::xml_writer {
    std::string Texto;
    void write(const void* dados, std::size_t tamanho) override
    {
        Texto.append(static_cast<const char*>(dados), tamanho);
    }
};

void Elemento(pugi::xml_node pai, const char* nome, const std::string& texto)
{
    pai.append_child(nome).text().set(texto.c_str());
}

void Locais(pugi::xml_node pai, const std::vector<TLocalDaMontagem>& locais, bool carga)
{
    for (const TLocalDaMontagem& l : locais) {
        pugi::xml_node n = pai.append_child(carga ? "infMunCarrega" : "infMunDescarga");
        Elemento(n, carga ? "cMunCarrega" : "cMunDescarga", std::to_string(l.Codigo));
        Elemento(n, carga ? "xMunCarrega" : "xMunDescarga", l.Nome);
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
    pugi::xml_document doc;
    const TManifestoMontado& x = m.Manifestos[i];
    const std::string titulo = " MDF-e " + std::to_string(i + 1) + " de " + std::to_string(m.Manifestos.size()) + ": "
        + x.UFIni + " → " + x.UFFim + " ";
    doc.append_child(pugi::node_comment).set_value(titulo.c_str());
    Elemento(doc, "UFIni", x.UFIni);
    Elemento(doc, "UFFim", x.UFFim);
    Locais(doc, x.Carregamento, true);
    for (const std::string& uf : x.Rota.Percurso)
        Elemento(doc.append_child("infPercurso"), "UFPer", uf);
    doc.append_child(pugi::node_comment).set_value(" em infDoc: ");
    Locais(doc, x.Descarregamento, false);
    TEscritor escritor;
    doc.save(escritor, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(escritor.Texto);
}
