// The data layer's editor windows, driven offscreen through their controls:
// what they list when they open, what OK writes back, what Cancel leaves alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include "../../platform/db/tests/sqltestutil.h"
#include "data/qxdbeditors.h"
#include "data/qxdisplayfields.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "data/qxtableview.h"
#include "datatestutil.h"
#include "dialogdrive.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "ui/stdctrls.h"

using namespace qxdatatest;
using fwtest::WhenShown;

namespace {

// Attached to the host form as its designer. Changes counts the Modified calls, which lets a test
// tell an edit that was stored from one that was cancelled. IsDesignMsg returns false, so no
// message is claimed for design work.
struct TCountingDesigner : IDesignerHook {
  int Changes = 0;
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override { ++Changes; }
};

// Copies the strings out of the control, so the result can still be compared after the window that
// owned the list is gone.
std::vector<std::string> Items(TStrings* S) {
  std::vector<std::string> R;
  for (int I = 0; I < S->Count(); ++I) R.push_back(S->Get(I));
  return R;
}

std::vector<std::string> Items(TListBox* L) { return Items(L->Items()); }

// The grid's rows below the titles as "field|expression|mode text|mode number".
std::vector<std::string> Rows(TSysDefWnd* W) {
  // Row 0 holds the titles, so reading starts at row 1. An empty row reads as "|||-1": three empty
  // cells, and -1 from ModeOf for no mode.
  std::vector<std::string> R;
  TStringGrid* G = W->StringGrid1;
  for (int Row = 1; Row < G->RowCount(); ++Row)
    R.push_back(G->Cells(0, Row) + "|" + G->Cells(1, Row) + "|" + G->Cells(2, Row) + "|" +
                std::to_string(W->ModeOf(Row)));
  return R;
}

// A mouse click in the middle of a cell.
void ClickCell(TCustomGrid* G, int ACol, int ARow) {
  // The rectangle is in the grid's own coordinates, and its middle goes into the message: a cell
  // from 10 to 50 across is hit at x = 30. A cell scrolled out of view has no width and fails
  // here. The assertion leaves just this helper, so the calling test runs on after the failure.
  const TRect R = G->CellRect(ACol, ARow);
  ASSERT_GT(R.Width(), 0) << "cell " << ACol << "," << ARow << " is not in view";
  const LPARAM At = MAKELPARAM((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  G->Perform(WM_LBUTTONDOWN, MK_LBUTTON, At);
  G->Perform(WM_LBUTTONUP, 0, At);
}

// Sets index and text but does not touch the grid. The choice reaches the cell later, when the
// cell is left or OK is clicked. A text that is not in the list fails the test instead of choosing
// nothing.
void Choose(TComboBox* C, const std::string& Text) {
  const int I = C->Items()->IndexOf(Text);
  ASSERT_GE(I, 0) << Text;
  C->SetItemIndex(I);
  C->SetComboText(Text);
}

} // namespace

// A closed table's fields are not there; the editors list an open one's.
class EditorCase : public DataSetCase {
 protected:
  // The base set-up comes first because MakeOrders and Db depend on it. The dialog hook answers
  // each request with a default answer and keeps its text in Shown, so a warning cannot halt the
  // run waiting for a user.
  void SetUp() override {
    DataSetCase::SetUp();
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      Shown.push_back(R.text);
      return qxfw::TDialogAnswer{};
    });
    MakeOrders("ORDERS");
    Host = new TForm(nullptr, 0);
    Host->SetDesigner(&Designer);
    // The table belongs to Host, so freeing Host in TearDown frees it as well. Components the
    // tests create with Host as owner go the same way.
    Table = NewObject<TTestTable>(Host);
    Table->SetDataSetType(kTestServer);
    Table->SetDatabaseName(Db);
    Table->SetTableName("ORDERS");
    Table->Open();
  }
  // The designer is detached before the form is freed, so freeing the components cannot call back
  // into it. The hook captures this fixture and must be cleared before the fixture is destroyed.
  void TearDown() override {
    Host->SetDesigner(nullptr);
    Host->Free();
    qxfw::SetDialogTestHook(nullptr);
    DataSetCase::TearDown();
  }
  void SetDefaults(std::vector<std::string> Fields, std::vector<std::string> Exps, std::vector<std::string> Modes) {
    Table->SDFields()->Clear();
    Table->SDExps()->Clear();
    Table->SDModes()->Clear();
    for (auto& F : Fields) Table->SDFields()->Add(F);
    for (auto& E : Exps) Table->SDExps()->Add(E);
    for (auto& M : Modes) Table->SDModes()->Add(M);
  }
  // Walks by the number of fields and reads the other two lists at the same index, so it relies on
  // the editor keeping all three equally long.
  std::vector<std::string> Defaults() const {
    std::vector<std::string> R;
    for (int I = 0; I < Table->SDFields()->Count(); ++I)
      R.push_back(Table->SDFields()->Get(I) + "|" + Table->SDExps()->Get(I) + "|" + Table->SDModes()->Get(I));
    return R;
  }
  // Runs the default-value editor with Act inside its window.
  void EditDefaults(std::function<void(TSysDefWnd*)> Act) {
    // The editor is built for one selected component, and entry 0 is that component. The inspector
    // would do the same when a single table is selected.
    TSDPropertyEditor E(1);
    E.SetPropEntry(0, Table, GetPropInfo(Table, "SystemDefault"));
    EXPECT_EQ(E.GetValue(), "(Default)");
    EXPECT_EQ(E.GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
    // Registered before Edit, because Edit does not return until the window is closed. Act
    // therefore has to click OK or Cancel itself, or the test never gets past Edit.
    WhenShown<TSysDefWnd>(std::move(Act));
    E.Edit();
  }

  // A plain member that Host points to through SetDesigner, so it has to outlive that link.
  // TearDown cuts the link first.
  TCountingDesigner Designer;
  TForm* Host = nullptr;
  TTestTable* Table = nullptr;
  std::vector<std::string> Shown;
};

// Walks one session through the window: change a mode, fill the empty row, add another, then OK.
// What the window showed is copied into locals, because the window is gone when they are compared.
TEST_P(EditorCase, DefaultValueWindowListsTheDefaultsAndOkRewritesThem) {
  // A mode that is no number shows as Both.
  SetDefaults({"NAME", "QTY"}, {"'x'", "QTY+1"}, {"0", "odd"});
  std::vector<std::string> Opened, FieldChoices, ModeChoices;
  std::string Caption, Titles;
  EditDefaults([&](TSysDefWnd* W) {
    Caption = W->Caption();
    TStringGrid* G = W->StringGrid1;
    Titles = G->Cells(0, 0) + "/" + G->Cells(1, 0) + "/" + G->Cells(2, 0);
    Opened = Rows(W);
    // The combo box is one shared control that is moved over the cell being edited. It is hidden
    // until a field or mode cell is clicked, and hidden again over an expression cell.
    EXPECT_FALSE(W->ComboBox1->Visible());
    // The mode of the first row becomes Update through the combo box.
    ClickCell(G, 2, 1);
    EXPECT_TRUE(W->ComboBox1->Visible());
    ModeChoices = Items(W->ComboBox1->Items());
    EXPECT_EQ(W->ComboBox1->ItemIndex(), 0) << "the cell's own mode is chosen";
    // The choice is still just in the combo box here. The click on another cell below is what
    // carries it into the grid.
    Choose(W->ComboBox1, "Update");
    // The empty last row: a field from the table's names, then an expression typed in the grid.
    ClickCell(G, 0, 3);
    EXPECT_EQ(G->Cells(2, 1), "Update") << "leaving the cell wrote the choice";
    EXPECT_EQ(W->ModeOf(1), 1);
    FieldChoices = Items(W->ComboBox1->Items());
    EXPECT_EQ(G->Cells(2, 3), "Both") << "an empty mode starts as Both";
    Choose(W->ComboBox1, "PRICE");
    ClickCell(G, 1, 3);
    EXPECT_FALSE(W->ComboBox1->Visible());
    EXPECT_EQ(G->Cells(0, 3), "PRICE");
    // Sets the text as typing would leave it. The field name is already in this row, so the row
    // now counts as filled.
    G->SetCells(1, 3, "PRICE*2");
    // Clicking the filled last row opens a new empty one (once).
    ClickCell(G, 1, 3);
    // The grid opened with 4 rows: titles, two defaults and one empty row. The empty one is now
    // filled and one more was added, which makes 5.
    EXPECT_EQ(G->RowCount(), 5);
    EXPECT_EQ(G->Cells(0, 4), "");
    EXPECT_EQ(G->Cells(1, 4), "");
    W->Button1->Click();
  });
  EXPECT_EQ(Caption, "SystemDefault Editor");
  EXPECT_EQ(Titles, "Field/Expression/Mode");
  // Mode "0" opens as Append. "odd" is no number and opens as Both with the number 2. The closing
  // empty row has no mode and gives -1.
  EXPECT_EQ(Opened, (std::vector<std::string>{"NAME|'x'|Append|0", "QTY|QTY+1|Both|2", "|||-1"}));
  EXPECT_EQ(ModeChoices, (std::vector<std::string>{"Append", "Update", "Both"}));
  EXPECT_EQ(FieldChoices, (std::vector<std::string>{"ID", "NAME", "QTY", "PRICE", "OWNER"}));
  // Rows without a field are left out; modes are stored as numbers.
  EXPECT_EQ(Defaults(), (std::vector<std::string>{"NAME|'x'|1", "QTY|QTY+1|2", "PRICE|PRICE*2|2"}));
  // The designer is told once for the whole OK, not once per cell or list.
  EXPECT_EQ(Designer.Changes, 1);
}

// Leaves two kinds of edit pending, a combo box choice not yet written to its cell and a cell
// already overwritten, and shows that Cancel drops both without telling the designer.
TEST_P(EditorCase, DefaultValueWindowCancelChangesNothing) {
  SetDefaults({"NAME"}, {"'x'"}, {"0"});
  EditDefaults([](TSysDefWnd* W) {
    ClickCell(W->StringGrid1, 2, 1);
    Choose(W->ComboBox1, "Both");
    W->StringGrid1->SetCells(1, 1, "'changed'");
    W->Button2->Click();
  });
  EXPECT_EQ(Defaults(), (std::vector<std::string>{"NAME|'x'|0"}));
  EXPECT_EQ(Designer.Changes, 0);
}

TEST_P(EditorCase, DeleteMovesTheRowsBelowUpAndEmptiesTheOnlyRow) {
  SetDefaults({"ID", "NAME", "QTY"}, {"1", "'n'", "2"}, {"0", "1", "2"});
  std::vector<std::string> AfterDelete;
  EditDefaults([&](TSysDefWnd* W) {
    // The combo box stands over the mode of the row that goes; OK must not write it
    // into the row that moves up.
    ClickCell(W->StringGrid1, 2, 1);
    // Makes the pending choice differ from the mode of the row that moves up. If Delete let it
    // through, NAME would come out as Both (2) instead of its own Update (1).
    Choose(W->ComboBox1, "Both");
    W->Button3->Click();
    EXPECT_FALSE(W->ComboBox1->Visible());
    AfterDelete = Rows(W);
    W->Button1->Click();
  });
  // ID is gone, NAME took row 1 and QTY row 2, each with its own expression and mode, and the
  // empty row still closes the grid.
  EXPECT_EQ(AfterDelete, (std::vector<std::string>{"NAME|'n'|Update|1", "QTY|2|Both|2", "|||-1"}));
  EXPECT_EQ(Defaults(), (std::vector<std::string>{"NAME|'n'|1", "QTY|2|2"}));

  // With a single data row (no rows yet: the grid has one empty row) Delete empties it and keeps it.
  SetDefaults({}, {}, {});
  EditDefaults([&](TSysDefWnd* W) {
    W->StringGrid1->SetCells(0, 1, "ID");
    W->StringGrid1->SetCells(1, 1, "7");
    // Gives the row a mode, so that the -1 expected after Delete proves the mode was cleared along
    // with the texts.
    W->SetMode(1, 0);
    // Delete works on the grid's current row, so the row is selected first.
    W->StringGrid1->SetRow(1);
    W->Button3->Click();
    AfterDelete = Rows(W);
    W->Button1->Click();
  });
  EXPECT_EQ(AfterDelete, (std::vector<std::string>{"|||-1"}));
  // The emptied row has no field, so OK writes three empty lists.
  EXPECT_TRUE(Defaults().empty());
}

// Each case runs the dialog once from the same start, with QTY selected and the other four fields
// not. Act does the moves, Ok says which button closes the window, and Selected is the list the
// caller should hold afterwards.
TEST_P(EditorCase, DisplayFieldsDialogMovesNamesBetweenTheLists) {
  struct Case {
    const char* Name;
    std::function<void(TDisplayFieldsForm*)> Act;
    bool Ok;
    std::vector<std::string> Selected;
  } Cases[] = {
      {"> without a choice takes the first name",
       [](TDisplayFieldsForm* F) { F->btnSelect->Click(); },
       true,
       {"QTY", "ID"}},
      {"so does a double click", [](TDisplayFieldsForm* F) { F->UnselectFields->DblClick(); }, true, {"QTY", "ID"}},
      {"> takes every chosen name",
       [](TDisplayFieldsForm* F) {
         // The positions are those of the unselected list ID, NAME, PRICE, OWNER, so 1 and 2 are
         // NAME and PRICE. They are added behind QTY in that order.
         F->UnselectFields->SetSelected(1, true);
         F->UnselectFields->SetSelected(2, true);
         F->btnSelect->Click();
       },
       true,
       {"QTY", "NAME", "PRICE"}},
      {"< and a double click move back",
       [](TDisplayFieldsForm* F) {
         // After >> the selected list is QTY, ID, NAME, PRICE, OWNER. Position 1 sends ID back,
         // then the double click with no choice made sends the first name, QTY, back. NAME, PRICE
         // and OWNER remain.
         F->btnSelectAll->Click();
         F->SelectFields->SetSelected(1, true);
         F->btnUnselect->Click();
         F->SelectFields->DblClick();
       },
       true,
       {"NAME", "PRICE", "OWNER"}},
      {">> moves all",
       [](TDisplayFieldsForm* F) { F->btnSelectAll->Click(); },
       true,
       {"QTY", "ID", "NAME", "PRICE", "OWNER"}},
      {"<< then Cancel", [](TDisplayFieldsForm* F) { F->btnUnselectAll->Click(); }, false, {"QTY"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Built anew for each case, because EditDisplayFields reads the starting choice from it and
    // writes the result back into it.
    std::vector<std::string> Selected = {"QTY"};
    std::vector<std::string> Unselected, Chosen;
    std::string Caption;
    // The lambda refers to locals of this loop pass. That holds because the call below shows and
    // closes the window before the pass ends.
    WhenShown<TDisplayFieldsForm>([&](TDisplayFieldsForm* F) {
      Caption = F->Caption();
      Unselected = Items(F->UnselectFields);
      Chosen = Items(F->SelectFields);
      EXPECT_EQ(TDisplayFieldsForm::Current(), F);
      C.Act(F);
      (C.Ok ? F->Button1 : F->Button2)->Click();
    });
    // Returns true for OK and false for Cancel. On Cancel the caller's list keeps QTY although the
    // dialog had already moved it away.
    const bool Ok = EditDisplayFields("Pick", {"ID", "NAME", "QTY", "PRICE", "OWNER"}, Selected);
    EXPECT_EQ(Caption, "Pick");
    EXPECT_EQ(Unselected, (std::vector<std::string>{"ID", "NAME", "PRICE", "OWNER"}));
    EXPECT_EQ(Chosen, (std::vector<std::string>{"QTY"}));
    EXPECT_EQ(Ok, C.Ok);
    EXPECT_EQ(Selected, C.Selected);
    EXPECT_EQ(TDisplayFieldsForm::Current(), nullptr) << "the dialog is freed after use";
  }
}

TEST_P(EditorCase, AutoLocateFieldsEditorDropsVanishedNamesAndStoresTheChoice) {
  Table->AutoLocateFields()->Add("NAME");
  // ORDERS has no field of this name. The window must not list it, and OK must not store it again.
  Table->AutoLocateFields()->Add("GONE");
  TAutoLocateFieldsProperty E(1);
  E.SetPropEntry(0, Table, GetPropInfo(Table, "AutoLocateFields"));
  ASSERT_NE(E.GetPropInfo(), nullptr) << "published, so the designer can offer it";
  EXPECT_EQ(E.GetAttributes(), (TPropertyAttributes{paDialog, paReadOnly}));
  std::string Caption, Labels, Buttons;
  std::vector<std::string> Chosen;
  WhenShown<TDisplayFieldsForm>([&](TDisplayFieldsForm* F) {
    Caption = F->Caption();
    Labels = F->SelectedFields->Caption() + "/" + F->UnselectedFileds->Caption();
    Buttons = F->Button1->Caption() + "/" + F->Button2->Caption();
    Chosen = Items(F->SelectFields);
    // Position 0 of the unselected names is ID, since NAME is already selected. It is added at the
    // end, so the stored order is NAME, ID and not the table's order.
    F->UnselectFields->SetSelected(0, true);
    F->btnSelect->Click();
    F->Button1->Click();
  });
  E.Edit();
  EXPECT_EQ(Caption, "AutoLocate Fields Setting...");
  EXPECT_EQ(Labels, "Selected Columns/Unselected Columns");
  EXPECT_EQ(Buttons, "Ok/Cancel");
  EXPECT_EQ(Chosen, (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(Items(Table->AutoLocateFields()), (std::vector<std::string>{"NAME", "ID"}));
  EXPECT_EQ(Designer.Changes, 1);

  // A second round with the same editor: everything is moved out and then cancelled. The list
  // keeps both names and the change count stays at 1 from the first round.
  WhenShown<TDisplayFieldsForm>([](TDisplayFieldsForm* F) {
    F->btnUnselectAll->Click();
    F->Button2->Click();
  });
  E.Edit();
  EXPECT_EQ(Items(Table->AutoLocateFields()), (std::vector<std::string>{"NAME", "ID"}));
  EXPECT_EQ(Designer.Changes, 1);
}

// A component with a data set and a ";"-separated list of its fields, as a lookup list has.
class TLookupHolder : public TComponent {
  QX_CLASS(TLookupHolder, TComponent)
  using TComponent::TComponent;
  // A plain reference to the table, which Host owns. The holder does not free it, and the test may
  // set it to null.
  TDataSet* FDataSet = nullptr;
  std::string FLookupDisplay;
};
// Publishing the members is what makes them reachable by name. The display-fields editor cannot
// know this class, so it has to find the data set through the published properties.
QX_BEGIN_CLASS(TLookupHolder, "EditorTest")
b.Property("DataSet", &TLookupHolder::FDataSet);
b.Property("LookupDisplay", &TLookupHolder::FLookupDisplay);
QX_END_CLASS(TLookupHolder)

TEST_P(EditorCase, DisplayFieldsTextKeepsItsOrderAndLosesVanishedNames) {
  auto* Holder = NewObject<TLookupHolder>(Host);
  Holder->FDataSet = Table;
  // Three things to sort out in one text: an order that differs from the table's, a name that is
  // no field, and a space after the separator that must not become part of the name.
  Holder->FLookupDisplay = "QTY;GONE; NAME";
  TDisplayFieldsProperty E(1);
  E.SetPropEntry(0, Holder, GetPropInfo(Holder, "LookupDisplay"));
  std::vector<std::string> Chosen, Left;
  WhenShown<TDisplayFieldsForm>([&](TDisplayFieldsForm* F) {
    Chosen = Items(F->SelectFields);
    Left = Items(F->UnselectFields);
    F->Button1->Click();
  });
  E.Edit();
  EXPECT_EQ(Chosen, (std::vector<std::string>{"QTY", "NAME"}));
  EXPECT_EQ(Left, (std::vector<std::string>{"ID", "PRICE", "OWNER"}));
  // OK without moving a name still rewrites the text: GONE and the space are dropped, while QTY
  // stays ahead of NAME.
  EXPECT_EQ(Holder->FLookupDisplay, "QTY;NAME");
  EXPECT_EQ(Designer.Changes, 1);

  // Without a data set nothing is offered; Cancel keeps the text.
  Holder->FDataSet = nullptr;
  WhenShown<TDisplayFieldsForm>([&](TDisplayFieldsForm* F) {
    Left = Items(F->UnselectFields);
    F->Button2->Click();
  });
  E.Edit();
  EXPECT_TRUE(Left.empty());
  EXPECT_EQ(Holder->FLookupDisplay, "QTY;NAME");
}

namespace {

// Builds one parameter for TQXParams::Add, which takes it over. The editor test shows the kind
// numbers at work: 1 reads as Input, 2 as Output, and 4 is a result.
std::unique_ptr<TQXParam> Param(const std::string& Name, uint8_t Type, TFieldType DataType, Variant Value) {
  auto P = std::make_unique<TQXParam>();
  P->Name = Name;
  P->ParamType = Type;
  P->DataType = DataType;
  P->Value = std::move(Value);
  return P;
}

// Reads rows 1 to 4, the four lines of a parameter: name, kind, data type and value. Row 0 is left
// out.
std::vector<std::string> Column(TStringGrid* G, int ACol) {
  std::vector<std::string> R;
  for (int Row = 1; Row <= 4; ++Row) R.push_back(G->Cells(ACol, Row));
  return R;
}

} // namespace

// Uses one parameter of each kind and drives the editor through list, grid and combo box. The
// editor works on Params itself, so results are checked there while the window is still open,
// without an OK step.
TEST_P(EditorCase, ParamsEditorShowsAndEditsTheParameters) {
  TQXParams Params;
  Params.Add(Param("CUST", 1, ftInteger, Variant(7)));
  Params.Add(Param("PAID", 3, ftBoolean, Variant(true)));
  Params.Add(Param("TOTAL", 2, ftFloat, Variant(1.5)));
  Params.Add(Param("RESULT", 4, ftInteger, Variant(0)));
  InitApplication();
  // Application is the owner, but the editor is freed by hand below, after ShowModal has returned.
  // Params is a local that the editor points to, so it must last until then.
  auto* E = new TParamsEditor(Application);
  E->Init(&Params);
  WhenShown<TParamsEditor>([&](TParamsEditor* F) {
    EXPECT_EQ(F->Caption(), "Params Editor");
    EXPECT_EQ(F->btnClose->Caption(), "&Close");
    EXPECT_EQ(Items(F->lstPM), (std::vector<std::string>{"CUST", "PAID", "TOTAL", "RESULT"}));
    TStringGrid* G = F->DataGrid;
    EXPECT_EQ(Column(G, 0), (std::vector<std::string>{"Name", "ParamType", "DataType", "Value"}));
    EXPECT_EQ(Column(G, 1), (std::vector<std::string>{"CUST", "Input", FieldTypeCaption(ftInteger), "7"}));
    // The value column takes what the title column leaves.
    EXPECT_EQ(G->ColWidths(1), G->ClientWidth() - G->ColWidths(0) - 1);
    G->SetColWidths(0, 100);
    EXPECT_EQ(G->ColWidths(1), G->ClientWidth() - 100 - 1);
    // Starts as true, so a handler that did nothing would fail the check.
    bool Can = true;
    F->DataGridSelectCell(G, 0, 2, Can);
    EXPECT_FALSE(Can) << "the titles cannot be chosen";

    // A value typed into an input parameter is kept when the cell is left.
    G->SetCol(1);
    G->SetRow(4);
    G->SetCells(1, 4, "42");
    // Moving from the value row (4) to the kind row (2) is what stores the text. SetCells alone
    // changes just the grid.
    G->SetRow(2);
    EXPECT_EQ(TQXParams::GetValueText(*Params.FindParam("CUST")), "42");
    // The kind through the combo box.
    ClickCell(G, 1, 2);
    ASSERT_TRUE(F->cmbVal->Visible());
    EXPECT_EQ(Items(F->cmbVal->Items()), (std::vector<std::string>{"Input", "Output", "InputOutput"}));
    EXPECT_EQ(F->cmbVal->ItemIndex(), 0);
    // The list counts from 0 and the kinds from 1, so index 1, Output, is stored as ParamType 2.
    // The click handler is then called directly to apply the choice.
    F->cmbVal->SetItemIndex(1);
    F->cmbValClick(F->cmbVal);
    EXPECT_EQ(Params.FindParam("CUST")->ParamType, 2);
    EXPECT_EQ(G->Cells(1, 2), "Output");

    // A boolean value through True/False.
    F->lstPM->SetItemIndex(1);
    F->lstPMClick(F->lstPM);
    ClickCell(G, 1, 4);
    ASSERT_TRUE(F->cmbVal->Visible());
    EXPECT_EQ(Items(F->cmbVal->Items()), (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(F->cmbVal->ItemIndex(), 0);
    F->cmbVal->SetItemIndex(1);
    F->cmbValClick(F->cmbVal);
    EXPECT_EQ(TQXParams::GetValueText(*Params.FindParam("PAID")), "False");

    // An output parameter keeps its value when the cell is left, but not when the grid is.
    F->lstPM->SetItemIndex(2);
    F->lstPMClick(F->lstPM);
    ClickCell(G, 1, 4);
    EXPECT_FALSE(F->cmbVal->Visible());
    EXPECT_TRUE(G->Options().Contains(goEditing));
    G->SetCells(1, 4, "9.25");
    // Leaves the value cell for the name row. TOTAL is an output parameter, so the typed 9.25
    // stays in the grid while the parameter still holds 1.5.
    G->SetRow(1);
    EXPECT_EQ(TQXParams::GetValueText(*Params.FindParam("TOTAL")), "1.5");
    G->SetRow(4);
    // Leaving the grid with the value row current stores the text that was still standing in the
    // cell.
    F->DataGridExit(G);
    EXPECT_EQ(TQXParams::GetValueText(*Params.FindParam("TOTAL")), "9.25");

    // A result parameter's kind is fixed.
    F->lstPM->SetItemIndex(3);
    F->lstPMClick(F->lstPM);
    ClickCell(G, 1, 2);
    EXPECT_FALSE(F->cmbVal->Visible());
    // The goEditing option is switched with the chosen cell: on for TOTAL's value above, off for a
    // fixed kind and for a name.
    EXPECT_FALSE(G->Options().Contains(goEditing));
    ClickCell(G, 1, 1);
    EXPECT_FALSE(G->Options().Contains(goEditing)) << "names are read-only";
    // ShowModal returns once the window closes, so this click has to be the last step.
    F->btnClose->Click();
  });
  E->ShowModal();
  E->Free();
}

// The query has two parameters, so their number cannot be the reason for refusing: the missing
// procedure name is. The warning lands in the fixture's Shown through the dialog hook.
TEST_P(EditorCase, ParamsPropertyWithoutAProcedureOnlyWarns) {
  auto* Query = NewObject<TQXSQL>(Host);
  Query->Params().Add(Param("A", 1, ftInteger, Variant(1)));
  Query->Params().Add(Param("B", 1, ftInteger, Variant(2)));
  TQXParamsProperty E(1);
  // No property description is passed. The editor gets what it needs from the query component
  // itself.
  E.SetPropEntry(0, Query, nullptr);
  EXPECT_EQ(E.GetAttributes(), TPropertyAttributes{paDialog});
  E.Edit();
  EXPECT_EQ(Shown, (std::vector<std::string>{"Please input a stored procedure name first!"}));
  EXPECT_EQ(Designer.Changes, 0);
}

TEST_P(EditorCase, ParamsIsPublishedWithTheParameterEditor) {
  auto* Query = NewObject<TQXSQL>(Host);
  Query->SetStoredProcName("proc");
  Query->Params().Add(Param("A", 1, ftInteger, Variant(1)));
  PPropInfo P = GetPropInfo(Query, "Params");
  ASSERT_NE(P, nullptr);
  // Compares addresses: the published property hands out the query's own parameter list, not a
  // copy.
  EXPECT_EQ(GetObjectProp(Query, P), &Query->Params());
  // What the inspector makes for the line, and for the query's lines as a whole.
  TPropertyEditorPtr E = CreatePropertyEditor(P, 1, nullptr, Query->ClassType());
  EXPECT_NE(dynamic_cast<TQXParamsProperty*>(E.get()), nullptr);
  // A local text that hides the fixture's list of the same name. Lines are appended to it, so a
  // second parameter line would show up in the comparison.
  std::string Shown;
  GetComponentProperties({Query}, tkAny, [&](TPropertyEditorPtr Line) {
    if (dynamic_cast<TQXParamsProperty*>(Line.get())) Shown += Line->GetName() + "=" + Line->GetValue();
  });
  EXPECT_EQ(Shown, "Params=(TParams)");
}

TEST_P(EditorCase, ParamsPropertyTakesTheProcedureNameFromTheQuery) {
  // No server chosen, so no driver: the name the query keeps is what counts.
  auto* Query = NewObject<TQXSQL>(Host);
  Query->SetStoredProcName("proc");
  Query->Params().Add(Param("A", 1, ftInteger, Variant(1)));
  Query->Params().Add(Param("B", 1, ftInteger, Variant(2)));
  TQXParamsProperty E(1);
  E.SetPropEntry(0, Query, nullptr);
  int Opened = 0;
  WhenShown<TParamsEditor>([&](TParamsEditor* F) {
    ++Opened;
    F->btnClose->Click();
  });
  E.Edit();
  EXPECT_EQ(Opened, 1);
  EXPECT_TRUE(Shown.empty());
  // Closing the window counts as one change, although nothing was edited.
  EXPECT_EQ(Designer.Changes, 1);
}

TEST_P(EditorCase, DataSetPropertiesGetTheirRegisteredEditors) {
  // Returns an owning pointer. The casts below look at it within the same expression, before the
  // temporary editor is destroyed.
  auto EditorOf = [&](const char* Name) {
    return CreatePropertyEditor(GetPropInfo(Table, Name), 1, nullptr, Table->ClassType());
  };
  EXPECT_TRUE(dynamic_cast<TSDPropertyEditor*>(EditorOf("SystemDefault").get()));
  EXPECT_TRUE(dynamic_cast<TAutoLocateFieldsProperty*>(EditorOf("AutoLocateFields").get()));
  // The counter-check: a plain text property must not pick up the default-value editor.
  EXPECT_FALSE(dynamic_cast<TSDPropertyEditor*>(EditorOf("DatabaseName").get()));
}

TEST_P(EditorCase, TableViewerIsTheInstalledOne) {
  auto* T = NewObject<TQXTable>(Host);
  // With no viewer installed the call reports false, which tells the caller that nothing was
  // shown.
  EXPECT_FALSE(ShowTableViewForm(T));
  TQXTable* Seen = nullptr;
  SetTableViewFormProc([&](TQXTable* T) { Seen = T; });
  EXPECT_TRUE(ShowTableViewForm(T));
  EXPECT_EQ(Seen, T);
  // The installed function refers to the local Seen and would outlive it, so it is removed before
  // the test ends.
  SetTableViewFormProc(nullptr);
}

TEST_P(EditorCase, DefaultValueWindowPicture) {
  SetDefaults({"NAME", "QTY", "OWNER"}, {"'new'", "1", "USER()"}, {"0", "1", "2"});
  QImage Shot;
  EditDefaults([&](TSysDefWnd* W) {
    // Opens the combo box over the mode of the second row, so that it appears in the picture.
    ClickCell(W->StringGrid1, 2, 2);
    // The window is found among the visible top-level ones by its caption. If none matches, Shot
    // stays null and the assertion below reports it.
    for (QWidget* Wd : QApplication::topLevelWidgets())
      if (Wd->isVisible() && Wd->windowTitle() == QString::fromStdString(W->Caption())) Shot = Wd->grab().toImage();
    W->Button2->Click();
  });
  ASSERT_FALSE(Shot.isNull());
  EXPECT_TRUE(Shot.save(QString::fromStdString(qx::test::PicturePath("data_sysdef_window.png"))));
}

INSTANTIATE_TEST_SUITE_P(Drivers, EditorCase, ::testing::Values("memory"));

// The two published handles the editors hang on travel with the component:
// the relocation fields are stored, an empty list and the unused text are not.
TEST(QXDatasetEditorProperties, AutoLocateFieldsTravelWithTheComponent) {
  InstallTestServers();
  auto* T = NewObject<TTestTable>(nullptr);
  T->SetName("Orders");
  TMemoryStream Empty;
  WriteComponentToStream(&Empty, T);
  // Writing leaves the position at the end, so the stream is rewound before it is read. The same
  // is done for S below.
  Empty.SetPosition(0);
  TStringStream EmptyText;
  // Turns the binary form into text, in which a stored property would appear by name.
  ObjectBinaryToText(&Empty, &EmptyText);
  EXPECT_EQ(std::string::npos, EmptyText.DataString().find("AutoLocateFields")) << EmptyText.DataString();
  EXPECT_EQ(std::string::npos, EmptyText.DataString().find("SystemDefault")) << EmptyText.DataString();

  T->AutoLocateFields()->Add("ID");
  T->AutoLocateFields()->Add("NAME");
  TMemoryStream S;
  WriteComponentToStream(&S, T);
  S.SetPosition(0);
  // A fresh table whose list starts empty, so the names found after reading can have come from the
  // stream alone.
  auto* Back = NewObject<TTestTable>(nullptr);
  ReadComponentFromStream(&S, Back);
  EXPECT_EQ(Items(Back->AutoLocateFields()), (std::vector<std::string>{"ID", "NAME"}));
  Back->Free();
  T->Free();
  FreeDatabaseManagers();
}

// The parameter editor opens on a query whose driver names a real stored procedure.
TEST(QXParamsPropertyOnServer, OpensForAProcedureWithSeveralParametersOnly) {
  FreeDatabaseManagers();
  RegisterBDEServer();
  // Declared before Owner, so the directory is removed after the components that use the database
  // in it.
  qx::test::ScratchDir Scratch;
  auto Owner = std::make_unique<TComponent>(nullptr);
  const std::string Name = "EDITORS_PG";
  dbtest::MakeSqlDatabase(Owner.get(), "PostgreSQL", Name, Scratch.Path());
  dbtest::Exec(Owner.get(), Name,
               "CREATE FUNCTION split_name(IN full_name text, OUT first text, OUT last text) LANGUAGE sql AS "
               "$$SELECT split_part(full_name, ' ', 1), split_part(full_name, ' ', 2)$$");
  std::vector<std::string> Warnings;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& R) {
    Warnings.push_back(R.text);
    return qxfw::TDialogAnswer{};
  });
  auto* Query = NewObject<TQXSQL>(Owner.get());
  Query->SetDataSetType(QXBDEServerName);
  Query->SetDatabaseName(Name);
  Query->SetStoredProcName("split_name");
  // Makes sure the query holds exactly the parameters added here, since their number decides
  // whether the window opens.
  Query->Params().Clear();
  Query->Params().Add(Param("full_name", 1, ftString, Variant(std::string("Ada Lovelace"))));
  TQXParamsProperty E(1);
  E.SetPropEntry(0, Query, nullptr);

  // One parameter: nothing to choose between, no window.
  int Opened = 0;
  // No window action is registered for this call. Opened is 1 at the end and Warnings is empty, so
  // one parameter leads to neither a window nor a message.
  E.Edit();
  Query->Params().Add(Param("first", 2, ftString, Variant()));
  std::vector<std::string> Listed;
  WhenShown<TParamsEditor>([&](TParamsEditor* F) {
    ++Opened;
    Listed = Items(F->lstPM);
    F->btnClose->Click();
  });
  E.Edit();
  EXPECT_EQ(Opened, 1);
  // The function also has the parameter "last". It is not listed, because the editor shows the
  // query's own list and not the server's.
  EXPECT_EQ(Listed, (std::vector<std::string>{"full_name", "first"}));
  EXPECT_TRUE(Warnings.empty());
  qxfw::SetDialogTestHook(nullptr);
  Query->Free();
  // The components go first, then the database managers, and last the server registration they
  // relied on.
  Owner.reset();
  FreeDatabaseManagers();
  UnregisterDatabaseServerClass(QXBDEServerName);
}
