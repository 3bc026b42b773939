#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (only them and the library they test) and runs
# each for the given seconds (default 30) on a copy of its seeds in tests/fuzz/<target>/. A finding stops
# the run; its input is kept in build-fuzz/achados/ and becomes a row of the matching test table.
# Usage: tools/fuzz.sh [seconds]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
segundos=${1:-30}
if ! command -v clang++ >/dev/null; then
    echo "SKIP: clang++ is not installed (tools/instalar-dependencias.sh --testes)" >&2
    exit 0
fi
construcao="$raiz/build-fuzz"
cd "$raiz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
mkdir -p "$construcao/achados"
# One target per folder of seeds.
for sementes in "$raiz"/tests/fuzz/*/; do
    alvo=fuzz_$(basename "$sementes")
    corpus="$construcao/corpus/$alvo"
    mkdir -p "$corpus"
    echo "== $alvo, $segundos s"
    # Leaks count as findings; the outside libraries' own are suppressed as in the sanitized test run.
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$raiz/tests/lsan.supp:print_suppressions=0" \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 QT_QPA_PLATFORM=offscreen \
        "$construcao/tests/fuzz/$alvo" -max_total_time="$segundos" -print_final_stats=1 \
        -artifact_prefix="$construcao/achados/$alvo-" "$corpus" "$raiz/tests/fuzz/${alvo#fuzz_}"
done
