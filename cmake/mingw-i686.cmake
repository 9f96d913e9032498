# Cross-compiles the run-time as a 32-bit Windows console program with mingw-w64 (Debian's
# g++-mingw-w64-i686). The result runs under Wine on Linux:
#   cmake -S . -B build-win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(BASALT_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${BASALT_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${BASALT_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${BASALT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BASALT_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: no libgcc, libstdc++ or winpthread DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
