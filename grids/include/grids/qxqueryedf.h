// The query condition editor (unit QXQueryEdf): TQXQueryEdfForm picks the navigator's query
// fields (fields or command-language expressions, each with a selection mode Belong, Equal or
// Bounds) from the data set's fields; TQueryListProperty opens it from the object inspector for
// TQXNavigator.FieldList. The unit's functions name types and modes for the filter builder too.
#pragma once

#include <string>

#include "data/qxdb.h"
#include "design/propedit.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

namespace qxgrids {

// Type letters C, D, L, N ('E' anything else) and the class library's type codes (C 1, D 9, L 5, N 3).
std::string TypeLetterToName(char Letter);
char TypeNameToLetter(const std::string& Name);
// The type letter of Text run as a language expression with DataSet current ('E' unless C, D, L, N).
char ExpressionTypeLetter(TQXDataset* DataSet, const std::string& Text);
// The type code of an expression's letter: C 1, D 9, L 5, N 3, else 0.
int TypeCodeOf(TQXDataset* DataSet, const std::string& Expression);
int TypeLetterToCode(char Letter);
std::string FieldTypeCodeToName(int Code);
char ModeNameToChar(const std::string& Name, int Code);
std::string ModeOperator(char Digit, int Code);
std::string ModeCharToName(char Digit, char Letter);
// Position is 1-based.
bool FindCharInSet(const std::string& Text, int& Position, const std::string& Set);
bool SkipCharsInSet(const std::string& Text, int& Position, const std::string& Set);

// One parsed field entry: expression, ':', mode digit, optionally NUL + name-alias pair.
struct TQueryEntry {
  char Mode = '1';
  char Letter = 'E';
  std::string Expression;
};
// False for an empty or blank text, a text starting with ':' and an expression of type 'E'.
bool ParseEntry(TQXDataset* DataSet, const std::string& Text, TQueryEntry& Entry);

class TQXQueryEdfForm : public TForm {
  QX_CLASS(TQXQueryEdfForm, TForm)
  TQXQueryEdfForm(TQXDataset* DataSet, TStrings* FieldList);
  ~TQXQueryEdfForm() override;

  TStringGrid *FieldsListGrid = nullptr, *FilterListGrid = nullptr;
  TSpeedButton *AddButton = nullptr, *AddAllButton = nullptr, *RemoveButton = nullptr, *RemoveAllButton = nullptr,
               *ModeButton = nullptr, *OKBtn = nullptr, *CancelBtn = nullptr;
  TLabel *FieldsListTitle = nullptr, *FilterListTitle = nullptr;
  TTimer* Timer1 = nullptr;

  void FormCreate();
  void AddButtonClick(TObject* Sender);
  void AddAllButtonClick(TObject* Sender);
  void RemoveButtonClick(TObject* Sender);
  void RemoveAllButtonClick(TObject* Sender);
  void ModeButtonClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);
  void CancelBtnClick(TObject* Sender);
  void FilterListGridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void FilterListGridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FieldsListGridDblClick(TObject* Sender);
  void FilterListGridDblClick(TObject* Sender);
  void FilterListGridEnter(TObject* Sender);
  void FilterListGridExit(TObject* Sender);
  void FilterListGridTopLeftChanged(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  // The edited list: handed back on OK.
  TStringList* EditedList() const { return FList.get(); }
  int SelectedRows() const { return FSelectedRows; }
  bool Blinking() const { return Timer1->Enabled(); }
  // The mode cycle on a row of the right grid (what the mode button does).
  void CycleMode(int Row);
  // The check of a right-grid cell: false when it must not be left.
  bool CheckCell(int ACol, int ARow);
  void StartBlink(const std::string& Text);
  void StopBlink();

 private:
  void AppendRow(const std::string& Expression, char Letter);
  void FitColumns();
  // The mode button over column 1 of Row (hidden while that cell is out of view).
  void PlaceModeButton(int Row);

  TQXDataset* FDataSet;
  std::unique_ptr<TStringList> FList;
  int FFieldRows = 0, FSelectedRows = 0;
  int FLastCol = -1, FLastRow = -1;
  std::string FCellText;
  int FBlinkCount = 0;
  TColor FTitleColor = clWindowText;
};

// The object inspector's editor of TQXNavigator.FieldList.
class TQueryListProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  void Edit() override;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
};

} // namespace qxgrids
