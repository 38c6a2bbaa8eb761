#pragma once

// Reads a carrier's folder for `abertos` and `xml --abertos`: the same walk
// and limits as the batch, each file read on one of `tarefas` threads.

#include "abertos/Carteira.h"
#include "cli/Arquivos.h"

#include <functional>

#include <string>
#include <vector>

// One file of the folder: its bytes read and what it is.
TItemDaPasta LeItemDaPasta(const TDocumento& documento);

// `semDocumentos` receives each folder given that held no *.xml; `le` reads
// each file (tests give one that fails).
using TLeItem = std::function<TItemDaPasta(const TDocumento&)>;
TCarteira LeCarteira(const std::vector<std::string>& caminhos, unsigned tarefas, long long dia,
                     std::vector<std::string>& semDocumentos, const TLeItem& le = LeItemDaPasta);

// Today's date where the program runs, as days since 1970.
long long Hoje();
