#include "print/Montagem.h"

#include "print/EscritorXml.h"

void EscreveIde(TEscritor& e, const TManifestoMontado& x)
{
    e.Elemento("UFIni", x.UFIni);
    e.Elemento("UFFim", x.UFFim);
    for (const TLocalDaMontagem& l : x.Carregamento) {
        e.Abre("infMunCarrega");
        e.Elemento("cMunCarrega", std::to_string(l.Codigo));
        e.Elemento("xMunCarrega", l.Nome);
        e.Fecha();
    }
    for (const std::string& uf : x.Rota.Percurso) {
        e.Abre("infPercurso");
        e.Elemento("UFPer", uf);
        e.Fecha();
    }
}

void EscreveDescarga(TEscritor& e, const TLocalDaMontagem& l, const std::vector<std::string>& chaves, bool nfe)
{
    e.Abre("infMunDescarga");
    e.Elemento("cMunDescarga", std::to_string(l.Codigo));
    e.Elemento("xMunDescarga", l.Nome);
    for (const std::string& chave : chaves) {
        e.Abre(nfe ? "infNFe" : "infCTe");
        e.Elemento(nfe ? "chNFe" : "chCTe", chave);
        e.Fecha();
    }
    e.Fecha();
}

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
    EscreveIde(e, x);
    e.Comentario(" em infDoc: ");
    for (const TLocalDaMontagem& l : x.Descarregamento)
        EscreveDescarga(e, l, {}, true);
    return e.Texto();
}
