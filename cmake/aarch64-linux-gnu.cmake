# Cross-compiling for arm64 (aarch64) with Debian's cross compiler, against the arm64 libraries that
# multiarch installs beside the machine's own (dpkg --add-architecture arm64): the same /usr, the arm64
# libraries and their CMake packages in /usr/lib/aarch64-linux-gnu. Qt's host tools (moc, rcc, uic) are the
# machine's own, through QT_HOST_PATH=/usr in the preset.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VITRIX_ARM64 aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${VITRIX_ARM64}-gcc)
set(CMAKE_CXX_COMPILER ${VITRIX_ARM64}-g++)
# Picks /usr/lib/aarch64-linux-gnu in every library and package search, never the amd64 folder.
set(CMAKE_LIBRARY_ARCHITECTURE ${VITRIX_ARM64})
set(PKG_CONFIG_EXECUTABLE ${VITRIX_ARM64}-pkg-config CACHE FILEPATH "pkg-config for arm64")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
# No binfmt_misc here: an arm64 program runs only when handed to qemu, which finds the arm64 loader and
# libraries under / as multiarch laid them out. ctest runs the tests through it.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64 -L /)
