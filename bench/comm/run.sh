#!/usr/bin/env bash
# The communication figures, by hand: bench/comm/run.sh [BUILD]
#  - SendMail with a 20 MB attachment to aiosmtpd (qxcomm send) against smtplib;
#  - receiving 500 messages (qxcomm recv: RecvAllMails) against poplib;
#  - 1 MB through ComSends and ComRecs over a socat pty pair against python3-serial.
# Needs a build with -DQX_BUILD_BENCH=ON (serialbench) and qxcomm.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
py=/usr/bin/python3
export QT_QPA_PLATFORM=offscreen
work=$build/benchcomm
[[ -d "$work/peers" ]] && "$top/scripts/commpeers" stop "$work/peers"
rm -rf "$work"
mkdir -p "$work"
"$top/scripts/commpeers" start "$work/peers" >/dev/null
socat_pid=
cleanup() {
  [[ -n "$socat_pid" ]] && kill "$socat_pid" 2>/dev/null || true
  "$top/scripts/commpeers" stop "$work/peers"
}
trap cleanup EXIT
peer() { sed -n "s/^$1=//p" "$work/peers/peers"; }
seconds() { # command...: the wall-clock seconds it took
  local s e
  s=$(date +%s.%N)
  "$@" >/dev/null
  e=$(date +%s.%N)
  echo "$e - $s" | bc
}
best() { # runs command 3 times, the least
  local b= t
  for _ in 1 2 3; do
    t=$(seconds "$@")
    if [[ -z "$b" ]] || (($(echo "$t < $b" | bc))); then b=$t; fi
  done
  echo "$b"
}

# SMTP: a 20 MB attachment.
head -c 20000000 /dev/urandom >"$work/big.bin"
smtp=$(peer smtp)
q=$(best sh -c "echo hi | '$build/bin/qxcomm' send --smtp 127.0.0.1:$smtp --from a@example.test --to b@example.test --subject bench --attach '$work/big.bin'")
p=$(best "$py" "$here/smtpbench.py" 127.0.0.1 "$smtp" "$work/big.bin")
printf 'SendMail 20 MB: qxcomm %.2f s, smtplib %.2f s, ratio %.2f (bound 1.5)\n' "$q" "$p" "$(echo "$q / $p" | bc -l)"

# POP3: 500 messages of about 4 KB, one in ten with an attachment, from dovecot;
# both clients move to TLS with STLS and check the certificate against the test CA.
maildir=$(dirname "$(peer dovecotlog)")/home/quorvex/Maildir
"$py" - "$maildir" <<'PY'
import os, sys
from email.message import EmailMessage
for i in range(500):
    m = EmailMessage()
    m["From"] = "sender@example.test"
    m["To"] = "quorvex@example.test"
    m["Subject"] = "Message %d" % i
    m.set_content(("Line %d of the body, some text to carry.\n" % i) * 90)
    if i % 10 == 0:
        m.add_attachment(os.urandom(3000), maintype="application", subtype="octet-stream", filename="f%d.bin" % i)
    open(os.path.join(sys.argv[1], "new", "1800000000.%04d.bench" % i), "wb").write(bytes(m))
PY
[[ $(id -u) -eq 0 ]] && chown -R dovecot:dovecot "$maildir"
pop3=$(peer dovecot)
export QXCOMM_PASSWORD=pop-secret SSL_CERT_FILE=$(peer tlsca)
run_qx() { rm -rf "$work/qx" && mkdir "$work/qx" && "$build/bin/qxcomm" recv --pop3 "quorvex@localhost:$pop3" --dir "$work/qx"; }
run_py() { rm -rf "$work/py" && mkdir "$work/py" && "$py" "$here/popbench.py" localhost "$pop3" quorvex pop-secret "$work/py"; }
q=$(best run_qx)
p=$(best run_py)
[[ $(ls "$work/py" | wc -l) -ge 503 ]] || { echo "poplib fetched $(ls "$work/py" | wc -l) messages" >&2; exit 1; }
printf 'RecvAllMails 503: qxcomm %.2f s, poplib %.2f s, ratio %.2f (bound 1.5)\n' "$q" "$p" "$(echo "$q / $p" | bc -l)"

# Serial: 1 MB over a pty pair.
socat pty,raw,echo=0,link="$work/ptyA" pty,raw,echo=0,link="$work/ptyB" &
socat_pid=$!
for _ in $(seq 100); do [[ -e "$work/ptyA" && -e "$work/ptyB" ]] && break; sleep 0.05; done
# Both ends stay open here, so that a program closing its end does not end socat
# (and drop what it still holds).
exec 3<>"$work/ptyA" 4<>"$work/ptyB"
n=1000000
pair() { # sender receiver: the receiver's seconds from its first byte
  local out
  "${@:2}" >"$work/recv.out" &
  local r=$!
  sleep 0.3
  $1 >/dev/null
  wait "$r"
  out=$(cat "$work/recv.out")
  [[ ${out%% *} == "$n" ]] || { echo "serial: received $out" >&2; exit 1; }
  echo "${out##* }"
}
py_send="$py $here/serialbench.py send $work/ptyA $n"
qx_send="$build/bin/serialbench send $work/ptyA $n"
pp=$(pair "$py_send" "$py" "$here/serialbench.py" read "$work/ptyB" "$n")
qs=$(pair "$qx_send" "$py" "$here/serialbench.py" read "$work/ptyB" "$n")
qr=$(pair "$py_send" "$build/bin/serialbench" recv "$work/ptyB" "$n")
printf 'Serial 1 MB: pyserial to pyserial %.3f s; ComSends to pyserial %.3f s (ratio %.2f); pyserial to ComRecs %.3f s (ratio %.2f) (bound 1.2)\n' \
  "$pp" "$qs" "$(echo "$qs / $pp" | bc -l)" "$qr" "$(echo "$qr / $pp" | bc -l)"
