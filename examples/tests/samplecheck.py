#!/usr/bin/env python3
"""Reads a sample project made by tools/sampleproject with programs nobody here wrote and
compares it with the text it was made from.

usage: samplecheck.py LIBHOLMIRD SOURCE PROJECTDIR TDBFWALK.pas FPCDIR

- every table's records, read by dbfread, equal its CSV file field by field;
- every production index tag over a character or numeric field, walked by Free Pascal's TDbf,
  gives the records in the order of the tag's key (ties in record order);
- the project file, read through the store library, holds a record per form text (kind V) and
  report text (kind R) whose component image names the form, and each procedure of a form's
  folder under programs/ with its lines.
Exits 0 when all hold, prints what differs otherwise."""
import csv
import datetime
import glob
import os
import shutil
import subprocess
import sys

import dbfread

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "testsupport", "python"))
import holmirdstore  # noqa: E402


def structure(path):
    fields, tags = [], []
    for line in open(path, encoding="utf-8"):
        w = line.split()
        if not w or w[0].startswith("#"):
            continue
        if w[0] == "FIELD":
            fields.append((w[1], w[2], int(w[3]), int(w[4]) if len(w) > 4 else 0))
        elif w[0] == "TAG":
            tags.append((w[1], " ".join(w[2:])))
    return fields, tags


def expected_value(kind, text):
    if kind == "C":
        return text.rstrip()
    if kind == "N":
        return float(text) if text else None
    if kind == "D":
        return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:8])) if text else None
    if kind == "L":
        return text.upper() in ("T", "Y")
    return text


def check_table(source, project, walker, scratch, failures):
    fields, tags = structure(source)
    name = os.path.splitext(os.path.basename(source))[0].upper()
    with open(os.path.splitext(source)[0] + ".csv", encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    records = list(dbfread.DBF(os.path.join(project, name + ".DBF"), encoding="cp1252"))
    if len(records) != len(rows):
        failures.append("%s: %d records, the CSV has %d" % (name, len(records), len(rows)))
        return
    kinds = {f[0]: f[1] for f in fields}
    for i, (row, rec) in enumerate(zip(rows, records), 1):
        for field, text in row.items():
            want, got = expected_value(kinds[field], text), rec[field]
            if isinstance(want, float) and got is not None:
                got = float(got)
            if want != got:
                failures.append("%s record %d %s: %r, the CSV has %r" % (name, i, field, got, want))
    # TDbf finds the production index by the table's name with ".mdx": the walk reads a copy
    # under lower-case names.
    copy = os.path.join(scratch, name.lower() + ".dbf")
    shutil.copyfile(os.path.join(project, name + ".DBF"), copy)
    shutil.copyfile(os.path.join(project, name + ".MDX"), os.path.join(scratch, name.lower() + ".mdx"))
    for tag, expression in tags:
        # Tags over one character or numeric field: TDbf keys dates as DTOS text and does not
        # walk an MDX tag of date keys past its second entry.
        if kinds.get(expression) not in ("C", "N"):
            continue
        keyed = sorted(range(len(records)), key=lambda r: (records[r][expression], r))
        want = [r + 1 for r in keyed]
        out = subprocess.run([walker, copy, tag], capture_output=True, encoding="latin-1")
        got = [int(line.split(" ", 1)[0]) for line in out.stdout.splitlines() if line.strip()]
        if out.returncode != 0 or got != want:
            failures.append("%s tag %s walked by TDbf: %s (%s)" % (name, tag, got, out.stderr.strip()))


def check_store(lib_path, source, project, failures):
    lib = holmirdstore.load(lib_path)
    if lib.OpenCIO(os.path.join(project, "ORDERS.QXS").encode()) != 1:
        failures.append("the store library does not open ORDERS.QXS")
        return
    try:
        for folder, kind in (("forms", "V"), ("reports", "R")):
            for text in sorted(glob.glob(os.path.join(source, folder, "*.txt"))):
                form = os.path.splitext(os.path.basename(text))[0]
                record = holmirdstore.read_record(lib, (form.upper() + kind).encode())
                if record is None:
                    failures.append("no record %s%s" % (form.upper(), kind))
                    continue
                # The record starts with its component image: a length, "TPF0", the class, the name.
                if record[4:8] != b"TPF0" or (bytes([len(form)]) + form.encode()) not in record[8:80]:
                    failures.append("%s%s does not start with the form's image" % (form.upper(), kind))
                for prg in sorted(glob.glob(os.path.join(source, "programs", form, "*.prg"))):
                    proc = os.path.splitext(os.path.basename(prg))[0].upper().encode()
                    lines = [l.rstrip("\r\n") for l in open(prg, encoding="utf-8")]
                    if proc not in record or any(l.encode() not in record for l in lines if l.strip()):
                        failures.append("%s%s lacks procedure %s or its lines" % (form.upper(), kind, proc.decode()))
    finally:
        lib.CloseCIO()


def main():
    lib_path, source, project, walk_source, fpc_dir = sys.argv[1:6]
    failures = []
    os.makedirs(fpc_dir, exist_ok=True)
    build = subprocess.run(["fpc", "-v0", "-O1", "-FE" + fpc_dir, "-FU" + fpc_dir, walk_source],
                           capture_output=True, text=True)
    if build.returncode != 0:
        print("fpc did not build the TDbf walker:", build.stdout, build.stderr)
        return 1
    walker = os.path.join(fpc_dir, "tdbfwalk")
    for table in sorted(glob.glob(os.path.join(source, "tables", "*.def"))):
        check_table(table, project, walker, fpc_dir, failures)
    check_store(lib_path, source, project, failures)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
