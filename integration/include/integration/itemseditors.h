// The items editors of the family's list and tree views. The list view's dialog
// shows the items as a two-level tree (an item, under it its sub-items); the tree
// view's works on a private copy of the nodes at any depth. Each view has a
// component editor (a double click) and a property editor of "Items"; both
// dialogs are titled "ListView Items Editor".
#pragma once

#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/forms.h"

class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TListItems;
class TTreeNode;
class TTreeView;

namespace qxcontrols {
class TQXCustomTreeview;
class TQXTreeView;
} // namespace qxcontrols

namespace qxintegration {

class TQXListViewEditor : public TForm {
  QX_CLASS(TQXListViewEditor, TForm)
  // Loads Items; Designer hears of every write back.
  TQXListViewEditor(TListItems* Items, IDesignerHook* Designer);

  TGroupBox *GroupBox1 = nullptr, *PropGroupBox = nullptr;
  TTreeView* TreeView = nullptr;
  TButton *New = nullptr, *NewSub = nullptr, *Delete = nullptr, *Button4 = nullptr, *Cancel = nullptr, *Apply = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
  TEdit *Text = nullptr, *Image = nullptr, *StateImage = nullptr;

  void NewClick(TObject*);
  void NewSubClick(TObject*);
  void DeleteClick(TObject*);
  void TextChange(TObject*);
  void ImageExit(TObject*);
  void StateImageExit(TObject*);
  void ImageKeyPress(TObject*, char& Key);
  void Button4Click(TObject*);
  void ApplyClick(TObject*);

 private:
  void TreeViewChanging(TObject*, TTreeNode* Node, bool& AllowChange);
  void TreeViewChange(TObject*, TTreeNode* Node);
  void LoadItems();
  void UpdateControls();
  void StoreIndexes();
  void WriteBack();
  TListItems* FItems;
  IDesignerHook* FDesigner;
};

class TQXCEListView : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

class TQXPEListViewItems : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void Edit() override;
};

class TQXTreeViewEditor : public TForm {
  QX_CLASS(TQXTreeViewEditor, TForm)
  // Copies the nodes of TreeView (none: an empty private tree).
  explicit TQXTreeViewEditor(qxcontrols::TQXCustomTreeview* TreeView);
  ~TQXTreeViewEditor() override;

  qxcontrols::TQXTreeView* Tree = nullptr; // the private tree the dialog edits
  TGroupBox *GroupBox1 = nullptr, *PropGroupBox = nullptr;
  TButton *New = nullptr, *NewSub = nullptr, *Delete = nullptr, *Button4 = nullptr, *Cancel = nullptr, *Apply = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
  TEdit *Text = nullptr, *Image = nullptr, *StateImage = nullptr, *SelectedIndex = nullptr;

  void NewClick(TObject*);
  void NewSubClick(TObject*);
  void DeleteClick(TObject*);
  void TextChange(TObject*);
  void ImageChange(TObject*);
  void StateImageChange(TObject*);
  void SelectedIndexChange(TObject*);
  void ImageKeyPress(TObject*, char& Key);
  void Button4Click(TObject*);
  void ApplyClick(TObject*);

 private:
  void TreeChange(TObject*, TTreeNode* Node);
  void TreeDeletion(TObject*, TTreeNode* Node);
  void TreeEdited(TObject*, TTreeNode* Node, std::string& S);
  void ShowNode();
  void EnableEditing(bool Enable);
  void WriteBack();
  qxcontrols::TQXCustomTreeview* FTreeView;
  bool FDestroying = false;
};

class TQXCETreeView : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

class TQXPETreeViewItems : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void Edit() override;
};

// The list and tree views' items editors: their component editors and their
// "Items" editors.
void RegisterItemsEditors();

} // namespace qxintegration
