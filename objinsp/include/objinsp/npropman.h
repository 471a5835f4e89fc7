// The property information manager: the dialog in which class titles,
// property order, aliases, visibility, pages, move-state visibility and value
// aliases are edited, exported and imported.
#pragma once

#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxinsp {

class TClassSettingInfo;
class TValuesSettingInfo;
class TPropSettingInfo;

class TPropInfoManForm : public TForm {
  QX_CLASS(TPropInfoManForm, TForm)
  explicit TPropInfoManForm(TComponent* AOwner);
  ~TPropInfoManForm() override;

  TListBox *ListBox1 = nullptr, *ListBox2 = nullptr;
  TTreeView *ClassView = nullptr, *PropertyView = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel *ClassAliasLabel = nullptr, *PropAlias = nullptr;
  TEdit *ClassAliasEdit = nullptr, *AliasEdit = nullptr;
  TRadioGroup *VisibleSelect = nullptr, *UsedSelect = nullptr, *rgMoveVisible = nullptr;
  TStringGrid* ValuesGrid = nullptr;
  TButton *InitBtn = nullptr, *DeleteBtn = nullptr, *ExportBtn = nullptr, *ImportBtn = nullptr, *SaveBtn = nullptr,
          *CancelBtn = nullptr;
  TOpenDialog* ImportDialog = nullptr;
  TSaveDialog* ExportDialog = nullptr;

  // Fills the lists and trees from the information (also the Init button).
  void FillDialog();
  void SelectClass(TTreeNode* Node);
  void SelectProperty(TTreeNode* Node);
  // The detail controls' edits, as their change events apply them.
  void SetClassAlias(const std::string& Text);
  void SetPropertyAlias(const std::string& Text);
  void SetVisibleItem(int Item);
  void SetUsedItem(int Item);
  void SetMoveItem(int Item);
  void SetValueAlias(int Row, const std::string& Text);
  // Drops a property node on its parent (it becomes the first) or on a
  // sibling (it goes right after it); false when the drop is not accepted.
  bool DropProperty(TTreeNode* Dragged, TTreeNode* Target);
  // Whether Target takes the drop of Dragged: a property node over its parent or a sibling.
  bool CanDropProperty(TTreeNode* Dragged, TTreeNode* Target) const;
  // The drag over PropertyView (the dragged node is its selected one): over
  // the edges above or below the items the view scrolls every 50 ms.
  void PropertyDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void PropertyDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  void PropertyEndDrag(TObject* Sender, TObject* Target, int X, int Y);
  // One step of the drag scrolling: the next visible node above or below the top one goes on top.
  void ScrollTick();
  bool ScrollTimerRunning() const { return FScrollTimer; }
  // -1 up, 1 down, 0 none.
  int ScrollDirection() const { return FScrollDir; }
  // Deletes the selected component class setting.
  void DeleteClass();
  // Save writes the information to the store, anything else reads it again.
  void Finish(int ModalResult);
  TValuesSettingInfo* ShownValues() const { return FValues; }

 protected:
  void DefaultHandler(TMessage& Message) override;

 private:
  void StartScrollTimer();
  void StopScrollTimer();
  void PropertyMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void AddPropertyNodes(TTreeNode* Parent, TClassSettingInfo* Setting, const std::string& Path);
  // The class setting that holds the property of a node, and the node's path.
  TClassSettingInfo* OwnerOf(TTreeNode* Node, std::string& Path) const;
  void ResetDetails();
  void EnableAll(bool Enabled);
  void ClassChanged(TObject* Sender, TTreeNode* Node);
  void PropertyChanged(TObject* Sender, TTreeNode* Node);
  void ClassAliasChanged(TObject* Sender);
  void AliasChanged(TObject* Sender);
  void InitClick(TObject* Sender);
  void RadioClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void ExportClick(TObject* Sender);
  void ImportClick(TObject* Sender);
  TClassSettingInfo* FClass = nullptr;
  TValuesSettingInfo* FValues = nullptr;
  TTreeNode *FPropRoot = nullptr, *FEventRoot = nullptr;
  bool FFilling = false;
  bool FScrollTimer = false, FInScrollTick = false;
  int FScrollDir = 0;
};

// Shows the dialog modally; answers its modal result.
int ShowPropertyInfoManager();

} // namespace qxinsp
