// The GROUP BY and ORDER BY editors: fields move between the available list
// and the clause; the order editor keeps a direction per row and can write
// rows as select-list numbers. What they list and what OK writes is the
// model's (TSQLGroupEdit, TSQLOrderEdit).
#pragma once

#include "sqldesign/sqleditors.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace qxsdw {

// What both editors share: the available list, the clause list, the two move
// buttons (each enabled while its list has the focus, entries and a selection)
// and OK.
class TClauseEditor : public TForm {
  QX_CLASS(TClauseEditor, TForm)
  explicit TClauseEditor(TComponent* AOwner) : TForm(AOwner, 0) {}

  TLabel *Label1 = nullptr, *Label2 = nullptr;
  TListBox* lstSource = nullptr;
  TSpeedButton *btnAdd = nullptr, *btnRemove = nullptr;
  TBitBtn *btnOk = nullptr, *btnCancel = nullptr;

  void btnAddClick(TObject* Sender);
  void btnRemoveClick(TObject* Sender);

 protected:
  // Builds the controls; the clause list is named targetName.
  void Build(const char* name, int caption, const char* targetName);
  virtual void AddEntry(int) {}
  virtual void RemoveEntry(int) {}
  virtual void ShowLists() {}
  virtual void Accept() {}
  TListBox* FTarget = nullptr;

 private:
  void ListEnter(TObject* Sender);
  void ListExit(TObject* Sender);
  void OkClick(TObject* Sender);
};

class TGrpEditor : public TClauseEditor {
  QX_CLASS(TGrpEditor, TClauseEditor)
  explicit TGrpEditor(TComponent* AOwner);
  void Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLGroupList* GroupList);
  bool Accepted() const { return FEdit.Accepted; }

  TListBox* lstGroup = nullptr;

 protected:
  void AddEntry(int Index) override { FEdit.Add(Index); }
  void RemoveEntry(int Index) override { FEdit.Remove(Index); }
  void ShowLists() override;
  void Accept() override { FEdit.Accept(); }

 private:
  qxsd::TSQLGroupEdit FEdit;
};

class TOrdEditor : public TClauseEditor {
  QX_CLASS(TOrdEditor, TClauseEditor)
  explicit TOrdEditor(TComponent* AOwner);
  void Setup(qxsd::TSQLDesigner* Window, qxsd::TSQLOrderBy* OrderBy);
  bool Accepted() const { return FEdit.Accepted; }
  // The direction of a row of lstOrder: true ascending.
  bool Ascending(int Row) const;

  TListBox* lstOrder = nullptr;
  TCheckBox* chkUseNumber = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem *mnuAsc = nullptr, *mnuDesc = nullptr;

  // The row's menu: checks the row's direction.
  void PopupMenu1Popup(TObject* Sender);
  void mnuAscClick(TObject* Sender);
  void mnuDescClick(TObject* Sender);

 protected:
  void AddEntry(int Index) override { FEdit.Add(Index); }
  void RemoveEntry(int Index) override { FEdit.Remove(Index); }
  void ShowLists() override;
  void Accept() override;

 private:
  void OrderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void DrawOrderRow(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void SetDirection(bool Ascending);
  qxsd::TSQLOrderEdit FEdit;
};

} // namespace qxsdw
