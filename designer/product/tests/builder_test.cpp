// The product's builder, system bar and inspector as the state switch uses
// them: entering design makes and attaches the system bar (main menu, stay on
// top, the product's buttons) and the inspector (the tabs of each state, the
// properties sorted by their placement), leaving it hides both; the short-cut
// value and veto; one of each component only.
#include <gtest/gtest.h>

#include <algorithm>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "kit/kitstart.h"
#include "kit/rtsystem.h"
#include "kit/rttoolbar.h"
#include "objinsp/npropinf.h"
#include "objinsp/objinsp.h"
#include "objinsp/proplbox.h"
#include "product/builder.h"
#include "product/objsearch.h"
#include "product/qxobjinsp.h"
#include "product/systembar.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/procrichedit.h"
#include "shell/startup.h"
#include "ui/clipbrd.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/richedit.h"

using namespace qxproduct;

namespace {

// Records the messages a form gets and swallows its close requests.
struct TCloseProbe : TObject, TControlHook {
  // A close request is counted and never handed to Next, so the hooked form does not act on it and
  // lives on for the rest of the test. Every other message goes through unchanged.
  void HookMessage(TControl*, TMessage& M, const std::function<void(TMessage&)>& Next) override {
    if (M.Msg == WM_CLOSE) {
      ++Closes;
      return;
    }
    Next(M);
  }
  // Bound as the product's short-cut query. It logs the value before answering, so Seen also shows
  // the queries that were refused, and a test changes the answer by flipping Allow without binding
  // again.
  void Answer(TObject*, TShortCut ShortCut, bool& IsSystem) {
    Seen.push_back(uint16_t(ShortCut));
    IsSystem = Allow;
  }
  // Data is read as a pointer to a C string, which holds only for help requests that carry a
  // keyword. The text is copied into HelpKeys, so the pointer need not outlive the call.
  bool Help(uint16_t, intptr_t Data, bool& CallHelp) {
    HelpKeys.push_back(reinterpret_cast<const char*>(Data));
    CallHelp = false;
    return true;
  }
  std::vector<std::string> HelpKeys;
  int Closes = 0;
  bool Allow = true;
  std::vector<uint16_t> Seen;
};

// Keeps the list's order, so comparing the result with a whole vector checks order and
// completeness as well as presence.
std::vector<std::string> Names(const qxinsp::TPropList& List) {
  std::vector<std::string> v;
  for (auto& e : List) v.push_back(e.first);
  return v;
}

// The match is exact and case-sensitive.
bool Has(const qxinsp::TPropList& List, const std::string& Name) {
  auto v = Names(List);
  return std::find(v.begin(), v.end(), Name) != v.end();
}

// Copies the captions in tab order, so a comparison fails on a swapped tab as well as on a missing
// one.
std::vector<std::string> TabTexts(TStrings* Tabs) {
  std::vector<std::string> v;
  for (int i = 0; i < Tabs->Count(); ++i) v.push_back(Tabs->Strings(i));
  return v;
}

// Each test starts in run state with a visible main form "Orders" holding one button, a menu of
// three top items, and a designer link that already knows the menu. The switch to design is left
// to the tests, because several of them check what holds before it.
class ProductBuilderTest : public ::testing::Test, public TObject {
 public:
  void SetUp() override {
    InitApplication();
    // Must be read before the hooks are cleared: the entries kept for the test are copied from
    // here, and TearDown puts the whole set back.
    SavedHooks = qxfw::SystemHooks();
    // The state switch with the product's entries alone (no level window,
    // rights or compiling).
    qxfw::TSystemHooks& h = qxfw::SystemHooks();
    // h is a reference to the live hooks, so this assignment clears the set itself. An entry not
    // copied back below stays at its default for the whole test.
    h = qxfw::TSystemHooks{};
    h.ControllerState = SavedHooks.ControllerState;
    h.FormEnteredDesign = SavedHooks.FormEnteredDesign;
    h.SystemWindowVisible = SavedHooks.SystemWindowVisible;
    h.InspectorVisible = SavedHooks.InspectorVisible;
    h.InspectorRefresh = SavedHooks.InspectorRefresh;
    h.InspectorPropertyReference = SavedHooks.InspectorPropertyReference;
    qxkit::StartDesignerKit();
    // The first close of the bar acts differently from a later one, so each test has to begin as
    // if no close had happened yet.
    ResetSystemFormClosed();
    Link = std::make_unique<TQXDesignerLink>();
    // The menu has no owner, so TearDown frees it by hand. The items are owned by the menu and go
    // with it.
    Menu = new TMainMenu(nullptr);
    // The order here fixes the indices that AddItem takes: 0 is Edit, 1 is View, 2 is Environment.
    for (const char* top : {"menuEdit", "menuView", "menuEnvironment"}) {
      auto* item = new TMenuItem(Menu);
      item->SetName(top);
      item->SetCaption(top);
      Menu->Items()->Add(item);
    }
    // Order matters within a top item too: the tests reach the paste item as Items(0)->Items(1).
    AddItem(0, "menuEditCopy");
    AddItem(0, "menuEditPaste");
    AddItem(1, "menuViewObjectInspector");
    AddItem(2, "menuEnvMenuAutoDrop");
    AddItem(2, "menuEnvStayOnTop");
    Link->QXSystem1->SetMenu(Menu);
    Form = new qxforms::TQXForm(Application);
    Form->SetStoreName("Orders");
    Form->SetBounds(100, 100, 300, 200);
    Button = new qxforms::TQXButton(Form);
    Button->SetName("OkBtn");
    Button->SetParent(Form);
    // The tests rely on this being the main form: entering design gives it a designer, and the
    // first close of the system bar arrives here.
    Application->SetMainForm(Form);
    Form->Show();
    Form->AddHook(&Probe);
  }
  void TearDown() override {
    // Leaving design comes first, while the form, the link and the test's hooks still exist for
    // the switch to work on.
    if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
    Form->RemoveHook(&Probe);
    // Cleared before the form is freed, so the application is not left pointing at a dead main
    // form.
    Application->SetMainForm(nullptr);
    Form->Free();
    // The link's system component was given Menu, so the link goes before the menu it refers to.
    Link.reset();
    Menu->Free();
    qxkit::StopDesignerKit();
    // Restored late on purpose: the switch back to run above still goes through the test's reduced
    // set.
    qxfw::SystemHooks() = SavedHooks;
    // Handles messages still queued from this test, so they do not turn up in the next one.
    Application->ProcessMessages();
  }
  // Top is an index into the main menu's items. The name doubles as the caption, and a click is
  // reported to Clicked.
  void AddItem(int Top, const char* Name) {
    auto* item = new TMenuItem(Menu);
    item->SetName(Name);
    item->SetCaption(Name);
    item->OnClick = TNotifyEvent::Bind<&ProductBuilderTest::Clicked>(this);
    Menu->Items()->Items(Top)->Add(item);
  }
  // The cast is unchecked; it holds because AddItem binds this handler to menu items, which are
  // components.
  void Clicked(TObject* Sender) { ClickedItems.push_back(static_cast<TComponent*>(Sender)->Name()); }
  // Takes the place of Clicked on the paste item, so a test can tell the replaced handler from the
  // one set up at first.
  void Pasted(TObject*) { ++Pastes; }
  int Pastes = 0;
  qxfw::TSystemHooks SavedHooks;
  std::unique_ptr<TQXDesignerLink> Link;
  TMainMenu* Menu = nullptr;
  qxforms::TQXForm* Form = nullptr;
  qxforms::TQXButton* Button = nullptr;
  TCloseProbe Probe;
  std::vector<std::string> ClickedItems;
};

TEST_F(ProductBuilderTest, DesignAttachesTheSystemBarWithTheMainMenuAndTheProductButtons) {
  // The builder is current as soon as the link exists; it does not wait for design, unlike the
  // system window checked next.
  EXPECT_EQ(CurrentQXBuilder(), Link->QXBuilder1);
  EXPECT_EQ(Link->GetSystemForm(), nullptr) << "no system window before design";
  qxfw::SetSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  EXPECT_NE(qxfw::DesignerOf(Form), nullptr) << "the main form is designed";

  qxkit::TFrmRTSystem* bar = Link->QXSystem1->GetSystemForm();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(Link->GetSystemForm(), bar);
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(bar->Caption(), "Quorvex Version 2.2");
  EXPECT_EQ(bar->FormStyle(), fsStayOnTop);
  EXPECT_EQ(bar->BorderStyle(), bsSizeable);
  EXPECT_EQ(bar->Menu(), Menu);
  // The name is given in capitals to show that the lookup ignores case.
  EXPECT_EQ(Link->QXSystem1->FindMenuItem("MENUEDITPASTE"), Menu->Items()->Items(0)->Items(1));

  // The items of the button table that the menu has, in table order, two rows.
  qxkit::TRTToolBar* tools = Link->QXSystem1->GetToolBar();
  ASSERT_NE(tools, nullptr);
  // Positions step by 25 from a margin of 5 and fill a column downwards before the next one
  // starts: index 0 is at (5, 5), 1 at (5, 30), 2 at (30, 5), 3 at (30, 30). The stay-on-top item
  // is in the menu too but gets no button.
  struct Expect {
    const char* Hint;
    int Left, Top;
  } expected[] = {{"Menu Auto Drop", 5, 5}, {"Copy", 5, 30}, {"Paste", 30, 5}, {"Object Inspector", 30, 30}};
  std::vector<qxkit::TToolBarBtn*> buttons;
  for (int i = 0; i < tools->ControlCount(); ++i)
    if (auto* b = dynamic_cast<qxkit::TToolBarBtn*>(tools->Controls(i))) buttons.push_back(b);
  // An ASSERT, because the loop and the later checks index both arrays by the same position.
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->Hint(), expected[i].Hint) << i;
    EXPECT_EQ(buttons[i]->Left(), expected[i].Left) << i;
    EXPECT_EQ(buttons[i]->Top(), expected[i].Top) << i;
    EXPECT_TRUE(buttons[i]->Flat()) << i;
  }
  // The left edge of the last column (30), one column step (25) and the margin again (5) make 60.
  EXPECT_EQ(tools->Width(), 30 + 25 + 5);
  ASSERT_EQ(Link->QXSystem1->AutoDropButton(), buttons[0]);
  // As with the VCL's speed buttons, a button needs a non-zero group to stay down, which the pin
  // does.
  EXPECT_EQ(buttons[0]->GroupIndex(), 100);
  EXPECT_TRUE(buttons[0]->Down()) << "down while the bar does not roll up";
  // A button runs its item's command.
  Menu->Items()->Items(0)->Items(1)->OnClick = TNotifyEvent::Bind<&ProductBuilderTest::Pasted>(this);
  // The paste item has a new handler, so the buttons are built again. Pointers collected before
  // the rebuild are not used afterwards; the list is cleared and filled from the toolbar's present
  // controls.
  tools->SetMenu(nullptr);
  Link->QXSystem1->BuildProductToolBar();
  buttons.clear();
  for (int i = 0; i < tools->ControlCount(); ++i)
    if (auto* b = dynamic_cast<qxkit::TToolBarBtn*>(tools->Controls(i))) buttons.push_back(b);
  ASSERT_EQ(buttons.size(), std::size(expected));
  // Index 2 is Paste in the table above. The empty ClickedItems afterwards proves that the item's
  // former handler did not run as well.
  buttons[2]->Click();
  EXPECT_EQ(Pastes, 1);
  EXPECT_TRUE(ClickedItems.empty());

  // A change of the environment: stay on top, roll-up and the check marks follow.
  qxfw::TQXEnvironment* env = qxfw::GetEnvironment();
  // Both fields change before a single notification, which must carry both. The pin works
  // inversely: MenuAutoDrop true means the bar rolls up and the button is not down.
  env->StayOnTop = false;
  env->MenuAutoDrop = true;
  qxfw::NotifyEnvironmentChange();
  EXPECT_EQ(bar->FormStyle(), fsNormal);
  EXPECT_TRUE(Link->QXSystem1->AutoScrHide());
  EXPECT_FALSE(Link->QXSystem1->FindMenuItem("menuEnvStayOnTop")->Checked());
  EXPECT_TRUE(Link->QXSystem1->FindMenuItem("menuEnvMenuAutoDrop")->Checked());
  EXPECT_FALSE(buttons[0]->Down()) << "the pin is up while the bar rolls up";
  // The opposite direction, which also returns the shared environment to the settings the bar
  // showed on entry.
  env->StayOnTop = true;
  env->MenuAutoDrop = false;
  qxfw::NotifyEnvironmentChange();
  EXPECT_EQ(bar->FormStyle(), fsStayOnTop);
  EXPECT_FALSE(Link->QXSystem1->AutoScrHide());
  EXPECT_TRUE(Link->QXSystem1->FindMenuItem("menuEnvStayOnTop")->Checked());
  EXPECT_TRUE(buttons[0]->Down());

  // Run hides the bar and the inspector and ends the form's design; a second
  // design shows the same bar without building its buttons again.
  qxfw::SetSystemState(qxfw::ssRun);
  // The bar is hidden, not freed; the checks after the second switch depend on the same pointer
  // still being valid.
  EXPECT_FALSE(bar->Visible());
  EXPECT_FALSE(Link->QXObjInspector1->Visible());
  EXPECT_EQ(qxfw::DesignerOf(Form), nullptr);
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_EQ(Link->QXSystem1->GetSystemForm(), bar);
  EXPECT_TRUE(bar->Visible());
  // Counts button controls only. A second build on top of the first would give 8 instead of 4.
  int count = 0;
  for (int i = 0; i < tools->ControlCount(); ++i)
    count += dynamic_cast<qxkit::TToolBarBtn*>(tools->Controls(i)) != nullptr;
  EXPECT_EQ(count, 4);
}

TEST_F(ProductBuilderTest, TheFirstCloseOfTheSystemBarClosesTheMainWindowALaterOneTheBar) {
  qxfw::SetSystemState(qxfw::ssDesign);
  qxkit::TFrmRTSystem* bar = Link->QXSystem1->GetSystemForm();
  ASSERT_NE(bar, nullptr);
  // The request reaches the main form as WM_CLOSE, where the probe swallows it. The form therefore
  // survives, and the second close can be tried on the same setup.
  bar->Close();
  EXPECT_EQ(Probe.Closes, 1) << "the main window was asked to close";
  EXPECT_TRUE(bar->Visible()) << "the bar stays";
  // The count staying at 1 shows that this close is not forwarded again; this time the bar itself
  // hides.
  bar->Close();
  EXPECT_EQ(Probe.Closes, 1);
  EXPECT_FALSE(bar->Visible());
}

TEST_F(ProductBuilderTest, TheInspectorHasTheTabsOfEachStateAndSortsPropertiesByPlacement) {
  // The main window's component-list handler reaches the inspector made later.
  int lists = 0;
  // Set before the switch to design, because the inspector does not exist until then and has to
  // pick the handler up when it is made.
  Link->OnShowComponentList = [&](TObject*, TStrings* List) {
    ++lists;
    EXPECT_GT(List->Count(), 0);
  };
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_GT(lists, 0) << "the inspector's component list went through the main window's handler";
  TQXObjInspector* insp = Link->QXObjInspector1;
  ASSERT_NE(insp->Inspector(), nullptr);
  EXPECT_EQ(CurrentQXObjInspector(), insp);
  EXPECT_TRUE(insp->Visible());
  EXPECT_EQ(insp->Inspector()->GetStyle(), qxinsp::isCustom);
  // The same order as the tab constants used below, which index TabLists in design state.
  EXPECT_EQ(TabTexts(insp->Tabs()), (std::vector<std::string>{"Usually", "Unusually", "All", "Event"}));
  EXPECT_EQ(insp->Inspector()->GetInspectorForm()->Caption(), "Object Inspector");
  ASSERT_NE(insp->GetSelection(), nullptr);
  ASSERT_EQ(insp->GetSelection()->Count(), 1);
  EXPECT_EQ(insp->GetSelection()->Items(0), Form) << "the designed form is inspected on entry";

  // Hint on the second page; Caption shown in move state.
  InspectObject(Button);
  EXPECT_EQ(insp->CurrentForm(), Form) << "the form of the inspected components";
  // The flags are changed on the setting found through the button, not on the button itself, so
  // the test puts both back to 0 at its end.
  qxinsp::TClassSettingInfo* setting = qxinsp::GetClassSetting(Button);
  ASSERT_NE(setting, nullptr);
  ASSERT_NE(setting->FindProp("Hint"), nullptr);
  ASSERT_NE(setting->FindProp("Caption"), nullptr);
  // PageFlag 1 moves Hint from "Usually" to "Unusually". MoveFlag on Caption changes nothing in
  // design state; it counts after the switch to move further down.
  setting->FindProp("Hint")->PageFlag = 1;
  setting->FindProp("Caption")->MoveFlag = 1;
  // The flags were written directly into the setting, so the tab lists have to be made again
  // before they are read.
  insp->Refresh();
  const auto& tabs = insp->TabLists();
  ASSERT_EQ(tabs.size(), 4u);
  // A plain property is on one of the first two tabs and on "All" as well; an event is on "Event"
  // alone, so "All" does not include events.
  struct Case {
    const char* Property;
    bool Usually, Unusually, All, Event;
  } cases[] = {{"Caption", true, false, true, false},
               {"Hint", false, true, true, false},
               {"OnClick", false, false, false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(Has(tabs[tabUsually], c.Property), c.Usually) << c.Property;
    EXPECT_EQ(Has(tabs[tabUnusually], c.Property), c.Unusually) << c.Property;
    EXPECT_EQ(Has(tabs[tabAll], c.Property), c.All) << c.Property;
    EXPECT_EQ(Has(tabs[tabEvent], c.Property), c.Event) << c.Property;
  }
  // The list shown is the current tab's.
  insp->SetTabIndex(tabEvent);
  qxinsp::TPropListBox* list = insp->Inspector()->GetInspectorForm()->PropList();
  // With no row expanded there is one row for each property, so the row count equals the length of
  // the tab's list.
  ASSERT_EQ(list->RowCount(), int(tabs[tabEvent].size()));
  for (int i = 0; i < list->RowCount(); ++i) EXPECT_EQ(list->RowName(i).substr(0, 2), "On") << list->RowName(i);

  // The filter's names are left out of every tab.
  TStringList filter;
  filter.Add("Hint");
  insp->SetFilter(&filter);
  insp->Refresh();
  EXPECT_FALSE(Has(insp->TabLists()[tabAll], "Hint"));
  EXPECT_TRUE(Has(insp->TabLists()[tabAll], "Caption"));
  // The emptied list is set again, so Hint is no longer filtered and its absence in move state
  // below is due to its missing MoveFlag.
  filter.Clear();
  insp->SetFilter(&filter);

  // Move state: "All" alone, with only the properties marked for it, no events.
  qxfw::SetSystemState(qxfw::ssMove);
  EXPECT_EQ(TabTexts(insp->Tabs()), std::vector<std::string>{"All"});
  // Selects the button afresh, so the result does not depend on what the state switch left
  // selected.
  InspectObject(Button);
  // Move state has a single list, so "All" is at index 0 here and tabAll is not used as the index.
  EXPECT_EQ(Names(insp->TabLists()[0]), std::vector<std::string>{"Caption"});
  setting->FindProp("Hint")->PageFlag = 0;
  setting->FindProp("Caption")->MoveFlag = 0;
}

TEST_F(ProductBuilderTest, ThePropertyReferenceNamesComponentAndProperty) {
  qxfw::SetSystemState(qxfw::ssDesign);
  TQXObjInspector* insp = Link->QXObjInspector1;
  InspectObject(Button);
  insp->SetTabIndex(tabAll);
  qxinsp::TPropListBox* list = insp->Inspector()->GetInspectorForm()->PropList();
  // -1 stands for not found; the ASSERT stops the test before it would be used as a row.
  int font = -1;
  for (int i = 0; i < list->RowCount(); ++i)
    if (list->RowName(i) == "Font") font = i;
  ASSERT_GE(font, 0);
  list->SelectRow(font);
  // The sub-properties are searched for after expanding, from the row below Font. The search also
  // compares the parent row, because the component has a Name property of its own that must not be
  // taken for the font's.
  list->SetRowExpanded(font, true);
  int name = -1;
  for (int i = font + 1; i < list->RowCount(); ++i)
    if (list->Row(i)->Parent == list->Row(font) && list->Row(i)->Editor->GetName() == "Name") name = i;
  ASSERT_GT(name, font);
  list->SelectRow(name);
  // Built from the component's name and each level down to the selected row: OkBtn, then Font,
  // then Name.
  EXPECT_EQ(insp->GetPropertyReference(), "OkBtn.Font.Name");
  // F1 asks for help on the outermost property of the line.
  Application->OnHelp = THelpEvent::Bind<&TCloseProbe::Help>(&Probe);
  // The selected row is still Font's Name, yet the expected keyword is "Font": help goes by the
  // top-level property, not by the sub-property.
  TMessage help{WM_HELP, 0, 0, 0};
  insp->Inspector()->GetInspectorForm()->DeliverMessage(help);
  Application->OnHelp = nullptr;
  EXPECT_EQ(Probe.HelpKeys, std::vector<std::string>{"Font"});
  // With CompleteProp off the reference shrinks to the last name. It is switched on again because
  // the copy and the drop below expect the full path.
  qxfw::GetEnvironment()->CompleteProp = false;
  EXPECT_EQ(insp->GetPropertyReference(), "Name");
  qxfw::GetEnvironment()->CompleteProp = true;
  insp->Inspector()->GetInspectorForm()->CopyItem()->Click();
  EXPECT_EQ(Clipboard()->AsText(), "OkBtn.Font.Name");
  EXPECT_EQ(insp->Inspector()->GetInspectorForm()->CopyItem()->Caption(), "copy");

  // The value editor dragged into the program editor's text: the reference
  // goes in at the drop point while the inspector shows, the clipboard stays.
  auto* Window = new TForm(nullptr);
  // Owned by Window, so freeing the window at the end frees the editor too.
  auto* Text = new qxshell::TQXProcRichEdit(Window);
  Text->SetParent(Window);
  Text->SetBounds(0, 0, 300, 200);
  Text->SetText("x = ");
  qxinsp::TEditPanel* Panel = list->EditorPanel();
  // A marker text: if the drop went by way of the clipboard, "kept" would be gone afterwards.
  Clipboard()->SetAsText("kept");
  TPoint After;
  // "x = " has four characters, so index 4 asks for the point just behind the last one, where the
  // reference should go in.
  Text->Perform(EM_POSFROMCHAR, WPARAM(&After), 4);
  // The hidden case runs first because it must leave the text unchanged, which keeps the measured
  // drop point valid for the second drop.
  qxfw::SystemHooks().InspectorVisible(false);
  bool Accept = false;
  // The small offset puts the point inside the line rather than on its edge. Accept starts false,
  // so a true result can come only from the editor's answer.
  Text->DragOver(Panel, After.X + 1, After.Y + 2, dsDragMove, Accept);
  EXPECT_TRUE(Accept) << "the value editor is a drag source of the text";
  Text->DragDrop(Panel, After.X + 1, After.Y + 2);
  EXPECT_EQ(Text->Text(), "x = ") << "a hidden inspector gives nothing";
  qxfw::SystemHooks().InspectorVisible(true);
  ASSERT_TRUE(insp->Visible());
  Text->DragDrop(Panel, After.X + 1, After.Y + 2);
  EXPECT_EQ(Text->Text(), "x = OkBtn.Font.Name");
  EXPECT_EQ(Clipboard()->AsText(), "kept");
  Window->Free();
}

TEST_F(ProductBuilderTest, ShortCutValuesAndTheProductsVeto) {
  TQXBuilder* builder = Link->QXBuilder1;
  builder->OnSystemShortCut = qxshell::TSystemShortCutQuery::Bind<&TCloseProbe::Answer>(&Probe);
  // The low byte is the key code, 0x53 for S. Shift adds 0x2000, Ctrl 0x4000 and Alt 0x8000, so
  // all three give 0xE000 + 0x53 = 0xE053.
  struct Case {
    TShiftState Shift;
    bool Alt;
    uint16_t Value;
  } cases[] = {{{}, false, 0x53},
               {{ssShift}, false, 0x2053},
               {{ssCtrl}, false, 0x4053},
               {{}, true, 0x8053},
               {{ssCtrl, ssShift}, true, 0xE053}};
  for (const Case& c : cases) {
    // Shift and Ctrl are taken from the keyboard state, while Alt is read from bit 29 of the
    // message's LPARAM, so each case has to set up both sources.
    SetCurrentKeyboardState(c.Shift);
    TMessage m{CM_APPKEYDOWN, WPARAM('S'), LPARAM(c.Alt ? (1 << 29) : 0), 0};
    EXPECT_EQ(TQXBuilder::SystemShortCutValue(m), c.Value) << std::hex << c.Value;
  }
  // The last case left Ctrl and Shift held; without clearing them the queries below would not see
  // the bare 0x53.
  SetCurrentKeyboardState({});
  TMessage key{CM_APPKEYDOWN, WPARAM('S'), 0, 0};
  Probe.Seen.clear();
  EXPECT_TRUE(builder->CanHandleSystemShortCut(key));
  Probe.Allow = false;
  EXPECT_FALSE(builder->CanHandleSystemShortCut(key)) << "the product's answer holds";
  EXPECT_EQ(Probe.Seen, (std::vector<uint16_t>{0x53, 0x53}));
  // Switched off (a modal dialog takes the keys): nobody is asked.
  qxshell::DesignerKit().EnableSystemShortCuts(false);
  // Allow is true again, so the refusal can come only from the switch. Seen staying at two entries
  // confirms that the product was not asked.
  Probe.Allow = true;
  EXPECT_FALSE(builder->CanHandleSystemShortCut(key));
  EXPECT_EQ(Probe.Seen.size(), 2u);
  // The kit outlives this test, so the short-cuts are switched on again.
  qxshell::DesignerKit().EnableSystemShortCuts(true);
  EXPECT_TRUE(builder->CanHandleSystemShortCut(key));
}

TEST_F(ProductBuilderTest, OneOfEachComponentOnly) {
  // A second builder: the kit's message, then its construction ends silently.
  std::vector<std::string> shown;
  // The hook is global: it is replaced to answer the message without a real dialog, and restored
  // before the checks.
  TDialogHook saved = DialogHook;
  DialogHook = [&](TDialogRequest& R) {
    shown.push_back(R.Text);
    return int(mrOk);
  };
  // EAbort is the VCL's silent exception. As the constructor throws, no second object remains, and
  // the checks below make sure the first one is still the current builder.
  EXPECT_THROW(new TQXBuilder(nullptr), EAbort);
  DialogHook = saved;
  EXPECT_EQ(shown, std::vector<std::string>{"Only one FramixSupport in all system."});
  EXPECT_EQ(CurrentQXBuilder(), Link->QXBuilder1);
  EXPECT_EQ(qxfw::CurrentBuilder(), Link->QXBuilder1);

  try {
    new TQXSystem(nullptr);
    ADD_FAILURE() << "a second system bar";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Only one TQXSystem object can be created!"); }
  try {
    new TQXObjInspector(nullptr);
    ADD_FAILURE() << "a second inspector";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Only one TQXObjInspector object can be created!"); }
  EXPECT_EQ(CurrentQXSystem(), Link->QXSystem1);
  EXPECT_EQ(CurrentQXObjInspector(), Link->QXObjInspector1);
  // Visible set before design goes to the builder; the window follows it
  // while design is on.
  Link->QXObjInspector1->SetVisible(false);
  EXPECT_FALSE(Link->QXBuilder1->ShowObjInspector);
  EXPECT_FALSE(Link->QXObjInspector1->Visible());
  // The inspector comes up on entering design although it was switched off beforehand; switching
  // it off again during design does hide the window.
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_TRUE(Link->QXObjInspector1->Inspector()->GetVisible()) << "design shows it";
  Link->QXObjInspector1->SetVisible(false);
  EXPECT_FALSE(Link->QXObjInspector1->Inspector()->GetVisible());
}

TEST_F(ProductBuilderTest, ASearchHitSelectsItsComponentAndAStateSwitchClosesTheSearch) {
  Button->SetCaption("Ship it");
  qxfw::SetSystemState(qxfw::ssDesign);
  // Hidden first, so that its being visible later proves that the search hit brought it up.
  Link->QXObjInspector1->SetVisible(false);
  FindObjectTextCommand(nullptr);
  TObjSearchFrm* search = ObjSearchWindow();
  ASSERT_NE(search, nullptr);
  search->edtFindText->SetText("ship");
  // "ship" has to find "Ship it", so the search matches part of the text and ignores case.
  search->rbInclude->SetChecked(true);
  search->btnFind->Click();
  ASSERT_EQ(search->tvResult->Items()->Count(), 3);
  // A leaf does nothing; the component's node selects it in its designer.
  search->tvResult->SetSelected(search->tvResult->Items()->Item(2));
  EXPECT_FALSE(Link->QXObjInspector1->Visible());
  search->tvResult->SetSelected(search->tvResult->Items()->Item(1));
  // false means the list does not own its items, so destroying it leaves the button alive.
  TComponentList selection(false);
  ASSERT_TRUE(Link->GetSelection(Form, &selection));
  ASSERT_EQ(selection.Count(), 1);
  EXPECT_EQ(selection.Items(0), Button);
  EXPECT_TRUE(Link->QXObjInspector1->Visible());
  // The switch frees the search window, so the local pointer search must not be used after this.
  qxfw::SetSystemState(qxfw::ssMove);
  EXPECT_EQ(ObjSearchWindow(), nullptr) << "freed by the state switch";
}

} // namespace
