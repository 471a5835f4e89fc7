/*
 * Tests designed forms from opening through saving, reopening, renaming and deletion, working on a
 * store file in a temporary folder. The form classes and the registered procs append short strings
 * to one shared log, and the tests compare that log with the exact sequence they expect. The
 * fixture must register the form kinds and set the current store file before a test opens a form,
 * and it undoes both afterwards. Sizes such as a width of 432 serve as markers: finding one in a
 * newly built form proves that a stored record was read.
 */
#include "qxfw/qxnewform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "qxfw/qxformrec.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"

#include "fwtest.h"

using namespace qxfw;
using fwtest::ErrorOf;

namespace {

struct Calls {
  std::vector<std::string> opened;
  std::vector<std::string> procs;
  std::vector<std::string> deleted;
};
// The log is a function-local static handed out by reference, so form methods and captureless
// lambdas reach the same object without holding a pointer to the fixture.
Calls& C() {
  static Calls c;
  return c;
}

// Logs the OnCreate event, FormOpened and StartDesign. The last two add a suffix while
// FormOpenInProgress is active, so an exact string comparison also fails when a form is told too
// early.
class TTestDesignedForm : public TNewRootForm {
  QX_CLASS(TTestDesignedForm, TNewRootForm)
  explicit TTestDesignedForm(TComponent* AOwner) : TNewRootForm(AOwner) {
    OnCreate = TNotifyEvent::Bind<&TTestDesignedForm::Created>(this);
  }
  void Created(TObject*) { C().opened.push_back("created " + Name()); }
  void FormOpened(bool IsNew, bool Design) override {
    // A new form opened in design gives "Orders new design"; one built from a record gives "Orders
    // stored".
    C().opened.push_back(StoreName() + (IsNew ? " new" : " stored") + (Design ? " design" : "") +
                         (FormOpenInProgress().active ? " (open in progress)" : ""));
  }
  void StartDesign() override {
    C().opened.push_back(std::string("start design") + (FormOpenInProgress().active ? " (open in progress)" : ""));
  }
};
class TTestReportForm : public TNewRootForm {
  QX_CLASS(TTestReportForm, TNewRootForm)
  using TNewRootForm::TNewRootForm;
};
// Inherits the logging but is not registered as a form kind. GetFormKind answers 255 for it, which
// shows that a registered ancestor does not lend its kind to a derived class.
class TTestDerivedForm : public TTestDesignedForm {
  QX_CLASS(TTestDerivedForm, TTestDesignedForm)
  using TTestDesignedForm::TTestDesignedForm;
};

} // namespace

QX_IMPLEMENT_CLASS(TTestDesignedForm, "NewFormTest")
QX_IMPLEMENT_CLASS(TTestReportForm, "NewFormTest")
QX_IMPLEMENT_CLASS(TTestDerivedForm, "NewFormTest")

class DesignedFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSupportLibraryPath(HOLMIRD_SO);
    SetCurrentStoreFile(dir / "P.QXS");
    RegisterFormKind(TTestDesignedForm::StaticClass(), 'V');
    RegisterFormKind(TTestReportForm::StaticClass(), 'R');
    // Starts from an empty log, so checks on its size or last entry count this test's calls alone.
    C() = Calls{};
  }
  void TearDown() override {
    UnregisterFormKind(TTestDesignedForm::StaticClass());
    UnregisterFormKind(TTestReportForm::StaticClass());
    // Frees forms that a test left open, for instance after a failed ASSERT. The downcast is
    // unchecked and relies on these names belonging to TNewRootForm objects; a main form is
    // detached from Application before it is freed.
    for (const char* n : {"Orders", "Sales", "Other"})
      if (TComponent* c = Application ? Application->FindComponent(n) : nullptr) {
        if (static_cast<TForm*>(static_cast<TNewRootForm*>(c)) == Application->MainForm())
          Application->SetMainForm(nullptr);
        c->Free();
      }
    // Clears the store path while the temporary folder still exists, because fixture members are
    // destroyed after TearDown.
    SetCurrentStoreFile("");
  }
  fwtest::TempDir dir;
};

TEST_F(DesignedFormTest, OpenSaveReopenAndReuse) {
  // Logs store name, kind and a sign: "OrdersV+" for a new form, "OrdersV-" for one that already
  // existed.
  RegisterFormOpenedProc(
      [](TNewRootForm* f, char k, bool isNew) { C().procs.push_back(f->StoreName() + k + (isNew ? "+" : "-")); });
  TNewRootForm* f = OpenDesignedForm(" Orders ", 'V', false, "", false, false, -1024, -1024, false, "p=1");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ClassType(), TTestDesignedForm::StaticClass());
  EXPECT_EQ(f->StoreName(), "Orders");
  EXPECT_EQ(f->Name(), "Orders");
  EXPECT_EQ(f->Caption(), "Orders");
  EXPECT_EQ(f->Parameter(), "p=1");
  EXPECT_EQ(f->StoreFile(), dir / "P.QXS");
  // 'U' is reported when no template was requested; a form opened with a missing template reports
  // 'T' instead.
  EXPECT_EQ(f->TemplateKind(), 'U');
  EXPECT_EQ(C().opened, (std::vector<std::string>{"created Orders", "Orders new"}))
      << "the published OnCreate fires once the form is made";
  EXPECT_EQ(C().procs, (std::vector<std::string>{"OrdersV+"}));

  f->SetWidth(432);
  ASSERT_TRUE(SaveDesignedForm(f));
  EXPECT_TRUE(StoreNameExists(dir / "P.QXS", "ORDERS", 'V'));

  // Open again while open: the same object, moved, no second FormOpened.
  TNewRootForm* same = OpenDesignedForm("orders", 'V', false, "", false, false, 15, 25, false, "");
  EXPECT_EQ(same, f);
  EXPECT_EQ(f->Left(), 15);
  EXPECT_EQ(f->Top(), 25);
  EXPECT_EQ(C().opened.size(), 2u);
  // The opened proc runs again for the reused form, now with "-", although FormOpened was not
  // called a second time.
  EXPECT_EQ(C().procs.back(), "OrdersV-");

  // A report may not take the name of an open form.
  EXPECT_EQ(ErrorOf([] { OpenDesignedForm("Orders", 'R', false, "", false, false, -1024, -1024, false, ""); }),
            "This Form Name already use by other form or component.");

  // Freed and opened again: built from the stored record.
  f->Free();
  TNewRootForm* g = OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  EXPECT_EQ(g->Width(), 432);
  EXPECT_EQ(C().opened.back(), "Orders stored");

  // A stored form of another kind blocks a new one of that name.
  g->Free();
  EXPECT_EQ(ErrorOf([] { OpenDesignedForm("Orders", 'R', false, "", false, false, -1024, -1024, false, ""); }),
            "This Form Name already use by other form or component.");
}

TEST_F(DesignedFormTest, NamesKindsAndDeletion) {
  EXPECT_EQ(ErrorOf([] { OpenDesignedForm("X", 'Q', false, "", false, false, -1024, -1024, false, ""); }),
            "This form type not implemented yet: Q");
  EXPECT_EQ(ErrorOf([] { OpenDesignedForm("  ", 'V', false, "", false, false, -1024, -1024, false, ""); }),
            "Must assign a form name.");
  EXPECT_EQ(ErrorOf([] { OpenDesignedForm("1abc", 'V', false, "", false, false, -1024, -1024, false, ""); }),
            "'1abc'is not a validate form name.");

  // This form is the application's main form, which the refused deletion further down depends on.
  TNewRootForm* f = OpenDesignedForm("Sales", 'V', false, "", true, false, -1024, -1024, false, "");
  EXPECT_EQ(GetFormKind(f), 'V');
  auto* derived = new TTestDerivedForm(nullptr);
  EXPECT_EQ(GetFormKind(derived), 255);
  derived->Free(); // forms leave the screen's list only through Free

  EXPECT_EQ(ErrorOf([&] { f->SetName("Other"); }), "Form name is read only!");
  // Two renames in a row: OldStoreName still answers "Sales", not "Sales2", so it keeps the name
  // from before the first change. Name follows the store name, though SetName itself is refused.
  f->SetStoreName("Sales2");
  f->SetStoreName("Sales3");
  EXPECT_EQ(f->OldStoreName(), "Sales");
  EXPECT_EQ(f->Name(), "Sales3");
  // Takes the original name back so that the save and the deletions below work on "Sales".
  f->SetStoreName("Sales");

  ASSERT_TRUE(SaveDesignedForm(f));
  SetFormDeletedProc([](const std::string& n, char k) { C().deleted.push_back(n + k); });
  // The order matters here: the record goes and the deleted proc runs before the main form check
  // throws. The form is therefore still open afterwards, while its record is gone.
  EXPECT_EQ(ErrorOf([] { DeleteDesignedForm("Sales", 'V', true); }), "Can't Destroy Main Form!");
  EXPECT_FALSE(StoreNameExists(dir / "P.QXS", "SALES", 'V')) << "the record is deleted first";
  EXPECT_EQ(C().deleted, (std::vector<std::string>{"SalesV"}));
  // With no main form set, the second deletion gets past the check and frees the form, even though
  // its record was already removed.
  Application->SetMainForm(nullptr);
  DeleteDesignedForm("Sales", 'V', true);
  EXPECT_EQ(Application->FindComponent("Sales"), nullptr);
  SetFormDeletedProc(nullptr);
}

TEST_F(DesignedFormTest, CreateStoredSetsTheKeysFirstAndReadsOnlyDuringAnOpen) {
  InitApplication();
  // Outside an open: an empty form named by its store name; OnCreate sees that name.
  TNewRootForm* loose = TNewRootForm::CreateStored(TTestDesignedForm::StaticClass(), Application, "Loose", 'V', "x=2");
  EXPECT_EQ(loose->ClassType(), TTestDesignedForm::StaticClass());
  EXPECT_EQ(loose->Name(), "Loose");
  EXPECT_EQ(loose->StoreName(), "Loose");
  EXPECT_EQ(loose->Kind(), 'V');
  EXPECT_EQ(loose->Parameter(), "x=2");
  EXPECT_EQ(loose->Owner(), Application);
  EXPECT_EQ(C().opened, std::vector<std::string>{"created Loose"});
  // Kept as the baseline: the stored form is made 111 wider than this, so a default form and a
  // restored one cannot be confused on any platform.
  const int defaultWidth = loose->Width();
  loose->Free();
  EXPECT_THROW(TNewRootForm::CreateStored(TForm::StaticClass(), Application, "Plain", 'V', ""), EInvalidCast);

  // A stored record is read while an open of it is in progress, and only then.
  TNewRootForm* f = OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  f->SetWidth(defaultWidth + 111);
  ASSERT_TRUE(SaveDesignedForm(f));
  f->Free();
  // Simulates an open for the length of a block. The destructor puts back the idle state on
  // leaving, also when an exception passes through, so the CreateStored call after the blocks runs
  // outside an open.
  struct OpenOf {
    OpenOf(const char* name) { FormOpenInProgress() = TFormOpen{true, name, 'V', name, 'V'}; }
    ~OpenOf() { FormOpenInProgress() = TFormOpen{}; }
  };
  {
    OpenOf open("Orders");
    TNewRootForm* g = TNewRootForm::CreateStored(TTestDesignedForm::StaticClass(), Application, "Orders", 'V', "");
    EXPECT_EQ(g->Width(), defaultWidth + 111);
    g->Free();
  }
  {
    OpenOf open("Sales"); // no such record: a new, empty form
    TNewRootForm* h = TNewRootForm::CreateStored(TTestDesignedForm::StaticClass(), Application, "Sales", 'V', "");
    EXPECT_EQ(h->Width(), defaultWidth);
    h->Free();
  }
  // The "Orders" record is still in the store, but no open is in progress, so the form comes out
  // with the default width.
  TNewRootForm* i = TNewRootForm::CreateStored(TTestDesignedForm::StaticClass(), Application, "Orders", 'V', "");
  EXPECT_EQ(i->Width(), defaultWidth);
  i->Free();
}

TEST_F(DesignedFormTest, TheOpenInProgressEndsBeforeTheFormIsToldItOpened) {
  TNewRootForm* f = OpenDesignedForm("Orders", 'V', true, "", false, false, -1024, -1024, false, "");
  // The entries carry no "(open in progress)" suffix, which proves that the state was reset before
  // FormOpened and StartDesign ran.
  EXPECT_EQ(C().opened, (std::vector<std::string>{"created Orders", "Orders new design", "start design"}));
  EXPECT_FALSE(FormOpenInProgress().active);
  // The cast is needed because char may be signed: a char holding 255 would then compare as -1 and
  // differ from the int 255.
  EXPECT_EQ(FormOpenInProgress().readKind, char(255));
  f->Free();
}

TEST_F(DesignedFormTest, SavingAsTemplateAndOpeningFromOne) {
  // Saved as a template, a form goes under T and a report under P.
  TNewRootForm* tpl = OpenDesignedForm("Orders", 'V', false, "", false, false, -1024, -1024, false, "");
  tpl->SetWidth(345);
  TNewRootForm* rep = OpenDesignedForm("Sales", 'R', false, "", false, false, -1024, -1024, false, "");
  rep->SetHeight(210);
  SavingAsTemplate = true;
  // Both results are stored first and asserted after the flag is reset. An ASSERT between the
  // saves could leave the test with SavingAsTemplate still true and affect later tests.
  const bool savedForm = SaveDesignedForm(tpl), savedReport = SaveDesignedForm(rep);
  SavingAsTemplate = false;
  ASSERT_TRUE(savedForm && savedReport);
  // Each name is looked up under its template kind and its own kind, so a save that wrote both
  // records would fail too.
  for (auto [name, kind, present] : {std::tuple{"ORDERS", 'T', true}, std::tuple{"ORDERS", 'V', false},
                                     std::tuple{"SALES", 'P', true}, std::tuple{"SALES", 'R', false}})
    EXPECT_EQ(StoreNameExists(dir / "P.QXS", name, kind), present) << name << kind;
  tpl->Free();
  rep->Free();

  // A new form from the template is built from its record and starts with no
  // template name of its own; a missing template leaves a new, empty form that
  // remembers the template it was asked for.
  TNewRootForm* made = OpenDesignedForm("Other", 'V', false, "Orders", false, false, -1024, -1024, true, "");
  EXPECT_EQ(made->Width(), 345);
  EXPECT_EQ(made->StoreName(), "Other");
  EXPECT_EQ(made->Kind(), 'V');
  EXPECT_EQ(made->TemplateName(), "");
  // Counts as stored because a template record was read, although "Other" has no record of its own
  // yet.
  EXPECT_EQ(C().opened.back(), "Other stored");
  ASSERT_TRUE(SaveDesignedForm(made));
  EXPECT_TRUE(StoreNameExists(dir / "P.QXS", "OTHER", 'V')) << "saved under its own name and kind";
  made->Free();
  // Removes the 'V' record so that the name is free again; otherwise opening "Other" as a report
  // would be refused as already in use.
  DeleteDesignedForm("Other", 'V', false);

  TNewRootForm* report = OpenDesignedForm("Other", 'R', false, "Sales", false, false, -1024, -1024, true, "");
  EXPECT_EQ(report->Height(), 210) << "a report reads the P template";
  report->Free();

  TNewRootForm* lost = OpenDesignedForm("Sales", 'V', false, "Missing", false, false, -1024, -1024, true, "");
  EXPECT_EQ(C().opened.back(), "Sales new");
  EXPECT_EQ(lost->TemplateName(), "Missing");
  EXPECT_EQ(lost->TemplateKind(), 'T');
  lost->Free();
}
