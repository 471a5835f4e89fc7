// The main window's menu: commands bound by item name, the placeholder for
// items no unit serves, and the enable rules with and without a project and
// in move state; the application key hook, the designer's events through a
// stand-in of the designer, the inspector's component list and the
// property manager and tab order commands.
#include <gtest/gtest.h>

#include "controls/qxcalcu.h"

#include "dialogdrive.h"
#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "forms/qxlabel.h"
#include "objinsp/npropman.h"
#include "objinsp/objinsp.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontainer.h"
#include "rtl/contnrs.h"
#include "shell/mainwindow.h"
#include "shell/projectcmds.h"
#include "shelltest.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "nulldesigner.h"

namespace {

int gCalculatorClicks = 0;
TObject* gCalculatorSender = nullptr;
void CalculatorCommand(TObject* Sender) {
  ++gCalculatorClicks;
  gCalculatorSender = Sender;
}
void NeverCalled(TObject*) { ADD_FAILURE() << "a command for a missing item ran"; }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    InitApplication();
    Window = new qxshell::TQX20SystemForm(Application);
  }
  void TearDown() override {
    if (Window) Window->Free();
    if (Fake) Fake->Free();
  }
  bool Enabled(const char* Name) {
    TMenuItem* Item = Window->FindMenuItem(Name);
    EXPECT_NE(Item, nullptr) << Name;
    return Item && Item->Enabled();
  }
  qx::test::ScratchDir Scratch{"qxshell"};
  qxshell::TQX20SystemForm* Window = nullptr;
  TForm* Fake = nullptr;
};

TEST_F(MainWindowTest, ToolsCalculatorOpensTheOneCalculator) {
  Window->BindCommands();
  TMenuItem* Calculator = Window->FindMenuItem("menuToolsCalculator");
  ASSERT_NE(Calculator, nullptr);
  Calculator->Click();
  qxcontrols::TQXCalcuForm* calc = qxcontrols::CalculatorWindow();
  ASSERT_NE(calc, nullptr) << "Tools, Calculator opened nothing";
  EXPECT_TRUE(calc->Visible());
  Calculator->Click();
  EXPECT_EQ(qxcontrols::CalculatorWindow(), calc) << "one calculator at a time";
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  calc->Free();
  EXPECT_EQ(qxcontrols::CalculatorWindow(), nullptr);
}

TEST_F(MainWindowTest, CommandsBindByNameAndUnservedItemsAskWhatYouWant) {
  // Case differs from the item's own name on purpose.
  qxfw::RegisterMenuCommand("MENUTOOLSCALCULATOR", "", CalculatorCommand);
  qxfw::RegisterMenuCommand("menuNoSuchItem", "", NeverCalled);
  Window->BindCommands();
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty()) << "a name without an item is ignored quietly";

  TMenuItem* Calculator = Window->FindMenuItem("menuToolsCalculator");
  ASSERT_NE(Calculator, nullptr);
  Calculator->Click();
  EXPECT_EQ(gCalculatorClicks, 1);
  EXPECT_EQ(gCalculatorSender, Calculator);
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());

  // The Project menu's commands are registered by the project unit.
  TMenuItem* Phrase = Window->FindMenuItem("menuViewDataDictionary");
  ASSERT_NE(Phrase, nullptr);
  Phrase->Click();
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"What Do You Want?"});
  EXPECT_EQ(gCalculatorClicks, 1);

  // Items differing only in case from their commands are bound too.
  EXPECT_NE(Window->FindMenuItem("menuviewdbworkshop"), nullptr);
  EXPECT_EQ(Window->FindMenuItem("menuNewSaveTo"), Window->FindMenuItem("menuNewSaveto"));
  EXPECT_FALSE(Window->FindMenuItem("menuViewProjectManager")->Visible());
}

TEST_F(MainWindowTest, EnableRulesFollowTheProjectAndTheMoveLock) {
  struct Row {
    const char* Name;
    bool NoProject, Open, OpenMove;
  };
  const Row Rows[] = {
      {"menuNew", false, true, true},           {"menuProject", true, true, true},
      {"menuProjectOpen", true, true, false},   {"menuProjectSave", false, true, false},
      {"menuProjectClose", false, true, false}, {"menuProjectOptions", false, true, false},
      {"menuEditAlign", false, true, true},     {"menuEditTabOrder", false, true, true},
      {"menuEditScale", false, true, false},    {"menuEditCopy", true, true, false},
      {"menuRun", false, true, true},           {"menuView", false, true, true},
      {"menuEnvironment", false, true, true},   {"menuWindows", true, true, true},
      {"menuHelp", true, true, true},           {"menuHelpAbout", true, true, false},
  };
  Window->UpdateMenus();
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.NoProject) << R.Name << " without a project";

  Fake = new qxforms::TQXForm(Application);
  Application->SetMainForm(Fake);
  ASSERT_TRUE(qxshell::IsProjectOpen());
  Window->UpdateMenus();
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.Open) << R.Name << " with a project";
  Window->SetMenusForState(false);
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.OpenMove) << R.Name << " in move state";
  Window->SetMenusForState(true);
  for (const Row& R : Rows) EXPECT_EQ(Enabled(R.Name), R.Open) << R.Name << " in design state";
  Application->SetMainForm(nullptr);
}

TEST_F(MainWindowTest, TrayViewCopiesTheViewMenuOnceAndTheTipChangesOnlyWhenDifferent) {
  TMenuItem* View = Window->FindMenuItem("menuView");
  Window->UpdateMenus(); // the items' own captions again, where a bound command brought one
  ASSERT_EQ(Window->traymenuView->Count(), View->Count());
  for (int i = 0; i < View->Count(); ++i)
    EXPECT_EQ(Window->traymenuView->Items(i)->Caption(), View->Items(i)->Caption());
  View->Items(1)->SetCaption("Changed");
  Window->UpdateMenus();
  EXPECT_EQ(Window->traymenuView->Count(), View->Count()) << "made once";
  EXPECT_NE(Window->traymenuView->Items(1)->Caption(), "Changed") << "keeps the first captions";

  qxfw::SystemHooks().TrayCaption("Orders - ORDERS.QXS");
  EXPECT_EQ(Window->TrayComp->Hint(), "Orders - ORDERS.QXS");
}

// ---- The parts that need the form designer, through a stand-in ----

std::vector<std::string>& Log() {
  static std::vector<std::string> L;
  return L;
}

// Stands in for the designer's builder, system window and inspector.
class TTestLink : public qxshell::IQXDesignerLink {
 public:
  void AddRootComponent(TComponent* Component) override { Roots.push_back(Component); }
  TCustomForm* GetSystemForm() override {
    ++SystemFormAsked;
    return SystemForm;
  }
  void ApplyEnvironment(TCustomForm* Form) override { Applied.push_back(Form); }
  TWinControl* TabOrderControl() override { return Editing; }
  bool GetSelection(TCustomForm* Form, TComponentList* List) override {
    if (Form != Designed) return false;
    for (TComponent* C : Selected) List->Add(C);
    return true;
  }
  void RefreshInspector() override { Log().push_back("refresh inspector"); }

  std::vector<TComponent*> Roots, Selected;
  std::vector<TCustomForm*> Applied;
  TCustomForm *SystemForm = nullptr, *Designed = nullptr;
  TWinControl* Editing = nullptr;
  int SystemFormAsked = 0;
};

// A designer that only holds its form (the inspector asks a form for one).
using TTestDesigner = fwtest::TNullDesigner;

// Records the tab-order message it gets.
template <class Base>
class TTabOrderRecorder : public Base {
 public:
  using Base::Base;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == qxshell::QXM_TABORDER)
      Log().push_back(this->Name() + " tab order " + std::to_string(Message.WParam));
    Base::WndProc(Message);
  }
};

// A class the component list leaves out, and one derived from it that it keeps.
class THiddenThing : public TComponent {
  QX_CLASS(THiddenThing, TComponent)
  using TComponent::TComponent;
};
class THiddenChild : public THiddenThing {
  QX_CLASS(THiddenChild, THiddenThing)
  using THiddenThing::THiddenThing;
};

// Takes Ctrl+K; answers every question of it with what it was asked.
bool CtrlKHandler(TComponent*, TShortCut ShortCut, int Mode) {
  Log().push_back("handler mode " + std::to_string(Mode));
  return Mode != qxforms::scmExclusive && ShortCut == ::ShortCut('K', {ssCtrl});
}

class DesignerLinkTest : public MainWindowTest {
 protected:
  void SetUp() override {
    SavedHooks = qxfw::SystemHooks();
    // The state switch alone, without the level window, rights or compiling.
    qxfw::SystemHooks() = qxfw::TSystemHooks{};
    Log().clear();
    qxshell::SetDesignerLinkMaker([this] {
      auto L = std::make_unique<TTestLink>();
      Link = L.get();
      return L;
    });
    MainWindowTest::SetUp();
    qxshell::SetDesignerLinkMaker(nullptr);
    Designed = new TTabOrderRecorder<qxforms::TQXForm>(Application);
    Designed->SetStoreName("Orders");
    Designed->SetBounds(0, 0, 300, 200);
    Application->SetMainForm(Designed);
    Link->Designed = Designed;
  }
  void TearDown() override {
    if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
    Application->SetMainForm(nullptr);
    for (TForm* F : {static_cast<TForm*>(Designed), Tool, SystemForm})
      if (F) F->Free();
    MainWindowTest::TearDown();
    qxfw::SystemHooks() = SavedHooks;
    Application->ProcessMessages();
  }
  void Activate(TForm* Form) {
    Form->Show();
    ASSERT_EQ(Screen->ActiveForm(), Form);
  }
  // What the widget bridge does with a key down: the control's notification
  // first, the message itself when that did not use the key up.
  static void TypeKey(TWinControl* Control, uint16_t Key, TShiftState Shift) {
    SetCurrentKeyboardState(Shift);
    if (Control->Perform(CN_KEYDOWN, Key, 0) == 0) Control->Perform(WM_KEYDOWN, Key, 0);
    SetCurrentKeyboardState({});
  }
  qxfw::TSystemHooks SavedHooks;
  TTestLink* Link = nullptr;
  qxforms::TQXForm* Designed = nullptr;
  TForm *Tool = nullptr, *SystemForm = nullptr;
};

TEST_F(DesignerLinkTest, WindowIsARootOfTheDesignerAndItsEventsAreBound) {
  EXPECT_EQ(Link->Roots, std::vector<TComponent*>{Window});
  EXPECT_EQ(Window->QXBuilder1(), Link);
  EXPECT_TRUE(Link->OnFormClose && Link->OnFormSaveQuery && Link->OnAssignQueryDesigner && Link->OnAssignDesigner &&
              Link->OnSystemShortCut && Link->OnShowComponentList);

  bool CanClose = false;
  Link->OnFormClose(Designed, CanClose);
  EXPECT_TRUE(CanClose);

  // Only forms of a registered kind get a designer.
  Tool = new TForm(Application, 0);
  for (auto [Component, Expected] : {std::pair<TComponent*, bool>{Designed, true}, {Tool, false}, {Window, false}}) {
    bool CanAssign = !Expected;
    Link->OnAssignQueryDesigner(Component, CanAssign);
    EXPECT_EQ(CanAssign, Expected) << Component->Name();
  }

  // The environment goes to forms that have a designer.
  TTestDesigner Designer;
  Link->OnAssignDesigner(Designed);
  Designed->SetDesigner(&Designer);
  Link->OnAssignDesigner(Window->QXMainMenu);
  Link->OnAssignDesigner(Designed);
  Designed->SetDesigner(nullptr);
  EXPECT_EQ(Link->Applied, std::vector<TCustomForm*>{Designed});

  // A form closed while it runs goes without saving and without a question.
  for (auto [State, Expected] : {std::pair<uint8_t, qxfw::TSaveOption>{qxfw::ssRun, qxfw::soDiscard},
                                 {qxfw::ssDesign, qxfw::soAsk},
                                 {qxfw::ssMove, qxfw::soAsk}}) {
    qxfw::SetSystemState(State);
    ASSERT_EQ(qxfw::GetSystemState(), State);
    qxfw::TSaveOption Option = qxfw::soAsk;
    Link->OnFormSaveQuery(Designed, Option);
    EXPECT_EQ(Option, Expected) << "state " << int(State);
  }
}

TEST_F(DesignerLinkTest, SystemShortCuts) {
  Tool = new TForm(Application, 0);
  Tool->SetName("Tool");
  SystemForm = new TForm(Application, 0);
  SystemForm->SetName("SystemWindow");
  Link->SystemForm = SystemForm;
  enum TActive { aTool, aDesigned };
  struct Case {
    const char* Keys;
    uint8_t State;
    TActive Active;
    bool Before, After, SystemWindowToFront;
  };
  const Case Cases[] = {
      // F10 calls the system window unless in move state.
      {"F10", qxfw::ssRun, aDesigned, true, false, true},
      {"F10", qxfw::ssDesign, aTool, true, false, true},
      {"F10", qxfw::ssMove, aDesigned, true, true, false},
      {"F10", qxfw::ssMove, aTool, false, true, false},
      {"Shift+F10", qxfw::ssRun, aTool, false, true, false},
      // A tool window keeps the clipboard keys for its edit boxes.
      {"Ctrl+C", qxfw::ssDesign, aTool, true, false, false},
      {"Ctrl+V", qxfw::ssRun, aTool, true, false, false},
      {"Ctrl+X", qxfw::ssDesign, aTool, true, false, false},
      {"Ctrl+S", qxfw::ssDesign, aTool, false, true, false},
      {"Alt+C", qxfw::ssDesign, aTool, false, true, false},
      // A designed form leaves the answer as it was.
      {"Ctrl+C", qxfw::ssDesign, aDesigned, true, true, false},
      {"Ctrl+S", qxfw::ssDesign, aDesigned, false, false, false},
  };
  for (const Case& C : Cases) {
    qxfw::SetSystemState(C.State);
    ASSERT_EQ(qxfw::GetSystemState(), C.State);
    Activate(C.Active == aTool ? Tool : static_cast<TForm*>(Designed));
    const TShortCut ShortCut = TextToShortCut(C.Keys);
    ASSERT_NE(ShortCut, 0) << C.Keys;
    bool Answer = C.Before;
    const int Asked = Link->SystemFormAsked;
    Link->OnSystemShortCut(nullptr, ShortCut, Answer);
    const std::string Where =
        std::string(C.Keys) + " in state " + std::to_string(C.State) + " on " + Screen->ActiveForm()->Name();
    EXPECT_EQ(Answer, C.After) << Where;
    // Raising a window over others is the window system's; asking for it is ours.
    EXPECT_EQ(Link->SystemFormAsked > Asked, C.SystemWindowToFront) << Where;
  }
}

TEST_F(DesignerLinkTest, KeyHookLetsTheActiveFormsShortCutsBeatTheApplication) {
  // A hook older than the main window's: it sees what the window leaves.
  std::vector<std::string> Older;
  int Identity = 0;
  Window->Free();
  Window = nullptr;
  Application->HookMainWindow(
      [&](TMessage& M) {
        if (M.Msg == CM_APPKEYDOWN)
          Older.push_back(ShortCutToText(::ShortCut(uint16_t(M.WParam), KeyDataToShiftState(0))));
        return false;
      },
      &Identity);
  Window = new qxshell::TQX20SystemForm(Application);

  auto* Edit = new TEdit(Designed);
  Edit->SetName("Edit1");
  Edit->SetParent(Designed);
  qxforms::RegisterShortCut(CtrlKHandler, Edit);
  Activate(Designed);

  // Without key preview the form's handlers are not asked.
  TypeKey(Edit, 'K', {ssCtrl});
  EXPECT_EQ(Older, std::vector<std::string>{"Ctrl+K"});
  EXPECT_TRUE(Log().empty());

  // With it, the hook asks (exclusive, then query) and takes the key from the
  // application; the key goes on to the form, whose own pass acts on it.
  Designed->SetKeyPreview(true);
  Older.clear();
  TypeKey(Edit, 'K', {ssCtrl});
  EXPECT_TRUE(Older.empty());
  EXPECT_EQ(Log(), (std::vector<std::string>{"handler mode 2", "handler mode 1", "handler mode 2", "handler mode 0"}));
  // A key no handler takes goes on to the application.
  Log().clear();
  TypeKey(Edit, 'J', {ssCtrl});
  EXPECT_EQ(Older, std::vector<std::string>{"Ctrl+J"});

  // A tool window in front: the designed form's keys are not its business.
  Tool = new TForm(Application, 0);
  Tool->SetKeyPreview(true);
  Activate(Tool);
  Older.clear();
  TMessage M{CM_APPKEYDOWN, 'K', 0, 0};
  SetCurrentKeyboardState({ssCtrl});
  EXPECT_FALSE(Window->HandleApplicationKey(M));
  SetCurrentKeyboardState({});

  // The hook goes with the window.
  Activate(Designed);
  Window->Free();
  Window = nullptr;
  Log().clear();
  TypeKey(Edit, 'K', {ssCtrl});
  EXPECT_EQ(Older, std::vector<std::string>{"Ctrl+K"});
  Application->UnhookMainWindow(&Identity);
}

TEST_F(DesignerLinkTest, ComponentListNamesCaptionsAndClassTitles) {
  qxfw::RegisterInspectorHiddenClass(THiddenThing::StaticClass());
  auto* Ok = new qxforms::TQXButton(Designed);
  Ok->SetName("OkBtn");
  Ok->SetParent(Designed);
  Ok->SetCaption("OK");
  auto* Blank = new qxforms::TQXButton(Designed);
  Blank->SetName("Blank");
  Blank->SetParent(Designed);
  Blank->SetCaption("");
  auto* Title = new qxforms::TQXLabel(Designed);
  Title->SetName("Title");
  Title->SetParent(Designed);
  Title->SetCaption("Orders");
  auto* Timer = new TTimer(Designed);
  Timer->SetName("Timer1");
  auto* Container = new qxfw::TRTCompContainer(Designed);
  Container->SetName("TRTcontainer0");
  auto* Hidden = new THiddenThing(Designed);
  Hidden->SetName("Hidden1");
  auto* Child = new THiddenChild(Designed);
  Child->SetName("Child1");

  auto Rewritten = [&](const std::vector<TComponent*>& Components) {
    TStringList List;
    for (TComponent* C : Components) List.AddObject(C->Name() + ": " + C->ClassName(), C);
    List.AddObject("(none)", nullptr);
    Link->OnShowComponentList(nullptr, &List);
    std::vector<std::string> Texts;
    for (int i = 0; i < List.Count(); ++i) Texts.push_back(List.Strings(i));
    return Texts;
  };
  qxforms::WriteAdditionalProperty("Orders", Designed->Kind(), qxforms::kSelfComponent, "Caption", "", varString,
                                   Variant(std::string("Order entry")));
  EXPECT_EQ(Rewritten({Designed, Ok, Blank, Title, Timer, Container, Hidden, Child}),
            (std::vector<std::string>{"Orders: 'Order entry'", "OkBtn: 'OK'", "Blank: [TQXButton]", "Title: 'Orders'",
                                      "Timer1: [TTimer]", "Child1: [THiddenChild]", "(none)"}));
  qxforms::WriteAdditionalProperty("Orders", Designed->Kind(), qxforms::kSelfComponent, "Caption", "", varString,
                                   Variant(std::string()));
  EXPECT_EQ(Rewritten({Designed}), (std::vector<std::string>{"Orders: [TQXForm]", "(none)"}));

  // The inspector's own list, sorted as it keeps it, takes the same names.
  qxinsp::TRTObjInspector Inspector(nullptr);
  Inspector.OnShowComponentList = Link->OnShowComponentList;
  TTestDesigner Designer;
  Designer.SetForm(Designed);
  Designed->SetDesigner(&Designer);
  TComponentList Selection(false);
  Selection.Add(Ok);
  Inspector.SetSelection(&Selection);
  TStrings* Box = Inspector.GetInspectorForm()->ComponentBox()->Items();
  EXPECT_GE(Box->IndexOf("OkBtn: 'OK'"), 0);
  EXPECT_EQ(Box->IndexOf("Hidden1: THiddenThing"), -1);
  EXPECT_EQ(Box->IndexOfObject(Hidden), -1);
  EXPECT_EQ(Box->IndexOfObject(Container), -1);
  Inspector.SetSelection(nullptr);
  Designed->SetDesigner(nullptr);
}

TEST_F(DesignerLinkTest, TrayListsADesignedFormByItsStoredCaption) {
  qxforms::WriteAdditionalProperty("Orders", Designed->Kind(), qxforms::kSelfComponent, "Caption", "", varString,
                                   Variant(std::string("Order entry")));
  Designed->SetCaption("Shown while designing");
  Designed->Show();
  qxfw::SetSystemState(qxfw::ssDesign);
  qxfw::SetFormState(Designed, qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetFormState(Designed), qxfw::ssDesign);
  Window->TrayPopupMenu->OnPopup(Window->TrayPopupMenu);
  EXPECT_EQ(Window->TrayPopupMenu->Items()->Items(0)->Caption(), "Order entry");
  qxforms::WriteAdditionalProperty("Orders", Designed->Kind(), qxforms::kSelfComponent, "Caption", "", varString,
                                   Variant(std::string()));
  Window->TrayPopupMenu->OnPopup(Window->TrayPopupMenu);
  EXPECT_EQ(Window->TrayPopupMenu->Items()->Items(0)->Caption(), "Orders") << "the store name when it has none";
  qxfw::SetFormState(Designed, qxfw::ssRun);
}

TEST_F(DesignerLinkTest, PropertyManagerThenTheInspectorsListAgain) {
  Window->BindCommands();
  fwtest::WhenShown<qxinsp::TPropInfoManForm>([](qxinsp::TPropInfoManForm* F) {
    Log().push_back("property manager");
    F->SetModalResult(mrCancel);
  });
  Window->FindMenuItem("menuViewPropertyManager")->Click();
  EXPECT_EQ(Log(), (std::vector<std::string>{"property manager", "refresh inspector"}));
}

TEST_F(DesignerLinkTest, TabOrderStartsOnTheSelectionAndEndsWhereItRuns) {
  Window->BindCommands();
  Window->UpdateMenus(); // a project is open now
  TMenuItem* TabOrder = Window->FindMenuItem("menuEditTabOrder");
  auto* Panel = new TTabOrderRecorder<TPanel>(Designed);
  Panel->SetName("Panel1");
  Panel->SetParent(Designed);
  auto* Title = new qxforms::TQXLabel(Designed);
  Title->SetName("Title");
  Title->SetParent(Designed);
  auto Run = [&] {
    Log().clear();
    TabOrder->Click();
    Application->ProcessMessages();
    return Log();
  };
  using Texts = std::vector<std::string>;

  EXPECT_EQ(Run(), Texts{}) << "no visible designed form";
  Designed->Show();
  EXPECT_EQ(Run(), Texts{"Orders tab order 1"}) << "nothing selected: the form";
  Link->Selected = {Panel, Title};
  EXPECT_EQ(Run(), Texts{"Panel1 tab order 1"}) << "the first selected, a windowed control";
  Link->Selected = {Title, Panel};
  EXPECT_EQ(Run(), Texts{}) << "the first selected is no windowed control";
  Link->Designed = nullptr;
  Link->Selected = {};
  EXPECT_EQ(Run(), Texts{}) << "the form has no designer";
  Link->Editing = Panel;
  EXPECT_EQ(Run(), Texts{"Panel1 tab order 0"}) << "editing on: it ends where it runs";
}

} // namespace

QX_IMPLEMENT_CLASS(THiddenThing, "MainWindowTest")
QX_IMPLEMENT_CLASS(THiddenChild, "MainWindowTest")
