#!/usr/bin/env bash
# Installs what is missing, builds into build-testes/, and runs the whole test suite (fails when no test ran).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/tools/instalar-dependencias.sh" --testes
cd "$raiz"
cmake --preset testes
cmake --build --preset testes -j"$(nproc)"
ctest --preset testes -j"$(nproc)" "$@"
