// The product designer: the factory, what entering and leaving design records
// and gives back, the message filter, the queries, creation and deletion by
// call, the save question and the free routines.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "kit/capboard.h"
#include "kit/rtmain.h"
#include "qxfw/qxenvset.h"
#include "qxfw/rtcontainer.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;
using namespace producttest;

namespace {

using DesignerTest = ProductForm;

TEST_F(DesignerTest, TheFactoryMakesTheRegisteredDesignerAndNoneForOtherForms) {
  ASSERT_TRUE(qxfw::ControllerHooks().DesignerFactory);
  qxfw::TRTIDesigner* made = qxfw::ControllerHooks().DesignerFactory(form);
  d = dynamic_cast<TQXCustomDesigner*>(made);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ClassType(), TQXDesigner::StaticClass());
  EXPECT_EQ(form->Designer(), static_cast<IDesignerHook*>(d));
  EXPECT_EQ(d->DesignedForm, form);
  ASSERT_NE(d->CaptionBoard, nullptr);
  EXPECT_EQ(d->CaptionBoard->Buttons.size(), 2u);
  EXPECT_TRUE(d->FirstAttach) << "the form object's first designer";
  EXPECT_FALSE(form->FirstAttach()) << "cleared in the form";

  auto* plain = new TForm(Application, 0);
  EXPECT_EQ(qxfw::ControllerHooks().DesignerFactory(plain), nullptr);
  plain->Free();
}

TEST_F(DesignerTest, EnteringDesignRecordsCaptionVisibilityAndTheMainLayer) {
  Design();
  EXPECT_TRUE(d->LayersActive);
  EXPECT_EQ(Prop("#Self", "Caption", varString, Variant("")).AsString(), "Orders");
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  EXPECT_EQ(d->LayerNames, std::vector<std::string>{"Main Layer"});
  EXPECT_EQ(d->CurrentLayer, 0);
  EXPECT_TRUE(d->LayerShown(0));
  // Visible is written with the default false: a visible control keeps an
  // entry, a hidden one reads false.
  EXPECT_TRUE(Prop("Edit1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_TRUE(Prop("Button1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_FALSE(Prop("Label1", "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_TRUE(Exists("#LayerListObj", "#LayerLockAll", varBoolean));

  // In design the control is shown; the run state gets its stored Visible back.
  label->SetVisible(true);
  form->SetCaption("Orders <Main Layer>");
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_FALSE(d->LayersActive);
  EXPECT_EQ(form->Caption(), "Orders");
  EXPECT_FALSE(label->Visible());
  EXPECT_TRUE(edit1->Visible());
  EXPECT_FALSE(d->CaptionBoard->Visible());
}

TEST_F(DesignerTest, StoredLayersAndLocksAreReadByALaterDesignerOnly) {
  Variant names = VarArrayCreate(0, 2, varOleStr), locks = VarArrayCreate(0, 2, varBoolean);
  int i = 0;
  for (const char* n : {"Main Layer", "Back", "Front"}) names.PutElement(i++, Variant(n));
  for (i = 0; i < 3; ++i) locks.PutElement(i, Variant(i == 1));
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerName", "", varArray | varOleStr, names);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockAll", "", varBoolean, Variant(true));
  // The first designer of the form object resets the locks.
  Design();
  EXPECT_EQ(d->LayerNames, (std::vector<std::string>{"Main Layer", "Back", "Front"}));
  EXPECT_EQ(d->LayerLocked, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(d->LockAllLayers);
  EXPECT_FALSE(Prop("#LayerListObj", "#LayerLockAll", varBoolean, Variant(true)).AsBoolean());
  qxfw::SetFormState(form, qxfw::ssRun);
  d->Free();
  d = nullptr;
  // A later designer of the same form reads them; with Lock All every layer shows.
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockAll", "", varBoolean, Variant(true));
  Design();
  EXPECT_FALSE(d->FirstAttach);
  EXPECT_EQ(d->LayerLocked, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(d->LockAllLayers);
  EXPECT_EQ(d->LayerVisible, (std::vector<bool>{true, true, true}));
}

} // namespace

namespace {

using DesignerTest = producttest::ProductForm;

// The system's switch through the kit's builder: every open designed form
// gets the product designer, and loses it again at run.
TEST_F(DesignerTest, TheSystemSwitchGivesEveryOpenDesignedFormItsDesigner) {
  auto* fx = new qxkit::TFramix(nullptr);
  fx->SetKitActive(true);
  TForm* previousMain = Application->MainForm();
  Application->SetMainForm(form);
  auto& hooks = qxfw::SystemHooks();
  auto savedRight = std::exchange(hooks.CheckDesignRight, [] { return true; });
  auto savedState = std::exchange(hooks.ControllerState, [fx](uint8_t s) {
    fx->SetState(s);
    return fx->GetState() == s;
  });
  form->Show();
  qxfw::SetSystemState(qxfw::ssDesign);
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  TQXCustomDesigner* made = ProductDesignerOf(form);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), TQXDesigner::StaticClass());
  EXPECT_TRUE(made->LayersActive);
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  qxfw::SetSystemState(qxfw::ssRun);
  EXPECT_EQ(ProductDesignerOf(form), nullptr);
  EXPECT_EQ(form->Caption(), "Orders");
  hooks.CheckDesignRight = savedRight;
  hooks.ControllerState = savedState;
  Application->SetMainForm(previousMain);
  fx->Free();
}

bool gHookSaw = false;
bool TakeEverything(TCustomForm*, TControl*, TMessage& M) {
  gHookSaw = true;
  return M.Msg == WM_USER + 7;
}

struct THelpProbe : TObject {
  std::vector<std::string> Keys;
  bool Help(uint16_t Command, intptr_t Data, bool& CallHelp) {
    if (Command == HELP_KEY) Keys.push_back(reinterpret_cast<const char*>(Data));
    CallHelp = false;
    return true;
  }
};

TEST_F(DesignerTest, TheFilterSwallowsHelpRightReleasesAndF1AndSelectsTheFormOnRequest) {
  THelpProbe probe;
  auto savedHelp = std::exchange(Application->OnHelp, THelpEvent::Bind<&THelpProbe::Help>(&probe));
  Design();
  d->SelectComponent(button);
  struct Case {
    UINT Msg;
    WPARAM W;
    bool Handled;
  } cases[] = {
      {WM_RBUTTONUP, 0, true}, {WM_KEYDOWN, VK_F1, true}, {WM_HELP, 0, true}, {0x5A78, 0, true}, {WM_CHAR, 'a', false}};
  for (const Case& c : cases) {
    TMessage m{c.Msg, c.W, 0, 0};
    EXPECT_EQ(d->IsDesignMsg(button, m), c.Handled) << std::hex << c.Msg;
  }
  Application->OnHelp = savedHelp;
  EXPECT_EQ(probe.Keys, std::vector<std::string>{"TButton"}) << "help on the selected component's class";
  TComponentList sel(false);
  d->GetSelections(&sel);
  EXPECT_EQ(sel.Count(), 0) << "0x5A78 leaves the form selected (the kit lists no control)";
  EXPECT_EQ(d->GetSelectedComponent(), form);
  // Help is design state only.
  qxfw::SetFormState(form, qxfw::ssMove);
  TMessage help{WM_HELP, 0, 0, 0};
  EXPECT_FALSE(d->IsDesignMsg(button, help));
  // A registered hook is asked first and may end the filter.
  RegisterDesignerMessageHook(&TakeEverything);
  RegisterDesignerMessageHook(&TakeEverything);
  TMessage own{WM_USER + 7, 0, 0, 0};
  EXPECT_TRUE(d->IsDesignMsg(button, own));
  gHookSaw = false;
  TMessage up{WM_RBUTTONUP, 0, 0, 0};
  EXPECT_TRUE(d->IsDesignMsg(button, up));
  EXPECT_TRUE(gHookSaw);
  UnregisterDesignerMessageHook(&TakeEverything);
}

// A control that answers the design hit test takes its mouse messages; a left
// click still selects it.
class THitTestEdit : public TEdit {
  QX_CLASS(THitTestEdit, TEdit)
  explicit THitTestEdit(TComponent* AOwner) : TEdit(AOwner) {}
  int Seen = 0;

 protected:
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_DESIGNHITTEST) {
      Message.Result = 1;
      return;
    }
    TEdit::WndProc(Message);
  }
};
QX_IMPLEMENT_CLASS(THitTestEdit, "ProductTests")

TEST_F(DesignerTest, AControlAnsweringTheHitTestGetsItsMouseAndIsStillSelected) {
  auto* hit = Make<THitTestEdit>("Hit1", form, 220, 120, 80, 21);
  Design();
  TMessage down{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0};
  EXPECT_FALSE(d->IsDesignMsg(hit, down));
  TMessage up{WM_LBUTTONUP, 0, MAKELPARAM(3, 3), 0};
  EXPECT_FALSE(d->IsDesignMsg(hit, up));
  EXPECT_TRUE(d->IsSelected(hit));
  TMessage plainDown{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0};
  EXPECT_TRUE(d->IsDesignMsg(button, plainDown)) << "an ordinary control's click is the designer's";
}

TEST_F(DesignerTest, QueriesFollowTheLayersTheStateAndTheContainers) {
  Design();
  auto ask = [&](auto method, TComponent* c) {
    bool allow = true;
    (d->*method)(c, allow);
    return allow;
  };
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanSelectComponent, edit1));
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanModifyComponent, edit1));
  // Panel1 (and Edit1 inside it) on a hidden layer.
  d->LayerNames = {"Main Layer", "Back"};
  d->LayerVisible = {true, false};
  d->LayerLocked = {false, false};
  d->WriteComponentLayer(panel, 1);
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, panel));
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, edit1)) << "the outermost control's layer counts";
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanSelectComponent, button));
  edit2->ControlStyle << csNoDesignVisible;
  d->LayerVisible = {true, true};
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, edit2));
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanModifyComponent, edit2));
  // Inserting on a hidden current layer raises 101/125.
  d->LayerVisible = {false, true};
  bool allow = true;
  EXPECT_THROW(d->CanInsertComponent(form, "TEdit", allow), Exception);
  d->LayerVisible = {true, true};
  EXPECT_NO_THROW(d->CanInsertComponent(form, "TEdit", allow));
  EXPECT_TRUE(allow);
  // A container reaching the delete query is an internal error.
  EXPECT_THROW(CheckNotContainer(new qxfw::TRTCompContainer(form)), Exception);
  // Move state: nothing is inserted or deleted.
  qxfw::SetFormState(form, qxfw::ssMove);
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanDeleteComponent, button));
  allow = true;
  d->CanInsertComponent(form, "TEdit", allow);
  EXPECT_FALSE(allow);
}

TEST_F(DesignerTest, OuterEventsAreAskedFirstAndMayRefuse) {
  struct TOuter : TObject {
    std::vector<std::string> Log;
    void Select(TComponent* C, bool& Allow) {
      Log.push_back("select " + C->Name());
      Allow = C->Name() != "Button1";
    }
    void Inserted(TComponent* C) { Log.push_back("inserted " + C->Name()); }
  } outer;
  Design();
  d->OuterSelectQuery = TDesignerQueryEvent::Bind<&TOuter::Select>(&outer);
  d->OuterComponentInserted = TDesignerComponentEvent::Bind<&TOuter::Inserted>(&outer);
  bool allow = true;
  d->CanSelectComponent(button, allow);
  EXPECT_FALSE(allow);
  allow = true;
  d->CanSelectComponent(edit1, allow);
  EXPECT_TRUE(allow);
  TComponent* made = d->CreateComponent(TEdit::StaticClass(), form, 40, 200, 60, 20);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(outer.Log, (std::vector<std::string>{"select Button1", "select Edit1", "inserted " + made->Name(),
                                                 "select " + made->Name()}));
}

TEST_F(DesignerTest, CreationByCallRecordsLayerLockAndVisibilityAndDeletionByCallForgetsThem) {
  Design();
  d->LayerNames = {"Main Layer", "Back"};
  d->LayerVisible = {true, true};
  d->LayerLocked = {false, false};
  d->SetCurrentLayer(1);
  EXPECT_EQ(form->Caption(), "Orders <Back>");
  d->SnapToGrid = false;
  TComponent* made = d->CreateComponent(TEdit::StaticClass(), panel, 10, 70, 90, 24);
  auto* edit = dynamic_cast<TEdit*>(made);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Parent(), panel);
  EXPECT_EQ(edit->Left(), 10);
  EXPECT_EQ(edit->Top(), 70);
  EXPECT_EQ(edit->Width(), 90) << "the width and height given, not a second corner";
  EXPECT_EQ(edit->Height(), 24);
  const TPoint click = form->ScreenToClient(panel->ClientToScreen(TPoint{10, 70}));
  EXPECT_EQ(d->ClickPoint.X, click.X);
  EXPECT_EQ(d->ClickPoint.Y, click.Y);
  EXPECT_EQ(Prop(made->Name(), "Layer", varInteger, Variant(0)).AsInteger(), 1);
  EXPECT_TRUE(Exists(made->Name(), "QxLocked", varBoolean));
  EXPECT_FALSE(Prop(made->Name(), "QxLocked", varBoolean, Variant(true)).AsBoolean());
  EXPECT_TRUE(Prop(made->Name(), "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_FALSE(d->State & qxkit::dsInserting);
  EXPECT_TRUE(d->IsSelected(edit));

  // The forms' run-time creation and deletion go through the designer.
  TComponent* byName = qxforms::CreateFormComponent(form, "TButton", "OkButton", "", true, 30, 220);
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName->Name(), "OkButton");
  EXPECT_EQ(Prop("OkButton", "Layer", varInteger, Variant(0)).AsInteger(), 1);
  EXPECT_TRUE(qxforms::FreeFormComponent(form, byName));
  EXPECT_EQ(form->FindComponent("OkButton"), nullptr);
  EXPECT_FALSE(Exists("OkButton", "Layer", varInteger)) << "the deleted component's properties are gone";

  // An unnamed component is deleted through the temporary name.
  auto* unnamed = new TButton(form);
  unnamed->SetParent(form);
  d->DeleteComponent(unnamed);
  EXPECT_EQ(form->FindComponent(kDeleteName), nullptr);
  EXPECT_TRUE(d->GetModified());
  // Components of other owners are ignored.
  TButton outsider(nullptr);
  outsider.SetName("Outsider");
  d->DeleteComponent(&outsider);
}

TEST_F(DesignerTest, SetFormModifiedAndWriteFormSectionSkipReadOnlyForms) {
  Design();
  d->SetModified(false);
  SetFormModified("orders", 'V');
  EXPECT_TRUE(d->GetModified()) << "store names compare ignoring case";
  d->SetModified(false);
  SetFormModified("Orders", 'R');
  EXPECT_FALSE(d->GetModified()) << "another kind";
  form->MultiUserMark = true;
  SetFormModified("Orders", 'V');
  EXPECT_FALSE(d->GetModified()) << "a read-only form";
  TMemoryStream s;
  EXPECT_FALSE(WriteFormSection("Orders", 'V', "Test Section", &s));
  form->SetKind('G');
  SetFormModified("Orders", 'G');
  EXPECT_TRUE(d->GetModified()) << "global forms regardless";
  form->SetKind('V');
  form->MultiUserMark = false;
}

TEST_F(DesignerTest, TheEnvironmentGivesGridAndCaptionSettings) {
  Design();
  qxfw::TQXEnvironment env;
  env.GridSizeX = 12;
  env.GridSizeY = 6;
  env.DisplayGrid = false;
  env.SnapToGrid = false;
  env.ShowComponentCaption = true;
  ApplyEnvironmentToDesigners(&env);
  EXPECT_EQ(d->GridX, 12);
  EXPECT_EQ(d->GridY, 6);
  EXPECT_FALSE(d->ShowGrid);
  EXPECT_FALSE(d->SnapToGrid);
  EXPECT_TRUE(d->ShowComponentCaption);
  EXPECT_TRUE(d->ContainerCaptions);
}

TEST_F(DesignerTest, TheExtrasSwitchStopsTheTitleBarButtons) {
  Design();
  int pickLists = 0, modules = 0;
  auto savedPick = std::exchange(LayerHooks().ShowPickList, [&](TQXCustomDesigner*) { ++pickLists; });
  auto savedModule = std::exchange(DatabaseModuleHook(), [&](qxforms::TQXCustomForm*) { ++modules; });
  d->LayerButton->Click();
  d->DatabaseButton->Click();
  SetDesignerExtrasEnabled(false);
  d->LayerButton->Click();
  d->DatabaseButton->Click();
  SetDesignerExtrasEnabled(true);
  EXPECT_EQ(pickLists, 1);
  EXPECT_EQ(modules, 1);
  LayerHooks().ShowPickList = savedPick;
  DatabaseModuleHook() = savedModule;
}

} // namespace
