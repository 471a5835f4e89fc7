// The select list's dialogs: the field editor (fields added from the available
// table fields or written as expressions, modified and removed, on copies until
// OK) and the field order dialog. The model's TSQLFieldEdit and TSQLReorderEdit
// decide what they list and what OK writes.
#pragma once

#include "editor/prgedt.h"
#include "sqldesign/sqleditors.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"

namespace qxsdw {

class TFieldEditor : public TForm {
  QX_CLASS(TFieldEditor, TForm)
  explicit TFieldEditor(TComponent* AOwner);
  void Setup(qxsd::TSQLFieldList* FieldList, const std::vector<std::string>& AvailableFields);
  bool Accepted() const { return FEdit.Accepted; }

  TBitBtn *BitBtn1, *BitBtn2;
  TPageControl* PageControl1;
  TTabSheet *TabSheet1, *TabSheet2;
  TLabel *Label1, *Label2, *Label3, *Label4;
  TListBox *ListBox1, *ListBox2;
  TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4; // > >> < <<
  TEdit* Edit1;
  qxeditor::TSQLEdt* SQLEdt1;
  TButton* Button1; // "Add", "Modify" or "Save"

  void AddClick(TObject* Sender);
  void AddAllClick(TObject* Sender);
  void RemoveClick(TObject* Sender);
  void RemoveAllClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  // Moves the selected list onto the page shown.
  void PageChange(TObject* Sender);

 private:
  void ShowLists(int selected);
  void ShowSelected(TObject* Sender);
  void TextChanged(TObject* Sender);
  void ListEnter(TObject* Sender);
  void ListExit(TObject* Sender);
  void OkClick(TObject* Sender);
  bool AddEntry(int index);
  qxsd::TSQLFieldEdit FEdit;
  bool FFilling = false;
};

class TfrmReOrderField : public TForm {
  QX_CLASS(TfrmReOrderField, TForm)
  explicit TfrmReOrderField(TComponent* AOwner);
  void Setup(qxsd::TSQLFieldList* FieldList);
  bool Accepted() const { return FEdit.Accepted; }

  TLabel *Label1, *Label2;
  TListBox *ListBox1, *ListBox2;
  TSpeedButton *SpeedButton1, *SpeedButton2;
  TBitBtn *BitBtn1, *BitBtn2;

  void SpeedButton1Click(TObject* Sender); // to the new order
  void SpeedButton2Click(TObject* Sender); // back

 private:
  void ListEnter(TObject* Sender);
  void OkClick(TObject* Sender);
  void ShowLists();
  qxsd::TSQLReorderEdit FEdit;
};

} // namespace qxsdw
