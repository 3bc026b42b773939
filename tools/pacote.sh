#!/usr/bin/env bash
# Builds the Debian package build/vitrix_<version>_amd64.deb and checks it with lintian when installed.
# Install it with: apt-get install ./build/vitrix_*.deb
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/tools/instalar-dependencias.sh"
# The same build folder and options as tools/testes.sh, so that neither rebuilds the other's work.
cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITRIX_WERROR=ON
cmake --build "$raiz/build" -j"$(nproc)" --target vitrix vitrix_papeis
cd "$raiz/build"
cpack -G DEB
pacote=$(ls -t "$raiz"/build/vitrix_*_amd64.deb | head -n1)
if command -v lintian >/dev/null; then
    lintian --fail-on error "$pacote"
fi
echo "Package: $pacote"
