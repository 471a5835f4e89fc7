#!/usr/bin/python3
"""Saves a grouped report of a DBF table with qxreport as a BIFF4 worksheet, an HTML page, a text
file and a page metafile, and reads each back with programs of its own: xlrd (BIFF version 40,
every city beside its amount, column widths of pixels x 40, code page 1252 texts), the CSV
conversions of LibreOffice Calc and Gnumeric (the same texts), LibreOffice Writer's PDF of the RTF
document read by pdftotext, wmf2svg (the document's pictures), html5lib (cell texts, spans, the
declared character set), Chromium's picture of the page (kept in test-pictures/ beside WORKDIR),
djpeg (the bar code pictures), Inkscape, emf2svg and LibreOffice Draw (the metafile's texts). A
reader that is not installed is skipped with a message. Usage: exportcheck.py QXREPORT WORKDIR"""
import csv
import glob
import os
import re
import shutil
import subprocess
import sys
from xml.etree import ElementTree

from reportchecks import check, failures, run, write_table

QXREPORT, WORK = sys.argv[1], sys.argv[2]
shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)

REGIONS = [("EAST", 60), ("NORTH", 40), ("WEST", 50)]
rows = []
n = 0
for region, count in REGIONS:
    for _ in range(count):
        rows.append((region, "C%d" % n, round(2.5 * n + 0.25, 2)))
        n += 1
write_table(os.path.join(WORK, "sales.dbf"), "REGION C(8); CITY C(10); AMOUNT N(10,2)", rows)
amount_of = {city: "%.2f" % amount for _, city, amount in rows}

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
    object PageHeader0: TQXPageHeader
      Align = alNone
      Width = 793
      Height = 30
      object Title: TQXRptLabel
        Left = 10
        Top = 4
        Width = 200
        Height = 18
        Caption = 'Caf'#233' <sales>; '#8364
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
        Width = 320
        Height = 18
        DataSet = Sales
        Datafield = 'REGION'
      end
    end
    object Detail0: TQXPageDetail
      Align = alNone
      Top = 54
      Width = 793
      Height = 30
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
      object CityCode: TQXBarCode
        Left = 450
        Top = 0
        Width = 150
        Height = 28
        BarCodeType = btCODE39
        DataSet = Sales
        DataField = 'CITY'
      end
    end
    object PageFooter0: TQXPageFooter
      Align = alNone
      Top = 84
      Width = 793
      Height = 24
      object PageLabel: TQXRptLabel
        Left = 40
        Top = 4
        Width = 120
        Height = 18
        Caption = 'Page end'
      end
    end
  end
end
"""
form = os.path.join(WORK, "sales.dfm")
with open(form, "w") as f:
    f.write(FORM % {"db": WORK})

xls, htm, txt, wmf, rtf = (os.path.join(WORK, n) for n in ("sales.xls", "sales.htm", "sales.txt", "page2", "sales"))
out = run([QXREPORT, form, "--xls", xls, "--html", htm, "--txt", txt, "--wmf", "2", wmf, "--rtf", rtf])
pages = int(out.split()[0])
check(pages >= 3, "the report has several pages (%d)" % pages)
TITLE = "Caf\u00e9 <sales>; \u20ac"
# Programs that keep settings keep them under the work folder.
HOME_ENV = dict(os.environ, HOME=os.path.join(WORK, "home"))
PICTURES = os.path.join(os.path.dirname(os.path.abspath(WORK)), "test-pictures")
os.makedirs(PICTURES, exist_ok=True)


def have(program):
    if shutil.which(program):
        return True
    print("SKIP: %s is not installed" % program)
    return False


def check_sheet_rows(sheet_rows, reader):
    """The sheet's rows as a reader shows them (lists of cell texts): the title once a page, in code
    page 1252, and every city in a row of its own beside its amount."""
    seen = {}
    titles = 0
    for values in sheet_rows:
        titles += TITLE in values
        for v in values:
            if v in amount_of:
                seen[v] = values
    check(titles == pages, "%s: the title on each page, in code page 1252 (%d of %d)" % (reader, titles, pages))
    check(len(seen) == len(amount_of), "%s: every city in the sheet (%d of %d)" % (reader, len(seen), len(amount_of)))
    check(all(amount_of[c] in v for c, v in seen.items()), "%s: each city beside its amount" % reader)


def csv_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return [[v.strip() for v in r] for r in csv.reader(f)]


# ---- BIFF4 through xlrd ----
try:
    import xlrd
except ImportError:
    xlrd = None
    print("SKIP: python3-xlrd is not installed")
if xlrd:
    book = xlrd.open_workbook(xls, formatting_info=True)
    check(book.biff_version == 40, "BIFF version %s" % book.biff_version)
    sheet = book.sheet_by_index(0)
    check_sheet_rows([[str(v) for v in sheet.row_values(r)] for r in range(sheet.nrows)], "xlrd")
    # Columns at 10, 40, 300, 450, 650: widths 30, 260, 150, 200 and the page number's 60 pixels.
    widths = [sheet.colinfo_map[c].width for c in range(5)]
    check(widths == [1200, 10400, 6000, 8000, 2400], "column widths %s" % widths)
    empty = [r for r in range(sheet.nrows) if not any(str(v) for v in sheet.row_values(r))]
    check(not empty, "no empty sheet rows (%s)" % empty[:5])

# ---- BIFF4 through LibreOffice Calc ----
if have("soffice"):
    conv = os.path.join(WORK, "calc")
    # Comma separated, double quotes, UTF-8 (76).
    subprocess.run(["soffice", "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                    "--outdir", conv, xls], env=HOME_ENV, capture_output=True, timeout=180)
    csvs = glob.glob(os.path.join(conv, "*.csv"))
    check(len(csvs) == 1, "Calc converted the sheet")
    if csvs:
        check_sheet_rows(csv_rows(csvs[0]), "Calc")

# ---- BIFF4 through Gnumeric ----
if have("ssconvert"):
    gnumeric = os.path.join(WORK, "gnumeric.csv")
    subprocess.run(["ssconvert", "--export-type=Gnumeric_stf:stf_csv", xls, gnumeric], env=HOME_ENV,
                   capture_output=True, timeout=180)
    check(os.path.exists(gnumeric), "Gnumeric converted the sheet")
    if os.path.exists(gnumeric):
        check_sheet_rows(csv_rows(gnumeric), "Gnumeric")

# ---- HTML through html5lib ----
try:
    import html5lib
except ImportError:
    html5lib = None
    print("SKIP: python3-html5lib is not installed")
if html5lib:
    raw = open(htm, "rb").read()
    doc = html5lib.parse(raw, namespaceHTMLElements=False)
    check(doc.find("head/meta").get("content") == "text/html; charset=utf-8", "UTF-8 declared")
    check((doc.find("head/title").text or "") == "", "empty title")
    table = doc.find("body/table")
    trs = table.findall("tbody/tr")
    widths = [int(td.get("width")) for td in trs[0].findall("td")]
    check(widths == [30, 260, 150, 200, 60], "width row %s" % widths)
    cities = {}
    titles = 0
    spans = set()
    for tr in trs[1:]:
        texts = ["".join(td.itertext()).strip() for td in tr.findall("td")]
        titles += TITLE in texts
        for td in tr.findall("td"):
            if td.get("colspan"):
                spans.add("".join(td.itertext()).strip())
        if len(texts) > 2 and texts[1] in amount_of:
            cities[texts[1]] = texts
    check(titles == pages, "the title's characters survive the page (%d of %d)" % (titles, pages))
    check(len(cities) == len(rows), "every city in its own table row (%d)" % len(cities))
    check(all(v[2] == amount_of[c] for c, v in cities.items()), "each amount in the cell after its city")
    check("EAST" in spans, "the wide region field spans columns (%s)" % sorted(spans)[:5])
    imgs = doc.findall(".//img")
    check(len(imgs) == len(rows), "a picture per bar code printed (%d)" % len(imgs))
    check(all(i.get("src").startswith("sales_img/Img") for i in imgs), "pictures in sales_img/")
    if have("djpeg"):
        bad = [i.get("src") for i in imgs
               if subprocess.run(["djpeg", "-pnm", "-outfile", os.devnull, os.path.join(WORK, i.get("src"))],
                                 capture_output=True).returncode != 0]
        check(not bad, "djpeg reads every picture (%s)" % bad[:3])

# ---- HTML through Chromium ----
if have("chromium"):
    # The page as a browser lays it out, kept for a person to look at; checked for the table drawn
    # as the page asks: dark text and borders centred across about the columns' 700 pixels, down
    # the whole window (the table is longer than the window).
    shot = os.path.join(PICTURES, "reports_export_html.png")
    if os.path.exists(shot):
        os.remove(shot)
    subprocess.run(["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--hide-scrollbars", "--force-device-scale-factor=1", "--window-size=1000,800",
                    "--user-data-dir=" + os.path.join(WORK, "chromium"), "--screenshot=" + shot,
                    "file://" + os.path.abspath(htm)], env=HOME_ENV, capture_output=True, timeout=120)
    check(os.path.exists(shot), "Chromium took a picture of the page")
    if os.path.exists(shot):
        from PIL import Image
        picture = Image.open(shot).convert("L")
        width, height = picture.size
        dark = picture.point(lambda v: 255 if v < 96 else 0)
        box = dark.getbbox()
        check(box is not None, "the picture is not blank")
        if box:
            left, top, right, bottom = box
            check(abs(left + right - width) < 40 and 650 < right - left < 800,
                  "the table spans the columns' width in the middle (%s)" % (box,))
            check(top < 60 and bottom > height - 60, "the table runs down the window (%s)" % (box,))
            inked = sum(1 for v in dark.getdata() if v) / float(width * height)
            check(0.02 < inked < 0.5, "texts and borders, not a dark page (%.3f of the picture)" % inked)

# ---- The text file ----
lines = open(txt, "rb").read().decode("utf-8").split("\r\n")
check(lines[-1] == "", "lines end with CR LF")
city_lines = [l for l in lines if l[5:48].strip() in amount_of]
check(len(city_lines) == len(rows), "a line per city (%d)" % len(city_lines))
check(all(l[48:73].strip() == amount_of[l[5:48].strip()] for l in city_lines), "amounts right-aligned in column 3")
check(all(l[48:73].endswith(amount_of[l[5:48].strip()]) for l in city_lines), "amounts end at their column's end")

# ---- RTF through LibreOffice Writer and libwmf ----
doc = open(rtf + ".rtf", "rb").read().decode("latin-1")
check(doc.startswith("{\\rtf1\\ansi\r\r\n{\\fonttbl"), "sales.rtf begins as an RTF document")
check(doc.count("\\page ") == pages - 1, "a page break between pages (%d)" % doc.count("\\page "))
if have("soffice") and have("pdftotext"):
    writer = os.path.join(WORK, "writer")
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", writer, rtf + ".rtf"],
                   env=HOME_ENV, capture_output=True, timeout=180)
    pdf = os.path.join(writer, "sales.pdf")
    check(os.path.exists(pdf), "Writer converted the document")
    if os.path.exists(pdf):
        texts = run(["pdftotext", "-raw", pdf, "-"]).split("\f")
        texts = [t for t in texts if t.strip()]
        check(len(texts) == pages, "Writer shows %d pages of %d" % (len(texts), pages))
        check(all(TITLE in t for t in texts), "the title on every page")
        words = set(" ".join(texts).split())
        check(all(c in words and amount_of[c] in words for c in amount_of), "every city and amount in Writer's pages")
pictures = re.findall(r"\\pict\\wmetafile8 \r\n((?:[0-9A-F]+\r\n)+)\}", doc)
check(len(pictures) == len(rows), "a picture per bar code printed (%d)" % len(pictures))
if pictures and have("wmf2svg"):
    for k in (0, len(pictures) - 1):
        pict = os.path.join(WORK, "pict%d.wmf" % k)
        with open(pict, "wb") as f:
            f.write(bytes.fromhex(pictures[k].replace("\r\n", "")))
        p = subprocess.run(["wmf2svg", "-o", pict + ".svg", pict], capture_output=True)
        svg = open(pict + ".svg").read() if p.returncode == 0 and os.path.exists(pict + ".svg") else ""
        check(svg.count("<rect") > 10, "wmf2svg draws the bars of picture %d" % k)

# ---- The page metafile through Inkscape, emf2svg and LibreOffice Draw ----
data = open(wmf + ".wmf", "rb").read()
check(data[40:44] == b" EMF", "page2.wmf holds an enhanced metafile")
if have("inkscape"):
    # Inkscape picks its reader by the extension.
    emf = os.path.join(WORK, "page2.emf")
    shutil.copy(wmf + ".wmf", emf)
    svg = os.path.join(WORK, "page2.svg")
    subprocess.run(["inkscape", "--export-type=svg", "--export-filename=" + svg, emf],
                   capture_output=True, timeout=180, env=HOME_ENV)
    text = open(svg, encoding="utf-8", errors="replace").read() if os.path.exists(svg) else ""
    check("Page end" in text, "Inkscape reads the page's texts")
if have("emf2svg-conv"):
    svg = os.path.join(WORK, "page2.emf2svg.svg")
    subprocess.run(["emf2svg-conv", "-i", wmf + ".wmf", "-o", svg], capture_output=True, timeout=60)
    check(os.path.exists(svg), "emf2svg converted page 2")
    if os.path.exists(svg):
        texts = "".join(ElementTree.parse(svg).getroot().itertext())
        check(TITLE in texts and "Page end" in texts, "emf2svg reads page 2 with its texts")
        words = set(texts.split())
        check(sum(1 for c in amount_of if c in words and amount_of[c] in words) > 10,
              "emf2svg shows the page's cities and amounts")
if have("soffice") and have("pdftotext"):
    draw = os.path.join(WORK, "draw")
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", draw, wmf + ".wmf"],
                   env=HOME_ENV, capture_output=True, timeout=180)
    pdf = os.path.join(draw, "page2.pdf")
    text = run(["pdftotext", pdf, "-"]) if os.path.exists(pdf) else ""
    check(TITLE in text and "Page end" in text, "LibreOffice Draw reads page 2 with its texts")

if failures:
    raise SystemExit("%d checks failed" % len(failures))
print("exports: %d pages checked" % pages)
