// trevandor-percurso: checks MDF-e routes from the command line and inside
// MDF-e XML files, and suggests the shortest routes. Only reads.

#include "cli/Arquivos.h"
#include "cli/Comandos.h"
#include "cli/Opcoes.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <string>
#include <vector>

namespace {

#ifdef _WIN32
// Windows hands the command line over in UTF-16; the program works in
// UTF-8, and the console shows UTF-8 once its output code page says so.
std::vector<std::string> ArgumentosEmUtf8()
{
    int n = 0;
    wchar_t** argumentos = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> saida;
    for (int i = 0; argumentos && i < n; ++i) {
        const int tamanho = WideCharToMultiByte(CP_UTF8, 0, argumentos[i], -1, nullptr, 0, nullptr, nullptr);
        std::string a(static_cast<std::size_t>(tamanho > 0 ? tamanho - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argumentos[i], -1, a.data(), tamanho, nullptr, nullptr);
        saida.push_back(std::move(a));
    }
    LocalFree(argumentos);
    return saida;
}

// The console's code page as the user had it, given back however the
// program ends: returning, exit(), or Ctrl+C.
UINT gPaginaDoConsole = 0;

void RestauraPaginaDoConsole()
{
    if (gPaginaDoConsole != 0)
        SetConsoleOutputCP(gPaginaDoConsole);
}

BOOL WINAPI AoInterromper(DWORD)
{
    RestauraPaginaDoConsole();
    return FALSE; // and the default handler ends the program
}

// UTF-8 out for as long as the program runs, on a console only.
void EscreveEmUtf8NoConsole()
{
    gPaginaDoConsole = GetConsoleOutputCP();
    if (gPaginaDoConsole == 0 || gPaginaDoConsole == CP_UTF8)
        return;
    std::atexit(RestauraPaginaDoConsole);
    SetConsoleCtrlHandler(AoInterromper, TRUE);
    SetConsoleOutputCP(CP_UTF8);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    (void)argc;
    (void)argv;
    EscreveEmUtf8NoConsole();
    const std::vector<std::string> argumentos = ArgumentosEmUtf8();
#else
    const std::vector<std::string> argumentos(argv, argv + argc);
#endif
    return Executa(LeComando(argumentos, TarefasPadrao()));
}
