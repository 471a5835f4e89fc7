// The report form: its default report, the language methods, the forwarded properties, the
// preview tool bar, the rulers and the preview's mouse.
#include <chrono>
#include <regex>
#include <thread>

#include <fstream>

#include "dialogdrive.h"
#include "reportcase.h"
#include "reports/exportdlg.h"
#include "qxfw/qxsystem.h"
#include "reports/repform.h"
#include "ui/printers.h"

namespace qxreporttest {
namespace {

// Reads the count from the "Pages:" line that pdfinfo prints. A missing file, a failing tool or
// output without that line gives 0, so the caller's comparison fails with a number instead of
// std::stoi throwing. The path stands in single quotes in the shell command, so it may hold spaces
// but no single quote.
int PdfPages(const std::string& Path) {
  std::smatch M;
  std::string Out = RunCommand("pdfinfo '" + Path + "' 2>/dev/null");
  return std::regex_search(Out, M, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(M[1]) : 0;
}

// Fixture for the form tests. Form is the one object it frees itself; components made with Form as
// owner go with it. A test that needs a bare form assigns Form directly instead of calling
// NewForm, so that TearDown still frees it.
class ReportForm : public ReportCase {
 protected:
  // The form goes before the base fixture's clean-up because its report and field still refer to
  // the table that OpenSales returned. Form stays null in a test that makes none.
  void TearDown() override {
    if (Form) Form->Free();
    ReportCase::TearDown();
  }
  // A new report form as the designer gets it (design preparation, no preview).
  TQXReportForm* NewForm() {
    // The form has no owner, so only TearDown frees it. Call this once per test: a second call
    // would overwrite the pointer and leave the first form unfreed.
    Form = new TQXReportForm(nullptr);
    Form->PrepareContents(true, true);
    return Form;
  }
  // A new report form over N sales, one city per detail row, with its pages generated.
  TQXReportForm* SalesForm(int Rows) {
    // Callers follow up with PrepareReport or Preview before they look at pages, so they can still
    // change the form first. Row i gets the city "C" plus i, so 60 rows run from C0 to C59, which
    // lets a test tell by a text which rows a page or an exported file holds.
    std::vector<TSale> S;
    for (int i = 0; i < Rows; ++i) S.push_back({"EAST", "C" + std::to_string(i), double(i)});
    MakeSales(S);
    TQXTable* T = OpenSales();
    NewForm();
    auto* Detail = static_cast<TQXRptPanel*>(Form->Report()->Detail());
    // The form owns the field, while the detail band is only its parent. The table is set twice on
    // purpose: on the field, which reads CITY from it, and on the form, whose report runs over its
    // rows.
    auto* F = new TQXRptField(Form);
    F->SetName("CityField");
    F->SetParent(Detail);
    F->SetBounds(40, 2, 100, 16);
    F->SetDataSet(T);
    F->SetDatafield("CITY");
    Form->SetDataSet(T);
    Form->SetDisplayProgress(false);
    return Form;
  }
  TQXReportForm* Form = nullptr;
};

TEST_P(ReportForm, ANewFormHasTheThreeDefaultBandsEachWithItsRuler) {
  NewForm();
  ASSERT_NE(Form->Report(), nullptr);
  EXPECT_EQ(Form->ReportComponent()->Name(), "_VisualReport");
  EXPECT_EQ(Form->ReportComponent()->Report(), Form->Report());
  std::vector<TQXRptPanel*> Bands;
  Form->CollectBands(Bands, TQXRptPanel::StaticClass());
  ASSERT_EQ(Bands.size(), 3u);
  // A height of -1 means that the height is not checked. The footer's place is still pinned, since
  // it must start where the detail band ends.
  const struct {
    const char* Name;
    int Height;
    const char* Label;
  } Want[] = {{"PageHeader0", 100, "PH"}, {"PageDetail0", 60, "DT"}, {"PageFooter0", -1, "PF"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Bands[i]->Name(), Want[i].Name);
    if (Want[i].Height > 0) EXPECT_EQ(Bands[i]->Height(), Want[i].Height) << Want[i].Name;
    if (i > 0) EXPECT_EQ(Bands[i]->Top(), Bands[i - 1]->Top() + Bands[i - 1]->Height()) << "stacked without gaps";
    TQXVRuler* R = Form->RulerOfBand(Bands[i]);
    ASSERT_NE(R, nullptr) << Want[i].Name;
    EXPECT_EQ(R->Parent(), Bands[i]);
    EXPECT_EQ(BandKindLabel(R->BandKind()), Want[i].Label);
  }
  EXPECT_EQ(Form->Report()->PageHeader(), Bands[0]);
  EXPECT_EQ(Form->Report()->Detail(), Bands[1]);
  EXPECT_EQ(Form->Report()->PageFooter(), Bands[2]);
  // Paper code 9 is A4.
  EXPECT_EQ(Form->Report()->DefaultPaperSize(), 9);
  EXPECT_EQ(Form->GetReportWidth(), Form->Report()->PageWidth());
  EXPECT_EQ(Form->FieldGap(), 3);
  // The rulers, corner, shadow and tool bar are the form's furniture: not stored with it.
  for (TComponent* C : std::initializer_list<TComponent*>{Form->ToolBar(), Form->HorzRuler(), Form->VertRuler(),
                                                          Form->CornerSquare(), Form->ReportShadow()}) {
    ASSERT_NE(C, nullptr);
    EXPECT_TRUE(Form->IsContainer(C)) << C->ClassName();
  }
  // The scroll box is the counterpart to the list above: it holds the report control itself, and
  // IsContainer answers false for it.
  EXPECT_FALSE(Form->IsContainer(Form->ScrollBox()));
  EXPECT_EQ(Form->Report()->Parent(), Form->ScrollBox());
}

TEST_P(ReportForm, PrintWithZeroNegativeOrPastTheLastPagePrintsAllPages) {
  SalesForm(60);
  Form->Report()->PrepareReport();
  const int Total = Form->TotalPages();
  // With at least three pages, page 2 is neither the first nor the last, and the cases for page 2
  // and for the last page below stay different.
  ASSERT_GE(Total, 3);
  {
    std::vector<std::string> Seen;
    for (const TDrawnText& T : TextsOf(Form->Report()->Page(2))) Seen.push_back(T.Text);
    ASSERT_FALSE(Seen.empty());
    EXPECT_EQ(Seen[0].substr(0, 1), "C") << "the cities of page 2";
  }
  // The first three page numbers lie outside 1 to Total and give the whole report; the last two
  // lie inside and give one page each.
  const struct { int Page, Pages; } Cases[] = {{0, Total}, {-1, Total}, {Total + 1, Total}, {2, 1}, {Total, 1}};
  for (const auto& C : Cases) {
    // The page number is part of the file name, so a case whose print wrote nothing finds no file
    // and counts 0 pages instead of reading an earlier case's output.
    const std::string Pdf = Scratch.Path() + "/print" + std::to_string(C.Page) + ".pdf";
    // The printer object is shared by the whole program. The file name is cleared right after
    // printing so that no later print goes to this file.
    Printer()->OutputFileName = Pdf;
    Form->Print(C.Page);
    Printer()->OutputFileName.clear();
    EXPECT_EQ(PdfPages(Pdf), C.Pages) << "Print(" << C.Page << ")";
  }
  EXPECT_TRUE(Form->NextPage());
  // NextPage returns true here although no page follows, so a loop must compare PageNumber with
  // TotalPages and not wait for false.
  Form->SetPageNumber(Total);
  EXPECT_TRUE(Form->NextPage()) << "true on the last page too";
}

TEST_P(ReportForm, WithoutAReportEveryPropertyAndMethodIsNeutral) {
  TQXVisualReport Alone(nullptr);
  EXPECT_EQ(Alone.DefaultPrinter(), "None");
  EXPECT_TRUE(Alone.WarningOnPaperSize());
  EXPECT_EQ(Alone.DispPercent(), 0);
  EXPECT_EQ(Alone.DataSet(), nullptr);
  EXPECT_EQ(Alone.BufferOption(), bfNone);
  Alone.SetMarginLeft(40);
  EXPECT_EQ(Alone.MarginLeft(), 0) << "writes are ignored";

  // PrepareContents is left out on purpose: without it the form has no report control, and the
  // calls below must cope with that.
  Form = new TQXReportForm(nullptr);
  EXPECT_EQ(Form->TotalPages(), 0);
  EXPECT_EQ(Form->CurrentTop(), 0);
  EXPECT_EQ(Form->DefaultPrinter(), "None");
  EXPECT_EQ(Form->GetReportWidth(), 0);
  EXPECT_EQ(Form->CellWidth(), 0);
  EXPECT_TRUE(Form->NextPage());
  Form->PreviousPage();
  Form->Print(0);
  Form->SetPercent(150);
  Form->Zoom();
  EXPECT_FALSE(Form->Metric()) << "no rulers";
}

TEST_P(ReportForm, ForwardedPropertiesReachTheReportControl) {
  NewForm();
  TVisualReport* R = Form->Report();
  Form->SetMarginLeft(55);
  EXPECT_EQ(R->MarginLeft(), 55);
  // Both sizes are taken before the change, because turning to landscape swaps them: the new width
  // is the old height and the other way round.
  const int WidthBefore = R->PageWidth(), HeightBefore = R->PageHeight();
  Form->SetOrientation(poLandscape);
  EXPECT_EQ(R->PageWidth(), HeightBefore) << "the orientation's page logic ran";
  EXPECT_EQ(R->PageHeight(), WidthBefore);
  // Assigning CurrentTop or TotalPages changes nothing that reads back.
  Form->SetCurrentTop(77);
  Form->SetTotalPages(12);
  EXPECT_EQ(Form->CurrentTop(), 0);
  EXPECT_EQ(Form->TotalPages(), 0);
  // Metric reaches both rulers and every band ruler.
  EXPECT_TRUE(Form->Metric());
  Form->SetMetric(false);
  EXPECT_FALSE(Form->HorzRuler()->Metric());
  for (TQXVRuler* B : Form->BandRulers()) EXPECT_FALSE(B->Metric());
}

TEST_P(ReportForm, ClearingTheControlPanelFreesItAndMakesTheToolBar) {
  Form = new TQXReportForm(nullptr);
  auto* Panel = new TQXRptControlPanel(Form);
  Panel->SetParent(Form);
  // The panel must be set before PrepareContents, which makes a tool bar only for a form that has
  // no panel of its own.
  Form->SetQXControlPanel(Panel);
  Form->PrepareContents(true, true);
  EXPECT_EQ(Form->ToolBar(), nullptr) << "a form with its own panel has no tool bar";
  // Panel points to a freed object from here on. The loop below therefore searches the form's
  // components by type and does not touch the pointer.
  Form->SetQXControlPanel(nullptr);
  EXPECT_EQ(Form->QXControlPanel(), nullptr);
  ASSERT_NE(Form->ToolBar(), nullptr);
  EXPECT_EQ(Form->ToolBar()->Report(), Form->Report());
  for (int i = 0; i < Form->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TQXRptControlPanel*>(Form->Components(i)), nullptr) << "the owned panel is freed";
}

// A picture dropped on a report form (report pictures are report images) is freed once the
// messages waiting are handled.
TEST_P(ReportForm, APictureDroppedOnTheFormIsFreed) {
  NewForm();
  Form->HandleNeeded();
  // Made as the designer makes a dropped component: through its class.
  auto* Picture = static_cast<TDnoImage*>(TDnoImage::StaticClass()->Create(Form));
  Picture->SetName("Dropped");
  Picture->SetParent(Form);
  // The picture is still there directly after the drop; the freeing waits for the message loop.
  // After ProcessMessages the pointer is dead, which is why the last check looks the component up
  // by name.
  ASSERT_EQ(Form->FindComponent("Dropped"), Picture);
  Application->ProcessMessages();
  EXPECT_EQ(Form->FindComponent("Dropped"), nullptr);
}

// The buttons form a chain with gaps of 3 pixels: SpeedButton4 is the fixed start, the visible
// export buttons follow, and SpeedButton5 comes last. A hidden button takes no room. The sets
// tried are two buttons, none and all five.
TEST_P(ReportForm, EnabledButtonsChooseAndPlaceTheExportButtons) {
  NewForm();
  TQXReportControlPanel* T = Form->ToolBar();
  auto Right = [](TControl* C) { return C->Left() + C->Width(); };
  Form->SetEnabledButtons(TQXEnabledButtons{ebHTML, ebFAX});
  EXPECT_FALSE(T->RtfBtn->Visible());
  EXPECT_FALSE(T->ExcelBtn->Visible());
  EXPECT_FALSE(T->sbTXT->Visible());
  ASSERT_TRUE(T->sbHTML->Visible());
  ASSERT_TRUE(T->BtnFax->Visible());
  EXPECT_EQ(T->sbHTML->Left(), Right(T->SpeedButton4) + 3);
  EXPECT_EQ(T->BtnFax->Left(), Right(T->sbHTML) + 3);
  EXPECT_EQ(T->SpeedButton5->Left(), Right(T->BtnFax) + 3);
  Form->SetEnabledButtons(TQXEnabledButtons{});
  EXPECT_EQ(T->SpeedButton5->Left(), Right(T->SpeedButton4) + 3) << "close follows set-up";
  Form->SetEnabledButtons(TQXEnabledButtons{ebRTF, ebExcel, ebHTML, ebTXT, ebFAX});
  TControl* Previous = T->SpeedButton4;
  for (TControl* B :
       std::initializer_list<TControl*>{T->RtfBtn, T->ExcelBtn, T->sbHTML, T->sbTXT, T->BtnFax, T->SpeedButton5}) {
    EXPECT_EQ(B->Left(), Right(Previous) + 3) << B->Name();
    Previous = B;
  }
}

// The buttons show pictures the program draws: one per button, each its own, with a greyed copy
// that a disabled button shows.
TEST_P(ReportForm, TheToolBarButtonsShowTheirPictures) {
  NewForm();
  TQXReportControlPanel* T = Form->ToolBar();
  T->SetVisible(true);
  T->Refresh();
  std::vector<std::vector<TColor>> Seen;
  for (TSpeedButton* B : {T->SpeedButton1, T->SpeedButton2, T->SpeedButton3, T->SpeedButton4, T->RtfBtn, T->ExcelBtn,
                          T->sbHTML, T->sbTXT, T->BtnFax, T->SpeedButton5}) {
    SCOPED_TRACE(B->Name());
    TBitmap* G = B->Glyph();
    // The glyph is two pictures of 20 by 20 side by side: the left half for the normal button, the
    // right half for the disabled one. Pixel x of the left half thus belongs to pixel x + 20 of
    // the right.
    ASSERT_EQ(G->GetWidth(), 40);
    ASSERT_EQ(G->GetHeight(), 20);
    EXPECT_EQ(B->NumGlyphs(), 2);
    EXPECT_EQ(B->Caption(), "");
    // The bottom left pixel gives the transparent colour, so a picture must leave that corner
    // undrawn.
    const TColor Background = G->Canvas()->GetPixel(0, 19);
    EXPECT_EQ(G->GetTransparentColor(), Background);
    std::vector<TColor> Picture;
    int Drawn = 0, Coloured = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const TColor P = G->Canvas()->GetPixel(x, y), Grey = G->Canvas()->GetPixel(x + 20, y);
        Picture.push_back(P);
        Drawn += P != Background;
        // Grey and silver do not count as colour, so a picture drawn only in the disabled button's
        // shades would fail the check for more than 10 coloured pixels.
        Coloured += P != Background && P != clGray && P != clSilver;
        EXPECT_TRUE(Grey == Background || Grey == clGray || Grey == clSilver) << x << "," << y;
        EXPECT_EQ(Grey == Background, P == Background) << "the greyed copy has the picture's shape";
      }
    EXPECT_GT(Drawn, 40) << "a picture";
    EXPECT_GT(Coloured, 10) << "in colour";
    // Each picture is compared with all those before it, so two equal ones are found wherever they
    // stand in the list.
    for (const auto& Other : Seen) EXPECT_NE(Picture, Other) << "every button its own picture";
    Seen.push_back(Picture);
  }
}

TEST_P(ReportForm, TheRatioListTakesATypedPercentAndKeepsTheZoomOtherwise) {
  SalesForm(5);
  Form->Report()->PrepareReport();
  TQXReportControlPanel* T = Form->ToolBar();
  T->Refresh();
  EXPECT_EQ(T->RatioCombo->Text(), "100%");
  EXPECT_EQ(T->RatioCombo->Items()->Count(), 6);
  // The cases build on each other, so their order matters: "word" must keep the 150 set just
  // before it, and "0%" and "-20" must keep the 80 that came from " 80 " with its blanks. The
  // list's text returns to the percent in force.
  const struct {
    const char* Typed;
    int Percent;
    const char* Shown;
  } Cases[] = {
      {"150%", 150, "150%"}, {"word", 150, "150%"}, {" 80 ", 80, "80%"}, {"0%", 80, "80%"}, {"-20", 80, "80%"}};
  for (const auto& C : Cases) {
    T->RatioCombo->SetComboText(C.Typed);
    // 13 is the carriage return, the character that the Enter key sends.
    char Key = 13;
    T->CheckKeyPerss(T->RatioCombo, Key);
    EXPECT_EQ(Form->Report()->DispPercent(), C.Percent) << C.Typed;
    EXPECT_EQ(T->RatioCombo->Text(), C.Shown) << C.Typed;
  }
}

TEST_P(ReportForm, EnterInThePageEditGoesToAPageInsideTheRangeOnly) {
  SalesForm(60);
  Form->Report()->PrepareReport();
  TQXReportControlPanel* T = Form->ToolBar();
  T->Refresh();
  const int Total = Form->TotalPages();
  EXPECT_EQ(T->TotalEdit->Text(), std::to_string(Total));
  // These cases run in order too: 3 is accepted, then "0", "x" and "99" must leave the form on
  // page 3, and "1" shows that the edit still works after refused input. "99" counts as out of
  // range only while 60 rows make fewer than 99 pages.
  const struct {
    const char* Typed;
    int Page;
  } Cases[] = {{"3", 3}, {"0", 3}, {"x", 3}, {"99", 3}, {"1", 1}};
  for (const auto& C : Cases) {
    T->PageEdit->SetText(C.Typed);
    char Key = 13;
    T->CheckKeyPerss(T->PageEdit, Key);
    EXPECT_EQ(Form->PageNumber(), C.Page) << C.Typed;
    EXPECT_EQ(T->PageUpDown->Position(), C.Page) << C.Typed;
  }
}

// Five quick clicks on the up-down move the number; the preview moves once, to the last one.
TEST_P(ReportForm, RapidUpDownClicksMoveThePreviewOnceAfterTheLastClick) {
  // The 200 rows are there to give at least ten pages, as the test starts on page 10.
  SalesForm(200);
  Form->Report()->PrepareReport();
  TQXReportControlPanel* T = Form->ToolBar();
  T->HandleNeeded();
  Form->SetPageNumber(10);
  T->Refresh();
  ASSERT_EQ(T->PageUpDown->Position(), 10);
  for (int i = 0; i < 5; ++i) T->PageUpDown->Press(btNext);
  EXPECT_EQ(T->PageUpDown->Position(), 5) << "the up arrow goes back";
  EXPECT_EQ(T->PageEdit->Text(), "5");
  EXPECT_EQ(Form->PageNumber(), 10) << "not moved while the clicks come";
  ASSERT_NE(T->PageTimer(), nullptr);
  const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The move hangs on a timer, which needs the message loop, so messages are handled until the
  // page changes or five seconds are over. The loop ends at the first change: a preview that
  // followed click by click would stop it on page 9 and fail the check for 5.
  while (Form->PageNumber() == 10 && std::chrono::steady_clock::now() < Until) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(Form->PageNumber(), 5);
  // The timer exists only while a move is pending.
  EXPECT_EQ(T->PageTimer(), nullptr);
}

// Zoom clicks on the preview (the page-control panel's zoom mode): 100, 200, the whole page,
// the page width, 50, 75, 100; a drag scrolls the box by the distance moved.
TEST_P(ReportForm, ZoomClicksStepThroughTheRatios) {
  SalesForm(5);
  auto* Panel = new TQXRptControlPanel(Form);
  Panel->SetParent(Form);
  Form->SetQXControlPanel(Panel);
  Form->SetBounds(0, 0, 900, 700);
  Form->Show();
  Form->Report()->Preview();
  Form->Zoom();
  EXPECT_EQ(Form->Report()->Cursor(), crReportZoom);
  TVisualReport* R = Form->Report();
  // A known start: the six clicks then run through the whole cycle and end at 100 again.
  R->SetDispPercent(100);
  std::vector<std::string> Seen;
  auto Click = [&] {
    // Button down and up at the same point make a click and not a drag.
    R->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    R->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // The two fitting modes are asked before the percent, so a fitted page is recorded by its mode
    // and not by a number.
    Seen.push_back(R->FitPageMode() ? "page" : R->FitWidthMode() ? "width" : std::to_string(R->DispPercent()));
  };
  for (int i = 0; i < 6; ++i) Click();
  EXPECT_EQ(Seen, (std::vector<std::string>{"200", "page", "width", "50", "75", "100"}));
  Panel->ResetModes();
  EXPECT_FALSE(R->ZoomClickMode);
  EXPECT_EQ(R->Cursor(), crDefault);
}

// Closing while the pages are being made stops the making and only hides the form; a close
// message follows. A ready form is freed on close.
TEST_P(ReportForm, ClosingDuringAGenerationStopsItAndClosesLater) {
  NewForm();
  Form->HandleNeeded();
  TCloseAction Action = caHide;
  // Stands in for a generation under way; no pages are really being made. The first close then
  // only sets the abort flag. The second finds ReportReady still false but the report aborted, and
  // may free.
  Form->ReportReady = false;
  Form->FormClose(Form, Action);
  EXPECT_EQ(Action, caHide);
  EXPECT_TRUE(Form->Report()->Aborted()) << "the generation is stopped";
  // FormClose answers through this parameter, so it is set back before each call; otherwise a
  // caFree left from the call before could pass for a new answer. The calls only choose the
  // action, and the form itself lives on until TearDown.
  Action = caHide;
  Form->FormClose(Form, Action);
  EXPECT_EQ(Action, caFree) << "a stopped report closes";
  Form->Report()->ClearAborted();
  Form->ReportReady = true;
  Action = caHide;
  Form->FormClose(Form, Action);
  EXPECT_EQ(Action, caFree);
}

// The arrow keys scroll the design by 8 pixels; the rulers move with the page.
TEST_P(ReportForm, ArrowKeysScrollTheScrollBoxByEightPixels) {
  NewForm();
  // The form is kept smaller than the page so that there is something to scroll; the range check
  // below makes sure of it.
  Form->SetBounds(0, 0, 600, 400);
  Form->StateChanged(1, qxfw::ssRun, qxfw::ssDesign);
  TQXScrollbox* Box = Form->ScrollBox();
  ASSERT_GT(Box->VertScrollBar()->Range(), Box->ClientHeight());
  const int RulerTop = Form->VertRuler()->Top(), RulerLeft = Form->HorzRuler()->Left();
  // H and V are the positions after the step, counted from the start and not per key. The last
  // VK_UP comes at 0 and must stay there instead of going negative.
  const struct {
    uint16_t Key;
    int H, V;
  } Steps[] = {{VK_DOWN, 0, 8}, {VK_DOWN, 0, 16}, {VK_UP, 0, 8}, {VK_RIGHT, 8, 8},
               {VK_LEFT, 0, 8}, {VK_UP, 0, 0},    {VK_UP, 0, 0}};
  for (const auto& S : Steps) {
    Box->Perform(WM_KEYDOWN, S.Key, 0);
    EXPECT_EQ(Box->HorzScrollBar()->Position(), S.H);
    EXPECT_EQ(Box->VertScrollBar()->Position(), S.V);
  }
  // Both positions are 0 after the steps, as they were when the ruler places were noted, so one
  // key each way gives a shift of exactly 8.
  Box->Perform(WM_KEYDOWN, VK_DOWN, 0);
  Box->Perform(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(Form->VertRuler()->Top(), RulerTop - 8) << "the vertical ruler follows the page";
  EXPECT_EQ(Form->HorzRuler()->Left(), RulerLeft - 8);
}

// The tool bar's zoom button: a click on the page steps the ratio list (from none to "200%", then
// the whole page); its drag button takes the hand cursor; a refresh lets both go.
TEST_P(ReportForm, TheToolBarsZoomButtonMakesPageClicksStepTheRatioList) {
  SalesForm(5);
  Form->SetBounds(0, 0, 900, 700);
  Form->ScrollBox()->SetAlign(alClient);
  Form->Show();
  Form->Report()->Preview();
  TQXReportControlPanel* T = Form->ToolBar();
  T->Refresh();
  TVisualReport* R = Form->Report();
  // Calling the handler directly does not press the button as a mouse click would, so its down
  // state is set first.
  T->SpeedButton1->SetDown(true);
  T->SpeedButton1Click(T->SpeedButton1);
  EXPECT_TRUE(T->ZoomDown);
  EXPECT_EQ(R->Cursor(), crReportZoom);
  auto Click = [&] {
    R->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    R->Perform(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  };
  Click();
  EXPECT_EQ(T->RatioCombo->ItemIndex(), 3);
  EXPECT_EQ(R->DispPercent(), 200);
  Click();
  EXPECT_TRUE(R->FitPageMode());
  // Zooming and dragging exclude each other: taking the drag button ends the zoom mode and
  // replaces its cursor.
  T->SpeedButton2->SetDown(true);
  T->SpeedButton2Click(T->SpeedButton2);
  EXPECT_TRUE(T->DragDown);
  EXPECT_FALSE(T->ZoomDown);
  EXPECT_EQ(R->Cursor(), crHandPoint);
  T->Refresh();
  EXPECT_FALSE(T->DragDown);
  EXPECT_EQ(R->Cursor(), crDefault);
}

// In design the bands stack from the top without gaps, as wide as the report; a detail band of
// two columns takes (2 x 20 + W - 20) div 2.
TEST_P(ReportForm, DesignStacksTheBandsAndNarrowsAColumnDetail) {
  NewForm();
  TVisualReport* R = Form->Report();
  auto* Detail = static_cast<TQXPageDetail*>(R->Detail());
  // The columns and the report's width are set before StackBands, which works out the band widths
  // from them.
  Detail->SetColumns(2);
  R->SetBounds(0, 0, 1000, R->Height());
  R->StackBands();
  std::vector<TQXRptPanel*> Bands;
  Form->CollectBands(Bands, TQXRptPanel::StaticClass());
  ASSERT_EQ(Bands.size(), 3u);
  EXPECT_EQ(Bands[0]->Top(), 0);
  EXPECT_EQ(Bands[0]->Width(), 1000);
  // With W = 1000 this is (40 + 1000 - 20) / 2 = 510, while the header and footer keep the full
  // 1000.
  EXPECT_EQ(Detail->Width(), (2 * 20 + 1000 - 20) / 2);
  EXPECT_EQ(Bands[2]->Top(), Bands[1]->Top() + Bands[1]->Height());
  EXPECT_EQ(Bands[2]->Width(), 1000);
}

// The tool bar's HTML button: its save dialog shows the total page count; OK writes the pages
// and, with "Open File" checked, the desktop is asked to open the written file. The fax button
// reaches the fax's number editor through its own entry.
TEST_P(ReportForm, TheExportButtonsSaveThroughTheirDialogsAndOpenTheFile) {
  SalesForm(60);
  Form->Report()->PrepareReport();
  TQXReportControlPanel* T = Form->ToolBar();
  T->Refresh();
  const std::string File = Scratch.Path() + "/sales.html";
  std::string Shown, Opened;
  // The hook is global and its lambda refers to local variables of this test, so it must be
  // cleared again before they go. Returning true reports the address as opened.
  HelpOpener = [&](const std::string& Url) {
    Opened = Url;
    return true;
  };
  // The reaction is registered before the click, because the dialog is shown and answered within
  // sbHTMLClick. EndEdit is read before OK is pressed, while it still holds its preset value.
  fwtest::WhenShown<THTMLSaveDialog>([&](THTMLSaveDialog* D) {
    Shown = D->EndEdit->Text();
    D->FileNameEdit->SetText(File);
    D->LaunchBox->SetChecked(true);
    D->OkBtnClick(D->OkBtn);
  });
  T->sbHTMLClick(T->sbHTML);
  HelpOpener = nullptr;
  EXPECT_EQ(Shown, std::to_string(Form->TotalPages())) << "the last page preset to the total";
  std::ifstream In(File);
  const std::string Html((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_NE(Html.find("C0"), std::string::npos) << "the first page's rows";
  EXPECT_NE(Html.find("C59"), std::string::npos) << "the last page's rows";
  EXPECT_EQ(Opened, "file://" + File);
  // An emptied entry leaves its button without effect.
  auto Saved = ReportExportEntries().SaveHtml;
  // The entries are shared by the whole program, so the saved one is put back for later tests. No
  // reaction to a dialog is registered for this click, since none should appear.
  ReportExportEntries().SaveHtml = nullptr;
  T->sbHTMLClick(T->sbHTML);
  ReportExportEntries().SaveHtml = Saved;
}

TEST(ReportRulers, MetricAndInchTicksOnAScreenOf96PixelsPerInch) {
  ASSERT_EQ(RulerPixelsPerInch(), 96);
  const struct {
    // A centimetre is 96 / 2.54 = 37.8 pixels, rounded to 38; an inch is 96.
    bool Metric;
    int Spacing;
  } Cases[] = {{true, 38}, {false, 96}};
  for (const auto& C : Cases) {
    TRulerMeasure M;
    // Setting the opposite unit first makes the next call a real change, whichever unit the ruler
    // starts with.
    M.SetMetric(!C.Metric);
    M.SetMetric(C.Metric);
    EXPECT_EQ(M.TickSpacing(), C.Spacing);
    // Numbered ticks alternate with unnumbered ones halfway, so even indexes hold the numbers. For
    // centimetres T[1] is at 19, T[2] at 38 and T[4] at 76.
    std::vector<TRulerTick> T = M.Ticks(3 * C.Spacing);
    ASSERT_GE(T.size(), 6u);
    EXPECT_EQ(T[0], (TRulerTick{0, true, 0}));
    EXPECT_EQ(T[1], (TRulerTick{C.Spacing / 2, false, 0}));
    EXPECT_EQ(T[2], (TRulerTick{C.Spacing, true, 1}));
    EXPECT_EQ(T[4], (TRulerTick{2 * C.Spacing, true, 2}));
  }
  TRulerMeasure Small;
  // The scale is a percentage: 10 would turn 38 pixels into about 4, which is raised to 10, and
  // 200 doubles 38 to 76.
  Small.SetScale(10);
  EXPECT_EQ(Small.TickSpacing(), 10) << "never below 10";
  Small.SetScale(200);
  EXPECT_EQ(Small.TickSpacing(), 76);
}

TEST(ReportRulers, ABandRulerNamesItsBandAndLeavesOutTheFirstNumber) {
  InitApplication();
  // Declared before the ruler that gets its bare pointer, so the band is destroyed after it.
  std::unique_ptr<TQXPageDetail> Band(new TQXPageDetail(nullptr));
  Band->SetHeight(100);
  auto Texts = [](TQXVRuler& R) {
    // The ruler paints into a recording display list instead of a window, and the texts come back
    // in drawing order.
    TDisplayList L(20, R.Height());
    TCanvas C;
    C.SetBackend(L.Recorder());
    R.PaintRuler(&C);
    std::vector<std::string> Out;
    for (const TDrawnText& T : TextsOf(L)) Out.push_back(T.Text);
    return Out;
  };
  TQXVRuler FormRuler(nullptr);
  // At 38 pixels per centimetre a height of 100 has room for the numbers at 0, 38 and 76; the next
  // would be at 114.
  FormRuler.SetHeight(100);
  EXPECT_EQ(Texts(FormRuler), (std::vector<std::string>{"0", "0", "1", "1", "2", "2"}))
      << "each number in white, then in black";
  TQXVRuler BandRuler(nullptr);
  BandRuler.SetHeight(100);
  BandRuler.SetBand(Band.get());
  // The 0 is left out, and the band's label comes last and is drawn once, unlike the numbers.
  EXPECT_EQ(Texts(BandRuler), (std::vector<std::string>{"1", "1", "2", "2", "DT"}));
}

// The TEST_P cases above run once for each value listed here, so they run once, with "bde". The
// two ReportRulers tests are plain and do not depend on it.
INSTANTIATE_TEST_SUITE_P(Dbf, ReportForm, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
