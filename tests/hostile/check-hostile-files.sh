#!/usr/bin/env bash
# Runs `korvane-cli convert` on every hostile picture under a memory, time and file-size limit
# and checks how each run ends: exit 0, or exit 1 with exactly one line on stderr. A signal,
# a time-out, any other exit status or a longer complaint is a failure of the check.
#
#   check-hostile-files.sh [--no-memory-limit] CLI SOURCE...
#
# A SOURCE is a file or a folder (searched recursively); files named *.bmp, *.pcx, *.gif, *.tga,
# *.ico, *.wbmp, *.flc or *.fli are read as what their name says, and `FORMAT:FOLDER` (bmp:FOLDER,
# gif:FOLDER, flc:FOLDER ...) reads every file of FOLDER as that format (fuzz corpora carry no extensions). Each input is converted to BMP and to PCX.
# --no-memory-limit is for sanitizer builds, whose shadow memory cannot live under `ulimit -v`.
set -uo pipefail

memory_kb=3000000   # address space of one run
file_kb=65536       # largest output written; bigger pictures end in "File too large"
seconds=60

memory_limit=1
if [[ "${1:-}" == --no-memory-limit ]]; then
    memory_limit=0
    shift
fi
if (($# < 2)); then
    echo "usage: check-hostile-files.sh [--no-memory-limit] CLI SOURCE..." >&2
    exit 2
fi
cli=$1
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=()   # "format<TAB>path"
collect() {
    local format=$1 path=$2 file lower
    while IFS= read -r -d '' file; do
        if [[ -n "$format" ]]; then
            inputs+=("$format"$'\t'"$file")
        else
            lower=${file,,}
            case "$lower" in
                *.bmp | *.pcx | *.gif | *.tga | *.ico | *.wbmp | *.flc) inputs+=("${lower##*.}"$'\t'"$file") ;;
                *.fli) inputs+=("flc"$'\t'"$file") ;;
            esac
        fi
    done < <(find "$path" -type f -print0 | sort -z)
}
for source in "$@"; do
    case "$source" in
        bmp:* | pcx:* | gif:* | tga:* | ico:* | wbmp:* | flc:*) [[ -e "${source#*:}" ]] && collect "${source%%:*}" "${source#*:}" ;;
        *) [[ -e "$source" ]] && collect "" "$source" ;;
    esac
done
if ((${#inputs[@]} == 0)); then
    echo "check-hostile-files: no input found" >&2
    exit 1
fi

failures=0
count=0
for entry in "${inputs[@]}"; do
    format=${entry%%$'\t'*}
    input=${entry#*$'\t'}
    for to in bmp pcx; do
        count=$((count + 1))
        out="$work/out.$to"
        rm -f "$out"
        (
            ((memory_limit)) && ulimit -v "$memory_kb"
            ulimit -f "$file_kb"
            trap '' XFSZ   # an over-long write fails with EFBIG instead of killing the run
            exec timeout -k 5 "$seconds" "$cli" convert --from "$format" --to "$to" "$input" "$out"
        ) >"$work/stdout" 2>"$work/stderr"
        status=$?
        lines=$(wc -l <"$work/stderr")
        verdict=""
        case $status in
            0) ;;
            1) ((lines == 1)) || verdict="exit 1 with $lines lines on stderr" ;;
            124 | 137) verdict="no end within $seconds s" ;;
            *) verdict="exit status $status" ;;
        esac
        if [[ -n "$verdict" ]]; then
            failures=$((failures + 1))
            echo "FAIL $input -> $to: $verdict" >&2
            head -5 "$work/stderr" | sed 's/^/    /' >&2
        fi
    done
done
echo "check-hostile-files: $count conversions of ${#inputs[@]} files, $failures failed"
((failures == 0))
