# Cross-builds the Windows program (tracemill.exe) on Linux with Debian's
# MinGW-w64, the posix-threads variant of its compilers, and runs what the
# build runs (the test discovery, ctest) under wine:
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The wine prefix lives in the build directory (wine/), made once at
# configure time; cmake/wine-run runs the programs in it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TRACEMILL_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TRACEMILL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRACEMILL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TRACEMILL_MINGW}-windres)

# Libraries and headers come from the MinGW tree alone; programs from the
# build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TRACEMILL_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(TRACEMILL_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${TRACEMILL_WINEPREFIX} ${CMAKE_CURRENT_LIST_DIR}/wine-run)
