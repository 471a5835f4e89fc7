#!/usr/bin/env bash
# Times the function-library programs of this folder through qxrun: one
# million calls each. Prints the CPU time of the whole run and the run less the bare loop
# (numtext_loop.prg). Usage: bench/engine/strfuncs_bench.sh [build dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
qxrun=$build/bin/qxrun
[ -x "$qxrun" ] || { echo "no $qxrun: build the qxrun target first" >&2; exit 1; }
# CPU seconds (user + system) of one run: steadier than wall time on a busy machine.
seconds() {
  local TIMEFORMAT='%3U %3S' t
  t=$( { time "$qxrun" "$1" >/dev/null; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.3f", a[1] + a[2] }'
}
best() {  # best of three runs
  local b=999 t
  for _ in 1 2 3; do
    t=$(seconds "$1")
    b=$(awk -v t="$t" -v b="$b" 'BEGIN { print (t < b ? t : b) }')
  done
  echo "$b"
}
loop=$(best "$here/numtext_loop.prg")
printf '%-22s %8s %8s\n' program run less-loop
printf '%-22s %8.3f\n' numtext_loop "$loop"
for p in picture_number picture_text strfuncs_mix datefuncs_ctod; do
  t=$(best "$here/$p.prg")
  printf '%-22s %8.3f %8.3f\n' "$p" "$t" "$(awk -v t="$t" -v l="$loop" 'BEGIN { print t - l }')"
done
