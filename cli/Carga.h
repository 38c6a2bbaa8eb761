#pragma once

// Reads the cargo's documents for `montar --documentos`: the same walk,
// limits and engine as the batch; whatever a file throws is its own error.

#include "carga/Plano.h"

#include <string>
#include <vector>

// In the order of the paths, each folder's files by path; `semDocumentos`
// receives each folder given that held no *.xml.
std::vector<TArquivoDaCarga> LeCarga(const std::vector<std::string>& caminhos, unsigned tarefas,
                                     std::vector<std::string>& semDocumentos);
