// The dictionary manager over a project store and DBF tables: the tree and
// its names, the entry lists (sorted or in dictionary order), what an index
// entry leaves off, deletes and their questions, Add DataBase skipping TEMP
// tables, Save against closing without it, and the keys that move between
// the entry controls and the C/E group.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/qxdbcom.h"
#include "dbtools/datadict.h"
#include "dbtools/seldbtb.h"
#include "dbwindow/dictman.h"
#include "dbwindowtest.h"
#include "dialogdrive.h"
#include "qtevents.h"

using namespace qxdbw;
using fwtest::WhenShown;

namespace {

class DictMan : public dbtoolstest::DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    LoadDataDictionary("");
    QXCheck(GetDefaultDatabaseManager()->GetServer("")->AddStandardAlias("SHOP", Db));
    MakeTable(Db, "ORDERS", {{"ZETA", ftString, 8}, {"ALPHA", ftString, 8}}, {{"BYZETA", "ZETA", {}}});
    MakeTable(Db, "TEMP01", {{"X", ftString, 2}});
    GetDataDictionary()->SyncTable("SHOP", "ORDERS");
    SetDictFieldAlias("SHOP", "ORDERS", "ZETA", "Last", false);
    SetDictIndexAlias("SHOP", "ORDERS", "BYZETA", "By last", false);
    SaveDataDictionary();
  }
  void TearDown() override {
    for (TDictManForm* F : Forms) F->Free();
    FreeDataDictionary();
    DbToolsCase::TearDown();
  }
  TDictManForm* Window() {
    auto* F = new TDictManForm(nullptr);
    Forms.push_back(F);
    F->SetDictionary(GetDataDictionary());
    return F;
  }
  static TTreeNode* NodeNamed(TDictManForm* F, const std::string& Text) {
    for (int I = 0; I < F->HeadTree->Items()->Count(); ++I)
      if (F->HeadTree->Items()->Item(I)->Text() == Text) return F->HeadTree->Items()->Item(I);
    return nullptr;
  }
  static std::vector<std::string> Column(TStringGrid* G, int C) {
    std::vector<std::string> Out;
    for (int R = 1; R < G->RowCount(); ++R) Out.push_back(G->Cells(C, R));
    return Out;
  }
  std::vector<TDictManForm*> Forms;
};

using Texts = std::vector<std::string>;

TEST_F(DictMan, TreeNamesAndTheDefaultDatabase) {
  GetOrAddDictTable("", "LOOSE", false);
  TDictManForm* F = Window();
  EXPECT_EQ(F->Caption(), "Data Dictionary Manager");
  TTreeNode* Shop = NodeNamed(F, "SHOP");
  TTreeNode* Default = NodeNamed(F, "<Default>");
  ASSERT_NE(Shop, nullptr);
  ASSERT_NE(Default, nullptr);
  EXPECT_EQ(Shop->Count(), 1);
  // Renaming to "<Default>" in any case, or to blanks, gives the empty name; the caption stays readable.
  struct Case {
    std::string Typed, Caption, Name;
  } Cases[] = {{"  SHOP2 ", "SHOP2", "SHOP2"},
               {"<default>", "<default>", ""},
               {"   ", "<Default>", ""},
               {"SHOP", "SHOP", "SHOP"}};
  for (const Case& C : Cases) {
    std::string S = C.Typed;
    F->HeadTree->OnEdited(F->HeadTree, Shop, S);
    EXPECT_EQ(S, C.Caption) << C.Typed;
    EXPECT_EQ(GetDictNodeName(static_cast<TQXDictNodes*>(static_cast<TObject*>(Shop->Data))), C.Name) << C.Typed;
  }
}

TEST_F(DictMan, EntriesInDictionaryOrderOrSortedAndIndexEntriesShowOnlyTheirAlias) {
  TDictManForm* F = Window();
  F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
  EXPECT_EQ(Column(F->FieldList, 0), (Texts{"ZETA", "ALPHA"}));
  EXPECT_EQ(Column(F->FieldList, 1), (Texts{"Last", ""}));
  EXPECT_TRUE(F->Edits[0]->Enabled());
  F->SortCheckBox->SetChecked(true);
  EXPECT_EQ(Column(F->FieldList, 0), (Texts{"ALPHA", "ZETA"}));
  EXPECT_EQ(Column(F->IndexList, 0), (Texts{"BYZETA"}));
  EXPECT_EQ(Column(F->IndexList, 1), (Texts{"By last"}));
  // An index entry: its alias in the list, the entry controls disabled and empty.
  F->IndexList->SetRow(1);
  F->IndexList->SetCol(0); // any move into the other list makes it the active one
  EXPECT_EQ(F->ActiveGrid, F->IndexList);
  for (TEdit* E : F->Edits) {
    EXPECT_FALSE(E->Enabled());
    EXPECT_EQ(E->Text(), "");
  }
  EXPECT_FALSE(F->CEGroup->Enabled());
  EXPECT_EQ(F->CEGroup->ItemIndex(), -1);
  EXPECT_FALSE(F->RemarkMemo->Enabled());
}

TEST_F(DictMan, EditsGoIntoTheDictionaryAsTheSelectionMoves) {
  TDictManForm* F = Window();
  F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
  F->FieldList->SetCells(1, 1, "Surname");
  F->Edits[0]->SetText("@!");
  F->CEGroup->SetItemIndex(0);
  F->FieldList->SetRow(2); // to ALPHA: ZETA's edits are stored
  TQXDictField* Zeta = FindDictItem("SHOP", "ORDERS", "ZETA", false, false);
  ASSERT_NE(Zeta, nullptr);
  EXPECT_EQ(GetDictValue(Zeta, 0), "Surname");
  EXPECT_EQ(GetDictValue(Zeta, 1), "@!");
  EXPECT_TRUE(IsDictCE(Zeta));
  EXPECT_EQ(F->Edits[0]->Text(), "");
  // A move into the name column goes to the alias column of that row.
  F->FieldList->SetRow(1);
  F->FieldList->SetCol(0);
  EXPECT_EQ(F->FieldList->Col(), 1);
  EXPECT_EQ(F->FieldList->Row(), 1);
  EXPECT_EQ(F->Edits[0]->Text(), "@!");
}

// Keys pressed as the keyboard delivers them to the focused control: Up and Down through the
// entry edits, Tab into the C/E group's selected button, Up, Down and Shift+Tab out of it, the
// remark's first and last lines, Left at the start of an edit, and Edit1's Up back to the list.
TEST_F(DictMan, KeysMoveBetweenTheEntryControlsAndTheCEGroup) {
  TDictManForm* F = Window();
  F->Show();
  F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
  F->CEGroup->SetItemIndex(1);
  F->RemarkMemo->Lines()->SetText("one\ntwo");
  auto Press = [&](int Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    TWinControl* At = F->ActiveControl();
    ASSERT_NE(At, nullptr);
    const QString Text = Key == Qt::Key_Tab || Key == Qt::Key_Backtab ? QStringLiteral("\t") : QString();
    QKeyEvent Down(QEvent::KeyPress, Key, Mods, Text);
    QApplication::sendEvent(WidgetOf(At), &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Mods, Text);
    QApplication::sendEvent(WidgetOf(At), &Up);
  };
  TControl* False = F->CEGroup->Controls(1);
  struct Step {
    int Key;
    Qt::KeyboardModifiers Mods;
    TControl* Then;
  };
  F->Edits[0]->SetFocus();
  const Step Steps[] = {
      {Qt::Key_Down, Qt::NoModifier, F->Edits[1]}, {Qt::Key_Down, Qt::NoModifier, F->Edits[2]},
      {Qt::Key_Up, Qt::NoModifier, F->Edits[1]},   {Qt::Key_Down, Qt::NoModifier, F->Edits[2]},
      {Qt::Key_Down, Qt::NoModifier, F->Edits[3]}, {Qt::Key_Down, Qt::NoModifier, F->Edits[4]},
      {Qt::Key_Tab, Qt::NoModifier, False},        {Qt::Key_Up, Qt::NoModifier, F->Edits[4]},
      {Qt::Key_Down, Qt::NoModifier, False},       {Qt::Key_Down, Qt::NoModifier, F->RemarkMemo},
      {Qt::Key_Up, Qt::NoModifier, False},         {Qt::Key_Backtab, Qt::ShiftModifier, F->Edits[4]},
      {Qt::Key_Up, Qt::NoModifier, F->Edits[3]},   {Qt::Key_Up, Qt::NoModifier, F->Edits[2]},
      {Qt::Key_Up, Qt::NoModifier, F->Edits[1]},   {Qt::Key_Up, Qt::NoModifier, F->Edits[0]},
      {Qt::Key_Up, Qt::NoModifier, F->FieldList},
  };
  int N = 0;
  for (const Step& S : Steps) {
    Press(S.Key, S.Mods);
    EXPECT_EQ(F->ActiveControl(), S.Then) << "step " << N;
    ++N;
  }
  // The remark: Down on its last line goes to the field list; on the first line it stays.
  F->RemarkMemo->SetFocus();
  F->RemarkMemo->SetSelStart(0);
  F->RemarkMemo->SetSelLength(0);
  Press(Qt::Key_Down);
  EXPECT_EQ(F->ActiveControl(), F->RemarkMemo);
  Press(Qt::Key_Down);
  EXPECT_EQ(F->ActiveControl(), F->FieldList);
  // Left goes back to the list only with the caret at the start and nothing selected.
  F->Edits[1]->SetFocus();
  F->Edits[1]->SetText("ab");
  F->Edits[1]->SetSelStart(1);
  F->Edits[1]->SetSelLength(0);
  Press(Qt::Key_Left);
  EXPECT_EQ(F->ActiveControl(), F->Edits[1]);
  Press(Qt::Key_Left);
  EXPECT_EQ(F->ActiveControl(), F->FieldList);
}

TEST_F(DictMan, DeletesAndTheirQuestions) {
  TDictManForm* F = Window();
  F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
  DialogAnswer = qxfw::mrNo;
  F->DeleteEntry(true, 1);
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0], "Delete Field Data: ZETA ?");
  EXPECT_NE(FindDictItem("SHOP", "ORDERS", "ZETA", false, false), nullptr);
  DialogAnswer = qxfw::mrYes;
  uint16_t Key = VK_DELETE;
  F->FieldList->OnKeyDown(F->FieldList, Key, TShiftState{});
  EXPECT_EQ(FindDictItem("SHOP", "ORDERS", "ZETA", false, false), nullptr);
  EXPECT_EQ(Column(F->FieldList, 0), (Texts{"ALPHA"}));
  // The Delete key in the tree asks; the menu's Delete Table does not.
  Dialogs.clear();
  DialogAnswer = qxfw::mrNo;
  Key = VK_DELETE;
  F->HeadTree->OnKeyDown(F->HeadTree, Key, TShiftState{});
  ASSERT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(Dialogs[0], "Delete the Table Node's Data: ORDERS ?");
  EXPECT_NE(FindDictTable("SHOP", "ORDERS", false), nullptr);
  F->DTable->Click();
  EXPECT_EQ(Dialogs.size(), 1u);
  EXPECT_EQ(FindDictTable("SHOP", "ORDERS", false), nullptr);
  EXPECT_EQ(NodeNamed(F, "SHOP")->Count(), 0);
}

TEST_F(DictMan, AddDataBaseLeavesOutTempTables) {
  TDictManForm* F = Window();
  F->HeadTree->SetSelected(NodeNamed(F, "SHOP"));
  F->DDatabase->Click();
  EXPECT_EQ(NodeNamed(F, "SHOP"), nullptr);
  WhenShown<TSelDBTBForm>([](TSelDBTBForm* S) {
    S->DatabaseCombo->SetItemIndex(S->DatabaseCombo->Items()->IndexOf("SHOP"));
    S->SetModalResult(mrOk);
  });
  F->IDatabase->Click();
  TTreeNode* Shop = NodeNamed(F, "SHOP");
  ASSERT_NE(Shop, nullptr);
  ASSERT_EQ(Shop->Count(), 1);
  EXPECT_EQ(Shop->Item(0)->Text(), "ORDERS");
  EXPECT_EQ(FindDictTable("SHOP", "TEMP01", false), nullptr);
}

TEST_F(DictMan, OnlySaveReachesTheStore) {
  // Closed with the close command after an edit: the stored dictionary comes back.
  WhenShown<TDictManForm>([&](TDictManForm* F) {
    F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
    F->FieldList->SetCells(1, 1, "Changed");
    F->StoreEdits();
    EXPECT_EQ(GetDictFieldAliasOnly("SHOP", "ORDERS", "ZETA", false), "Changed");
    F->FClose->Click();
  });
  ShowDictionaryManager();
  EXPECT_EQ(GetDictFieldAliasOnly("SHOP", "ORDERS", "ZETA", false), "Last");
  // Save keeps it, in memory and in the project store.
  WhenShown<TDictManForm>([&](TDictManForm* F) {
    F->HeadTree->SetSelected(NodeNamed(F, "SHOP")->Item(0));
    F->FieldList->SetCells(1, 1, "Saved");
    F->SaveBtn->Click();
  });
  ShowDictionaryManager();
  EXPECT_EQ(GetDictFieldAliasOnly("SHOP", "ORDERS", "ZETA", false), "Saved");
  LoadDataDictionary("");
  EXPECT_EQ(GetDictFieldAliasOnly("SHOP", "ORDERS", "ZETA", false), "Saved");
  // On one table: OK answers true, Cancel false (and drops the edit).
  WhenShown<TDictManForm>([&](TDictManForm* F) {
    EXPECT_EQ(F->CurrentTable, FindDictTable("SHOP", "ORDERS", false));
    F->FieldList->SetCells(1, 1, "Dropped");
    F->CancelBtn->Click();
  });
  EXPECT_FALSE(EditTableInDictionary("SHOP", "ORDERS"));
  EXPECT_EQ(GetDictFieldAliasOnly("SHOP", "ORDERS", "ZETA", false), "Saved");
}

} // namespace
