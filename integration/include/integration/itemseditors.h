// The items editors of the family's list view: the "ListView Items Editor" dialog
// showing the items as a two-level tree (an item, under it its sub-items), the
// component editor (a double click) and the property editor of "Items".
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

// The list view's items editors: its component editor and its "Items" editor.
void RegisterListViewItemsEditors();

} // namespace qxintegration
