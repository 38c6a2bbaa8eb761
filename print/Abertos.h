#pragma once

// The answers of a carrier's folder: each open manifest, each event that
// contradicts the files, each file set aside, and the summary; as lines of
// text and as JSON objects, one a line.

#include "abertos/Carteira.h"

#include <string>
#include <vector>

// "pasta/a.xml: aberto há 15 dias: MDF-e 4326… (série 1, nº 5), CNPJ …,
// placa TST1234, RS → SC → SP, autorizado em …; já causa 462 e 686."
std::string LinhaDoAberto(const TManifestoAberto& aberto);
std::string JsonDoAberto(const TManifestoAberto& aberto);

// One line per problem: "pasta/e.xml: encerramento de 4326…: 222: <sentence>".
std::string LinhasDoContraditorio(const TEventoContraditorio& evento);
std::string JsonDoContraditorio(const TEventoContraditorio& evento);

// "pasta/x.xml: erro: <reason>" / {"versao_saida":1,"arquivo":…,"resultado":"erro","mensagem":…}
std::string LinhaDoErro(const std::string& arquivo, const TMensagem& erro);
std::string JsonDoErro(const std::string& arquivo, const TMensagem& erro);

// "pasta/n.xml: posto de lado: <reason>" /
// {"versao_saida":1,"arquivo":…,"posto_de_lado":"nao_autorizado","mensagem":…}
std::string LinhaDoIgnorado(const TIgnorado& ignorado);
std::string JsonDoIgnorado(const TIgnorado& ignorado);

// An open manifest as the columns of a table: file, "chave (série s, nº n)",
// emitter, plate, route, dhRecbto, days open, "cStat: sentence" a block a line.
std::vector<std::string> ColunasDoAberto(const TManifestoAberto& aberto);

// "N arquivo(s): M MDF-e autorizado(s) (a em aberto, e encerrado(s), c
// cancelado(s)), E evento(s) registrado(s), X que contradizem a pasta; postos
// de lado: …; R erro(s); data de referência AAAA-MM-DD"
std::string ResumoDaCarteira(const TCarteira& carteira, long long dia);
