# Cross-building the Windows program (Fendra.scr, 64-bit) on Linux with Debian's MinGW-w64. The
# posix-thread compiler is the one with std::mutex and std::thread; the default one has neither.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FENDRA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FENDRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FENDRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${FENDRA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FENDRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file that runs on a bare Windows: the C and C++ run-times and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs built here run through Wine (tests, the build's own tools).
find_program(FENDRA_WINE NAMES wine wine64)
if(FENDRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FENDRA_WINE})
endif()
