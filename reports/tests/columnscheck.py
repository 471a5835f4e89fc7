#!/usr/bin/python3
"""Prints a report of customers and their orders in two columns to PDF with qxreport and checks it
with pdftotext -layout against what Python reads from the DBF tables: the groups walk the customers
table (a data set of their own), the details are each customer's orders (a related table).
Across, the orders are laid two to a row, left column first: every customer starts its orders on a
row of its own and every row but a customer's last holds two orders. Down, a customer's orders run
down the left column from below its header to the foot of the page body before the right column
takes the next ones from the same top; a customer whose right column is full too goes on at the
top of the next page, below its header printed again. Each order, customer total, page total and the grand total is compared, in
every buffer mode.
Usage: columnscheck.py QXREPORT QXDB WORKDIR"""
import os
import re
import shutil
import sys

from reportchecks import check, finish, page_texts, run, total_bands, write_table

QXREPORT, QXDB, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

# 17 customers in an order of their own; customer 4 has no orders, customer 17 has 75 (over both
# columns of a page and on to the next), the others 1 to 9 (odd and even counts, so that some end on
# a half row).
customers = [("K%03d" % n, "Customer %d" % n) for n in (7, 3, 11, 1, 9, 4, 12, 2, 17, 14, 5, 8, 13, 6, 10, 16, 15)]
orders = []
o = 0
for i, (cust, _) in enumerate(customers):
    count = 0 if cust == "K004" else 75 if cust == "K017" else 1 + (i * 5) % 9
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

# What the printed report must show, in order: each customer, its orders (across: row by row, two
# to a row, the last row of a customer with what is left; down: one by one), its total.
def expected_items(across):
    items = []
    for cust, name in customers:
        items.append(("customer", name))
        mine = [(ordno, amount) for ordno, _, amount in orders_of[cust]]
        if across:
            items += [("row", tuple(mine[k:k + 2])) for k in range(0, len(mine), 2)]
        else:
            items += [("order", (ordno, amount)) for ordno, amount in mine]
        items.append(("total", round(sum(a for _, a in mine), 2)))
    return items


grand = round(sum(a for _, _, a in orders), 2)


def same(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "row":
        return len(a[1]) == len(b[1]) and all(x[0] == y[0] and abs(x[1] - y[1]) < 0.005 for x, y in zip(a[1], b[1]))
    if a[0] == "order":
        return a[1][0] == b[1][0] and abs(a[1][1] - b[1][1]) < 0.005
    if a[0] == "total":
        return abs(a[1] - b[1]) < 0.005
    return a == b


ORDER = re.compile(r"(R\d{4})\s+(-?\d+(?:\.\d+)?)")
page_counts = {}
down_pages_with_two_columns = 0
for orient, mode in [(o, m) for o in ("oHorizontal", "oVertical") for m in ("bfNone", "bfAll", "bfAuto")]:
    across = orient == "oHorizontal"
    expected = expected_items(across)
    form = os.path.join(WORK, "columns-%s-%s.dfm" % (orient, mode))
    with open(form, "w") as f:
        f.write(FORM % {"db": WORK, "mode": mode, "orient": orient, "totals": total_bands(118, "Orders", "AMOUNT")})
    pdf = os.path.join(WORK, "columns-%s-%s.pdf" % (orient, mode))
    mode = "%s %s" % (orient, mode)
    count = int(run([QXREPORT, form, "--pdf", pdf]).split()[0])
    page_counts.setdefault(orient, set()).add(count)
    texts = page_texts(pdf)
    check(len(texts) == count, "%s: pdf pages %d, report pages %d" % (mode, len(texts), count))
    check(count >= 2, "%s: %d pages" % (mode, count))
    seen, grand_seen, repeats = [], None, 0
    for no, page in enumerate(texts, 1):
        page_sum, printed_total, first = 0.0, None, True
        lines = page.splitlines()
        # The left column's order numbers start furthest left; the right column's half a page on.
        starts = [m.start() for line in lines for m in ORDER.finditer(line)]
        left_start = min(starts) if starts else 0
        columns = None  # down: the left and right columns of the block being read, and its lines

        def end_block():
            # Down: the left column is read first, then the right one. A right column is only
            # begun when the left one ran to the foot of the page body, so it is never the longer
            # and the block is the last on its page.
            global columns
            if columns is None:
                return
            left, right, _ = columns
            check(len(right) <= len(left), "%s p%d: right column longer than the left one" % (mode, no))
            seen.extend(("order", x) for x in left + right)
            columns = None
            return bool(right)

        two_columns_ended = False
        for line in lines:
            if not line.strip() or "Orders in columns" in line:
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
                check(not two_columns_ended, "%s p%d: %s below a customer in both columns" % (mode, no, m.group(1)))
                two_columns_ended |= bool(end_block())
                seen.append(("customer", m.group(1)))
                continue
            row = [(m.start(), m.group(1), float(m.group(2))) for m in ORDER.finditer(line)]
            if row:
                first = False
                page_sum += sum(amount_of.get(n, 0) for _, n, _ in row)
                if across:
                    seen.append(("row", tuple((n, a) for _, n, a in row)))
                    continue
                if columns is None:
                    columns = ([], [], [0])
                for start, n, a in row:
                    right = start > left_start + 10
                    check(not (right and not columns[1] and columns[2][0] > 0),
                          "%s p%d: %s starts the right column below the column top" % (mode, no, n))
                    columns[1 if right else 0].append((n, a))
                columns[2][0] += 1
                continue
            m = re.match(r"\s*Customer total\s+(-?\d+\.\d+)", line)
            if m:
                check(not two_columns_ended, "%s p%d: a customer total below both columns" % (mode, no))
                two_columns_ended |= bool(end_block())
                seen.append(("total", float(m.group(1))))
                continue
            m = re.match(r"\s*Page total\s+(-?\d+\.\d+)", line)
            if m:
                two_columns_ended |= bool(end_block())
                printed_total = float(m.group(1))
            m = re.match(r"\s*Grand total\s+(-?\d+\.\d+)", line)
            if m:
                grand_seen = float(m.group(1))
        two_columns_ended |= bool(end_block())
        if not across and two_columns_ended:
            down_pages_with_two_columns += 1
        # The report footer may go to a last page of its own, printed after the last page footer.
        footer_only = no == len(texts) and grand_seen is not None and not starts and printed_total is None
        check(footer_only or printed_total is not None and abs(printed_total - round(page_sum, 2)) < 0.005,
              "%s p%d: page total %s, orders on the page %.2f" % (mode, no, printed_total, page_sum))
    check(repeats >= 1, "%s: no customer header repeated on a new page" % mode)
    check(grand_seen is not None and abs(grand_seen - grand) < 0.005, "%s: grand total %s, expected %.2f"
          % (mode, grand_seen, grand))
    # Compare item by item so that a failure names the first difference.
    for i, (a, b) in enumerate(zip(seen, expected)):
        if not same(a, b):
            check(False, "%s: item %d printed %s, expected %s" % (mode, i, a, b))
            break
    check(len(seen) == len(expected), "%s: %d items printed, %d expected" % (mode, len(seen), len(expected)))
for orient, counts in page_counts.items():
    check(len(counts) == 1, "%s: page counts differ between buffer modes: %s" % (orient, sorted(counts)))
# Customer 17 fills both columns of a page at least once in each buffer mode.
check(down_pages_with_two_columns >= 3, "down: %d pages with a right column" % down_pages_with_two_columns)

finish("columns report: %s pages across and down, %d customers, %d orders"
       % (" and ".join(str(min(c)) for c in page_counts.values()), len(customers), len(orders)))
