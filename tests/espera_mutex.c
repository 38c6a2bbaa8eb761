/* Windows: waits, at most SECONDS, until a named mutex exists; exit 0 when
   it does, 1 when it never did. The installer's test waits so for the
   window to be running before it tries to install over it.
     espera_mutex NAME SECONDS */
#include <windows.h>
#include <stdlib.h>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;
    const DWORD limite = GetTickCount() + (DWORD)_wtoi(argv[2]) * 1000;
    for (;;) {
        HANDLE h = OpenMutexW(SYNCHRONIZE, FALSE, argv[1]);
        if (h) {
            CloseHandle(h);
            return 0;
        }
        if ((LONG)(GetTickCount() - limite) >= 0)
            return 1;
        Sleep(50);
    }
}
