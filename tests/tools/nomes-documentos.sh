#!/usr/bin/env bash
# The developers' documents name only what exists: every file, folder and name they give in backticks is in
# the tree (a bare file name anywhere in it), in the code, or among the build's tests. Placeholders (<Name>),
# commands and settings (with blanks or "="), the machine's own paths (/usr, ~), build folders and name
# fragments (_suffix) are not names of the tree and are passed over; a program or library the build makes
# is named in the code by its stem.
# Usage: nomes-documentos.sh <source folder> <build folder> <document>...
set -euo pipefail
raiz=$1
compilacao=$2
shift 2
cd "$raiz"

testes=$(ctest --test-dir "$compilacao" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p')
existe_arquivo()
{
    local nome=${1%/}
    [[ -e "$nome" ]] || [[ -n "$(git ls-files -- "$nome" "$nome.*" "*/${nome##*/}" | head -n1)" ]]
}

faltam=()
for documento in "$@"; do
    while IFS= read -r nome; do
        case "$nome" in
            *' '* | *'='* | *'('* | *'<'* | /* | '~'* | build-* | -* | _* | *'*'*) continue ;;
        esac
        # A program or library the build makes is named in the code by its stem.
        if [[ "$nome" =~ ^(lib)?([A-Za-z0-9_-]+)\.(so|dll|exe)$ ]]; then
            git grep -qw -- "${BASH_REMATCH[2]}" -- ':!*.md' || faltam+=("$documento: $nome: built by nothing")
            continue
        fi
        if [[ "$nome" == */* || "$nome" =~ \.[a-z0-9]+$ ]]; then
            # A file the station or a tool makes (conexoes.ini) is named in the code.
            existe_arquivo "$nome" || git grep -qF -- "${nome##*/}" -- ':!*.md' ||
                faltam+=("$documento: $nome: no such file or folder")
        elif [[ "$nome" =~ ^[A-Za-z_][A-Za-z0-9_:-]*$ && ${#nome} -ge 4 ]]; then
            grep -qx -- "$nome" <<<"$testes" && continue
            git grep -qw -- "${nome##*::}" -- ':!*.md' || faltam+=("$documento: $nome: named nowhere in the code")
        fi
    done < <(grep -o '`[^`]*`' "$documento" | tr -d '`' | sort -u)
done
if ((${#faltam[@]})); then
    printf '%s\n' "${faltam[@]}" >&2
    echo "FAILED: ${#faltam[@]} names in the documents that the tree does not have" >&2
    exit 1
fi
echo "every name in $* exists"
