#!/usr/bin/env bash
# Builds the Debian package build-pacote/vitrix_<version>_amd64.deb and checks it with lintian when installed.
# Install it with: apt-get install ./build-pacote/vitrix_*.deb
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/tools/instalar-dependencias.sh"
cd "$raiz"
cmake --preset pacote
cmake --build --preset pacote -j"$(nproc)"
cd "$raiz/build-pacote"
cpack -G DEB
pacote=$(ls -t "$raiz"/build-pacote/vitrix_*_amd64.deb | head -n1)
if command -v lintian >/dev/null; then
    lintian --fail-on error "$pacote"
fi
echo "Package: $pacote"
