// The kit's system window: the component palette, the tool bar with its
// layout file, the window's arrangement and splitter, the menu commands and
// the builder that makes the window on the first entry into design.
#include <gtest/gtest.h>

#include <fstream>

#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/filer.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "kit/compal.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"
#include "kit/rtmain.h"
#include "kit/rtsystem.h"
#include "kit/rttoolbar.h"
#include "kit/sysmenus.h"

using namespace qxkit;

namespace {

// Dialog answers by kind; every question asked is kept.
struct TDialogAnswers {
  // Both hooks capture this, so the object has to stay in place while they are installed. Tests
  // declare it as a local before the step whose questions they want to count.
  TDialogAnswers() {
    DialogHook = [this](TDialogRequest& R) {
      // A request without text is kept under its caption, so it still leaves an entry in Asked.
      Asked.push_back(R.Text.empty() ? R.Caption : R.Text);
      if (R.Kind == "open") {
        // An "open" request gets OpenFile as its value and 1 as its result; an empty OpenFile
        // gives 0, as if nothing had been chosen.
        R.Value = OpenFile;
        return OpenFile.empty() ? 0 : 1;
      }
      // Every other kind gets Answer, which starts as mrNo, so a question is declined unless the
      // test sets something else.
      return Answer;
    };
    // The framework's own messages ("No designed Form!").
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      Asked.push_back(R.text);
      return qxfw::TDialogAnswer{};
    });
  }
  // The hooks would otherwise go on pointing at this object after the test's scope has ended.
  ~TDialogAnswers() {
    DialogHook = nullptr;
    qxfw::SetDialogTestHook(nullptr);
  }
  std::vector<std::string> Asked;
  int Answer = mrNo;
  std::string OpenFile;
};

// Receives the palette's events: Clicked keeps the names in the order told, and Veto lets a page
// change through or stops it according to Allow.
class TPaletteEvents : public TObject {
 public:
  void Clicked(TObject*, const std::string& Name) { Told.push_back(Name); }
  void Veto(TObject*, int, int, bool& CanChange) { CanChange = Allow; }
  std::vector<std::string> Told;
  bool Allow = true;
};

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    pal = new TRTComponentPalette(nullptr);
  }
  void TearDown() override { pal->Free(); }
  // Goes over all MaxBtnNum slots, shown or not, and adds each Visible() as 0 or 1.
  int VisibleButtons() {
    int n = 0;
    for (int i = 0; i < pal->MaxBtnNum(); ++i) n += pal->ClassButton(i)->Visible();
    return n;
  }
  TRTComponentPalette* pal = nullptr;
};

TEST_F(PaletteTest, AClassLivesOnThePageItWasAddedToLast) {
  pal->AddClass("Standard", TButton::StaticClass(), "TButton");
  pal->AddClass("Standard", TEdit::StaticClass(), "TEdit");
  pal->AddClass("Additional", TPanel::StaticClass(), "TPanel");
  // The page name is matched without regard to case, so no third tab appears. TButton leaves
  // Standard and goes to the end of Additional, behind TPanel.
  pal->AddClass("additional", TButton::StaticClass(), "TButton");
  EXPECT_EQ(pal->Tabs()->Count(), 2);
  EXPECT_EQ(pal->PageClassNames(0), std::vector<std::string>{"TEdit"});
  EXPECT_EQ(pal->PageClassNames(1), (std::vector<std::string>{"TPanel", "TButton"}));
  // Added again on the page it is on: nothing changes.
  pal->AddClass("Additional", TButton::StaticClass(), "TButton");
  EXPECT_EQ(pal->PageClassNames(1).size(), 2u);
  // Missing page name or class: nothing.
  pal->AddClass("", TMemo::StaticClass(), "TMemo");
  // An empty page name or a null class is ignored and makes no tab either; TMemo shows up nowhere.
  pal->AddClass("Standard", nullptr, "");
  EXPECT_EQ(pal->PageClassNames(0), std::vector<std::string>{"TEdit"});
  // The current page (the first) shows its one class; glyphs of the other page wait.
  EXPECT_EQ(VisibleButtons(), 1);
  EXPECT_TRUE(pal->PageGlyphsLoaded(0));
  EXPECT_FALSE(pal->PageGlyphsLoaded(1));
}

TEST_F(PaletteTest, HintsLeaveOutTheClassPrefix) {
  struct Case {
    const char* Name;
    const char* Hint;
  } cases[] = {{"TQXEdit", "Edit"},    {"TQXRptImage", "Image"},
               {"TRPTLabel", "Label"}, {"TButton", "Button"},
               {"tqxGrid", "Grid"},    {"Tx", "x"},
               {"Panel", "Panel"},     {"T", ""}};
  // The longest prefix goes first: taking only "TQX" off TQXRptImage would leave "RptImage". Case
  // does not matter (tqxGrid gives Grid), a name without the T stays whole, and a lone "T" leaves
  // an empty hint.
  for (const Case& c : cases) EXPECT_EQ(TRTComponentPalette::ClassHint(c.Name), c.Hint) << c.Name;
}

TEST_F(PaletteTest, ScrollButtonsFollowTheShownRangeAndMaxBtnNumIsKeptInItsLimits) {
  // Two slots for four classes: the offset can run from 0 to 4 - 2 = 2.
  pal->SetMaxBtnNum(2);
  for (TClass c : {TButton::StaticClass(), TEdit::StaticClass(), TPanel::StaticClass(), TMemo::StaticClass()})
    pal->AddClass("Standard", c, c->ClassName());
  EXPECT_EQ(VisibleButtons(), 2);
  EXPECT_FALSE(pal->LeftButton()->Enabled());
  EXPECT_TRUE(pal->RightButton()->Enabled());
  pal->ScrollRightClick(nullptr);
  pal->ScrollRightClick(nullptr);
  // Offset 2 is the end of the range, so the right button goes off and the two slots show the
  // third and fourth class, Panel and Memo.
  EXPECT_EQ(pal->ScrollOffset(), 2);
  EXPECT_TRUE(pal->LeftButton()->Enabled());
  EXPECT_FALSE(pal->RightButton()->Enabled());
  EXPECT_EQ(pal->ClassButton(0)->Hint(), "Panel");
  EXPECT_EQ(pal->ClassButton(1)->Hint(), "Memo");
  // The chosen button counts from the first shown class.
  pal->ClassButtonClick(pal->ClassButton(1));
  // Slot 1 plus offset 2 is index 3, the fourth class added.
  EXPECT_EQ(pal->GetSelectedClass(), TMemo::StaticClass());
  // Values outside 1 to 1024 are ignored rather than pulled to the nearest limit: 1025 leaves 2,
  // not 1024.
  for (int bad : {0, 1025, -3}) {
    pal->SetMaxBtnNum(bad);
    EXPECT_EQ(pal->MaxBtnNum(), 2) << bad;
  }
  pal->SetMaxBtnNum(1);
  EXPECT_EQ(pal->MaxBtnNum(), 1);
  // The new count also takes the offset from 2 back to 0, so the one slot shows the first class
  // again.
  EXPECT_EQ(pal->ScrollOffset(), 0);
  EXPECT_EQ(VisibleButtons(), 1);
  pal->SetMaxBtnNum(1024);
  EXPECT_EQ(pal->MaxBtnNum(), 1024);
  // Slots beyond the page's classes stay hidden: 1024 slots, four classes, four visible buttons,
  // and nothing left to scroll to.
  EXPECT_EQ(VisibleButtons(), 4);
  EXPECT_FALSE(pal->RightButton()->Enabled());
  // Layout of the buttons: class button i at (i + 2) * size + side, the pointer at the side.
  EXPECT_EQ(pal->ClassButton(3)->Left(), 5 * pal->BtnsSize() + pal->SideWidth());
  EXPECT_EQ(pal->PointerButton()->Left(), pal->SideWidth());
  // The left scroll button starts its own width and one more pixel before class button 0, inside
  // the two button widths that the (i + 2) leaves free.
  EXPECT_EQ(pal->LeftButton()->Left(), pal->ClassButton(0)->Left() - pal->ScrollBtnWidth() - 1);
}

TEST_F(PaletteTest, TheSelectedClassIsAnsweredOnceAndAPageChangeEndsTheChoice) {
  TPaletteEvents events;
  pal->AddClass("Standard", TButton::StaticClass(), "TButton");
  pal->AddClass("Additional", TPanel::StaticClass(), "TPanel");
  EXPECT_EQ(pal->GetSelectedClass(), nullptr);
  pal->ClassButtonClick(pal->ClassButton(0));
  EXPECT_EQ(pal->GetSelectedClass(), TButton::StaticClass());
  // The first question used the choice up: the second gets null, and the pointer button is down
  // again.
  EXPECT_EQ(pal->GetSelectedClass(), nullptr);
  EXPECT_TRUE(pal->PointerButton()->Down());
  // A choice followed by a page change (the user's Ctrl+Tab) answers nothing; the new page
  // repaints once.
  pal->ClassButtonClick(pal->ClassButton(0));
  // Only the difference from here on counts, since adding classes and clicking may have painted
  // before.
  int repaints = pal->RepaintCount();
  pal->Show();
  // The key message carries no modifiers, so Ctrl comes from the current keyboard state. That
  // state is global and is emptied right after the key, or later messages would still see Ctrl.
  SetCurrentKeyboardState({ssCtrl});
  uint16_t key = VK_TAB;
  pal->Perform(WM_KEYDOWN, key, 0);
  SetCurrentKeyboardState({});
  ASSERT_EQ(pal->TabIndex(), 1);
  pal->Repaint();
  EXPECT_LE(pal->RepaintCount() - repaints, 1);
  EXPECT_EQ(pal->GetSelectedClass(), nullptr);
  EXPECT_EQ(pal->ClassButton(0)->Hint(), "Panel");
  // A veto keeps the old page.
  pal->OnChangeTab = TChangeTabEvent::Bind<&TPaletteEvents::Veto>(&events);
  // Ctrl+Tab is sent again, but the handler now sets CanChange to false, so the index and the
  // shown class both stay.
  events.Allow = false;
  SetCurrentKeyboardState({ssCtrl});
  pal->Perform(WM_KEYDOWN, key, 0);
  SetCurrentKeyboardState({});
  EXPECT_EQ(pal->TabIndex(), 1);
  EXPECT_EQ(pal->ClassButton(0)->Hint(), "Panel");
  // With a click handler the choice is taken at once and told after the reset's "Cancel".
  pal->OnClickBtn = TClickBtnEvent::Bind<&TPaletteEvents::Clicked>(&events);
  pal->ClassButtonClick(pal->ClassButton(0));
  EXPECT_EQ(events.Told, (std::vector<std::string>{"Cancel", "TPanel"}));
  // The handler has already been given the class, so nothing is left for a later question.
  EXPECT_EQ(pal->GetSelectedClass(), nullptr);
}

// ---- The tool bar ----

class ToolBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    bar = new TRTToolBar(nullptr);
    // The layout file lies in the scratch folder, so a test meets only a layout that it wrote
    // itself.
    bar->SetBarDataFileName(dir / "RTSData.Dat");
  }
  void TearDown() override { bar->Free(); }
  // One string per button in the bar's own order, such as "FILE/SAVE g0 i1 @6,31": group, hint,
  // group number, number within the group, then left and top. One comparison thus covers order,
  // numbering and position.
  std::vector<std::string> Layout() {
    std::vector<std::string> out;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
      TToolBarBtn* b = bar->Button(i);
      out.push_back(b->GroupName + "/" + b->Hint() + " g" + std::to_string(b->GroupNo) + " i" +
                    std::to_string(b->ItemNo) + " @" + std::to_string(b->Left()) + "," + std::to_string(b->Top()));
    }
    return out;
  }
  qx::test::ScratchDir dir{"qxtoolbar"};
  TRTToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, GroupsFillColumnsBtnLineRowsHighWithAGapBeforeEachGroup) {
  bar->SetBtnLine(2);
  bar->AddButton("FILE", "EXIT", "MEXIT");
  bar->AddButton("VIEW", "OBJECT INSPECTOR", "MOBJECTINSPECTOR");
  bar->AddButton("FILE", "SAVE", "MSAVE");
  bar->AddButton("FILE", "LOAD", "MLOADDFM");
  // A known group and caption, in any case, answers the existing button. SAVE was added third but
  // sits at index 1, because buttons are kept together by group and VIEW moved behind FILE.
  EXPECT_EQ(bar->AddButton("file", "save", "MSAVE"), bar->Button(1));
  EXPECT_EQ(bar->AddButton("", "X", ""), nullptr);
  // bevel 1, size 25, side 5: FILE takes two columns, VIEW starts a third one gap further.
  EXPECT_EQ(Layout(), (std::vector<std::string>{"FILE/EXIT g0 i0 @6,6", "FILE/SAVE g0 i1 @6,31",
                                                "FILE/LOAD g0 i2 @31,6", "VIEW/OBJECT INSPECTOR g1 i0 @61,6"}));
  // Top and bottom bevel, two sides of 5 and two rows of 25 make 62.
  EXPECT_EQ(bar->Height(), 2 + 10 + 50);
  // The FILE columns stand at 6 and 31 and end at 56; a gap of 5 puts VIEW at 61, ending at 86;
  // side and bevel bring the width to 92.
  EXPECT_EQ(bar->Width(), 3 * 5 + 51 + 25 + 1);
}

TEST_F(ToolBarTest, RemovalRenumbersTheGroupAndTheLastButtonTakesItsGroup) {
  for (const char* c : {"A", "B", "C"}) bar->AddButton("EDIT", c, "");
  bar->AddButton("RUN", "RUN", "");
  bar->AddButton("VIEW", "V", "");
  // Neither the ampersand nor the case matters, so "&Edit" and "b" find EDIT/B. C then moves up to
  // number 1 at 31, and the later groups follow at 31 + 25 + 5 = 61 and 91.
  bar->RemoveButton("&Edit", "b");
  EXPECT_EQ(Layout(), (std::vector<std::string>{"EDIT/A g0 i0 @6,6", "EDIT/C g0 i1 @31,6", "RUN/RUN g1 i0 @61,6",
                                                "VIEW/V g2 i0 @91,6"}));
  // RUN loses its only button and goes as a group, so VIEW drops from number 2 to 1 and moves into
  // the free place at 61.
  bar->RemoveButton("RUN", "RUN");
  EXPECT_EQ(bar->GroupCount(), 2);
  EXPECT_EQ(Layout(), (std::vector<std::string>{"EDIT/A g0 i0 @6,6", "EDIT/C g0 i1 @31,6", "VIEW/V g1 i0 @61,6"}));
  // An unknown group, or an unknown button in a known group, changes nothing.
  bar->RemoveButton("NOPE", "A");
  bar->RemoveButton("EDIT", "NOPE");
  EXPECT_EQ(bar->ButtonCount(), 3);
}

TEST_F(ToolBarTest, TheLayoutFileKeepsVisibleButtonsAndTheirPlaces) {
  bar->AddButton("FILE", "EXIT", "MEXIT");
  bar->AddButton("FILE", "SAVE", "MSAVE");
  bar->AddButton("VIEW", "FORM", "MVIEWFORM");
  // Disables SAVE and puts it at 40,3, a place the automatic arrangement would not give it (31,6),
  // so the loaded values can only come from the file.
  bar->PlaceButton("FILE", "SAVE", false, 40, 3);
  // A hidden button is left out of the file. FORM is the only one in VIEW, so that group is
  // missing after loading as well.
  bar->Button(2)->SetVisible(false);
  // SaveLayoutIfModified acts on this flag and clears it once the file is written.
  bar->LayoutModified = true;
  bar->SaveLayoutIfModified();
  EXPECT_FALSE(bar->LayoutModified);
  auto* again = new TRTToolBar(nullptr);
  again->SetBarDataFileName(dir / "RTSData.Dat");
  // Loading replaces what the bar holds rather than adding to it: this button is gone afterwards.
  again->AddButton("OLD", "GONE", "");
  again->LoadLayout();
  ASSERT_EQ(again->ButtonCount(), 2);
  EXPECT_EQ(again->GroupCount(), 1);
  EXPECT_EQ(again->Button(1)->Hint(), "SAVE");
  EXPECT_EQ(again->Button(1)->Left(), 40);
  EXPECT_EQ(again->Button(1)->Top(), 3);
  EXPECT_FALSE(again->Button(1)->Enabled());
  EXPECT_TRUE(again->AutoList());
  again->Free();
  // Another program reads the file as the bar's component image with its layout.
  if (std::system("command -v fpc >/dev/null 2>&1") == 0) {
    std::string src = std::string(QX_SOURCE_DIR) + "/platform/rtl/tests/fpcconv.pas";
    // The converter is built from source into the scratch folder, programs and units alike, and
    // only where the compiler is found.
    std::string cmd =
        "fpc -v0 -O1 -FE" + dir.Path() + " -FU" + dir.Path() + " " + src + " >" + (dir / "fpc.log") + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string conv = (dir / "fpcconv") + " totext " + (dir / "RTSData.Dat") + " " + (dir / "bar.txt");
    // The lambda runs only if the conversion failed; it then shows the same file as our own
    // ObjectBinaryToText reads it.
    ASSERT_EQ(std::system(conv.c_str()), 0) << [&] {
      TFileStream in(dir / "RTSData.Dat", fmOpenRead);
      TStringStream text("");
      ObjectBinaryToText(&in, &text);
      return text.DataString();
    }();
    std::ifstream in(dir / "bar.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("object SysToolBar: TRTToolBar", 0) == 0 || text.rfind("object TRTToolBar", 0) == 0 ||
                  text.find(": TRTToolBar") != std::string::npos,
              true)
        << text;
    // The stored layout has to name the visible SAVE and must not name the hidden FORM.
    EXPECT_NE(text.find("LayOut = ("), std::string::npos) << text;
    EXPECT_NE(text.find("'SAVE'"), std::string::npos) << text;
    EXPECT_EQ(text.find("'FORM'"), std::string::npos) << text;
  }
}

TEST_F(ToolBarTest, BindingAMenuGivesButtonsTheirCommandsAndUnbindingRemovesThem) {
  // Owns the menu and all its items, so the one Free at the end takes them down together.
  auto* owner = new TComponent(nullptr);
  auto* menu = new TMainMenu(owner);
  auto* file = new TMenuItem(owner);
  // Menu captions carry ampersands and mixed case, yet they have to match the buttons' "FILE" and
  // "EXIT".
  file->SetCaption("&File");
  auto* exitItem = new TMenuItem(owner);
  exitItem->SetCaption("E&xit");
  exitItem->SetEnabled(false);
  int clicks = 0;
  struct TCounter : TObject {
    int* N;
    void Click(TObject*) { ++*N; }
  } counter;
  counter.N = &clicks;
  exitItem->OnClick = TNotifyEvent::Bind<&TCounter::Click>(&counter);
  file->Add(exitItem);
  auto* run = new TMenuItem(owner);
  run->SetCaption("&Run");
  run->OnClick = TNotifyEvent::Bind<&TCounter::Click>(&counter);
  menu->Items()->Add(file);
  menu->Items()->Add(run);
  bar->AddButton("FILE", "EXIT", "");
  bar->AddButton("RUN", "RUN", "");
  bar->AddButton("OTHER", "KEEP", "");
  bar->BindMenu(menu);
  // The button takes over the enabled state of its item, and E&xit was disabled above.
  EXPECT_FALSE(bar->Button(0)->Enabled());
  // Run is a top-level item with no entries below it, so the pair RUN/RUN means the item itself.
  // The click goes through to its OnClick exactly once.
  bar->Button(1)->Click();
  EXPECT_EQ(clicks, 1);
  // Removes the buttons that had found a menu item; OTHER/KEEP matched none and stays. The bar
  // also lets go of the menu here, before the menu is freed with its owner.
  bar->SetMenu(nullptr);
  ASSERT_EQ(bar->ButtonCount(), 1);
  EXPECT_EQ(bar->Button(0)->Hint(), "KEEP");
  owner->Free();
}

// ---- The system window and its commands ----

class SystemWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    // SetUpToolBar looks for RTSData.Dat in this folder, so it is set before the system is made
    // and is reset in TearDown, being a global setting.
    SetKitWorkFolder(dir.Path());
    sys = new TRTSystem(nullptr);
    w = sys->Window();
  }
  void TearDown() override {
    sys->Free();
    SetKitWorkFolder("");
  }
  qx::test::ScratchDir dir{"qxsystem"};
  TRTSystem* sys = nullptr;
  TFrmRTSystem* w = nullptr;
};

TEST_F(SystemWindowTest, TheWindowIsArrangedAndTheDefaultButtonsComeFromTheMenu) {
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption().rfind("Framix - ", 0), 0u);
  EXPECT_EQ(sys->GetMenu(), w->RTMenu);
  EXPECT_EQ(w->Width(), Screen->Width() * 4 / 5);
  EXPECT_EQ(w->ClientHeight(), w->ContentHeight());
  // Two rows of buttons: the result, 62, is the height the tool bar test works out for a bar with
  // BtnLine 2.
  EXPECT_EQ(w->SysToolBar->Height(), (25 + 5 + 1) * 2);
  EXPECT_EQ(w->SysPalette->Left(), w->PanelBar->Left() + w->PanelBar->Width());
  EXPECT_GE(w->SysPalette->MaxBtnNum(), 1);
  sys->SetUpToolBar();
  std::vector<std::string> buttons;
  for (int i = 0; i < w->SysToolBar->ButtonCount(); ++i)
    buttons.push_back(w->SysToolBar->Button(i)->GroupName + "/" + w->SysToolBar->Button(i)->Hint());
  EXPECT_EQ(buttons,
            (std::vector<std::string>{"FILE/EXIT", "FILE/LOAD FORM FROM .DFM", "FILE/SAVE", "FILE/CLOSE DESIGN FORM",
                                      "VIEW/OBJECT INSPECTOR", "VIEW/VIEW FORM...", "RUN/RUN"}));
  // A second set-up finds the buttons again.
  sys->SetUpToolBar();
  EXPECT_EQ(w->SysToolBar->ButtonCount(), 7);
  // Without the menu the command buttons go; the same menu again brings none back.
  sys->SetMenu(nullptr);
  // All seven default buttons belong to menu items, so none is left. Binding the menu again only
  // connects buttons that exist and makes no new ones.
  EXPECT_EQ(w->SysToolBar->ButtonCount(), 0);
  sys->SetMenu(nullptr);
  sys->SetMenu(w->RTMenu);
  EXPECT_EQ(w->SysToolBar->ButtonCount(), 0);
}

TEST_F(SystemWindowTest, TheSplitterIsHeldInItsRangeAndNeedsTheToolBar) {
  // Asked of the window instead of being written down, because it may change with the window's
  // size, which follows the screen.
  int limit = w->SplitterLimit();
  struct Case {
    int X, Expected;
  } cases[] = {{-20, 1}, {0, 1}, {1, 1}, {120, 120}, {limit - 1, limit - 1}, {limit, limit}, {limit + 500, limit}};
  for (const Case& c : cases) {
    // The press goes to the splitter bar, while the moves and the release go to the form. The
    // form's X becomes the bar's left edge, held between 1 and the limit: -20 gives 1, limit + 500
    // gives the limit.
    w->PanelBarMouseDown(w->PanelBar, mbLeft, {ssLeft}, 1, 1);
    ASSERT_TRUE(w->Dragging);
    w->FormMouseMove(w, {ssLeft}, c.X, 5);
    EXPECT_EQ(w->PanelBar->Left(), c.Expected) << c.X;
    w->FormMouseUp(w, mbLeft, {}, c.X, 5);
    EXPECT_FALSE(w->Dragging);
  }
  // After the drag the tool bar reaches the splitter and its layout is to be written.
  w->PanelBarMouseDown(w->PanelBar, mbLeft, {ssLeft}, 1, 1);
  w->FormMouseMove(w, {ssLeft}, 150, 5);
  w->FormMouseUp(w, mbLeft, {}, 150, 5);
  // The width is measured from the tool bar's own left edge, so its right edge meets the splitter
  // at 150.
  EXPECT_EQ(w->SysToolBar->Width(), 150 - w->SysToolBar->Left());
  EXPECT_TRUE(w->SysToolBar->LayoutModified);
  // A hidden tool bar puts the splitter at the left edge and no drag starts.
  sys->ShowToolBar(false);
  EXPECT_EQ(w->PanelBar->Left(), 0);
  EXPECT_EQ(w->SysPalette->Left(), w->PanelBar->Width());
  // The press that started a drag before has no effect while the tool bar is hidden.
  w->PanelBarMouseDown(w->PanelBar, mbLeft, {ssLeft}, 1, 1);
  EXPECT_FALSE(w->Dragging);
  // However narrow the window, one class button stays.
  w->SetWidth(60);
  EXPECT_EQ(w->SysPalette->MaxBtnNum(), 1);
  // Rolled up, a resize arranges nothing.
  w->RollUp();
  // Taken after rolling up, so that only the effect of the resize is compared.
  int paletteWidth = w->SysPalette->Width();
  w->SetWidth(700);
  EXPECT_EQ(w->SysPalette->Width(), paletteWidth);
}

// The braces around the stream close the file before SetUpToolBar reads it. The text begins with
// TPF0, the mark of a binary component stream, but no valid component follows.
TEST_F(SystemWindowTest, AnUnreadableLayoutIsReportedOnceAndTheDefaultButtonsStay) {
  { std::ofstream(dir / "RTSData.Dat") << "TPF0 this is no tool bar"; }
  TDialogAnswers answers;
  sys->SetUpToolBar();
  sys->SetUpToolBar();
  // The second set-up must not report the same file again, and the default buttons are there in
  // spite of the failure.
  ASSERT_EQ(answers.Asked.size(), 1u);
  EXPECT_NE(answers.Asked[0].find("RTSData.Dat"), std::string::npos);
  EXPECT_EQ(w->SysToolBar->ButtonCount(), 7);
}

TEST_F(SystemWindowTest, ClosingTheWindowAsksAndNeverClosesIt) {
  auto* main = new TForm(Application, 0);
  Application->SetMainForm(main);
  TDialogAnswers answers;
  w->Show();
  // Answering No keeps the window visible, and closing asks exactly one question.
  answers.Answer = mrNo;
  w->Close();
  EXPECT_TRUE(w->Visible());
  ASSERT_EQ(answers.Asked.size(), 1u);
  EXPECT_EQ(answers.Asked[0], "Are you sure to Exit Application?");
  // Taken back first, so the application does not go on referring to a form that is being freed.
  Application->SetMainForm(nullptr);
  main->Free();
}

TEST_F(SystemWindowTest, MinimisingTheWindowMinimisesTheApplication) {
  struct TCount : TObject {
    int N = 0;
    void Minimized(TObject*) { ++N; }
  } count;
  Application->OnMinimize = TNotifyEvent::Bind<&TCount::Minimized>(&count);
  w->Show();
  // The command from the window menu; the window hears its own minimising once more and
  // does not minimise the application twice.
  EXPECT_EQ(w->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
  w->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  // The command has already minimised the application; the size message that follows is its echo
  // and must not count again.
  EXPECT_EQ(count.N, 1);
  // Restored, then minimised by the window manager's own button (a size message).
  w->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 60));
  w->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(count.N, 2);
  w->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(count.N, 2);
  // The handler is bound to a local object while Application outlives the test, so it is removed
  // before that object goes.
  Application->OnMinimize = nullptr;
  Application->Restore();
}

TEST_F(SystemWindowTest, CommandsAreBoundByNameWithTheirShortCuts) {
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  // Makes the system window without any entry into design; the items below are looked up in this
  // builder's system, not in the fixture's.
  fx->EnsureSystem();
  auto* fsys = fx->SystemComponent();
  ASSERT_NE(fsys, nullptr);
  auto item = [&](const char* name) { return qxfw::FindSystemMenuItem(fsys, name); };
  for (const char* name : {"MSAVE", "MCUT", "MCOPY", "MPASTE", "MDELETE", "MRUN", "MEXIT", "MMAINMENU"}) {
    ASSERT_NE(item(name), nullptr) << name;
    EXPECT_TRUE(item(name)->OnClick) << name;
  }
  EXPECT_EQ(item("MDELETE")->ShortCut(), TextToShortCut("Ctrl+D"));
  // The longer name must not pick up the Ctrl+D of MDELETE.
  EXPECT_EQ(item("MDELETEPROJECT")->ShortCut(), 0);
  EXPECT_EQ(item("MOBJECTINSPECTOR")->ShortCut(), TextToShortCut("F11"));
  EXPECT_TRUE(item("MMAINMENU")->Checked());
  EXPECT_TRUE(item("MRUN")->Default());
  // The menu bar goes and comes back through the window's pop-up entry.
  item("MMAINMENU")->Click();
  // Once the menu is off, the window gets a pop-up with a single entry, the only way back shown
  // here. Clicking it restores the same menu object and takes the pop-up away.
  EXPECT_EQ(fsys->GetMenu(), nullptr);
  ASSERT_NE(fsys->Window()->SysPopup, nullptr);
  ASSERT_EQ(fsys->Window()->SysPopup->Items()->Count(), 1);
  fsys->Window()->SysPopup->Items()->Items(0)->Click();
  EXPECT_EQ(fsys->GetMenu(), fsys->Window()->RTMenu);
  EXPECT_EQ(fsys->Window()->PopupMenu(), nullptr);
  // The tool bar command toggles.
  item("MTOOLBAR")->SetChecked(true);
  item("MTOOLBAR")->Click();
  EXPECT_FALSE(fsys->GetToolBar()->Visible());
  EXPECT_FALSE(item("MTOOLBAR")->Checked());
  // Without a designed form a designer command says so and does nothing.
  TDialogAnswers answers;
  item("MSELECTALL")->Click();
  EXPECT_EQ(answers.Asked, std::vector<std::string>{"No designed Form!"});
  item("MPASSWORD")->Click();
  // MPASSWORD, unlike MSELECTALL, asks nothing without a designed form, so the count stays at 1.
  EXPECT_EQ(answers.Asked.size(), 1u);
  fx->Free();
}

// ---- The builder's system window ----

TEST(FramixSystem, PendingClassesReachThePaletteOnTheFirstEntryIntoDesign) {
  InitApplication();
  qx::test::ScratchDir dir{"qxframixsys"};
  SetKitWorkFolder(dir.Path());
  InstallComponentRegistration();
  // TButton is named twice for one page but reaches the palette once.
  KitRegisterComponents("Standard", {TButton::StaticClass(), TEdit::StaticClass(), TButton::StaticClass()});
  KitRegisterComponents("Extra", {TPanel::StaticClass()});
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  fx->SetShowSystemForm(false);
  // Neither the waiting classes nor switching the kit on makes the system window; the first state
  // change below does.
  EXPECT_EQ(fx->GetSystem(), nullptr);
  fx->BuilderStateNotify(0, 1, false);
  ASSERT_NE(fx->SystemComponent(), nullptr);
  TRTComponentPalette* pal = fx->SystemComponent()->GetPalette();
  EXPECT_EQ(pal->PageClassNames(0), (std::vector<std::string>{"TButton", "TEdit"}));
  EXPECT_EQ(pal->PageClassNames(1), std::vector<std::string>{"TPanel"});
  // The window is made even though it is not to be shown, so its palette and tool bar can already
  // be used.
  EXPECT_FALSE(fx->SystemComponent()->Window()->Visible());
  EXPECT_TRUE(fx->IsRootComponent(fx->SystemComponent()->Window()));
  EXPECT_TRUE(fx->AppHooked());
  // Registered once the window exists: straight onto the palette.
  KitRegisterComponents("Extra", {TMemo::StaticClass()});
  EXPECT_EQ(pal->PageClassNames(1), (std::vector<std::string>{"TPanel", "TMemo"}));
  // The first entry sets the tool bar up; a later one leaves it as it is.
  fx->BuilderStateNotify(0, 1, true);
  EXPECT_EQ(fx->SystemComponent()->GetToolBar()->ButtonCount(), 7);
  // RUN holds one button, so the count goes from 7 to 6. It is still 6 after leaving design and
  // entering again, which shows that the set-up did not run a second time.
  fx->SystemComponent()->GetToolBar()->RemoveGroup("RUN");
  fx->BuilderStateNotify(1, 0, true);
  EXPECT_FALSE(fx->AppHooked());
  fx->BuilderStateNotify(0, 1, false);
  fx->BuilderStateNotify(0, 1, true);
  EXPECT_EQ(fx->SystemComponent()->GetToolBar()->ButtonCount(), 6);
  // A short cut of the system menu reaches its item through the application's window.
  TDialogAnswers answers;
  // With Ctrl held, D is the short cut of MDELETE while A belongs to no item. Only D is therefore
  // taken, answered with Result 1, and its command gives the "No designed Form!" message.
  TMessage plain{CM_APPKEYDOWN, 'A', 0, 0}, del{CM_APPKEYDOWN, 'D', 0, 0};
  SetCurrentKeyboardState({ssCtrl});
  EXPECT_FALSE(fx->AppWndProc(plain));
  EXPECT_TRUE(fx->AppWndProc(del));
  SetCurrentKeyboardState({});
  EXPECT_EQ(del.Result, 1);
  EXPECT_EQ(answers.Asked, std::vector<std::string>{"No designed Form!"});
  // The palette answers the designer's question, once.
  pal->SetTabIndex(0);
  pal->ClassButtonClick(pal->ClassButton(1));
  EXPECT_EQ(qxfw::KitHooks().SelectedPaletteClass(), TEdit::StaticClass());
  EXPECT_EQ(qxfw::KitHooks().SelectedPaletteClass(), nullptr);
  fx->Free();
  // There is no fixture here, so the test itself undoes the global registrations and hooks. The
  // hook for the chosen class is emptied so that nothing asks the freed builder's palette later.
  StopComponentRegistration();
  SetPaletteClassHook(nullptr);
  qxfw::KitHooks().SelectedPaletteClass = nullptr;
  SetKitWorkFolder("");
}

TEST(FramixSystem, ASecondBuilderIsToldOffAndDialogsJoinTheFirstOnesWindows) {
  InitApplication();
  TDialogAnswers answers;
  auto* first = new TFramix(nullptr);
  EXPECT_TRUE(answers.Asked.empty());
  auto* second = new TFramix(nullptr);
  EXPECT_EQ(answers.Asked, std::vector<std::string>{"Only one FramixSupport in all system."});
  // The second builder only causes the message; the first remains the current one.
  EXPECT_EQ(qxfw::CurrentBuilder(), first);
  second->Free();
  // Dialog forms join the builder's own windows when they are made.
  auto* dialog = new qxfw::TQXDialogForm(Application);
  EXPECT_TRUE(first->IsRootComponent(dialog));
  dialog->Free();
  EXPECT_FALSE(first->IsRootComponent(dialog));
  first->Free();
  // Freeing the first builder makes its place free, so a new one is made without a message and the
  // count stays at 1.
  auto* again = new TFramix(nullptr);
  EXPECT_EQ(answers.Asked.size(), 1u);
  again->Free();
}

} // namespace
