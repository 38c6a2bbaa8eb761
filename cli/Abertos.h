#pragma once

// Reads a carrier's folder for `abertos` and `xml --abertos`: the same walk
// and limits as the batch, each file read on one of `tarefas` threads.

#include "abertos/Carteira.h"

#include <string>
#include <vector>

// `semDocumentos` receives each folder given that held no *.xml.
TCarteira LeCarteira(const std::vector<std::string>& caminhos, unsigned tarefas, long long dia,
                     std::vector<std::string>& semDocumentos);

// Today's date where the program runs, as days since 1970.
long long Hoje();
