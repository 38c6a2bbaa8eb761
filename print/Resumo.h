#pragma once

// The summary of a batch of documents, in text and in JSON.

#include "trip/Veredito.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct TResumo {
    std::size_t Documentos = 0;
    std::array<std::size_t, QuantidadeResultados> Por{};  // by result, in TResultado's order
    std::array<std::size_t, QuantidadeRegras> Regras{};   // documents that broke each rule
};

// A judged document's share of a tally: its result and the rules it broke,
// one bit a rule in TRegra's order; what the page's workers send to the
// tally on the page.
struct TContaDoDocumento {
    TResultado Resultado = TResultado::Erro;
    std::uint32_t Regras = 0;
};
TContaDoDocumento ContaDe(const TVeredito& veredito);

// Counts one judged document.
void Acrescenta(TResumo& resumo, const TContaDoDocumento& conta);
void Acrescenta(TResumo& resumo, const TVeredito& veredito);

// "N documento(s): a válido(s), b inválido(s), c não verificado(s), d
// erro(s)", then "; regras desrespeitadas: " and the rules broken, if any.
std::string ResumoEmTexto(const TResumo& resumo);

// {"versao_saida":1,"resumo":{"documentos":…,"validos":…,…,"regras":{…}}}
std::string ResumoEmJson(const TResumo& resumo);
