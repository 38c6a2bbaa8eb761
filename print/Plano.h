#pragma once

// The manifests planned from the cargo's documents, as montar --documentos
// prints them: text, one block a manifest as montar prints it, with its
// documents and totals; JSON; and the XML fragments for ide, infDoc and
// tot, each headed by a comment saying where it goes.

#include "carga/Plano.h"

#include <string>

std::string TextoDoPlano(const TPlanoDaCarga& plano);
std::string TextoDoManifestoDoPlano(const TPlanoDaCarga& plano, std::size_t i); // one block

// {"versao_saida":1,"tpEmit":"2","manifestos":[{…as montar --json…,
// "documentos":[{"municipio":"4106902","chaves":[…]}],"tot":{"qNFe":3,
// "vCarga":"1800.50","cUnid":"01","qCarga":"180.5000"}}],"postos_de_lado":
// [{"arquivo","mensagem"}],"avisos":[{"arquivo","mensagem"}],
// "dados_das_estradas":"…"}, or {"versao_saida":1,"erro":"…"}.
std::string JsonDoPlano(const TPlanoDaCarga& plano);

std::string XmlDoPlano(const TPlanoDaCarga& plano);
std::string XmlDoManifestoDoPlano(const TPlanoDaCarga& plano, std::size_t i); // one manifest's part

// "arquivo: posto de lado: motivo" a line, then "arquivo: aviso: …".
std::string LinhasDoQueFicouDeFora(const TPlanoDaCarga& plano);
