#!/usr/bin/env bash
# Times each benchmark program through qxrun (build first: scripts/build).
# Each program loops 1,000,000 times; the loop's own cost is in empty_loop.
set -u
here=$(cd "$(dirname "$0")" && pwd)
qxrun=${QXRUN:-$here/../../build/bin/qxrun}
for prg in "$here"/*.prg; do
  case $(basename "$prg") in table_*) continue ;; esac
  start=$(date +%s.%N)
  out=$("$qxrun" "$prg" 2>&1 | tail -1)
  end=$(date +%s.%N)
  printf '%-16s %6.2f s   %s\n' "$(basename "$prg" .prg)" "$(echo "$end - $start" | bc)" "$out"
done
