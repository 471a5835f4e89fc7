// The Open Table dialog of the Database Container's Add command: a database, a
// table of it, one of the table's indexes and a work-area number for the new
// table component. It creates nothing but a passing table to list indexes.
#pragma once

#include <string>

#include "data/qxdbcom.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxforms {
class TQXCustomForm;
}

namespace qxdbw {

class TFileWnd : public TForm {
  QX_CLASS(TFileWnd, TForm)
  TFileWnd(TComponent* AOwner, qxforms::TQXCustomForm* Form);
  ~TFileWnd() override;

  TPanel* TopPanel = nullptr;
  TLabel *AliasLabel = nullptr, *TableNameLabel = nullptr, *IndexLabel = nullptr, *AreaLabel = nullptr;
  TComboBox* DataBaseBox = nullptr;
  TEdit* TableEdit = nullptr;
  TListBox* TableList = nullptr;
  TComboBox* TagBox = nullptr;
  TEdit* AREAEDIT = nullptr;
  TButton *OkButton = nullptr, *CancelButton = nullptr;

  void DataBaseBoxChange(TObject* Sender);
  void TableListClick(TObject* Sender);
  // Whether OK may close the dialog (a used area number is reported first).
  bool AcceptOk();
  int Area() const { return FArea; }

 protected:
  void Resize() override;

 private:
  void OkClick(TObject* Sender);
  qxforms::TQXCustomForm* FForm;
  TQXDBDatabaseManager* FManager = nullptr;
  int FArea = 0;
};

} // namespace qxdbw
