#!/usr/bin/python3
"""The report form's paper size editor against real print queues: a private print server
(reports/tests/cupsserver.py) with two queues, one described by the PDF printer's PPD
(printer-driver-cups-pdf, some seventy page sizes) and one by the report tests' PPD (A4 and Letter).
With a queue chosen as DefaultPrinter through its editor, DefaultPaperSize offers the papers that
`lpoptions -p QUEUE -l` lists for the queue's PageSize: every standard one with its Windows code, in
the queue's order, each code once (11x17 and Tabloid share one), none the queue does not list, no
more papers than the queue has sizes; code 9 shows as A4.
Needs root (cupsd runs its jobs as user lp); exits 77 (skipped) without it, without cupsd or
without the PPD.
Usage: papercheck.py DESIGNEDITORS"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "reports", "tests"))
import cupsserver  # noqa: E402

DESIGNEDITORS = os.path.abspath(sys.argv[1])
PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"
SMALL_PPD = os.path.join(HERE, "..", "..", "reports", "tests", "data", "qxpdf.ppd")
if not cupsserver.available() or not os.path.exists(PDF_PPD):
    print("papercheck: needs root, cupsd (cups-daemon, cups-client) and %s (printer-driver-cups-pdf)" % PDF_PPD)
    sys.exit(77)

# The standard papers by their PageSize keywords, with their Windows paper codes (ANSI A is Letter,
# 11x17 and ANSI B are Tabloid).
STANDARD = {"Letter": 1, "AnsiA": 1, "Tabloid": 3, "11x17": 3, "AnsiB": 3, "Ledger": 4, "Legal": 5, "Executive": 7,
            "A3": 8, "A4": 9, "A5": 11, "JISB4": 12, "JISB5": 13, "Env10": 20, "EnvDL": 27, "EnvMonarch": 37}

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def page_sizes(server, queue):
    options = server.run(["lpoptions", "-p", queue, "-l"])
    m = re.search(r"^PageSize/[^:]*:(.*)$", options, re.M)
    check(m is not None, "lpoptions lists no PageSize for %s:\n%s" % (queue, options))
    return [k.lstrip("*") for k in m.group(1).split()] if m else []


def offered(server, queue):
    lines = server.run([DESIGNEDITORS, "papers", queue]).splitlines()
    check(lines and lines[-1] == "A4 A4", "%s: code 9 is shown as %r" % (queue, lines[-1] if lines else None))
    return [(int(line.split("\t")[0]), line.split("\t")[3]) for line in lines[:-1]]


def compare(queue, keywords, papers):
    codes = [code for code, _ in papers]
    check(len(set(codes)) == len(codes), "%s: a code offered twice: %s" % (queue, codes))
    check(len(papers) <= len(keywords), "%s: %d papers for %d page sizes" % (queue, len(papers), len(keywords)))
    listed = []
    for k in keywords:
        if k in STANDARD and STANDARD[k] not in listed:
            listed.append(STANDARD[k])
    standard = [code for code in codes if code in STANDARD.values()]
    check(standard == listed, "%s: the standard papers offered %s, listed by the queue %s" % (queue, standard, listed))


with cupsserver.PrintServer() as server:
    server.queue("QXPDF", PDF_PPD, os.path.join(server.work, "out", "pdf.pdf"))
    server.queue("QXSMALL", SMALL_PPD, os.path.join(server.work, "out", "small.pdf"))
    pdf_sizes, small_sizes = page_sizes(server, "QXPDF"), page_sizes(server, "QXSMALL")
    pdf_papers, small_papers = offered(server, "QXPDF"), offered(server, "QXSMALL")

compare("QXPDF", pdf_sizes, pdf_papers)
compare("QXSMALL", small_sizes, small_papers)
check(len(pdf_papers) >= 20, "QXPDF: only %d papers offered" % len(pdf_papers))
check(small_papers == [(9, "A4"), (1, small_papers[1][1] if len(small_papers) > 1 else "")] and
      small_papers[1][1].startswith("Letter"), "QXSMALL: %s offered for %s" % (small_papers, small_sizes))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("papercheck: %d papers for QXPDF's %d page sizes, %s for QXSMALL's %s" %
      (len(pdf_papers), len(pdf_sizes), [n for _, n in small_papers], small_sizes))
