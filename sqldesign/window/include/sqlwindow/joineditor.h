// The join editor: left field, operator, right field and join style of a new
// join (a dropped table, the joins' menu) or of a join being modified. The
// model's TSQLJoinEdit lists the fields and writes the join.
#pragma once

#include "sqldesign/sqleditors.h"
#include "ui/buttons.h"
#include "ui/panel.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxsdw {

class TJoinEditor : public TForm {
  QX_CLASS(TJoinEditor, TForm)
  explicit TJoinEditor(TComponent* AOwner);
  void SetupNew(qxsd::TSQLDesigner* Window, const std::string& Table, qxsd::TSQLJoinedList* Joins,
                qxsd::TSQLTableList* TableList);
  void SetupModify(qxsd::TSQLDesigner* Window, qxsd::TSQLJoinedTable* Join);
  bool Accepted() const { return FEdit.Accepted; }
  // The checked style: 0 inner, 1 left, 3 right, 5 full, 7 cross; -1 none.
  int Style() const;

  TLabel *Label1, *Label2, *Label3, *Label4, *Label5;
  TComboBox *ComboBox1, *cmbJoinCondiction, *ComboBox2;
  TGroupBox* GroupBox1;
  TRadioButton *rbInner, *rbLeft, *rbRight, *rbFull, *rbCross;
  TPanel* Panel1;
  TBitBtn *BitBtn1, *BitBtn2;

  void StyleClick(TObject* Sender);

 private:
  void BoxChange(TObject* Sender);
  void UpdateOk();
  void OkClick(TObject* Sender);
  void ShowFields(const std::string& left, const std::string& op, const std::string& right);
  TRadioButton* StyleButton(int style) const;
  qxsd::TSQLJoinEdit FEdit;
};

} // namespace qxsdw
