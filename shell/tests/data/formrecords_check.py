#!/usr/bin/env python3
"""Reads a project's form description and save-time records through the
store library's C exports and decodes them by their layout.

usage: formrecords_check.py LIBHOLMIRD PROJECT FORM DESCRIPTION
Checks that FORM (kind V) has DESCRIPTION and a save time within a minute of
the clock; exits 0 when both hold, prints what differs otherwise."""
import datetime
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport", "python"))
import holmirdstore  # noqa: E402

class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        value = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return value[0]

    def text(self):
        n = self.take("<i")
        value = self.data[self.pos : self.pos + n].decode("latin-1")
        self.pos += n
        return value


def entries(data, value):
    r = Reader(data)
    version, count = r.take("<i"), r.take("<i")
    out = {}
    for _ in range(count):
        name = r.text()
        kind = chr(r.take("<i"))
        out[(name.upper(), kind)] = value(r)
    if r.pos != len(data):
        raise ValueError("%d bytes after the entries" % (len(data) - r.pos))
    return version, out


def main():
    lib_path, project, form, description = sys.argv[1:5]
    lib = holmirdstore.load(lib_path)
    if lib.OpenCIO(project.encode()) != 1:
        print("cannot open", project)
        return 1
    try:
        desc = holmirdstore.read_record(lib, b"FormDescSettingS")
        times = holmirdstore.read_record(lib, b"FormDateTimeSettingS")
    finally:
        lib.CloseCIO()
    if desc is None or times is None:
        print("a record is missing")
        return 1
    failures = []
    version, texts = entries(desc, lambda r: r.text())
    if version != 0x10000:
        failures.append("description version %#x" % version)
    if texts.get((form.upper(), "V")) != description:
        failures.append("description %r" % texts.get((form.upper(), "V")))
    version, stamps = entries(times, lambda r: r.take("<d"))
    if version != 0x10000:
        failures.append("time version %#x" % version)
    days = stamps.get((form.upper(), "V"))
    now = datetime.datetime.now()
    clock = (now - datetime.datetime(1899, 12, 30)).total_seconds() / 86400
    if days is None or abs(days - clock) > 1 / 1440:
        failures.append("save time %r against the clock %r" % (days, clock))
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
