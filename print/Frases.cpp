#include "print/Frases.h"

std::string FraseDePorEstrada(const std::vector<std::string>& unidades)
{
    std::string por;
    for (std::size_t k = 0; k < unidades.size(); ++k)
        por += (k == 0 ? "" : k + 1 == unidades.size() ? " e " : ", ") + unidades[k];
    return "por estrada, o caminhão passa por " + por + ", que não se informa no percurso";
}

std::string KmPorExtenso(int km)
{
    std::string s = std::to_string(km < 0 ? -km : km);
    for (std::size_t i = s.size(); i > 3; i -= 3)
        s.insert(i - 3, ".");
    return km < 0 ? "-" + s : s;
}

std::string FraseDeAtencao(const std::vector<std::string>& avisos)
{
    std::string frase;
    for (const std::string& a : avisos)
        frase += (frase.empty() ? "Atenção: " : "; ") + a;
    return frase.empty() ? frase : frase + '.';
}
