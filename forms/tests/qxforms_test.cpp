// Designed forms opened from real store records, their "Init" and "End" run
// through the engine; work areas; run-time creation; saving with the log.
#include "forms/qxforms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <map>
#include <set>

#include "formstest.h"
#include "forms/naddprop.h"
#include "forms/nvirprop.h"
#include "host/qxkernel.h"
#include "host/qxkernelerror.h"
#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformkinds.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "rtl/sysutils.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"
#include "nulldesigner.h"
#include "dialoglog.h"

using namespace qxforms;
using formstest::Host;
using formstest::RequireEngine;

namespace {

// The procedure manager as the forms see it.
class TProcedureLog : public IFormProcedures {
 public:
  // The count comes first because operator[] would add an empty list for an unknown form, and a
  // test counts the entries of Lists to see that a form's procedures are gone.
  bool FindProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    return Lists.count(Key(Form, Kind)) && Lists[Key(Form, Kind)].count(UpperCase(Name));
  }
  void AddProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    Lists[Key(Form, Kind)].insert(UpperCase(Name));
  }
  // An empty name or "Init" drops the form's whole list, End included; another name removes just
  // that procedure and leaves the list itself in place.
  void DeleteProcedure(const std::string& Form, char Kind, const std::string& Name) override {
    if (Name.empty() || SameText(Name, "Init"))
      Lists.erase(Key(Form, Kind));
    else
      Lists[Key(Form, Kind)].erase(UpperCase(Name));
  }
  // Form names ignore case but the kind does not: "Orders" with 'V' gives "ORDERSV".
  static std::string Key(const std::string& Form, char Kind) { return UpperCase(Form) + Kind; }
  std::map<std::string, std::set<std::string>> Lists;
};

using TDialogLog = fwtest::TDialogLog;

// Returns the message of a raised Exception, or "(none)" when f comes back normally, so that a
// missing error shows up as a text mismatch. Exceptions of other types pass through to the test
// framework.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) { return e.Message; }
  return "(none)";
}

// Gives each test its own store, P.QXS in a scratch folder, its own procedure list and empty
// additional properties. Forms opened through Open are freed in TearDown, so a test that closes or
// frees one itself must call Forget first, or the form would be freed twice.
class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RequireEngine();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetCurrentStoreFile(dir / "P.QXS");
    qxfw::SystemHooks().ProjectFileName = [this] { return dir / "P.QXS"; };
    SetFormProcedures(&procs);
    AdditionalProperties().Clear();
    Host().Printed.clear();
    Host().CaptionAtPrint.clear();
  }
  void TearDown() override {
    // The forms go while the procedure manager is still set, because freeing a form may run its
    // End and deletes its procedures there. The message loop then handles what the forms left
    // queued.
    for (TQXCustomForm* f : open) f->Free();
    Application->ProcessMessages();
    SetFormProcedures(nullptr);
    qxfw::SystemHooks().ProjectFileName = nullptr;
    qxfw::GetProjectOptions()->EnableLog = false;
    qxfw::SetCurrentStoreFile("");
    AdditionalProperties().Clear();
  }
  // Opens the form (made new when the store has no record of it).
  TQXCustomForm* Open(const std::string& name, const std::string& parameter = "") {
    // The parameter text becomes the argument list of Init: "7, 5" arrives there as two numbers.
    // The cast gives null when the result is not a TQXCustomForm, and such a result is not
    // tracked.
    auto* f = dynamic_cast<TQXCustomForm*>(
        qxfw::OpenDesignedForm(name, 'V', false, "", false, false, 30, 30, false, parameter));
    if (f) open.push_back(f);
    return f;
  }
  void Forget(TQXCustomForm* f) { open.erase(std::remove(open.begin(), open.end(), f), open.end()); }
  // Designs a stored form "name" with a caption, a panel holding an edit, a
  // button and a label; every control but the hidden one visible.
  void StoreDesignedForm(const std::string& name, const std::string& caption) {
    TQXCustomForm* f = Open(name);
    ASSERT_NE(f, nullptr);
    // This differs on purpose from the caption property written below, so a test can tell which of
    // the two the opened form shows.
    f->SetCaption("stream caption");
    f->SetBounds(30, 30, 360, 220);
    auto* panel = new TPanel(f);
    panel->SetName("Panel1");
    panel->SetParent(f);
    panel->SetBounds(8, 8, 340, 90);
    panel->SetCaption("");
    auto* label = new TLabel(f);
    label->SetName("Label1");
    label->SetParent(panel);
    label->SetBounds(10, 12, 90, 18);
    label->SetCaption("Customer:");
    auto* edit = new TEdit(f);
    edit->SetName("Edit1");
    edit->SetParent(panel);
    edit->SetBounds(100, 10, 200, 24);
    edit->SetText("North Wind Traders");
    auto* check = new TCheckBox(f);
    check->SetName("Check1");
    check->SetParent(panel);
    check->SetBounds(100, 50, 200, 22);
    check->SetCaption("Preferred customer");
    auto* ok = new TButton(f);
    ok->SetName("OK");
    ok->SetParent(f);
    ok->SetBounds(180, 110, 80, 28);
    ok->SetCaption("OK");
    auto* cancel = new TButton(f);
    cancel->SetName("Cancel");
    cancel->SetParent(f);
    cancel->SetBounds(268, 110, 80, 28);
    cancel->SetCaption("Cancel");
    auto* hidden = new TButton(f);
    hidden->SetName("Hidden");
    hidden->SetParent(f);
    hidden->SetBounds(8, 110, 80, 28);
    // The button named Hidden gets no Visible entry here. It is the case of a control that starts
    // hidden for lack of one.
    for (const char* c : {"Panel1", "Label1", "Edit1", "Check1", "OK", "Cancel"})
      WriteAdditionalPropertyDef(name, 'V', c, "Visible", "", varBoolean, Variant(true), Variant(false));
    WriteAdditionalProperty(name, 'V', kSelfComponent, "Caption", "", varString, Variant(caption));
    // A failing ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(qxfw::SaveDesignedForm(f));
    Forget(f);
    f->Free();
    // With the properties in memory gone, the next Open has to take them from the store. Freeing
    // the form may also have run its End, so its output is cleared too, and a test starts counting
    // from zero.
    AdditionalProperties().Clear();
    Host().Printed.clear();
    Host().CaptionAtPrint.clear();
  }
  qx::test::ScratchDir dir{"formstest"};
  TProcedureLog procs;
  std::vector<TQXCustomForm*> open;
};

} // namespace

TEST_F(FormTest, StoredFormRunsInitOnceAfterCaptionAndVisibilityAndEndDecidesTheClose) {
  // The result depends on the order of the arguments: 7 and 5 give 75, while swapped they would
  // give 57.
  Host().Sources["ORDERS.INIT"] = "PARAMETERS p, q\n? 'Init ' + LTRIM(STR(p * 10 + q))\nRETURN .T.";
  Host().Sources["ORDERS.END"] = "? 'End'\nRETURN .F.";
  StoreDesignedForm("Orders", "Order entry");

  // A new form never runs Init, and gets Init and End in the procedure manager.
  TQXCustomForm* fresh = Open("Fresh");
  EXPECT_TRUE(Host().Printed.empty());
  EXPECT_EQ(fresh->Width(), 550);
  EXPECT_EQ(fresh->Height(), 420);
  EXPECT_TRUE(procs.FindProcedure("Fresh", 'V', "Init") && procs.FindProcedure("Fresh", 'V', "End"));
  // A new form gets a caption property holding its own name.
  Variant caption;
  ReadAdditionalProperty("Fresh", 'V', kSelfComponent, "Caption", "", varString, caption);
  EXPECT_EQ(caption.AsString(), "Fresh");

  TQXCustomForm* f = Open("Orders", "7, 5");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ClassType(), TQXForm::StaticClass());
  EXPECT_EQ(f->Caption(), "Order entry") << "the stored caption property wins over the stream's";
  EXPECT_TRUE(f->InitRan());
  EXPECT_TRUE(f->FindComponent("OK") && static_cast<TControl*>(f->FindComponent("OK"))->Visible());
  auto* hidden = static_cast<TControl*>(f->FindComponent("Hidden"));
  EXPECT_FALSE(hidden->Visible()) << "a control without a Visible entry starts hidden";
  EXPECT_TRUE(AdditionalPropertyExists("Orders", 'V', "Hidden", "Visible", "", varBoolean));
  ASSERT_EQ(Host().Printed.size(), 1u) << "Init runs once";
  EXPECT_EQ(Host().Printed[0], "Init 75");
  EXPECT_EQ(Host().CaptionAtPrint[0], "Order entry") << "Init runs after the caption is applied";

  // End answers .F.: the form stays, and also when OnCloseQuery refused first.
  f->Close();
  // A form that closes is released through the message loop, so finding it in the list after this
  // call shows that it really stayed.
  Application->ProcessMessages();
  EXPECT_EQ(ActiveFormList()->FindForm("ORDERS"), f);
  EXPECT_FALSE(f->CloseQueryPassed());
  EXPECT_EQ(Host().Printed.back(), "End");
  EXPECT_EQ(Host().Printed.size(), 2u);

  Forget(f);
  f->Free(); // End runs once more, since no close query passed
  EXPECT_EQ(Host().Printed.size(), 3u);
  EXPECT_EQ(ActiveFormList()->FindForm("Orders"), nullptr);
  // Freeing the form deletes "Init" from the manager, and in TProcedureLog that removes the whole
  // entry.
  EXPECT_EQ(procs.Lists.count("ORDERSV"), 0u) << "the form's procedures go with it";
}

TEST_F(FormTest, EndAnsweringAnythingButFalseClosesAndFreesTheForm) {
  struct Case {
    const char* form;
    const char* end; // empty: no End procedure
  };
  // Only a logical .F. keeps a form open. The text 'F', a missing End and an End that fails with
  // an error all let it close.
  const Case cases[] = {
      {"TrueEnd", "RETURN .T."}, {"TextEnd", "RETURN 'F'"}, {"NoEnd", nullptr}, {"BadEnd", "RETURN 1 + 'a'"}};
  TDialogLog dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    if (c.end) Host().Sources[UpperCase(c.form) + ".END"] = c.end;
    StoreDesignedForm(c.form, c.form);
    TQXCustomForm* f = Open(c.form);
    f->Close();
    // The form is released while messages are processed, so it leaves the list of open forms
    // before that.
    Forget(f);
    Application->ProcessMessages();
    EXPECT_EQ(ActiveFormList()->FindForm(c.form), nullptr);
  }
}

namespace {
// Refuses each close and counts the questions. It derives from TObject so that its method can be
// bound to the event.
struct TRefuser : public TObject {
  int calls = 0;
  void Query(TObject*, bool& CanClose) {
    ++calls;
    CanClose = false;
  }
};
} // namespace

TEST_F(FormTest, OnCloseQueryRefusingStillRunsEnd) {
  Host().Sources["KEPT.END"] = "? 'End kept'\nRETURN .T.";
  StoreDesignedForm("Kept", "Kept");
  TQXCustomForm* f = Open("Kept");
  TRefuser refuser;
  f->OnCloseQuery = TCloseQueryEvent::Bind<&TRefuser::Query>(&refuser);
  f->Close();
  Application->ProcessMessages();
  EXPECT_EQ(refuser.calls, 1);
  ASSERT_FALSE(Host().Printed.empty());
  // End runs although the event has already said no, and its .T. does not overrule that refusal:
  // the form is still in the list.
  EXPECT_EQ(Host().Printed.back(), "End kept");
  EXPECT_EQ(ActiveFormList()->FindForm("Kept"), f);
  // The refuser is a local object, and TearDown frees the form after it is gone, so the event must
  // not point to it any longer.
  f->OnCloseQuery = nullptr;
}

TEST_F(FormTest, InitSwitchOffRunsNothingAndSystemFormsRunNothing) {
  Host().Sources["QUIET.INIT"] = "? 'should not run'";
  StoreDesignedForm("Quiet", "Quiet");
  // The switch is shared by all forms, so it goes back on directly after the one Open it is meant
  // for.
  FormSwitches().RunInit = false;
  TQXCustomForm* f = Open("Quiet");
  FormSwitches().RunInit = true;
  EXPECT_TRUE(Host().Printed.empty());
  EXPECT_FALSE(f->InitRan());
  // Running a source by hand works with the switch off, and it also marks Init as run.
  EXPECT_TRUE(f->RunSource("? 'now'"));
  EXPECT_TRUE(f->InitRan());

  auto* sys = new TQXSystemForm(nullptr);
  EXPECT_EQ(sys->GetFormKind(), 2);
  // The source would answer .F., so the true answer shows that a system form does not run it.
  EXPECT_TRUE(sys->RunSource("RETURN .F."));
  sys->Free();
}

TEST_F(FormTest, StateMessagesAreRememberedAndHookedAndMainFormRefusesShowModal) {
  TQXCustomForm* f = Open("States");
  std::vector<std::string> seen;
  // Writes each call as three digits, phase, old state and new state: "102" is phase 1, going from
  // 0 to 2.
  struct THook : TObject {
    std::vector<std::string>* seen;
    void Changed(uint16_t p, uint8_t o, uint8_t n) {
      seen->push_back(std::to_string(p) + std::to_string(o) + std::to_string(n));
    }
  } hook;
  hook.seen = &seen;
  f->OnStateChange = TQXStateChangeHook::Bind<&THook::Changed>(&hook);
  // The low word carries the old state and the high word the new one. Phase 0 reaches the hook but
  // leaves the remembered state at 0; phase 1 stores the 2.
  f->Perform(WM_QXSTATECHANGE, 0, MAKELPARAM(0, 2));
  EXPECT_EQ(f->Perform(WM_QXGETSTATE, 0, 0), 0);
  f->Perform(WM_QXSTATECHANGE, 1, MAKELPARAM(0, 2));
  EXPECT_EQ(f->Perform(WM_QXGETSTATE, 0, 0), 2);
  EXPECT_EQ(qxfw::GetFormState(f), 2);
  EXPECT_EQ(seen, (std::vector<std::string>{"002", "102"}));
  // The hook object ends with this test, while the form lives until TearDown.
  f->OnStateChange = nullptr;

  TForm* previous = Application->MainForm();
  Application->SetMainForm(f);
  EXPECT_EQ(ErrorOf([&] { f->ShowModal(); }), "Can't ShowModal at Main Form!");
  // The earlier main form is put back before f is freed in TearDown.
  Application->SetMainForm(previous);
}

TEST_F(FormTest, SelfBoundsRectIsStreamedLeftRightTopBottom) {
  TQXCustomForm* f = Open("Bounds");
  // Rect takes left, top, right, bottom. The stream swaps the middle two, so these values are
  // expected as 10, 300, 20, 400.
  f->SetSavedBounds(Rect(10, 20, 300, 400));
  TMemoryStream image;
  WriteDescendentToStream(&image, f, nullptr);
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(image.Memory()), size_t(image.Size())));
  size_t at = text.find("SelfBoundsRect = (");
  ASSERT_NE(at, std::string::npos) << text;
  // Cutting at the closing parenthesis keeps the numbers of later properties out of the list.
  std::string list = text.substr(at, text.find(')', at) - at);
  std::vector<int> numbers;
  for (size_t i = list.find('('); i < list.size(); ++i)
    if (isdigit(static_cast<unsigned char>(list[i]))) {
      size_t end = i;
      while (end < list.size() && isdigit(static_cast<unsigned char>(list[end]))) ++end;
      numbers.push_back(std::stoi(list.substr(i, end - i)));
      // Here i stands on the character after the number, and the loop's own step passes over it.
      // That loses nothing, since that character is not a digit.
      i = end;
    }
  EXPECT_EQ(numbers, (std::vector<int>{10, 300, 20, 400}));
  EXPECT_NE(text.find("QXClientWidth"), std::string::npos);

  // Read back through the store: the same rectangle.
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  Forget(f);
  f->Free();
  TQXCustomForm* g = Open("Bounds");
  // The swapped order belongs to the stream alone: read back, the rectangle has its fields in
  // their usual places.
  TRect r = g->SavedBounds();
  EXPECT_EQ((std::vector<int>{r.Left, r.Top, r.Right, r.Bottom}), (std::vector<int>{10, 20, 300, 400}));
}

TEST_F(FormTest, FixedFormKeepsItsBoundsOnlyAtRunTimeOnceShown) {
  auto* f = static_cast<TQXForm*>(Open("Fixed"));
  f->SetFixed(true);
  // These bounds are still accepted because the form has not been shown yet. After Show the next
  // SetBounds is ignored, and Left stays 10.
  f->SetBounds(10, 10, 200, 100);
  f->Show();
  f->SetBounds(50, 50, 300, 300);
  EXPECT_EQ(f->Left(), 10);
  EXPECT_EQ(f->Width(), 200);
  // The design flag lifts the restriction even though the form is fixed and visible. The position
  // taken in that time remains after the flag is cleared again.
  qxfw::SetComponentDesigning(f, true);
  f->SetBounds(50, 50, 300, 300);
  qxfw::SetComponentDesigning(f, false);
  EXPECT_EQ(f->Left(), 50) << "a designed form moves";
  f->Hide();
}

// ---- Work areas --------------------------------------------------------------------------------

TEST_F(FormTest, DataSetsComeBackInTheirStoredOrder) {
  TQXCustomForm* f = Open("Ordered");
  // Creation sets the first order, Customer 0, Orders 1, Items 2. Moving Items to 0 shifts the
  // other two down by one, so Customer reads 1 afterwards.
  std::vector<TQXDataset*> made;
  for (const char* name : {"Customer", "Orders", "Items"}) {
    auto* d = NewObject<TQXDataset>(f);
    d->SetName(name);
    made.push_back(d);
  }
  // Items first, then Customer, then Orders.
  made[2]->SetActiveOrder(0);
  EXPECT_EQ(made[0]->GetActiveOrder(), 1);
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  Forget(f);
  f->Free();

  TQXCustomForm* g = Open("Ordered");
  // The reopened form has new objects, so the order is compared by name and not by pointer.
  std::vector<std::string> order;
  for (int i = 0; i < g->DataSetOrderCount(); ++i)
    order.push_back(static_cast<TQXDataset*>(g->DataSetOrder()->Get(i))->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Items", "Customer", "Orders"}));
}

TEST_F(FormTest, WorkAreasSelectFindAndAllocate) {
  TQXCustomForm* f = Open("Areas");
  // An area of 0 means that no area is set at all; the data set named High uses that further down.
  auto make = [&](const char* name, int area) {
    auto* d = NewObject<TQXDataset>(f);
    d->SetName(name);
    if (area) d->SetArea(area);
    return d;
  };
  // Areas 1, 2 and 4 are taken and 3 stays open, which makes it the lowest free area in the checks
  // below.
  TQXDataset* a = make("Customer", 1);
  TQXDataset* b = make("Orders", 2);
  TQXDataset* d = make("Items", 4);
  EXPECT_EQ(f->WorkAreas()->Count(), 3);
  EXPECT_EQ(f->DataSetOrderCount(), 3);

  // The answer tells whether the chosen area holds a data set. Area 3 is empty, so the call
  // answers false and yet makes 3 the current area.
  EXPECT_FALSE(f->SelectArea(0)) << "area 0 selects the lowest free one";
  EXPECT_EQ(f->GetCurrentArea(), 3);
  EXPECT_EQ(f->GetCurrentDataset(), nullptr);
  EXPECT_TRUE(f->SelectArea(4));
  EXPECT_EQ(f->GetCurrentDataset(), d);
  // Area 0 stands for the current area here, which is 4 at this point.
  EXPECT_EQ(f->GetAreaDataset(0), d);
  // An area above 50 holds nothing, and trying to select it also leaves the form without a current
  // data set.
  EXPECT_FALSE(f->SelectArea(51));
  EXPECT_EQ(f->GetCurrentDataset(), nullptr);

  // Blanks around the alias and its case do not matter. A blank alias, in contrast, is refused
  // without an error.
  EXPECT_TRUE(f->SelectAlias("  orders "));
  EXPECT_EQ(f->GetCurrentDataset(), b);
  EXPECT_EQ(f->GetCurrentArea(), 2);
  EXPECT_FALSE(f->SelectAlias("   "));
  auto* button = new TButton(f);
  button->SetName("Button1");
  // The name exists on the form but belongs to a button, so it counts as an unknown table.
  EXPECT_EQ(ErrorOf([&] { f->SelectAlias("Button1"); }), "No such a table: Button1");
  EXPECT_EQ(ErrorOf([&] { f->SetCurrentDataset(button); }), "Internal Error: Set Current Dataset Error!");
  EXPECT_EQ(f->GetDatasetByName("ITEMS"), d);
  // An empty name gives the current data set. That it is still Orders also shows that the failed
  // calls above changed nothing.
  EXPECT_EQ(f->GetDatasetByName(""), b);

  // The data layer's own view of the form: swap and give back.
  EXPECT_EQ(a->MakeCurrent(), b);
  EXPECT_EQ(f->GetCurrentDataset(), a);

  // Full areas: error 125; the high areas start at 60.
  EXPECT_EQ(f->GetFreeArea(), 3);
  // With 1, 2 and 4 in use, filling 3 and 5 to 50 leaves none of the fifty ordinary areas free.
  for (int i = 3; i <= 50; ++i)
    if (i != 4) make(("T" + std::to_string(i)).c_str(), i);
  int code = 0;
  // ErrorOf returns just the message, so the error number is caught here directly. If nothing is
  // raised, code stays 0 and the check fails.
  try {
    f->GetFreeArea();
  } catch (const qxhost::EQXKernelException& e) { code = e.Code; }
  EXPECT_EQ(code, 125) << "no free working area";
  EXPECT_EQ(f->GetHighFreeArea(), 60);
  TQXDataset* high = make("High", 0);
  // In this mode the data set takes its area from the high range, so it still gets one, 60, while
  // areas 1 to 50 are full. The next high area is then 61.
  high->SetAreaMode(true);
  EXPECT_EQ(high->GetArea(), 60);
  EXPECT_EQ(f->GetHighFreeArea(), 61);

  // Freed data sets leave the lists.
  d->Free();
  // Items held area 4, and the other ordinary areas are still taken, so 4 is the lowest free one
  // again.
  EXPECT_EQ(f->GetFreeArea(), 4);
  EXPECT_EQ(f->DataSetOrderIndex(d), -1);
}

TEST_F(FormTest, FirstDataSetWithAnAreaMakesItCurrentAndFormsAreFoundByStoreName) {
  TQXCustomForm* f = Open("Lists");
  auto* d3 = new TQXDataset(f);
  d3->SetArea(3);
  auto* d5 = new TQXDataset(f);
  d5->SetArea(5);
  // A list of its own, apart from the one the form keeps, so that the rules for the current area
  // show without the form's own selection.
  TQXFormDataSetList list;
  list.AddDataSet(d3);
  EXPECT_EQ(list.CurrentArea, 3);
  list.AddDataSet(d5);
  EXPECT_EQ(list.CurrentArea, 3) << "a second data set does not change the current area";
  EXPECT_EQ(list.CurrentDataSet(), d3);
  // The search starts at the area given: 3 is taken, 4 is free. Area 0 finds no data set in the
  // list.
  EXPECT_EQ(list.LowestFreeArea(3), 4);
  EXPECT_EQ(list.FindByArea(0), nullptr);

  EXPECT_EQ(ActiveFormList()->FindForm("lists"), f);
  // Both the name and the kind ignore case, but another kind, 'R', does not match.
  EXPECT_EQ(FindScreenForm("LISTS", 'v'), f);
  EXPECT_EQ(FindScreenForm("Lists", 'R'), nullptr);
}

// ---- Run-time creation --------------------------------------------------------------------------

namespace {
// The handlers are plain functions without an object, so their log and the answer to give are kept
// in these variables. A test sets handlerAnswer before a call and clears handlerCalls when it
// wants to count from zero.
std::vector<std::string> handlerCalls;
uint8_t handlerAnswer = 0;
// Logs class, parent and horizontal position, for example "TEdit@Panel1:20", and then gives the
// answer the test has chosen.
void CountingHandler(TQXCustomForm*, const std::string& ClassName, TComponent* Parent, uint8_t& Answer,
                     TPoint& Position) {
  handlerCalls.push_back(ClassName + "@" + (Parent ? Parent->Name() : "") + ":" + std::to_string(Position.X));
  Answer = handlerAnswer;
}
// Leaves the answer as it is. Its entry in the log shows whether handlers after the first are
// still asked.
void SecondHandler(TQXCustomForm*, const std::string&, TComponent*, uint8_t&, TPoint&) {
  handlerCalls.push_back("second");
}
} // namespace

TEST_F(FormTest, CreationByClassNameWithHandlersAnsweringZeroOneAndTwo) {
  TQXCustomForm* f = Open("Create");
  auto* ds = new TQXDataset(f);
  ds->SetName("Table1");
  auto* panel = new TPanel(f);
  panel->SetName("Panel1");
  panel->SetParent(f);
  panel->SetBounds(20, 30, 200, 100);
  RegisterComponentCreateHandler(CountingHandler);
  RegisterComponentCreateHandler(CountingHandler); // once only
  RegisterComponentCreateHandler(SecondHandler);
  // Handlers are registered for the whole program, so they are removed in a destructor, which also
  // runs when an ASSERT leaves the test early.
  struct Unregister {
    ~Unregister() {
      UnregisterComponentCreateHandler(CountingHandler);
      UnregisterComponentCreateHandler(SecondHandler);
    }
  } unregister;

  // Answer 0: a control without a name gets one from its class, with its additional properties.
  handlerAnswer = 0;
  handlerCalls.clear();
  TComponent* b = CreateFormComponent(f, "TButton", "", "", true, 5, 6);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "Button1");
  EXPECT_EQ(static_cast<TControl*>(b)->Parent(), f);
  EXPECT_EQ(static_cast<TControl*>(b)->Left(), 5);
  // Without a parent name the form itself is the parent, and the handler receives -1 as the
  // position, not the 5 that becomes the button's Left. One entry of CountingHandler shows that
  // registering it twice had no effect.
  EXPECT_EQ(handlerCalls, (std::vector<std::string>{"TButton@Create:-1", "second"}));
  EXPECT_TRUE(AdditionalPropertyExists("Create", 'V', "Button1", "Layer", "", varInteger));
  EXPECT_TRUE(AdditionalPropertyExists("Create", 'V', "Button1", "QxLocked", "", varBoolean));

  // Inside a panel: the parent's origin in form client coordinates.
  handlerCalls.clear();
  // The blanks around the name are dropped. The 20 in the log is the panel's Left, not the edit's
  // own position of 1, and the false makes the edit start hidden.
  TComponent* e = CreateFormComponent(f, "TEdit", " Edit7 ", "Panel1", false, 1, 2);
  EXPECT_EQ(e->Name(), "Edit7");
  EXPECT_EQ(static_cast<TControl*>(e)->Parent(), panel);
  EXPECT_FALSE(static_cast<TControl*>(e)->Visible());
  EXPECT_EQ(handlerCalls.front(), "TEdit@Panel1:20");

  // A control in a data set: refused, unless a handler answers 2.
  EXPECT_EQ(ErrorOf([&] { CreateFormComponent(f, "TButton", "B2", "Table1", true, 0, 0); }),
            "This component can't be a Parent: Table1");
  EXPECT_EQ(f->FindComponent("B2"), nullptr) << "nothing is left behind";
  handlerAnswer = 2;
  // The same parent that was just refused is accepted here, because the handler's 2 overrides the
  // check.
  EXPECT_NE(CreateFormComponent(f, "TLabel", "L2", "Table1", true, 0, 0), nullptr);
  // A non-visual component on the form itself.
  handlerAnswer = 0;
  EXPECT_NE(CreateFormComponent(f, "TQXDataset", "Table2", "", true, 0, 0), nullptr);
  // Answer 1: the handler made it; nil, and the others are not asked.
  handlerAnswer = 1;
  handlerCalls.clear();
  EXPECT_EQ(CreateFormComponent(f, "TButton", "B3", "", true, 0, 0), nullptr);
  EXPECT_EQ(handlerCalls.size(), 1u);
  EXPECT_EQ(f->FindComponent("B3"), nullptr);
  handlerAnswer = 0;

  struct Failure {
    const char* cls;
    const char* name;
    const char* parent;
    const char* text;
  };
  // The first two differ in that TStringList is a known class but not a component. The name "1abc"
  // fails because it starts with a digit, and "panel1" clashes with Panel1 because names ignore
  // case.
  const Failure failures[] = {
      {"TNoSuchThing", "", "", "No such a object type: TNoSuchThing"},
      {"TStringList", "", "", "Can't create such a object type: TStringList"},
      {"TButton", "1abc", "", "Invalidate component name: 1abc"},
      {"TButton", "panel1", "", "This name already used by other component: panel1"},
      {"TButton", "", "Nowhere", "No such a parent component: Nowhere"},
  };
  for (const Failure& c : failures)
    EXPECT_EQ(ErrorOf([&] { CreateFormComponent(f, c.cls, c.name, c.parent, true, 0, 0); }), c.text);

  EXPECT_FALSE(FreeFormComponent(f, nullptr));
  // This button lives on the stack and has no owner, so the form must refuse it and leave it
  // alone; deleting it would be an error.
  TButton stray(nullptr);
  EXPECT_FALSE(FreeFormComponent(f, &stray));
  EXPECT_TRUE(FreeFormComponent(f, b));
  EXPECT_EQ(f->FindComponent("Button1"), nullptr);
}

// ---- Saving with the change log -------------------------------------------------------------------

TEST_F(FormTest, ChangeLogStoresAreWrittenOnlyWithEnableLog) {
  std::string oldStore = dir / "Pold.qxs", logStore = dir / "Plog.qxs";
  TQXCustomForm* f = Open("Logged");
  f->SetWidth(300);
  // The project options are shared, so the switch is set here explicitly and does not rely on its
  // state after other tests.
  qxfw::GetProjectOptions()->EnableLog = false;
  f->SaveToStore();
  EXPECT_TRUE(qxfw::StoreNameExists(dir / "P.QXS", "LOGGED", 'V'));
  EXPECT_FALSE(FileExists(oldStore));
  EXPECT_FALSE(FileExists(logStore));

  // Finds the width in the raw record by looking for the name, the type byte 3 and the value with
  // its low byte first: 300 is 0x012C, so 2C 01. It answers "none" without a record and "?" for a
  // width other than the three used here.
  auto width = [](const std::string& store) {
    TMemoryStream record;
    if (!qxfw::ReadStoreStream(store, "LOGGED", 'V', &record)) return std::string("none");
    std::string bytes(static_cast<const char*>(record.Memory()), size_t(record.Size()));
    for (const char* w : {"300", "333", "444"}) {
      int v = std::stoi(w);
      std::string le(4, '\0');
      le[0] = char(v & 0xFF);
      le[1] = char(v >> 8);
      // The image stores a width below 32768 as a 16-bit integer.
      if (bytes.find(std::string("Width") + char(3) + le.substr(0, 2)) != std::string::npos) return std::string(w);
    }
    return std::string("?");
  };
  ASSERT_EQ(width(dir / "P.QXS"), "300");

  qxfw::GetProjectOptions()->EnableLog = true;
  f->SetWidth(333);
  f->SaveToStore();
  EXPECT_EQ(width(oldStore), "300") << "the first logged save keeps the version before it";
  EXPECT_EQ(width(logStore), "333");
  // A second logged save leaves the old copy at 300 and replaces only the logged version, so the
  // two stores hold the state before the first logged save and the latest one.
  f->SetWidth(444);
  f->SaveToStore();
  EXPECT_EQ(width(oldStore), "300");
  EXPECT_EQ(width(logStore), "444");
  EXPECT_EQ(width(dir / "P.QXS"), "444");
}

// ---- A picture of a designed form ------------------------------------------------------------------

TEST_F(FormTest, DesignedFormFromItsStoreRecordAsAPicture) {
  StoreDesignedForm("Customer", "Customer card");
  TQXCustomForm* f = Open("Customer");
  f->Show();
  // Handles the messages that Show has queued before the picture is taken.
  Application->ProcessMessages();
  QImage shot;
  // The form's window is found by its title, which Qt shows from the form's caption. If no visible
  // window matches, shot stays null and the check below stops the test.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QString::fromStdString(f->Caption())) shot = w->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("designed_form.png"))));
  // The picture covers just the client area, without the window frame.
  EXPECT_EQ(shot.width(), f->ClientWidth());
  f->Hide();
}

// ---- Virtual properties of the designed form ---------------------------------------------------------

namespace {
// Takes no messages for itself and ignores changes, which is enough to put a form into the hands
// of a designer. TCounting below adds a counter to it.
struct TNullDesigner : IDesignerHook {
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override {}
};
} // namespace

TEST_F(FormTest, DesignedFormsOfferTheirNameButNoLayerOrVisible) {
  // The registry is shared by the program. Emptying it first means the lists below can hold only
  // what this test registers.
  ClearVirtualProperties();
  // What the form designer registers for every component, then the forms' own.
  RegisterVirtualProperty("Layer", vkInteger, TComponent::StaticClass(), nullptr, ".", true, nullptr, nullptr);
  RegisterVirtualProperty("Visible", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
  RegisterVirtualProperty("Caption", vkString, TQXCustomForm::StaticClass(), nullptr, ".", true, nullptr, nullptr);
  // This adds Name to the forms. Layer and Visible, although registered for their base classes,
  // are not offered for a form, while an ordinary button keeps both.
  RegisterFormVirtualProperties();
  TQXCustomForm* f = Open("Inspected");
  TNullDesigner designer;
  f->SetDesigner(&designer);
  auto* button = new TButton(f);
  button->SetName("Button1");
  // Sorts the names, so the checks do not depend on the order of registration.
  auto names = [](const std::vector<TComponent*>& s) {
    std::vector<std::pair<std::string, TPropertyEditor*>> list;
    GetVirtualPropertyEditors(s, nullptr, "", list);
    std::vector<std::string> n;
    for (auto& [name, e] : list) n.push_back(name);
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(names({f}), (std::vector<std::string>{"Caption", "Name"}));
  EXPECT_EQ(names({button}), (std::vector<std::string>{"Layer", "Visible"}));
  std::vector<std::pair<std::string, TPropertyEditor*>> list;
  GetVirtualPropertyEditors({f}, nullptr, "", list);
  for (auto& [name, e] : list)
    if (name == "Name") {
      // The editor shows the form's store name, and a value typed into it is ignored.
      EXPECT_EQ(e->GetValue(), "Inspected");
      e->SetValue("Other");
      EXPECT_EQ(f->StoreName(), "Inspected") << "the name line changes nothing";
    }
  // A size change of a designed form counts as a change; a move does not.
  struct TCounting : TNullDesigner {
    int modified = 0;
    void Modified() override { ++modified; }
  } counting;
  f->SetDesigner(&counting);
  // Only Left changes here, so the designer hears nothing. Ten more pixels of width in the next
  // call count as one change.
  f->SetBounds(f->Left() + 5, f->Top(), f->Width(), f->Height());
  EXPECT_EQ(counting.modified, 0);
  f->SetBounds(f->Left(), f->Top(), f->Width() + 10, f->Height());
  EXPECT_EQ(counting.modified, 1);
  // Both designers are local objects, so the form has to let go of them before they end.
  f->SetDesigner(nullptr);
  // Removes this test's own entries and registers those of the forms again, so that later tests
  // find them.
  ClearVirtualProperties();
  RegisterFormVirtualProperties();
}

// ---- MDI children, closing messages and listeners ------------------------------------------------------

TEST_F(FormTest, MdiChildIsOrdinaryWhileDesignedAndGetsItsDesignRectangleBack) {
  // An MDI child needs a main form of the MDI kind, so one is put in place for the length of this
  // test.
  auto* main = NewObject<TForm>(nullptr);
  main->SetFormStyle(fsMDIForm);
  TForm* previous = Application->MainForm();
  Application->SetMainForm(main);
  TQXCustomForm* f = Open("Child");
  // The flag is set before the style and before the window handle exists, so the handle is made as
  // that of an ordinary window.
  qxfw::SetComponentDesigning(f, true);
  f->SetFormStyle(fsMDIChild);
  f->SetBounds(40, 50, 300, 200);
  f->HandleNeeded();
  EXPECT_FALSE(f->MadeAsMDIChild());

  // A switch takes two messages, phase 0 before the design flag changes and phase 1 after it.
  // State 1 is design and 0 is run, so 1 to 0 enters run.
  auto state = [&](int phase, int from, int to) { f->Perform(WM_QXSTATECHANGE, WPARAM(phase), MAKELPARAM(from, to)); };
  state(0, 1, 0);
  qxfw::SetComponentDesigning(f, false); // the designer lets go between the phases
  state(1, 1, 0);
  EXPECT_TRUE(f->MadeAsMDIChild());
  EXPECT_TRUE(f->FormState().Contains(fsCreatedMDIChild));
  // The design rectangle is kept as edges and not as sizes: 40 + 300 gives 340 and 50 + 200 gives
  // 250.
  TRect saved = f->SavedBounds();
  EXPECT_EQ((std::vector<int>{saved.Left, saved.Top, saved.Right, saved.Bottom}), (std::vector<int>{40, 50, 340, 250}));

  f->SetBounds(0, 0, 120, 90); // the MDI frame places it at run time
  state(0, 0, 1);
  qxfw::SetComponentDesigning(f, true);
  state(1, 0, 1);
  EXPECT_FALSE(f->MadeAsMDIChild());
  // The rectangle from design time is back, and the 120 by 90 set while running is gone.
  EXPECT_EQ(f->BoundsRect().Left, 40);
  EXPECT_EQ(f->Width(), 300);
  EXPECT_EQ(f->RememberedState(), 1);
  qxfw::SetComponentDesigning(f, false);
  // The child goes before its MDI frame, and the earlier main form is put back before main is
  // freed, so Application does not keep a pointer to a freed form.
  Forget(f);
  f->Free();
  Application->SetMainForm(previous);
  main->Free();
}

namespace {
// Notes the two closing messages with the panel's name and passes each message on to TPanel, so
// the panel otherwise behaves as usual.
class TRecordingPanel : public TPanel {
 public:
  using TPanel::TPanel;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_QXFORMFREE || Message.Msg == WM_QXFORMCLOSING)
      Log->push_back(Name() + ":" + std::to_string(Message.Msg));
    TPanel::WndProc(Message);
  }
  std::vector<std::string>* Log = nullptr;
};
} // namespace

TEST_F(FormTest, ClosingFormTellsItsControlsAndListeners) {
  TQXCustomForm* f = Open("Closing");
  std::vector<std::string> log;
  // Log is set after the panel has its parent. That is early enough, because WndProc uses it only
  // for the two messages sent when the form closes.
  auto panel = [&](TWinControl* parent, const char* name) {
    auto* p = new TRecordingPanel(f);
    p->SetName(name);
    p->SetParent(parent);
    p->Log = &log;
    return p;
  };
  TRecordingPanel* outer = panel(f, "Outer");
  panel(outer, "Inner");
  panel(f, "Second");
  TRecordingPanel* listener = panel(f, "Listener");
  // The listener is added twice on purpose. The single entry in the last check shows that it is
  // kept once.
  f->AddOleListener(listener);
  f->AddOleListener(listener);
  f->Close();
  const std::string free = ":" + std::to_string(WM_QXFORMFREE);
  // Close sends this message at once, before the form is released. Panels side by side follow in
  // the order they were made, and the listener gets it here as a control of the form.
  EXPECT_EQ(log, (std::vector<std::string>{"Inner" + free, "Outer" + free, "Second" + free, "Listener" + free}))
      << "children before their parent";
  log.clear();
  Forget(f);
  Application->ProcessMessages(); // the released form goes
  EXPECT_EQ(ActiveFormList()->FindForm("Closing"), nullptr);
  // This second message comes when the form is actually freed, and it goes to the listener alone,
  // not to the other panels.
  EXPECT_EQ(log, (std::vector<std::string>{"Listener:" + std::to_string(WM_QXFORMCLOSING)}));
}

TEST_F(FormTest, RenamingAComponentRenamesItsAdditionalPropertiesAndAnEmptyNameIsRefused) {
  TQXCustomForm* f = Open("Renames");
  auto* b = new TButton(f);
  b->SetName("Button1");
  // The property is stored under the component's name, so without the move it would be lost to the
  // button once it is renamed.
  WriteAdditionalProperty("Renames", 'V', "Button1", "Layer", "", varInteger, Variant(4));
  b->SetName("OkButton");
  EXPECT_TRUE(AdditionalPropertyExists("Renames", 'V', "OkButton", "Layer", "", varInteger));
  EXPECT_FALSE(AdditionalPropertyExists("Renames", 'V', "Button1", "Layer", "", varInteger));
  EXPECT_EQ(ErrorOf([&] { b->SetName(""); }), "Component name can't be NULL!");
  // The refused name changes nothing: the button keeps the one it had.
  EXPECT_EQ(b->Name(), "OkButton");
  // This edit was made without an owner or a parent, so it does not belong to the form and cannot
  // become its active control.
  EXPECT_EQ(ErrorOf([&] { f->SetActiveControlChecked(new TEdit(nullptr)); }),
            "Can't set this control as active control!");
}

// ---- The hooks of the state switch -----------------------------------------------------------------------

namespace {
using TTestDesigner = fwtest::TNullDesigner;
} // namespace

TEST_F(FormTest, ChangedFormsAreAskedAboutAndSavedOrDiscarded) {
  TQXCustomForm* a = Open("Changed");
  TQXCustomForm* b = Open("Unchanged");
  TTestDesigner da, db;
  a->SetDesigner(&da);
  b->SetDesigner(&db);
  TDialogLog dialogs;
  // Starts at a value that is neither 0 nor 1, so the 1 found afterwards must come from the call.
  int answer = -1;
  QueryChangedForms(answer, true);
  EXPECT_EQ(answer, 1) << "nothing changed";
  EXPECT_TRUE(dialogs.Texts.empty());

  da.SetModified(true);
  // With true the call only asks. With false, further down, it asks nothing and carries out the
  // answer: 0 saves the changed forms and 1 discards the changes.
  QueryChangedForms(answer, true);
  ASSERT_EQ(dialogs.Texts.size(), 1u);
  EXPECT_EQ(dialogs.Texts[0], "Forms were modified. Save them?");
  answer = 1;
  QueryChangedForms(answer, false);
  EXPECT_FALSE(da.GetModified()) << "discarding clears the changed mark";
  EXPECT_FALSE(qxfw::StoreNameExists(dir / "P.QXS", "CHANGED", 'V'));

  da.SetModified(true);
  answer = 0;
  QueryChangedForms(answer, false);
  EXPECT_TRUE(qxfw::StoreNameExists(dir / "P.QXS", "CHANGED", 'V'));
  // Only forms whose designer reports a change are saved, so the second form has no record.
  EXPECT_FALSE(qxfw::StoreNameExists(dir / "P.QXS", "UNCHANGED", 'V'));
  // The designers end with this test, before TearDown frees the forms.
  a->SetDesigner(nullptr);
  b->SetDesigner(nullptr);
}

TEST_F(FormTest, MultiUserMarksFollowThePerFormFlags) {
  TQXCustomForm* mainForm = Open("Main");
  TQXCustomForm* free = Open("Free");
  TQXCustomForm* taken = Open("Taken");
  // A cleared flag means that the form is already taken, here before this program enters design.
  qxfw::SetFormMultiUser("Taken", 'V', false);
  // False stands for entering design and true for entering run.
  MarkFormsMultiUser(false);
  EXPECT_FALSE(mainForm->MultiUserMark) << "Main never carries the mark";
  EXPECT_FALSE(free->MultiUserMark);
  EXPECT_FALSE(qxfw::GetFormMultiUser("Free", 'V')) << "entering design takes the form";
  EXPECT_TRUE(taken->MultiUserMark) << "a form another user designs";
  MarkFormsMultiUser(true);
  EXPECT_TRUE(qxfw::GetFormMultiUser("Free", 'V')) << "entering run gives it back";
  // Only the form that was taken on entering design is given back; the flag of the one held by
  // another user stays cleared.
  EXPECT_FALSE(qxfw::GetFormMultiUser("Taken", 'V'));
}

TEST_F(FormTest, OneSectionOfAStoredFormIsReplacedInPlace) {
  TQXCustomForm* f = Open("Sections");
  TMemoryStream section;
  section.Write("abc", 3);
  EXPECT_FALSE(ReplaceFormSection(f, "Notes", &section)) << "no stored record yet";
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  // Writing left the stream behind its three bytes, so it goes back to the start for the next
  // call.
  section.SetPosition(0);
  EXPECT_TRUE(ReplaceFormSection(f, "Notes", &section));
  EXPECT_GE(f->SectionTags()->IndexOf("Notes"), 0);
  TMemoryStream record;
  ASSERT_TRUE(qxfw::ReadStoreStream(dir / "P.QXS", "SECTIONS", 'V', &record));
  std::string bytes(static_cast<const char*>(record.Memory()), size_t(record.Size()));
  // In the record the section is its name, its length in four bytes with the low one first, and
  // then the content. The explicit count of 4 is needed because the string would otherwise end at
  // the first zero.
  EXPECT_NE(bytes.find(std::string("Notes") + std::string("\x03\0\0\0", 4) + "abc"), std::string::npos);
  // Visible in a stored image does not show the form while it is read.
  f->SetVisible(true);
  ASSERT_TRUE(qxfw::SaveDesignedForm(f));
  f->SetVisible(false);
  Forget(f);
  f->Free();
  TQXCustomForm* g = Open("Sections");
  EXPECT_FALSE(g->Visible());
}

TEST_F(FormTest, WindowsMenuListsApplicationFormsButNotSystemForms) {
  auto* menu = NewObject<TMainMenu>(nullptr);
  auto* windows = new TMenuItem(menu);
  windows->SetName("menuWindows");
  menu->Items()->Add(windows);
  // Answers with the test's own item for "menuWindows" and with null for other names, so the forms
  // add their entries to this menu.
  qxfw::SystemHooks().FindMenuItem = [windows](const std::string& name) {
    return SameText(name, "menuWindows") ? windows : nullptr;
  };
  TQXCustomForm* f = Open("Listed");
  ASSERT_EQ(windows->Count(), 1);
  EXPECT_EQ(windows->Items(0)->Caption(), "Listed");
  auto* sys = NewObject<TQXSystemForm>(nullptr);
  EXPECT_EQ(windows->Count(), 1) << "a form of kind 2 gets no entry";
  sys->Free();
  // The form is freed while the hook and the menu still exist, because its entry hangs in that
  // menu. The hook is then cleared before the menu goes, so it cannot return a freed item.
  Forget(f);
  f->Free();
  qxfw::SystemHooks().FindMenuItem = nullptr;
  menu->Free();
}
