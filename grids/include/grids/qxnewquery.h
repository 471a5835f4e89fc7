// TQXNewQueryBuilder (unit QXNewQuery): the filter builder the navigator's Query opens. One grid
// row per query field of the navigator's FieldList: the user types a value (or a start and an
// end value) and chooses And or Or between rows. OK turns the rows into a command-language
// filter for the data set, or, for a query, into a WHERE condition (with an ORDER BY chosen in
// the form). Typed values stay data: in the language filter they are written in checked,
// delimited form; in a WHERE condition they are bound parameters.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "data/qxsqlmacro.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxgrids {

class TQXNavigator;

class TQXNewQueryBuilder : public TForm {
  QX_CLASS(TQXNewQueryBuilder, TForm)
  TQXNewQueryBuilder(TQXNavigator* Navigator, TQXDataset* DataSet, TStrings* FieldList, TStrings* QueryData,
                     TStrings* DictName, TStrings* BackupDictName, TFont* Font);
  ~TQXNewQueryBuilder() override;

  // Grid columns: 1 Condition, 2 Fields, 3 value, 4 end value.
  TStringGrid* Grid = nullptr;
  TBitBtn *OK = nullptr, *Cancel = nullptr, *Clear = nullptr;
  TComboBox* InputBox = nullptr;
  TListBox* MessageBox = nullptr;
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
  TLabel* OrderLabel = nullptr;
  TComboBox* OrderCombo = nullptr;
  TCheckBox* QXFilterCheck = nullptr;

  struct TRowDesc {
    char Mode = 0; // '1' .. '3'; 0 none
    char Letter = 'E';
    std::string Expression;
  };

  void FormCreate();
  void FormActivate(TObject* Sender);
  void OKClick(TObject* Sender);
  void ClearClick(TObject* Sender);
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void GridKeyPress(TObject* Sender, char& Key);
  void GridRowMoved(TObject* Sender, int FromIndex, int ToIndex);
  void GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GridTopLeftChanged(TObject* Sender);
  void GridDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void GridDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void InputBoxChange(TObject* Sender);
  void InputBoxKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  bool ErrorState() const { return FError; }
  bool QueryMode() const { return FQueryMode; }
  int RowCountWithMode() const;
  const std::vector<TRowDesc>& Rows() const { return FRows; }
  std::vector<std::string>& Connectors() { return FConnectors; }
  // The last message shown in the message line.
  const std::string& LastMessage() const { return FLastMessage; }
  // The texts the last BuildTexts made: the language filter, the SQL condition and its values.
  const std::string& LanguageText() const { return FLanguageText; }
  const std::string& SQLText() const { return FSQLText; }
  const std::vector<TQXSQLMacroValue>& BoundValues() const { return FBound; }

  int FirstValueRow() const;
  int ShowConnectors(bool WithFirst);
  // Appends grid row Row to both texts; the refusals it finds are kept for BuildTexts.
  void AppendCondition(int Row);
  // Both texts from every row with a value; 0 when the filter the form applies can be
  // built, else the message (section 108) that refuses it.
  int BuildTexts();
  void CheckNumberCell(int Row, int Col);
  void SaveQueryData();
  void RestoreQueryData();
  void ShowMessageLine(const std::string& Text);

 protected:
  void Resize() override;

 private:
  bool ParseFieldEntry(const std::string& Text, TRowDesc& Desc) const;
  void UseAllFields();
  void SetGridTitles();
  void PrepareOrderBy();
  std::string LookupCaption(TStrings* List, const std::string& Name) const;
  std::string SQLNameOf(const TRowDesc& Desc) const;
  void ShowInputBox(int ACol, int ARow, const std::vector<std::string>& Items, const std::string& Current);
  void HideInputBox();
  void PlaceInputBox();
  // Whether grid cell (ACol, ARow) may become the current cell.
  bool CanSelectCell(int ACol, int ARow) const;
  // A data cell a text dragged from another string grid may be dropped into.
  bool IsDropCell(int ACol, int ARow) const;
  void MoveToCell(int ACol, int ARow);
  void CopyConnectors();
  void ApplyFilter();
  void Layout();

  TQXNavigator* FNavigator;
  TQXDataset* FDataSet;
  TStrings *FFieldList, *FQueryData, *FDictName, *FBackupDictName;
  bool FFirstActivation = true, FError = false, FBuilderMade = false, FQueryMode = false;
  bool FFirstKey = true, FInAllFields = false;
  std::vector<TRowDesc> FRows;
  std::vector<std::string> FConnectors;
  std::vector<std::string> FPending;
  int FLastRow = -1, FLastCol = -1;
  std::string FCellText, FLastMessage;
  std::string FLanguageText, FSQLText;
  std::vector<TQXSQLMacroValue> FBound;
  int FLanguageRefusal = 0, FSQLRefusal = 0;
  int FInputCol = -1, FInputRow = -1;
};

} // namespace qxgrids
