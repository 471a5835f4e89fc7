// The translation component's entries and texts in the "TransLang Dialog":
// the components it translates as a tree, the translatable properties of the
// chosen one in a grid with one tab per language group. Every change is made
// on the component at once; the dialog has no Cancel.
#pragma once

#include "design/compedit.h"
#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

class TTreeView;
class TTreeNode;
class TTabSet;
class TPanel;
class TSplitter;

namespace qxfw {
class TNewStringGrid;
}
namespace qxforms {
class TQXTranLang;
class TObjectPropValues;
} // namespace qxforms

namespace qxintegration {

class TTransEdtForm : public TForm {
  QX_CLASS(TTransEdtForm, TForm)
  explicit TTransEdtForm(TComponent* AOwner);

  // Shows the entries of TranLang (none: an empty dialog).
  void LoadTranLang(qxforms::TQXTranLang* TranLang);
  // Keeps the text of the current row's Value cell as the text of Group.
  void StoreCellValue(int Group);
  void MarkModified();
  void FitColumns();
  void LoadGridTitles();
  void LoadComponentList();
  void ShowComponentCombo(bool Show);

  void FormCreate();
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Panel2Resize(TObject* Sender);
  void Panel3Resize(TObject* Sender);
  void ObjectViewChange(TObject* Sender, TTreeNode* Node);
  void ObjectViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ObjectViewDblClick(TObject* Sender);
  void DataTabChange(TObject* Sender, int NewTab, bool& AllowChange);
  void DataGridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void DataGridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void DataGridExit(TObject* Sender);
  void DataGridColWidthsChanged(TObject* Sender);
  void ComponentComboChange(TObject* Sender);
  void ComponentComboEnter(TObject* Sender);
  void ComponentComboExit(TObject* Sender);
  void AddAllBtnClick(TObject* Sender);
  void AddObjBtnClick(TObject* Sender);
  void DelObjBtnClick(TObject* Sender);
  void btnAddClick(TObject* Sender);

  TTreeView* ObjectView() const { return FObjectView; }
  TComboBox* ComponentCombo() const { return FComponentCombo; }
  qxfw::TNewStringGrid* DataGrid() const { return FDataGrid; }
  TTabSet* DataTab() const { return FDataTab; }
  TButton* AddAllBtn() const { return FAddAllBtn; }
  TButton* AddObjBtn() const { return FAddObjBtn; }
  TButton* DelObjBtn() const { return FDelObjBtn; }
  TButton* AddGroupBtn() const { return FBtnAdd; }
  TButton* CloseBtn() const { return FCloseBtn; }
  qxforms::TObjectPropValues* CurrentEntry() const { return FCurrent; }

 private:
  void SortRoot();
  qxforms::TQXTranLang* FTranLang = nullptr;
  TTreeNode* FRootNode = nullptr;
  qxforms::TObjectPropValues* FCurrent = nullptr;
  TPoint FMousePos{};
  bool FSuspended = false;
  TPanel *FPanel1, *FPanel2, *FPanel3;
  TTreeView* FObjectView;
  TComboBox* FComponentCombo;
  TSplitter* FSplitter;
  qxfw::TNewStringGrid* FDataGrid;
  TTabSet* FDataTab;
  TButton *FAddAllBtn, *FAddObjBtn, *FDelObjBtn, *FBtnAdd, *FCloseBtn;
};

// Opens the dialog modally on TranLang.
void ShowTranslationEditor(qxforms::TQXTranLang* TranLang);

// SaveObjects of a translation component: the dialog.
class TQXTransProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// The double click on a translation component: the dialog.
class TQXTransComponentEdit : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

} // namespace qxintegration
