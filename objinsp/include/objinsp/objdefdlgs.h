// The two dialogs over the object defaults: the manager (a tree of groups,
// recorded classes and properties, switched on and off and deleted) and the
// group selection (choose, add and delete groups).
#pragma once

#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace qxinsp {

class TcomponentItem;
class TPropItem;

enum : int { imgGroup = 0, imgComponent = 1, imgApplied = 3, imgOff = 4 };

class TObjDefManFrm : public TForm {
  QX_CLASS(TObjDefManFrm, TForm)
  explicit TObjDefManFrm(TComponent* AOwner);

  TTreeView* ObjDefTV = nullptr;
  TPanel* Panel1 = nullptr;
  TButton *EnableBtn = nullptr, *DisableBtn = nullptr, *exitBtn = nullptr, *DelBtn = nullptr;

  // Builds the tree from the store, in store order.
  void BuildTree();
  // Sets the buttons for the selected node.
  void SetButtons();
  // Switches the selected node on (when off) or off; Enable false only switches off.
  void SwitchSelected(bool Enable);
  // After a confirmation, removes the selected node's item from the store.
  void DeleteSelected();

 private:
  void TreeChanged(TObject* Sender, TTreeNode* Node);
  void EnableClick(TObject* Sender);
  void DisableClick(TObject* Sender);
  void DelClick(TObject* Sender);
  void ExitClick(TObject* Sender);
  TcomponentItem* ComponentOf(TTreeNode* Node) const;
  TPropItem* PropertyOf(TTreeNode* Node) const;
};

class TSelObjDef : public TForm {
  QX_CLASS(TSelObjDef, TForm)
  explicit TSelObjDef(TComponent* AOwner);

  TPanel* Panel1 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr;
  TComboBox* ObjDefGrid = nullptr;
  TButton *AddBtn = nullptr, *DelBtn = nullptr, *ExtBtn = nullptr;

  void Fill();
  // Makes the group of that line current.
  void Choose(int Index);
  // Asks for a new group's name and adds it as the current group.
  void AddGroup();
  // After a confirmation, deletes the current group.
  void DeleteGroup();

 private:
  void GridChanged(TObject* Sender);
  void AddClick(TObject* Sender);
  void DelClick(TObject* Sender);
  void ExtClick(TObject* Sender);
};

// The handlers of "menuViewObjDefMan" and "menuEditSelObjDefGroup".
void ShowObjDefManager();
void ShowSelObjDef();

} // namespace qxinsp
