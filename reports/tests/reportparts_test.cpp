// The report control's settings, streaming and paper, and the components' own rules: totals,
// variables, check marks, lines, sizes.
#include <cmath>

#include "reportcase.h"
#include "qxfw/rtintf.h"
#include "reports/rptmsg.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "qxfw/qxdialogs.h"
#include "ui/printers.h"

#include <QImage>
#include <QWidget>

QWidget* WidgetOf(TWinControl* Control);

namespace qxreporttest {
namespace {

struct Parts : ::testing::Test {
  void SetUp() override { Host = new TForm(nullptr, 0); }
  void TearDown() override { Host->Free(); }
  TForm* Host = nullptr;
};

// Without a printer the report lays out on the built-in papers at 600 dpi.
TEST_F(Parts, WithoutAPrinterTheBuiltInPapersServe) {
  if (Printer()->Printers()->Count() > 0) GTEST_SKIP() << "a printer is installed";
  auto* R = new TVisualReport(Host);
  EXPECT_EQ(R->DefaultPrinter(), "None");
  EXPECT_EQ(R->DefaultPaperSize(), 9);
  struct {
    int Code;
    TPrinterOrientation Orientation;
    int W, H;
  } Cases[] = {{9, poPortrait, 4961, 7016},  {1, poPortrait, 5100, 6600},  {9, poLandscape, 7016, 4961},
               {1, poLandscape, 6600, 5100}, {11, poPortrait, 3496, 4961}, {77, poPortrait, 4961, 7016}};
  for (auto& C : Cases) {
    R->SetOrientation(C.Orientation);
    R->SetDefaultPaperSize(C.Code);
    EXPECT_EQ(R->PrinterPageWidth(), C.W) << C.Code;
    EXPECT_EQ(R->PrinterPageHeight(), C.H) << C.Code;
    EXPECT_EQ(R->PageWidth(), int(C.W / 6.25)) << C.Code;
    EXPECT_EQ(R->PageHeight(), int(C.H / 6.25)) << C.Code;
  }
  EXPECT_EQ(R->DefaultPaperSize(), 9); // an unknown code became A4
  // WM_USER+213 keeps a paper of the built-in list.
  R->SetDefaultPaperSize(11);
  R->Perform(1024 + 213, 0, 0);
  EXPECT_EQ(R->DefaultPaperSize(), 11);
  EXPECT_EQ(R->PrinterPageWidth(), 3496);
}

// In design state a paper code the report changes by itself is shown again by the object
// inspector (its update hook); a code kept as set, or any change at run time, calls nothing.
TEST_F(Parts, AutomaticPaperChangesUpdateTheInspector) {
  if (Printer()->Printers()->Count() > 0) GTEST_SKIP() << "a printer is installed";
  int Updates = 0;
  qxfw::SetInspectorUpdateHook([&] { ++Updates; });
  auto* R = new TVisualReport(Host);
  R->SetDefaultPaperSize(77); // run state: becomes A4 silently
  EXPECT_EQ(Updates, 0);
  R->SetDesigning(true, true);
  struct {
    int Code, Shown, Updates;
  } Cases[] = {{11, 11, 0}, {77, 9, 1}, {9, 9, 1}, {256, 256, 1}, {3, 9, 2}};
  for (auto& C : Cases) {
    R->SetDefaultPaperSize(C.Code);
    EXPECT_EQ(R->DefaultPaperSize(), C.Shown) << C.Code;
    EXPECT_EQ(Updates, C.Updates) << C.Code;
  }
  R->SetDefaultPrinter("None");
  R->Perform(1024 + 213, 0, 0);
  EXPECT_EQ(Updates, 2);
  qxfw::SetInspectorUpdateHook(nullptr);
}

// Every stream the control writes carries "Version" 65536; an older stream's AfterCal moves
// into an empty BeforeCal; the print range is not kept.
TEST_F(Parts, VersionAndTheOldAfterCal) {
  RegisterClasses({TForm::StaticClass(), TVisualReport::StaticClass()});
  auto Load = [&](const std::string& Text) {
    TStringStream Source(Text), Image;
    ObjectTextToBinary(&Source, &Image);
    auto* F = new TForm(nullptr, 0);
    Image.SetPosition(0);
    ReadComponentRes(&Image, F);
    return F;
  };
  struct {
    std::string Props;
    std::string Before, After;
  } Cases[] = {
      {"    AfterCal.Source = 'x=1'\n", "x=1", ""},
      {"    AfterCal.Source = 'x=1'\n    BeforeCal.Source = 'y=2'\n", "y=2", ""},
      {"    AfterCal.Source = 'x=1'\n    BeforeCal.Source = 'y=2'\n    Version = 65536\n", "y=2", "x=1"},
  };
  for (auto& C : Cases) {
    TForm* F = Load("object F: TForm\n  object Rep: TVisualReport\n    FromPage = 3\n    ToPage = 5\n" + C.Props +
                    "  end\nend\n");
    auto* R = dynamic_cast<TVisualReport*>(F->FindComponent("Rep"));
    ASSERT_TRUE(R);
    EXPECT_EQ(R->BeforeCal()->GetSource(), C.Before) << C.Props;
    EXPECT_EQ(R->AfterCal()->GetSource(), C.After) << C.Props;
    EXPECT_EQ(R->FromPage(), 1);
    EXPECT_EQ(R->ToPage(), 9999);
    TMemoryStream Out;
    WriteComponentToStream(&Out, F);
    Out.SetPosition(0);
    TStringStream Text("");
    ObjectBinaryToText(&Out, &Text);
    EXPECT_NE(Text.DataString().find("Version = 65536"), std::string::npos);
    F->Free();
  }
}

TEST_F(Parts, DatesAndTimesOfTheVariables) {
  EXPECT_EQ(ChineseDateText(EncodeDate(2024, 1, 15)), "113.01.15");
  EXPECT_EQ(ChineseDateText(EncodeDate(1999, 1, 15)), "88.01.15");
  EXPECT_EQ(CompactDateText(EncodeDate(2024, 6, 15)), "1130615");
  EXPECT_EQ(CompactDateText(EncodeDate(1999, 1, 2)), "880102");
  EXPECT_EQ(TimeText(EncodeTime(9, 5, 0, 0)), "09:05");
  // A variable outside a report's band prints the error text.
  auto* V = new TQXRptVariable(Host);
  V->SetParent(Host);
  EXPECT_EQ(V->GetPrintText(), "Error!");
}

TEST_F(Parts, LinesFullAndAutoSize) {
  auto* R = new TVisualReport(Host);
  R->SetParent(Host);
  auto* Band = new TQXPageDetail(Host);
  Band->SetParent(R);
  Band->SetAlign(alNone);
  Band->SetBounds(0, 0, 600, 40);
  auto* L = new TQXRptLine(Host);
  L->SetParent(Band);
  L->SetBounds(30, 10, 50, 5);
  L->SetFull(true); // horizontal: the band's width
  EXPECT_EQ(L->Left(), 0);
  EXPECT_EQ(L->Width(), 600);
  L->SetBounds(30, 10, 50, 5);
  L->SetLineStyle(lsVertical); // vertical: the band's height, left and width kept
  EXPECT_EQ(L->Top(), 0);
  EXPECT_EQ(L->Height(), 40);
  EXPECT_EQ(L->Left(), 30);
  EXPECT_EQ(L->Width(), 50);

  auto* C = new TQXRptVariable(Host);
  C->SetParent(Band);
  C->Font()->SetSize(10);
  C->SetDisplayWidth(10);
  C->SetAutoSize(true);
  EXPECT_EQ(C->Width(), 100);
}

// A column count below 1 counts as 1.
TEST_F(Parts, ColumnsBelowOneCountAsOne) {
  auto* R = new TVisualReport(Host);
  R->SetParent(Host);
  auto* D = new TQXPageDetail(Host);
  D->SetParent(R);
  D->SetColumns(0);
  EXPECT_EQ(D->Columns(), 1);
  R->SetColumns(-3);
  EXPECT_EQ(R->Columns(), 1);
  D->SetColumns(3);
  EXPECT_EQ(R->Columns(), 3);
  EXPECT_EQ(R->ColumnWidth(), R->Width() / 3);
}

TEST_F(Parts, TheMessageSectionHoldsItsRows) {
  EXPECT_EQ(ReportMsg(27), "File Operation Error or Not enough Disk Space! Please Exit Report Application!");
  EXPECT_EQ(ReportMsg(-1), "SaveToRtf");
  EXPECT_EQ(ReportMsg(30), " Field not Found ");
  EXPECT_ANY_THROW(ReportMsg(16));
}

} // namespace
} // namespace qxreporttest

namespace qxreporttest {
namespace {

// The gaps of growing items: a memo above a sub-band above a movable panel in one band, a
// label beside them; the next growing item below decides the space below, the last one above the
// space above; inside a sub-band the sub-band's own gaps are added.
// Bands at design time: the designer's grid runs on from the report's origin across bands and
// sub-bands, a band's outline stays open towards the band starting at its bottom (closed where
// that band is narrower), and a band outside a report warns once.
TEST_F(Parts, BandsAtDesignTime) {
  Host->SetBounds(0, 0, 700, 400);
  auto* R = new TVisualReport(Host);
  R->SetParent(Host);
  R->SetAlign(alNone);
  R->SetBounds(0, 0, 600, 300);
  auto band = [&](int Top, int Width, int Height) {
    auto* B = new TQXRptPanel(Host);
    B->SetAlign(alNone);
    B->SetAligns(AlpNone);
    B->SetParent(R);
    B->SetBounds(0, Top, Width, Height);
    B->SetVisible(true);
    return B;
  };
  TQXRptPanel* Upper = band(0, 600, 44);
  TQXRptPanel* Lower = band(44, 300, 60); // starts at the upper band's bottom, narrower
  auto* Sub = new TQXRptSubPanel(Host);
  Sub->SetParent(Lower);
  Sub->SetBounds(13, 21, 100, 30);
  Sub->SetVisible(true);
  Host->SetDesigning(true, true);
  Host->Show();
  Application->ProcessMessages();
  auto shot = [](TWinControl* C) { return WidgetOf(C)->grab().toImage(); };
  auto dark = [](const QImage& I, int X, int Y) { return QColor(I.pixel(X, Y)).lightness() < 100; };

  const QImage U = shot(Upper), L = shot(Lower), S = shot(Sub);
  // Grid dots every 8 pixels from the report's origin: (8, 8) of the upper band; the lower band
  // starts at y 44, so its dots sit at local y 4, 12 ...; the sub-band at (13, 65) has its first at (3, 7).
  EXPECT_TRUE(dark(U, 8, 8));
  EXPECT_FALSE(dark(U, 9, 8));
  EXPECT_FALSE(dark(U, 8, 9));
  EXPECT_TRUE(dark(L, 16, 4));
  EXPECT_FALSE(dark(L, 16, 8));
  EXPECT_TRUE(dark(S, 3, 7));
  EXPECT_FALSE(dark(S, 4, 7));
  // Outlines (dotted for a clear border): the upper band's bottom edge only right of the lower band.
  auto inked = [&](const QImage& I, int X0, int X1, int Y) {
    int N = 0;
    for (int X = X0; X < X1; ++X) N += dark(I, X, Y);
    return N;
  };
  EXPECT_GT(inked(U, 0, 600, 0), 150) << "top edge";
  EXPECT_EQ(inked(U, 1, 299, 43), 0) << "open above the lower band";
  EXPECT_GT(inked(U, 301, 598, 43), 75) << "closed right of it";
  EXPECT_GT(inked(L, 0, 300, 59), 75) << "nothing below: closed";
  EXPECT_GT(inked(S, 0, 100, 29), 30) << "a sub-band is always closed";

  // A band shows the part of the report's background picture that lies under it: blue above
  // y 50 of the report, yellow below.
  TBitmap Backdrop(600, 300);
  Backdrop.Canvas()->Brush().SetColor(clBlue);
  Backdrop.Canvas()->FillRect(Rect(0, 0, 600, 50));
  Backdrop.Canvas()->Brush().SetColor(clYellow);
  Backdrop.Canvas()->FillRect(Rect(0, 50, 600, 300));
  TPicture Picture;
  Picture.SetGraphic(&Backdrop);
  R->SetPicture(&Picture);
  Application->ProcessMessages();
  const QImage L2 = shot(Lower), U2 = shot(Upper);
  EXPECT_EQ(QColor(L2.pixel(5, 2)), QColor(Qt::blue)) << "report y 46";
  EXPECT_EQ(QColor(L2.pixel(5, 10)), QColor(Qt::yellow)) << "report y 54";
  EXPECT_EQ(QColor(U2.pixel(5, 20)), QColor(Qt::blue));
  R->SetPicture(nullptr);

  // Without the grid no dots.
  Upper->SetShowGrid(false);
  EXPECT_FALSE(dark(shot(Upper), 8, 8));

  // A band straight on the form warns once.
  std::vector<std::string> Warnings;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Warnings.push_back(Q.text);
    return qxfw::TDialogAnswer{qxfw::mrOk};
  });
  auto* Stray = new TQXRptPanel(Host);
  Stray->SetAlign(alNone);
  Stray->SetParent(Host);
  Stray->SetBounds(0, 320, 200, 40);
  Stray->SetDesigning(true, true);
  Stray->SetVisible(true);
  shot(Stray);
  shot(Stray);
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_EQ(Warnings, std::vector<std::string>{ReportMsg(msgParentMustBeReport)});
}

TEST_F(Parts, GapsOfGrowingItems) {
  auto* Band = new TQXPageDetail(Host);
  Band->SetBounds(0, 0, 600, 200);
  auto Put = [&](TControl* C, TWinControl* Parent, int L, int T, int W, int H) {
    C->SetParent(Parent);
    C->SetBounds(L, T, W, H);
    return C;
  };
  auto* Memo = static_cast<TQXRptMemo*>(Put(new TQXRptMemo(Host), Band, 10, 10, 200, 30));
  auto* Sub = static_cast<TQXRptSubPanel*>(Put(new TQXRptSubPanel(Host), Band, 20, 50, 300, 40));
  auto* Panel = static_cast<TQXMoveablePanel*>(Put(new TQXMoveablePanel(Host), Band, 30, 120, 100, 30));
  auto* Aside = Put(new TQXRptLabel(Host), Band, 400, 60, 100, 20);
  auto* Inner = Put(new TQXRptLabel(Host), Sub, 5, 8, 50, 20);
  // Below the memo the sub-band follows 10 pixels down; above the sub-band the memo ends 10 up.
  EXPECT_EQ(TVisualReport::SpaceBelowControl(Band, Memo), 50 - 40);
  EXPECT_EQ(TVisualReport::SpaceAboveControl(Band, Sub), 50 - 40);
  EXPECT_EQ(TVisualReport::SpaceBelowControl(Band, Sub), 120 - 90);
  // The last item has the band's room below it; the first its Top above it.
  EXPECT_EQ(TVisualReport::SpaceBelowControl(Band, Panel), 200 - 150);
  EXPECT_EQ(TVisualReport::SpaceAboveControl(Band, Memo), 10);
  // A label beside them overlaps none of them: the band's room and its Top.
  EXPECT_EQ(TVisualReport::SpaceBelowControl(Band, Aside), 200 - 80);
  EXPECT_EQ(TVisualReport::SpaceAboveControl(Band, Aside), 60);
  // Inside the sub-band: its own room (40 - 28) plus the sub-band's space below (30); its Top
  // (8) plus the sub-band's space above (10).
  EXPECT_EQ(TVisualReport::SpaceBelowControl(Sub, Inner), 12 + 30);
  EXPECT_EQ(TVisualReport::SpaceAboveControl(Sub, Inner), 8 + 10);
  // Printed extents order growing items by page, then y.
  Memo->EndPage = 2, Memo->EndY = 100;
  Sub->EndPage = 1, Sub->EndY = 900;
  Panel->EndPage = 2, Panel->EndY = 50;
  EXPECT_TRUE(TVisualReport::CompareByPrintedExtent(Sub, Memo));
  EXPECT_TRUE(TVisualReport::CompareByPrintedExtent(Panel, Memo));
  EXPECT_FALSE(TVisualReport::CompareByPrintedExtent(Memo, Panel));
  EXPECT_FALSE(TVisualReport::CompareByPrintedExtent(Memo, Memo));
}

} // namespace
} // namespace qxreporttest
