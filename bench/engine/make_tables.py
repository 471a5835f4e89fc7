"""Writes the benchmark tables into the current folder: EMPTY.DBF (no records)
and BIG.DBF with the given number of records (ID N8, NAME C10, AMOUNT N10.2),
written directly so that the steps that read them do not wait for appends.
Usage: python3 make_tables.py RECORDS"""
import struct
import sys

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
