#!/usr/bin/env bash
# The example alert rules the package ships: valid for Prometheus, and firing when their comments say,
# checked by Debian's promtool. Skips (77) without it.
# Usage: alertas.sh <rules file> <promtool test file>
set -euo pipefail
if ! command -v promtool >/dev/null; then
    echo "SKIP: promtool is not installed (package prometheus, tools/instalar-dependencias.sh --testes)" >&2
    exit 77
fi
promtool check rules "$1"
promtool test rules "$2"
