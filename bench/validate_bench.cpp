// One press of the validate button on the longest valid route (every unit
// but DF, each once), restoring the map and drawing the route included.

#include "window/Unit1.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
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

// The suggestions menu from the right button until it is on screen and
// painted: the ranked search included, for RS to AC and for the pair whose
// search is the longest.
void AbrirMenu(benchmark::State& state, const char* inicio, const char* fim)
{
    TForm1 form;
    form.show();
    form.findChild<QComboBox*>("ComboBoxUFINI")->setCurrentText(inicio);
    form.findChild<QComboBox*>("ComboBoxUFFIM")->setCurrentText(fim);
    const QPoint ponto = form.mapToGlobal(QPoint(300, 300));
    QMenu* menu = nullptr;
    for (auto _ : state) {
        form.ListBoxORDEMPERCURSOContextPopup(ponto);
        menu = form.findChild<QMenu*>("MenuSugestoes");
        QApplication::processEvents();
        state.PauseTiming();
        menu->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (!menu || menu->actions().size() < 3)
        state.SkipWithError("no menu");
}

void MenuRSparaAC(benchmark::State& state) { AbrirMenu(state, "RS", "AC"); }
BENCHMARK(MenuRSparaAC)->Unit(benchmark::kMillisecond);

void MenuROparaAP(benchmark::State& state) { AbrirMenu(state, "RO", "AP"); }
BENCHMARK(MenuROparaAP)->Unit(benchmark::kMillisecond);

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
