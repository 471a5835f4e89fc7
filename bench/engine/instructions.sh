#!/usr/bin/env bash
# Instructions per loop iteration of the interpreter programs of this folder,
# counted by callgrind (independent of the machine's load). Each program runs
# at two loop counts; the difference of the two totals divided by the
# difference of the counts leaves out start-up, compiling and the final output.
# Usage: bench/engine/instructions.sh [build dir] [program ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
shift $(($# > 0 ? 1 : 0))
qxrun=$build/bin/qxrun
[ -x "$qxrun" ] || { echo "no $qxrun: build the qxrun and talvex32 targets first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(empty_loop assign strings str_number call macro array datefuncs_ctod
  picture_number)
low=2000
high=12000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Total instructions of one run of a program with its loop count replaced.
count() {
  sed "s/1000000/$2/" "$here/$1.prg" >"$work/$1_$2.prg"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$qxrun" "$work/$1_$2.prg" 2>&1 >/dev/null |
    awk '/Collected :/ { print $NF }'
}
printf '%-16s %12s\n' program instr/iter
for p in "${programs[@]}"; do
  a=$(count "$p" $low)
  b=$(count "$p" $high)
  printf '%-16s %12d\n' "$p" $(((b - a) / (high - low)))
done
