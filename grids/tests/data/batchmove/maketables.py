# Writes SALES.DBF and TOTALS.DBF (dBASE III: CODE C6, QTY N8.2, NAME C10) into the folder given.
import datetime
import os
import struct
import sys


def write(path, fields, rows):
    header = 32 + 32 * len(fields) + 1
    record = 1 + sum(f[2] for f in fields)
    d = datetime.date.today()
    out = bytearray(struct.pack('<BBBBIHH20x', 3, d.year - 1900, d.month, d.day, len(rows), header, record))
    for name, kind, length, dec in fields:
        out += struct.pack('<11sc4xBB14x', name.encode(), kind.encode(), length, dec)
    out += b'\r'
    for row in rows:
        out += b' '
        for (name, kind, length, dec), v in zip(fields, row):
            out += (f'{v:{length}.{dec}f}' if kind == 'N' else str(v).ljust(length))[:length].encode()
    out += b'\x1a'
    with open(path, 'wb') as f:
        f.write(out)


fields = [('CODE', 'C', 6, 0), ('QTY', 'N', 8, 2), ('NAME', 'C', 10, 0)]
write(os.path.join(sys.argv[1], 'SALES.DBF'), fields, [('A', 3, 'new'), ('B', 7, 'bee')])
write(os.path.join(sys.argv[1], 'TOTALS.DBF'), fields, [('A', 5, 'old')])
