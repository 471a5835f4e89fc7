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
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

import dbf

import reportchecks
from reportchecks import check, finish, page_texts

QXREPORT = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
CUPSD = "/usr/sbin/cupsd"
if os.geteuid() != 0 or not os.path.exists(CUPSD) or not shutil.which("lpadmin"):
    print("cupscheck: needs root and cupsd (cups-daemon, cups-client)")
    sys.exit(77)

# The print server's files sit in a scratch folder of the system's temporary folder,
# which its user lp can reach whatever the rights of the folders above the build
# (a clone made by mktemp is private to its owner); it is removed at the end.
WORK = tempfile.mkdtemp(prefix="qxcups.", dir="/tmp")
for d in ("root", "spool", "tmp", "state", "cache", "log", "bin/filter", "out"):
    os.makedirs(os.path.join(WORK, d))
os.chmod(os.path.join(WORK, "out"), 0o777)
os.chmod(os.path.join(WORK, "spool"), 0o710)
shutil.chown(os.path.join(WORK, "spool"), "root", "lp")

s = socket.socket()
s.bind(("127.0.0.1", 0))
PORT = s.getsockname()[1]
s.close()
SERVER = "127.0.0.1:%d" % PORT

with open(os.path.join(WORK, "root", "cupsd.conf"), "w") as f:
    f.write("""Listen %s
LogLevel warn
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""" % SERVER)
with open(os.path.join(WORK, "root", "cups-files.conf"), "w") as f:
    f.write("""ServerRoot {w}/root
ServerBin {w}/bin
RequestRoot {w}/spool
TempDir {w}/tmp
StateDir {w}/state
CacheDir {w}/cache
AccessLog {w}/log/access_log
ErrorLog {w}/log/error_log
PageLog {w}/log/page_log
FileDevice Yes
""".format(w=WORK))
# The system's backends and helpers; the one filter of the queue passes the PDF through.
for d in ("backend", "daemon", "cgi-bin", "monitor", "notifier"):
    if os.path.exists("/usr/lib/cups/" + d):
        os.symlink("/usr/lib/cups/" + d, os.path.join(WORK, "bin", d))
qxpass = os.path.join(WORK, "bin", "filter", "qxpass")
with open(qxpass, "w") as f:
    f.write('#!/bin/sh\nif [ -n "$6" ]; then exec cat "$6"; else exec cat; fi\n')
os.chmod(qxpass, 0o755)
for d in (WORK, os.path.join(WORK, "bin"), os.path.join(WORK, "bin", "filter")):
    os.chmod(d, 0o755)

ENV = dict(os.environ, CUPS_SERVER=SERVER, QT_QPA_PLATFORM="offscreen")


def run(args):
    return reportchecks.run(args, ENV)


cupsd = subprocess.Popen([CUPSD, "-f", "-c", os.path.join(WORK, "root", "cupsd.conf"), "-s",
                          os.path.join(WORK, "root", "cups-files.conf")], env=ENV)
try:
    for _ in range(100):
        if subprocess.run(["lpstat", "-r"], capture_output=True, text=True, env=ENV).stdout.startswith(
                "scheduler is running"):
            break
        time.sleep(0.1)
    else:
        raise RuntimeError("cupsd did not start")

    def queue(name, out):
        run(["lpadmin", "-p", name, "-E", "-v", "file://" + out, "-P", os.path.join(HERE, "data", "qxpdf.ppd")])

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
finally:
    cupsd.send_signal(signal.SIGTERM)
    try:
        cupsd.wait(10)
    except subprocess.TimeoutExpired:
        cupsd.kill()
    shutil.rmtree(WORK, ignore_errors=True)

finish("cups: collated and uncollated copies and the user-defined width checked")
