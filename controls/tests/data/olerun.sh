#!/usr/bin/env bash
# Runs inside dbus-run-session: starts the tests' automation server on that
# bus, runs a command against it in a fresh folder, then asks the server with
# gdbus what it now holds, and compares all of it with the expected file: the
# command's output, "--- stderr", its errors, "--- exit N", each .dfm the
# command wrote ("--- NAME"), "--- gdbus" and one reply per line of the calls
# file (gdbus call arguments after the destination).
# Usage: olerun.sh EXPECTED CALLS SERVER WORKDIR COMMAND [ARGS...]
set -u
expect=$1 calls=$2 server=$3 work=$4
shift 4
rm -rf "$work" && mkdir -p "$work" || exit 1
/usr/bin/python3 "$server" "$work/address" 2>"$work/server.log" &
pid=$!
for _ in $(seq 400); do [ -f "$work/address" ] && break; sleep 0.05; done
if [ ! -f "$work/address" ]; then
  echo "the automation server did not start"; cat "$work/server.log"; kill "$pid"; exit 1
fi
(cd "$work" && "$@" >out 2>err; echo $? >rc)
# Qt's note about the session's runtime folder depends on the machine, not on the command.
sed -i '/^QStandardPaths: /d' "$work/err"
{
  cat "$work/out"; echo "--- stderr"; cat "$work/err"; echo "--- exit $(cat "$work/rc")"
  for f in "$work"/*.dfm; do
    [ -f "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }
  done
  echo "--- gdbus"
  while read -r line; do
    [ -n "$line" ] && eval "gdbus call --session -d org.qxtest.Sheet $line" 2>&1
  done <"$calls"
} >"$work/actual"
kill "$pid"
diff -u "$expect" "$work/actual"
