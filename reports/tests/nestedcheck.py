#!/usr/bin/python3
"""Prints a report of customers, their orders and the lines of each order to PDF with qxreport and
checks it with pdftotext -layout against what Python reads from the DBF tables: the groups walk the
customers table (a data set of their own), the details are each customer's orders (a related table),
and a sub-band in the detail prints the lines of each order (a table related to the orders) with a
movable panel below them holding the order's quantity total. Every customer total, order line,
quantity total, page total and the grand total is compared, in every buffer mode; the customer's
header is printed again at the top of a page that continues its orders.
Usage: nestedcheck.py QXREPORT QXDB WORKDIR"""
import os
import re
import shutil
import subprocess
import sys

from reportchecks import check, finish, page_texts, run, total_bands, write_table

QXREPORT, QXDB, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


# 14 customers in an order of their own (not sorted by number); customer 4 has no orders.
customers = [("K%03d" % n, "Customer %d" % n) for n in (7, 3, 11, 1, 9, 4, 12, 2, 14, 5, 8, 13, 6, 10)]
orders, lines = [], []
o = 0
for i, (cust, _) in enumerate(customers):
    count = 0 if cust == "K004" else 1 + (i * 7) % 5
    for _ in range(count):
        o += 1
        ordno = "R%04d" % o
        orders.append((ordno, cust, round(12.5 * (o % 9) + o * 3.37, 2)))
        # 0 to 11 lines: some orders run over a page break inside their lines.
        for j in range((o * 5) % 12):
            lines.append((ordno, "I%d-%d" % (o, j), 1 + (o + j) % 7))


def table(name, fields, rows):
    write_table(os.path.join(WORK, name + ".dbf"), fields, rows)


table("cust", "CUSTNO C(4); NAME C(20)", customers)
# Detail tables are written out of key order; their indexes give each master its records.
table("orders", "ORDNO C(5); CUSTNO C(4); AMOUNT N(10,2)", list(reversed(orders)))
table("lines", "ORDNO C(5); ITEM C(10); QTY N(4,0)", list(reversed(lines)))
run([QXDB, "index", os.path.join(WORK, "orders.dbf"), "CUSTNO", "CUSTNO+ORDNO"])
run([QXDB, "index", os.path.join(WORK, "lines.dbf"), "ORDNO", "ORDNO+ITEM"])

orders_of = {c: sorted([r for r in orders if r[1] == c]) for c, _ in customers}
lines_of = {}
for ordno, item, qty in lines:
    lines_of.setdefault(ordno, []).append((item, qty))
for k in lines_of:
    lines_of[k].sort()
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
  object Lines: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = '%(db)s'
    TableName = 'LINES'
    IndexName = 'ORDNO'
    OpenMode = omAllAuto
  end
  object CustOrders: TQXRelation
    SelfTable = Cust
    RelTable = Orders
    FieldExp = 'CUSTNO'
    Relmode = rel1toM
  end
  object OrderLines: TQXRelation
    SelfTable = Orders
    RelTable = Lines
    FieldExp = 'ORDNO'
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
        Caption = 'Orders by customer'
      end
    end
    object CustHeader: TQXGroupHeader
      Align = alNone
      Top = 30
      Width = 793
      Height = 24
      dataset = Cust
      PaintnewPage = True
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
      Width = 793
      Height = 70
      object OrderNo: TQXRptField
        Left = 40
        Top = 2
        Width = 100
        Height = 16
        DataSet = Orders
        Datafield = 'ORDNO'
      end
      object OrderAmount: TQXRptField
        Left = 300
        Top = 2
        Width = 100
        Height = 16
        DataSet = Orders
        Datafield = 'AMOUNT'
        Alignment = taRightJustify
      end
      object LineBand: TQXRptSubPanel
        Left = 60
        Top = 22
        Width = 400
        Height = 18
        DataSet = Lines
        MoveablePanel = QtyPanel
        object LineItem: TQXRptField
          Left = 20
          Top = 1
          Width = 100
          Height = 16
          DataSet = Lines
          Datafield = 'ITEM'
        end
        object LineQty: TQXRptField
          Left = 200
          Top = 1
          Width = 60
          Height = 16
          DataSet = Lines
          Datafield = 'QTY'
          Alignment = taRightJustify
        end
      end
      object QtyPanel: TQXMoveablePanel
        Left = 60
        Top = 44
        Width = 400
        Height = 22
        object QtyLabel: TQXRptLabel
          Left = 20
          Top = 2
          Width = 100
          Height = 16
          Caption = 'Quantity'
        end
        object QtySum: TQXRptSum
          Left = 200
          Top = 2
          Width = 60
          Height = 16
          DataSet = Lines
          DataField = 'QTY'
          Alignment = taRightJustify
        end
      end
    end
    object CustFooter: TQXGroupFooter
      Align = alNone
      Top = 124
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

# What the printed report must show, in order: one entry per customer, order, line, quantity
# total and customer total.
expected = []
for cust, name in customers:
    expected.append(("customer", name))
    for ordno, _, amount in orders_of[cust]:
        expected.append(("order", ordno, amount))
        for item, qty in lines_of.get(ordno, []):
            expected.append(("line", item, qty))
        expected.append(("qty", sum(q for _, q in lines_of.get(ordno, []))))
    expected.append(("total", round(sum(a for _, _, a in orders_of[cust]), 2)))
grand = round(sum(a for _, _, a in orders), 2)

page_counts = set()
for mode in ("bfNone", "bfAll", "bfAuto"):
    form = os.path.join(WORK, "orders-%s.dfm" % mode)
    with open(form, "w") as f:
        f.write(FORM % {"db": WORK, "mode": mode, "totals": total_bands(148, "Orders", "AMOUNT")})
    pdf = os.path.join(WORK, "orders-%s.pdf" % mode)
    count = int(run([QXREPORT, form, "--pdf", pdf]).split()[0])
    page_counts.add(count)
    texts = page_texts(pdf)
    check(len(texts) == count, "%s: pdf pages %d, report pages %d" % (mode, len(texts), count))
    check(count >= 3, "%s: %d pages" % (mode, count))
    seen, grand_seen, repeats = [], None, 0
    for no, page in enumerate(texts, 1):
        page_sum, printed_total, first = 0.0, None, True
        for line in page.splitlines():
            if not line.strip() or "Orders by customer" in line:
                continue
            m = re.match(r"\s*(Customer \d+)\s*$", line)
            if m:
                current = [x for x in seen if x[0] == "customer"]
                # The header again at the top of a page inside the customer's orders.
                if first and no > 1 and current and current[-1][1] == m.group(1) and seen[-1][0] != "total":
                    repeats += 1
                    first = False
                    continue
                first = False
                seen.append(("customer", m.group(1)))
                continue
            first = False
            m = re.match(r"\s*(R\d{4})\s+(-?\d+(?:\.\d+)?)\s*$", line)
            if m:
                seen.append(("order", m.group(1), float(m.group(2))))
                page_sum += amount_of.get(m.group(1), 0)
                continue
            m = re.match(r"\s*(I\d+-\d+)\s+(\d+)\s*$", line)
            if m:
                seen.append(("line", m.group(1), int(m.group(2))))
                continue
            m = re.match(r"\s*Quantity\s+(\d+)\s*$", line)
            if m:
                seen.append(("qty", int(m.group(1))))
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
        if a != b and not (a[0] == b[0] == "order" and a[1] == b[1] and abs(a[2] - b[2]) < 0.005) and \
                not (a[0] == b[0] == "total" and abs(a[1] - b[1]) < 0.005):
            check(False, "%s: item %d printed %s, expected %s" % (mode, i, a, b))
            break
    check(len(seen) == len(expected), "%s: %d items printed, %d expected" % (mode, len(seen), len(expected)))
    check(repeats >= 1, "%s: no customer header repeated on a new page" % mode)
check(len(page_counts) == 1, "page counts differ between buffer modes: %s" % sorted(page_counts))

finish("nested report: %d pages, %d customers, %d orders, %d lines" % (page_counts.pop(), len(customers), len(orders),
                                                                   len(lines)))
