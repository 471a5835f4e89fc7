#!/usr/bin/env bash
# Instructions per loop iteration of the interpreter programs of this folder,
# counted by callgrind (independent of the machine's load). Each program runs
# at two loop counts; the difference of the two totals divided by the
# difference of the counts leaves out start-up, compiling and the final output.
# The table programs (table_*.prg) run against tables of that many records
# (make_tables.py), so their figure is instructions per record.
# Usage: bench/engine/instructions.sh [--check FIGURES] [--build-type TYPE] [build dir] [program ...]
# With --check, each program's figure is compared with the one FIGURES holds
# ("program figure" lines) and the script fails when one is more than 10% over.
# The figures hold for the build type their "build-type" line names: with
# --build-type naming another, the check is skipped (exit 77), since the
# compiler's optimisation changes every count.
# The runs go in parallel, JOBS at a time (default 4).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
figures=
buildType=
while [ $# -gt 0 ]; do
  case $1 in
    --check) figures=$2; shift 2 ;;
    --build-type) buildType=$2; shift 2 ;;
    *) break ;;
  esac
done
build=${1:-$here/../../build}
shift $(($# > 0 ? 1 : 0))
qxrun=$(cd "$build" && pwd)/bin/qxrun
[ -x "$qxrun" ] || { echo "no $qxrun: build the qxrun and talvex32 targets first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (bash scripts/deps installs it)" >&2; exit 1; }
if [ -n "$figures" ] && [ -n "$buildType" ]; then
  want=$(awk '$1 == "build-type" { print $2 }' "$figures")
  if [ -n "$want" ] && [ "$want" != "$buildType" ]; then
    echo "the figures hold for the $want build, this is a $buildType build: not checked"
    exit 77
  fi
fi
programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
  if [ -n "$figures" ]; then
    mapfile -t programs < <(awk '!/^#/ && NF == 2 && $1 != "build-type" { print $1 }' "$figures")
  else
    programs=(empty_loop assign strings str_number call macro array datefuncs_ctod picture_number
      table_append table_replace table_sum table_count table_index)
  fi
fi
# The two loop counts (table programs: table sizes) of a program.
counts() {
  case $1 in
    table_*) echo "100 600" ;;
    *) echo "1000 6000" ;;
  esac
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Total instructions of one run of a program with its loop count (or table
# size) replaced, in a folder of its own, written to that folder's "total".
count() {
  local dir=$work/$1_$2
  mkdir -p "$dir"
  sed "s/1000000/$2/" "$here/$1.prg" >"$dir/run.prg"
  case $1 in table_*) (cd "$dir" && /usr/bin/python3 "$here/make_tables.py" "$2") ;; esac
  # qxrun switches the instrumentation on for the compile and the run only, so
  # its start-up runs at full speed.
  (cd "$dir" && valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=/dev/null "$qxrun" run.prg 2>&1 >/dev/null) |
    awk '/Collected :/ && $NF > 0 { print $NF }' >"$dir/total"
}
export -f count
export work here qxrun
for p in "${programs[@]}"; do
  for n in $(counts "$p"); do printf '%s %s\n' "$p" "$n"; done
done | xargs -P "${JOBS:-4}" -n 2 bash -c 'count "$0" "$1"'
status=0
printf '%-16s %12s\n' program instr/iter
for p in "${programs[@]}"; do
  read -r low high < <(counts "$p")
  a=$(cat "$work/${p}_$low/total")
  b=$(cat "$work/${p}_$high/total")
  if [ -z "$a" ] || [ -z "$b" ]; then
    printf '%-16s %12s   nothing counted (qxrun built without valgrind/callgrind.h?)\n' "$p" -
    status=1
    continue
  fi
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
