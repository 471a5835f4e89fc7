// The chart's design-time editors: the "Chart Data Editor" (one grid row per series:
// title, data set, value field, label field, colour) with its message section 128
// "QXChart" and colour-name list, the chart's component editor, and the property
// editors of the series list, the source fields, the current-series index and the
// data source.
#pragma once

#include "controls/qxchart.h"
#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace qxcontrols {

constexpr int kQXChartSection = 128;

// The colour box's items: the class library's 36 colour constants.
const std::vector<std::string>& ChartColorNames();

class TChartCompEdit : public TForm {
  QX_CLASS(TChartCompEdit, TForm)
  explicit TChartCompEdit(TComponent* AOwner);

  // The data sets of Owner offered in column 1.
  void SetDataSetOwner(TComponent* Owner);
  // The grid filled from the chart's series.
  void SetChart(TQXChart* Chart);
  // The grid applied to the series; every row is checked before any series changes.
  void ApplyGrid(bool SetCurrent);

  void OkBtnClick(TObject* Sender);
  void AddBtnClick(TObject* Sender);
  void DeleteBtnClick(TObject* Sender);
  void RadioButton1Click(TObject* Sender);
  void RadioButton2Click(TObject* Sender);
  void StringGrid1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void StringGrid1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void StringGrid1KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditTitleExit(TObject* Sender);
  void ComboExit(TObject* Sender);
  // The cell (Col, Row) as StringGrid1MouseUp takes it: its in-cell editor laid over it.
  void EditCell(int Col, int Row);
  void DeleteSeries();

  TStringGrid* StringGrid1() const { return FGrid; }
  TBitBtn* AddBtn() const { return FAdd; }
  TBitBtn* DeleteBtn() const { return FDelete; }
  TBitBtn* OkBtn() const { return FOk; }
  TRadioButton* RadioButton1() const { return FRadio1; }
  TRadioButton* RadioButton2() const { return FRadio2; }
  TEdit* EditTitle() const { return FEditTitle; }
  TComboBox* ComboDataSource() const { return FComboDataSource; }
  TComboBox* ComboFields() const { return FComboFields; }
  TComboBox* ComboColor() const { return FComboColor; }
  TQXChart* Chart() const { return FChart; }

 private:
  void LoadCaptions();
  void LoadFieldNames();
  void HideEditors();
  // The series of a grid row (nil for the header).
  TChartSeries* RowSeries(int Row) const;
  // The value field's list of a series (pie values, X for horizontal bars, else Y).
  static TChartValueList* ValueList(TChartSeries* S);
  TComboBox* LayOver(TComboBox* Box, int Col, int Row);
  TComponent* FDataSetOwner = nullptr;
  TQXChart* FChart = nullptr;
  int FCurrentCol = 1, FCurrentRow = 0;
  TBitBtn *FAdd, *FDelete, *FOk;
  TRadioButton *FRadio1, *FRadio2;
  TGroupBox* FGroup;
  TStringGrid* FGrid;
  TEdit* FEditTitle;
  TComboBox *FComboDataSource, *FComboFields, *FComboColor;
};

// Opens the dialog for Chart and tells the chart's form designer that the form changed.
void EditChartData(TQXChart* Chart);

class TQXChartComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

class TSeriesListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

class TChartSourceProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

class TSeriesIndexProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void SetValue(const std::string& Value) override;
};

class TChartDataSourceProperty : public TComponentProperty {
 public:
  using TComponentProperty::TComponentProperty;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

} // namespace qxcontrols
