#!/bin/bash
# run.sh BUILD_DIR: 3,000 sales in two group levels, then the report bench over them.
set -e
build=$1
work=$build/reports-bench
rm -rf "$work" && mkdir -p "$work"
/usr/bin/python3 - "$work" <<'PY'
import sys, dbf
work = sys.argv[1]
t = dbf.Table(work + "/sales.dbf", "REGION C(8); CITY C(10); ITEM C(10); AMOUNT N(10,2)", codepage="cp1252")
t.open(dbf.READ_WRITE)
for i in range(3000):
    t.append(("R%02d" % (i // 300), "CITY%03d" % (i // 30), "I%05d" % i, round((i * 7) % 1000 / 4.0, 2)))
t.close()
def label(name, left, caption):
    return "      object %s: TQXRptLabel\n        Left = %d\n        Top = 2\n        Width = 100\n        Height = 16\n        Caption = '%s'\n      end\n" % (name, left, caption)
def field(name, left, f):
    return "      object %s: TQXRptField\n        Left = %d\n        Top = 2\n        Width = 100\n        Height = 16\n        DataSet = Sales\n        Datafield = '%s'\n      end\n" % (name, left, f)
def total(name, left, reinit=False):
    return "      object %s: TQXRptSum\n        Left = %d\n        Top = 2\n        Width = 100\n        Height = 16\n        DataSet = Sales\n        DataField = 'AMOUNT'\n        PrintMask = '0.00'\n%s      end\n" % (name, left, "        ReInit = True\n" if reinit else "")
def band(cls, name, top, height, body, extra=""):
    return "    object %s: %s\n      Align = alNone\n      Top = %d\n      Width = 793\n      Height = %d\n%s%s    end\n" % (name, cls, top, height, extra, body)
form = "object BenchForm: TForm\n  object Sales: TQXTable\n    DataSetType = 'BDE Server'\n    DatabaseName = '%s'\n    TableName = 'SALES'\n    OpenMode = omAllAuto\n  end\n  object Rep: TVisualReport\n    DataSet = Sales\n    Detail = Detail0\n    DisplayProgress = False\n" % work
form += band("TQXPageHeader", "PageHeader0", 0, 24, label("Title", 10, "Sales") + "      object PageNo: TQXRptVariable\n        Left = 650\n        Top = 2\n        Width = 60\n        Height = 16\n      end\n")
form += band("TQXGroupHeader", "RegionHeader", 24, 20, field("RegionName", 10, "REGION"), "      Datafield = 'REGION'\n      dataset = Sales\n")
form += band("TQXGroupHeader", "CityHeader", 44, 20, field("CityName", 30, "CITY"), "      Level = 1\n      Datafield = 'CITY'\n      dataset = Sales\n")
form += band("TQXPageDetail", "Detail0", 64, 33, field("ItemF", 60, "ITEM") + field("AmountF", 300, "AMOUNT"))
form += band("TQXGroupFooter", "CityFooter", 97, 20, label("CityL", 60, "City total") + total("CitySum", 300), "      Header = CityHeader\n")
form += band("TQXGroupFooter", "RegionFooter", 117, 20, label("RegionL", 60, "Region total") + total("RegionSum", 300), "      Header = RegionHeader\n")
form += band("TQXPageFooter", "PageFooter0", 137, 20, label("PageL", 60, "Page total") + total("PageSum", 300, True))
form += band("TQXReportFooter", "ReportFooter0", 157, 20, label("GrandL", 60, "Grand total") + total("GrandSum", 300))
form += "  end\nend\n"
open(work + "/bench.dfm", "w").write(form)
PY
"$build/bin/reportbench" "$work/bench.dfm" "$work/bench.pdf"
