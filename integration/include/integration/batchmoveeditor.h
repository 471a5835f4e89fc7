// The batch mover at design time: the "BatchMove Component Editor" dialog
// working on a copy of the batch mover (the three tables and their indexes, the
// new-table settings, the seven expressions, and per destination field its value
// expression, mode and condition), the component editor that opens it, and the
// value lists of the batch mover's name properties.
#pragma once

#include <string>

#include "db/fielddefs.h"
#include "design/compedit.h"
#include "objinsp/qxdbpropedit.h"
#include "ui/forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDataSet;
class TEdit;
class TLabel;
class TPanel;
class TQXTable;
class TStringGrid;

namespace qxgrids {
class TQXBatchMove;
}
namespace qxhost {
class TQXMacroObject;
}

namespace qxintegration {

// A field type as the batch mover's editor shows it: C text and memo, N numbers,
// L logical, D dates and times, U every other type.
char FieldTypeLetter(TFieldType Type);

class TQXBMEditor : public TForm {
  QX_CLASS(TQXBMEditor, TForm)
  explicit TQXBMEditor(TComponent* AOwner);
  ~TQXBMEditor() override;

  void LoadFromBatchMove(qxgrids::TQXBatchMove* BatchMove);
  void StoreToBatchMove();
  void ShowSourceFields(TDataSet* DataSet);
  void ShowDestinationFields(TDataSet* DataSet);
  void ShowSettings();
  TQXTable* FindTableByName(const std::string& Text) const;
  void SetNewTableMode(bool On);
  void LoadDatabaseNames();
  void LoadCaptions();

  qxgrids::TQXBatchMove* Working() const { return FWorking; }

  // Left side.
  TPanel *Panel9 = nullptr, *Panel10 = nullptr, *Panel11 = nullptr, *Panel3 = nullptr;
  TLabel *Label1 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
  TComboBox *comSrc = nullptr, *comSrcIdx = nullptr;
  TButton *btnRangefrom = nullptr, *btnRangeTo = nullptr, *btnWhen = nullptr, *btnKey = nullptr;
  TStringGrid* STSG = nullptr;
  // Right side.
  TLabel *Label3 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label5 = nullptr, *Label13 = nullptr,
         *Label14 = nullptr, *Label4 = nullptr, *Label6 = nullptr, *Label19 = nullptr;
  TComboBox *comDst = nullptr, *comDstIdx = nullptr, *comStr = nullptr, *comStrIdx = nullptr, *comDB = nullptr,
            *comIndex = nullptr;
  TEdit* edtNew = nullptr;
  TCheckBox* chkNew = nullptr;
  TButton *btnAP = nullptr, *btnBP = nullptr, *btnAppend = nullptr;
  TStringGrid* DTSG = nullptr;
  TComboBox* cbMode = nullptr;
  // Bottom.
  TButton *btnDefault = nullptr, *btnClear = nullptr, *btnOK = nullptr, *btnCancel = nullptr;

  void btnDefaultClick(TObject*);
  void btnOKClick(TObject*);
  void btnCancelClick(TObject*);
  void btnClearClick(TObject*);
  void DTSGClick(TObject*);
  void cbModeClick(TObject*);
  void comSrcClick(TObject*);
  void comDstClick(TObject*);
  void chkNewClick(TObject*);
  void comStrClick(TObject*);
  void comSrcChange(TObject*);
  void comDstChange(TObject*);
  void comStrChange(TObject*);
  void btnWhenClick(TObject*);
  void btnAPClick(TObject*);
  void btnBPClick(TObject*);
  void btnAppendClick(TObject*);
  void btnRangeToClick(TObject*);
  void btnRangefromClick(TObject*);
  void btnKeyClick(TObject*);
  void Panel3Resize(TObject*);
  void Panel11Resize(TObject*);
  void Panel9Resize(TObject*);
  void Panel10Resize(TObject*);

  // The mode combo's cell, or -1, -1.
  int ModeCol() const { return FModeCol; }
  int ModeRow() const { return FModeRow; }

 private:
  // A choice in a table box: its click, then its change, as a selection by the user runs them.
  void comSrcSelect(TObject*);
  void comDstSelect(TObject*);
  void comStrSelect(TObject*);
  void IndexNamesInto(TQXTable* Table, TComboBox* Box, bool EmptyItem);
  void StructureIndexNames(bool EmptyItem);
  void EditExpression(qxhost::TQXMacroObject* Macro);
  void SetMode(int Row, const std::string& Text, int Mode);

  TComponent* FOwnerForm = nullptr;
  qxgrids::TQXBatchMove* FEdited = nullptr;
  qxgrids::TQXBatchMove* FWorking = nullptr;
  int FModeCol = -1, FModeRow = -1;
  bool FLoading = false;
};

class TQXBatchMoveComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

class TQXBMDataSetTypeProperty : public qxinsp::TQXDataSetStringProperty {
 public:
  using qxinsp::TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXBMDatabaseNameProperty : public qxinsp::TQXDataSetStringProperty {
 public:
  using qxinsp::TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXBMSrcIndexNameProperty : public qxinsp::TQXDataSetStringProperty {
 public:
  using qxinsp::TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXBMDestIndexNameProperty : public qxinsp::TQXDataSetStringProperty {
 public:
  using qxinsp::TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXBMStrIndexNameProperty : public qxinsp::TQXDataSetStringProperty {
 public:
  using qxinsp::TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

// The batch mover's component editor and the value lists of its name properties.
void RegisterBatchMoveEditors();

} // namespace qxintegration
