// The small choosers, shown modally and answered from a timer, and the progress windows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "dbtoolstest.h"
#include "dbtools/choosedb.h"
#include "dbtools/comboseldlg.h"
#include "dbtools/progform.h"
#include "dbtools/qxstruini.h"
#include "dbtools/seldbtb.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

using namespace dbtoolstest;

namespace {

// Lets a test answer a dialog that blocks its caller: the test queues a step with WhileModal, then
// opens the chooser, and a timer runs the step inside the modal loop.
class ChooserCase : public DbToolsCase {
 protected:
  void TearDown() override {
    // Destroys the steps and their timers before the base class takes down its own state.
    Steps.clear();
    DbToolsCase::TearDown();
  }
  // Runs Step once the modal loop that follows is running.
  void WhileModal(const std::function<void()>& Step) {
    struct TStep : TObject {
      std::function<void()> Body;
      std::unique_ptr<TTimer> Timer;
      void Fire(TObject*) {
        // Switched off before the body runs, so a step fires once even when its body pumps
        // messages itself, as the database chooser test does.
        Timer->SetEnabled(false);
        Body();
      }
    };
    auto* S = new TStep;
    S->Body = Step;
    S->Timer = std::make_unique<TTimer>(nullptr);
    S->Timer->SetInterval(10);
    S->Timer->SetOnTimer(TNotifyEvent::Bind<&TStep::Fire>(S));
    // Takes ownership: the timer event holds a plain pointer to the step, so the step must outlive
    // the modal loop.
    Steps.emplace_back(S);
  }
  // The modal form in front.
  template <class F>
  F* Front() {
    // Gives null when the active form is of another class, which the steps check before using it.
    return dynamic_cast<F*>(Screen->ActiveCustomForm());
  }
  std::vector<std::unique_ptr<TObject>> Steps;
};

} // namespace

TEST_F(ChooserCase, TypeChooserWithAnUnlistedCurrentOffersNoSelection) {
  TStringList Items;
  Items.Add("STANDARD");
  Items.Add("SQLITE");
  // Starts at 0 so that the expected -1 can only come from the step having run.
  int Index = 0;
  WhileModal([&] {
    auto* F = Front<TQXDatabaseTypeSelectForm>();
    ASSERT_NE(nullptr, F);
    Index = F->ComboBox->ItemIndex();
    F->OKBtn->Click();
  });
  std::string Selected = "x";
  EXPECT_TRUE(SelectDatabaseType("Driver", "PARADOX", &Items, Selected));
  EXPECT_EQ(-1, Index);
  // OK without a selection still returns true, and the earlier "x" is replaced by an empty string.
  EXPECT_EQ("", Selected);
  WhileModal([&] {
    auto* F = Front<TQXDatabaseTypeSelectForm>();
    ASSERT_NE(nullptr, F);
    // SQLITE is the second item added, so a listed current type is preselected at index 1.
    EXPECT_EQ(1, F->ComboBox->ItemIndex());
    F->CancelBtn->Click();
  });
  EXPECT_FALSE(SelectDatabaseType("Driver", "SQLITE", &Items, Selected));
}

TEST_F(ChooserCase, DatabaseChooserStaysOpenWithoutAName) {
  QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddStandardAlias("SHOP", Db));
  auto* W = new TChooseDBWnd(Application);
  EXPECT_EQ("Choose a Database...", W->Caption());
  // The list is already filled by the constructor, so the alias has to be registered before the
  // form is created.
  EXPECT_GE(W->DataBaseBox->Items()->IndexOf("SHOP"), 0);
  bool StillOpen = false;
  WhileModal([&] {
    W->DataBaseBox->SetText("");
    W->BitBtn1->Click();
    // Lets pending messages run, so a close caused by the click would have taken effect before the
    // result is read.
    Application->ProcessMessages();
    // Kept in a variable because the second click sets a new ModalResult before ShowModal returns.
    StillOpen = W->ModalResult() == mrNone;
    // Unlike an empty name, a name missing from the list is accepted, and the dialog closes with
    // OK.
    W->DataBaseBox->SetText("NOT LISTED");
    W->BitBtn1->Click();
  });
  EXPECT_EQ(mrOk, W->ShowModal());
  EXPECT_TRUE(StillOpen);
  EXPECT_EQ("NOT LISTED", W->DataBaseBox->Text());
  W->Free();
}

TEST_F(ChooserCase, TablesStartingWithTempAreNotOffered) {
  QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddStandardAlias("SHOP", Db));
  QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddStandardAlias("STOCK", Db2));
  // SHOP gets only tables with the TEMP prefix, so its list ends up empty, while STOCK keeps ITEMS
  // and loses TEMPORARY.
  MakeTable(Db, "TEMP1", {{"A", ftString, 4}});
  MakeTable(Db, "TEMPX", {{"A", ftString, 4}});
  MakeTable(Db2, "ITEMS", {{"A", ftString, 4}});
  MakeTable(Db2, "TEMPORARY", {{"A", ftString, 4}});
  std::vector<std::string> Offered;
  WhileModal([&] {
    auto* F = Front<TSelDBTBForm>();
    ASSERT_NE(nullptr, F);
    EXPECT_EQ("Select a Table...", F->Caption());
    EXPECT_EQ("SHOP", F->DatabaseCombo->Text());
    EXPECT_EQ(0, F->TableCombo->Items()->Count());
    F->OKBtn->Click();
  });
  std::string Database = "SHOP", Table = "keep";
  EXPECT_FALSE(SelectDatabaseAndTable(Database, Table));
  // The OK click found no table to return, so the caller's value must survive unchanged.
  EXPECT_EQ("keep", Table);
  WhileModal([&] {
    auto* F = Front<TSelDBTBForm>();
    ASSERT_NE(nullptr, F);
    // The names are copied out here because the form is freed before SelectDatabaseAndTable
    // returns.
    for (int I = 0; I < F->TableCombo->Items()->Count(); ++I) Offered.push_back(F->TableCombo->Items()->Strings(I));
    F->OKBtn->Click();
  });
  Database = "STOCK";
  EXPECT_TRUE(SelectDatabaseAndTable(Database, Table));
  // Tables are offered with their file extension, so the name made as ITEMS comes back as
  // ITEMS.dbf.
  EXPECT_EQ((std::vector<std::string>{"ITEMS.dbf"}), Offered);
  EXPECT_EQ("ITEMS.dbf", Table);
  WhileModal([&] {
    auto* F = Front<TSelDBTBForm>();
    ASSERT_NE(nullptr, F);
    EXPECT_FALSE(F->TablePanel->Visible());
    EXPECT_EQ("Select a Database...", F->Caption());
    // Picks STOCK explicitly, since SelectDatabase passes no preferred name and would start from
    // the server's current database.
    F->DatabaseCombo->SetItemIndex(F->DatabaseCombo->Items()->IndexOf("STOCK"));
    F->OKBtn->Click();
  });
  std::string Name;
  SelectDatabase(Name);
  EXPECT_EQ("STOCK", Name);
}

TEST_F(ChooserCase, ProgressWindowsTakeTheirTextsAndCancelStopsAStructureRun) {
  auto* P = new TProgressForm(Application);
  EXPECT_EQ("Operating...", P->Caption());
  EXPECT_EQ("Please wait for a moument...", P->Label1->Caption());
  EXPECT_EQ(100, P->ProgressBar1->Max());
  P->Free();

  // The structure window: its Cancel button marks the run, closing it clears the mark.
  ShowStructureProgress("Save Structure", 3);
  // The test has no pointer to this window, so it finds the form and its controls by component
  // name.
  auto* F = dynamic_cast<TForm*>(Application->FindComponent("StructureForm"));
  ASSERT_NE(nullptr, F);
  EXPECT_EQ("Save Structure", F->Caption());
  StepStructureProgress(2, "DB: A2.dbf");
  EXPECT_EQ("DB: A2.dbf", dynamic_cast<TLabel*>(F->FindComponent("FileLabel"))->Caption());
  EXPECT_EQ(2, dynamic_cast<TProgressBar*>(F->FindComponent("ShowBar"))->Position());
  // Checked before the click as well, so the later true is known to come from the Cancel button
  // and not from stepping.
  EXPECT_FALSE(StructureProgressCancelled());
  dynamic_cast<TBitBtn*>(F->FindComponent("CancelBtn"))->Click();
  EXPECT_TRUE(StructureProgressCancelled());
  CloseStructureProgress();
  EXPECT_FALSE(StructureProgressCancelled());
  // Closing must also remove the form from Application, not just hide it, or the lookup would
  // still find it.
  EXPECT_EQ(nullptr, Application->FindComponent("StructureForm"));
}
