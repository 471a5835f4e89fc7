// TQXNotebookEditDlg: the dialog in which the designer edits the page titles
// of a multi-page control. It works on the control's own page list, so Add,
// Delete and dragging rows change the pages at once; the typed titles are
// written back when the dialog is left with Exit (or Esc).
#pragma once

#include <string>

#include "design/propedit.h"
#include "ui/bevel.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/header.h"
#include "ui/stdctrls.h"

namespace qxforms {

// Message section 127 "QXMPageEditor".
constexpr int kPageEditorSection = 127;

class TQXNotebookEditDlg : public TForm {
  QX_CLASS(TQXNotebookEditDlg, TForm)
  explicit TQXNotebookEditDlg(TComponent* AOwner);

  // Remembers the list (not owned) and shows its texts, one row each.
  void SetPageTitles(TStrings* List);
  void AddClick(TObject* Sender);
  void DelClick(TObject* Sender);
  void ExitClick(TObject* Sender);
  // Dragging rows: pressing on a row starts, reaching another row exchanges the two.
  void BeginRowDrag(int Row);
  void DragOverRow(int Row);
  void EndRowDrag() { FDragRow = -1; }

  TStringGrid* Grid() const { return FGrid; }
  THeader* PageHeader() const { return FHeader; }
  TButton* AddBtn() const { return FAddBtn; }
  TButton* DelBtn() const { return FDelBtn; }
  TBitBtn* CloseBtn() const { return FCloseBtn; }

 private:
  void GridMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseMove(TObject*, TShiftState Shift, int X, int Y);
  void GridMouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y);
  TStrings* FList = nullptr;
  int FDragRow = -1;
  TStringGrid* FGrid;
  THeader* FHeader;
  TButton* FAddBtn;
  TButton* FDelBtn;
  TBitBtn* FCloseBtn;
  TBitBtn* FHelpBtn;
};

// The "Pages" editor of a multi-page control: a dialog only, shown as "(Setup page title)".
class TQXTabPageListProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return TPropertyAttributes{paDialog}; }
  std::string GetValue() const override { return "(Setup page title)"; }
  void Edit() override;
};

} // namespace qxforms
