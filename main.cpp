#include "window/Unit1.h"

int main(int argc, char** argv)
{
#ifdef Q_OS_WIN
    // The manifest asks for no DPI awareness; Qt would set its own.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:dpiawareness=0");
#endif
    TApplication Application(argc, argv);
    Application.RequireDerivedFormResource = true;
    Application.Initialize();
    Application.CreateForm(Form1);
    const int codigo = Application.Run();
    delete Form1;
    return codigo;
}
