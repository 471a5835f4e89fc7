// TSeekBuilder (unit SeekForm): the modal form the navigator's Seek opens. For a table with a
// current index it seeks a key built from one edit per key field (another index may be chosen);
// for a query, or a table without a current index, it locates the first record whose fields
// start with the values typed into the edits of the navigator's LocateFields (or all fields).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/qxdb.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

namespace qxgrids {

class TSeekBuilder : public TForm {
  QX_CLASS(TSeekBuilder, TForm)
  TSeekBuilder(TQXDataset* DataSet, TStrings* LocateFields, TFont* Font);
  ~TSeekBuilder() override;

  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *ModePanel = nullptr;
  TComboBox* indexbox = nullptr;
  TScrollBox* ScrollBox1 = nullptr;
  TBitBtn *OkBtn = nullptr, *cancelBtn = nullptr;

  void OkBtnClick(TObject* Sender);
  void cancelBtnClick(TObject* Sender);
  void indexboxClick(TObject* Sender);

  bool QueryMode() const { return FQueryMode; }
  const std::vector<std::string>& SeekFields() const { return FSeekFields; }
  const std::vector<TEdit*>& Edits() const { return FEdits; }
  const std::vector<TLabel*>& Labels() const { return FLabels; }
  // The index names behind the index box items after the first.
  const std::vector<std::string>& IndexNames() const { return FIndexNames; }
  // The key an index seek looks for with the edits' texts (trailing blanks removed).
  std::string BuildKey() const;

 protected:
  void Resize() override;
  // While the form is shown the data set's linked controls are disabled; however it closes,
  // they are enabled again and show the position it left.
  void DoShow() override;
  void DoHide() override;

 private:
  void FillIndexBox();
  void FillSeekFields();
  void BuildEditors();
  void ScrollBoxResize(TObject* Sender);
  bool SQLBased() const;
  bool IndexSeekMode() const;

  void EnableLinkedControls();

  TQXDataset* FDataSet;
  bool FQueryMode;
  bool FControlsDisabled = false;
  std::vector<std::string> FIndexNames, FSeekFields, FLocateFields;
  std::vector<TLabel*> FLabels;
  std::vector<TEdit*> FEdits;
};

} // namespace qxgrids
