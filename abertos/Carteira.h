#pragma once

// An emitter's folder of authorised manifests and their events: which
// manifests are still open, the blocks they already cause, the events that
// contradict the files, and what a new manifest would be refused for
// because of them. Files in, answers out; nothing is read or printed here.

#include "mdfe/DocumentoFiscal.h"
#include "trip/Mensagem.h"
#include "trip/Veredito.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

// An authorised manifest, as much of it as the folder's answers need: a
// folder holds hundreds of thousands, each kept small.
struct TManifestoDaPasta {
    std::string Arquivo;
    std::string Chave, Serie, Numero, Cnpj, Cpf, TpEmit, Placa, UFIni, UFFim, DhRecbto, NProt;
    std::vector<std::string> Percurso;
    long Modal = 0;
    bool CarregamentoPosterior = false;
};

// A registered event (cStat 135 or 136), as much of it as is compared.
struct TEventoDaPasta {
    std::string Arquivo;
    std::string Chave, TpEvento, NSeqEvento, NProt, DtEnc, CUF, CMun;
    std::string NProtDoRegistro, DhRegEvento; // of retEventoMDFe
};

// What is in the folder but says nothing of an open manifest.
struct TIgnorado {
    enum class TTipo { NaoAutorizado, EventoNaoRegistrado, EventoForaDaPasta, Repetido, OutroDocumento, Posterior };
    std::string Arquivo;
    TTipo Tipo = TTipo::OutroDocumento;
    TMensagem Motivo;
};

// A file that could not be read, or a manifest or event that breaks its
// layout.
struct TErroDaPasta {
    std::string Arquivo;
    TMensagem Erro;
};

// What one file turned out to be.
using TItemDaPasta = std::variant<TManifestoDaPasta, TEventoDaPasta, TIgnorado, TErroDaPasta>;

// Keeps of a document only what the folder's answers need.
TItemDaPasta ClassificaDocumento(std::string arquivo, const TDocumentoFiscal& documento);

struct TManifestoAberto {
    TManifestoDaPasta Manifesto;
    long long Dias = 0; // open at the reference date, in calendar days since dhRecbto's own date
    std::vector<TProblema> Bloqueios; // 462, 686, 712 it already causes
};

struct TEventoContraditorio {
    std::string Arquivo, Chave, TpEvento, NSeqEvento;
    std::vector<TProblema> Problemas;
};

struct TCarteira {
    std::vector<TManifestoAberto> Abertos;              // oldest first
    std::vector<TEventoContraditorio> Contraditorios;   // in the order of the files
    std::vector<TIgnorado> Ignorados;                   // in the order of the files
    std::vector<std::pair<std::string, TMensagem>> Erros;
    std::size_t Arquivos = 0, Autorizados = 0, Encerrados = 0, Cancelados = 0, Eventos = 0;
};

// `itens` in the order of the files; `dia` the reference date (days since
// 1970). An event counts only when the authority registered it (cStat 135
// or 136) and nothing in the folder contradicts it: a contradicted event is
// one the authority would have refused, so it closes nothing. A manifest
// authorised after the reference date (anywhere in Brazil) is set aside:
// it was not open then.
TCarteira AnalisaCarteira(std::vector<TItemDaPasta> itens, long long dia);

// The rejections a new road manifest would get from the open ones, oldest
// cause first, in the manual's order: 611, 662 (its condition is not
// confirmed: "provável"), 686, 462.
std::vector<TProblema> BloqueiosDoNovo(const TCarteira& carteira, const TLeituraMdfe& novo);

// Adds them to a judged manifest's verdict (rule manifesto_em_aberto).
void AcrescentaBloqueios(const TCarteira& carteira, const TLeituraMdfe& novo, TVeredito& veredito);
