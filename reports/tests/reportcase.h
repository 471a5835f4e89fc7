// The fixture of the report cases: a DBF table of sales (region, city, amount) in a scratch
// folder, a form holding a report over it, and readers of the texts a page draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/qxtable.h"
#include "datatestutil.h"
#include "db/fields.h"
#include "reports/qxcomps.h"
#include "reports/visrep.h"
#include "ui/forms.h"

namespace qxreporttest {

using namespace qxreports;

struct TSale {
  std::string Region, City;
  double Amount;
};

// 25 sales in three regions, sorted by region.
inline std::vector<TSale> DefaultSales() {
  std::vector<TSale> S;
  const char* Regions[] = {"EAST", "NORTH", "WEST"};
  int Counts[] = {9, 7, 9};
  int n = 0;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < Counts[r]; ++i, ++n) S.push_back({Regions[r], "C" + std::to_string(n), 10.25 * (n + 1)});
  return S;
}

// A text drawn on a page: position and text.
struct TDrawnText {
  int X, Y;
  std::string Text;
};

// The texts of a page's display list, in drawing order.
inline std::vector<TDrawnText> TextsOf(const TDisplayList& L) {
  std::vector<TDrawnText> Out;
  for (const TDisplayItem& I : L.Items())
    if (I.Kind == TDisplayItem::dkGlyphs) Out.push_back({I.Points[0].X, I.Points[0].Y, I.Text});
  return Out;
}

// The standard output of a command (poppler's tools read the printed PDFs).
inline std::string RunCommand(const std::string& Command) {
  std::string Out;
  std::unique_ptr<FILE, int (*)(FILE*)> P(popen(Command.c_str(), "r"), pclose);
  if (!P) return Out;
  char Buf[256];
  while (fgets(Buf, sizeof Buf, P.get())) Out += Buf;
  return Out;
}

class ReportCase : public qxdatatest::DataSetCase {
 protected:
  void SetUp() override {
    DataSetCase::SetUp();
    Host = new TForm(nullptr, 0);
    Host->SetName("SalesForm");
  }
  // A fresh form for the next round of a table of cases.
  void NewHost() {
    Host->Free();
    Host = new TForm(nullptr, 0);
    Host->SetName("SalesForm");
  }
  void TearDown() override {
    Host->Free();
    DataSetCase::TearDown();
  }

  void MakeSales(const std::vector<TSale>& Rows, const std::string& Table = "SALES") {
    MakeTable(
        Table,
        [](TFieldDefs* D) {
          D->Clear();
          D->Add("REGION", ftString, 8);
          D->Add("CITY", ftString, 10);
          D->Add("AMOUNT", ftFloat);
        },
        [&] {
          std::vector<std::vector<Variant>> V;
          for (const TSale& S : Rows) V.push_back({Variant(S.Region), Variant(S.City), Variant(S.Amount)});
          return V;
        }());
  }

  TQXTable* OpenSales(const std::string& Table = "SALES") {
    auto* T = new TQXTable(Host);
    T->SetName("Sales");
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    T->Open();
    return T;
  }

  template <class B>
  B* AddBand(TVisualReport* R, int Top, int Height, const std::string& Name) {
    auto* Band = new B(Host);
    Band->SetName(Name);
    Band->SetParent(R);
    Band->SetAlign(alNone);
    Band->SetBounds(0, Top, R->PageWidth(), Height);
    return Band;
  }

  TQXRptField* AddField(TRptPanel* Band, TQXDataset* D, const std::string& Field, int Left, int Width,
                        const std::string& Name) {
    auto* F = new TQXRptField(Host);
    F->SetName(Name);
    F->SetParent(Band);
    F->SetBounds(Left, 2, Width, 16);
    F->SetDataSet(D);
    F->SetDatafield(Field);
    return F;
  }

  TQXRptSum* AddSum(TRptPanel* Band, TQXDataset* D, int Left, const std::string& Name, bool ReInit = false) {
    auto* S = new TQXRptSum(Host);
    S->SetName(Name);
    S->SetParent(Band);
    S->SetBounds(Left, 2, 100, 16);
    S->SetDataSet(D);
    S->SetDataField("AMOUNT");
    S->SetPrintMask("0.00");
    S->SetReInit(ReInit);
    return S;
  }

  TQXRptLabel* AddLabel(TRptPanel* Band, const std::string& Caption, int Left, const std::string& Name) {
    auto* L = new TQXRptLabel(Host);
    L->SetName(Name);
    L->SetParent(Band);
    L->SetBounds(Left, 2, 120, 16);
    L->SetCaption(Caption);
    return L;
  }

  // The report of the sales: page header with a page number, a group per region with a
  // total, the detail, a page footer with a page total (ReInit) and a report footer total.
  TVisualReport* SalesReport(TQXTable* T, bool WithGroups = true) {
    auto* R = new TVisualReport(Host);
    R->SetName("VisualReport");
    R->SetParent(Host);
    R->SetDataSet(T);
    R->SetDisplayProgress(false);
    auto* PH = PageHeaderBand = AddBand<TQXPageHeader>(R, 0, 30, "PageHeader0");
    AddLabel(PH, "Sales", 10, "Title");
    auto* PN = new TQXRptVariable(Host);
    PN->SetName("PageNo");
    PN->SetParent(PH);
    PN->SetBounds(600, 2, 60, 16);
    if (WithGroups) {
      GroupHeader = AddBand<TQXGroupHeader>(R, 30, 24, "RegionHeader");
      GroupHeader->Setdataset(T);
      GroupHeader->SetDatafield("REGION");
      AddField(GroupHeader, T, "REGION", 10, 100, "RegionName");
    }
    Detail = AddBand<TQXPageDetail>(R, 54, 20, "PageDetail0");
    R->SetDetail(Detail);
    AddField(Detail, T, "CITY", 40, 100, "CityField");
    auto* Amount = AddField(Detail, T, "AMOUNT", 200, 100, "AmountField");
    Amount->SetAlignment(taRightJustify);
    if (WithGroups) {
      GroupFooter = AddBand<TQXGroupFooter>(R, 74, 24, "RegionFooter");
      GroupFooter->SetHeader(GroupHeader);
      AddLabel(GroupFooter, "Group total", 40, "GroupLabel");
      GroupSum = AddSum(GroupFooter, T, 200, "GroupSum");
    }
    PageFooterBand = AddBand<TQXPageFooter>(R, 98, 24, "PageFooter0");
    AddLabel(PageFooterBand, "Page total", 40, "PageLabel");
    PageSum = AddSum(PageFooterBand, T, 200, "PageSum", true);
    ReportFooterBand = AddBand<TQXReportFooter>(R, 122, 24, "ReportFooter0");
    AddLabel(ReportFooterBand, "Grand total", 40, "GrandLabel");
    GrandSum = AddSum(ReportFooterBand, T, 200, "GrandSum");
    return R;
  }

  TForm* Host = nullptr;
  TQXGroupHeader* GroupHeader = nullptr;
  TQXGroupFooter* GroupFooter = nullptr;
  TQXPageDetail* Detail = nullptr;
  TQXPageHeader* PageHeaderBand = nullptr;
  TQXPageFooter* PageFooterBand = nullptr;
  TQXReportFooter* ReportFooterBand = nullptr;
  TQXRptSum *GroupSum = nullptr, *PageSum = nullptr, *GrandSum = nullptr;
};

} // namespace qxreporttest
