#!/usr/bin/env bash
# Instructions per loop iteration of the interpreter programs of this folder,
# counted by callgrind (independent of the machine's load). Each program runs
# at two loop counts; the difference of the two totals divided by the
# difference of the counts leaves out start-up, compiling and the final output.
# The table programs (table_*.prg) run against tables of that many records
# (make_tables.py), so their figure is instructions per record.
# Usage: bench/engine/instructions.sh [--check FIGURES] [build dir] [program ...]
# With --check, each program's figure is compared with the one FIGURES holds
# ("program figure" lines) and the script fails when one is more than 10% over.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
figures=
if [ "${1:-}" = --check ]; then
  figures=$2
  shift 2
fi
build=${1:-$here/../../build}
shift $(($# > 0 ? 1 : 0))
qxrun=$(cd "$build" && pwd)/bin/qxrun
[ -x "$qxrun" ] || { echo "no $qxrun: build the qxrun and talvex32 targets first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  if [ -n "$figures" ]; then
    mapfile -t programs < <(awk '!/^#/ && NF == 2 { print $1 }' "$figures")
  else
    programs=(empty_loop assign strings str_number call macro array datefuncs_ctod picture_number
      table_append table_replace table_sum table_count table_index)
  fi
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Total instructions of one run of a program with its loop count (or table
# size) replaced, in a folder of its own.
count() {
  local dir=$work/$1_$2
  mkdir -p "$dir"
  sed "s/1000000/$2/" "$here/$1.prg" >"$dir/run.prg"
  case $1 in table_*) (cd "$dir" && /usr/bin/python3 "$here/make_tables.py" "$2") ;; esac
  (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$qxrun" run.prg 2>&1 >/dev/null) |
    awk '/Collected :/ { print $NF }'
}
status=0
printf '%-16s %12s\n' program instr/iter
for p in "${programs[@]}"; do
  case $p in
    table_*) low=500 high=2500 ;;
    *) low=2000 high=12000 ;;
  esac
  a=$(count "$p" $low)
  b=$(count "$p" $high)
  n=$(((b - a) / (high - low)))
  if [ -z "$figures" ]; then
    printf '%-16s %12d\n' "$p" "$n"
    continue
  fi
  want=$(awk -v p="$p" '$1 == p { print $2 }' "$figures")
  if [ -z "$want" ]; then
    printf '%-16s %12d   no committed figure\n' "$p" "$n"
    status=1
  elif [ $((n * 10)) -gt $((want * 11)) ]; then
    printf '%-16s %12d   over the committed %d by more than 10%%\n' "$p" "$n" "$want"
    status=1
  else
    printf '%-16s %12d   committed %d\n' "$p" "$n" "$want"
  fi
done
exit $status
