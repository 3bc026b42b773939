#!/usr/bin/env bash
# Installs what is missing, builds into build-demo/, creates the embedded demo store in ./demo and starts
# the station on it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/tools/instalar-dependencias.sh"
cd "$raiz"
cmake --preset demo
cmake --build --preset demo -j"$(nproc)"
"$raiz/build-demo/tools/vitrix_demo" "$raiz/demo"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display: start this from a graphical session (or set DISPLAY)." >&2
    exit 1
fi
# The station reads <folder>/VELMOR/velmor.ini from the first folder of XDG_CONFIG_DIRS.
XDG_CONFIG_DIRS="$raiz/demo" exec "$raiz/build-demo/vitrix"
