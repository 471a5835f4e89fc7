// The product designer: the factory, what entering and leaving design records
// and gives back, the message filter, the queries, creation and deletion by
// call, the save question and the free routines.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "forms/qxforms.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "kit/capboard.h"
#include "kit/rtmain.h"
#include "design/propedit.h"
#include "forms/nvirprop.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/rtcontainer.h"
#include "product/qxdesigner.h"
#include "productform.h"
#include "qx/testsupport.h"

using namespace qxproduct;
using namespace producttest;

namespace {

using DesignerTest = ProductForm;

TEST_F(DesignerTest, TheFactoryMakesTheRegisteredDesignerAndNoneForOtherForms) {
  ASSERT_TRUE(qxfw::ControllerHooks().DesignerFactory);
  // The factory is called directly, so the form stays out of design state here. Storing the result
  // in the fixture's d hands it to TearDown, which frees the designer before the form.
  qxfw::TRTIDesigner* made = qxfw::ControllerHooks().DesignerFactory(form);
  d = dynamic_cast<TQXCustomDesigner*>(made);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ClassType(), TQXDesigner::StaticClass());
  // Converting d to the hook interface first makes both sides point at the same base part of the
  // object, whose address may differ from that of the designer itself.
  EXPECT_EQ(form->Designer(), static_cast<IDesignerHook*>(d));
  EXPECT_EQ(d->DesignedForm, form);
  ASSERT_NE(d->CaptionBoard, nullptr);
  EXPECT_EQ(d->CaptionBoard->Buttons.size(), 2u);
  // Creating the designer moves the first-attach mark from the form object to the designer. A
  // second designer of the same form object therefore starts with FirstAttach false, which decides
  // whether stored locks are reset or kept.
  EXPECT_TRUE(d->FirstAttach) << "the form object's first designer";
  EXPECT_FALSE(form->FirstAttach()) << "cleared in the form";

  auto* plain = new TForm(Application, 0);
  EXPECT_EQ(qxfw::ControllerHooks().DesignerFactory(plain), nullptr);
  plain->Free();
}

TEST_F(DesignerTest, EnteringDesignRecordsCaptionVisibilityAndTheMainLayer) {
  Design();
  EXPECT_TRUE(d->LayersActive);
  // The record holds the bare caption while the window title carries the layer in angle brackets.
  // Keeping the two apart is what lets the run state show "Orders" again.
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
  // Setting the decorated text as the caption must not leak into the run state: the title below
  // comes back as the recorded "Orders".
  form->SetCaption("Orders <Main Layer>");
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_FALSE(d->LayersActive);
  EXPECT_EQ(form->Caption(), "Orders");
  EXPECT_FALSE(label->Visible());
  EXPECT_TRUE(edit1->Visible());
  EXPECT_FALSE(d->CaptionBoard->Visible());
}

TEST_F(DesignerTest, StoredLayersAndLocksAreReadByALaterDesignerOnly) {
  // The bounds of VarArrayCreate are inclusive, so 0 to 2 gives three elements, one for each
  // layer.
  Variant names = VarArrayCreate(0, 2, varOleStr), locks = VarArrayCreate(0, 2, varBoolean);
  int i = 0;
  for (const char* n : {"Main Layer", "Back", "Front"}) names.PutElement(i++, Variant(n));
  // Gives the locks false, true, false: only "Back" at index 1 is locked, so a reset list and a
  // list read from the store can be told apart.
  for (i = 0; i < 3; ++i) locks.PutElement(i, Variant(i == 1));
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerName", "", varArray | varOleStr, names);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockAll", "", varBoolean, Variant(true));
  // The first designer of the form object resets the locks.
  Design();
  EXPECT_EQ(d->LayerNames, (std::vector<std::string>{"Main Layer", "Back", "Front"}));
  EXPECT_EQ(d->LayerLocked, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(d->LockAllLayers);
  // The default passed is true, so a false answer can only come from an entry the designer wrote.
  // The reset reaches the stored properties, not just the designer's fields.
  EXPECT_FALSE(Prop("#LayerListObj", "#LayerLockAll", varBoolean, Variant(true)).AsBoolean());
  qxfw::SetFormState(form, qxfw::ssRun);
  // Design makes a designer only while d is null, so the old one is freed and the pointer cleared.
  // The form object stays the same, which is what makes the next designer a later one.
  d->Free();
  d = nullptr;
  // A later designer of the same form reads them; with Lock All every layer shows.
  qxforms::WriteAdditionalProperty("Orders", 'V', "#LayerListObj", "#LayerLockList", "", varArray | varBoolean, locks);
  // The first designer has overwritten the stored locks with false, so both lock entries are
  // written again before the second one reads them.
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
  SystemDesign();
  EXPECT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  // SystemDesign leaves d null, so the designer is looked up from the form and TearDown does not
  // free it. The pointer must not be used after SystemRun, when the form no longer has a designer.
  TQXCustomDesigner* made = ProductDesignerOf(form);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassType(), TQXDesigner::StaticClass());
  EXPECT_TRUE(made->LayersActive);
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  // Switching back inside the test is fine with TearDown, whose own SystemRun returns at once
  // because builder is null by then.
  SystemRun();
  EXPECT_EQ(ProductDesignerOf(form), nullptr);
  EXPECT_EQ(form->Caption(), "Orders");
}

bool gHookSaw = false;
// Notes every message it is shown but claims only WM_USER + 7. Returning false for the rest lets
// the designer's own filter go on with them.
bool TakeEverything(TCustomForm*, TControl*, TMessage& M) {
  gHookSaw = true;
  return M.Msg == WM_USER + 7;
}

struct THelpProbe : TObject {
  std::vector<std::string> Keys;
  // For HELP_KEY the data is a pointer to the keyword text, which is copied into a string while it
  // is valid. Clearing CallHelp keeps the application from opening a help viewer during the test.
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
  // The help keyword is the class name of the selected component, so the button has to be selected
  // before F1 is sent.
  d->SelectComponent(button);
  // The order of the cases matters: 0x5A78 moves the selection to the form, so it comes after the
  // two help messages, which need the button selected. F1 and WM_HELP are both swallowed, yet only
  // one keyword is recorded in the whole run, so just one of them asks for help.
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
  // The false argument makes the list a plain holder of pointers: destroying it does not free the
  // components it lists.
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
  // The flag is cleared so that the next check proves the hook was asked about a message it does
  // not claim. WM_RBUTTONUP still ends as handled, now by the designer's own rule.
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
  // Answers only the design hit test, with a nonzero result that claims the mouse at that point.
  // Everything else goes to TEdit, so the control otherwise behaves as an ordinary edit.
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
  // False means that the filter leaves the message to the control. The selection checked after the
  // button release shows that the designer still acted on the click while passing it on.
  EXPECT_FALSE(d->IsDesignMsg(hit, down));
  TMessage up{WM_LBUTTONUP, 0, MAKELPARAM(3, 3), 0};
  EXPECT_FALSE(d->IsDesignMsg(hit, up));
  EXPECT_TRUE(d->IsSelected(hit));
  TMessage plainDown{WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3), 0};
  EXPECT_TRUE(d->IsDesignMsg(button, plainDown)) << "an ordinary control's click is the designer's";
  // A control holding the mouse capture keeps its mouse messages.
  button->SetMouseCapture(true);
  TMessage move{WM_MOUSEMOVE, 0, MAKELPARAM(4, 4), 0};
  EXPECT_FALSE(d->IsDesignMsg(button, move));
  // Releasing the capture and sending an identical move shows that the capture alone decided who
  // got the message.
  button->SetMouseCapture(false);
  TMessage move2{WM_MOUSEMOVE, 0, MAKELPARAM(4, 4), 0};
  EXPECT_TRUE(d->IsDesignMsg(button, move2));
}

TEST_F(DesignerTest, QueriesFollowTheLayersTheStateAndTheContainers) {
  Design();
  // The queries answer through a reference and are asked with allow already true, so a false
  // result means that the query refused. Taking a member pointer lets one helper serve the select,
  // modify and delete queries.
  auto ask = [&](auto method, TComponent* c) {
    bool allow = true;
    (d->*method)(c, allow);
    return allow;
  };
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanSelectComponent, edit1));
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanModifyComponent, edit1));
  // Panel1 (and Edit1 inside it) on a hidden layer.
  d->LayerNames = {"Main Layer", "Back"};
  // LayerNames, LayerVisible and LayerLocked are parallel lists indexed by layer number. They are
  // replaced together so that each index exists in all three.
  d->LayerVisible = {true, false};
  d->LayerLocked = {false, false};
  // Edit1 has no layer written here. It is refused because its outermost parent below the form,
  // Panel1, lies on hidden layer 1, while Button1 stays selectable on visible layer 0.
  d->WriteComponentLayer(panel, 1);
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, panel));
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, edit1)) << "the outermost control's layer counts";
  EXPECT_TRUE(ask(&TQXCustomDesigner::CanSelectComponent, button));
  edit2->ControlStyle << csNoDesignVisible;
  // Both layers are shown again, so the refusal of Edit2 can only come from its csNoDesignVisible
  // style.
  d->LayerVisible = {true, true};
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanSelectComponent, edit2));
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanModifyComponent, edit2));
  // Inserting on a hidden current layer raises 101/125.
  d->LayerVisible = {false, true};
  bool allow = true;
  // The current layer is still 0, which was just hidden. This case raises an exception, unlike the
  // move state further down, which refuses quietly by setting allow to false.
  EXPECT_THROW(d->CanInsertComponent(form, "TEdit", allow), Exception);
  d->LayerVisible = {true, true};
  EXPECT_NO_THROW(d->CanInsertComponent(form, "TEdit", allow));
  EXPECT_TRUE(allow);
  // A container reaching the delete query is an internal error.
  EXPECT_THROW(CheckNotContainer(new qxfw::TRTCompContainer(form)), Exception);
  // Move state: nothing is inserted or deleted.
  qxfw::SetFormState(form, qxfw::ssMove);
  EXPECT_FALSE(ask(&TQXCustomDesigner::CanDeleteComponent, button));
  // The flag is set to true again so that the false below is the answer of this call and not a
  // leftover.
  allow = true;
  d->CanInsertComponent(form, "TEdit", allow);
  EXPECT_FALSE(allow);
}

TEST_F(DesignerTest, OuterEventsAreAskedFirstAndMayRefuse) {
  struct TOuter : TObject {
    std::vector<std::string> Log;
    // Refuses Button1 and allows all others, so the test sees both answers passed back through the
    // designer's query.
    void Select(TComponent* C, bool& Allow) {
      Log.push_back("select " + C->Name());
      Allow = C->Name() != "Button1";
    }
    void Inserted(TComponent* C) { Log.push_back("inserted " + C->Name()); }
  } outer;
  Design();
  // The events are bound after Design, so nothing that happens during the switch into design gets
  // into the log.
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
  // The order shows the steps of a creation: the component already has its name when the inserted
  // event comes, and only then is it selected, which asks the select query once more.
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
  // With snapping on, 10, 70 and 90 could be moved to the grid of 8, and the exact bounds checked
  // below would no longer hold.
  d->SnapToGrid = false;
  TComponent* made = d->CreateComponent(TEdit::StaticClass(), panel, 10, 70, 90, 24);
  auto* edit = dynamic_cast<TEdit*>(made);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Parent(), panel);
  EXPECT_EQ(edit->Left(), 10);
  EXPECT_EQ(edit->Top(), 70);
  EXPECT_EQ(edit->Width(), 90) << "the width and height given, not a second corner";
  EXPECT_EQ(edit->Height(), 24);
  // The click point is kept in the form's client coordinates although the position was given in
  // the panel's. Converting through the screen takes in where Panel1 lies on the form.
  const TPoint click = form->ScreenToClient(panel->ClientToScreen(TPoint{10, 70}));
  EXPECT_EQ(d->ClickPoint.X, click.X);
  EXPECT_EQ(d->ClickPoint.Y, click.Y);
  // The component records the current layer, 1, even though its parent Panel1 is on layer 0. For
  // showing and selecting, the outermost control's layer is the one that counts.
  EXPECT_EQ(Prop(made->Name(), "Layer", varInteger, Variant(0)).AsInteger(), 1);
  EXPECT_TRUE(Exists(made->Name(), "QxLocked", varBoolean));
  // The default is the opposite of the expected value here and in the next check, so a missing
  // entry would fail them.
  EXPECT_FALSE(Prop(made->Name(), "QxLocked", varBoolean, Variant(true)).AsBoolean());
  EXPECT_TRUE(Prop(made->Name(), "Visible", varBoolean, Variant(false)).AsBoolean());
  EXPECT_FALSE(d->State & qxkit::dsInserting);
  EXPECT_TRUE(d->IsSelected(edit));
  // Refused on a hidden current layer: the inserting mark is taken away all the same.
  d->LayerVisible = {true, false};
  // The current layer, 1, is hidden, so the insert query throws in the middle of the creation. The
  // inserting bit must be cleared on that path too, or the designer would go on as if an insertion
  // were under way.
  EXPECT_THROW(d->CreateComponent(TEdit::StaticClass(), form, 10, 10, 50, 20), Exception);
  EXPECT_FALSE(d->State & qxkit::dsInserting);
  d->LayerVisible = {true, true};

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
  // The temporary name can no longer be found, which shows that the component was really freed and
  // not just renamed.
  EXPECT_EQ(form->FindComponent(kDeleteName), nullptr);
  EXPECT_TRUE(d->GetModified());
  // Components of other owners are ignored.
  TButton outsider(nullptr);
  outsider.SetName("Outsider");
  // The outsider lives on the stack and has no owner. If the designer freed it, its destructor
  // would run a second time at the end of the test.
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
  // The mark alone makes a form of kind V read-only for these routines: SetFormModified leaves the
  // flag as it is, and WriteFormSection reports false. Kind G below is marked as modified in spite
  // of it.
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

TEST_F(DesignerTest, TheEnvironmentGivesGridAndCaptionSettingsWhenItChanges) {
  Design();
  qxfw::TQXEnvironment* env = qxfw::GetEnvironment();
  // The environment object is shared, so its settings are copied into a local one and put back at
  // the end. Otherwise later tests would start with a grid of 12 by 6.
  qxfw::TQXEnvironment saved;
  saved.Assign(env);
  env->GridSizeX = 12;
  env->GridSizeY = 6;
  env->DisplayGrid = false;
  env->SnapToGrid = false;
  env->ShowComponentCaption = true;
  // Writing the fields does not reach the designer by itself; this notification makes it take over
  // the new values.
  qxfw::NotifyEnvironmentChange();
  EXPECT_EQ(d->GridX, 12);
  EXPECT_EQ(d->GridY, 6);
  EXPECT_FALSE(d->ShowGrid);
  EXPECT_FALSE(d->SnapToGrid);
  EXPECT_TRUE(d->ShowComponentCaption);
  // One environment setting drives two designer flags: ShowComponentCaption also turns on the
  // captions of the containers.
  EXPECT_TRUE(d->ContainerCaptions);
  env->Assign(&saved);
  // Here the designer is told directly instead of through the notification, and it reads the
  // restored values in the same way.
  d->ApplyEnvironment(nullptr);
  EXPECT_EQ(d->GridX, 8);
  EXPECT_TRUE(d->SnapToGrid);
  EXPECT_FALSE(d->ShowComponentCaption);
}

TEST_F(DesignerTest, TheInspectorsCaptionIsTheFormsOwnWithoutTheLayer) {
  Design();
  std::vector<std::pair<std::string, TPropertyEditor*>> list;
  qxforms::GetVirtualPropertyEditors({form}, nullptr, "", list);
  TPropertyEditor* caption = nullptr;
  for (auto& [name, editor] : list)
    if (name == "Caption") caption = editor;
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetValue(), "Orders");
  // Setting the value through the editor updates the record with the plain text and rebuilds the
  // title from it with the current layer added.
  caption->SetValue("Order Entry");
  EXPECT_EQ(form->Caption(), "Order Entry <Main Layer>");
  EXPECT_EQ(Prop("#Self", "Caption", varString, Variant("")).AsString(), "Order Entry");
  qxfw::SetFormState(form, qxfw::ssRun);
  EXPECT_EQ(form->Caption(), "Order Entry");
}

TEST_F(DesignerTest, AMouseDownRecordsTheClickPointAndTheRightButtonShowsTheInspector) {
  Design();
  std::vector<bool> shown;
  auto saved = std::exchange(qxfw::SystemHooks().InspectorVisible, [&](bool v) { shown.push_back(v); });
  bool allow = true;
  // Button 0 is the left one and must leave the inspector alone; button 1 in the second call is
  // the right one.
  d->DesignMouseDown(edit1, 0, {}, 5, 6, allow);
  const TPoint p = form->ScreenToClient(edit1->ClientToScreen(TPoint{5, 6}));
  EXPECT_EQ(d->ClickPoint.X, p.X);
  EXPECT_EQ(d->ClickPoint.Y, p.Y);
  EXPECT_TRUE(shown.empty());
  d->DesignMouseDown(button, 1, {}, 2, 2, allow);
  EXPECT_EQ(shown, std::vector<bool>{true});
  // The hook refers to the local vector, so it has to be replaced before the test returns.
  qxfw::SystemHooks().InspectorVisible = saved;
}

TEST_F(DesignerTest, TheLayerManagerRedrawsTheLayerOfWhatWasInsertedMovedOrDeleted) {
  Design();
  d->LayerNames = {"Main Layer", "Back"};
  d->LayerVisible = {true, true};
  d->LayerLocked = {false, false};
  d->WriteComponentLayer(panel, 1);
  std::vector<int> redrawn;
  // Only a recording layer manager: no layer unit hides anything here.
  TLayerHooks saved = std::exchange(LayerHooks(), TLayerHooks{});
  // Reports the layer manager as open for this designer alone; the redraw hook then records the
  // layer numbers it is given.
  LayerHooks().ManagerShows = [&](TQXCustomDesigner* x) { return x == d; };
  LayerHooks().ManagerRedraw = [&](TQXCustomDesigner*, int layer) { redrawn.push_back(layer); };
  d->SetCurrentLayer(1);
  d->SnapToGrid = false;
  d->CreateComponent(TEdit::StaticClass(), form, 250, 150, 40, 20); // on the form: the current layer
  d->CreateComponent(TEdit::StaticClass(), panel, 5, 70, 40, 20);   // in Panel1: Panel1's layer
  // Going back to layer 0 separates the current layer from Panel1's layer, so a redraw of layer 1
  // for Edit2 can only come from its outermost parent.
  d->SetCurrentLayer(0);
  d->EndMoveComponent(edit2); // Edit2 is inside Panel1
  d->EndSizeComponent(button, TPoint{});
  TComponentList sel(false);
  sel.Add(edit1);
  d->SetSelections(&sel);
  d->DeleteSelection(false); // Edit1 went from Panel1
  // Traced in order: the edit made on the form gives the current layer 1, the edit made in Panel1
  // gives 1, moving Edit2 gives Panel1's 1, sizing the button gives 0, and deleting Edit1 gives 1,
  // so its layer must be found before it is gone.
  EXPECT_EQ(redrawn, (std::vector<int>{1, 1, 1, 0, 1}));
  LayerHooks() = saved;
  // DeleteSelection freed the edit, so the fixture's pointer is cleared and no longer refers to
  // it.
  edit1 = nullptr;
}

TEST_F(DesignerTest, TheExtrasSwitchStopsTheTitleBarButtons) {
  Design();
  int pickLists = 0, modules = 0;
  auto savedPick = std::exchange(LayerHooks().ShowPickList, [&](TQXCustomDesigner*) { ++pickLists; });
  auto savedModule = std::exchange(DatabaseModuleHook(), [&](qxforms::TQXCustomForm*) { ++modules; });
  d->LayerButton->Click();
  d->DatabaseButton->Click();
  // The switch is global and not part of this designer. The two clicks that follow must leave both
  // counters at 1, and it is turned on again before the checks.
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

namespace {

struct TCloseProbe : TObject {
  int Closes = 0;
  // Choosing caNone keeps the form open and alive, so the test can go on using it and TearDown can
  // free it.
  void Close(TObject*, TCloseAction& Action) {
    ++Closes;
    Action = caNone;
  }
};

class CloseTest : public producttest::ProductForm {
 protected:
  void SetUp() override {
    // The base set-up creates the form, so it has to run before the close event is bound. The
    // probe is a member of the fixture and is destroyed only after TearDown has freed the form.
    ProductForm::SetUp();
    form->OnClose = TCloseEvent::Bind<&TCloseProbe::Close>(&probe);
  }
  TCloseProbe probe;
};

// Answers every dialog with the next of the given results and records it.
struct TAnswers {
  explicit TAnswers(std::vector<int> Results) : FResults(std::move(Results)) {
    // The hook captures this object, so it may be called only while the object exists; the
    // destructor takes it away again.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      Titles.push_back(r.title);
      Texts.push_back(r.text);
      qxfw::TDialogAnswer a;
      // Once the given results are used up, further dialogs get mrOk, so an empty list answers
      // every dialog with OK.
      a.modalResult = FNext < FResults.size() ? FResults[FNext++] : qxfw::mrOk;
      return a;
    });
  }
  ~TAnswers() { qxfw::SetDialogTestHook(nullptr); }
  std::vector<std::string> Titles, Texts;

 private:
  std::vector<int> FResults;
  size_t FNext = 0;
};

TEST_F(CloseTest, AModifiedFormAsksToSaveCancelKeepsItNoDiscards) {
  Design();
  TAnswers answers({qxfw::mrCancel, qxfw::mrNo});
  d->Modified();
  TMessage close{WM_CLOSE, 0, 0, 0};
  d->HandleFormClose(close, form);
  // On Cancel the result is 1, the close event is not raised and the change mark stays, so the
  // same form can be asked about again below.
  EXPECT_EQ(close.Result, 1);
  EXPECT_EQ(probe.Closes, 0);
  EXPECT_TRUE(d->GetModified());
  ASSERT_EQ(answers.Texts.size(), 1u);
  EXPECT_EQ(answers.Texts[0], "Form Orders was modified. Save it?");
  EXPECT_EQ(answers.Titles[0], Application->Title());
  TMessage again{WM_CLOSE, 0, 0, 0};
  d->HandleFormClose(again, form);
  // No drops the change mark without saving and lets the close go on to the form's OnClose, which
  // is counted once.
  EXPECT_FALSE(d->GetModified());
  EXPECT_EQ(probe.Closes, 1);
  EXPECT_EQ(answers.Texts.size(), 2u);
}

TEST_F(CloseTest, AReadOnlyFormOfAMultiUserProjectRefusesChangesAndClosesWithoutAsking) {
  Design();
  qxfw::TPrjOptionsMan* options = qxfw::GetProjectOptions();
  ASSERT_NE(options, nullptr);
  const bool saved = options->EnableMultiUser;
  // The refusal with a message is tested with both the project's multi-user option and the form's
  // own mark set. The option belongs to the shared project settings and is put back at the end.
  options->EnableMultiUser = true;
  form->MultiUserMark = true;
  TAnswers answers({});
  d->SetModified(false);
  d->SetModified(true);
  EXPECT_FALSE(d->GetModified());
  EXPECT_EQ(answers.Texts,
            std::vector<std::string>{
                "You can't modified a Readonly Form; if just an exception, you should PACK the project."});
  // A change that got in anyway is dropped on close without a question.
  d->qxkit::TRTDesigner::SetModified(true);
  // The change before this was set by a qualified call to the base class, past the check that
  // refuses it. The earlier refusal message is cleared so that an empty list proves the close
  // showed no dialog.
  answers.Texts.clear();
  TMessage close{WM_CLOSE, 0, 0, 0};
  d->HandleFormClose(close, form);
  EXPECT_TRUE(answers.Texts.empty());
  EXPECT_FALSE(d->GetModified());
  EXPECT_EQ(probe.Closes, 1);
  options->EnableMultiUser = saved;
  form->MultiUserMark = false;
}

} // namespace

namespace {

using NonVisualTest = producttest::ProductForm;

// A class of its own, so that registering it as hidden below does not affect TTimer, which the
// first half of the test needs with a visible container.
class THiddenTimer : public TTimer {
  QX_CLASS(THiddenTimer, TTimer)
  explicit THiddenTimer(TComponent* AOwner) : TTimer(AOwner) {}
};
QX_IMPLEMENT_CLASS(THiddenTimer, "ProductTests")

TEST_F(NonVisualTest, NonVisualComponentsComeInContainersThatGoWithThem) {
  Design();
  auto* timer = dynamic_cast<TTimer*>(d->CreateComponent(TTimer::StaticClass(), form, 40, 180, -1, -1));
  ASSERT_NE(timer, nullptr);
  qxfw::TRTContainer* box = d->FindContainer(timer);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Visible());
  // The name is copied now because the timer no longer exists after DeleteComponent, and the form
  // is searched by that name.
  const std::string name = timer->Name();
  EXPECT_TRUE(Exists(name, "Layer", varInteger));
  d->DeleteComponent(timer);
  EXPECT_EQ(form->FindComponent(name), nullptr);
  EXPECT_EQ(d->FindContainer(timer), nullptr);
  for (int i = 0; i < form->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<qxfw::TRTContainer*>(form->Components(i)), nullptr) << "no container left";
  // A class registered with a hidden container: the container is hidden.
  qxfw::RegisterDesignerHiddenClass(THiddenTimer::StaticClass());
  TComponent* hidden = d->CreateComponent(THiddenTimer::StaticClass(), form, 80, 180, -1, -1);
  ASSERT_NE(hidden, nullptr);
  qxfw::TRTContainer* hiddenBox = d->FindContainer(hidden);
  ASSERT_NE(hiddenBox, nullptr);
  EXPECT_FALSE(hiddenBox->Visible());
  EXPECT_TRUE(hiddenBox->ControlStyle.Contains(csNoDesignVisible));
  bool allow = true;
  d->CanModifyComponent(hidden, allow);
  // The refusal is for the component itself, although the style that hides it sits on its
  // container.
  EXPECT_FALSE(allow) << "a hidden container's component is never moved or sized";
}

} // namespace

namespace {

using GlyphTest = producttest::ProductForm;

// The two title-bar glyphs, written enlarged to
// build/test-pictures/product_caption_glyphs.png to look at.
TEST_F(GlyphTest, TheTitleBarButtonsShowWindowFramesAndACylinder) {
  Design();
  qxkit::TCaptionBoard* board = d->CaptionBoard;
  ASSERT_TRUE(board->GlyphPainter);
  const int size = 18, zoom = 6;
  // Each glyph gets a cell of 18 + 2 pixels, leaving a one-pixel margin all round. Enlarged six
  // times, the picture is 240 by 120 pixels.
  QImage img(2 * (size + 2) * zoom, (size + 2) * zoom, QImage::Format_RGB32);
  img.fill(qRgb(212, 208, 200));
  int i = 0;
  std::vector<uint32_t> colours[2];
  for (qxkit::TCaptionButton* b : {d->LayerButton, d->DatabaseButton}) {
    TBitmap* g = b->Glyph();
    g->SetSize(size, size);
    g->Canvas()->Brush().SetColor(clFuchsia);
    // Fuchsia stands for the transparent ground. Pixels still in that colour after painting are
    // skipped when copying, so the grey fill of the picture shows through.
    g->Canvas()->FillRect(Rect(0, 0, size, size));
    board->GlyphPainter(board, i, b);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const uint32_t rgb = ColorToRGB(g->Canvas()->GetPixel(x, y));
        colours[i].push_back(rgb);
        if (rgb == ColorToRGB(clFuchsia)) continue;
        // ColorToRGB keeps red in the lowest byte and blue in the third, while qRgb takes red,
        // green and blue in turn. Navy, 0x800000, thus becomes red 0, green 0, blue 128.
        const QRgb q = qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
        // Each glyph pixel becomes a block of 6 by 6. The top left pixel of the second glyph
        // starts at column (1 * 20 + 1 + 0) * 6 = 126 and row 6.
        for (int dy = 0; dy < zoom; ++dy)
          for (int dx = 0; dx < zoom; ++dx)
            img.setPixel(((i * (size + 2) + 1 + x) * zoom) + dx, ((1 + y) * zoom) + dy, q);
      }
    ++i;
  }
  // The picture is saved before the colours are checked, so it is there to look at when one of
  // those checks fails.
  ASSERT_TRUE(img.save(QString::fromStdString(qx::test::PicturePath("product_caption_glyphs.png"))));
  auto has = [](const std::vector<uint32_t>& v, TColor c) {
    return std::find(v.begin(), v.end(), ColorToRGB(c)) != v.end();
  };
  EXPECT_TRUE(has(colours[0], clNavy)) << "window title bars";
  EXPECT_TRUE(has(colours[0], clWhite));
  EXPECT_TRUE(has(colours[1], clSilver)) << "the cylinder's side";
  // Navy is expected in the first glyph only, so painting the same picture on both buttons, or
  // swapping them, would fail.
  EXPECT_FALSE(has(colours[1], clNavy));
  EXPECT_TRUE(has(colours[0], clFuchsia) && has(colours[1], clFuchsia)) << "the corner colour stays around";
}

} // namespace
