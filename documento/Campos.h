#pragma once

// What the rules of a manifest's fields share: its children by name, their
// texts, and the check digits of a CNPJ or a CPF.

#include "trip/Mensagem.h"
#include "xml/Documento.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace campos {

inline constexpr const char* kMdfe = "http://www.portalfiscal.inf.br/mdfe";

inline const xmlNode* Filho(const xmlNode* pai, std::string_view nome) { return ::Filho(pai, kMdfe, nome); }

inline std::string Texto(const xmlNode* pai, std::string_view nome)
{
    const xmlNode* n = Filho(pai, nome);
    return n ? TextoDoElemento(n) : std::string();
}

inline bool Digitos(const std::string& t, std::size_t n)
{
    return t.size() == n && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline std::string AEsquerda(const std::string& t, std::size_t n)
{
    return t.size() >= n ? t : std::string(n - t.size(), '0') + t;
}

// The two check digits of a CNPJ (its first 12 characters, digits or, in
// the alphanumeric CNPJ, letters valued by their code less 48) or of a CPF
// (9 digits), modulo 11.
inline std::string DigitosDoCnpj(const std::string& c)
{
    std::string d;
    for (int n = 0; n < 2; ++n) {
        int soma = 0, peso = 2;
        for (std::size_t i = 12 + d.size(); i-- > 0;) {
            soma += ((i < 12 ? c[i] : d[i - 12]) - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        d += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    }
    return d;
}

inline bool CnpjValido(const std::string& c)
{
    return c.size() == 14 && c != std::string(14, '0')
        && std::all_of(c.begin(), c.begin() + 12, [](char x) { return (x >= '0' && x <= '9') || (x >= 'A' && x <= 'Z'); })
        && Digitos(c.substr(12), 2) && c.substr(12) == DigitosDoCnpj(c);
}

inline bool CpfValido(const std::string& c)
{
    if (!Digitos(c, 11) || c == std::string(11, c[0]))
        return false;
    std::string d = c.substr(0, 9);
    for (int n = 0; n < 2; ++n) {
        int soma = 0;
        for (std::size_t i = 0; i < d.size(); ++i)
            soma += (d[i] - '0') * static_cast<int>(d.size() + 1 - i);
        d += static_cast<char>('0' + soma * 10 % 11 % 10);
    }
    return d == c;
}

inline std::vector<const xmlNode*> Filhos(const xmlNode* pai, std::string_view nome)
{
    std::vector<const xmlNode*> f;
    for (const xmlNode* n = pai ? PrimeiroFilho(pai) : nullptr; n; n = Seguinte(n))
        if (LocalEm(n, kMdfe) == nome)
            f.push_back(n);
    return f;
}

// A value of the layout's decimal types ("1234.56", at most two places) in
// cents; nothing when it is not one (the schema's to say).
inline std::optional<long long> Centavos(const std::string& t)
{
    const std::size_t ponto = t.find('.');
    const std::string inteiros = t.substr(0, ponto);
    const std::string casas = ponto == std::string::npos ? std::string() : t.substr(ponto + 1);
    if (inteiros.empty() || inteiros.size() > 15 || casas.size() > 2 || !Digitos(inteiros, inteiros.size())
        || !Digitos(casas, casas.size()))
        return std::nullopt;
    return std::stoll(inteiros) * 100 + (casas.empty() ? 0 : std::stoll(casas) * (casas.size() == 1 ? 10 : 1));
}

// "1234,56", as a person writes money here.
inline std::string EmReais(long long centavos)
{
    std::string c = std::to_string(centavos % 100);
    return std::to_string(centavos / 100) + "," + (c.size() == 1 ? "0" + c : c);
}

// The CNPJ or CPF a group holds, as written.
inline std::string Pessoa(const xmlNode* grupo)
{
    const std::string cnpj = Texto(grupo, "CNPJ");
    return cnpj.empty() ? Texto(grupo, "CPF") : cnpj;
}

// A value quoted in a sentence, cut as every quote from a document is.
inline std::string Citado(const std::string& t)
{
    TMensagem m;
    m.Citando(Limitado(t));
    return m.Exata;
}

inline bool PessoaValida(const std::string& p)
{
    return p.size() == 11 ? CpfValido(p) : CnpjValido(p);
}

} // namespace campos
