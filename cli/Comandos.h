#pragma once

// One function a command, each given the command line already read: it
// reads, judges, prints, and returns the exit code.

#include "cli/Opcoes.h"

int Executa(const TComando& comando);
