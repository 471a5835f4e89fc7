#!/usr/bin/env bash
# Builds every fuzz target with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) in its own build folder and runs each for
# MINUTES minutes, at most half the cores at once; then prints executions,
# coverage and findings per target. Run by hand, not in CI.
#
#   fuzz/run.sh MINUTES
#
# Build folder: build-fuzz beside the sources (QX_FUZZ_BUILD overrides it).
# New inputs go to <build>/fuzz-work/<target>/corpus, findings (crash-*,
# leak-*, timeout-*, oom-*) to <build>/fuzz-work/<target>/findings, the
# fuzzer's log to <build>/fuzz-work/<target>/log. The seed corpora under fuzz/
# are only read: copy a finding there by hand once it is mended.
set -euo pipefail

minutes=${1:-}
if ! [[ $minutes =~ ^[0-9]+$ ]] || [ "$minutes" -eq 0 ]; then
  echo "usage: fuzz/run.sh MINUTES" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${QX_FUZZ_BUILD:-$root/build-fuzz}
half=$(($(nproc) / 2))
[ "$half" -ge 1 ] || half=1

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQX_BUILD_FUZZ=ON -DQX_BUILD_TESTS=OFF >/dev/null
targets=()
for f in "$build"/fuzzers/*.corpus; do
  [ -e "$f" ] || continue
  targets+=("$(basename "$f" .corpus)")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets (is clang the compiler of $build?)" >&2
  exit 1
fi
cmake --build "$build" -j"$half" --target "${targets[@]}"

run_one() {
  local name=$1 work="$build/fuzz-work/$1"
  rm -rf "$work/findings"
  mkdir -p "$work/corpus" "$work/findings"
  "$build/fuzzers/$name" "$work/corpus" "$(head -n1 "$build/fuzzers/$name.corpus")" \
    -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/findings/" >"$work/log" 2>&1 || true
}

echo "running ${#targets[@]} targets for $minutes min each, $half at once"
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$half" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" &
  running=$((running + 1))
done
wait || true

printf '%-18s %12s %10s %10s %9s\n' target executions coverage features findings
for name in "${targets[@]}"; do
  work="$build/fuzz-work/$name"
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log" | tail -n1 | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$work/log" | tail -n1 | grep -o '[0-9]*$' || true)
  ft=$(grep -o 'ft: [0-9]*' "$work/log" | tail -n1 | grep -o '[0-9]*$' || true)
  found=$(find "$work/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  printf '%-18s %12s %10s %10s %9s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$found"
  find "$work/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
    -printf '    %p\n'
done
