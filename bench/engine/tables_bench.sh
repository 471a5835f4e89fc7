#!/usr/bin/env bash
# Times the table commands through qxrun on a table of RECORDS records
# (default 1,000,000) in a temporary folder, in exclusive use: appending from
# a program (APPEND_RECORDS records, default 100,000), REPLACE ALL of a
# numeric field, SUM, COUNT FOR, INDEX ON a character field and 100,000
# SEEKs; then the same appends in shared use. The big table itself is written
# directly (make_tables.py) so that the other steps do not wait for the
# program's appends. SKIP="replace ..." leaves steps out. The first line gives
# the machine's load and the processors the steps may run on (run it under
# taskset for steadier times).
# Each step prints its time and its ratio to the time the reference system
# takes for it on this machine class (per 1,000,000 records, scaled to the
# step's size; below 1 is faster).
set -u
here=$(cd "$(dirname "$0")" && pwd)
qxrun=${QXRUN:-$here/../../build/bin/qxrun}
records=${RECORDS:-1000000}
appends=${APPEND_RECORDS:-100000}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
/usr/bin/python3 "$here/make_tables.py" "$records"
cp EMPTY.DBF SHARED.DBF
# step NAME REFERENCE-SECONDS PROGRAM
step() {
  local name=$1 reference=$2 program=$3
  case " ${SKIP:-} " in *" $name "*) return ;; esac
  printf '%s\n' "$program" > step.prg
  local start end out took
  start=$(date +%s.%N)
  out=$("$qxrun" step.prg 2>&1 | tail -1)
  end=$(date +%s.%N)
  took=$(echo "$end - $start" | bc)
  if [ "$reference" = - ]; then
    printf '%-12s %8.2f s   %8s   %s\n' "$name" "$took" "" "$out"
  else
    printf '%-12s %8.2f s   %6.2f x   %s\n' "$name" "$took" "$(echo "$took / $reference" | bc -l)" "$out"
  fi
}
# The reference's seconds for a step of COUNT items, from its seconds per 1,000,000.
per() { echo "$1 * $2 / 1000000" | bc -l; }
# The machine's load and the processors the steps may run on, for reading the times.
printf 'load %s, processors %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)" "$(taskset -pc $$ 2>/dev/null | sed 's/.*: //')"
printf '%-12s %10s   %8s   %s\n' step time reference output
step startup - '? 1'
# The appending program in exclusive use (ON) or shared (OFF), to TABLE.
append_program() {
  printf '%s\n' "SET EXCLUSIVE $1" "n = 0
k = ''
a = 0
USE $2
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
}
step append "$(per 2.9 "$appends")" "$(append_program ON EMPTY)"
step replace "$(per 5.4 "$records")" 'SET EXCLUSIVE ON
USE BIG
REPLACE ALL AMOUNT WITH AMOUNT + 1
? LASTREC()'
step sum "$(per 1.5 "$records")" 'SET EXCLUSIVE ON
t = 0
USE BIG
SUM AMOUNT TO t
? t'
step count "$(per 1.5 "$records")" 'SET EXCLUSIVE ON
c = 0
USE BIG
COUNT TO c FOR AMOUNT > 50
? c'
step index "$(per 0.36 "$records")" 'SET EXCLUSIVE ON
USE BIG
INDEX ON NAME TO BYNAME
? INDEXKEY()'
step seek 0.63 'SET EXCLUSIVE ON
n = 0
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
step shared "$(per 19 "$appends")" "$(append_program OFF SHARED)"
