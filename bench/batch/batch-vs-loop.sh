#!/usr/bin/env bash
# Whole-process timing of a batch: `korvane-cli single` on UNITS units with --jobs 1, --jobs 2
# and the default number of jobs, against a shell loop that builds the same storyboards one by
# one with a Pillow script. Prints the median of RUNS runs of each: wall, user and system
# seconds and peak memory (GNU time's maximum resident set).
#
# Usage: bench/batch/batch-vs-loop.sh CLI MAKE_UNIT PEER [UNITS FRAMES SIDE RUNS]
#   CLI        the korvane-cli to time (build/cli/korvane-cli)
#   MAKE_UNIT  a script that writes a unit: MAKE_UNIT DIR FRAMES WIDTH HEIGHT SEED, eight
#              orientation folders of frames Unit0000.bmp ...
#   PEER       a script that builds one storyboard with Pillow:
#              PEER=pillow PEER UNIT FRAMES WIDTH HEIGHT OUT_DIR
# CPUS (environment) pins every run to those processors with taskset, e.g. CPUS=0,1 for the
# figures of a two-core machine. WORK (environment) is where the units go (default: a new
# temporary folder, removed at the end); a tmpfs there leaves the disk out of the figures.
# The Python scripts need python3-pil and python3-numpy (scripts/install-deps.sh can install them).
set -euo pipefail
cli=$(realpath "$1"); make_unit=$(realpath "$2"); peer=$(realpath "$3")
units=${4:-16}; frames=${5:-15}; side=${6:-240}; runs=${7:-5}
work=${WORK:-$(mktemp -d)}
[[ -n ${WORK:-} ]] || trap 'rm -rf "$work"' EXIT
pin=(); [[ -n ${CPUS:-} ]] && pin=(taskset -c "$CPUS")

cd "$work"
inputs=()
for ((u = 1; u <= units; u++)); do
  name=$(printf 'u%02d' "$u")
  [[ -d $name ]] || /usr/bin/python3 "$make_unit" "$name" "$frames" "$side" "$side" "$u"
  inputs+=("$name/SW/Unit0000.bmp")
done

# Median of column $1 of the lines on stdin.
median() { sort -n -k"$1" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'; }

measure() {
  local label=$1; shift
  local samples=()
  for ((r = 0; r <= runs; r++)); do  # run 0 warms the caches and is not counted
    /usr/bin/time -o "$work/time.txt" -f '%e %U %S %M' "${pin[@]}" "$@" >/dev/null 2>&1 || true
    ((r == 0)) || samples+=("$(tail -1 "$work/time.txt")")
  done
  printf '%-24s wall %6ss  user %6ss  sys %6ss  peak %7s KiB\n' "$label" \
    "$(printf '%s\n' "${samples[@]}" | median 1)" "$(printf '%s\n' "${samples[@]}" | median 2)" \
    "$(printf '%s\n' "${samples[@]}" | median 3)" "$(printf '%s\n' "${samples[@]}" | median 4)"
}

echo "$units units of 8 x $frames frames of $side x $side, ${CPUS:+processors $CPUS, }median of $runs runs"
measure "korvane --jobs 1" "$cli" -q single "${inputs[@]}" --jobs 1
measure "korvane --jobs 2" "$cli" -q single "${inputs[@]}" --jobs 2
measure "korvane default jobs" "$cli" -q single "${inputs[@]}"
mkdir -p pillow
loop="for u in ${inputs[*]%%/*}; do PEER=pillow bash '$peer' \"\$u\" $frames $side $side pillow; done"
measure "pillow shell loop" bash -c "$loop"
