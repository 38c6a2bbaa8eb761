// One press of the validate button on the longest valid route (every unit
// but DF, each once), restoring the map and drawing the route included.

#include "window/Unit1.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const char* const kRota[] = {"PA", "RR", "AM", "AC", "RO", "MT", "TO", "MA", "PI", "CE", "RN", "PB",
                             "PE", "AL", "SE", "BA", "ES", "RJ", "MG", "GO", "MS", "SP", "PR", "SC"};

void Validar(benchmark::State& state, const char* inicio, const char* fim, bool comRota)
{
    TForm1 form;
    form.findChild<QComboBox*>("ComboBoxUFINI")->setCurrentText(inicio);
    form.findChild<QComboBox*>("ComboBoxUFFIM")->setCurrentText(fim);
    auto* marcas = form.findChild<TCheckListBox*>("CheckListBoxUFPERCURSO");
    if (comRota) {
        for (const char* s : kRota) {
            const int i = marcas->IndexOf(s);
            marcas->SetChecked(i, true);
            form.CheckListBoxUFPERCURSOItemClick(i);
        }
    }
    for (auto _ : state)
        form.SpeedButton1Click();
    auto* painel = form.findChild<QLabel*>("PanelRESULTADO");
    if (ParaTColor(painel->palette().color(QPalette::WindowText)) != (comRota ? clGreen : clRed))
        state.SkipWithError("unexpected answer");
}

void RotaMaisLonga(benchmark::State& state) { Validar(state, "AP", "RS", true); }
BENCHMARK(RotaMaisLonga)->Unit(benchmark::kMicrosecond);

void FalhaSemRota(benchmark::State& state) { Validar(state, "RS", "AC", false); }
BENCHMARK(FalhaSemRota)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
