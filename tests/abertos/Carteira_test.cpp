// A carrier's folder, built in memory: which manifests stay open, the blocks
// at the edges of their counts, the events that contradict the folder, and
// what a new manifest is refused for.

#include "abertos/Carteira.h"
#include "abertos/Datas.h"
#include "print/JsonDoDocumento.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <tuple>

namespace {

// The reference day given to every AnalisaCarteira below, as a count of days from 1970-01-01. Ages
// are measured back from it, so moving it shifts each date chosen to sit at an edge.
const long long k16Dez = DiasDesde1970(2026, 12, 16);

// A road manifest from RS to SP that differs between tests by key, receipt time, plate and route.
// Its protocol is "P" plus the key, the same rule Evento uses, so the two match unless a test
// makes them differ.
TManifestoDaPasta Manifesto(const std::string& chave, const std::string& dhRecbto, const std::string& placa = "TST1A23",
                            std::vector<std::string> percurso = {"SC", "PR"})
{
    TManifestoDaPasta m;
    m.Arquivo = chave + ".xml";
    m.Chave = chave;
    m.Serie = "1";
    m.Numero = chave;
    m.Cnpj = "99999999000191";
    m.TpEmit = "1";
    m.Placa = placa;
    m.UFIni = "RS";
    m.UFFim = "SP";
    m.Percurso = std::move(percurso);
    m.Modal = 1;
    m.DhRecbto = dhRecbto;
    m.NProt = "P" + chave;
    return m;
}

// An event that agrees with Manifesto(chave) by default, so a contradiction comes from what the
// test changes or from the order of registration. The closing fields are filled for other event
// types too.
TEventoDaPasta Evento(const std::string& arquivo, const std::string& chave, const std::string& tp,
                      const std::string& dhReg, const std::string& nProt = "")
{
    TEventoDaPasta e;
    e.Arquivo = arquivo;
    e.Chave = chave;
    // An empty nProt stands for the protocol Manifesto gives the same key: "P6" for key "6".
    // Passing a text such as "OUTRO" breaks that match.
    e.TpEvento = tp;
    e.NSeqEvento = "1";
    e.NProt = nProt.empty() ? "P" + chave : nProt;
    // The closing date is the day of registration as written: "2026-12-02T10:00:00-03:00" gives
    // "2026-12-02".
    e.DtEnc = dhReg.substr(0, 10);
    e.CUF = "35";
    e.CMun = "3550308";
    // The event's own protocol carries the file name, so an expected "[nProt:Eb-cancela.xml]"
    // shows which event a rejection cites.
    e.NProtDoRegistro = "E" + arquivo;
    e.DhRegEvento = dhReg;
    return e;
}

// Keeps the order of the problems, so comparing with a vector checks the sequence of the codes as
// well as their presence.
std::vector<int> Codigos(const std::vector<TProblema>& r)
{
    std::vector<int> c;
    for (const TProblema& x : r)
        c.push_back(x.CStat);
    return c;
}

} // namespace

// Dates are day counts that must survive the trip to text and back, and date-times hold both a
// written day and an instant. The folder's tests below lean on both: ages count days, ordering
// follows instants.
TEST(Datas, CalendarioEFusos)
{
    EXPECT_EQ(LeData("1970-01-01"), 0);
    // Reaching 29 February as the day before 1 March checks the leap day without trusting the same
    // parse twice.
    EXPECT_EQ(LeData("2024-02-29"), DiasDesde1970(2024, 3, 1) - 1);
    // Leap years are tried on both sides of the century rule: 2100 divides by 100 but not by 400
    // and has no 29 February, while 2000, further down, has one. The rest are a month out of
    // range, a missing digit, a trailing character and empty text.
    for (const char* ruim : {"2026-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "2026-12-16x", "", "2100-02-29"})
        EXPECT_FALSE(LeData(ruim)) << ruim;
    EXPECT_EQ(DataEmTexto(k16Dez), "2026-12-16");
    EXPECT_EQ(DataEmTexto(*LeData("2000-02-29")), "2000-02-29");
    // The day is the one written; the instant is UTC.
    const TDataHora noite = *LeDataHora("2026-12-15T23:30:00-03:00");
    EXPECT_EQ(noite.Dia, k16Dez - 1);
    // 23:30 at -03:00 is 02:30 UTC on the 16th, hence two and a half hours past that midnight,
    // while Dia stays on the 15th.
    EXPECT_EQ(noite.Instante, (k16Dez * 86400) + 2 * 3600 + 30 * 60);
    EXPECT_EQ(LeDataHora("2026-12-16T02:30:00Z")->Instante, noite.Instante);
    EXPECT_EQ(LeDataHora("2026-12-16T02:30:00+00:00")->Instante, noite.Instante);
    // One defect each: hour 24, no offset, a space for the T, an offset without its colon, minute
    // 60.
    for (const char* ruim : {"2026-12-16T24:00:00-03:00", "2026-12-16T10:00:00", "2026-12-16 10:00:00-03:00",
                             "2026-12-16T10:00:00-0300", "2026-12-16T10:60:00-03:00"})
        EXPECT_FALSE(LeDataHora(ruim)) << ruim;
}

// Calendar days from dhRecbto's own date: 5 days is not "more than 5", nor
// 30 "more than 30", nor 7 (168 hours) more than 168 hours.
TEST(Carteira, BloqueiosNasBordasDasContagens)
{
    // The dates sit on each side of an edge, counted back from 16 December: the 11th is 5 days and
    // the 10th is 6; 16 November is 30 and 15 November is 31. The times 23:59:59 and 00:00:00 show
    // that the hour does not matter. 462 falls on the route SC, PR and on an empty one, but not on
    // SC, PR, SP, which lets 686 be seen alone.
    struct Caso {
        const char* recebido;
        std::vector<std::string> percurso;
        std::vector<int> bloqueios;
    } casos[] = {
        {"2026-12-11T23:59:59-03:00", {"SC", "PR"}, {}},
        {"2026-12-10T00:00:00-03:00", {"SC", "PR"}, {462}},
        {"2026-12-10T00:00:00-03:00", {"SC", "PR", "SP"}, {}},
        {"2026-11-16T10:00:00-03:00", {"SC", "PR", "SP"}, {}},
        {"2026-11-15T10:00:00-03:00", {"SC", "PR", "SP"}, {686}},
        {"2026-11-15T10:00:00-03:00", {}, {462, 686}},
    };
    for (const Caso& c : casos) {
        const TCarteira cart = AnalisaCarteira({Manifesto("1", c.recebido, "TST1A23", c.percurso)}, k16Dez);
        ASSERT_EQ(cart.Abertos.size(), 1u);
        EXPECT_EQ(Codigos(cart.Abertos[0].Bloqueios), c.bloqueios) << c.recebido;
        for (const TProblema& r : cart.Abertos[0].Bloqueios)
            if (r.CStat != 712) {
                // The complement names the open manifest by key and by authorisation protocol,
                // here "1" and "P1".
                EXPECT_EQ(r.Complemento, "[chMDFe: 1][nProt:P1]");
            }
    }
    // Later loading: 712 past 7 days without an inclusion of documents.
    for (const auto& [recebido, inclusao, bloqueia] :
         {std::tuple{"2026-12-09T10:00:00-03:00", false, false}, std::tuple{"2026-12-08T10:00:00-03:00", false, true},
          std::tuple{"2026-12-08T10:00:00-03:00", true, false}}) {
        // The route of three units keeps 462 away, so 712 is the one code that can appear: none at
        // 7 days (the 9th), blocked at 8 (the 8th), and free again at 8 once an inclusion is in
        // the folder.
        TManifestoDaPasta posterior = Manifesto("8", recebido, "TST8H90", {"SC", "PR", "SP"});
        posterior.CarregamentoPosterior = true;
        std::vector<TItemDaPasta> itens{posterior};
        // The inclusion lifts the block without closing the manifest, which is why one open
        // manifest is still expected after it.
        if (inclusao)
            itens.push_back(Evento("inc.xml", "8", kEventoInclusaoDFe, "2026-12-09T10:00:00-03:00"));
        const TCarteira c = AnalisaCarteira(itens, k16Dez);
        ASSERT_EQ(c.Abertos.size(), 1u);
        EXPECT_EQ(Codigos(c.Abertos[0].Bloqueios), bloqueia ? std::vector<int>{712} : std::vector<int>{}) << recebido;
    }
}

// Seven items in mixed order: two manifests stay open, one is closed, one is cancelled, and one
// comes twice. The result must not depend on the order of the list, where "3" stands before the
// older "1".
TEST(Carteira, AbertosDoMaisAntigoEEncerradosOuCanceladosFora)
{
    const TCarteira c = AnalisaCarteira(
        {Manifesto("3", "2026-12-10T10:00:00-03:00"), Manifesto("1", "2026-12-10T09:00:00-02:00"),
         Manifesto("2", "2026-12-01T10:00:00-03:00"), Evento("e2.xml", "2", kEventoEncerramento, "2026-12-02T10:00:00-03:00"),
         Manifesto("4", "2026-12-01T10:00:00-03:00"), Evento("c4.xml", "4", kEventoCancelamento, "2026-12-01T11:00:00-03:00"),
         Manifesto("1", "2026-12-10T09:00:00-02:00")},
        k16Dez);
    ASSERT_EQ(c.Abertos.size(), 2u);
    EXPECT_EQ(c.Abertos[0].Manifesto.Chave, "1"); // 09:00 at -02:00 is 08:00 at -03:00
    EXPECT_EQ(c.Abertos[1].Manifesto.Chave, "3");
    // From the 10th, the day written in dhRecbto, to the 16th.
    EXPECT_EQ(c.Abertos[0].Dias, 6);
    EXPECT_EQ(c.Encerrados, 1u);
    EXPECT_EQ(c.Cancelados, 1u);
    // Counts distinct authorised manifests whatever became of them: two open, one closed and one
    // cancelled. The second copy of "1" adds nothing.
    EXPECT_EQ(c.Autorizados, 4u);
    ASSERT_EQ(c.Ignorados.size(), 1u); // the copy of manifest 1
    EXPECT_EQ(c.Ignorados[0].Tipo, TIgnorado::TTipo::Repetido);
    EXPECT_TRUE(c.Contraditorios.empty());
}

// Each event against what the folder already holds, in the order the
// authority registered them (not the files' order); a contradicted event
// changes nothing.
TEST(Carteira, EventosQueContradizemAPasta)
{
    // Three closings of manifest 6, each spoiled in its own way. This one puts cUF 99 beside a
    // municipality in Brazil, and gives 689.
    TEventoDaPasta exterior = Evento("f-exterior.xml", "6", kEventoEncerramento, "2026-12-03T10:00:00-03:00");
    exterior.CUF = "99";
    // The reverse of the one before: cUF stays 35 and the municipality is 9999999. With sequence 2
    // as well, the event collects two codes, 636 and 461.
    TEventoDaPasta nacional9 = Evento("g-nacional.xml", "6", kEventoEncerramento, "2026-12-03T11:00:00-03:00");
    nacional9.CMun = "9999999";
    nacional9.NSeqEvento = "2";
    // The municipality begins with 43 while cUF is 35, and the closing date, 30 November, is
    // before the authorisation of 1 December: 614 and 615 together.
    TEventoDaPasta outraUF = Evento("h-outra-uf.xml", "6", kEventoEncerramento, "2026-12-03T12:00:00-03:00");
    outraUF.CMun = "4314902";
    outraUF.DtEnc = "2026-11-30";
    const TCarteira c = AnalisaCarteira(
        {Manifesto("5", "2026-12-01T10:00:00-03:00"),
         // Registered after the cancelling below, though listed first.
         Evento("a-encerra.xml", "5", kEventoEncerramento, "2026-12-02T10:00:00-03:00"),
         Evento("b-cancela.xml", "5", kEventoCancelamento, "2026-12-01T12:00:00-03:00"),
         Manifesto("6", "2026-12-01T10:00:00-03:00"), exterior, nacional9, outraUF,
         Evento("i-protocolo.xml", "6", kEventoEncerramento, "2026-12-04T10:00:00-03:00", "OUTRO"),
         Evento("j-fora.xml", "9", kEventoEncerramento, "2026-12-04T10:00:00-03:00")},
        k16Dez);
    // The five follow the time of registration: the closing of 5 on the 2nd, then those of 6 at
    // 10:00, 11:00 and 12:00 on the 3rd and the one with another protocol on the 4th. The event
    // for key 9 is not among them, since no manifest here has that key.
    ASSERT_EQ(c.Contraditorios.size(), 5u);
    EXPECT_EQ(c.Contraditorios[0].Arquivo, "a-encerra.xml");
    // The cancellation was registered on the 1st and the closing on the 2nd, so the closing is the
    // one refused. Its complement cites the cancellation's own protocol and time.
    EXPECT_EQ(Codigos(c.Contraditorios[0].Problemas), std::vector<int>{218});
    EXPECT_EQ(c.Contraditorios[0].Problemas[0].Complemento, "[nProt:Eb-cancela.xml][dhCanc: 2026-12-01T12:00:00-03:00].");
    EXPECT_EQ(Codigos(c.Contraditorios[1].Problemas), std::vector<int>{689});
    EXPECT_EQ(Codigos(c.Contraditorios[2].Problemas), (std::vector<int>{636, 461}));
    EXPECT_EQ(Codigos(c.Contraditorios[3].Problemas), (std::vector<int>{614, 615}));
    EXPECT_EQ(Codigos(c.Contraditorios[4].Problemas), std::vector<int>{222});
    EXPECT_EQ(c.Contraditorios[4].Problemas[0].Mensagem.Exata,
              "O protocolo no evento, \"OUTRO\", não é o da autorização do MDF-e, \"P6\".");
    // Manifest 6 was never validly closed.
    ASSERT_EQ(c.Abertos.size(), 1u);
    // Its four closings were all contradicted, so it must still be open; a contradicted event that
    // took effect would empty this list.
    EXPECT_EQ(c.Abertos[0].Manifesto.Chave, "6");
    EXPECT_EQ(c.Cancelados, 1u);
    ASSERT_EQ(c.Ignorados.size(), 1u);
    EXPECT_EQ(c.Ignorados[0].Tipo, TIgnorado::TTipo::EventoForaDaPasta);

    // The same closing twice: a duplicate, and the manifest already closed.
    const TCarteira d = AnalisaCarteira({Manifesto("7", "2026-12-01T10:00:00-03:00"),
                                         Evento("a.xml", "7", kEventoEncerramento, "2026-12-02T10:00:00-03:00"),
                                         Evento("b.xml", "7", kEventoEncerramento, "2026-12-03T10:00:00-03:00")},
                                        k16Dez);
    // a.xml was registered first and takes effect, so b.xml alone is contradicted. Both of its
    // sentences cite the protocol and time of a.xml, not its own.
    ASSERT_EQ(d.Contraditorios.size(), 1u);
    EXPECT_EQ(Codigos(d.Contraditorios[0].Problemas), (std::vector<int>{631, 609}));
    EXPECT_EQ(MotivoCompleto(d.Contraditorios[0].Problemas[0]),
              "Rejeição: Duplicidade de evento [nProt:Ea.xml][dhRegEvento: 2026-12-02T10:00:00-03:00]");
    EXPECT_EQ(MotivoCompleto(d.Contraditorios[0].Problemas[1]),
              "Rejeição: MDF-e já está encerrado na base de dados da SEFAZ [nProt:Ea.xml][dhEnc: "
              "2026-12-02T10:00:00-03:00].");
    EXPECT_EQ(d.Encerrados, 1u);
}

// A new road manifest against the open ones: the oldest that causes each
// rejection, in the manual's order.
TEST(Carteira, BloqueiosDeUmNovoManifesto)
{
    // 36 days old with two units on the route, so it is past both limits and brings 686 and 462.
    // The same direction, emitter type and CNPJ as the new manifest add 611.
    TManifestoDaPasta antigo = Manifesto("1", "2026-11-10T10:00:00-03:00");
    // Four days old, too recent for a block by age. It runs SP to RS against the new RS to SP, and
    // that is what brings 662.
    TManifestoDaPasta oposto = Manifesto("2", "2026-12-12T10:00:00-03:00");
    oposto.UFIni = "SP";
    oposto.UFFim = "RS";
    oposto.Cnpj = "99999999000272"; // another branch, the same CNPJ base
    // The oldest of the three at 45 days, but it shares neither the plate nor the CNPJ base with
    // the new manifest.
    TManifestoDaPasta outraPlaca = Manifesto("3", "2026-11-01T10:00:00-03:00", "OUT9Z99", {"SC", "PR", "SP"});
    outraPlaca.Cnpj = "88888888000191";
    const TCarteira c = AnalisaCarteira({antigo, oposto, outraPlaca}, k16Dez);

    // Modal, end units, emitter type, CNPJ and plate, with a key, are enough to bring out the four
    // codes; the other fields keep their defaults.
    TLeituraMdfe novo;
    novo.Chave = "N";
    novo.Viagem.Modal = 1;
    novo.Viagem.UFIni = "RS";
    novo.Viagem.UFFim = "SP";
    novo.Viagem.TpEmit = "1";
    novo.Identificacao.Cnpj = "99999999000191";
    novo.Identificacao.PlacaDeTracao = "TST1A23";
    std::vector<TProblema> r = BloqueiosDoNovo(c, novo);
    // The order is not numeric, and it matters further on: the first block gives the verdict its
    // sentence.
    EXPECT_EQ(Codigos(r), (std::vector<int>{611, 662, 686, 462}));
    EXPECT_EQ(r[0].Complemento, "[chMDFe: 1][nProt:P1]");
    EXPECT_TRUE(r[1].Provavel);
    EXPECT_NE(r[1].Mensagem.Exata.find("provável"), std::string::npos);

    // Another emitter type or final unit, or another CNPJ base: no 611; a
    // trip abroad or by air is never blocked.
    novo.Viagem.TpEmit = "2";
    // The emitter type counts for 611 and 662, which vanish, and not for the two blocks by age,
    // which stay.
    EXPECT_EQ(Codigos(BloqueiosDoNovo(c, novo)), (std::vector<int>{686, 462}));
    novo.Identificacao.Cnpj = "77777777000191";
    EXPECT_TRUE(BloqueiosDoNovo(c, novo).empty());
    novo.Identificacao.Cnpj = "99999999000191";
    // The CNPJ is put back first, so the modal alone explains the empty answer: with modal 1 these
    // same values gave 686 and 462.
    novo.Viagem.Modal = 2;
    EXPECT_TRUE(BloqueiosDoNovo(c, novo).empty());

    // In a verdict: invalid, the first block its sentence when nothing else
    // was wrong.
    novo.Viagem.Modal = 1;
    // Type 1 again brings back the four blocks of the first answer.
    novo.Viagem.TpEmit = "1";
    TVeredito v;
    // Starts as a valid verdict with no problems, so both the change to invalid and the sentence
    // must come from the blocks.
    v.Resultado = TResultado::Valido;
    AcrescentaBloqueios(c, novo, v);
    EXPECT_EQ(v.Resultado, TResultado::Invalido);
    ASSERT_EQ(v.Problemas.size(), 4u);
    EXPECT_EQ(v.Problemas[0].Regra, TRegra::ManifestoEmAberto);
    EXPECT_EQ(v.Mensagem.Exata, v.Problemas[0].Mensagem.Exata);
    // 662 stays probable in the document's answer, as in the folder's.
    const std::string json = JsonDoDocumento(nullptr, v);
    EXPECT_NE(json.find("\"cStat\":662,\"xMotivo\":\"Rejeição: Existe MDF-e não encerrado para esta placa, tipo de "
                        "emitente no sentido oposto da viagem\",\"provavel\":true}"),
              std::string::npos)
        << json;
    // Problems are written in order and 662 comes before 686, so searching from 686 onwards skips
    // its flag and shows that neither 686 nor 462 carries one.
    EXPECT_EQ(json.find("provavel", json.find("\"cStat\":686")), std::string::npos) << json;
    TVeredito erro;
    // A document that could not be judged keeps its error and receives no blocks.
    erro.Resultado = TResultado::Erro;
    AcrescentaBloqueios(c, novo, erro);
    EXPECT_TRUE(erro.Problemas.empty());
}

namespace {

// Takes a file of ABERTOS_DIR through the whole reading, from bytes to folder item. An empty or
// missing file is reported with its name, but the function goes on, since the ASSERT macros cannot
// be used where a value is returned.
TItemDaPasta LeDaPasta(const std::string& nome)
{
    std::ifstream f(std::string(ABERTOS_DIR) + "/" + nome, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << nome;
    return ClassificaDocumento(nome, LeDocumentoFiscal(bytes.data(), bytes.size()));
}

} // namespace

// The files of the example folder, read as the folder's answers need them.
TEST(Carteira, ArquivosDaPastaDeExemplo)
{
    const TItemDaPasta a = LeDaPasta("a-aberto-ha-36-dias.xml");
    ASSERT_TRUE(std::holds_alternative<TManifestoDaPasta>(a));
    const TManifestoDaPasta& m = std::get<TManifestoDaPasta>(a);
    EXPECT_EQ(m.Chave, "43261199999999000191580010000000011000000017");
    // The tied fields are compared pair by pair in this order. Cpf is empty because this emitter
    // has a CNPJ; the file with a CPF is checked at the end.
    EXPECT_EQ(std::tie(m.Serie, m.Numero, m.Cnpj, m.Cpf, m.TpEmit, m.Placa, m.UFIni, m.UFFim),
              std::tie("1", "1", "99999999000191", "", "1", "TST1A23", "RS", "SP"));
    EXPECT_EQ(m.Percurso, (std::vector<std::string>{"SC", "PR"}));
    EXPECT_EQ(m.DhRecbto, "2026-11-10T08:00:00-03:00");
    EXPECT_EQ(m.NProt, "943260000000001");

    const TItemDaPasta b = LeDaPasta("b-encerramento.xml");
    ASSERT_TRUE(std::holds_alternative<TEventoDaPasta>(b));
    const TEventoDaPasta& e = std::get<TEventoDaPasta>(b);
    // NProt is the protocol of the manifest being closed, ending in 00002; the event's own, ending
    // in 10002, is NProtDoRegistro. Swapping them would make a good closing look contradicted.
    EXPECT_EQ(std::tie(e.Chave, e.TpEvento, e.NSeqEvento, e.NProt, e.DtEnc, e.CUF, e.CMun),
              std::tie("43261199999999000191580010000000021000000022", "110112", "1", "943260000000002",
                       "2026-11-22", "35", "3550308"));
    EXPECT_EQ(std::tie(e.NProtDoRegistro, e.DhRegEvento), std::tie("943260000010002", "2026-11-22T18:00:00-03:00"));

    // std::get throws when the item is of another kind, so a wrong classification fails here even
    // without a check of its own.
    EXPECT_EQ(std::get<TIgnorado>(LeDaPasta("g-rejeitado.xml")).Tipo, TIgnorado::TTipo::NaoAutorizado);
    EXPECT_EQ(std::get<TIgnorado>(LeDaPasta("j-outro-documento.xml")).Tipo, TIgnorado::TTipo::OutroDocumento);
    EXPECT_EQ(std::get<TManifestoDaPasta>(LeDaPasta("i-recente-cpf.xml")).Cpf, "99999999999");
}

// An event breaks its layout as a manifest does: an error naming the field.
TEST(Carteira, EventoForaDoLeiauteEhErro)
{
    // The line break between the two chMDFe puts them on different lines, which the message must
    // tell apart as 1 and 2.
    const std::string xml = "<procEventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><eventoMDFe><infEvento>"
                            "<chMDFe>1</chMDFe>\n<chMDFe>2</chMDFe><tpEvento>110112</tpEvento></infEvento></eventoMDFe>"
                            "</procEventoMDFe>";
    const TItemDaPasta i = ClassificaDocumento("x.xml", LeDocumentoFiscal(xml.data(), xml.size()));
    ASSERT_TRUE(std::holds_alternative<TErroDaPasta>(i));
    EXPECT_EQ(std::get<TErroDaPasta>(i).Erro.Exata, "o elemento chMDFe aparece mais de uma vez (linhas 1 e 2); o leiaute admite um");
    // An event with no receipt around it is well laid out but unregistered, so it is set aside,
    // not treated as an error.
    const std::string semRetorno = "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infEvento><chMDFe>1"
                                   "</chMDFe><tpEvento>110112</tpEvento></infEvento></eventoMDFe>";
    const TItemDaPasta s = ClassificaDocumento("s.xml", LeDocumentoFiscal(semRetorno.data(), semRetorno.size()));
    ASSERT_TRUE(std::holds_alternative<TIgnorado>(s));
    EXPECT_EQ(std::get<TIgnorado>(s).Tipo, TIgnorado::TTipo::EventoNaoRegistrado);
}

namespace {

// Gives the raw text so a test can alter it before it is read. A missing file comes back empty
// without a complaint here; Trocando then reports it, as `de` is not found.
std::string Fixture(const std::string& nome)
{
    std::ifstream f(std::string(ABERTOS_DIR) + "/" + nome, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The fixture with `de` replaced by `para` (once; the fixture must hold it).
std::string Trocando(std::string xml, const std::string& de, const std::string& para)
{
    const std::size_t i = xml.find(de);
    EXPECT_NE(i, std::string::npos) << de;
    // Without this guard, replace at npos would throw and hide the message above. The unchanged
    // text goes back instead, with the failure already recorded.
    return i == std::string::npos ? xml : xml.replace(i, de.size(), para);
}

// The name is fixed because these tests look at what the content turns into; AnalisaCarteira
// receives the item afterwards where a folder is needed.
TItemDaPasta Classifica(const std::string& xml)
{
    return ClassificaDocumento("x.xml", LeDocumentoFiscal(xml.data(), xml.size()));
}

} // namespace

// A receipt counts only for the event it answers, and the event only with
// its own body: pasted together, a cancellation's receipt or body closes
// nothing. The manifest stays open and blocks a new one (611).
TEST(Carteira, ReciboOuDetalheDeOutroEventoNaoEncerra)
{
    const std::string encerramento = Fixture("b-encerramento.xml");
    const std::string chave = "43261199999999000191580010000000021000000022";
    // The closing `<dhRegEvento>` ties the match to the receipt. The key, type and sequence alone
    // also describe the event itself, and altering that side would test something else.
    const std::string recibo = "<chMDFe>" + chave + "</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento>"
                               "<dhRegEvento>";
    const std::string detalhe = "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>943260000000002</nProt>"
                                "<dtEnc>2026-11-22</dtEnc><cUF>35</cUF><cMun>3550308</cMun></evEncMDFe>";
    // Each row swaps `de` for `para` in a good closing. The first swaps the receipt for itself: it
    // proves that the untouched event does close the manifest, so the refusals in the other rows
    // come from their change.
    const struct {
        const char* caso;
        std::string de, para, motivo; // motivo empty: the event counts
    } casos[] = {
        {"o recibo e o detalhe do próprio evento", recibo, recibo, ""},
        {"recibo de outra chave", recibo,
         "<chMDFe>43261199999999000191580010000000991000000993</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>1"
         "</nSeqEvento><dhRegEvento>",
         "o recibo da SEFAZ (retEventoMDFe) não é deste evento: chMDFe \"43261199999999000191580010000000991000000993\" "
         "no recibo, \"" + chave + "\" no evento"},
        {"recibo de uma inclusão", recibo,
         "<chMDFe>" + chave + "</chMDFe><tpEvento>110115</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>",
         "o recibo da SEFAZ (retEventoMDFe) não é deste evento: tpEvento \"110115\" no recibo, \"110112\" no evento"},
        {"recibo de outra sequência", recibo,
         "<chMDFe>" + chave + "</chMDFe><tpEvento>110112</tpEvento><nSeqEvento>2</nSeqEvento><dhRegEvento>",
         "o recibo da SEFAZ (retEventoMDFe) não é deste evento: nSeqEvento \"2\" no recibo, \"1\" no evento"},
        {"recibo que não diz a chave", recibo, "<tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>",
         "o recibo da SEFAZ (retEventoMDFe) não é deste evento: chMDFe ausente no recibo"},
        {"encerramento com o corpo de um cancelamento", detalhe,
         "<evCancMDFe><descEvento>Cancelamento</descEvento><nProt>943260000000002</nProt><xJust>Viagem desistida"
         "</xJust></evCancMDFe>",
         "o detalhe do evento (detEvento) não é de um encerramento: traz \"evCancMDFe\" em vez de evEncMDFe"},
        {"encerramento sem data nem lugar", detalhe,
         "<evEncMDFe><descEvento>Encerramento</descEvento><nProt>943260000000002</nProt></evEncMDFe>",
         "o detalhe do evento (detEvento) não traz nProt, dtEnc, cUF e cMun, que o leiaute exige"},
        {"encerramento com a data fora do esquema", "<dtEnc>2026-11-22</dtEnc>", "<dtEnc>22/11/2026</dtEnc>",
         "o detalhe do evento (detEvento) não segue o esquema do evento, que a SEFAZ confere antes de registrá-lo (630 "
         "\"Rejeição: Falha no Schema XML específico para o evento\"): o campo "
         "/procEventoMDFe/eventoMDFe/infEvento/detEvento/evEncMDFe/dtEnc (linha 5): o valor \"22/11/2026\" não segue o "
         "formato que o leiaute exige ((((20(([02468][048])|([13579][26]))-02-29))|(20[0-9][0-9])-((((0[1-9])|(1[0-2]))-((0["
         "1-9])|(1\\d)|(2[0-8])))|((((0[13578])|(1[02]))-31)|(((0[1,3-9])|(1[0-2]))-(29|30))))))"},
        {"encerramento sem corpo", detalhe, "",
         "o detalhe do evento (detEvento) não é de um encerramento: traz nenhum grupo em vez de evEncMDFe"},
    };
    // Every row runs from text to folder: the altered event is classified, joined with the
    // manifest it claims to close, and the folder must then agree with the classification.
    for (const auto& c : casos) {
        const TItemDaPasta evento = Classifica(Trocando(encerramento, c.de, c.para));
        const TItemDaPasta manifesto = Classifica(Fixture("b-encerrado.xml"));
        const TCarteira cart = AnalisaCarteira({manifesto, evento}, k16Dez);
        if (c.motivo.empty()) {
            EXPECT_TRUE(std::holds_alternative<TEventoDaPasta>(evento)) << c.caso;
            EXPECT_TRUE(cart.Abertos.empty()) << c.caso;
            continue;
        }
        // A refused event is set aside with its reason and never reaches the manifest, which
        // therefore remains in Abertos.
        ASSERT_TRUE(std::holds_alternative<TIgnorado>(evento)) << c.caso;
        EXPECT_EQ(std::get<TIgnorado>(evento).Tipo, TIgnorado::TTipo::EventoNaoRegistrado) << c.caso;
        EXPECT_EQ(std::get<TIgnorado>(evento).Motivo.Exata, c.motivo) << c.caso;
        ASSERT_EQ(cart.Abertos.size(), 1u) << c.caso;
        // A new manifest with the open one's own trip, emitter and plate: the same direction and
        // type make 611 the first code. at(0) throws if nothing blocks, so an empty answer fails
        // too.
        TLeituraMdfe novo;
        novo.Viagem.Modal = 1;
        novo.Viagem.UFIni = cart.Abertos[0].Manifesto.UFIni;
        novo.Viagem.UFFim = cart.Abertos[0].Manifesto.UFFim;
        novo.Viagem.TpEmit = cart.Abertos[0].Manifesto.TpEmit;
        novo.Identificacao.Cnpj = cart.Abertos[0].Manifesto.Cnpj;
        novo.Identificacao.PlacaDeTracao = cart.Abertos[0].Manifesto.Placa;
        EXPECT_EQ(Codigos(BloqueiosDoNovo(cart, novo)).at(0), 611) << c.caso;
    }
}

// One file, one document: a manifest with its events in one wrapper is
// named as an error, not read as the manifest alone.
TEST(Carteira, ManifestoEEventosNumSoArquivoEhErro)
{
    // An XML declaration may stand only at the very start of a document, so each one is cut before
    // the texts go inside `<lote>`. The fixture must have one, as its end marks where the cut
    // stops.
    const auto semDeclaracao = [](std::string xml) { return xml.substr(xml.find("?>") + 2); };
    const std::string lote = "<lote>" + semDeclaracao(Fixture("b-encerrado.xml"))
        + semDeclaracao(Fixture("b-encerramento.xml")) + "</lote>";
    const std::string doisManifestos = "<lote>" + semDeclaracao(Fixture("b-encerrado.xml"))
        + semDeclaracao(Fixture("a-aberto-ha-36-dias.xml")) + "</lote>";
    // A manifest with its event and two manifests get the same answer: the error does not depend
    // on which kinds are mixed.
    for (const std::string& xml : {lote, doisManifestos}) {
        const TItemDaPasta i = Classifica(xml);
        ASSERT_TRUE(std::holds_alternative<TErroDaPasta>(i));
        EXPECT_EQ(std::get<TErroDaPasta>(i).Erro.Exata,
                  "o arquivo tem mais de um documento (MDF-e ou eventos); guarde cada MDF-e e cada evento no seu "
                  "próprio arquivo, como a SEFAZ os devolve");
    }
}

// An authorisation the authority cannot have dated is an error for its
// file; one after the reference date anywhere in Brazil was not open then,
// and is set aside with the date.
TEST(Carteira, DatasDeAutorizacaoImpossiveisOuPosteriores)
{
    const std::string a = Fixture("a-aberto-ha-36-dias.xml");
    const std::string data = "<dhRecbto>2026-11-10T08:00:00-03:00</dhRecbto>";
    // Reads the example manifest as if it had been authorised at `dh`; nothing else in the file
    // changes.
    const auto em = [&](const std::string& dh) { return Classifica(Trocando(a, data, "<dhRecbto>" + dh + "</dhRecbto>")); };
    // Two dates far outside the range and two just past its ends. The day as written decides:
    // 2011-12-31T23:59:59-03:00 is refused, though in UTC it is later than
    // 2012-01-01T00:00:00-02:00, accepted below.
    for (const char* impossivel : {"0000-01-01T08:00:00-03:00", "2011-12-31T23:59:59-03:00", "9999-12-31T08:00:00-03:00",
                                   "2100-01-01T00:00:00-03:00"}) {
        const TItemDaPasta i = em(impossivel);
        ASSERT_TRUE(std::holds_alternative<TErroDaPasta>(i)) << impossivel;
        EXPECT_EQ(std::get<TErroDaPasta>(i).Erro.Exata, std::string("data de autorização (dhRecbto) impossível: \"")
                                                             + impossivel
                                                             + "\"; a SEFAZ autoriza MDF-e de 2012 em diante, com anos 20xx");
    }
    EXPECT_TRUE(std::holds_alternative<TManifestoDaPasta>(em("2012-01-01T00:00:00-02:00")));

    // Here the instant decides, not the written day. The 16th ends at -05:00 when it is 05:00 UTC
    // on the 17th: 01:59:59-03:00 is 04:59:59 UTC and still open, while 02:00:00-03:00 and
    // 00:00:00-05:00 are both exactly 05:00 UTC and too late.
    const struct {
        const char* recebido;
        bool aberto;
    } casos[] = {
        {"2026-12-16T23:59:59-03:00", true},
        {"2026-12-17T01:59:59-03:00", true}, // still the 16th in Acre
        {"2026-12-17T02:00:00-03:00", false},
        {"2026-12-17T00:00:00-05:00", false},
        {"2099-12-31T10:00:00-03:00", false},
    };
    for (const auto& c : casos) {
        const TCarteira cart = AnalisaCarteira({em(c.recebido)}, k16Dez);
        EXPECT_EQ(cart.Abertos.size(), c.aberto ? 1u : 0u) << c.recebido;
        if (c.aberto) {
            // Zero also for the one written as the 17th: the age does not go below zero when the
            // written day is after the reference.
            EXPECT_EQ(cart.Abertos[0].Dias, 0) << c.recebido;
            continue;
        }
        ASSERT_EQ(cart.Ignorados.size(), 1u) << c.recebido;
        EXPECT_EQ(cart.Ignorados[0].Tipo, TIgnorado::TTipo::Posterior);
        EXPECT_EQ(cart.Ignorados[0].Motivo.Exata,
                  std::string("MDF-e autorizado em ") + c.recebido + ", depois da data de referência (2026-12-16)");
        // A manifest set aside for its date is left out of the authorised count as well, not just
        // out of the open ones.
        EXPECT_EQ(cart.Autorizados, 0u);
    }
    // Both ends belong to the range: the first day of 2012 and the last of 2099 are in, and the
    // days next to them are out.
    EXPECT_TRUE(NaEraDoMdfe(*LeData("2012-01-01")) && NaEraDoMdfe(*LeData("2099-12-31")));
    EXPECT_FALSE(NaEraDoMdfe(*LeData("2011-12-31")) || NaEraDoMdfe(*LeData("2100-01-01")));
}
