#include "window/Unit1.h"

int main(int argc, char** argv)
{
    TApplication Application(argc, argv);
    Application.RequireDerivedFormResource = true;
    Application.Initialize();
    Application.CreateForm(Form1);
    const int codigo = Application.Run();
    delete Form1;
    return codigo;
}
