#!/usr/bin/env python3
"""Compares a packed project with its backup through the store library's C
exports: every record of the backup but the multi-user edit marks stands in the
packed file byte for byte, and nothing else does.

usage: pack_check.py LIBHOLMIRD PACKED BACKUP
Exits 0 when that holds, prints what differs otherwise."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "testsupport", "python"))
import holmirdstore  # noqa: E402


def main():
    lib = holmirdstore.load(sys.argv[1])
    packed = holmirdstore.records(lib, sys.argv[2])
    backup = holmirdstore.records(lib, sys.argv[3])
    if packed is None or backup is None:
        print("a file does not open")
        return 1
    marks = [k for k in backup if k.upper() == b"FORMMULTIUSERESETTINGS"]
    if not marks:
        print("the backup holds no edit marks:", sorted(backup))
        return 1
    for k in marks:
        del backup[k]
    if packed != backup:
        print("only packed:", sorted(set(packed) - set(backup)), "only backup:", sorted(set(backup) - set(packed)),
              "differ:", sorted(k for k in packed if k in backup and packed[k] != backup[k]))
        return 1
    print(len(packed), "records kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
