# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads, so
# that std::thread and std::mutex exist), static runtime libraries so that the
# programs need no DLL beside them, and wine to run what the build and the
# tests start.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TONKARI_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONKARI_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONKARI_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TONKARI_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TONKARI_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Release programs without symbols: the zip is a third of the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
# This compiler's optimiser warns falsely about std::string copies it inlines
# (-Wrestrict on operator+, -Wmaybe-uninitialized on strings in aggregates);
# the same code compiles cleanly for Linux and unoptimised here.
set(CMAKE_CXX_FLAGS_RELEASE_INIT "-Wno-restrict -Wno-maybe-uninitialized")

# Debian keeps wine's launcher in wine's library folder, not on PATH.
find_program(TONKARI_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TONKARI_WINE NAMES wine64 wine)
if(TONKARI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TONKARI_WINE})
endif()
