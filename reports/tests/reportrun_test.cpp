// The report run over a DBF table: group, page and report totals on the pages drawn in every
// buffer mode, page breaks by detail limits and groups, page files, the detail band that
// never fits, and golden dumps of the pages.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "reportcase.h"
#include "reports/pageform.h"
#include "reports/rptmsg.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"
#include "rtl/sysutils.h"

namespace qxreporttest {
namespace {

std::string Money(double V) { return FormatFloat("0.00", V); }

// What one page shows: detail amounts, group totals, page total.
struct TPageTexts {
  std::vector<std::string> Cities;
  std::vector<double> Amounts;
  std::vector<std::string> GroupTotals;
  std::string PageTotal, GrandTotal;
};

TPageTexts Read(const TDisplayList& L) {
  TPageTexts P;
  auto T = TextsOf(L);
  for (size_t i = 0; i < T.size(); ++i) {
    const std::string& S = T[i].Text;
    bool HasNext = i + 1 < T.size();
    if (S.size() > 1 && S[0] == 'C' && std::isdigit(uint8_t(S[1])) && HasNext) {
      P.Cities.push_back(S);
      P.Amounts.push_back(StrToFloat(Trim(T[i + 1].Text)));
    } else if (S == "Group total" && HasNext) {
      P.GroupTotals.push_back(T[i + 1].Text);
    } else if (S == "Page total" && HasNext) {
      P.PageTotal = T[i + 1].Text;
    } else if (S == "Grand total" && HasNext) {
      P.GrandTotal = T[i + 1].Text;
    }
  }
  return P;
}

using ReportRun = ReportCase;

// 120 sales in three regions: groups break across pages; every total drawn equals the sum of
// what it stands for, whichever way pages are buffered and in whatever order they are shown.
TEST_P(ReportRun, TotalsEqualTheirDetailsInEveryBufferMode) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 120; ++i)
    Sales.push_back({i < 50 ? "EAST" : i < 75 ? "NORTH" : "WEST", "C" + std::to_string(i), 1.25 * (i % 17) + i});
  MakeSales(Sales);
  std::map<std::string, double> ByRegion;
  double Grand = 0;
  for (const TSale& S : Sales) ByRegion[S.Region] += S.Amount, Grand += S.Amount;

  for (TBufferType Mode : {bfNone, bfAll, bfAuto}) {
    SCOPED_TRACE(int(Mode));
    TQXTable* T = OpenSales();
    TVisualReport* R = SalesReport(T);
    R->SetBufferOption(Mode);
    R->Preview();
    ASSERT_GT(R->TotalPages(), 2);
    std::vector<int> Order;
    for (int p = R->TotalPages(); p >= 1; --p) Order.push_back(p); // last page first, then back
    std::map<int, TPageTexts> Pages;
    for (int p : Order) Pages[p] = Read(R->Page(p));
    std::vector<std::string> Groups;
    int Seen = 0;
    for (auto& [No, P] : Pages) {
      double Sum = 0;
      for (double A : P.Amounts) Sum += A;
      EXPECT_EQ(P.PageTotal, Money(Sum)) << "page " << No;
      for (const std::string& G : P.GroupTotals) Groups.push_back(G);
      for (const std::string& C : P.Cities) EXPECT_EQ(C, "C" + std::to_string(Seen++)) << "page " << No;
      if (No == R->TotalPages())
        EXPECT_EQ(P.GrandTotal, Money(Grand));
      else
        EXPECT_EQ(P.GrandTotal, "");
    }
    EXPECT_EQ(Seen, 120);
    EXPECT_EQ(Groups,
              (std::vector<std::string>{Money(ByRegion["EAST"]), Money(ByRegion["NORTH"]), Money(ByRegion["WEST"])}));
    NewHost();
  }
}

// bfNone keeps no page files; bfAuto keeps the pages up to the one shown; bfAll every page.
// Files live in the report's private folder and go with the report.
TEST_P(ReportRun, PageFilesFollowTheBufferMode) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 400; ++i) Sales.push_back({"R" + std::to_string(i / 40), "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  std::string Folder;
  for (TBufferType Mode : {bfNone, bfAuto, bfAll}) {
    SCOPED_TRACE(int(Mode));
    TQXTable* T = OpenSales();
    TVisualReport* R = SalesReport(T);
    R->SetBufferOption(Mode);
    R->Preview();
    int Total = R->TotalPages();
    ASSERT_GE(Total, 7);
    R->Page(5);
    R->Page(3);
    size_t Files = R->PageFiles().size();
    if (Mode == bfNone) EXPECT_EQ(Files, 0u);
    if (Mode == bfAuto) EXPECT_EQ(Files, 5u);
    if (Mode == bfAll) EXPECT_EQ(Files, size_t(Total));
    if (Mode == bfAuto) {
      R->Page(7);
      EXPECT_EQ(R->PageFiles().size(), 7u);
    }
    Folder = R->TempFolder();
    struct stat St;
    ASSERT_EQ(stat(Folder.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u);
    for (const std::string& F : R->PageFiles()) EXPECT_EQ(F.rfind(Folder + "/VR", 0), 0u) << F;
    // A file someone else put into the folder is not the report's to delete.
    std::ofstream(Folder + "/other.txt") << "x";
    NewHost();
    EXPECT_TRUE(std::filesystem::exists(Folder + "/other.txt"));
    std::filesystem::remove_all(Folder);
  }
}

// FixedDetails 10 over 25 records: 10, 10 and 5 details; the page footer of the short last
// page is pushed down as if the missing rows were there.
TEST_P(ReportRun, FixedDetailsFillPagesAndPushTheFooterDown) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 25; ++i) Sales.push_back({"ALL", "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  R->SetFixedDetails(10);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  std::vector<int> FooterY;
  for (int p = 1; p <= 3; ++p) {
    auto P = Read(R->Page(p));
    EXPECT_EQ(P.Cities.size(), p < 3 ? 10u : 5u);
    for (const auto& X : TextsOf(R->Page(p)))
      if (X.Text == "Page total") FooterY.push_back(X.Y);
  }
  ASSERT_EQ(FooterY.size(), 3u);
  EXPECT_EQ(FooterY[0], FooterY[1]);
  EXPECT_EQ(FooterY[2], FooterY[0]);
}

// MaxDetails 5: a break after every fifth detail.
TEST_P(ReportRun, MaxDetailsBreaksPages) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 12; ++i) Sales.push_back({"ALL", "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  R->SetMaxDetails(5);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  EXPECT_EQ(Read(R->Page(1)).Cities.size(), 5u);
  EXPECT_EQ(Read(R->Page(2)).Cities.size(), 5u);
  EXPECT_EQ(Read(R->Page(3)).Cities.size(), 2u);
}

// A group with NewPage starts every value on a page of its own.
TEST_P(ReportRun, NewPageGroupsStartOnTheirOwnPage) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  GroupHeader->SetNewPage(true);
  R->SetBufferOption(bfAll);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  const char* Firsts[] = {"C0", "C9", "C16"};
  for (int p = 1; p <= 3; ++p) {
    auto P = Read(R->Page(p));
    ASSERT_FALSE(P.Cities.empty());
    EXPECT_EQ(P.Cities.front(), Firsts[p - 1]);
    EXPECT_EQ(P.GroupTotals.size(), 1u);
  }
}

// A detail band taller than the page body stops the run, in one column and in columns across
// and down; preview and print say so instead of answering with a report that lost its records.
TEST_P(ReportRun, ADetailTallerThanTheBodyIsAnError) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  Detail->SetHeight(R->PageHeight() + 10);
  struct {
    int Columns;
    TColumnOrientation Orientation;
  } Layouts[] = {{1, oHorizontal}, {2, oHorizontal}, {2, oVertical}};
  for (const auto& L : Layouts) {
    SCOPED_TRACE(std::to_string(L.Columns) + (L.Orientation == oVertical ? " down" : " across"));
    Detail->SetColumns(L.Columns);
    Detail->SetColumnOrientation(L.Orientation);
    try {
      R->Preview();
      ADD_FAILURE() << "no error";
    } catch (const EReportError& E) { EXPECT_EQ(E.Message, ReportMsg(msgDetailNeverFits)); }
    EXPECT_TRUE(R->DetailNeverFits());
    EXPECT_THROW(R->Print(), EReportError);
  }
}

// A data set marked 692 with ROW and COL: each change of the pair starts a page, the first
// record does not.
TEST_P(ReportRun, RowAndColumnFieldsBreakPages) {
  MakeTable("POS",
            [](TFieldDefs* D) {
              D->Clear();
              D->Add("ROW", ftInteger);
              D->Add("COL", ftInteger);
              D->Add("CITY", ftString, 10);
              D->Add("AMOUNT", ftFloat);
              D->Add("REGION", ftString, 8);
            },
            {{Variant(1), Variant(1), Variant("C0"), Variant(1.0), Variant("A")},
             {Variant(1), Variant(1), Variant("C1"), Variant(2.0), Variant("A")},
             {Variant(1), Variant(2), Variant("C2"), Variant(3.0), Variant("A")},
             {Variant(2), Variant(2), Variant("C3"), Variant(4.0), Variant("A")}});
  TQXTable* T = OpenSales("POS");
  T->SetTag(692);
  TVisualReport* R = SalesReport(T);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  EXPECT_EQ(Read(R->Page(1)).Cities, (std::vector<std::string>{"C0", "C1"}));
  EXPECT_EQ(Read(R->Page(2)).Cities, (std::vector<std::string>{"C2"}));
  EXPECT_EQ(Read(R->Page(3)).Cities, (std::vector<std::string>{"C3"}));
}

// Golden dumps of the grouped report's pages: a change in what a page draws shows up here.
// QX_UPDATE_GOLDEN=1 writes them anew.
TEST_P(ReportRun, GroupedPagesMatchTheirGoldenDumps) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  GroupHeader->SetPaintnewPage(true);
  R->SetMaxDetails(10);
  R->SetBufferOption(bfAll);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  for (int p = 1; p <= 3; ++p) {
    std::string Dump = R->Page(p).Dump();
    std::string Golden = std::string(QXREPORT_SOURCE_DIR) + "/tests/data/grouped-page" + std::to_string(p) + ".txt";
    if (getenv("QX_UPDATE_GOLDEN")) std::ofstream(Golden, std::ios::binary) << Dump;
    std::ifstream In(Golden, std::ios::binary);
    std::stringstream Want;
    Want << In.rdbuf();
    EXPECT_EQ(Dump, Want.str()) << "page " << p;
  }
}

// Totals over a field by mode; a total with an expression-free field sum; an empty total.
TEST_P(ReportRun, TotalsFollowTheirCalculationMode) {
  struct {
    TCalMode Mode;
    std::vector<double> Values;
    std::string Text;
  } Cases[] = {{cmMin, {5, 3, 8}, "3.00"},  {cmMax, {-5, -3, -8}, "-3.00"}, {cmSum, {1.5, 2.25}, "3.75"},
               {cmAverage, {}, "0.00"},     {cmAverage, {1, 2, 6}, "3.00"}, {cmMin, {}, "10000000000000000.00"},
               {cmCount, {4, 4, 4}, "3.00"}};
  int n = 0;
  for (auto& C : Cases) {
    std::vector<TSale> Rows;
    for (double V : C.Values) Rows.push_back({"R", "C", V});
    std::string Table = "T" + std::to_string(n++);
    MakeSales(Rows, Table);
    TQXTable* T = OpenSales(Table);
    auto* R = new TVisualReport(Host);
    auto* S = new TQXRptSum(Host);
    S->SetDataSet(T);
    S->SetDataField("AMOUNT");
    S->SetPrintMask("0.00");
    S->SetCalMode(C.Mode);
    R->ResetSum(S);
    for (T->First(); !T->Eof(); T->Next()) R->AccumulateSum(S);
    EXPECT_EQ(S->GetPrintText(), C.Text) << int(C.Mode);
    NewHost();
  }
}

// A memo of 100 lines printing all of them in the detail band continues over pages: every
// line once, in order, each continuation below the page header, a frame on every page.
TEST_P(ReportRun, AMemoOfAHundredLinesFlowsOverPagesWithItsFrame) {
  MakeSales({{"A", "C0", 1}});
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  auto* M = new TQXRptMemo(Host);
  M->SetParent(Detail);
  M->SetBounds(400, 2, 300, 16);
  for (int i = 0; i < 100; ++i) M->Lines()->Add("Line " + std::to_string(i));
  R->SetBufferOption(bfAll);
  R->Preview();
  ASSERT_GE(R->TotalPages(), 2);
  std::vector<std::string> Lines;
  for (int p = 1; p <= R->TotalPages(); ++p) {
    const TDisplayList& L = R->Page(p);
    int Frames = 0, FirstLineY = -1;
    for (const TDisplayItem& I : L.Items()) {
      if (I.Kind == TDisplayItem::dkFigure && I.Fig.Kind == TFigureKind::Rectangle && I.Brush.Style == bsClear)
        ++Frames;
      if (I.Kind == TDisplayItem::dkGlyphs && I.Text.rfind("Line ", 0) == 0) {
        if (FirstLineY < 0) FirstLineY = I.Points[0].Y;
        Lines.push_back(I.Text);
      }
    }
    if (FirstLineY < 0) continue;
    EXPECT_EQ(Frames, 1) << "page " << p;
    if (p > 1) EXPECT_GT(FirstLineY, 30) << "page " << p; // below the 30-pixel page header
  }
  ASSERT_EQ(Lines.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Lines[i], "Line " + std::to_string(i));
  std::string Golden = std::string(QXREPORT_SOURCE_DIR) + "/tests/data/memo-page2.txt";
  std::string Dump = R->Page(2).Dump();
  if (getenv("QX_UPDATE_GOLDEN")) std::ofstream(Golden, std::ios::binary) << Dump;
  std::ifstream In(Golden, std::ios::binary);
  std::stringstream Want;
  Want << In.rdbuf();
  EXPECT_EQ(Dump, Want.str());
}

// A coloured, framed detail band holding a memo over pages: on every page the band covers, in
// every buffer mode, one filled frame lies under the memo's lines (drawn before them) and reaches
// below the last of them.
TEST_P(ReportRun, AGrowingBandIsFramedAndFilledOnEveryPageItCovers) {
  MakeSales({{"A", "C0", 1}});
  for (TBufferType Mode : {bfNone, bfAll, bfAuto}) {
    SCOPED_TRACE(int(Mode));
    NewHost();
    TQXTable* T = OpenSales();
    TVisualReport* R = SalesReport(T, false);
    Detail->SetColor(clYellow);
    Detail->SetBorderStyle(psSolid);
    auto* M = new TQXRptMemo(Host);
    M->SetParent(Detail);
    M->SetBounds(400, 2, 300, 16);
    M->SetColor(clYellow);
    for (int i = 0; i < 150; ++i) M->Lines()->Add("Line " + std::to_string(i));
    R->SetBufferOption(Mode);
    R->Preview();
    ASSERT_GE(R->TotalPages(), 3);
    int Pages = 0;
    for (int p = 1; p <= R->TotalPages(); ++p) {
      const TDisplayList& L = R->Page(p);
      int Frames = 0, FrameBottom = -1, LastLine = -1;
      bool LineBeforeFrame = false;
      for (const TDisplayItem& I : L.Items()) {
        if (I.Kind == TDisplayItem::dkFigure && I.Fig.Kind == TFigureKind::Rectangle && I.Brush.Style == bsSolid &&
            I.Brush.Color == clYellow) {
          ++Frames;
          FrameBottom = I.Fig.Frame.Bottom;
        }
        if (I.Kind == TDisplayItem::dkGlyphs && I.Text.rfind("Line ", 0) == 0) {
          LineBeforeFrame |= Frames == 0;
          LastLine = std::max(LastLine, I.Points[0].Y);
        }
      }
      if (LastLine < 0) continue;
      ++Pages;
      EXPECT_EQ(Frames, 1) << "page " << p;
      EXPECT_FALSE(LineBeforeFrame) << "page " << p;
      EXPECT_GT(FrameBottom, LastLine) << "page " << p;
    }
    EXPECT_EQ(Pages, R->TotalPages());
  }
}

// The preview links a lone group footer to the lone group header: its totals print per group.
TEST_P(ReportRun, ThePreviewLinksTheLoneGroupFooter) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  GroupFooter->SetHeader(nullptr);
  GroupHeader->Group()->SetFooterPanel(nullptr);
  R->Preview();
  EXPECT_EQ(GroupFooter->Header(), GroupHeader);
  std::vector<std::string> Totals;
  for (int p = 1; p <= R->TotalPages(); ++p)
    for (const std::string& G : Read(R->Page(p)).GroupTotals) Totals.push_back(G);
  // 9, 7 and 9 sales of 10.25 x n: the three regions' sums.
  double Sums[3] = {0, 0, 0};
  int n = 0;
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < (r == 1 ? 7 : 9); ++i) Sums[r] += 10.25 * (++n);
  EXPECT_EQ(Totals, (std::vector<std::string>{Money(Sums[0]), Money(Sums[1]), Money(Sums[2])}));
}

// Three columns filled across: columns 1 and 2 leave y alone, the third moves on; records run
// left to right, row after row.
TEST_P(ReportRun, ColumnsAcrossFillRowsLeftToRight) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 7; ++i) Sales.push_back({"A", "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  Detail->SetColumns(3);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 1);
  std::map<std::string, std::pair<int, int>> At;
  for (const auto& X : TextsOf(R->Page(1)))
    if (X.Text.size() > 1 && X.Text[0] == 'C' && std::isdigit(uint8_t(X.Text[1]))) At[X.Text] = {X.X, X.Y};
  ASSERT_EQ(At.size(), 7u);
  int W = R->ColumnWidth();
  EXPECT_EQ(At["C1"].first - At["C0"].first, W);
  EXPECT_EQ(At["C2"].first - At["C0"].first, 2 * W);
  EXPECT_EQ(At["C1"].second, At["C0"].second);
  EXPECT_EQ(At["C3"].first, At["C0"].first);
  EXPECT_EQ(At["C3"].second - At["C0"].second, Detail->Height());
  EXPECT_EQ(At["C6"].second - At["C0"].second, 2 * Detail->Height());
}

// BlankSpace with a page footer fixed at the bottom fills the last page with empty rows.
TEST_P(ReportRun, BlankSpaceFillsTheLastPageWithEmptyRows) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  PageFooterBand->SetAligns(AlpNone);
  PageFooterBand->SetTop(R->PageHeight() - 30);
  R->SetBlankSpace(true);
  R->Preview();
  // The filled page leaves no room for the report footer: it goes to a page of its own.
  ASSERT_EQ(R->TotalPages(), 2);
  EXPECT_FALSE(Read(R->Page(2)).GrandTotal.empty());
  const TDisplayList& L = R->Page(1);
  // Every row of the body is filled: the empty detail rows paint their fields' backgrounds.
  int LastFieldTop = 0, Rows = 0;
  for (const TDisplayItem& I : L.Items())
    if (I.Kind == TDisplayItem::dkFillRect && I.Rect.Left == 40 && I.Rect.Width() == 100) {
      LastFieldTop = std::max(LastFieldTop, I.Rect.Top);
      ++Rows;
    }
  EXPECT_GT(Rows, 25);
  EXPECT_GT(LastFieldTop, R->PageHeight() - 30 - 2 * Detail->Height());
  EXPECT_EQ(Read(L).Cities.size(), 25u); // the blank rows print no text
}

// Columns down with BlankSpace: the second column takes blank rows down to where the data of the
// first ended, then both columns are filled with blank rows to the body bottom.
TEST_P(ReportRun, BlankSpaceFillsColumnsDownToTheBodyBottom) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  Detail->SetColumns(2);
  Detail->SetColumnOrientation(oVertical);
  PageFooterBand->SetAligns(AlpNone);
  PageFooterBand->SetTop(R->PageHeight() - 30);
  R->SetBlankSpace(true);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 2);
  EXPECT_FALSE(Read(R->Page(2)).GrandTotal.empty());
  const TDisplayList& L = R->Page(1);
  int W = R->ColumnWidth();
  std::vector<int> Tops[2];
  for (const TDisplayItem& I : L.Items())
    if (I.Kind == TDisplayItem::dkFillRect && I.Rect.Width() == 100 && (I.Rect.Left == 40 || I.Rect.Left == 40 + W))
      Tops[I.Rect.Left == 40 ? 0 : 1].push_back(I.Rect.Top);
  EXPECT_GT(Tops[0].size(), 25u);
  EXPECT_EQ(Tops[1], Tops[0]); // row for row beside the first column
  ASSERT_FALSE(Tops[0].empty());
  EXPECT_GT(Tops[0].back(), R->PageHeight() - 30 - 2 * Detail->Height());
  EXPECT_LE(Tops[0].back() + Detail->Height(), R->PageHeight() - 30);
  EXPECT_EQ(Read(L).Cities.size(), 25u); // the blank rows print no text
}

// The progress window shows the stage and the page while the run walks; its [Esc] button
// stops the run, and the next preview prepares the report again.
TEST_P(ReportRun, TheProgressWindowsEscStopsTheRun) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 300; ++i) Sales.push_back({"A", "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  R->SetDisplayProgress(true);
  auto* Probe = new TQXRptVariable(Host);
  Probe->SetParent(Detail);
  Probe->SetBounds(500, 2, 60, 16);
  Probe->SetVariable(vOther);
  int Calls = 0;
  std::string CaptionSeen, PageSeen;
  bool Interrupt = true;
  Probe->OnGetText = [&](std::string& Text) {
    Text = "x";
    if (++Calls == 60 && Interrupt) {
      CaptionSeen = R->PageForm()->Caption();
      PageSeen = R->PageForm()->PageLabel()->Caption();
      EXPECT_TRUE(R->PageForm()->Visible());
      R->PageForm()->EscButton()->Click(); // the user stops the run
    }
  };
  R->SetBufferOption(bfAll);
  R->Preview();
  EXPECT_TRUE(R->Aborted());
  EXPECT_EQ(CaptionSeen, "Please Wait For the Calculation of Total Page Numbers!");
  EXPECT_EQ(PageSeen, "2");
  EXPECT_FALSE(R->PageForm()->Visible());
  EXPECT_LT(Calls, 70); // the run stopped at its next test
  Interrupt = false;
  R->Preview();
  EXPECT_FALSE(R->Aborted());
  EXPECT_GE(R->TotalPages(), 6);
}

// The total pages: under bfAll the text waits for the count and is patched into each page
// when it is first shown; unbuffered pages know the count from the layout pass.
TEST_P(ReportRun, TotalPagesPrintOnEveryPage) {
  std::vector<TSale> Sales;
  for (int i = 0; i < 150; ++i) Sales.push_back({"A", "C" + std::to_string(i), double(i)});
  MakeSales(Sales);
  for (TBufferType Mode : {bfAll, bfNone}) {
    SCOPED_TRACE(int(Mode));
    TQXTable* T = OpenSales();
    TVisualReport* R = SalesReport(T, false);
    auto* Total = new TQXRptVariable(Host);
    Total->SetParent(PageHeaderBand);
    Total->SetBounds(700, 2, 60, 16);
    Total->SetVariable(vTotalPages);
    R->SetBufferOption(Mode);
    R->Preview();
    int Pages = R->TotalPages();
    ASSERT_GE(Pages, 3);
    for (int p : {2, 1, Pages}) {
      int Seen = 0;
      for (const auto& X : TextsOf(R->Page(p)))
        if (X.X >= 700 && X.Y < 30) {
          EXPECT_EQ(X.Text, std::to_string(Pages)) << "page " << p;
          ++Seen;
        }
      EXPECT_EQ(Seen, 1) << "page " << p;
    }
    NewHost();
  }
}

// Detail titles: one cell per detail field, a field under another in the next title row; detail
// lines: one line under each field.
TEST_P(ReportRun, DetailTitlesAndLinesFollowTheDetailFields) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  for (int i = 0; i < Detail->ControlCount(); ++i)
    if (auto* F = dynamic_cast<TQXRptField*>(Detail->Controls(i)))
      F->SetCaptions(F->Datafield() == "CITY" ? "City" : "Amount");
  auto* Under = AddField(Detail, T, "REGION", 200, 100, "UnderAmount"); // below the amount: row 2
  Under->SetTop(18);
  Under->SetCaptions("Region");
  Detail->SetHeight(36);
  auto* Title = new TQXRptDetailTitle(Host);
  Title->SetParent(PageHeaderBand);
  PageHeaderBand->SetHeight(80);
  Title->SetBounds(0, 30, 400, 48);
  Title->SetBorder(true);
  auto* Lines = new TQXRptDetailLine(Host);
  Lines->SetParent(PageFooterBand);
  Lines->SetBounds(0, 0, 400, 4);
  R->Preview();
  std::map<std::string, std::pair<int, int>> At;
  for (const auto& X : TextsOf(R->Page(1))) At[X.Text] = {X.X, X.Y};
  ASSERT_TRUE(At.count("City") && At.count("Amount") && At.count("Region"));
  EXPECT_EQ(At["City"].first, 40);
  EXPECT_GT(At["Amount"].first, 200); // right-aligned like its field
  EXPECT_LT(At["Amount"].first, 300);
  EXPECT_EQ(At["Amount"].second, At["City"].second);
  EXPECT_GT(At["Region"].second, At["Amount"].second); // the second title row
  int Frames = 0, Rules = 0;
  for (const TDisplayItem& I : R->Page(1).Items()) {
    if (I.Kind == TDisplayItem::dkFigure && I.Fig.Frame.Top >= 29 && I.Fig.Frame.Top < 80) ++Frames;
    if (I.Kind == TDisplayItem::dkPolyline && I.Points.size() == 2 && I.Points[0].Y == I.Points[1].Y) ++Rules;
  }
  EXPECT_EQ(Frames, 3);
  EXPECT_EQ(Rules, 3);
}

// A label's shadow narrows its text box by the shadow's size; vertical text stacks its characters.
TEST_P(ReportRun, LabelsShadowAndVerticalText) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  auto* Shadowed = AddLabel(PageHeaderBand, "Shade", 300, "Shadowed");
  Shadowed->SetShadow(true);
  Shadowed->SetShadowSize(3);
  Shadowed->SetShadowColor(clGray);
  auto* Down = AddLabel(PageHeaderBand, "A B", 450, "Down");
  Down->SetDirection(ldVertical);
  Down->SetHeight(28);
  R->Preview();
  const TDisplayList& L = R->Page(1);
  bool RightStrip = false, NarrowBox = false;
  for (const TDisplayItem& I : L.Items()) {
    if (I.Kind != TDisplayItem::dkFillRect) continue;
    if (I.Rect.Left == 417 && I.Rect.Right == 420 && I.Brush.Color == clGray) RightStrip = true;
    if (I.Rect.Left == 300 && I.Rect.Right == 417 && I.Rect.Bottom == 2 + 16 - 3) NarrowBox = true;
  }
  EXPECT_TRUE(RightStrip);
  EXPECT_TRUE(NarrowBox);
  std::vector<TDrawnText> Vertical;
  for (const auto& X : TextsOf(L))
    if (X.X >= 450 && X.X < 570 && X.Y < 40) Vertical.push_back(X);
  ASSERT_EQ(Vertical.size(), 2u);
  EXPECT_EQ(Vertical[0].Text, "A");
  EXPECT_EQ(Vertical[1].Text, "B");
  EXPECT_GT(Vertical[1].Y, Vertical[0].Y);
}

// The records C0, C1 ... of a report in two columns filled down, page by page: each printed once
// and in order, down the left column and then the right one, which starts beside the left one at
// the same top and is never the longer; the grand total on the last page. Answers the size of
// each page's right column.
std::vector<size_t> ExpectColumnsDown(TVisualReport* R, int Count) {
  std::vector<size_t> Right;
  int Next = 0;
  for (int p = 1; p <= R->TotalPages(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    std::vector<TDrawnText> Col1, Col2;
    for (const auto& X : TextsOf(R->Page(p)))
      if (X.Text.size() > 1 && X.Text[0] == 'C' && std::isdigit(uint8_t(X.Text[1])))
        (X.X < R->ColumnWidth() ? Col1 : Col2).push_back(X);
    if (Next < Count) EXPECT_FALSE(Col1.empty()); // no page without records before their end
    for (const auto* Col : {&Col1, &Col2})
      for (const auto& X : *Col) EXPECT_EQ(X.Text, "C" + std::to_string(Next++));
    if (!Col2.empty()) {
      EXPECT_EQ(Col2.front().Y, Col1.front().Y);
      EXPECT_GE(Col1.size(), Col2.size());
    }
    Right.push_back(Col2.size());
  }
  EXPECT_EQ(Next, Count);
  EXPECT_FALSE(Read(R->Page(R->TotalPages())).GrandTotal.empty());
  return Right;
}

// Two columns filled down over Records records in Pages pages: the first column runs to the body
// bottom before the second takes the rest, and a page is broken once its last column is full; the
// page before the last has both columns.
void ExpectColumnsDownPages(TVisualReport* R, TQXPageDetail* Detail, int Records, int Pages) {
  Detail->SetColumns(2);
  Detail->SetColumnOrientation(oVertical);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), Pages);
  std::vector<size_t> Right = ExpectColumnsDown(R, Records);
  EXPECT_GT(Right[Pages - 2], 0u);
}

std::vector<TSale> NumberedSales(int Count) {
  std::vector<TSale> Sales;
  for (int i = 0; i < Count; ++i) Sales.push_back({"A", "C" + std::to_string(i), double(i)});
  return Sales;
}

// 70 records: the first column runs to the body bottom, so the report footer goes to page 2.
TEST_P(ReportRun, ColumnsDownFillTheFirstColumnFirst) {
  MakeSales(NumberedSales(70));
  TVisualReport* R = SalesReport(OpenSales(), false);
  ExpectColumnsDownPages(R, Detail, 70, 2);
}

TEST_P(ReportRun, ColumnsDownRunOnOverPages) {
  MakeSales(NumberedSales(230));
  TVisualReport* R = SalesReport(OpenSales(), false);
  ExpectColumnsDownPages(R, Detail, 230, 3);
}

// A group with NewPage and PaintNewPage: each value on its own page, its header once at the
// top of the page (through the page break), not again below it.
TEST_P(ReportRun, NewPageAndPaintNewPagePrintTheHeaderOnce) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  GroupHeader->SetNewPage(true);
  GroupHeader->SetPaintnewPage(true);
  R->SetBufferOption(bfAll);
  R->Preview();
  ASSERT_EQ(R->TotalPages(), 3);
  const char* Regions[] = {"EAST", "NORTH", "WEST"};
  for (int p = 1; p <= 3; ++p) {
    int Headers = 0;
    for (const auto& X : TextsOf(R->Page(p)))
      if (X.Text == "EAST" || X.Text == "NORTH" || X.Text == "WEST") {
        EXPECT_EQ(X.Text, Regions[p - 1]) << "page " << p;
        ++Headers;
      }
    EXPECT_EQ(Headers, 1) << "page " << p;
  }
}

// ReportHeaderPrior: the report header comes first and the page header below it on page 1.
TEST_P(ReportRun, TheReportHeaderComesBeforeThePageHeader) {
  MakeSales(DefaultSales());
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T, false);
  auto* RH = AddBand<TQXReportHeader>(R, 0, 40, "ReportHeader0");
  AddLabel(RH, "Annual sales", 10, "ReportTitle");
  R->Preview();
  int TitleY = -1, PageY = -1;
  for (const auto& X : TextsOf(R->Page(1))) {
    if (X.Text == "Annual sales") TitleY = X.Y;
    if (X.Text == "Sales") PageY = X.Y;
  }
  ASSERT_GE(TitleY, 0);
  ASSERT_GE(PageY, 0);
  EXPECT_EQ(PageY - TitleY, 40); // the page header right below the 40-pixel report header
}

INSTANTIATE_TEST_SUITE_P(Dbf, ReportRun, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
