#!/usr/bin/env bash
# Builds the Debian package build-pacote/vitrix_<version>_amd64.deb and checks it with lintian when installed.
# With --arm64: the arm64 package build-pacote-arm64/vitrix_<version>_arm64.deb, cross-built through multiarch
# with the same contents, its dependencies computed for arm64.
# Install it with: apt-get install ./build-pacote/vitrix_*.deb
# Usage: tools/pacote.sh [--arm64]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
preset=pacote
arquitetura=amd64
dependencias=()
if [[ "${1:-}" == "--arm64" ]]; then
    preset="pacote-arm64"
    arquitetura=arm64
    dependencias=(--arm64)
fi
bash "$raiz/tools/instalar-dependencias.sh" "${dependencias[@]}"
cd "$raiz"
cmake --preset "$preset"
cmake --build --preset "$preset" -j"$(nproc)"
cpack --preset "$preset"
pacote=$(ls -t "$raiz/build-$preset"/vitrix_*_"$arquitetura".deb | head -n1)
if command -v lintian >/dev/null; then
    lintian --fail-on error "$pacote"
fi
echo "Package: $pacote"
