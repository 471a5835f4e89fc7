#!/usr/bin/env bash
# Times the table commands through qxrun on a table of RECORDS records
# (default 1,000,000) in a temporary folder: appending from a program
# (APPEND_RECORDS records, default 100,000), REPLACE ALL of a numeric field,
# SUM, COUNT FOR, INDEX ON a character field and 100,000 SEEKs.
# The big table itself is written directly (python) so that the other steps
# do not wait for the program's appends. SKIP="replace ..." leaves steps out.
set -u
here=$(cd "$(dirname "$0")" && pwd)
qxrun=${QXRUN:-$here/../../build/bin/qxrun}
records=${RECORDS:-1000000}
appends=${APPEND_RECORDS:-100000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
/usr/bin/python3 - "$records" <<'PY'
import struct, sys
n = int(sys.argv[1])
fields = [('ID', 'N', 8, 0), ('NAME', 'C', 10, 0), ('AMOUNT', 'N', 10, 2)]
rl = 1 + sum(f[2] for f in fields)
def header(count):
    h = struct.pack('<BBBBIHH20x', 3, 126, 12, 17, count, 32 + 32 * len(fields) + 1, rl)
    for f in fields:
        h += struct.pack('<11sc4xBB14x', f[0].encode(), f[1].encode(), f[2], f[3])
    return h + b'\r'
with open('EMPTY.DBF', 'wb') as out:
    out.write(header(0) + b'\x1a')
with open('BIG.DBF', 'wb') as out:
    out.write(header(n))
    rows = []
    for i in range(1, n + 1):
        rows.append(b' %8d%10d%10.2f' % (i, i * 7919 % 1000003, i % 100))
        if len(rows) == 100000:
            out.write(b''.join(rows))
            rows = []
    out.write(b''.join(rows) + b'\x1a')
PY
step() {
  local name=$1 program=$2
  case " ${SKIP:-} " in *" $name "*) return ;; esac
  printf '%s\n' "$program" > step.prg
  local start end out
  start=$(date +%s.%N)
  out=$("$qxrun" step.prg 2>&1 | tail -1)
  end=$(date +%s.%N)
  printf '%-12s %8.2f s   %s\n' "$name" "$(echo "$end - $start" | bc)" "$out"
}
step startup '? 1'
step append "n = 0
k = ''
a = 0
USE EMPTY
DO WHILE n < $appends
n = n + 1
k = STR(MOD(n * 7919, 1000003), 10)
a = MOD(n, 100)
APPEND BLANK
REPLACE ID WITH n
REPLACE NAME WITH k
REPLACE AMOUNT WITH a
ENDDO
? LASTREC()"
step replace 'USE BIG
REPLACE ALL AMOUNT WITH AMOUNT + 1
? LASTREC()'
step sum 't = 0
USE BIG
SUM AMOUNT TO t
? t'
step count 'c = 0
USE BIG
COUNT TO c FOR AMOUNT > 50
? c'
step index 'USE BIG
INDEX ON NAME TO BYNAME
? INDEXKEY()'
step seek 'n = 0
f = 0
k = ''
USE BIG TAG BYNAME
DO WHILE n < 100000
n = n + 1
k = STR(MOD(n * 7919, 1000003), 10)
SEEK k
IF FOUND()
f = f + 1
ENDIF
ENDDO
? f'
