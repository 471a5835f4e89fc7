#!/usr/bin/env bash
# qxcomm send against the fixture's SMTP server: the message read back by
# Python's email package and by munpack, a refused header value and a refused
# connection.
set -euo pipefail
qxcomm=$1
readmail=$2
peers=${QX_COMMTEST_PEERSFILE:?the commpeers fixture is not running}
port=$(sed -n 's/^smtp=//p' "$peers")
box=$(sed -n 's/^mailbox=//p' "$peers")
marker="qxcomm-$$-$RANDOM"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'attached' >"$work/note.txt"
printf 'Hello\nsecond line\n' | "$qxcomm" send --smtp "127.0.0.1:$port" --from a@example.test \
  --to b@example.test,c@example.test --bcc d@example.test --subject "Report $marker" --attach "$work/note.txt"
for _ in $(seq 50); do
  out=$(/usr/bin/python3 "$readmail" "$box" "$marker")
  [[ "$out" != "{}" ]] && break
  sleep 0.1
done
grep -q '"text": "Hello\\nsecond line\\n"' <<<"$out" || { echo "text: $out" >&2; exit 1; }
grep -q '"rcpt": "b@example.test, c@example.test, d@example.test"' <<<"$out" || { echo "envelope: $out" >&2; exit 1; }
grep -q '"has_bcc": false' <<<"$out" || { echo "bcc: $out" >&2; exit 1; }
grep -q '"name": "note.txt", "size": 8' <<<"$out" || { echo "attachment: $out" >&2; exit 1; }
# munpack takes the stored message apart as a mail reader would: the same bytes.
file=$(grep -l "$marker" "$box"/new/* | head -1)
mkdir "$work/unpacked"
(cd "$work/unpacked" && munpack -q "$file" >/dev/null)
cmp "$work/unpacked/note.txt" "$work/note.txt"
# A line break in the subject is refused with status 1, before connecting.
if echo x | "$qxcomm" send --smtp "127.0.0.1:$port" --from a@example.test --to b@example.test \
  --subject $'Hi\r\nBcc: e@example.test' 2>"$work/err"; then
  echo "a subject with a line break was sent" >&2
  exit 1
fi
grep -q "Line breaks are not allowed" "$work/err"
# Nobody listens: status 1 and the reason on standard error.
if echo x | "$qxcomm" send --smtp 127.0.0.1:1 --from a@example.test --to b@example.test 2>"$work/err"; then
  echo "sent to a closed port" >&2
  exit 1
fi
grep -q "Connection refused" "$work/err"
echo "qxcomm send: ok"
