#!/usr/bin/env bash
# Times the function-library programs of this folder through qxrun: one
# million calls each. Prints the whole run and the run less the bare loop
# (numtext_loop.prg). Usage: bench/engine/strfuncs_bench.sh [build dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
qxrun=$build/bin/qxrun
[ -x "$qxrun" ] || { echo "no $qxrun: build the qxrun target first" >&2; exit 1; }
seconds() {
  local s e
  s=$(date +%s.%N)
  "$qxrun" "$1" >/dev/null
  e=$(date +%s.%N)
  echo "$e - $s" | bc
}
best() {  # best of three runs
  local b=999 t
  for _ in 1 2 3; do
    t=$(seconds "$1")
    b=$(echo "if ($t < $b) $t else $b" | bc)
  done
  echo "$b"
}
loop=$(best "$here/numtext_loop.prg")
printf '%-22s %8s %8s\n' program run less-loop
printf '%-22s %8.3f\n' numtext_loop "$loop"
for p in picture_number picture_text strfuncs_mix datefuncs_ctod; do
  t=$(best "$here/$p.prg")
  printf '%-22s %8.3f %8.3f\n' "$p" "$t" "$(echo "$t - $loop" | bc)"
done
