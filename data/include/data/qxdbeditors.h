// The data layer's design-time windows and property editors: the default-value
// window of a data set (SystemDefault) and the parameter editor of a query's
// stored procedure (Params).
#pragma once

#include <string>

#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/grids.h"

class TButton;
class TComboBox;
class TListBox;
class TPanel;
class TQXDataset;
class TQXParam;
class TQXParams;

// The default values of a data set: one row a field, with its expression and
// its mode (Append, Update or Both; the number 0, 1 or 2 is the mode cell's object).
class TSysDefWnd : public TForm {
  QX_CLASS(TSysDefWnd, TForm)
  TSysDefWnd(TComponent* AOwner, TQXDataset* DataSet);

  TPanel* Panel1;
  TButton *Button1, *Button2, *Button3;
  TStringGrid* StringGrid1;
  TComboBox* ComboBox1;

  void StringGrid1Click(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void FormResize(TObject* Sender);

  // The mode number kept with a mode cell (-1 when it holds none).
  int ModeOf(int ARow) const;
  void SetMode(int ARow, int Mode);
  // The text of a mode: "Append", "Update", "Both".
  static std::string ModeText(int Mode);

 private:
  void PlaceCombo();
  void TakeComboText();
  TQXDataset* FDataSet;
  int FEditCol = -1, FEditRow = -1;
};

// SystemDefault of TQXDataset: shown as "(Default)", edited in TSysDefWnd.
class TSDPropertyEditor : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string&) override {}
  void Edit() override;
};

// The parameters of a stored procedure: a list of names and a grid with the
// chosen one's name, kind, data type and value.
class TParamsEditor : public TForm {
  QX_CLASS(TParamsEditor, TForm)
  explicit TParamsEditor(TComponent* AOwner);

  TPanel *Panel1, *Panel2;
  TButton* btnClose;
  TListBox* lstPM;
  TStringGrid* DataGrid;
  TComboBox* cmbVal = nullptr;

  void Init(TQXParams* Params);
  TQXParam* CurrentParam() const { return FParam; }

  void FormShow(TObject* Sender);
  void lstPMClick(TObject* Sender);
  void DataGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void DataGridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void DataGridClick(TObject* Sender);
  void DataGridExit(TObject* Sender);
  // Also when a column width changes.
  void DataGridResize(TObject* Sender);
  void cmbValClick(TObject* Sender);
  void Panel1Resize(TObject* Sender);

 private:
  void FillGrid();
  void StoreValueText();
  TQXParams* FParams = nullptr;
  TQXParam* FParam = nullptr;
  std::string FTypeNames[5];
};

// Params of TQXSQL: opens TParamsEditor over the query's stored-procedure
// parameters (the parameter list is no published object, so the value is a caption).
class TQXParamsProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string&) override {}
  void Edit() override;
};
