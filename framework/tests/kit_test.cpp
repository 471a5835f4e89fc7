// The designer kit: its interfaces' algorithms, the routines, the containers,
// and a form switched from run to design and back through the controller
// with a stand-in designer.
#include <gtest/gtest.h>

#include "qx/testsupport.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <map>

#include "qxfw/qxdialogs.h"
#include "qxfw/rtcontainer.h"
#include "qxfw/rtcontroller.h"
#include "qxfw/rtintf.h"
#include "rtl/contnrs.h"
#include "rtl/filer.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The least a designer must do for the kit: attach to its form.
class TStandInDesigner : public TRTIDesigner {
  QX_CLASS(TStandInDesigner, TRTIDesigner)
  TStandInDesigner() = default;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void GetSelections(TComponentList* List) override {
    for (TComponent* c : selected) List->Add(c);
  }
  void SetForm(TCustomForm* F) override {
    FForm = F;
    F->SetDesigner(this);
    F->SetDesigning(true, true);
  }
  void CopySelection() override {}
  void DeleteSelection() override {}
  void NotifyCreated() override { ++created; }
  void PasteFromClipboard() override {}
  bool IsSelected(TControl*) override { return false; }
  void SetSelection(TComponentList*) override {}
  void GetSelection(TStrings*) override {}
  void SelectAll() override {}
  std::vector<TComponent*> selected;
  int created = 0;
};

// A non-visual component of a designed form.
class TTicker : public TComponent {
  QX_CLASS(TTicker, TComponent)
  explicit TTicker(TComponent* AOwner) : TComponent(AOwner) {}
};

class TPageForm : public TForm {
  QX_CLASS(TPageForm, TForm)
  explicit TPageForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

struct Notes : TObject {
  std::string tag;
  void State(TStateChangeType o, TStateChangeType n, bool after) {
    Log().push_back(tag + " " + std::to_string(o) + ">" + std::to_string(n) + (after ? " after" : " before"));
  }
  void Refuse(TComponent*, bool& can) { can = false; }
  void Allow(TComponent*, bool& can) { can = true; }
  void Veto(TStateChangeType, TStateChangeType, bool& can) { can = false; }
  void Raise(TStateChangeType, TStateChangeType, bool&) { throw Exception("handler failed"); }
  void SaveQuery(TComponent*, TSaveOption& o) { o = option; }
  void Modified() { Log().push_back(tag + " modified"); }
  void ModifiedRaise() { throw Exception("handler failed"); }
  void Destroyed(TRTIDesigner* d) {
    Log().push_back(tag + " destroyed");
    gone = d;
  }
  TSaveOption option = 0;
  TRTIDesigner* gone = nullptr;
};

class TTestBuilder : public TRTIBuilder {
  QX_CLASS(TTestBuilder, TRTIBuilder)
  explicit TTestBuilder(TComponent* AOwner) : TRTIBuilder(AOwner) {}
  TRTIController* GetController() override { return controller; }
  TRTISystem* GetSystem() override { return nullptr; }
  void SaveForm(TCustomForm* F) override { Log().push_back("save " + F->Name()); }
  TStateChangeType GetState() override { return controller ? controller->State() : 0; }
  void SetState(TStateChangeType S) override { controller->SetState(S); }
  TRTIObjInspector* GetObjInspector() override { return nullptr; }
  TRTIController* controller = nullptr;
};

} // namespace

QX_IMPLEMENT_CLASS(TStandInDesigner, "KitTest")
QX_IMPLEMENT_CLASS(TPageForm, "KitTest")
QX_IMPLEMENT_CLASS(TTicker, "KitTest")
QX_IMPLEMENT_CLASS(TTestBuilder, "KitTest")

TEST(KitRoutines, UniqueNamesTokensPointsAndPairs) {
  InitApplication();
  auto* root = new TForm(nullptr, 0);
  auto* b0 = new TButton(root);
  b0->SetName("Button0");
  struct Case {
    const char* base;
    const char* name;
  } cases[] = {{"Button1", "Button1"}, {"TQXTable", "Table0"}, {"TRPTLabel", "Label0"}, {"TQXRPTText", "Text0"},
               {"TButton", "Button1"}, {"Timer", "imer0"},     {"My Edit 2", "MyEdit0"}};
  for (const Case& c : cases) {
    std::string name;
    UniqueComponentName(root, c.base, name);
    EXPECT_EQ(name, c.name) << c.base;
  }
  root->Free();

  std::string s = "  ab,cd", token;
  CutToken(s, ",", token);
  EXPECT_EQ(token, "ab");
  EXPECT_EQ(s, "cd");
  CutToken(s, ",", token);
  EXPECT_EQ(token, "cd");
  EXPECT_EQ(s, "");

  TPoint p;
  LongToPoint(PointToLong(TPoint{-5, 300}), p);
  EXPECT_EQ(p, (TPoint{-5, 300}));
  EXPECT_EQ(PointToLong(TPoint{1, 2}), 0x20001);

  TList* pairs = nullptr;
  int a, b;
  EXPECT_TRUE(AddMethodPair(pairs, &a, &b));
  EXPECT_FALSE(AddMethodPair(pairs, &a, &b)) << "a pair is held once";
  EXPECT_FALSE(AddMethodPair(pairs, nullptr, &b));
  EXPECT_TRUE(AddMethodPair(pairs, &b, &a));
  EXPECT_TRUE(RemoveMethodPair(pairs, &a, &b));
  EXPECT_FALSE(RemoveMethodPair(pairs, &a, &b));
  EXPECT_EQ(pairs->Count(), 2);
  delete pairs;

  RegisterDesignClasses({TTimer::StaticClass()});
  EXPECT_EQ(FindRegisteredBaseClass(TTimer::StaticClass()), TTimer::StaticClass());
  EXPECT_EQ(FindRegisteredBaseClass(TButton::StaticClass()), nullptr);
}

TEST(KitRoutines, DesignComponentsTakeADragRectangleOnlyWhenLargeEnough) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* small = static_cast<TControl*>(
      CreateDesignComponent(TButton::StaticClass(), "Small", form, TPoint{15, 50}, TPoint{10, 10}, form));
  TButton plain(nullptr);
  EXPECT_EQ(small->BoundsRect(), TRect(10, 10, 10 + plain.Width(), 10 + plain.Height()));
  auto* sized = static_cast<TControl*>(
      CreateDesignComponent(TButton::StaticClass(), "Sized", form, TPoint{26, 36}, TPoint{20, 30}, form));
  EXPECT_EQ(sized->BoundsRect(), TRect(20, 30, 26, 36));
  EXPECT_EQ(sized->Parent(), form);
  EXPECT_THROW(CreateComponentOfClass(form, "TNoSuchClass", nullptr, form), Exception);
  form->Free();
}

TEST(KitInterfaces, GridSnapping) {
  TStandInDesigner d;
  d.GridX = 8;
  d.GridY = 8;
  TPoint p{3, 16};
  d.AlignToGrid(p);
  EXPECT_EQ(p, (TPoint{3, 16})) << "no snapping";
  d.SnapToGrid = true;
  for (auto [x, want] : {std::pair{3, 1}, std::pair{4, 1}, std::pair{5, 9}, std::pair{16, 17}}) {
    TPoint q{x, x};
    d.AlignToGrid(q);
    EXPECT_EQ(q.X, want) << x;
  }
}

TEST(KitInterfaces, DesignerModifiedAndDestroyLists) {
  Log().clear();
  Notes a, b, raise;
  a.tag = "A";
  b.tag = "B";
  auto* d = new TStandInDesigner;
  int onModified = 0;
  struct Counter : TObject {
    int* n;
    void Hit(TObject*) { ++*n; }
  } counter;
  counter.n = &onModified;
  d->OnModified = TNotifyEvent::Bind<&Counter::Hit>(&counter);
  using M = TDesignerModifiedEvent;
  using D = TDesignerDestroyEvent;
  EXPECT_TRUE(d->AddModifiedNotify(M::Bind<&Notes::ModifiedRaise>(&raise)));
  EXPECT_TRUE(d->AddModifiedNotify(M::Bind<&Notes::Modified>(&a)));
  EXPECT_TRUE(d->AddModifiedNotify(M::Bind<&Notes::Modified>(&b)));
  EXPECT_FALSE(d->AddModifiedNotify(M::Bind<&Notes::Modified>(&a))) << "listed once";
  EXPECT_FALSE(d->AddModifiedNotify(M{})) << "no handler";
  d->Modified();
  EXPECT_EQ(Log(), (std::vector<std::string>{"A modified", "B modified"})) << "a raising handler skips only itself";
  EXPECT_EQ(onModified, 1) << "the designer's own event still fires";
  EXPECT_TRUE(d->RemoveModifiedNotify(M::Bind<&Notes::Modified>(&a)));
  EXPECT_FALSE(d->RemoveModifiedNotify(M::Bind<&Notes::Modified>(&a)));
  Log().clear();
  d->Modified();
  EXPECT_EQ(Log(), (std::vector<std::string>{"B modified"}));

  EXPECT_TRUE(d->AddDestroyNotify(D::Bind<&Notes::Destroyed>(&a)));
  EXPECT_TRUE(d->AddDestroyNotify(D::Bind<&Notes::Destroyed>(&b)));
  EXPECT_TRUE(d->RemoveDestroyNotify(D::Bind<&Notes::Destroyed>(&b)));
  Log().clear();
  TRTIDesigner* was = d;
  d->Free();
  EXPECT_EQ(Log(), (std::vector<std::string>{"A destroyed"}));
  EXPECT_EQ(a.gone, was);
  EXPECT_EQ(b.gone, nullptr);
}

class KitController : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    Log().clear();
    ControllerHooks().DesignerFactory = [](TCustomForm* f) {
      auto* d = new TStandInDesigner;
      d->SetForm(f);
      return d;
    };
    controller = new TRTController(nullptr);
  }
  void TearDown() override {
    if (controller->State() == 1) controller->SetState(0);
    controller->Free();
    ControllerHooks() = TControllerHooks{};
  }
  TRTController* controller = nullptr;
};

TEST_F(KitController, NotifiersPermissionsAndVetoes) {
  Notes a, b, c, refuse, allow, veto, raise;
  a.tag = "A";
  b.tag = "B";
  c.tag = "C";
  for (Notes* n : {&a, &b, &c}) controller->AddStateNotify(TStateNotifyEvent::Bind<&Notes::State>(n));
  EXPECT_FALSE(controller->AddStateNotify(TStateNotifyEvent::Bind<&Notes::State>(&a)));

  controller->SetState(0);
  EXPECT_TRUE(Log().empty()) << "the current state tells nobody";
  controller->SetState(1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"A 0>1 before", "B 0>1 before", "C 0>1 before", "A 0>1 after",
                                             "B 0>1 after", "C 0>1 after"}));
  Log().clear();
  controller->SetState(0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"C 1>0 before", "B 1>0 before", "A 1>0 before", "C 1>0 after",
                                             "B 1>0 after", "A 1>0 after"}));

  // A raising state-changing handler is skipped; a veto keeps the state.
  Log().clear();
  controller->AddStateChanging(TStateChangingProc::Bind<&Notes::Raise>(&raise));
  controller->AddStateChanging(TStateChangingProc::Bind<&Notes::Veto>(&veto));
  controller->SetState(1);
  EXPECT_EQ(controller->State(), 0);
  EXPECT_TRUE(Log().empty());
  controller->RemoveStateChanging(TStateChangingProc::Bind<&Notes::Veto>(&veto));

  // Permissions are asked last registered first; all of them are asked.
  auto* form = new TForm(nullptr, 0);
  form->SetName("Designed");
  controller->AddDesignPermission(TDesignPermissionEvent::Bind<&Notes::Allow>(&allow));
  controller->AddDesignPermission(TDesignPermissionEvent::Bind<&Notes::Refuse>(&refuse));
  EXPECT_TRUE(controller->CanDesignForm(form)) << "refused, then allowed again";
  auto* page = new TPageForm(nullptr);
  EXPECT_FALSE(controller->CanDesignForm(page));
  page->Free();
  controller->RemoveDesignPermission(TDesignPermissionEvent::Bind<&Notes::Allow>(&allow));
  auto* other = new TForm(nullptr, 0);
  EXPECT_FALSE(controller->CanDesignForm(other));
  other->Free();
  if (TRTIDesigner* d = DesignerOf(form)) {
    form->SetDesigner(nullptr);
    d->Free();
  }
  form->Free();
}

TEST_F(KitController, SaveQueryBeforeLeavingDesign) {
  auto* builder = new TTestBuilder(nullptr);
  builder->controller = controller;
  controller->AddStateChanging(TStateChangingProc::Bind<&TRTIBuilder::DoStateChanging>(builder));
  auto* main = new TForm(Application, 0);
  main->SetName("MainKitForm");
  Application->SetMainForm(main);
  main->Show();
  int answer = qxfw::mrNo;
  SetDialogTestHook([&](const TDialogRequest& r) {
    Log().push_back("ask " + r.text);
    return TDialogAnswer{answer, false, ""};
  });
  Notes query;
  struct Case {
    bool modified;
    TSaveOption option;
    bool useQuery;
    int answer;
    bool switched;
    std::vector<std::string> log;
  } cases[] = {
      {false, 0, false, qxfw::mrNo, true, {}},
      {true, 0, false, qxfw::mrNo, true, {"ask Forms not save! Do you want save!"}},
      {true, 0, false, qxfw::mrYes, true, {"ask Forms not save! Do you want save!", "save MainKitForm"}},
      {true, 0, false, qxfw::mrCancel, false, {"ask Forms not save! Do you want save!"}},
      {true, soDiscard, true, qxfw::mrYes, true, {}},
      {true, soCancel, true, qxfw::mrYes, false, {}},
      {true, 0, true, qxfw::mrYes, false, {}},
  };
  for (const Case& c : cases) {
    controller->SetState(1);
    ASSERT_EQ(controller->State(), 1);
    DesignerOf(main)->SetModified(c.modified);
    query.option = c.option;
    builder->OnFormSaveQuery = c.useQuery ? TSaveQueryEvent::Bind<&Notes::SaveQuery>(&query) : TSaveQueryEvent();
    answer = c.answer;
    Log().clear();
    controller->SetState(0);
    EXPECT_EQ(controller->State(), c.switched ? 0 : 1) << int(c.option) << " " << c.answer;
    EXPECT_EQ(Log(), c.log) << int(c.option) << " " << c.answer;
    if (controller->State() == 1) {
      builder->OnFormSaveQuery = TSaveQueryEvent();
      DesignerOf(main)->SetModified(false);
      controller->SetState(0);
    }
  }
  // Hidden modified forms ask nothing and lose their flag.
  controller->SetState(1);
  DesignerOf(main)->SetModified(true);
  main->Hide();
  Log().clear();
  controller->SetState(0);
  EXPECT_EQ(controller->State(), 0);
  EXPECT_TRUE(Log().empty());
  SetDialogTestHook(nullptr);
  Application->SetMainForm(nullptr);
  main->Free();
  builder->Free();
}

TEST_F(KitController, AFormSwitchedToDesignAndBack) {
  std::map<std::string, std::pair<int16_t, int16_t>> stored{{"Orders.Ticker", {150, 40}}};
  ControllerHooks().ContainerPosQuery = [&](const std::string& r, const std::string& c, int16_t& x, int16_t& y) {
    auto it = stored.find(r + "." + c);
    if (it == stored.end()) return false;
    x = it->second.first;
    y = it->second.second;
    return true;
  };
  ControllerHooks().ContainerPosStore = [&](const std::string& r, const std::string& c, int16_t x, int16_t y) {
    stored[r + "." + c] = {x, y};
  };
  auto* form = new TForm(Application, 0);
  form->SetName("Orders");
  form->SetCaption("Orders");
  form->SetBounds(40, 40, 320, 200);
  form->SetBorderStyle(bsDialog);
  auto* button = new TButton(form);
  button->SetName("Post");
  button->SetCaption("Post");
  button->SetBounds(16, 16, 90, 28);
  button->SetParent(form);
  button->SetEnabled(false);
  auto* ticker = new TTicker(form);
  ticker->SetName("Ticker");
  auto* clock = new TTicker(form);
  clock->SetName("Clock");
  clock->SetDesignInfo(PointToLong(TPoint{60, 120}));
  form->Show();

  controller->SetState(1);
  TRTIDesigner* d = DesignerOf(form);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(static_cast<TStandInDesigner*>(d)->created, 1);
  EXPECT_TRUE(form->ComponentState().Contains(csDesigning));
  EXPECT_EQ(form->BorderStyle(), bsDialog) << "its own look again while designed";
  EXPECT_FALSE(button->Enabled());
  std::vector<TRTContainer*> containers;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TRTContainer*>(form->Components(i))) containers.push_back(c);
  ASSERT_EQ(containers.size(), 2u);
  for (TRTContainer* c : containers) {
    EXPECT_EQ(c->Width(), 28);
    EXPECT_EQ(c->Height(), 28);
    const TPoint at{c->Left(), c->Top()};
    if (c->Component() == ticker) {
      EXPECT_EQ(at, (TPoint{150, 40})) << "its stored place";
    } else {
      EXPECT_EQ(at, (TPoint{60, 120})) << "its design place";
    }
  }
  SetContainerCaption(containers[0], true);
  ASSERT_NE(containers[0]->CaptionLabel(), nullptr);
  containers[0]->SetLeft(200);
  TContainerLabel* label = containers[0]->CaptionLabel();
  EXPECT_EQ(label->Top(), containers[0]->Top() + 28 + 2);
  EXPECT_EQ(label->Left(), 200 + 14 - label->Width() / 2);

  QImage shot;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Orders") shot = w->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("kit_form_design.png"))));

  const TComponent* moved = containers[0]->Component();
  controller->SetState(0);
  EXPECT_EQ(DesignerOf(form), nullptr);
  EXPECT_FALSE(form->ComponentState().Contains(csDesigning));
  for (int i = 0; i < form->ComponentCount(); ++i) EXPECT_EQ(dynamic_cast<TRTContainer*>(form->Components(i)), nullptr);
  // A class registered as a design class gets no container.
  RegisterDesignClasses({TTicker::StaticClass()});
  controller->SetState(1);
  for (int i = 0; i < form->ComponentCount(); ++i) EXPECT_EQ(dynamic_cast<TRTContainer*>(form->Components(i)), nullptr);
  controller->SetState(0);
  EXPECT_EQ(stored[std::string("Orders.") + moved->Name()].first, 200) << "positions kept for the next design";
  EXPECT_EQ(form->FindComponent("Ticker"), ticker) << "the components stay";
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  form->Show();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == "Orders") shot = w->grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(qx::test::PicturePath("kit_form_run.png"))));
  form->Free();
}

TEST_F(KitController, ApplicationOwnedRootsWithAStoredImageAreDesignedOnASurface) {
  struct Case {
    const char* what;
    bool appOwned;
    bool image;
    bool refused;
    bool designed;
  };
  const Case cases[] = {
      {"owned by the application, with an image", true, true, false, true},
      {"no stored image", true, false, false, false},
      {"not owned by the application", false, true, false, false},
      {"design refused", true, true, true, false},
  };
  auto surfaceOf = [](TComponent* root) -> TRTDataModuleForm* {
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
      if (auto* s = dynamic_cast<TRTDataModuleForm*>(Screen->CustomForms(i)); s && s->DesignedRoot() == root) return s;
    return nullptr;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* ticker = new TTicker(c.appOwned ? static_cast<TComponent*>(Application) : nullptr);
    ticker->SetName("Ticker1");
    if (c.image) {
      TStringStream text("object Ticker1: TTicker\nend\n");
      TMemoryStream binary;
      ObjectTextToBinary(&text, &binary);
      RegisterFormImage("TTicker", std::string(static_cast<const char*>(binary.Memory()), size_t(binary.Size())));
    }
    Notes refuse;
    if (c.refused) controller->AddDesignPermission(TDesignPermissionEvent::Bind<&Notes::Refuse>(&refuse));
    controller->SetState(1);
    TRTDataModuleForm* surface = surfaceOf(ticker);
    EXPECT_EQ(surface != nullptr, c.designed);
    if (surface) EXPECT_NE(DesignerOf(surface), nullptr);
    controller->SetState(0);
    if (c.refused) controller->RemoveDesignPermission(TDesignPermissionEvent::Bind<&Notes::Refuse>(&refuse));
    UnRegisterFormImage("TTicker");
    ticker->Free();
    EXPECT_EQ(surfaceOf(ticker), nullptr);
  }
}

TEST(KitContainers, PositionListAndItsFilerProperty) {
  TRTContainerList list;
  list.AddItem("Orders", "Ticker", -5, 300);
  list.AddItem("Orders", "Ticker", -5, 301);
  list.AddItem("Module1", "Table1", 10, 20);
  int16_t x = 0, y = 0;
  ASSERT_TRUE(list.FindItem("orders", "TICKER", x, y));
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 301);
  EXPECT_FALSE(list.FindItem("Orders", "Clock", x, y));
  EXPECT_FALSE(list.FindItem("Other", "Ticker", x, y));

  TMemoryStream m;
  {
    TWriter w(&m);
    list.WriteContainers(&w);
  }
  m.SetPosition(0);
  TRTContainerList back;
  TReader r(&m);
  back.ReadContainers(&r);
  ASSERT_TRUE(back.FindItem("Module1", "Table1", x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);

  struct Probe : TFiler {
    Probe() : TFiler(nullptr) {}
    void DefineProperty(const std::string& n, const TReaderProc&, const TWriterProc&, bool has) override {
      seen.push_back(n + (has ? " written" : " not written"));
    }
    void DefineBinaryProperty(const std::string&, const TStreamProc&, const TStreamProc&, bool) override {}
    std::vector<std::string> seen;
  } probe;
  TRTContainerList empty;
  empty.DefineProperties(&probe);
  list.DefineProperties(&probe);
  EXPECT_EQ(probe.seen, (std::vector<std::string>{"Containers not written", "Containers written"}));
}

TEST(KitContainers, ControlsDroppedOnADataModuleSurfaceMoveOntoItsPanel) {
  InitApplication();
  struct Case {
    const char* what;
    std::function<TControl*(TComponent* Owner)> make;
    bool onPanel; // put on the panel directly rather than on the surface
  };
  const Case cases[] = {
      {"windowed control", [](TComponent* o) -> TControl* { return new TButton(o); }, false},
      {"graphic control", [](TComponent* o) -> TControl* { return new TLabel(o); }, false},
      {"control already on the panel", [](TComponent* o) -> TControl* { return new TEdit(o); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* module = new TDataModule(nullptr);
    auto* surface = new TRTDataModuleForm(nullptr);
    surface->SetDesignedRoot(module);
    const int surfaceControls = surface->ControlCount();
    TControl* control = c.make(surface);
    control->SetBounds(24, 40, 60, 20);
    control->SetParent(c.onPanel ? static_cast<TWinControl*>(surface->Panel()) : surface);
    EXPECT_EQ(control->Parent(), surface->Panel());
    EXPECT_EQ(surface->PendingControl(), nullptr);
    EXPECT_EQ(surface->ControlCount(), surfaceControls) << "only the panel lies on the surface";
    EXPECT_EQ(control->Left(), 24);
    EXPECT_EQ(control->Top(), 40);
    EXPECT_EQ(control->Owner(), module) << "what is dropped belongs to the data module";
    surface->Free();
    module->Free();
  }
}
