/* Windows: runs a program with the console in code page 850 and writes to
   the file given which code page the console has after it ends, for
   example "850 -> 850": the program must give the user's back.
     pagina_de_codigo SAIDA.txt PROGRAMA [ARGUMENTOS...]
   Needs a console (under Wine, a terminal). */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3)
        return 2;
    FILE *saida = _wfopen(argv[1], L"w");
    if (!saida)
        return 2;
    if (!SetConsoleOutputCP(850)) {
        fprintf(saida, "sem console\n");
        fclose(saida);
        return 2;
    }
    wchar_t linha[4096] = L"";
    for (int i = 2; i < argc; ++i) {
        wcscat(linha, L"\"");
        wcscat(linha, argv[i]);
        wcscat(linha, i + 1 < argc ? L"\" " : L"\"");
    }
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (!CreateProcessW(NULL, linha, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fprintf(saida, "não começou: %lu\n", GetLastError());
        fclose(saida);
        return 2;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    fprintf(saida, "850 -> %u\n", GetConsoleOutputCP());
    fclose(saida);
    return 0;
}
