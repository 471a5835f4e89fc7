#!/usr/bin/python3
"""Prints reports through a print server of the test's own: a private cupsd on a free loopback port,
its files in a scratch folder under /tmp, with one queue (tests/data/qxpdf.ppd: a printer taking PDF, A4 and Letter and
user-defined sizes from 397 points) whose jobs a pass-through filter writes to a file. Checks:
pages 1 to 3 in 2 copies give 6 A4 pages, in the order 1 2 3 1 2 3 collated and 1 1 2 2 3 3 not, each
page as the report draws it into a PDF file; a user-defined width of 500 (1/100 inch), below the
printer's smallest, becomes 551 when the report's question is answered Yes.
Needs root (cupsd runs its jobs as user lp); exits 77 (skipped) without it or without cupsd.
Usage: cupscheck.py QXREPORT"""
import os
import re
import subprocess
import sys
import time

import dbf

import cupsserver
import reportchecks
from reportchecks import check, finish, page_texts

QXREPORT = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
if not cupsserver.available():
    print("cupscheck: needs root and cupsd (cups-daemon, cups-client)")
    sys.exit(77)

with cupsserver.PrintServer() as server:
    WORK = server.work
    ENV = server.env

    def run(args):
        return reportchecks.run(args, ENV)

    def queue(name, out):
        server.queue(name, os.path.join(HERE, "data", "qxpdf.ppd"), out)

    # 100 sales, about 4 pages.
    table = dbf.Table(os.path.join(WORK, "sales.dbf"), "CITY C(10); AMOUNT N(10,2)", codepage="cp1252")
    table.open(dbf.READ_WRITE)
    for n in range(100):
        table.append(("C%d" % n, round(1.5 * n + 0.25, 2)))
    table.close()
    form = os.path.join(WORK, "sales.dfm")
    with open(form, "w") as f:
        f.write("""object SalesForm: TForm
  object Sales: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%s'
    TableName = 'SALES'
    OpenMode = omAllAuto
  end
  object Rep: TVisualReport
    DataSet = Sales
    Detail = Detail0
    DisplayProgress = False
    object PageHeader0: TQXPageHeader
      Align = alNone
      Width = 793
      Height = 30
      object PageNo: TQXRptVariable
        Left = 600
        Top = 4
        Width = 100
        Height = 18
      end
    end
    object Detail0: TQXPageDetail
      Align = alNone
      Top = 30
      Width = 793
      Height = 30
      object CityField: TQXRptField
        Left = 40
        Top = 4
        Width = 100
        Height = 18
        DataSet = Sales
        Datafield = 'CITY'
      end
      object AmountField: TQXRptField
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = Sales
        Datafield = 'AMOUNT'
        Alignment = taRightJustify
      end
    end
  end
end
""" % WORK)

    def pages(path):
        return [" ".join(p.split()) for p in page_texts(path)]

    def page_size(path):
        info = run(["pdfinfo", path])
        m = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
        return float(m.group(1)), float(m.group(2))

    reference = os.path.join(WORK, "reference.pdf")
    run([QXREPORT, form, "--pdf", reference, "--from", "1", "--to", "3"])
    ref = pages(reference)
    check(len(ref) == 3 and len(set(ref)) == 3, "reference: %d distinct pages" % len(set(ref)))

    for collate, order in ((True, [0, 1, 2, 0, 1, 2]), (False, [0, 0, 1, 1, 2, 2])):
        name = "QXPDF%d" % collate
        out = os.path.join(WORK, "out", "%s.pdf" % name)
        queue(name, out)
        run([QXREPORT, form, "--printer", name, "--from", "1", "--to", "3", "--copies", "2"] +
            (["--collate"] if collate else []))
        for _ in range(200):
            if not subprocess.run(["lpstat", "-o", name], capture_output=True, text=True, env=ENV).stdout.strip() \
                    and os.path.exists(out) and os.path.getsize(out) > 0:
                break
            time.sleep(0.05)
        check(os.path.exists(out), "collate=%s: the queue wrote no file" % collate)
        if not os.path.exists(out):
            continue
        got = pages(out)
        check(len(got) == 6, "collate=%s: %d pages" % (collate, len(got)))
        check(got == [ref[i] for i in order], "collate=%s: pages out of order" % collate)
        w, h = page_size(out)
        check(abs(w - 595.28) < 1 and abs(h - 841.89) < 1, "collate=%s: page size %s x %s" % (collate, w, h))

    # A user-defined width below the printer's smallest (397 points, 1401 tenths of a millimetre).
    queue("QXUSER", os.path.join(WORK, "out", "user.pdf"))
    user = os.path.join(WORK, "user.dfm")
    with open(user, "w") as f:
        f.write("""object F: TForm
  object Rep: TVisualReport
    DefaultPrinter = 'QXUSER'
    DefaultPaperSize = 256
    WidthInch = 600
    HeightInch = 800
    DisplayProgress = False
  end
end
""")
    out = run([QXREPORT, user, "--width-inch", "500"])
    m = re.search(r"^WidthInch (\d+)", out, re.M)
    check(m is not None and m.group(1) == "551", "WidthInch 500 became %s, not 551" % (m.group(1) if m else None))
    # Within the extents the width stays.
    out = run([QXREPORT, user, "--width-inch", "700"])
    m = re.search(r"^WidthInch (\d+)", out, re.M)
    check(m is not None and m.group(1) == "700", "WidthInch 700 became %s" % (m.group(1) if m else None))

finish("cups: collated and uncollated copies and the user-defined width checked")
