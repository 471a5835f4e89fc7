// The expression editors of a condition: the general editor writes one operand
// as text, the CASE editor builds a CASE expression (an operand, or a field of
// a select list) from WHEN / THEN pairs. Both offer the designer window's
// tables and fields. The model's TSQLExpressionEdit and TSQLCaseEdit decide
// what they show and what OK writes.
#pragma once

#include "editor/prgedt.h"
#include "sqldesign/sqleditors.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace qxsdw {

// The table picker both editors share: a table (its alias first when it has one) and its fields.
class TTablePicker {
 public:
  void Build(TForm* form, int top, int height);
  void Fill(const std::vector<qxsd::TSQLTablePick>& tables);
  void ShowFields();
  TLabel* Label = nullptr;
  TComboBox* Tables = nullptr;
  TListBox* Fields = nullptr;

 private:
  std::vector<qxsd::TSQLTablePick> FPicks;
};

class TSExpEditor : public TForm {
  QX_CLASS(TSExpEditor, TForm)
  explicit TSExpEditor(TComponent* AOwner);
  void Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLCompoundExp* Condition, qxsd::TSQLBaseExp* Operand);
  bool Accepted() const { return FEdit.Accepted; }
  int OperandIndex() const { return FEdit.OperandIndex; }

  TLabel* Label1 = nullptr; // the picker's label
  TComboBox* ComboBox1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TLabel* Label2 = nullptr;
  TRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr; // And, Or
  qxeditor::TSQLEdt* SQLEdt1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr; // the six comparison operators
  TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr;

  // A field appended to the expression: double click (field and a blank) or drop (a blank and the field).
  void ListBox1DblClick(TObject* Sender);
  void DropField(const std::string& Field);

 private:
  void TablesChange(TObject* Sender);
  void OperatorClick(TObject* Sender);
  void ConnectorClick(TObject* Sender);
  void EditorDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void EditorDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void OkClick(TObject* Sender);
  TTablePicker FPicker;
  qxsd::TSQLExpressionEdit FEdit;
};

class TCExpEditor : public TForm {
  QX_CLASS(TCExpEditor, TForm)
  explicit TCExpEditor(TComponent* AOwner);
  // Parent: a condition or a select list; CaseNode nil for a new one.
  void Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLObject* Parent, qxsd::TSQLCaseList* CaseNode);
  bool Accepted() const { return FEdit.Accepted; }
  int NodeIndex() const { return FEdit.NodeIndex; }
  int DataRows() const { return Grid1->RowCount() - 1; }

  TLabel* Label4 = nullptr;
  TEdit* edtCase = nullptr;
  TStringGrid* Grid1 = nullptr;
  TSpeedButton *btnAdd = nullptr, *btnDelete = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* edtElse = nullptr;
  TLabel* Label2 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TLabel* Label3 = nullptr;
  TRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
  TLabel* Label5 = nullptr;
  TEdit* edtAlias = nullptr;
  TBitBtn *btnOk = nullptr, *btnCancel = nullptr;

  void btnAddClick(TObject* Sender);
  void btnDeleteClick(TObject* Sender);
  // A field dropped on a control: the CASE or ELSE edit, or a data cell (Row 1 or below).
  bool DropField(TControl* Target, int Col, int Row, const std::string& Field);

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

 private:
  void TablesChange(TObject* Sender);
  void CellEdited(TObject* Sender, int ACol, int ARow, const std::string& Value);
  void StateChanged(TObject* Sender);
  void UpdateButtons();
  void UpdateOk();
  void OkClick(TObject* Sender);
  void DragOverTarget(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void DragDropTarget(TObject* Sender, TObject* Source, int X, int Y);
  TTablePicker FPicker;
  qxsd::TSQLCaseEdit FEdit;
};

} // namespace qxsdw
