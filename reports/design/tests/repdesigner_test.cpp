// The report designer on a report form in design state: band sizing, the selection and insertion
// rules, the page-control panel and its procedures, the elliptic field hint.
#include <gtest/gtest.h>

#include <map>

#include "dialogdrive.h"
#include "dialoglog.h"
#include "forms/qxshape.h"
#include "grids/qxedits.h"
#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "product/fielddrop.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "data/qxtable.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtcontroller.h"
#include "reportdesign/repdesigner.h"
#include "reportdesign/repprocman.h"
#include "reports/qxcomps.h"
#include "ui/dialogs.h"

namespace {

using namespace qxreports;

// The procedure manager's texts, as the shell's manager keeps them.
class TProcedures : public qxforms::IFormProcedures {
 public:
  bool FindProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    return Texts.count(Key(Form, Kind, Name)) > 0;
  }
  void AddProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    // emplace leaves an existing entry alone, so adding a name twice keeps the lines already
    // stored; only a new name starts with an empty text.
    Texts.emplace(Key(Form, Kind, Name), std::vector<std::string>{});
  }
  void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    Texts.erase(Key(Form, Kind, Name));
  }
  bool SetProcedureLines(const std::string& Form, char Kind, const std::string& Name,
                         const std::vector<std::string>& Lines) override {
    // Replaces the whole text, and creates the entry when AddProcedure was not called for it
    // first.
    Texts[Key(Form, Kind, Name)] = Lines;
    return true;
  }
  // Joins the three parts into one map key: "Sales", 'R' and "_Print" give "Sales:R:_Print". The
  // tests build their expected keys with it too, so they and the stored texts cannot drift apart.
  static std::string Key(const std::string& Form, char Kind, const std::string& Name) {
    return Form + ":" + Kind + ":" + Name;
  }
  std::map<std::string, std::vector<std::string>> Texts;
};

// Gives each test a fresh report form "Sales" and a procedure store of its own, installed in place
// of the global one. SetUp leaves the form without a designer; a test that uses D has to call
// Design() first.
class ReportDesigner : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    // The procedure store is global while Procs dies with the fixture, so the earlier one is
    // remembered here and put back in TearDown.
    Saved = qxforms::GetFormProcedures();
    qxforms::SetFormProcedures(&Procs);
    Form = static_cast<TQXReportForm*>(
        qxfw::TNewRootForm::CreateStored(TQXReportForm::StaticClass(), Application, "Sales", 'R', ""));
    Form->PrepareContents(true, true);
    Form->SetBounds(0, 0, 1000, 700);
  }
  void TearDown() override {
    DialogHook = nullptr;
    // Back to run without the panel's expression: these tests load no language engine.
    if (Form && Form->QXControlPanel()) Form->QXControlPanel()->InitFun()->SetSource("");
    // The form leaves design state while its designer still exists; only then is the designer
    // freed, and the form it was made for after it.
    if (Form && qxfw::GetFormState(Form) != qxfw::ssRun) qxfw::SetFormState(Form, qxfw::ssRun);
    if (D) D->Free();
    if (Form) Form->Free();
    // Comes last, so that Procs stays installed for as long as the form exists.
    qxforms::SetFormProcedures(Saved);
  }
  // Makes the designer through the registered factory, not with new, so the registration for
  // report forms is tested as well. The allowed operations are set before the form enters design
  // state.
  void Design() {
    D = dynamic_cast<TQXReportDesigner*>(qxfw::ControllerHooks().DesignerFactory(Form));
    ASSERT_NE(D, nullptr) << "the report designer is registered for report forms";
    D->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    Form->Show();
    qxfw::SetFormState(Form, qxfw::ssDesign);
    // Handles what showing the form and switching its state have queued, before the test sends
    // messages of its own.
    Application->ProcessMessages();
  }
  // The cast is unchecked and an unknown name gives null, so Name has to be that of an existing
  // band, such as "PageHeader0".
  TQXRptPanel* Band(const char* Name) { return static_cast<TQXRptPanel*>(Form->FindComponent(Name)); }
  // A message of the mouse at a point of a control, through the designer's filter.
  bool Mouse(TControl* C, UINT Msg, TPoint P, WPARAM Keys = 0) {
    // The point is relative to C and packed as Windows does it, X in the low word and Y in the
    // high one: {200, 40} becomes 40 * 65536 + 200 = 2621640. The result tells whether the
    // designer took the message.
    TMessage M{Msg, Keys, MAKELPARAM(P.X, P.Y), 0};
    return D->IsDesignMsg(C, M);
  }
  TProcedures Procs;
  qxforms::IFormProcedures* Saved = nullptr;
  TQXReportForm* Form = nullptr;
  TQXReportDesigner* D = nullptr;
};

TEST_F(ReportDesigner, ABandsBottomEdgeDraggedDownMakesItHigherAndAFullHeightShapeFollows) {
  Design();
  TQXRptPanel* Header = Band("PageHeader0");
  TQXRptPanel* Detail = Band("PageDetail0");
  auto* Shape = new qxforms::TQXShape(Form);
  Shape->SetName("Frame");
  Shape->SetParent(Header);
  Shape->SetBounds(10, 0, 50, 20);
  Shape->SetFullHeight(true);
  // Measured after SetFullHeight, which has already stretched the shape from its 20 pixels to
  // about the band's height; both later comparisons start from these values.
  const int Height = Header->Height(), ShapeHeight = Shape->Height();
  ASSERT_GE(ShapeHeight, Height - 2) << "the shape fills the band";
  // Not near the edge: the product designer's own handling.
  EXPECT_FALSE(D->SizingBand());
  // The press lies 2 pixels above the bottom edge, near enough to start sizing. The release at
  // Height + 23 is 25 pixels further down, hence the 25 in the checks below.
  ASSERT_TRUE(Mouse(Header, WM_LBUTTONDOWN, {200, Height - 2}, MK_LBUTTON));
  EXPECT_TRUE(D->SizingBand());
  EXPECT_TRUE(Mouse(Header, WM_MOUSEMOVE, {200, Height + 10}, MK_LBUTTON));
  // The second move shows that the distance counts from the press: the moves lie 12 and 25 pixels
  // from it, and adding both up would make the band 37 higher instead of 25.
  EXPECT_TRUE(Mouse(Header, WM_MOUSEMOVE, {200, Height + 23}, MK_LBUTTON));
  EXPECT_TRUE(Mouse(Header, WM_LBUTTONUP, {200, Height + 23}));
  EXPECT_FALSE(D->SizingBand());
  EXPECT_EQ(Header->Height(), Height + 25);
  EXPECT_EQ(Shape->Height(), ShapeHeight + 25) << "the full-height shape follows";
  EXPECT_EQ(Detail->Top(), Header->Top() + Header->Height()) << "the bands stack again";
  // The ruler beside the band has to grow with it, or the two would no longer line up.
  EXPECT_EQ(Form->RulerOfBand(Header)->Height(), Height + 25);
  EXPECT_TRUE(D->GetModified());
  // A press in the middle of a band is no sizing.
  Mouse(Header, WM_LBUTTONDOWN, {200, 40}, MK_LBUTTON);
  EXPECT_FALSE(D->SizingBand());
  Mouse(Header, WM_LBUTTONUP, {200, 40});
}

TEST_F(ReportDesigner, BandsAreNeverMovedByHandlesNorSelectedWithOtherComponents) {
  Design();
  TQXRptPanel* Header = Band("PageHeader0");
  auto* Label = new TQXRptLabel(Form);
  Label->SetName("Title");
  Label->SetParent(Band("PageDetail0"));
  bool Allow = true;
  D->CanModifyComponent(Header, Allow);
  EXPECT_FALSE(Allow);
  D->SelectComponent(Header);
  // Allow goes in as true and the designer clears it to refuse, so it is set again before each
  // question; otherwise an earlier refusal would pass for the new answer.
  Allow = true;
  D->CanSelectComponent(Label, Allow);
  EXPECT_FALSE(Allow) << "a band first: no other component joins";
  // The highlight follows the component asked about even though its selection was just refused.
  EXPECT_TRUE(Form->RulerOfBand(Band("PageDetail0"))->Highlight()) << "the label's band ruler is highlighted";
  EXPECT_FALSE(Form->RulerOfBand(Header)->Highlight());
  Allow = true;
  D->CanSelectComponent(Band("PageFooter0"), Allow);
  EXPECT_TRUE(Allow) << "bands go together";
}

TEST_F(ReportDesigner, InsertionRules) {
  Design();
  // Collects the texts of the messages shown, so it has to exist before the first question is
  // asked.
  fwtest::TDialogLog Shown;
  const struct {
    TComponent* Parent;
    const char* Class;
    bool Allowed;
  } Cases[] = {
      {Band("PageHeader0"), "TQXRptSubPanel", false}, {Band("PageFooter0"), "TQXRptSubPanel", false},
      {Band("PageDetail0"), "TQXRptSubPanel", true},  {Form->RulerOfBand(Band("PageDetail0")), "TQXRptLabel", false},
      {Band("PageDetail0"), "TQXRptLabel", true},     {Form, "TQXRptControlPanel", true}};
  for (const auto& C : Cases) {
    bool Allow = true;
    D->CanInsertComponent(C.Parent, C.Class, Allow);
    EXPECT_EQ(Allow, C.Allowed) << C.Class << " in " << C.Parent->Name();
  }
  // Three cases are refused but only two texts appear: a sub-panel on the header or the footer is
  // explained to the user, a label on a ruler is turned down silently.
  EXPECT_EQ(Shown.Texts, (std::vector<std::string>{"SubPanel Can Not Be Put On PageHeader!",
                                                   "SubPanel Can Not Be Put On PageHeader!"}));
  auto* Panel = new TQXRptControlPanel(Form);
  Panel->SetParent(Form);
  // Only this reference makes the form count as having a panel here, since ComponentInserted is
  // not called. The last table case, asked before it was set, still allowed one.
  Form->SetQXControlPanel(Panel);
  bool Allow = true;
  D->CanInsertComponent(Form, "TQXRptControlPanel", Allow);
  EXPECT_FALSE(Allow) << "a second page-control panel";
}

// A non-visual component made on the report form shows its design container on the page, where
// it can be seen and moved, not on the form behind the scroll box.
TEST_F(ReportDesigner, ANonVisualComponentsContainerStandsOnThePage) {
  Design();
  TComponent* Table = D->CreateComponent(TQXTable::StaticClass(), Form, 40, 30, 28, 28);
  ASSERT_NE(Table, nullptr);
  Application->ProcessMessages();
  qxfw::TRTContainer* C = D->FindContainer(Table);
  ASSERT_NE(C, nullptr);
  // The page is the control Form->Report() returns; the form itself is the parent that would hide
  // the container.
  EXPECT_EQ(C->Parent(), Form->Report());
  EXPECT_TRUE(C->Visible());
  // Any other control put on the form stays there.
  auto* Panel = new TQXRptControlPanel(Form);
  Panel->SetParent(Form);
  EXPECT_EQ(Panel->Parent(), Form);
}

TEST_F(ReportDesigner, ADroppedPanelIsFilledAndItsProceduresWritten) {
  Design();
  auto* Panel = new TQXRptControlPanel(Form);
  Panel->SetName("QXRptControlPanel1");
  Panel->SetParent(Form);
  // Does by hand what follows a drop: the panel becomes the form's own, is tied to the report, and
  // gets its controls and procedures.
  D->ComponentInserted(Panel);
  EXPECT_EQ(Form->QXControlPanel(), Panel);
  EXPECT_EQ(Panel->Report(), Form->Report());
  auto* Edit = dynamic_cast<qxgrids::TQXEdit*>(Form->FindComponent("ControlEdit"));
  ASSERT_NE(Edit, nullptr);
  // The form owns the new controls, which is why FindComponent on the form finds them, while the
  // panel is their parent.
  EXPECT_EQ(Edit->Parent(), Panel);
  EXPECT_EQ(Edit->UpBtnFun()->GetSource(), "Sales.PreviousPage()");
  EXPECT_EQ(Edit->DownBtnFun()->GetSource(), "Sales.NextPage()");
  EXPECT_EQ(Edit->SpinMin(), 1);
  EXPECT_EQ(Edit->Pict(), "9999");
  auto* Combo = dynamic_cast<qxforms::TQXCombo*>(Form->FindComponent("ControlCombo"));
  ASSERT_NE(Combo, nullptr);
  EXPECT_EQ(Combo->Items()->Count(), 6);
  EXPECT_EQ(Combo->Fun()->GetSource(), "_QXReportScale()");
  const char* Funs[] = {"_Print()", "Sales.PageSetup()", "Sales.Zoom()", "Sales.Move()"};
  // The chain starts at the combo box: each button stands 20 pixels right of the control before
  // it, so a wrong width or a changed order shows at the first button concerned.
  TControl* Previous = Combo;
  for (int i = 0; i < 4; ++i) {
    auto* B = dynamic_cast<qxforms::TQXButton*>(Form->FindComponent("ControlButton" + std::to_string(i + 1)));
    ASSERT_NE(B, nullptr);
    EXPECT_EQ(B->Fun()->GetSource(), Funs[i]);
    EXPECT_EQ(B->Left(), Previous->Left() + Previous->Width() + 20);
    Previous = B;
  }
  EXPECT_EQ(Panel->InitFun()->GetSource(), "_InitFun()");
  // The loop runs from FromPage to the smaller of ToPage and TotalPages, both ends included
  // because of m<n+1. With FromPage 2, ToPage 9 and TotalPages 5, n is 5 and pages 2 to 5 are
  // printed.
  EXPECT_EQ(Procs.Texts[TProcedures::Key("Sales", 'R', "_Print")],
            (std::vector<std::string>{"m=Sales.FromPage",
                                      "n=IIF(Sales.TotalPages>Sales.ToPage,Sales.ToPage,Sales.TotalPages)",
                                      "Do While m<n+1", "Sales.Print(m)", "m=m+1", "EndDo"}));
  const auto& Init = Procs.Texts[TProcedures::Key("Sales", 'R', "_InitFun")];
  // operator[] makes an empty entry for a missing name, so a procedure never written fails here,
  // before the line access below could run past the end.
  ASSERT_EQ(Init.size(), 5u);
  EXPECT_EQ(Init[4], "ControlCombo.Text=Str(Sales.DispPercent)+\"%\"");
  const auto& Scale = Procs.Texts[TProcedures::Key("Sales", 'R', "_QXReportScale")];
  ASSERT_EQ(Scale.size(), 18u);
  EXPECT_EQ(Scale[0], "if ControlCombo.ItemIndex==0");
  EXPECT_EQ(Scale[1], "  Sales.SetPercent(50)");
  EXPECT_EQ(Scale[16], "  Sales.FullWidth()");
  EXPECT_EQ(Scale[17], "endif");
  // Back to run: the panel and its ten controls stay shown.
  Panel->InitFun()->SetSource("");
  qxfw::SetFormState(Form, qxfw::ssRun);
  EXPECT_TRUE(Panel->Visible());
  for (const char* Name : {"ControlLabel1", "ControlEdit", "ControlLabel2", "TotalPageEdit", "ControlLabel3",
                           "ControlCombo", "ControlButton1", "ControlButton2", "ControlButton3", "ControlButton4"}) {
    auto* C = dynamic_cast<TControl*>(Form->FindComponent(Name));
    ASSERT_NE(C, nullptr) << Name;
    EXPECT_TRUE(C->Visible()) << Name << " hidden at the switch to run";
  }
}

// The zoom procedure and its variants 0 and 1 exist: each answer of the question.
TEST_F(ReportDesigner, AnExistingZoomProcedureAsksWhatToDo) {
  // Fun is the call the combo box must end up with, Written the procedure that gets the new 18
  // lines, or null when the old text has to stay. Since the variants 0 and 1 are taken, rpNewProc
  // goes on to 2; rpCancel leaves the combo box without a call.
  const struct {
    int Button;
    const char* Fun;
    const char* Written;
  } Cases[] = {{rpUseOld, "_QXReportScale()", nullptr},
               {rpOverride, "_QXReportScale()", "_QXReportScale"},
               {rpNewProc, "_QXReportScale2()", "_QXReportScale2"},
               {rpCancel, "", nullptr}};
  Design();
  for (const auto& C : Cases) {
    // All cases share one form, so each starts again from the same three old procedures; the texts
    // written for the case before would falsify the checks.
    Procs.Texts.clear();
    for (const char* P : {"_QXReportScale", "_QXReportScale0", "_QXReportScale1"})
      Procs.Texts[TProcedures::Key("Sales", 'R', P)] = {"old"};
    // The controls get fixed names in the form, so any still there are freed before the panel is
    // filled again. Names not found are skipped.
    for (const char* N : {"ControlLabel1", "ControlEdit", "ControlLabel2", "TotalPageEdit", "ControlLabel3",
                          "ControlCombo", "ControlButton1", "ControlButton2", "ControlButton3", "ControlButton4"})
      if (TComponent* Old = Form->FindComponent(N)) Old->Free();
    auto* Panel = new TQXRptControlPanel(Form);
    Panel->SetParent(Form);
    std::string Label;
    // Registered before FillControlPanel, which shows the question modally and goes on only after
    // a click. The index relies on the results counting from 1 in button order, so rpUseOld clicks
    // BitBtn1.
    fwtest::WhenShown<TRepProcManager>([&, Button = C.Button](TRepProcManager* M) {
      Label = M->Label1->Caption();
      TBitBtn* B[] = {M->BitBtn1, M->BitBtn2, M->BitBtn3, M->BitBtn4};
      B[Button - 1]->Click();
    });
    D->FillControlPanel(Panel);
    // The caption was copied while the question stood open. If it had never been shown, Label
    // would still be empty and this would fail.
    EXPECT_EQ(Label, "The Procedure _QXReportScale has existed!");
    auto* Combo = dynamic_cast<qxforms::TQXCombo*>(Form->FindComponent("ControlCombo"));
    ASSERT_NE(Combo, nullptr);
    EXPECT_EQ(Combo->Fun()->GetSource(), C.Fun) << C.Button;
    if (C.Written)
      EXPECT_EQ(Procs.Texts[TProcedures::Key("Sales", 'R', C.Written)].size(), 18u) << C.Written;
    else
      EXPECT_EQ(Procs.Texts[TProcedures::Key("Sales", 'R', "_QXReportScale")], std::vector<std::string>{"old"});
    // Uses count because operator[] would create the very entry looked for. The texts were cleared
    // at the start of the round, so the entry comes from this fill, even after rpCancel.
    EXPECT_EQ(Procs.Texts.count(TProcedures::Key("Sales", 'R', "_Print")), 1u) << "written in every case";
    Panel->Free();
  }
}

// Moving a label inside a band marks its extent on the horizontal ruler and its band's ruler; the
// end of the move takes the mark away.
TEST_F(ReportDesigner, AMovedComponentIsMarkedOnTheRulers) {
  Design();
  auto* Label = new TQXRptLabel(Form);
  Label->SetName("Title");
  Label->SetParent(Band("PageDetail0"));
  // These bounds give the expected marks: the height runs from 10 to 10 + 16 = 26 on the band's
  // ruler, and the width covers 80 on the horizontal one.
  Label->SetBounds(30, 10, 80, 16);
  D->BeginMoveComponent(Label, TPoint{30, 10});
  TQXVRuler* R = Form->RulerOfBand(Band("PageDetail0"));
  EXPECT_TRUE(Form->HorzRuler()->Marked());
  // Only the length is compared, so the check does not depend on where the band starts along the
  // horizontal ruler.
  EXPECT_EQ(Form->HorzRuler()->MarkTo() - Form->HorzRuler()->MarkFrom(), 80);
  EXPECT_TRUE(R->Marked());
  EXPECT_EQ(R->MarkFrom(), 10);
  EXPECT_EQ(R->MarkTo(), 26);
  D->MoveComponent(Label, TPoint{40, 20});
  // The top has moved from 10 to 20, and the mark with it; the horizontal mark keeps its length of
  // 80.
  EXPECT_EQ(R->MarkFrom(), 20) << "the mark follows";
  EXPECT_EQ(Form->HorzRuler()->MarkTo() - Form->HorzRuler()->MarkFrom(), 80);
  D->EndMoveComponent(Label);
  EXPECT_FALSE(Form->HorzRuler()->Marked());
  EXPECT_FALSE(R->Marked());
}

// A report field under the mouse shows a hint; without a data set, none; an empty field name an
// empty one; the right button hides it.
TEST_F(ReportDesigner, AReportFieldUnderTheMouseShowsItsHint) {
  Design();
  auto* Bound = new TQXRptField(Form);
  Bound->SetName("Bound");
  Bound->SetParent(Band("PageDetail0"));
  // Bound has a field name but no data set, while Empty is left with neither. That Empty still
  // gets a hint shows that a missing field name is decided before the data set is looked at.
  Bound->SetDatafield("CITY");
  auto* Empty = new TQXRptField(Form);
  Empty->SetName("Empty");
  Empty->SetParent(Band("PageDetail0"));
  Mouse(Bound, WM_MOUSEMOVE, {5, 5});
  EXPECT_EQ(D->HintWindow(), nullptr) << "a field without data set shows no hint";
  Mouse(Empty, WM_MOUSEMOVE, {5, 5});
  ASSERT_NE(D->HintWindow(), nullptr);
  EXPECT_EQ(D->HintWindow()->Caption(), "");
  EXPECT_FALSE(IsRectEmpty(D->HintWindow()->WindowRegion())) << "an ellipse";
  Mouse(Band("PageDetail0"), WM_MOUSEMOVE, {300, 5});
  EXPECT_EQ(D->HintWindow(), nullptr) << "leaving the fields hides it";
  // Brings the hint back first, so that the right button has something to hide.
  Mouse(Empty, WM_MOUSEMOVE, {6, 5});
  ASSERT_NE(D->HintWindow(), nullptr);
  Mouse(Empty, WM_RBUTTONDOWN, {6, 5});
  EXPECT_EQ(D->HintWindow(), nullptr);
}

TEST_F(ReportDesigner, TheFieldDropMeasuresTheRealReportForm) {
  // Checks that a query is registered at all before the next line calls it.
  ASSERT_TRUE(qxproduct::ReportFormLayoutQuery());
  qxproduct::IQXReportFormLayout* L = qxproduct::ReportFormLayoutQuery()(Form);
  ASSERT_NE(L, nullptr);
  EXPECT_EQ(L->ReportPageWidth(), Form->GetReportWidth());
  EXPECT_GT(L->ReportPageWidth(), 700) << "an A4 page";
  // Changed after L was fetched: the layout has to read the form's current gap and not one noted
  // earlier.
  Form->SetFieldGap(7);
  EXPECT_EQ(L->FieldGap(), 7);
  // For a form that is no report form the query answers null, which its callers can use to tell
  // the two apart.
  TForm Plain(nullptr, 0);
  EXPECT_EQ(qxproduct::ReportFormLayoutQuery()(&Plain), nullptr);
}

TEST(CoolHint, TheHintGrowsByHalfAndBecomesAnEllipse) {
  InitApplication();
  TCoolHintWindow Hint(nullptr);
  // Each side grows by half and one pixel more, 60 + 30 + 1 = 91 and 20 + 10 + 1 = 31, while the
  // top left corner stays at (100, 50).
  EXPECT_EQ(TCoolHintWindow::Enlarged(Bounds(100, 50, 60, 20)), Bounds(100, 50, 91, 31));
  Hint.ActivateHint(Bounds(100, 50, 60, 20), "CUSTNO");
  EXPECT_EQ(Hint.BoundsRect(), Bounds(100, 50, 91, 31));
  // The region is relative to the window, so it starts at (0, 0) and not at the hint's place on
  // the screen.
  EXPECT_EQ(Hint.WindowRegion(), (TRect{0, 0, 91, 31}));
  EXPECT_EQ(Hint.Caption(), "CUSTNO");
  TBitmap B(91, 31);
  // The white ground makes untouched pixels recognizable: the corner must keep it, while at row
  // 13, close to the middle of the 31 rows, the outline reaches the left edge.
  B.Canvas()->Brush().SetColor(clWhite);
  B.Canvas()->FillRect(TRect{0, 0, 91, 31});
  Hint.PaintHint(B.Canvas());
  EXPECT_EQ(B.Canvas()->GetPixel(0, 13), clBlack) << "the ellipse's left end";
  EXPECT_EQ(B.Canvas()->GetPixel(0, 0), clWhite) << "outside the ellipse";
  Hint.ReleaseHandle();
}

} // namespace
