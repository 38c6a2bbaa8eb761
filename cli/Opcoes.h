#pragma once

// The command line read into a value, before anything runs: which command,
// with what, or what to say and the exit code when it is help, the version
// or a usage error. No process and no file is touched here, so tests read
// any command line as the program would.

#include "cli/Lote.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

inline constexpr int kSaidaValido = 0;
inline constexpr int kSaidaInvalido = 1;
inline constexpr int kSaidaErro = 2;

inline constexpr const char* kPrograma = "trevandor-percurso";

// Help, the version, or a usage error: the text as it is written, on which
// output, and the exit code.
struct TSaidaImediata {
    std::string Texto;
    bool NaSaidaDeErro = false;
    int Codigo = kSaidaErro;
};

struct TVerificar {
    std::string Ini, Fim;          // typed siglas, already in capitals
    std::vector<std::string> Percurso;
};

struct TSugerir {
    std::string Ini, Fim;
    bool Json = false, Detalhes = false;
};

struct TMontar {
    std::vector<std::string> Carregamento, Descarregamento;
    bool Json = false, Xml = false;
    std::vector<std::string> Documentos; // --documentos: the cargo's files and folders, instead of towns
};

struct TXml {
    std::vector<std::string> Caminhos;
    TOpcoesDoLote Lote;             // Abertos left empty: the folder is read when run
    bool Resumo = false;
    std::vector<std::string> PastaDosAbertos;
    std::optional<long long> Data;  // --data, days since 1970; the folder's reference date is today without it
};

struct TAbertos {
    std::vector<std::string> Caminhos;
    bool Json = false;
    unsigned Tarefas = 1;
    std::optional<long long> Data;  // today without it
};

using TComando = std::variant<TSaidaImediata, TVerificar, TSugerir, TMontar, TXml, TAbertos>;

// `argumentos` as the program receives them, its name first, in UTF-8.
// `tarefas` is -j's default.
TComando LeComando(const std::vector<std::string>& argumentos, unsigned tarefas);

// "trevandor-percurso: <texto>\nUse --help para ver o uso.\n", exit code 2.
TSaidaImediata ErroDeUso(const std::string& texto);
