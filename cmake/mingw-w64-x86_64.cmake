# Cross-compiling for Windows x86-64 with Debian's mingw-w64 (posix threads). tools/qt-windows.sh builds Qt
# with it and copies it into that Qt's lib/cmake/Qt6/, where Qt's own toolchain file loads it; from there it
# finds the Qt folder it sits in, wherever that folder is unpacked.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VITRIX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VITRIX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VITRIX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VITRIX_MINGW}-windres)
set(CMAKE_AR /usr/bin/${VITRIX_MINGW}-ar)
set(CMAKE_RANLIB /usr/bin/${VITRIX_MINGW}-ranlib)
get_filename_component(VITRIX_QT_PREFIXO "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
set(CMAKE_FIND_ROOT_PATH /usr/${VITRIX_MINGW} ${VITRIX_QT_PREFIXO})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
