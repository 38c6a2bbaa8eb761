#pragma once

// The batch behind `trevandor-percurso xml`, the one path of a document:
// list the paths' documents, then for each read its bytes, read its fields,
// judge them and print the answer, on several threads, the answers handed
// back in the order of the list.

#include "cli/Arquivos.h"
#include "documento/JulgaMdfe.h"
#include "mdfe/LeMdfe.h"
#include "print/Resumo.h"
#include "trip/Veredito.h"

#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TDocumentoJulgado {
    std::optional<TLeituraMdfe> Leitura; // none when the file could not be read
    TVeredito Veredito;
};

// Reads a document's bytes into the running task's buffer, within the
// batch's memory budget (a large document waits while others take it), and
// hands them to `usa`. Returns why they could not be read, or nothing.
std::optional<std::string> ComBytes(const TDocumento& documento,
                                    const std::function<void(const char*, std::size_t)>& usa);

// Inside a catch: what the exception caught says ("memória insuficiente").
std::string MotivoDaExcecao();

// Reads a document's bytes and fields, then judges them.
TDocumentoJulgado JulgaDocumento(const TDocumento& documento, const TOpcoesDoJulgamento& opcoes = {});

// The engine. Judges and prints every document on `tarefas` threads, the
// calling thread one of them; `entrega` runs on the calling thread, in list
// order, as soon as a document and those before it are done; when it returns
// false no further document is started. At most two answers a task wait for
// their turn, however slow a document before them is. An exception from `julga` or `imprime` makes that
// document an error ("memória insuficiente" or the exception's text), never
// the end of the run; a thread that cannot start leaves the work to those
// that did, or to the calling thread. `inicia` starts a thread (tests give
// one that fails).
using TJulga = std::function<TDocumentoJulgado(const TDocumento&)>;
using TImprime = std::function<std::string(const TDocumento&, const TDocumentoJulgado&)>;
using TEntrega = std::function<bool(std::size_t, const TVeredito&, std::string&)>;
using TIniciaTarefa = std::function<std::thread(std::function<void()>)>;
void ProcessaDocumentos(const std::vector<TDocumento>& documentos, unsigned tarefas, const TJulga& julga,
                        const TImprime& imprime, const TEntrega& entrega, const TIniciaTarefa& inicia = {});

// The engine's core, for any work: `faz(i)` (which must not throw) on the
// tasks, `entrega(i)` on the calling thread in order, as above.
void ProcessaEmOrdem(std::size_t n, unsigned tarefas, const std::function<void(std::size_t)>& faz,
                     const std::function<bool(std::size_t)>& entrega, const TIniciaTarefa& inicia = {});

struct TCarteira;

struct TOpcoesDoLote {
    bool Json = false;        // one JSON object a document, else one line of text
    bool SoProblemas = false; // only invalid documents and errors are printed (all are counted)
    unsigned Tarefas = 1;
    const TCarteira* Abertos = nullptr; // when given, each manifest is also checked against its open ones
    bool Documento = true;              // the document as the authority reads it, before the rules
    std::optional<long long> Recebimento; // when it would reach the authority, for the rules of dates
};

struct TSaidaDoLote {
    std::function<void(const std::string& pasta)> SemDocumentos; // a folder given that held none
    std::function<bool(const std::string& bloco)> Escreve;        // answers, whole lines; false stops the batch
    std::function<void(std::size_t feitos, std::size_t total)> Progresso; // may be empty
};

struct TFimDoLote {
    TResumo Resumo;
    bool PastaSemDocumentos = false;
    bool Escreveu = true; // every block was taken
};

// The whole path, for the paths given: list, read, judge, print.
TFimDoLote RodaLote(const std::vector<std::string>& caminhos, const TOpcoesDoLote& opcoes, const TSaidaDoLote& saida);
