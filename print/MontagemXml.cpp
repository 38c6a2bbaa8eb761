#include "print/Montagem.h"

#include "print/EscritorXml.h"

namespace {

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
