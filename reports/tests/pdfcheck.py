#!/usr/bin/python3
"""Prints a grouped report of a DBF table to PDF with qxreport in every buffer mode and checks the
PDF with programs of its own: pdfinfo (pages, A4 size) and pdftotext -layout (each group total,
each page total and the grand total equal what Python sums from the DBF; collated copies repeat
the pages). Usage: pdfcheck.py QXREPORT WORKDIR"""
import os
import re
import shutil
import subprocess
import sys

import dbf

from reportchecks import check, failures, page_texts, pdf_pages, run

QXREPORT, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

# 150 sales in three regions of 60, 40 and 50 rows; amounts with two decimals.
REGIONS = [("EAST", 60), ("NORTH", 40), ("WEST", 50)]
rows = []
n = 0
for region, count in REGIONS:
    for _ in range(count):
        rows.append((region, "C%d" % n, round(3.17 * (n % 23) + n * 1.01, 2)))
        n += 1
table = dbf.Table(os.path.join(WORK, "sales.dbf"), "REGION C(8); CITY C(10); AMOUNT N(10,2)", codepage="cp1252")
table.open(dbf.READ_WRITE)
for r in rows:
    table.append(r)
table.close()
amount_of = {city: amount for _, city, amount in rows}
group_sums = {}
for region, _, amount in rows:
    group_sums[region] = round(group_sums.get(region, 0) + amount, 2)
grand = round(sum(a for _, _, a in rows), 2)

FORM = """object SalesForm: TForm
  Width = 820
  Height = 600
  object Sales: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%(db)s'
    TableName = 'SALES'
    OpenMode = omAllAuto
  end
  object Rep: TVisualReport
    DataSet = Sales
    Detail = Detail0
    DisplayProgress = False
    BufferOption = %(mode)s
    object PageHeader0: TQXPageHeader
      Align = alNone
      Width = 793
      Height = 30
      object Title: TQXRptLabel
        Left = 10
        Top = 4
        Width = 200
        Height = 18
        Caption = 'Sales by region'
      end
      object PageNo: TQXRptVariable
        Left = 650
        Top = 4
        Width = 60
        Height = 18
      end
    end
    object RegionHeader: TQXGroupHeader
      Align = alNone
      Top = 30
      Width = 793
      Height = 24
      Datafield = 'REGION'
      dataset = Sales
      object RegionName: TQXRptField
        Left = 10
        Top = 4
        Width = 120
        Height = 18
        DataSet = Sales
        Datafield = 'REGION'
      end
    end
    object Detail0: TQXPageDetail
      Align = alNone
      Top = 54
      Width = 793
      Height = 20
      object CityField: TQXRptField
        Left = 40
        Top = 2
        Width = 100
        Height = 16
        DataSet = Sales
        Datafield = 'CITY'
      end
      object AmountField: TQXRptField
        Left = 300
        Top = 2
        Width = 100
        Height = 16
        DataSet = Sales
        Datafield = 'AMOUNT'
        Alignment = taRightJustify
      end
    end
    object RegionFooter: TQXGroupFooter
      Align = alNone
      Top = 74
      Width = 793
      Height = 24
      Header = RegionHeader
      object GroupLabel: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = 'Group total'
      end
      object GroupSum: TQXRptSum
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = Sales
        DataField = 'AMOUNT'
        PrintMask = '0.00'
      end
    end
    object PageFooter0: TQXPageFooter
      Align = alNone
      Top = 98
      Width = 793
      Height = 24
      object PageLabel: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = 'Page total'
      end
      object PageSum: TQXRptSum
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = Sales
        DataField = 'AMOUNT'
        PrintMask = '0.00'
        ReInit = True
      end
    end
    object ReportFooter0: TQXReportFooter
      Align = alNone
      Top = 122
      Width = 793
      Height = 24
      object GrandLabel: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = 'Grand total'
      end
      object GrandSum: TQXRptSum
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = Sales
        DataField = 'AMOUNT'
        PrintMask = '0.00'
      end
    end
  end
end
"""

total_pages = None
for mode in ("bfNone", "bfAll", "bfAuto"):
    form = os.path.join(WORK, "sales-%s.dfm" % mode)
    with open(form, "w") as f:
        f.write(FORM % {"db": WORK, "mode": mode})
    pdf = os.path.join(WORK, "sales-%s.pdf" % mode)
    out = run([QXREPORT, form, "--pdf", pdf])
    count = int(out.split()[0])
    pages, w, h = pdf_pages(pdf)
    check(pages == count, "%s: pdf pages %d, report pages %d" % (mode, pages, count))
    # A4 is 595.28 x 841.89 pt; Qt's PDF writer gives the media box in whole points.
    check(abs(w - 595.28) < 0.5 and abs(h - 841.89) < 0.5, "%s: page size %s x %s" % (mode, w, h))
    check(count >= 3, "%s: %d pages" % (mode, count))
    if total_pages is None:
        total_pages = count
    check(count == total_pages, "%s: %d pages, other modes %d" % (mode, count, total_pages))
    groups, cities_seen = [], []
    for no, page in enumerate(page_texts(pdf), 1):
        page_sum, printed_total, grand_seen = 0.0, None, None
        for line in page.splitlines():
            m = re.match(r"\s*(C\d+)\s+(-?\d+(?:\.\d+)?)\s*$", line)
            if m:
                city = m.group(1)
                cities_seen.append(city)
                check(abs(float(m.group(2)) - amount_of[city]) < 0.005, "%s p%d: %s amount" % (mode, no, city))
                page_sum += amount_of[city]
                continue
            m = re.match(r"\s*Group total\s+(-?\d+\.\d+)", line)
            if m:
                groups.append(float(m.group(1)))
            m = re.match(r"\s*Page total\s+(-?\d+\.\d+)", line)
            if m:
                printed_total = float(m.group(1))
            m = re.match(r"\s*Grand total\s+(-?\d+\.\d+)", line)
            if m:
                grand_seen = float(m.group(1))
        check(printed_total is not None and abs(printed_total - round(page_sum, 2)) < 0.005,
              "%s p%d: page total %s, details sum %.2f" % (mode, no, printed_total, page_sum))
        if no == count:
            check(grand_seen is not None and abs(grand_seen - grand) < 0.005, "%s: grand total %s" % (mode, grand_seen))
    check(cities_seen == [c for _, c, _ in rows], "%s: every detail once, in order" % mode)
    check([round(g, 2) for g in groups] == [group_sums[r] for r, _ in REGIONS],
          "%s: group totals %s, expected %s" % (mode, groups, [group_sums[r] for r, _ in REGIONS]))

# Pages 2..3 twice, collated: 2 3 2 3; not collated: 2 2 3 3.
form = os.path.join(WORK, "sales-bfAll.dfm")
for collate, order in ((True, [2, 3, 2, 3]), (False, [2, 2, 3, 3])):
    pdf = os.path.join(WORK, "copies-%s.pdf" % collate)
    run([QXREPORT, form, "--pdf", pdf, "--from", "2", "--to", "3", "--copies", "2"] + (["--collate"] if collate else []))
    pages, _, _ = pdf_pages(pdf)
    check(pages == 4, "copies collate=%s: %d pages" % (collate, pages))
    firsts = []
    for page in page_texts(pdf):
        m = re.search(r"(C\d+)\s+-?\d+(?:\.\d+)?", page)
        firsts.append(m.group(1) if m else None)
    single = page_texts(os.path.join(WORK, "sales-bfAll.pdf"))
    want = [re.search(r"(C\d+)\s+-?\d+(?:\.\d+)?", single[p - 1]).group(1) for p in order]
    check(firsts == want, "copies collate=%s: first details %s, expected %s" % (collate, firsts, want))

# The first page as a picture, to look at.
run(["pdftoppm", "-png", "-r", "50", "-f", "1", "-l", "1", os.path.join(WORK, "sales-bfAll.pdf"),
     os.path.join(WORK, "sales-page")])

if failures:
    sys.exit("%d checks failed" % len(failures))
print("ok: %d pages in every buffer mode" % total_pages)
