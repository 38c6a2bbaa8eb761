#include "window/Unit1.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // While this name exists the installer refuses to replace the program;
    // it goes when the process ends, however it ends.
    CreateMutexW(nullptr, FALSE, L"TrevandorJanela");
    // The manifest asks for no DPI awareness; Qt would set its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:dpiawareness=0");
#endif
    TApplication Application(argc, argv);
    // No flag asks for the window's form description: it is compiled into
    // the window class, so the window cannot be created without it.
    Application.Initialize();
    std::unique_ptr<TForm1> janela;
    Application.CreateForm(janela, Form1);
    return Application.Run();
}
