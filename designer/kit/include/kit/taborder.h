// The kit's tab order editor (unit TabOrder): the windowed controls of the
// designed form as a tree, each node "[n] name" with the control's tab order;
// a node dragged onto a sibling swaps their numbers, and OK gives the
// controls their tab orders in the order of the tree.
#pragma once

#include <string>

#include "ui/bevel.h"    // platform/ui
#include "ui/imglist.h"  // platform/ui
#include "ui/treeview.h" // platform/ui
#include "kit/rtctrls.h"

namespace qxkit {

class TFrmTabOrder : public TRTForm {
  QX_CLASS(TFrmTabOrder, TRTForm)
  explicit TFrmTabOrder(TComponent* AOwner);
  ~TFrmTabOrder() override;

  void FillTree();
  TTreeNode* NodeAt(int X, int Y);
  static std::string TabNumberText(int Number);
  static int TabNumberOf(const std::string& Text);
  static std::string NameOfNode(const std::string& Text);
  // Puts the nodes of every level in the order of their numbers.
  void SortLevels();
  // Swaps the numbers of two sibling nodes; false for nodes of another level or parent.
  bool SwapNodes(TTreeNode* Dragged, TTreeNode* Target);

  void TreeViewTabOrderMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TreeViewTabOrderMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void TreeViewTabOrderMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BtnOKClick(TObject* Sender);

  TBevel* Bevel1 = nullptr;
  TRTLabel* ShowComp = nullptr;
  TTreeView* TreeViewTabOrder = nullptr;
  TRTBitBtn *BtnOK = nullptr, *BtnCancel = nullptr;
  TImageList* ImageList1 = nullptr;
  bool Changed = false;
  // One line per control: its name, with the control as the line's object.
  TStringList* Entries = nullptr;

 private:
  bool FPressed = false;
};

class TTabOrder : public TObject {
  QX_CLASS(TTabOrder, TObject)
  ~TTabOrder() override;
  // Shows the editor over List (names with their controls); Changed tells whether OK
  // followed a swap.
  void RunTabOrderEditor(TComponent* Owner, TStrings* List);
  TFrmTabOrder* Form = nullptr;
  bool Changed = false;
};

} // namespace qxkit
