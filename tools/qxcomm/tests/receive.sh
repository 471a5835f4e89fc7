#!/usr/bin/env bash
# qxcomm recv, headers, count and delete against the fixture's POP3 server:
# a message with an attachment, stored files and the attachment's bytes.
set -euo pipefail
qxcomm=$1
peers=${QX_COMMTEST_PEERSFILE:?the commpeers fixture is not running}
port=$(sed -n 's/^pop3=//p' "$peers")
box=$(sed -n 's/^pop3box=//p' "$peers")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$box"/*
printf 'From: a@example.test\r\nSubject: one\r\n\r\nfirst\r\n.dot\r\n' >"$box/1"
printf 'From: b@example.test\r\nSubject: two\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary="B"\r\n\r\n--B\r\nContent-Type: text/plain\r\n\r\nsee file\r\n--B\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename="f.bin"\r\n\r\nAAEC/w==\r\n--B--\r\n' >"$box/2"
export QXCOMM_PASSWORD=pop-secret
[[ $("$qxcomm" count --pop3 "quorvex@127.0.0.1:$port") == 2 ]]
mapfile -t files < <("$qxcomm" recv --pop3 "quorvex@127.0.0.1:$port" --dir "$work")
[[ ${#files[@]} == 3 ]] || { printf '%s\n' "${files[@]}" >&2; exit 1; }
grep -q '^\.dot' "${files[0]}"
[[ $(od -An -tx1 "${files[2]}" | tr -d ' \n') == 000102ff ]]
mapfile -t heads < <("$qxcomm" headers --pop3 "quorvex@127.0.0.1:$port" --dir "$work")
[[ ${#heads[@]} == 2 ]] && [[ "${heads[0]}" == */Hdr* ]]
! grep -q "see file" "${heads[1]}"
# A wrong password: status 1 and the server's reply on standard error.
if QXCOMM_PASSWORD=wrong "$qxcomm" count --pop3 "quorvex@127.0.0.1:$port" 2>"$work/err"; then exit 1; fi
grep -q "wrong password" "$work/err"
# An index past the list deletes nothing; then everything goes.
if "$qxcomm" delete --pop3 "quorvex@127.0.0.1:$port" --index 9 2>/dev/null; then exit 1; fi
[[ $(ls "$box" | wc -l) == 2 ]]
"$qxcomm" delete --pop3 "quorvex@127.0.0.1:$port"
[[ $(ls "$box" | wc -l) == 0 ]]
# dovecot with STLS: the login goes over TLS, checked against the fixture's CA.
export SSL_CERT_FILE=$(sed -n 's/^tlsca=//p' "$peers")
dport=$(sed -n 's/^dovecot=//p' "$peers")
mkdir "$work/tls"
mapfile -t files < <("$qxcomm" recv --pop3 "quorvex@localhost:$dport" --index 3 --dir "$work/tls")
[[ ${#files[@]} == 2 && "${files[1]}" == "$work/tls/"* ]] || { printf '%s\n' "${files[@]}" >&2; exit 1; }
grep -q "Subject: With attachment" "${files[0]}"
/usr/bin/python3 -c 'import sys; sys.exit(open(sys.argv[1],"rb").read() != bytes(range(256))*3 + b"\x00\r\n.\r\n")' "${files[1]}"
# The same server under a name its certificate does not carry: refused before the login.
if "$qxcomm" count --pop3 "quorvex@127.0.0.1:$dport" 2>"$work/err"; then exit 1; fi
grep -q "IP address mismatch" "$work/err"
echo "qxcomm pop3: ok"
