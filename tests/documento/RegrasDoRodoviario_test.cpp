// The road manifest's rules, its QR Code's, its technician's and its dates':
// a carrier's complete manifest that breaks none, then each rule broken by
// one change and kept by the change just inside it.

#include "documento/RegrasDoDocumento.h"
#include "esquema/Esquemas.h"
#include "xml/Documento.h"

#include "abertos/Datas.h"
#include "tests/ModeloMdfe.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The 44-digit key carries its own facts: 2612 is December 2026, 99999999000191 the emitter's
// CNPJ, 57 the model of a CT-e, and the last digit, 7, checks the other 43. ModeloTransportadora
// puts this string where the model has its NF-e, and rows look for it again as a whole, so it must
// enter the manifest unaltered.
const std::string kCte = "<infCTe><chCTe>43261299999999000191570010000000011000000017</chCTe></infCTe>";
const std::string kPagamento =
    "<infPag><CNPJ>99999999000191</CNPJ><Comp><tpComp>04</tpComp><vComp>900.00</vComp></Comp>"
    "<Comp><tpComp>99</tpComp><vComp>100.00</vComp><xComp>OUTROS</xComp></Comp><vContrato>1000.00</vContrato>"
    "<indPag>1</indPag><vAdiant>100.00</vAdiant>"
    "<infPrazo><nParcela>001</nParcela><dVenc>2026-12-30</dVenc><vParcela>500.00</vParcela></infPrazo>"
    "<infPrazo><nParcela>002</nParcela><dVenc>2027-01-30</dVenc><vParcela>400.00</vParcela></infPrazo>"
    "<infBanc><CNPJIPEF>77777777000191</CNPJIPEF></infBanc></infPag>";

// With respSeg 1 the group passes though infResp names no CNPJ or CPF; a row turns the 1 into 2 to
// make that document missing. Policy and insurer are filled in because an incomplete group is
// refused with 699.
const std::string kSeguro =
    "<seg><infResp><respSeg>1</respSeg></infResp><infSeg><xSeg>SEGURADORA FICTICIA</xSeg><CNPJ>77777777000191</CNPJ>"
    "</infSeg><nApol>1</nApol><nAver>1</nAver></seg>";
// A load of one document needs the NCM and both places: without the NCM the rules answer 301,
// without infLotacao 726. With two documents neither is asked for, though the group itself still
// is (725).
const std::string kProduto =
    "<prodPred><tpCarga>05</tpCarga><xProd>PRODUTO FICTICIO</xProd><NCM>84099990</NCM><infLotacao><infLocalCarrega>"
    "<CEP>90000000</CEP></infLocalCarrega><infLocalDescarrega><CEP>80000000</CEP></infLocalDescarrega></infLotacao>"
    "</prodPred>";

// A carrier's road manifest of one CT-e (a single-document load): insured,
// its product and places given, its CIOT and payment too.
std::string ModeloTransportadora()
{
    // The carrier's model is derived from the own-cargo one rather than written out, so that both
    // share the vehicle, driver, emitter and dates, and a change made in ModeloMdfe reaches the
    // two of them.
    std::string s = ModeloMdfe();
    // Document, count and kind of emitter have to change together: a CT-e in the place of the
    // NF-e, qCTe in the place of qNFe, tpEmit 1 for 2. The order inside the inserted text follows
    // the layout, infCIOT before infPag and seg before prodPred, because this result must also
    // pass the schema.
    for (const auto& [de, para] : std::vector<std::pair<std::string, std::string>>{
             {"<tpEmit>2<", "<tpEmit>1<"},
             {"<infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe>", kCte},
             {"<qNFe>1</qNFe>", "<qCTe>1</qCTe>"},
             {"<RNTRC>00000000</RNTRC></infANTT>",
              "<RNTRC>00000000</RNTRC><infCIOT><CIOT>000000000001</CIOT><CNPJ>99999999000191</CNPJ></infCIOT>"
                  + kPagamento + "</infANTT>"},
             {"</infDoc>\n", "</infDoc>\n" + kSeguro + kProduto}}) {
        const std::size_t i = s.find(de);
        // A text that is gone from ModeloMdfe stops the build of the carrier's model and is named
        // in the exception. Passing npos on to replace would throw too, but without telling which
        // text was missing.
        if (i == std::string::npos)
            throw std::logic_error("no " + de);
        // Replaces the first occurrence and no other. The search begins anew for the next pair on
        // the string as it now stands, so a pair may also match text that an earlier one put in.
        s.replace(i, de.size(), para);
    }
    return s;
}

using TRegras = std::function<std::vector<TProblema>(const xmlNode*)>;

// Parses the text, hands its root to the given rules and returns what they found. The schema is
// not consulted here, so a row may judge a manifest that the layout itself would refuse. The tree
// dies with this function while callers go on reading the problems, so a TProblema must own its
// texts and not point into the nodes.
std::vector<TProblema> Julga(const std::string& xml, const TRegras& regras)
{
    const TAnaliseXml a = AnalisaXml(xml.data(), xml.size());
    // A row whose change leaves malformed XML ends here with the parser's message; the rules are
    // not run on a tree that failed to parse.
    if (a.Falha)
        throw std::logic_error(a.Falha->Exata);
    return regras(xmlDocGetRootElement(a.Arvore.get()));
}

// 2026-12-16, midday in Brasília.
const long long kRecebimento = FimDoDiaNoBrasil(DiasDesde1970(2026, 12, 16)) - 12 * 3600;

// Fixes the moment of reception, which makes the results independent of the clock of the machine,
// and gives the rules the one-argument form that TRegras asks for. The dates written in the rows
// are chosen against this moment, so moving it changes which of them are late.
std::vector<TProblema> Todas(const xmlNode* mdfe) { return RegrasDosCampos(mdfe, kRecebimento); }

// The ground on which the rows stand. They compare the full list of codes, so a problem already
// present in one of the two models would show up in the rows built on it; when many rows fail at
// once, look at this test first.
TEST(Rodoviario, ModelosSeguemOEsquemaESemFalhas)
{
    for (const std::string& xml : {ModeloMdfe(), ModeloTransportadora()}) {
        const TAnaliseXml a = AnalisaXml(xml.data(), xml.size());
        ASSERT_FALSE(a.Falha);
        const TValidacao v = Valida(TEsquema::Mdfe, xmlDocGetRootElement(a.Arvore.get()));
        // The streamed part of the macro is evaluated only when the expectation fails, so Erros[0]
        // is not touched while the list is empty.
        EXPECT_TRUE(v.Erros.empty()) << v.Erros[0].Caminho << ": " << v.Erros[0].Biblioteca;
        // Reports each problem as a separate failure with its code and sentence, which tells more
        // than a count that is not zero.
        for (const TProblema& f : Todas(xmlDocGetRootElement(a.Arvore.get())))
            ADD_FAILURE() << f.CStat << " " << f.Mensagem.Exata;
    }
}

// One row: a model, the changes made to it, and what the rules must then say. A row that expects
// no codes stands just inside a limit, such as an installment due on the day of emission itself,
// 2026-12-15, beside the one due on 2026-12-14 that gives 736.
struct Caso {
    // Becomes the last part of the test's name in GoogleTest, which accepts ASCII letters, digits
    // and underscores there and requires names to be unique within the suite. That is why these
    // names carry no accents or spaces.
    const char* nome;
    bool transportadora; // else the model of own cargo
    // Applied in order, each to the first match in the result of the ones before.
    // ReboqueDeDonoErrado depends on it: the first pair adds the trailer, the second puts an owner
    // inside it, the third spoils that owner's CNPJ. The new text enters as raw XML, so an
    // ampersand has to be escaped; the row without a QR Code uses this to turn the whole group
    // into an XML comment.
    std::vector<std::pair<std::string, std::string>> trocas;
    // The complete answer, in the order in which the rules give it. Side effects of a change
    // belong here too: an emission moved to 2026-11-22 is 24 days before the reference and brings
    // 227, while one moved to 2026-11-15 is 31 days before it and brings 227 and 228.
    std::vector<int> codigos;
    // Left out, they make the row check its codes and nothing else. Once xMotivo is given, frase
    // and complemento are compared as well, so an empty complemento then states that the problem
    // carries none.
    std::string xMotivo = {}, frase = {}, complemento = {}; // of the last problem: the rule the row is about
    // Compared whenever xMotivo is given, even if the row does not mention it: leaving it out
    // asserts that the problem is not marked Provavel.
    bool provavel = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a failing row would be printed as a dump of the object's bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// Keeps no state, so rows can run alone or in another order with the same result.
class Regras : public testing::TestWithParam<Caso> {};

// Builds the row's manifest, runs the field rules over it and compares first the codes, then the
// words of the last problem. Reading the last one works because rows with several codes list the
// code they are about at the end.
TEST_P(Regras, CodigoMotivoEFrase)
{
    const Caso& c = GetParam();
    std::string xml = c.transportadora ? ModeloTransportadora() : ModeloMdfe();
    for (const auto& [de, para] : c.trocas) {
        const std::size_t i = xml.find(de);
        // Stops the row at a text that is not in the model. If the change were merely skipped, a
        // row that expects no codes would pass on an untouched manifest and prove nothing.
        ASSERT_NE(i, std::string::npos) << de;
        xml.replace(i, de.size(), para);
    }
    const std::vector<TProblema> f = Julga(xml, Todas);
    std::vector<int> codigos;
    for (const TProblema& x : f)
        codigos.push_back(x.CStat);
    // Compares the whole lists, so an extra problem, a missing one or a different order fails the
    // row. The later checks still run after a mismatch and show which sentence came last.
    EXPECT_EQ(codigos, c.codigos);
    // Rows dated before a rule took effect leave here as well, though they do expect codes.
    // CavaloSemReboqueAntesDaRegra wants 227 and 228 for its old date; what it proves is that 523
    // is absent from the list.
    if (c.xMotivo.empty())
        return; // a row just inside the rule
    // With two codes the words are those of the second. AVistaComParcelasEAdiantamento yields 729
    // for the installments and 739 for the advance, and the text compared is the one about the
    // advance.
    EXPECT_EQ(f.back().XMotivo, c.xMotivo);
    EXPECT_EQ(f.back().Mensagem.Exata, c.frase);
    EXPECT_EQ(f.back().Complemento, c.complemento);
    EXPECT_EQ(f.back().Provavel, c.provavel);
}

// Put in the place of tpRod 02, it makes a trailer compulsory. The model has none, so this change
// alone is enough for 523, and adding kReboque takes the problem away.
const std::string kCavalo = "<tpRod>03</tpRod>";
// Has no owner, so that rows can add one after capKG. Its plate is quoted in the sentence of 719,
// and its tare of 5000 differs from the tractor's so that kDepoisDaTara cannot match inside it.
const std::string kReboque = "<veicReboque><placa>BBB0B00</placa><tara>5000</tara><capKG>30000</capKG><tpCar>02</tpCar>"
                             "</veicReboque>";
// Repeats the CPF of the model's own driver, which is what makes it a duplicate. The number is
// valid: for 000000001 the first check digit is 11 - 2 = 9, and the second comes from 3 + 18 = 21,
// which leaves 10 and gives 1, hence 91. The row that ends it in 92 breaks just that.
const std::string kCondutor = "<condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000191</CPF></condutor>";
// The CPF has correct check digits, so rows about the kind of carrier do not also bring 718.
// ProprietarioDeCpfErrado inserts this text first and then changes the ending 09 to 00.
const std::string kPropCpf = "<prop><CPF>12345678909</CPF><RNTRC>00000001</RNTRC><xNome>DONO FICTICIO</xNome><IE>1</IE>"
                             "<UF>RS</UF><tpProp>0</tpProp></prop>";
// This CNPJ is valid and differs from the emitter's, so the owner counts as someone else. The
// number also appears elsewhere in the manifests, for instance as the technician's; rows that
// change the owner's therefore search for it together with the RNTRC tag that follows.
const std::string kPropCnpj = "<prop><CNPJ>77777777000191</CNPJ><RNTRC>00000001</RNTRC><xNome>DONA FICTICIA</xNome>"
                              "<IE>1</IE><UF>RS</UF><tpProp>2</tpProp></prop>";
// The anchor for inserting an owner in the tractor. Rows replace it with itself plus the owner, so
// the tare stays in place and the prop group comes right after it.
const std::string kDepoisDaTara = "<tara>10000</tara>";
// The same text that ModeloTransportadora writes, for rows that begin from own cargo. Once such a
// row gives tpTransp it must bring this too, or the missing CIOT would add a code of its own.
const std::string kCiot = "<infCIOT><CIOT>000000000001</CIOT><CNPJ>99999999000191</CNPJ></infCIOT>";
// Differs from kCte in the document's number, 2 for 1, and so in the check digit. That number's
// last place has weight 3 in the modulo 11 sum, so one more there lowers the digit by 3, from 7 to
// 4. With a stale digit the two-document rows would hold an invalid key.
const std::string kOutroCte = "<infCTe><chCTe>43261299999999000191570010000000021000000014</chCTe></infCTe>";

// Rows change what a rule depends on and keep the rest consistent. The seven-month-old NF-e gets
// month 05 and check digit 8, the six-month-old one month 06 and digit 1, so that age is the sole
// difference: December less May is seven and is refused, less June is six and passes. In the
// payment, 900.00 + 99.99 = 999.99 misses the contract's 1000.00, while two installments of 500
// without an advance meet it. A new row needs the same care, since its list of codes is compared
// in full.
INSTANTIATE_TEST_SUITE_P(
    Modelos, Regras,
    testing::Values(
        // The vehicle and its drivers.
        Caso{"CavaloSemReboque", false, {{"<tpRod>02</tpRod>", kCavalo}}, {523},
             "Rejeição: Pelo menos um reboque deve ser colocado na composição em um transporte com cavalo mecânico",
             "O veículo de tração é um cavalo mecânico (tpRod 03) e o MDF-e não tem nenhum reboque (veicReboque)."},
        Caso{"CavaloComReboque", false, {{"<tpRod>02</tpRod>", kCavalo}, {"</veicTracao>", "</veicTracao>" + kReboque}},
             {}},
        Caso{"CavaloSemReboqueAntesDaRegra", false,
             {{"<tpRod>02</tpRod>", kCavalo}, {"2026-12-15T", "2024-04-07T"}}, {227, 228}},
        Caso{"CondutorComCpfErrado", false, {{"<CPF>00000000191<", "<CPF>00000000192<"}}, {645},
             "Rejeição: CPF do condutor inválido", "O CPF do condutor, \"00000000192\", não tem os dígitos verificadores certos."},
        Caso{"CondutorDuasVezes", false, {{"</condutor>", "</condutor>" + kCondutor}}, {577},
             "Rejeição: Duplicidade de condutor", "O condutor de CPF \"00000000191\" aparece mais de uma vez em veicTracao.",
             "", true},
        // The carrier's own fields.
        Caso{"TransportadoraSemRntrc", true, {{"<RNTRC>00000000</RNTRC>", ""}}, {688},
             "Rejeição: RNTRC deve ser informado para Prestador de Serviço de Transporte",
             "Um prestador de serviço de transporte (tpEmit 1) informa seu RNTRC em infANTT."},
        Caso{"CiotDeCnpjErrado", true, {{"<CNPJ>99999999000191</CNPJ></infCIOT>", "<CNPJ>99999999000192</CNPJ></infCIOT>"}},
             {716}, "Rejeição: CNPJ / CPF do responsável pela geração do CIOT inválido",
             "O CNPJ ou CPF do responsável pelo CIOT (infCIOT), \"99999999000192\", não tem os dígitos verificadores certos."},
        Caso{"ContratanteDuasVezes", true,
             {{"</infCIOT>", "</infCIOT><infContratante><CNPJ>99999999000191</CNPJ></infContratante>"
                             "<infContratante><CNPJ>99999999000191</CNPJ></infContratante>"}},
             {742}, "Rejeição: Contratante informado duplicado",
             "O contratante \"99999999000191\" aparece mais de uma vez em infContratante.",
             "[Contratante: 99999999000191]"},
        Caso{"ContratanteDeCpfErrado", true,
             {{"</infCIOT>", "</infCIOT><infContratante><CPF>12345678900</CPF></infContratante>"}}, {717},
             "Rejeição: CNPJ / CPF do contratante do transporte inválido",
             "O CNPJ ou CPF do contratante (infContratante), \"12345678900\", não tem os dígitos verificadores certos."},
        Caso{"ProprietarioDeCpfErrado", true,
             {{kDepoisDaTara, kDepoisDaTara + kPropCpf}, {"<CPF>12345678909</CPF>", "<CPF>12345678900</CPF>"},
              {"<tpEmis>", "<tpTransp>2</tpTransp><tpEmis>"}},
             {718}, "Rejeição: CNPJ / CPF do proprietário do veículo de tração inválido",
             "O CNPJ ou CPF do proprietário do veículo de tração (veicTracao/prop), \"12345678900\", não tem os dígitos "
             "verificadores certos."},
        Caso{"ReboqueDeDonoErrado", false,
             {{"</veicTracao>", "</veicTracao>" + kReboque}, {"<capKG>30000</capKG>", "<capKG>30000</capKG>" + kPropCnpj},
              {"<CNPJ>77777777000191</CNPJ><RNTRC>", "<CNPJ>77777777000192</CNPJ><RNTRC>"}},
             {719}, "Rejeição: CNPJ / CPF do proprietário do veículo reboque inválido",
             "O CNPJ ou CPF do proprietário do reboque de placa \"BBB0B00\", \"77777777000192\", não tem os dígitos "
             "verificadores certos."},
        // The owner and the kind of carrier.
        Caso{"DonoEhOEmitente", false,
             {{kDepoisDaTara, kDepoisDaTara + kPropCnpj}, {"<CNPJ>77777777000191</CNPJ><RNTRC>", "<CNPJ>99999999000191</CNPJ><RNTRC>"}},
             {740}, "Rejeição: O proprietário do veículo quando informado deve ser diferente do emitente do MDF-e",
             "O proprietário do veículo de tração (prop) é o próprio emitente, \"99999999000191\": o grupo prop é só para "
             "veículo de outro."},
        Caso{"DonoDeOutroEContratanteOutro", false,
             {{kDepoisDaTara, kDepoisDaTara + kPropCnpj},
              {"</RNTRC></infANTT>", "</RNTRC><infContratante><CNPJ>77777777000191</CNPJ></infContratante></infANTT>"}},
             {741}, "Rejeição: O contratante deve ser igual ao emitente do MDF-e quando indicado proprietário do veículo",
             "O veículo de tração é de outro (prop), e nenhum contratante (infContratante) é o emitente, "
             "\"99999999000191\".",
             "", true},
        Caso{"TipoDeTransportadorSemDono", true, {{"<tpEmis>", "<tpTransp>1</tpTransp><tpEmis>"}}, {745},
             "Rejeição: O tipo de transportador não ser informado quando não estiver informado proprietário do veículo de "
             "tração",
             "O tipo de transportador (tpTransp \"1\") só é informado quando o veículo de tração é de outro (prop)."},
        Caso{"DonoComCpfNaoTac", true,
             {{kDepoisDaTara, kDepoisDaTara + kPropCpf}, {"<tpEmis>", "<tpTransp>1</tpTransp><tpEmis>"}},
             {743}, "Rejeição: O tipo de transportador deve ser TAC quando informado CPF do proprietário do veículo de tração",
             "O proprietário do veículo de tração tem CPF, e o tipo de transportador (tpTransp) é \"1\", não 2 (TAC)."},
        Caso{"DonoComCnpjTac", true,
             {{kDepoisDaTara, kDepoisDaTara + kPropCnpj}, {"<tpEmis>", "<tpTransp>2</tpTransp><tpEmis>"}},
             {744, 457}, "Rejeição: Tipo de Transportador deve ser diferente de TAC",
             "O proprietário do veículo de tração tem CNPJ: o tipo de transportador (tpTransp) não é 2 (TAC); a SEFAZ pode "
             "responder 457 ou 744.",
             "", true},
        // Own cargo carried for others (tpTransp given), with what that asks.
        Caso{"CargaPropriaDonoComCpfNaoTac", false,
             {{kDepoisDaTara, kDepoisDaTara + kPropCpf}, {"<tpEmis>", "<tpTransp>1</tpTransp><tpEmis>"},
              {"</RNTRC></infANTT>", "</RNTRC>" + kCiot + kPagamento + "</infANTT>"},
              {"</infDoc>\n", "</infDoc>\n" + kProduto}},
             {743, 454},
             "Rejeição: Tipo de Transportador para Carga Própria e Proprietário do veículo diferente do emitente deve ser "
             "TAC",
             "Na carga própria (tpEmit 2) em veículo de outro, de CPF, o tipo de transportador (tpTransp \"1\") deve ser 2 "
             "(TAC): a SEFAZ pode responder 454 ou 743.",
             "", true},
        Caso{"CargaPropriaSemDonoComTipo", false,
             {{"<tpEmis>", "<tpTransp>1</tpTransp><tpEmis>"},
              {"</RNTRC></infANTT>", "</RNTRC>" + kCiot + kPagamento + "</infANTT>"},
              {"</infDoc>\n", "</infDoc>\n" + kProduto}},
             {745, 458},
             "Rejeição: Tipo de Transportador não deve ser informado para Emitente de Carga Própria proprietário do veículo",
             "Na carga própria (tpEmit 2) em veículo do próprio emitente (sem prop), o tipo de transportador (tpTransp "
             "\"1\") não se informa: a SEFAZ pode responder 458 ou 745.",
             "", true},
        Caso{"CargaPropriaDonoComCpfTac", false,
             {{kDepoisDaTara, kDepoisDaTara + kPropCpf}, {"<tpEmis>", "<tpTransp>2</tpTransp><tpEmis>"},
              {"</RNTRC></infANTT>", "</RNTRC>" + kCiot + kPagamento + "</infANTT>"},
              {"</infDoc>\n", "</infDoc>\n" + kProduto}},
             {}},
        // The insurance.
        Caso{"TransportadoraSemSeguro", true, {{kSeguro, ""}}, {698},
             "Rejeição: Seguro da carga é obrigatório para modal Prestador de Serviço de Transporte no modal rodoviário",
             "Um prestador de serviço de transporte (tpEmit 1) informa o seguro da carga (seg)."},
        Caso{"SeguroSemApolice", true, {{"<nApol>1</nApol>", ""}}, {699},
             "Rejeição: Dados do seguro de carga incompletos para o modal rodoviário",
             "Falta no seguro da carga (seg): nApol."},
        Caso{"SeguroDoContratanteSemDocumento", true, {{"<respSeg>1<", "<respSeg>2<"}}, {542},
             "Rejeição: CNPJ/CPF do responsável pelo seguro deve ser informado para o tipo de responsável informado",
             "O responsável pelo seguro é o contratante do transporte (respSeg 2), e o CNPJ ou CPF dele falta em infResp."},
        // The product and the single-document load.
        Caso{"DoisDocumentosSemProdutoPredominante", true,
             {{kCte, kCte + kOutroCte}, {"<qCTe>1<", "<qCTe>2<"}, {kProduto, ""}}, {725},
             "Rejeição: Grupo produto predominante deve ser informado para modal rodoviário",
             "Um prestador de serviço de transporte (tpEmit 1) informa o produto predominante (prodPred)."},
        Caso{"LotacaoSemLocais", true,
             {{"<infLotacao><infLocalCarrega><CEP>90000000</CEP></infLocalCarrega><infLocalDescarrega><CEP>80000000</CEP>"
               "</infLocalDescarrega></infLotacao>",
               ""}},
             {726}, "Rejeição: O grupo de informações da carga lotação deve ser informado",
             "O MDF-e relaciona um só documento (carga lotação): prodPred informa os locais de carregamento e "
             "descarregamento em infLotacao."},
        Caso{"LotacaoSemNcm", true, {{"<NCM>84099990</NCM>", ""}}, {301},
             "Rejeição: O NCM do produto predominante da carga lotação deve ser informado.",
             "O MDF-e relaciona um só documento (carga lotação): o NCM do produto predominante (prodPred/NCM) falta."},
        Caso{"DoisDocumentosSemNcmNemLocais",
             true,
             {{kCte, kCte + kOutroCte},
              {"<qCTe>1<", "<qCTe>2<"}, {"<NCM>84099990</NCM>", ""},
              {"<infLotacao><infLocalCarrega><CEP>90000000</CEP></infLocalCarrega><infLocalDescarrega><CEP>80000000</CEP>"
               "</infLocalDescarrega></infLotacao>",
               ""}},
             {}},
        Caso{"LotacaoSemPagamento", true, {{kPagamento, ""}}, {302},
             "Rejeição: As informações de pagamento devem ser informadas para carga lotação.",
             "O MDF-e relaciona um só documento (carga lotação): as informações do pagamento do frete (infANTT/infPag) "
             "faltam."},
        Caso{"LotacaoSemPagamentoAntesDaRegra", true,
             {{kPagamento, ""}, {"2026-12-15T", "2025-10-05T"}}, {227, 228}},
        Caso{"SemCiot", true, {{"<infCIOT><CIOT>000000000001</CIOT><CNPJ>99999999000191</CNPJ></infCIOT>", ""}}, {684},
             "Rejeição: CIOT deverá ser informado",
             "No transporte por conta de terceiros (tpEmit 1), o CIOT (infANTT/infCIOT) é obrigatório desde 23/11/2026."},
        Caso{"SemCiotAntesDaRegra", true,
             {{"<infCIOT><CIOT>000000000001</CIOT><CNPJ>99999999000191</CNPJ></infCIOT>", ""},
              {"2026-12-15T", "2026-11-22T"}},
             {227}},
        Caso{"TacSemCiotAntesDaRegra", true,
             {{kDepoisDaTara, kDepoisDaTara + kPropCpf}, {"<tpEmis>", "<tpTransp>2</tpTransp><tpEmis>"},
              {"<infCIOT><CIOT>000000000001</CIOT><CNPJ>99999999000191</CNPJ></infCIOT>", ""},
              {"2026-12-15T", "2026-11-22T"}},
             {227, 304}, "Rejeição: CIOT deve ser informado para TAC e equiparado a TAC.",
             "Com RNTRC, e o transportador é TAC (tpTransp 2): o CIOT (infANTT/infCIOT) falta.", "", true},
        // The freight's payment.
        Caso{"PagadorDeCnpjErrado", true, {{"<infPag><CNPJ>99999999000191<", "<infPag><CNPJ>99999999000192<"}}, {727},
             "Rejeição: CNPJ/CPF do responsável pelo pagamento do frete inválido.",
             "O CNPJ ou CPF do responsável pelo pagamento (infPag), \"99999999000192\", não tem os dígitos verificadores "
             "certos."},
        Caso{"InstituicaoDeCnpjErrado", true, {{"<CNPJIPEF>77777777000191<", "<CNPJIPEF>77777777000190<"}}, {728},
             "Rejeição: CNPJ da instituição de pagamento eletrônico do frete inválido.",
             "O CNPJ da instituição de pagamento eletrônico (infBanc/CNPJIPEF), \"77777777000190\", não tem os dígitos "
             "verificadores certos."},
        Caso{"APrazoSemParcelas", true,
             {{"<infPrazo><nParcela>001</nParcela><dVenc>2026-12-30</dVenc><vParcela>500.00</vParcela></infPrazo>"
               "<infPrazo><nParcela>002</nParcela><dVenc>2027-01-30</dVenc><vParcela>400.00</vParcela></infPrazo>",
               ""}},
             {724}, "Rejeição: Grupo de informações do pagamento a prazo deve ser informado.",
             "O pagamento é a prazo (indPag 1), e as parcelas (infPrazo) faltam."},
        Caso{"AVistaComParcelasEAdiantamento", true, {{"<indPag>1<", "<indPag>0<"}}, {729, 739},
             "Rejeição: Valor do adiantamento não pode ser informado para pagamento à vista",
             "O pagamento é à vista (indPag 0), e o MDF-e traz adiantamento (vAdiant 100,00)."},
        Caso{"ParcelaForaDeOrdem", true, {{"<nParcela>002<", "<nParcela>003<"}}, {735},
             "Rejeição: Número da parcela inválido", "A parcela 2 de infPrazo tem o número (nParcela) \"003\".",
             "[nParcela:003]", true},
        Caso{"ParcelaAntesDaEmissao", true, {{"<dVenc>2026-12-30<", "<dVenc>2026-12-14<"}}, {736},
             "Rejeição: Data de vencimento da parcela menor que a data de emissão",
             "A parcela \"001\" vence em 2026-12-14, antes da emissão do MDF-e (2026-12-15).", "[nParcela:001]"},
        Caso{"ParcelaNoDiaDaEmissao", true, {{"<dVenc>2026-12-30<", "<dVenc>2026-12-15<"}}, {}},
        Caso{"ParcelaAntesDaAnterior", true, {{"<dVenc>2027-01-30<", "<dVenc>2026-12-29<"}}, {737},
             "Rejeição: Data de vencimento da parcela menor que a data da parcela anterior",
             "A parcela \"002\" vence em 2026-12-29, antes da parcela anterior (2026-12-30).", "[nParcela: 002]"},
        Caso{"ParcelasQueNaoSomam", true, {{"<vAdiant>100.00</vAdiant>", ""}}, {738},
             "Rejeição: Somatório do valor das parcelas diferente do valor do contrato",
             "As parcelas (infPrazo/vParcela) somam 900,00, e o valor do contrato (vContrato) é 1000,00."},
        Caso{"ParcelasQueSomamSemAdiantamento", true,
             {{"<vAdiant>100.00</vAdiant>", ""}, {"<vParcela>400.00<", "<vParcela>500.0<"}}, {}},
        Caso{"ComponentesQueNaoSomam", true, {{"<vComp>100.00<", "<vComp>99.99<"}}, {746},
             "Rejeição: A soma dos componentes do pagamento deve ser igual ao valor do contrato",
             "Os componentes do pagamento (Comp/vComp) somam 999,99, e o valor do contrato (vContrato) é 1000,00."},
        // The emitter (beyond the key).
        Caso{"IeZerada", false, {{"<IE>0960000001<", "<IE>00<"}}, {229}, "Rejeição: IE do emitente não informada",
             "A inscrição estadual do emitente (emit/IE) é zerada: 00."},
        Caso{"GlobalizadoEntreUFs", true, {{"<tpEmit>1<", "<tpEmit>3<"}, {kCte, "<infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe>"}, {"<qCTe>1</qCTe>", "<qNFe>1</qNFe>"}},
             {541}, "Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior",
             "O prestador que emitirá CT-e globalizado (tpEmit 3) só manifesta viagens dentro de uma UF; esta vai de RS a "
             "PR."},
        // The technician and the QR Code.
        Caso{"TecnicoDeCnpjZerado", false, {{"<CNPJ>77777777000191</CNPJ><xContato>", "<CNPJ>00000000000000</CNPJ><xContato>"}},
             {713}, "Rejeição: CNPJ do desenvolvedor do sistema inválido (zerado ou dígito inválido)",
             "O CNPJ do responsável técnico (infRespTec), \"00000000000000\", é zerado ou não tem os dígitos verificadores "
             "certos."},
        Caso{"SemTecnico", false,
             {{"<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato><email>contato@exemplo.invalid"
               "</email><fone>5130000000</fone></infRespTec>",
               ""}},
             {720}, "Rejeição: Obrigatória as informações do responsável técnico",
             "Falta o responsável técnico pelo sistema emissor (infRespTec).", "", true},
        Caso{"SemQrCode", false, {{"<infMDFeSupl>", "<!--"}, {"</infMDFeSupl>", "-->"}}, {480},
             "Rejeição: O QR Code do MDF-e deve ser informado",
             "Falta o QR Code do MDF-e (infMDFeSupl/qrCodMDFe), que o sistema emissor escreve antes de assinar."},
        Caso{"QrCodeDeOutroEndereco", false, {{"dfe-portal.svrs.rs.gov.br/mdfe", "exemplo.invalid/mdfe"}}, {479},
             "Rejeição: Endereço do site da UF da Consulta via QR Code diverge do previsto",
             "O QR Code consulta \"https://exemplo.invalid/mdfe/qrCode\"; o endereço da consulta do MDF-e é "
             "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode.",
             "", true},
        Caso{"QrCodeEmMaiusculas", false, {{"https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode", "HTTPS://DFE-PORTAL.SVRS.RS.GOV.BR/MDFE/QRCODE"}}, {}},
        Caso{"QrCodeDeOutraChave", false, {{"chMDFe=432612", "chMDFe=432611"}}, {481},
             "Rejeição: Parâmetro chave de acesso do QR Code divergente do MDF-e",
             "A chave no QR Code (chMDFe=43261199999999000191580010000000011000000010) não é a do MDF-e, "
             "43261299999999000191580010000000011000000010."},
        Caso{"QrCodeAssinadoEmEmissaoNormal", false, {{"tpAmb=2<", "tpAmb=2&amp;sign=AAAA<"}}, {488},
             "Rejeição: Parâmetro sign não deve ser informado no QR Code para emissão Normal",
             "Emitido normalmente (tpEmis 1), o MDF-e não leva &sign= no QR Code."},
        // The dates, against 2026-12-16.
        Caso{"EmitidoDepoisDoRecebimento", false, {{"2026-12-15T08", "2026-12-17T08"}}, {212},
             "Rejeição: Data/hora de emissão MDF-e posterior a data/hora de recebimento",
             "A emissão (dhEmi 2026-12-17T08:00:00-03:00) é posterior à data de referência (2026-12-16), além dos 5 "
             "minutos de tolerância.",
             "", true},
        Caso{"EmitidoMuitoAntes", false, {{"2026-12-15T", "2026-11-15T"}}, {227, 228},
             "Rejeição: Data de emissão muito atrasada",
             "A emissão (dhEmi 2026-11-15T08:00:00-03:00) é de mais de 30 dias antes da data de referência (2026-12-16), "
             "prazo da NF-e e do CT-e.",
             "", true},
        Caso{"NotaDeSeteMesesAntes", false, {{"<chNFe>432612", "<chNFe>432605"}, {"000000010</chNFe>", "000000018</chNFe>"}},
             {519}, "Rejeição: Chave de acesso da NFe informada muito antiga",
             "A chave chNFe 43260599999999000191550010000000011000000018 é de 05/2026, mais de seis meses antes de 12/2026 "
             "(data de referência).",
             "", true},
        Caso{"NotaDeSeisMesesAntes", false, {{"<chNFe>432612", "<chNFe>432606"}, {"000000010</chNFe>", "000000011</chNFe>"}},
             {}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Without the moment of reception, a draft's dates are not judged but its
// keys' age is, from dhEmi; the protocol's moment judges like the clock.
TEST(Rodoviario, DatasSemRecebimentoMedemDaEmissao)
{
    // The month changes and the check digit does not, which is harmless here: RegrasDasDatas runs
    // alone, and the count of one below shows that it does not report the digit.
    const std::string xml = ModeloCom("<chNFe>432612", "<chNFe>432605");
    // The lambda binds the absent moment, since Julga passes the root and nothing else.
    const std::vector<TProblema> sem =
        Julga(xml, [](const xmlNode* m) { return RegrasDasDatas(m, std::nullopt); });
    // Must be an ASSERT: with an empty result the next line would read past the end.
    ASSERT_EQ(sem.size(), 1u);
    // The age is still seven months, but the sentence names dhEmi as its measure where the row
    // with a moment of reception says it is the reference date.
    EXPECT_EQ(sem[0].Mensagem.Exata, "A chave chNFe 43260599999999000191550010000000011000000010 é de 05/2026, mais de "
                                     "seis meses antes de 12/2026 (dhEmi).");
    // An emission of 2026-12-20 lies four days after the moment used by the rows and would be
    // refused with 212 there. With no moment to compare against, it yields nothing.
    EXPECT_TRUE(Julga(ModeloCom("2026-12-15T08", "2026-12-20T08"),
                      [](const xmlNode* m) { return RegrasDasDatas(m, std::nullopt); })
                    .empty());
}

} // namespace
