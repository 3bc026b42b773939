#!/usr/bin/env bash
# The arm64 build, cross-compiled through multiarch: the station, its speech module and the tests that run
# under emulation, in build-arm64/. This machine has no binfmt_misc, so every arm64 program is started through
# qemu-aarch64 (ctest's cross-compiling emulator; the end-to-end tests start the station through it too).
# The arm64 package is tools/pacote.sh --arm64.
# Usage: tools/arm64.sh [--testes [ctest arguments]]
#   --testes  also runs those tests; the end-to-end ones start their own Xvfb.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
testes=false
if [[ "${1:-}" == "--testes" ]]; then
    testes=true
    shift
fi

bash "$raiz/tools/instalar-dependencias.sh" --arm64
cd "$raiz"
cmake --preset arm64
cmake --build --preset arm64 -j"$(nproc)"

$testes || exit 0
ctest --preset arm64 -j"$(nproc)" "$@"
