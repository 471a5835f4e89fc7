#!/usr/bin/env bash
# qxcomm serial get and send over a socat pty pair: lines of every kind arrive
# unchanged; a bad rate and a missing device fail with status 1.
set -euo pipefail
qxcomm=$1
work=$(mktemp -d)
socat_pid=
get_pid=
cleanup() {
  [[ -n "$get_pid" ]] && kill "$get_pid" 2>/dev/null || true
  [[ -n "$socat_pid" ]] && kill "$socat_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
socat "pty,raw,echo=0,link=$work/a" "pty,raw,echo=0,link=$work/b" &
socat_pid=$!
for _ in $(seq 100); do [[ -e "$work/a" && -e "$work/b" ]] && break; sleep 0.05; done
{
  printf 'first line\n\nthird, after an empty one\n'
  head -c 700 /dev/zero | tr '\0' 'x'
  printf '\nlast\n'
} >"$work/in"
"$qxcomm" serial get COM1 --device "$work/b" --baud 115200 >"$work/out" &
get_pid=$!
"$qxcomm" serial send COM2 --device "$work/a" --baud 115200 <"$work/in"
wait "$get_pid"
get_pid=
cmp "$work/in" "$work/out"
# Refusals: a rate outside the table, a device that is not there.
if "$qxcomm" serial send COM1 --device "$work/a" --baud 14400 </dev/null 2>"$work/err"; then exit 1; fi
grep -q "Com Does Not Support Baudrate" "$work/err"
if "$qxcomm" serial get COM3 --device "$work/missing" 2>"$work/err"; then exit 1; fi
grep -q "Cannot Open ComPort 3" "$work/err"
