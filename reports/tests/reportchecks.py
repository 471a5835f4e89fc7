"""What the report checks share: the failed checks, running a program (stopping on a failure), the
pages of a PDF as pdfinfo and pdftotext read them, and writing a DBF table."""
import re
import subprocess

import dbf

failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL:", what)


def run(args, env=None):
    p = subprocess.run(args, capture_output=True, text=True, env=env)
    if p.returncode != 0:
        print(p.stdout, p.stderr)
        raise SystemExit("%s failed (%d)" % (args[0], p.returncode))
    return p.stdout


def pdf_pages(path):
    """Pages and page size in points."""
    info = run(["pdfinfo", path])
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+) pts", info, re.M)
    return pages, float(size.group(1)), float(size.group(2))


def page_texts(path):
    """The text of each page, laid out as printed."""
    text = run(["pdftotext", "-layout", path, "-"])
    return text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")


def write_table(path, fields, rows):
    """A DBF table of the given fields ("NAME C(20); ...") holding the rows, in that order."""
    t = dbf.Table(path, fields, codepage="cp1252")
    t.open(dbf.READ_WRITE)
    for r in rows:
        t.append(r)
    t.close()


def total_bands(top, dataset, field):
    """Form text of a page footer at TOP with the page's total of DATASET.FIELD ("Page total",
    started again on each page) and a report footer below it with the grand total ("Grand total")."""
    band = """    object %(name)s: %(cls)s
      Align = alNone
      Top = %(top)d
      Width = 793
      Height = 24
      object %(label)s: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = '%(caption)s'
      end
      object %(sum)s: TQXRptSum
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = %(dataset)s
        DataField = '%(field)s'
        PrintMask = '0.00'%(extra)s
      end
    end
"""
    common = {"dataset": dataset, "field": field}
    return (band % dict(common, name="PageFooter0", cls="TQXPageFooter", top=top, label="PageLabel",
                        caption="Page total", sum="PageSum", extra="\n        ReInit = True") +
            band % dict(common, name="ReportFooter0", cls="TQXReportFooter", top=top + 24, label="GrandLabel",
                        caption="Grand total", sum="GrandSum", extra=""))


def finish(summary):
    if failures:
        raise SystemExit("%d checks failed" % len(failures))
    print(summary)
