#pragma once

// Reads the trip of one MDF-e XML document (pugixml) and judges it with the
// trip checks. Reads fields only; the rules are the trip checks'. Never
// touches a file: the bytes are given.

#include "trip/ChecaViagem.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class TResultado { Valido, Invalido, NaoVerificado, Erro };
inline constexpr std::size_t QuantidadeResultados = 4;

struct TAvaliacao {
    TResultado Resultado = TResultado::Erro;
    TMensagem Mensagem; // the first problem's sentence, or why it was not checked
    std::optional<std::string> Chave;
    std::optional<std::string> UFIni;
    std::optional<std::string> UFFim;
    std::optional<std::vector<std::string>> Percurso;
    std::optional<long> Modal;
    std::vector<TProblema> Problemas; // every check broken, in check order
    std::optional<TViagem> Viagem; // the fields judged, once all were read
};

// No MDF-e comes near this; a larger file is refused before it is read.
inline constexpr std::size_t kMaiorDocumento = 16u * 1024u * 1024u;

inline constexpr const char* kNamespaceMdfe = "http://www.portalfiscal.inf.br/mdfe";

TAvaliacao Erro(TMensagem motivo);

// "arquivo grande demais para um MDF-e (mais de 16 MiB)"
std::string MensagemGrandeDemais();

// Judges one document held in memory; any byte string is accepted and left
// unchanged (more than kMaiorDocumento bytes is an error, as for a file). The first MDFe element of the document is the one judged. Time
// and memory are linear in the size.
TAvaliacao AvaliaDocumento(const char* dados, std::size_t tamanho);
