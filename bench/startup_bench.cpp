// Start-up to the first painted frame, then quit: either the program's own
// start-up ("janela") or a bare window of the same size with one line of
// text ("nua"), so that both pay for the same platform and font set-up.
//   startup_bench janela|nua

#include "window/Unit1.h"

#include <QLabel>
#include <QTimer>

#include <cstring>

namespace {

// Quits once the first paint event of the window has been handled.
class SaiAposPintar : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !pintou) {
            pintou = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool pintou = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || (std::strcmp(argv[1], "janela") != 0 && std::strcmp(argv[1], "nua") != 0)) {
        std::fprintf(stderr, "usage: startup_bench janela|nua\n");
        return 2;
    }
    SaiAposPintar filtro;
    if (std::strcmp(argv[1], "janela") == 0) {
        int argcApp = 1;
        TApplication Application(argcApp, argv);
        Application.Initialize();
        std::unique_ptr<TForm1> janela;
        Application.CreateForm(janela, Form1);
        Form1->installEventFilter(&filtro);
        return Application.Run();
    }
    int argcApp = 1;
    QApplication app(argcApp, argv);
    QWidget janela;
    janela.resize(925, 674);
    QLabel texto(QStringLiteral("Resposta da validação"), &janela);
    texto.move(8, 8);
    janela.installEventFilter(&filtro);
    janela.show();
    return app.exec();
}
