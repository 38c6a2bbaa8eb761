# Cross-compiling for Windows with Debian's mingw-w64 (posix threads), for
# the architecture in TREVANDOR_MINGW_ARCH (x86_64 or i686), with the
# Windows dependencies under TREVANDOR_WINDOWS_PREFIX.
set(arquitetura $ENV{TREVANDOR_MINGW_ARCH})
if(NOT arquitetura MATCHES "^(x86_64|i686)$")
    message(FATAL_ERROR "Set TREVANDOR_MINGW_ARCH to x86_64 or i686")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${arquitetura})
set(CMAKE_C_COMPILER ${arquitetura}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${arquitetura}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${arquitetura}-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${arquitetura}-w64-mingw32 $ENV{TREVANDOR_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes linked in, so each program and DLL stands alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
