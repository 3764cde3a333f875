# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, so std::thread works).
# Used for the static Qt and for the game. Prefixes of libraries built for Windows (the static
# Qt, GoogleTest) come in through VALDORIN_WINDOWS_PREFIXES, so nothing of the build machine's
# own libraries or pkg-config can leak in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VALDORIN_WINDOWS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VALDORIN_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VALDORIN_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VALDORIN_WINDOWS_TRIPLE}-windres)
set(CMAKE_AR ${VALDORIN_WINDOWS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VALDORIN_WINDOWS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

set(VALDORIN_WINDOWS_PREFIXES "" CACHE STRING "Prefixes holding libraries built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${VALDORIN_WINDOWS_TRIPLE} ${VALDORIN_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes go into the executables, so they need no MinGW DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# The Windows-side test runner starts executables under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine CACHE FILEPATH "")
