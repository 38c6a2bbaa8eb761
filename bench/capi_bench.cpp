// The C interface as an emitter calls it: one 6 KB road MDF-e through
// trv_avalia_mdfe beside libxml2's own parse of the same bytes (the floor:
// nothing checks a document faster than it can be read), and trv_verifica
// on the longest route the layout admits.

#include <trevandor/percurso.h>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Mdfe6KB()
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                    "versao=\"3.00\"><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" "
                    "Id=\"MDFe43261299999999000191580010000000011000000010\">\n<ide><cUF>43</cUF><tpAmb>2</tpAmb>"
                    "<tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>1</nMDF><cMDF>00000001</cMDF><cDV>0</cDV>"
                    "<modal>1</modal><dhEmi>2026-12-15T08:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi>"
                    "<verProc>bench</verProc><UFIni>RS</UFIni><UFFim>SP</UFFim>\n<infMunCarrega><cMunCarrega>4314902"
                    "</cMunCarrega><xMunCarrega>MUNICIPIO DE CARGA</xMunCarrega></infMunCarrega>\n<infPercurso><UFPer>SC"
                    "</UFPer></infPercurso><infPercurso><UFPer>PR</UFPer></infPercurso>\n</ide><emit><CNPJ>"
                    "99999999000191</CNPJ><IE>0000000000</IE><xNome>TRANSPORTADORA FICTICIA DE TESTE</xNome></emit>\n"
                    "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao><placa>"
                    "AAA0A00</placa><tara>10000</tara><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao></rodo>"
                    "</infModal>\n<infDoc><infMunDescarga><cMunDescarga>3550308</cMunDescarga><xMunDescarga>MUNICIPIO DE "
                    "DESCARGA</xMunDescarga>\n";
    for (int i = 0; s.size() < 5800; ++i)
        s += "<infNFe><chNFe>43261299999999000191550010000" + std::to_string(10000 + i) + "1000000019</chNFe></infNFe>\n";
    s += "</infMunDescarga></infDoc><tot><qNFe>60</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000"
         "</qCarga></tot></infMDFe></MDFe></mdfeProc>\n";
    return s;
}

const std::string kMdfe = Mdfe6KB();

void AvaliaMdfe(benchmark::State& state)
{
    std::vector<char> saida(65536);
    for (auto _ : state)
        benchmark::DoNotOptimize(trv_avalia_mdfe(kMdfe.data(), kMdfe.size(), saida.data(), saida.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMdfe.size()));
}
BENCHMARK(AvaliaMdfe);

// The parse alone, as the reader sets it up.
void Leitura()
{
    xmlDocPtr doc = xmlReadMemory(kMdfe.data(), static_cast<int>(kMdfe.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
}

void LeituraDaLibxml2(benchmark::State& state)
{
    for (auto _ : state)
        Leitura();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMdfe.size()));
}
BENCHMARK(LeituraDaLibxml2);
// The two side by side in one loop, a batch of each in turn, so that both
// see the same machine: on a shared machine the speed of either alone
// drifts between runs more than the difference between them. The counter is
// the median of the batches' ratios.
void AvaliaSobreLeitura(benchmark::State& state)
{
    using Relogio = std::chrono::steady_clock;
    constexpr int kLote = 50;
    std::vector<char> saida(65536);
    std::vector<double> razoes;
    for (auto _ : state) {
        const auto t0 = Relogio::now();
        for (int i = 0; i < kLote; ++i)
            Leitura();
        const auto t1 = Relogio::now();
        for (int i = 0; i < kLote; ++i)
            benchmark::DoNotOptimize(trv_avalia_mdfe(kMdfe.data(), kMdfe.size(), saida.data(), saida.size()));
        const auto t2 = Relogio::now();
        razoes.push_back(std::chrono::duration<double>(t2 - t1).count() / std::chrono::duration<double>(t1 - t0).count());
    }
    std::nth_element(razoes.begin(), razoes.begin() + static_cast<std::ptrdiff_t>(razoes.size() / 2), razoes.end());
    state.counters["razao"] = razoes[razoes.size() / 2];
}
BENCHMARK(AvaliaSobreLeitura);

// A whole signed manifest (the test's, signed by xmlsec1), judged as by
// default (schemas, signature, every rule, the route), beside what xmllint
// --schema does for each file: parse it and validate it against the
// manifest's schema, compiled once. The counter is the median ratio.
std::string Assinado()
{
    std::ifstream f(TREVANDOR_ASSINADO, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void AvaliaAssinadoSobreXmllintSchema(benchmark::State& state)
{
    using Relogio = std::chrono::steady_clock;
    const std::string doc = Assinado();
    xmlSchemaParserCtxtPtr p = xmlSchemaNewParserCtxt(TREVANDOR_ESQUEMA);
    xmlSchemaPtr esquema = xmlSchemaParse(p);
    xmlSchemaFreeParserCtxt(p);
    if (!esquema || doc.empty()) {
        state.SkipWithError("schema or signed manifest not found");
        return;
    }
    constexpr int kLote = 50;
    std::vector<char> saida(65536);
    std::vector<double> razoes;
    for (auto _ : state) {
        const auto t0 = Relogio::now();
        for (int i = 0; i < kLote; ++i) {
            xmlDocPtr d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, nullptr, 0);
            xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(esquema);
            benchmark::DoNotOptimize(xmlSchemaValidateDoc(v, d));
            xmlSchemaFreeValidCtxt(v);
            xmlFreeDoc(d);
        }
        const auto t1 = Relogio::now();
        for (int i = 0; i < kLote; ++i)
            benchmark::DoNotOptimize(trv_avalia_mdfe(doc.data(), doc.size(), saida.data(), saida.size()));
        const auto t2 = Relogio::now();
        razoes.push_back(std::chrono::duration<double>(t2 - t1).count() / std::chrono::duration<double>(t1 - t0).count());
    }
    xmlSchemaFree(esquema);
    std::nth_element(razoes.begin(), razoes.begin() + static_cast<std::ptrdiff_t>(razoes.size() / 2), razoes.end());
    state.counters["razao"] = razoes[razoes.size() / 2]; // target: at most 1.5
}
BENCHMARK(AvaliaAssinadoSobreXmllintSchema);

void VerificaPercursoMaisLongo(benchmark::State& state)
{
    // RS to SP through SC and PR, back and forth: 24 units, all valid.
    std::vector<const char*> rota;
    for (int i = 0; i < 24; ++i)
        rota.push_back(i % 2 ? "PR" : "SC");
    char msg[256];
    if (trv_verifica("RS", "SP", rota.data(), rota.size(), msg, sizeof msg) != 0)
        state.SkipWithError(msg);
    for (auto _ : state)
        benchmark::DoNotOptimize(trv_verifica("RS", "SP", rota.data(), rota.size(), msg, sizeof msg));
}
BENCHMARK(VerificaPercursoMaisLongo);

} // namespace

BENCHMARK_MAIN();
