#!/bin/bash
# Times a program loop of 100,000 SetBounds calls against the same loop writing
# the published Left, best of three runs each, and prints both and their ratio
# (the method objects hold when the ratio stays within 1.5).
# Usage: bench/integration/members.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
qxrun=$build/bin/qxrun
export QT_QPA_PLATFORM=offscreen
best() {
  local best=
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$qxrun" "$1" >/dev/null
    t1=$(date +%s.%N)
    best=$(echo "$t0 $t1 ${best:-1e9}" | awk '{d = $2 - $1; print (d < $3 ? d : $3)}')
  done
  echo "$best"
}
calls=$(best "$here/setbounds.prg")
writes=$(best "$here/writeleft.prg")
echo "SetBounds x100000: ${calls}s  Left= x100000: ${writes}s  ratio: $(echo "$calls $writes" | awk '{printf "%.2f", $1 / $2}')"
