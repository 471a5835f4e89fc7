// The Database Container over a designed form: opened through the designer's
// ShowDatabaseContainer, loading and placing the table windows, adding and
// deleting tables, links made by drops with their dialogs and refusals, the
// active order, the SQL page's links, the form saved and read back with every
// link, and the window gone when design ends.
#include <gtest/gtest.h>

#include "containertest.h"
#include "data/qxsql.h"
#include "dbtools/choosedb.h"
#include "dbwindow/activeorder.h"
#include "dbwindow/filewnd.h"
#include "dbwindow/linkdialogs.h"
#include "dbwindow/qxbrowse.h"
#include "dbwindow/struform.h"
#include "dbwindow/listwnd.h"
#include "dbwindow/relline.h"
#include "dbwindow/relmainwnd.h"
#include "dialogdrive.h"
#include "dialogkit.h"
#include "product/dbmodule.h"
#include "qx/fpctext.h"
#include "qxfw/qxsystem.h"
#include "rtl/filer.h"
#include "sqlwindow/browsewnd.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlrelline.h"
#include "editor/prgedt.h"
#include "sqlwindow/sqlwnd.h"

using namespace qxdbw;
using dbwtest::ContainerCase;
using dbwtest::TDialogRecorder;
using fwtest::WhenShown;
using qxsdw::StringsOf;

namespace {

// A form that takes the name its image gives it (a stored form reads its image while it is made).
class TReadBackForm : public qxforms::TQXForm {
 public:
  using qxforms::TQXForm::TQXForm;
  // Calls the TComponent version directly and so passes over whatever TQXForm's own SetName does.
  void SetName(const std::string& Name) override { TComponent::SetName(Name); }
};

class Container : public ContainerCase {
 protected:
  // A container left open by a test, also by one that stopped at a failed ASSERT, is freed before
  // the base class cleans up.
  void TearDown() override {
    if (TForm* W = qxproduct::DatabaseContainerWindow()) W->Free();
    ContainerCase::TearDown();
  }
  // Goes through the product's entry point and returns null if the window is missing or of another
  // class, so tests check the result before using it.
  TRelMainWnd* Open() {
    qxproduct::ShowDatabaseContainer(Form);
    return dynamic_cast<TRelMainWnd*>(qxproduct::DatabaseContainerWindow());
  }
  // Finds the direct children of Parent that are a T, in control order. Tests use it to count
  // table windows and lines on a page of the container.
  template <class T>
  std::vector<T*> Controls(TWinControl* Parent) {
    std::vector<T*> V;
    for (int I = 0; I < Parent->ControlCount(); ++I)
      if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) V.push_back(C);
    return V;
  }
  // Finds the form's own components of type T, in the order the form holds them. The links are
  // such components, so this shows whether a link really exists and not just its line.
  template <class T>
  std::vector<T*> Components() {
    std::vector<T*> V;
    for (int I = 0; I < Form->ComponentCount(); ++I)
      if (auto* C = dynamic_cast<T*>(Form->Components(I))) V.push_back(C);
    return V;
  }
  // Fields chosen in S's list dropped on W's index panel (a relation) or list (a transaction).
  void Drop(TRelMainWnd* C, TListWnd* S, const std::vector<int>& Rows, TListWnd* W, bool OnPanel) {
    // Every row is set, selected or not, so nothing stays selected from an earlier drop.
    for (int I = 0; I < S->FieldList->Items()->Count(); ++I)
      S->FieldList->SetSelected(I, std::find(Rows.begin(), Rows.end(), I) != Rows.end());
    C->SelectTableWnd(S);
    // The target decides what the drop proposes: the index panel starts the chooser on a relation,
    // the field list on a transaction.
    TControl* Target = OnPanel ? static_cast<TControl*>(W->indexPanel) : static_cast<TControl*>(W->FieldList);
    bool Accept = false;
    C->TableDragOver(Target, S->FieldList, 5, 5, dsDragMove, Accept);
    // A failed ASSERT leaves this helper only, not the calling test: the drop is then skipped and
    // the test goes on to its own checks.
    ASSERT_TRUE(Accept);
    C->TableDragDrop(Target, S->FieldList, 5, 5);
  }
};

TEST_F(Container, OpensForTheFormPlacesItsWindowsAndDrawsItsLinks) {
  TQXTable* Customer = AddTable("CUSTOMER", "CUSTOMER", "CODE", 3);
  TQXTable* Orders = AddTable("ORDERS", "ORDERS", "CODE", 1);
  TQXTable* Stock = AddTable("STOCK", "STOCK", "ITEM", 2);
  // ListRect holds left, top, width and height, not a right and bottom edge. 220, 30, 90, 130
  // therefore becomes the rectangle (220, 30, 310, 160) below.
  const int32_t Placed[4] = {220, 30, 90, 130};
  std::copy(Placed, Placed + 4, Stock->ListRect);
  // Both links exist before the container opens, so the lines checked below can come only from its
  // own loading of the form.
  auto* R = NewObject<TQXRelation>(Form);
  R->SetName("RELCUSTOMERORDERS");
  R->SetFieldExp("CODE");
  R->SetRelmode(rel1toM);
  R->SetSelfTable(Customer);
  R->SetRelTable(Orders);
  auto* T = NewObject<TQXTransAction>(Form);
  T->SetName("TransORDERSSTOCK");
  T->SetSourceTable(Orders);
  T->SetTargetTable(Stock);
  T->SetSeekFieldNames({"ITEM"});
  T->SourceExp = "QTY";
  T->TargetField = "ONHAND";

  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  EXPECT_EQ(C->Caption(), "Database Container");
  EXPECT_EQ(C->ContainerForm(), Form);
  EXPECT_EQ(Form->ContainerWindow(), C);
  TListWnd* WC = C->WindowOfTable(Customer);
  TListWnd* WO = C->WindowOfTable(Orders);
  TListWnd* WS = C->WindowOfTable(Stock);
  ASSERT_TRUE(WC && WO && WS);
  // No stored place: cascaded in work-area order, 15 and 20 pixels apart, 70 by 120.
  EXPECT_EQ(WO->BoundsRect(), Rect(0, 0, 70, 120));
  // STOCK has area 2 but a stored place, and it uses up no cascade step: CUSTOMER with area 3 is
  // still placed one step after ORDERS.
  EXPECT_EQ(WC->BoundsRect(), Rect(15, 20, 85, 140));
  EXPECT_EQ(WS->BoundsRect(), Rect(220, 30, 310, 160));
  EXPECT_EQ(WC->Caption(), "CUSTOMER");
  EXPECT_EQ(WC->Indexname(), "CODE");
  EXPECT_EQ(WO->FieldList->Items()->Count(), 4);
  // The first table is the first one on the form, CUSTOMER, although ORDERS has the lower work
  // area.
  EXPECT_EQ(C->CurrentTableWnd(), WC) << "the first table is selected";
  EXPECT_TRUE(WC->Active());
  auto Rel = Controls<TRelLine>(C->DrawScreen);
  auto Trans = Controls<TQXTransLine>(C->DrawScreen);
  ASSERT_EQ(Rel.size(), 1u);
  ASSERT_EQ(Trans.size(), 1u);
  // The master's window is the line's SelfWnd and the detail's is its RelWnd; a transaction line
  // runs from source to target in the same way.
  EXPECT_EQ(Rel[0]->SelfWnd(), WC);
  EXPECT_EQ(Rel[0]->RelWnd(), WO);
  EXPECT_EQ(Rel[0]->Relation(), R);
  EXPECT_EQ(Rel[0]->RelMode(), rel1toM);
  EXPECT_EQ(Trans[0]->SourceWnd(), WO);
  EXPECT_EQ(Trans[0]->TargetWnd(), WS);
  EXPECT_EQ(Trans[0]->TargetFieldName(), "ONHAND");
  EXPECT_TRUE(WO->slave());
  // The table windows' positions went back into the tables.
  EXPECT_EQ(Customer->ListRect[0], 15);
  EXPECT_EQ(Customer->ListRect[3], 120);

  // The same form again: the same window, not loaded again; another form replaces it.
  WS->SetBounds(250, 40, 90, 130);
  qxproduct::ShowDatabaseContainer(Form);
  EXPECT_EQ(qxproduct::DatabaseContainerWindow(), C);
  EXPECT_EQ(C->WindowOfTable(Stock), WS);
  EXPECT_EQ(Controls<TListWnd>(C->DrawScreen).size(), 3u);
  auto* Other = new qxforms::TQXForm(Application);
  Other->SetStoreName("OtherForm");
  qxproduct::ShowDatabaseContainer(Other);
  auto* C2 = dynamic_cast<TRelMainWnd*>(qxproduct::DatabaseContainerWindow());
  ASSERT_NE(C2, nullptr);
  EXPECT_EQ(C2->ContainerForm(), Other);
  EXPECT_EQ(Form->ContainerWindow(), nullptr) << "the first window went";
  EXPECT_EQ(Other->ContainerWindow(), C2);
  // The container shows Other, so freeing the form must take the window with it. The check comes
  // after Settle, once the pending work is done.
  Other->Free();
  dbwtest::Settle();
  EXPECT_EQ(qxproduct::DatabaseContainerWindow(), nullptr) << "its form's removal closes the container";

  // The database module's editor opens the container of the module's form; a window its
  // user closes is forgotten.
  auto* Module = static_cast<qxproduct::TQXDBModule*>(FindClass("TQXDBModule")->Factory(Form));
  TComponentEditorPtr Editor = GetComponentEditor(Module, nullptr);
  ASSERT_NE(Editor, nullptr);
  Editor->Edit();
  auto* C3 = dynamic_cast<TRelMainWnd*>(qxproduct::DatabaseContainerWindow());
  ASSERT_NE(C3, nullptr);
  EXPECT_EQ(C3->ContainerForm(), Form);
  // The size is unchanged and the corner is the moved one: 250 + 90 = 340 and 40 + 130 = 170.
  EXPECT_EQ(C3->WindowOfTable(Stock)->BoundsRect(), Rect(250, 40, 340, 170)) << "the place kept in the table";
  C3->Exit1->Click();
  dbwtest::Settle();
  EXPECT_EQ(qxproduct::DatabaseContainerWindow(), nullptr);
  // The module is freed here because it was made just for this part of the test.
  Module->Free();
}

TEST_F(Container, AddedTablesAreNamedFromTheirFileAndDeletedTablesTakeTheirLinks) {
  // This table holds area 1 and the name CUSTOMER, so the additions below have to find another
  // area and another name.
  TQXTable* Customer = AddTable("CUSTOMER", "CUSTOMER", "CODE", 1);
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  TDialogRecorder Boxes;
  // Runs one pass of the Open Table dialog. WhenShown only prepares the steps; the dialog appears
  // inside TableAddClick, so the steps must be set first.
  auto AddThrough = [&](const std::string& TableText, const std::string& Area, bool PickIndex) {
    // The arguments are captured by value, so the steps hold their own copies of the texts.
    WhenShown<TFileWnd>([=, this](TFileWnd* D) {
      D->DataBaseBox->SetItemIndex(D->DataBaseBox->Items()->IndexOf(Db));
      // The change handler is called by hand after the row is set, to load the chosen database's
      // tables into the list.
      D->DataBaseBoxChange(D);
      const int Row = D->TableList->Items()->IndexOf(TableText);
      if (Row >= 0) {
        D->TableList->SetItemIndex(Row);
        D->TableListClick(D);
      } else
        D->TableEdit->SetText(TableText);
      if (PickIndex) D->TagBox->SetItemIndex(0);
      D->AREAEDIT->SetText(Area);
      D->OkButton->Click();
      // If OK is refused the dialog would stay open and the test would hang in it, so it is
      // cancelled. The missing table then shows up in the checks that follow.
      if (D->ModalResult() != mrOk) D->CancelButton->Click();
    });
    C->TableAddClick(C);
  };
  // The dialog offers the next free area; a used one is refused with a message.
  WhenShown<TFileWnd>([&](TFileWnd* D) {
    EXPECT_EQ(D->AREAEDIT->Text(), "2");
    EXPECT_EQ(D->Caption(), "Open Table");
    D->DataBaseBox->SetItemIndex(D->DataBaseBox->Items()->IndexOf(Db));
    D->DataBaseBoxChange(D);
    EXPECT_GE(D->TableList->Items()->IndexOf("CUSTOMER.DBF"), 0) << D->TableList->Items()->Text();
    D->TableList->SetItemIndex(D->TableList->Items()->IndexOf("CUSTOMER.DBF"));
    D->TableListClick(D);
    EXPECT_EQ(D->TagBox->Items()->Count(), 2) << "the one index and the empty entry";
    // Area 1 is CUSTOMER's and gives the message; 0 and "x" are refused silently. That is why
    // exactly one text is recorded after the dialog has closed.
    D->AREAEDIT->SetText("1");
    EXPECT_FALSE(D->AcceptOk());
    D->AREAEDIT->SetText("0");
    EXPECT_FALSE(D->AcceptOk());
    D->AREAEDIT->SetText("x");
    EXPECT_FALSE(D->AcceptOk());
    // Choosing another database empties the table name and the indexes.
    D->DataBaseBoxChange(D);
    EXPECT_EQ(D->TableEdit->Text(), "");
    EXPECT_EQ(D->TagBox->Items()->Count(), 0);
    D->CancelButton->Click();
  });
  C->TableAddClick(C);
  EXPECT_EQ(Boxes.Texts, (std::vector<std::string>{"Duplicate Area Number"}));
  EXPECT_EQ(Components<TQXTable>().size(), 1u) << "Cancel adds nothing";

  // Two additions of the same file show the numbering: CUSTOMER is taken, so they become CUSTOMER1
  // and CUSTOMER2. The space in "MY TABLE" becomes an underscore, since a component name must be
  // an identifier.
  AddThrough("CUSTOMER.DBF", "2", true);
  AddThrough("CUSTOMER.DBF", "3", true);
  AddThrough("MY TABLE", "4", false);
  std::vector<std::string> Names;
  for (TQXTable* T : Components<TQXTable>()) Names.push_back(T->Name());
  EXPECT_EQ(Names, (std::vector<std::string>{"CUSTOMER", "CUSTOMER1", "CUSTOMER2", "MY_TABLE"}));
  TQXTable* Second = Components<TQXTable>()[1];
  EXPECT_EQ(Second->GetArea(), 2);
  // The first row of the index box was picked, so that row is the index CODE and not the empty
  // entry.
  EXPECT_EQ(Second->IndexName(), "CODE");
  EXPECT_EQ(Second->DatabaseName(), Db);
  TListWnd* W2 = C->WindowOfTable(Second);
  ASSERT_NE(W2, nullptr);
  EXPECT_EQ(W2->Caption(), "CUSTOMER1");
  // The table added last becomes the current one.
  EXPECT_EQ(C->CurrentTableWnd(), C->WindowOfTable(Components<TQXTable>()[3]));

  // A table added here and deleted takes its window.
  C->SelectTableWnd(C->WindowOfTable(Components<TQXTable>()[3]));
  C->TableDeleteClick(C);
  EXPECT_EQ(Components<TQXTable>().size(), 3u);
  EXPECT_EQ(Controls<TListWnd>(C->DrawScreen).size(), 3u);

  // Deleting a table takes every relation and transaction touching it, with their lines.
  TListWnd* W1 = C->WindowOfTable(Customer);
  // The links are made directly as components after the container has opened, so their lines are
  // added by hand.
  auto* R = NewObject<TQXRelation>(Form);
  R->SetFieldExp("CODE");
  R->SetSelfTable(Customer);
  R->SetRelTable(Second);
  C->AddRelationLine(R);
  auto* T = NewObject<TQXTransAction>(Form);
  // The transaction runs opposite to the relation: CUSTOMER is the relation's master but the
  // transaction's target. Deleting CUSTOMER thus has to find links in which it stands at either
  // end.
  T->SetSourceTable(Second);
  T->SetTargetTable(Customer);
  T->SetSeekFieldNames({"CODE"});
  T->TargetField = "NAME";
  C->AddTransLine(T);
  ASSERT_EQ(Controls<TRelLine>(C->DrawScreen).size(), 1u);
  C->SelectTableWnd(W1);
  C->TableDeleteClick(C);
  EXPECT_EQ(Boxes.Texts.back(), "Are you sure?");
  EXPECT_EQ(C->WindowOfTable(Customer), nullptr);
  EXPECT_TRUE(Controls<TRelLine>(C->DrawScreen).empty());
  EXPECT_TRUE(Controls<TQXTransLine>(C->DrawScreen).empty());
  EXPECT_TRUE(Components<TQXRelation>().empty());
  EXPECT_TRUE(Components<TQXTransAction>().empty());
  // The other table survives, and its link to the deleted master must be cleared.
  EXPECT_EQ(Second->MasterTable(), nullptr);
  EXPECT_NE(C->CurrentTableWnd(), nullptr) << "the first table left is selected";
}

TEST_F(Container, DropsMakeRelationsAndTransactionsAndRefuseSecondMastersAndCycles) {
  TQXTable* A = AddTable("A", "CUSTOMER", "CODE", 1);
  TQXTable* B = AddTable("B", "ORDERS", "CODE", 2);
  TQXTable* S = AddTable("S", "STOCK", "ITEM", 3);
  // This table serves twice: its name blocks RELAB as the name of the relation from A to B, and
  // without an index it is a window that must refuse a drop.
  auto* Taken = NewObject<TQXTable>(Form);
  Taken->SetName("RELAB");
  Taken->SetArea(9);
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  TListWnd *WA = C->WindowOfTable(A), *WB = C->WindowOfTable(B), *WS = C->WindowOfTable(S);
  TDialogRecorder Boxes;

  // Over a window without an index the drag is refused; over the dragged list itself too.
  auto* NoIndex = C->WindowOfTable(Taken);
  ASSERT_NE(NoIndex, nullptr);
  // Accept starts true, so the refusal is seen only if the handler really writes false.
  bool Accept = true;
  C->TableDragOver(NoIndex->indexPanel, WA->FieldList, 5, 5, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  C->TableDragOver(WA->FieldList, WA->FieldList, 5, 5, dsDragMove, Accept);
  EXPECT_FALSE(Accept);
  C->TableDragOver(WB->indexPanel, WA->FieldList, 5, 5, dsDragMove, Accept);
  EXPECT_TRUE(Accept);
  EXPECT_EQ(C->DropTargetWnd(), WB);
  EXPECT_EQ(WB->indexPanel->Color(), clHighlight);
  C->TableDragOver(C->DrawScreen, WA->FieldList, 5, 5, dsDragMove, Accept);
  EXPECT_EQ(C->DropTargetWnd(), nullptr) << "leaving the windows clears the highlight";
  EXPECT_EQ(WB->indexPanel->Color(), clBtnFace);

  // CODE dropped from A on B's index panel: the chooser starts on a relation, the dialog
  // offers RELAB0 (the form holds a RELAB), puts "<" back in list order.
  WhenShown<qxsdw::TRelORTraWnd>([](qxsdw::TRelORTraWnd* D) {
    EXPECT_EQ(D->RadioGroup1->ItemIndex(), 0);
    D->Button1->Click();
  });
  WhenShown<TModeWnd>([](TModeWnd* D) {
    EXPECT_EQ(D->NameEdit->Text(), "RELAB0");
    EXPECT_TRUE(D->NameEdit->ReadOnly());
    EXPECT_EQ(D->RelFields(), (std::vector<std::string>{"CODE", "CITY"}));
    EXPECT_EQ(D->Fields(), (std::vector<std::string>{"NAME"}));
    // The selection goes from CODE, CITY to CITY once CODE is moved back. Moving CODE over again
    // appends it, giving CITY, CODE. Moving CITY back at the end leaves CODE alone, which is the
    // FieldExp checked after the drop.
    D->SelList->SetSelected(0, true);
    D->MoveSelectedLeft();
    EXPECT_EQ(D->Fields(), (std::vector<std::string>{"CODE", "NAME"})) << "the full list's order";
    D->allList->SetSelected(0, true);
    D->MoveSelectedRight();
    EXPECT_EQ(D->RelFields(), (std::vector<std::string>{"CITY", "CODE"}));
    D->SelList->SetSelected(0, true);
    D->MoveSelectedLeft();
    D->Modebox->SetItemIndex(1);
    // Setting the index from code does not raise the change event, so the handler is called by
    // hand. It enables the delete option for entry 1, the one-to-many mode.
    D->Modebox->OnChange(D->Modebox);
    EXPECT_TRUE(D->DelmodeBtn->Enabled());
    D->DelmodeBtn->SetChecked(true);
    D->OKBtn->Click();
  });
  // Rows 0 and 2 of the CUSTOMER list are CODE and CITY, the two fields the dialog starts with.
  Drop(C, WA, {0, 2}, WB, true);
  auto Rels = Components<TQXRelation>();
  ASSERT_EQ(Rels.size(), 1u);
  TQXRelation* R = Rels[0];
  EXPECT_EQ(R->Name(), "RELAB0");
  EXPECT_EQ(R->FieldExp(), "CODE");
  EXPECT_EQ(R->Relmode(), rel1toM);
  EXPECT_TRUE(R->IsDelRelRangeRecord());
  EXPECT_EQ(R->SelfTable(), A);
  EXPECT_EQ(R->RelTable(), B);
  EXPECT_EQ(B->MasterTable(), A) << "the detail is linked at once";
  EXPECT_EQ(B->Relation(), R);
  ASSERT_NE(WA->FindRelLineTo(WB), nullptr);
  EXPECT_EQ(WA->FindRelLineTo(WB)->Name(), "RELAB0");

  // A second master for B, and B back onto A (a cycle): refused with 104/16, nothing made.
  for (auto [From, To] : std::vector<std::pair<TListWnd*, TListWnd*>>{{WS, WB}, {WB, WA}}) {
    // The recorded texts are cleared in each round, so the comparison proves that this drop gave
    // exactly one message.
    Boxes.Texts.clear();
    // No steps are prepared for the relation dialog: the refusal has to come right after the
    // chooser.
    WhenShown<qxsdw::TRelORTraWnd>([](qxsdw::TRelORTraWnd* D) { D->Button1->Click(); });
    Drop(C, From, {0}, To, true);
    EXPECT_EQ(Boxes.Texts, (std::vector<std::string>{"You Cann't Create Relation now!"}));
    EXPECT_EQ(Components<TQXRelation>().size(), 1u);
  }

  // QTY and ITEM of B dropped on S's list: a transaction starting with "ITEM + QTY".
  WhenShown<qxsdw::TRelORTraWnd>([](qxsdw::TRelORTraWnd* D) {
    EXPECT_EQ(D->RadioGroup1->ItemIndex(), 1);
    D->Button1->Click();
  });
  WhenShown<TTransWnd>([&](TTransWnd* D) {
    EXPECT_EQ(D->STEdit->Text(), "ORDERS");
    EXPECT_EQ(D->TTEdit->Text(), "STOCK");
    EXPECT_EQ(D->SourceComBo->Text(), "ITEM + QTY");
    // OK with nothing to seek: 104/267, the dialog stays.
    D->okBtn->Click();
    EXPECT_EQ(Boxes.Texts.back(), "SeekFields Not selected!");
    EXPECT_NE(D->ModalResult(), mrOk);
    // The rows are ONO, CODE, ITEM and QTY. Selecting 3 before 1 shows that the move follows the
    // list order and not the order of selection: CODE comes before QTY.
    D->AFMemo->SetSelected(3, true);
    D->AFMemo->SetSelected(1, true);
    D->MoveToSeek();
    EXPECT_EQ(StringsOf(D->SFMemo->Items()), (std::vector<std::string>{"CODE", "QTY"}));
    // CODE goes back to the end of the remaining ONO, ITEM, not to its old place before ITEM. This
    // differs from the relation dialog, where the full list's order returns.
    D->SFMemo->SetSelected(0, true);
    D->MoveFromSeek();
    EXPECT_EQ(StringsOf(D->AFMemo->Items()), (std::vector<std::string>{"ONO", "ITEM", "CODE"}))
        << "\"<\" appends at the end";
    // The seek list is filled directly, so the first check passes and the next OK reaches the
    // check of the target field.
    D->SFMemo->Items()->Clear();
    D->SFMemo->Items()->Add("ITEM");
    D->TFComBo->SetItemIndex(-1);
    D->okBtn->Click();
    EXPECT_EQ(Boxes.Texts.back(), "Target Field Not Selected.");
    D->TFComBo->SetItemIndex(D->TFComBo->Items()->IndexOf("ONHAND"));
    // Entry 1 of the mode box stores tmDec, entry 2 tmReplace, as the two results below show.
    D->TM->SetItemIndex(1);
    D->okBtn->Click();
  });
  // Rows 2 and 3 of B's list are ITEM and QTY, joined with " + " as the starting source
  // expression.
  Drop(C, WB, {2, 3}, WS, false);
  auto Trs = Components<TQXTransAction>();
  ASSERT_EQ(Trs.size(), 1u);
  // The name is made of Trans and the names of the source and target tables, B and S. The dialog
  // itself showed their file names, ORDERS and STOCK.
  EXPECT_EQ(Trs[0]->Name(), "TransBS");
  EXPECT_EQ(Trs[0]->SeekFieldNames(), (std::vector<std::string>{"ITEM"}));
  EXPECT_EQ(Trs[0]->SourceExp, "ITEM + QTY");
  EXPECT_EQ(Trs[0]->TargetField, "ONHAND");
  EXPECT_EQ(Trs[0]->TransActionMode, tmDec);
  EXPECT_EQ(Trs[0]->SourceTable(), B);
  EXPECT_EQ(Trs[0]->TargetTableOf(), S);
  ASSERT_EQ(WS->TransLineCount(), 1);

  // Editing the transaction: the dialog shows what it holds; OK writes the new mode, and the
  // line's picture follows it.
  TQXTransLine* TLine = WS->TransLine(0);
  WhenShown<TTransWnd>([](TTransWnd* D) {
    EXPECT_EQ(StringsOf(D->SFMemo->Items()), (std::vector<std::string>{"ITEM"}));
    EXPECT_EQ(StringsOf(D->AFMemo->Items()), (std::vector<std::string>{"ONO", "CODE", "QTY"}))
        << "less the seek fields";
    EXPECT_EQ(D->SourceComBo->Text(), "ITEM + QTY");
    EXPECT_EQ(D->TFComBo->Text(), "ONHAND");
    EXPECT_EQ(D->TransMode(), tmDec);
    D->TM->SetItemIndex(2);
    D->SourceComBo->SetText("QTY");
    D->okBtn->Click();
  });
  C->EditTransaction(TLine);
  EXPECT_EQ(Trs[0]->TransActionMode, tmReplace);
  EXPECT_EQ(Trs[0]->SourceExp, "QTY");
  // The picture name is checked after a repaint, so that the line has been drawn with the new
  // mode.
  TLine->Repaint();
  dbwtest::Settle();
  EXPECT_EQ(TLine->PictureName(), "TRANSRPL");

  // A cancelled chooser makes nothing.
  WhenShown<qxsdw::TRelORTraWnd>([](qxsdw::TRelORTraWnd* D) { D->Button2->Click(); });
  Drop(C, WA, {0}, WS, false);
  EXPECT_EQ(Components<TQXTransAction>().size(), 1u);

  // Clicking the relation line selects it, a second click unselects it; its delete asks first.
  TRelLine* Line = WA->FindRelLineTo(WB);
  C->RelLineClicked(Line, mbLeft, {}, 0, 0);
  EXPECT_EQ(C->SelectedRelLine(), Line);
  // A selected line and a current table window exclude each other: selecting the line leaves no
  // table current.
  EXPECT_EQ(C->CurrentTableWnd(), nullptr);
  C->RelLineClicked(Line, mbLeft, {}, 0, 0);
  EXPECT_EQ(C->SelectedRelLine(), nullptr);
  // The third click selects the line again, because the delete command works on the selected line.
  C->RelLineClicked(Line, mbLeft, {}, 0, 0);
  // The answer No must leave the relation alone and the line selected, so that the second attempt
  // with Yes works without another click.
  Boxes.Answer = false;
  C->DeleteRelationClick(C);
  EXPECT_EQ(Components<TQXRelation>().size(), 1u) << "No keeps it";
  Boxes.Answer = true;
  C->DeleteRelationClick(C);
  EXPECT_TRUE(Components<TQXRelation>().empty());
  EXPECT_EQ(WA->FindRelLineTo(WB), nullptr);
  EXPECT_EQ(B->MasterTable(), nullptr);
}

TEST_F(Container, ADetailLosingItsIndexLosesItsRelationsAndTheTransactionsTowardsIt) {
  TQXTable* A = AddTable("A", "CUSTOMER", "CODE", 1);
  TQXTable* B = AddTable("B", "ORDERS", "CODE", 2);
  auto* R = NewObject<TQXRelation>(Form);
  R->SetFieldExp("CODE");
  R->SetRelmode(rel1toM);
  R->SetSelfTable(A);
  R->SetRelTable(B);
  // The transaction goes towards B as well, so it too depends on B having an index to seek with.
  auto* T = NewObject<TQXTransAction>(Form);
  T->SetSourceTable(A);
  T->SetTargetTable(B);
  T->SetSeekFieldNames({"CODE"});
  T->TargetField = "QTY";
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  // Changing to another index is harmless: the window follows it and the relation stays. Only the
  // empty index name below takes the links away.
  B->SetIndexName("ITEM");
  EXPECT_EQ(C->WindowOfTable(B)->Indexname(), "ITEM");
  EXPECT_EQ(Components<TQXRelation>().size(), 1u);
  B->SetIndexName("");
  EXPECT_EQ(C->WindowOfTable(B)->Indexname(), "");
  EXPECT_TRUE(Components<TQXRelation>().empty());
  EXPECT_TRUE(Components<TQXTransAction>().empty());
  // The lines must go with the components, otherwise the window would keep a line to a freed
  // relation.
  EXPECT_EQ(C->WindowOfTable(B)->RelLineCount(), 0);
}

TEST_F(Container, ActiveOrderTopIsAnExchangeAndCancelRestoresTheFirstOrder) {
  // All four tables have area 0, so their order comes from the form's data set list and not from
  // work areas.
  for (const char* N : {"A", "B", "C", "D"}) AddTable(N, "STOCK", "", 0)->SetArea(0);
  TRelMainWnd* Cont = Open();
  ASSERT_NE(Cont, nullptr);
  EXPECT_TRUE(Cont->ActiveOrder->Visible()) << "offered in the Table menu";
  // Reads the order from the form itself on each call, so changes made while the dialog is open
  // are seen too.
  auto Order = [&] {
    std::string S;
    for (int I = 0; I < Form->DataSetOrder()->Count(); ++I)
      S += static_cast<TQXDataset*>(Form->DataSetOrder()->Get(I))->Name();
    return S;
  };
  ASSERT_EQ(Order(), "ABCD");
  WhenShown<TActiveOrderFrm>([&](TActiveOrderFrm* D) {
    EXPECT_EQ(D->Caption(), "Dataset Active order Setting:");
    // Top swaps the selected entry with the first one and does not shift the others: ABCD with C
    // selected becomes CBAD, where a shift would give CABD.
    D->lbxDataSet->SetItemIndex(2);
    D->btnTop->Click();
    EXPECT_EQ(StringsOf(D->lbxDataSet->Items()), (std::vector<std::string>{"C", "B", "A", "D"}));
    EXPECT_EQ(Order(), "CBAD") << "the form follows at once";
    EXPECT_EQ(D->lbxDataSet->ItemIndex(), 0);
    D->btnPrev->Click();
    EXPECT_EQ(Order(), "CBAD") << "Prev on the first changes nothing";
    D->lbxDataSet->SetItemIndex(3);
    D->btnNext->Click();
    EXPECT_EQ(Order(), "CBAD") << "Next on the last changes nothing";
    // Bottom is an exchange as well: in CBAD entry 1 is B, which changes places with the last
    // entry D, giving CDAB.
    D->lbxDataSet->SetItemIndex(1);
    D->btnBottom->Click();
    EXPECT_EQ(Order(), "CDAB");
    D->btnCancel->Click();
  });
  Cont->ActiveOrder->Click();
  EXPECT_EQ(Order(), "ABCD") << "Cancel puts the first order back";
  WhenShown<TActiveOrderFrm>([&](TActiveOrderFrm* D) {
    // Prev moves D from place 3 to 2, turning ABCD into ABDC. The drag of entry 0 onto entry 1
    // then makes BADC.
    D->lbxDataSet->SetItemIndex(3);
    D->btnPrev->Click();
    // An entry dragged onto another exchanges the two; over itself or from elsewhere it is refused.
    TListBox* L = D->lbxDataSet;
    L->SetItemIndex(0);
    // Asks the list's own drag handler about a point just inside the given row. Accept starts
    // true, so a refusal has to be written by the handler.
    auto Over = [&](TObject* Source, int Row) {
      const TRect R = L->ItemRect(Row);
      bool Accept = true;
      L->OnDragOver(L, Source, R.Left + 5, R.Top + 2, dsDragMove, Accept);
      return Accept;
    };
    EXPECT_FALSE(Over(L, 0));
    EXPECT_FALSE(Over(D->btnOK, 1));
    EXPECT_TRUE(Over(L, 1));
    const TRect R = L->ItemRect(1);
    L->OnDragDrop(L, L, R.Left + 5, R.Top + 2);
    EXPECT_EQ(StringsOf(L->Items()), (std::vector<std::string>{"B", "A", "D", "C"}));
    D->btnOK->Click();
  });
  Cont->ActiveOrder->Click();
  EXPECT_EQ(Order(), "BADC");
  ASSERT_NE(Form->FindComponent("D"), nullptr);
  // The active order counts from zero: D stands third in BADC and reports 2.
  EXPECT_EQ(static_cast<TQXDataset*>(Form->FindComponent("D"))->GetActiveOrder(), 2);
}

TEST_F(Container, QueriesAreLinkedByTheirTitlePanelsAndCyclesAreRefused) {
  // A query needs a name here because the relation's name is built from the names of its two
  // queries.
  auto Query = [&](const char* Name) {
    auto* Q = NewObject<TQXSQL>(Form);
    Q->SetName(Name);
    Q->SetDataSetType(QXBDEServerName);
    Q->SetDatabaseName(Db);
    return Q;
  };
  TQXSQL* QA = Query("A");
  TQXSQL* QB = Query("B");
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  qxsdw::TSqlListWnd* WA = C->WindowOfQuery(QA);
  qxsdw::TSqlListWnd* WB = C->WindowOfQuery(QB);
  ASSERT_TRUE(WA && WB);
  EXPECT_EQ(WA->BoundsRect(), Rect(0, 0, 80, 110)) << "no stored size: the top left corner";
  EXPECT_EQ(C->CurrentSQLWnd(), WA);
  TDialogRecorder Boxes;
  // LinkQueries asks before it makes anything, so No must return false and leave the form without
  // a relation.
  Boxes.Answer = false;
  EXPECT_FALSE(C->LinkQueries(WA, WB));
  EXPECT_TRUE(Components<TQXSQLRelation>().empty()) << "No makes nothing";
  Boxes.Answer = true;
  EXPECT_TRUE(C->LinkQueries(WA, WB));
  auto Links = Components<TQXSQLRelation>();
  ASSERT_EQ(Links.size(), 1u);
  EXPECT_EQ(Links[0]->Name(), "SQLRELAB");
  // The first argument of LinkQueries becomes the active query, the second the passive one.
  EXPECT_EQ(Links[0]->ActiveSQL(), QA);
  EXPECT_EQ(Links[0]->PassiveSQL(), QB);
  Boxes.Texts.clear();
  // The question comes before the cycle check, so with Yes as the answer both texts are recorded,
  // in that order.
  EXPECT_FALSE(C->LinkQueries(WB, WA));
  EXPECT_EQ(Boxes.Texts, (std::vector<std::string>{"Are you Sure?", "CirCle SQL Relation, Fail"}));
  EXPECT_EQ(Components<TQXSQLRelation>().size(), 1u);
  // A name the form holds already: the new relation takes a numbered one.
  TQXSQL* QC = Query("C");
  // The container was opened before this query existed, so its window is added by hand.
  C->AddSQLWindow(QC, false);
  auto* Clash = NewObject<TQXTable>(Form);
  Clash->SetName("SQLRELAC");
  EXPECT_TRUE(C->LinkQueries(C->WindowOfQuery(QA), C->WindowOfQuery(QC)));
  EXPECT_NE(Form->FindComponent("SQLRELAC0"), nullptr);

  // The line of A to B: a click selects it, its menu disables and enables the relation, Delete
  // asks and removes it with its line.
  qxsdw::TSQLRelLine* Line = nullptr;
  // Two lines are on the page by now, A to B and A to C, so the right one is found by its
  // relation.
  for (auto* L : Controls<qxsdw::TSQLRelLine>(C->SqlScreen))
    if (L->Relation() == Links[0]) Line = L;
  ASSERT_NE(Line, nullptr);
  C->SQLRelLineClicked(Line, mbLeft, {}, 0, 0);
  EXPECT_EQ(C->SelectedSQLRelLine(), Line);
  EXPECT_EQ(C->CurrentSQLWnd(), nullptr);
  // The command switches the relation of the selected line, so calling it twice brings back the
  // enabled state.
  C->SQLRelEnableClick(C);
  EXPECT_FALSE(Links[0]->Enabled());
  C->SQLRelEnableClick(C);
  EXPECT_TRUE(Links[0]->Enabled());
  C->DeleteSQLRelationClick(C);
  // Looked up by name, because Links[0] points to a freed relation after the delete.
  EXPECT_EQ(Form->FindComponent("SQLRELAB"), nullptr);
  EXPECT_EQ(C->SelectedSQLRelLine(), nullptr);
  // The line left is the one from A to C.
  EXPECT_EQ(Controls<qxsdw::TSQLRelLine>(C->SqlScreen).size(), 1u);
  EXPECT_FALSE(WA->IsLinkedTo(WB));

  // Browsing a closed query is refused.
  C->PageControl1->SetActivePage(C->SQlSheet);
  // The change handler is called by hand after the page is set from code; it switches the Table
  // commands off and the SQL commands on.
  C->PageControl1Change(C);
  EXPECT_FALSE(C->TableAdd->Enabled());
  EXPECT_TRUE(C->SQLAdd->Enabled());
  EXPECT_EQ(C->SQLActive->Caption(), "Active(&C)");
  Boxes.Texts.clear();
  C->SelectSQLWnd(WA);
  C->SQLBrowseClick(C);
  EXPECT_EQ(Boxes.Texts, (std::vector<std::string>{"Sorry,Cann't Browse While Inactive!"}));
}

TEST_F(Container, SqlCommandsAddDesignOpenBrowseAndDeleteQueries) {
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  C->PageControl1->SetActivePage(C->SQlSheet);
  C->PageControl1Change(C);
  TDialogRecorder Boxes;
  // Add opens two dialogs in turn, the choice of a database and then the SQL designer, so the
  // steps for both are prepared before the click.
  auto Add = [&](bool Ok) {
    WhenShown<TChooseDBWnd>([this](TChooseDBWnd* D) {
      D->DataBaseBox->SetText(Db);
      D->BitBtn1->Click();
    });
    // Ok is captured by value; the text is entered in either case, so Cancel has to throw away a
    // query that was already filled in.
    WhenShown<qxsdw::TSQLWND>([Ok](qxsdw::TSQLWND* D) {
      D->Editor()->SetText("SELECT * FROM CUSTOMER");
      if (Ok)
        D->OKClick(D);
      else
        D->CancelClick(D);
    });
    C->SQLAdd->Click();
  };
  // Cancelling the SQL designer after Add leaves no query on the form.
  Add(false);
  EXPECT_TRUE(Components<TQXSQL>().empty());
  Add(true);
  auto Queries = Components<TQXSQL>();
  ASSERT_EQ(Queries.size(), 1u);
  TQXSQL* Q = Queries[0];
  EXPECT_EQ(Q->DatabaseName(), Db);
  // The text is searched for and not compared whole, since the stored list may end it with a line
  // break.
  EXPECT_NE(Q->SQLExpression()->Text().find("SELECT * FROM CUSTOMER"), std::string::npos);
  qxsdw::TSqlListWnd* W = C->WindowOfQuery(Q);
  ASSERT_NE(W, nullptr);
  C->SelectSQLWnd(W);

  // Active opens the query and its window lists its fields; Browse then shows it.
  C->SQLActiveClick(C);
  ASSERT_TRUE(Q->Active());
  // SELECT * on CUSTOMER gives its three fields, CODE, NAME and CITY; they are listed once the
  // query is open.
  EXPECT_EQ(W->ListBox()->Items()->Count(), 3);
  EXPECT_EQ(C->SQLActive->Caption(), "Inctive(&C)");
  C->SQLBrowseClick(C);
  ASSERT_NE(qxsdw::SharedBrowseWindow(), nullptr);
  EXPECT_EQ(qxsdw::SharedBrowseWindow()->DataSet(), Q);
  // The browse window is shared and would outlive this test, so it is freed before the query is
  // closed and deleted.
  qxsdw::SharedBrowseWindow()->Free();
  // The same command closes an open query, and its caption changes with the state.
  C->SQLActiveClick(C);
  EXPECT_FALSE(Q->Active());
  EXPECT_EQ(C->SQLActive->Caption(), "Active(&C)");

  // Delete asks, then the query goes with its window.
  C->SQLDeleteClick(C);
  EXPECT_EQ(Boxes.Texts.back(), "Are you sure?");
  EXPECT_TRUE(Components<TQXSQL>().empty());
  EXPECT_EQ(C->CurrentSQLWnd(), nullptr);
  EXPECT_TRUE(Controls<qxsdw::TSqlListWnd>(C->SqlScreen).empty());
}

TEST_F(Container, TheTableMenuBrowsesAndViewsTheCurrentTable) {
  TQXTable* Customer = AddTable("CUSTOMER", "CUSTOMER", "CODE", 1);
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  EXPECT_TRUE(C->TableBrowse->Enabled());
  EXPECT_TRUE(C->TableView->Enabled());
  C->TableBrowse->Click();
  ASSERT_NE(BrowseWindow(), nullptr);
  EXPECT_EQ(BrowseWindow()->DataSet(), Customer);
  // Freed here because the browse window is separate from the container and still shows the form's
  // table.
  BrowseWindow()->Free();
  // The structure viewer is modal, so its steps are set before the click and must end by closing
  // it.
  WhenShown<TViewForm>([Customer](TViewForm* V) {
    EXPECT_EQ(V->DataSet, Customer);
    // Row 0 of the grid is the header, so row 3 is the third field, CITY, after CODE and NAME.
    EXPECT_EQ(V->StringGrid1->Cells(0, 3), "CITY");
    V->BitBtn2->Click();
  });
  C->TableView->Click();
  // With no table window current the commands are off.
  C->RelLineClicked(nullptr, mbLeft, {}, 0, 0);
  C->PageControl1->SetActivePage(C->SQlSheet);
  C->PageControl1Change(C);
  EXPECT_FALSE(C->TableBrowse->Enabled());
  EXPECT_FALSE(C->TableAdd->Enabled());
}

TEST_F(Container, LeavingDesignClosesTheContainer) {
  AddTable("A", "CUSTOMER", "CODE", 1);
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  // Sends the state change straight to the window, with ssDesign in the low word and ssRun in the
  // high word, so the test need not switch the whole product.
  C->Perform(qxfw::QXM_STATECHANGE, 1, MAKELPARAM(qxfw::ssDesign, qxfw::ssRun));
  dbwtest::Settle();
  // The product's record, the window library's record and the form's own pointer must all be
  // cleared, or a later opening could reach a freed window.
  EXPECT_EQ(qxproduct::DatabaseContainerWindow(), nullptr);
  EXPECT_EQ(DatabaseContainer(), nullptr);
  EXPECT_EQ(Form->ContainerWindow(), nullptr);
}

TEST_F(Container, TheSavedFormKeepsEveryLinkTheContainerShowsItAgainAndTheDetailFollows) {
  TQXTable* A = AddTable("CUSTOMER", "CUSTOMER", "CODE", 1);
  TQXTable* B = AddTable("ORDERS", "ORDERS", "CODE", 2);
  TQXTable* S = AddTable("STOCK", "STOCK", "ITEM", 3);
  TRelMainWnd* C = Open();
  ASSERT_NE(C, nullptr);
  TDialogRecorder Boxes;
  // CODE chosen in the master's list: the dialog starts with it as the relation's field.
  TListWnd* WA = C->WindowOfTable(A);
  WA->FieldList->SetSelected(0, true);
  WhenShown<TModeWnd>([](TModeWnd* D) {
    EXPECT_EQ(D->RelFields(), (std::vector<std::string>{"CODE"}));
    D->SetMode(rel1toM);
    D->OKBtn->Click();
  });
  // Called directly instead of through a drop, so no chooser appears and only the relation dialog
  // needs steps.
  ASSERT_TRUE(C->CreateRelation(WA, C->WindowOfTable(B), WA->FieldList));
  TRelLine* Line = WA->FindRelLineTo(C->WindowOfTable(B));
  ASSERT_NE(Line, nullptr);
  EXPECT_EQ(Line->Relation()->FieldExp(), "CODE");
  // Editing: "M to 1" and back, Cancel leaves it.
  WhenShown<TModeWnd>([](TModeWnd* D) {
    EXPECT_EQ(D->Mode(), rel1toM);
    EXPECT_EQ(D->RelFields(), (std::vector<std::string>{"CODE"}));
    EXPECT_EQ(D->Fields(), (std::vector<std::string>{"NAME", "CITY"}));
    // The mode is changed before Cancel, so the check after EditRelation proves that the dialog's
    // changes are not written to the relation.
    D->SetMode(relMto1);
    D->CancelBtn->Click();
  });
  C->EditRelation(Line);
  EXPECT_EQ(Line->Relation()->Relmode(), rel1toM);
  WhenShown<TTransWnd>([](TTransWnd* D) {
    // The seek field is put straight into the list, as the moving of fields is tested with the
    // drops.
    D->SFMemo->Items()->Add("ITEM");
    D->SourceComBo->SetText("QTY");
    D->TFComBo->SetItemIndex(D->TFComBo->Items()->IndexOf("ONHAND"));
    D->okBtn->Click();
  });
  ASSERT_TRUE(C->CreateTransaction(C->WindowOfTable(B), C->WindowOfTable(S)));
  // This place has to travel from the window into the table's ListRect, then through the stored
  // image and back into a new window.
  C->WindowOfTable(S)->SetBounds(300, 50, 100, 140);
  // Two queries linked on the SQL page.
  for (const char* Name : {"QA", "QB"}) {
    auto* Q = NewObject<TQXSQL>(Form);
    Q->SetName(Name);
    Q->SetDataSetType(QXBDEServerName);
    Q->SetDatabaseName(Db);
    Q->SQLExpression()->SetText("SELECT * FROM CUSTOMER");
    C->AddSQLWindow(Q, false);
  }
  Boxes.Answer = true;
  ASSERT_TRUE(C->LinkQueries(C->WindowOfQuery(dynamic_cast<TQXSQL*>(Form->FindComponent("QA"))),
                             C->WindowOfQuery(dynamic_cast<TQXSQL*>(Form->FindComponent("QB")))));
  // The container is closed before the form is written, so the image must get the links and places
  // from the form's components alone.
  C->Free();

  TMemoryStream Image;
  WriteComponentToStream(&Image, Form);
  // Free Pascal's converter reads the image: every link component with its fields.
  if (qx::test::FpcInstalled()) {
    std::string Text;
    ASSERT_TRUE(qx::test::FpcComponentText(Scratch.Path(), Image.Memory(), size_t(Image.Size()), Text)) << Text;
    for (const char* Piece :
         {"object CUSTOMER: TQXTable", "object ORDERS: TQXTable", "object STOCK: TQXTable",
          "object RELCUSTOMERORDERS: TQXRelation", "SelfTable = CUSTOMER", "RelTable = ORDERS", "FieldExp = 'CODE'",
          "Relmode = rel1toM", "object TransORDERSSTOCK: TQXTransAction", "SourceTable = ORDERS", "TargetTable = STOCK",
          "SourceExp = 'QTY'", "TargetField = 'ONHAND'", "'ITEM'", "object QA: TQXSQL", "object QB: TQXSQL",
          "'SELECT * FROM CUSTOMER'", "object SQLRELQAQB: TQXSQLRelation", "ActiveSQL = QA", "PassiveSQL = QB"})
      EXPECT_NE(Text.find(Piece), std::string::npos) << Piece << "\n" << Text;
  }
  // The old form takes its components with it, so A, B, S and the other pointers from above must
  // not be used from here on. They are looked up again by name in the new form.
  Form->Free();
  Form = nullptr;
  // Writing left the stream at its end; reading has to start from the beginning.
  Image.SetPosition(0);
  Form = new TReadBackForm(Application);
  ReadComponentFromStream(&Image, Form);
  auto* A2 = dynamic_cast<TQXTable*>(Form->FindComponent("CUSTOMER"));
  auto* B2 = dynamic_cast<TQXTable*>(Form->FindComponent("ORDERS"));
  auto* S2 = dynamic_cast<TQXTable*>(Form->FindComponent("STOCK"));
  auto* R2 = dynamic_cast<TQXRelation*>(Form->FindComponent("RELCUSTOMERORDERS"));
  auto* T2 = dynamic_cast<TQXTransAction*>(Form->FindComponent("TransORDERSSTOCK"));
  ASSERT_TRUE(A2 && B2 && S2 && R2 && T2);
  // The references must lead to the new form's own components, which shows that the stored names
  // were resolved again.
  EXPECT_EQ(R2->SelfTable(), A2);
  EXPECT_EQ(R2->RelTable(), B2);
  EXPECT_EQ(R2->FieldExp(), "CODE");
  EXPECT_EQ(R2->Relmode(), rel1toM);
  EXPECT_EQ(T2->SourceTable(), B2);
  EXPECT_EQ(T2->TargetTableOf(), S2);
  EXPECT_EQ(T2->TargetField, "ONHAND");
  EXPECT_EQ(T2->SourceExp, "QTY");
  EXPECT_EQ(S2->ListRect[0], 300);
  EXPECT_EQ(S2->ListRect[2], 100);
  auto* L2 = dynamic_cast<TQXSQLRelation*>(Form->FindComponent("SQLRELQAQB"));
  ASSERT_NE(L2, nullptr);
  EXPECT_EQ(L2->ActiveSQL(), Form->FindComponent("QA"));
  EXPECT_EQ(L2->PassiveSQL(), Form->FindComponent("QB"));

  // The container shows it all again, the stored places kept.
  TRelMainWnd* C2 = Open();
  ASSERT_NE(C2, nullptr);
  // Left 300 plus width 100 gives 400, and top 50 plus height 140 gives 190.
  EXPECT_EQ(C2->WindowOfTable(S2)->BoundsRect(), Rect(300, 50, 400, 190));
  ASSERT_NE(C2->WindowOfTable(A2)->FindRelLineTo(C2->WindowOfTable(B2)), nullptr);
  EXPECT_EQ(C2->WindowOfTable(S2)->TransLineCount(), 1);
  auto* QA2 = dynamic_cast<TQXSQL*>(Form->FindComponent("QA"));
  auto* QB2 = dynamic_cast<TQXSQL*>(Form->FindComponent("QB"));
  ASSERT_TRUE(QA2 && QB2 && C2->WindowOfQuery(QA2) && C2->WindowOfQuery(QB2));
  EXPECT_TRUE(C2->WindowOfQuery(QA2)->IsLinkedTo(C2->WindowOfQuery(QB2)));

  // At run time the detail follows its master.
  for (TQXTable* T : {A2, B2, S2})
    if (!T->Active()) T->Open();
  // The detail is read through its index on CODE, the field of the relation.
  B2->SetIndexName("CODE");
  A2->First();
  std::vector<int> Seen;
  // The loop sees only the orders of the master's current row: 1 and 2 for the first customer, and
  // 3 alone after the master moves on.
  for (B2->First(); !B2->Eof(); B2->Next()) Seen.push_back(B2->FieldByName("ONO")->AsInteger());
  EXPECT_EQ(Seen, (std::vector<int>{1, 2}));
  A2->Next();
  // Seen is emptied so that the second list shows the second customer's orders alone.
  Seen.clear();
  for (B2->First(); !B2->Eof(); B2->Next()) Seen.push_back(B2->FieldByName("ONO")->AsInteger());
  EXPECT_EQ(Seen, (std::vector<int>{3}));
}

} // namespace
