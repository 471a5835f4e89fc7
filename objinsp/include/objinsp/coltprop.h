// The collection editor: a window listing a collection's items, adding,
// deleting and moving them, and selecting them in the form designer.
#pragma once

#include "design/propedit.h" // platform/design
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxfw {
class TRTIDesigner;
}

namespace qxinsp {

class TCollectionPropForm : public TForm {
  QX_CLASS(TCollectionPropForm, TForm)
  explicit TCollectionPropForm(TComponent* AOwner);
  ~TCollectionPropForm() override;

  TListBox* ListBox1 = nullptr;
  TButton *AddBtn = nullptr, *deleteBtn = nullptr, *MoveUpBtn = nullptr, *MoveDwonBtn = nullptr;

  // Binds the window to a collection and fills the list.
  void Open(TCollection* Collection, TComponent* OwnerComponent, const std::string& CaptionProp,
            qxfw::TRTIDesigner* Designer);
  void Fill();
  void AddItem();
  void DeleteItem();
  void MoveItem(int Delta);
  // The list's click: the chosen item (or the first, or the owner) in the designer.
  void ListClick();
  // Closing selects the owner in the designer.
  void Closing();
  // The designer's modification: the list is read again, the row kept.
  void Refresh();

 private:
  void SelectInDesigner(TPersistent* Item);
  void AddClick(TObject*) { AddItem(); }
  void DeleteClick(TObject*) { DeleteItem(); }
  void UpClick(TObject*) { MoveItem(-1); }
  void DownClick(TObject*) { MoveItem(1); }
  void ListClicked(TObject*) { ListClick(); }
  void Listen(bool On);
  void DesignerGone(qxfw::TRTIDesigner* Designer);
  TCollection* FCollection = nullptr;
  qxfw::TRTIDesigner* FDesigner = nullptr;
  std::string FCaptionProp;
  TComponent* FOwnerComponent = nullptr;
};

// Every TCollection property: edited in the collection editor only.
class TCollectionProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

} // namespace qxinsp
