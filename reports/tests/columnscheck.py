#!/usr/bin/python3
"""Prints a report of customers and their orders in two columns across to PDF with qxreport and
checks it with pdftotext -layout against what Python reads from the DBF tables: the groups walk the
customers table (a data set of their own), the details are each customer's orders (a related table)
laid two to a row, left column first. Every customer starts its orders on a row of its own, every
row but a customer's last holds two orders, and each order, customer total, page total and the
grand total is compared, in every buffer mode. Columns set to fill downwards print the same: the
details of groups over tables of their own fill rows.
Usage: columnscheck.py QXREPORT QXDB WORKDIR"""
import os
import re
import shutil
import sys

from reportchecks import check, finish, page_texts, run, total_bands, write_table

QXREPORT, QXDB, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

# 16 customers in an order of their own; customer 4 has no orders, the others 1 to 9 (odd and even
# counts, so that some end on a half row).
customers = [("K%03d" % n, "Customer %d" % n) for n in (7, 3, 11, 1, 9, 4, 12, 2, 14, 5, 8, 13, 6, 10, 16, 15)]
orders = []
o = 0
for i, (cust, _) in enumerate(customers):
    count = 0 if cust == "K004" else 1 + (i * 5) % 9
    for _ in range(count):
        o += 1
        orders.append(("R%04d" % o, cust, round(10.25 * (o % 7) + o * 2.13, 2)))


def table(name, fields, rows):
    write_table(os.path.join(WORK, name + ".dbf"), fields, rows)


table("cust", "CUSTNO C(4); NAME C(20)", customers)
table("orders", "ORDNO C(5); CUSTNO C(4); AMOUNT N(10,2)", list(reversed(orders)))
run([QXDB, "index", os.path.join(WORK, "orders.dbf"), "CUSTNO", "CUSTNO+ORDNO"])

orders_of = {c: sorted([r for r in orders if r[1] == c]) for c, _ in customers}
amount_of = {r[0]: r[2] for r in orders}

FORM = """object OrdersForm: TForm
  Width = 820
  Height = 600
  object Cust: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%(db)s'
    TableName = 'CUST'
    OpenMode = omAllAuto
  end
  object Orders: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%(db)s'
    TableName = 'ORDERS'
    IndexName = 'CUSTNO'
    OpenMode = omAllAuto
  end
  object CustOrders: TQXRelation
    SelfTable = Cust
    RelTable = Orders
    FieldExp = 'CUSTNO'
    Relmode = rel1toM
  end
  object Rep: TVisualReport
    DataSet = Orders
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
        Caption = 'Orders in columns'
      end
    end
    object CustHeader: TQXGroupHeader
      Align = alNone
      Top = 30
      Width = 793
      Height = 24
      dataset = Cust
      object CustName: TQXRptField
        Left = 10
        Top = 4
        Width = 200
        Height = 18
        DataSet = Cust
        Datafield = 'NAME'
      end
    end
    object Detail0: TQXPageDetail
      Align = alNone
      Top = 54
      Width = 396
      Height = 40
      Columns = 2
      ColumnOrientation = %(orient)s
      object OrderNo: TQXRptField
        Left = 20
        Top = 2
        Width = 100
        Height = 16
        DataSet = Orders
        Datafield = 'ORDNO'
      end
      object OrderAmount: TQXRptField
        Left = 160
        Top = 2
        Width = 100
        Height = 16
        DataSet = Orders
        Datafield = 'AMOUNT'
        Alignment = taRightJustify
      end
    end
    object CustFooter: TQXGroupFooter
      Align = alNone
      Top = 94
      Width = 793
      Height = 24
      Header = CustHeader
      object CustLabel: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = 'Customer total'
      end
      object CustSum: TQXRptSum
        Left = 300
        Top = 4
        Width = 100
        Height = 18
        DataSet = Orders
        DataField = 'AMOUNT'
        PrintMask = '0.00'
      end
    end
%(totals)s  end
end
"""

# What the printed report must show, in order: each customer, its orders row by row (two to a
# row, the last row of a customer with what is left), its total.
expected = []
for cust, name in customers:
    expected.append(("customer", name))
    mine = orders_of[cust]
    for k in range(0, len(mine), 2):
        expected.append(("row", tuple((ordno, amount) for ordno, _, amount in mine[k:k + 2])))
    expected.append(("total", round(sum(a for _, _, a in mine), 2)))
grand = round(sum(a for _, _, a in orders), 2)


def same(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "row":
        return len(a[1]) == len(b[1]) and all(x[0] == y[0] and abs(x[1] - y[1]) < 0.005 for x, y in zip(a[1], b[1]))
    if a[0] == "total":
        return abs(a[1] - b[1]) < 0.005
    return a == b


page_counts = set()
for orient, mode in [(o, m) for o in ("oHorizontal", "oVertical") for m in ("bfNone", "bfAll", "bfAuto")]:
    form = os.path.join(WORK, "columns-%s-%s.dfm" % (orient, mode))
    with open(form, "w") as f:
        f.write(FORM % {"db": WORK, "mode": mode, "orient": orient, "totals": total_bands(118, "Orders", "AMOUNT")})
    pdf = os.path.join(WORK, "columns-%s-%s.pdf" % (orient, mode))
    mode = "%s %s" % (orient, mode)
    count = int(run([QXREPORT, form, "--pdf", pdf]).split()[0])
    page_counts.add(count)
    texts = page_texts(pdf)
    check(len(texts) == count, "%s: pdf pages %d, report pages %d" % (mode, len(texts), count))
    check(count >= 2, "%s: %d pages" % (mode, count))
    seen, grand_seen = [], None
    for no, page in enumerate(texts, 1):
        page_sum, printed_total = 0.0, None
        for line in page.splitlines():
            if not line.strip() or "Orders in columns" in line:
                continue
            m = re.match(r"\s*(Customer \d+)\s*$", line)
            if m:
                seen.append(("customer", m.group(1)))
                continue
            row = re.findall(r"(R\d{4})\s+(-?\d+(?:\.\d+)?)", line)
            if row:
                seen.append(("row", tuple((n, float(a)) for n, a in row)))
                page_sum += sum(amount_of.get(n, 0) for n, _ in row)
                continue
            m = re.match(r"\s*Customer total\s+(-?\d+\.\d+)", line)
            if m:
                seen.append(("total", float(m.group(1))))
                continue
            m = re.match(r"\s*Page total\s+(-?\d+\.\d+)", line)
            if m:
                printed_total = float(m.group(1))
            m = re.match(r"\s*Grand total\s+(-?\d+\.\d+)", line)
            if m:
                grand_seen = float(m.group(1))
        check(printed_total is not None and abs(printed_total - round(page_sum, 2)) < 0.005,
              "%s p%d: page total %s, orders on the page %.2f" % (mode, no, printed_total, page_sum))
    check(grand_seen is not None and abs(grand_seen - grand) < 0.005, "%s: grand total %s, expected %.2f"
          % (mode, grand_seen, grand))
    # Compare item by item so that a failure names the first difference.
    for i, (a, b) in enumerate(zip(seen, expected)):
        if not same(a, b):
            check(False, "%s: item %d printed %s, expected %s" % (mode, i, a, b))
            break
    check(len(seen) == len(expected), "%s: %d items printed, %d expected" % (mode, len(seen), len(expected)))
check(len(page_counts) == 1, "page counts differ between runs: %s" % sorted(page_counts))

finish("columns report: %d pages, %d customers, %d orders" % (page_counts.pop(), len(customers), len(orders)))
