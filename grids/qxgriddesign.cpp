// The data grid at design time: the current design grid that new column components
// join, the designer's copy and select hooks, the creation handler of TQXField, drops
// of a field list box's fields, the next column selected after a deletion, and the
// run/design switch.
#include <algorithm>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "grids/qxdbgrid.h"
#include "grids/qxtrigger.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxlistbox.h"
#include "qxfw/rtintf.h"
#include "rtl/contnrs.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxgrids {

namespace {

TQxCustomDbGrid* gDesignGrid = nullptr;
// True while DropFields creates components. QXFieldCreateHandler reads it to accept them without
// looking at the position.
bool gFieldsDropping = false;

qxfw::TRTIDesigner* DesignerOf(TControl* C) {
  TCustomForm* f = GetParentForm(C);
  return f ? dynamic_cast<qxfw::TRTIDesigner*>(f->Designer()) : nullptr;
}

void AddGridColumns(TQXGrid* Grid, std::vector<TComponent*>& List) {
  // Columns without a component contribute nothing, so the list can be shorter than the column
  // count.
  for (int i = 0; i < Grid->Columns()->Count(); ++i)
    if (TQXField* f = Grid->Columns()->Items(i)->Component()) List.push_back(f);
}

// The creation service's handler for TQXField: made only on a grid.
void QXFieldCreateHandler(qxforms::TQXCustomForm* Form, const std::string& ClassName, TComponent*, uint8_t& Answer,
                          TPoint& Position) {
  // An answer other than 0 was already given by someone else and is left standing. This handler
  // gives 2 for a grid and 1 for any other place.
  if (Answer != 0 || !SameText(ClassName, "TQXField")) return;
  // During a drop the position is the fixed 10, 10 that DropFields passes, not a point on the
  // grid, so the hit test below would be meaningless.
  if (gFieldsDropping) {
    Answer = 2;
    return;
  }
  if (qxforms::DesignerPasting() && Form) {
    if (auto* d = dynamic_cast<qxfw::TRTIDesigner*>(Form->Designer())) {
      TComponentList selection(false);
      d->GetSelections(&selection);
      // When pasting with something selected the answer stays 0 and the decision is left open.
      if (selection.Count() > 0) return;
    }
  }
  qxfw::ControlAtPointFound = false;
  TControl* under = Form ? qxfw::FindControlAtPoint(Form, Position, false) : nullptr;
  qxfw::ControlAtPointFound = false;
  if (auto* grid = dynamic_cast<TQXGrid*>(under)) {
    gDesignGrid = grid;
    Answer = 2;
  } else {
    Answer = 1;
  }
}

// The comma expression registers the handler as a side effect of initialising this constant, so no
// explicit call is needed.
const bool kRegistered = (qxforms::RegisterComponentCreateHandler(QXFieldCreateHandler), true);

} // namespace

TQxCustomDbGrid* CurrentDesignGrid() { return gDesignGrid; }
void SetCurrentDesignGrid(TQxCustomDbGrid* Grid) { gDesignGrid = Grid; }
bool FieldsDropping() { return gFieldsDropping; }

void ColumnCopyHook(TComponent* Component, std::vector<TComponent*>& List) {
  List.clear();
  if (auto* grid = dynamic_cast<TQXGrid*>(Component)) {
    AddGridColumns(grid, List);
  } else if (auto* w = dynamic_cast<TWinControl*>(Component)) {
    // Looks at the direct children only; a grid inside a nested panel is not found from here.
    for (int i = 0; i < w->ControlCount(); ++i)
      if (auto* g = dynamic_cast<TQXGrid*>(w->Controls(i))) AddGridColumns(g, List);
  }
}

// Selecting something that is not a grid sets the current design grid to null.
void DesignerSelectGridHook(TComponent* Component) { gDesignGrid = dynamic_cast<TQxCustomDbGrid*>(Component); }

// ---- Drops of fields --------------------------------------------------------------------------

bool TQxCustomDbGrid::AcceptsFieldDrop(TObject* Source) const {
  auto* box = dynamic_cast<qxfw::TQXListBox*>(Source);
  return box && box->Owner();
}

void TQxCustomDbGrid::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TQxCustomGrid::DragOver(Source, X, Y, State, Accept);
  // Replaces the answer of the inherited handler, whatever it was.
  Accept = AcceptsFieldDrop(Source);
}

void TQxCustomDbGrid::DragDrop(TObject* Source, int X, int Y) {
  TQxCustomGrid::DragDrop(Source, X, Y);
  DropFields(Source);
}

void TQxCustomDbGrid::DropFields(TObject* Source) {
  qxfw::TRTIDesigner* designer = DesignerOf(this);
  auto* box = dynamic_cast<qxfw::TQXListBox*>(Source);
  if (!designer || !box) return;
  FRowCountLock = true;
  BeginLayout();
  TList fields;
  std::vector<std::string> names;
  TQXDataset* source = nullptr;
  // Shared by both exits. If gFieldsDropping stayed on after a throw, the create handler would
  // accept a TQXField at any position from then on, and the layout bracket would stay open.
  auto finish = [&] {
    FPaintSuppressed = false;
    gFieldsDropping = false;
    FRowCountLock = false;
    EndLayout();
  };
  try {
    gFieldsDropping = true;
    source = dynamic_cast<TQXDataset*>(reinterpret_cast<TComponent*>(box->Perform(qxfw::QXLB_GETDATASET, 0, 0)));
    if (source) {
      box->Perform(qxfw::QXLB_GETSELFIELDS, 0, LPARAM(&fields));
      // The names are copied as strings, so the loop below does not depend on the list of field
      // pointers while components are being created.
      for (int i = 0; i < fields.Count(); ++i)
        if (auto* f = static_cast<TField*>(fields.Get(i))) names.push_back(f->FieldName());
    }
    FPaintSuppressed = true;
    for (size_t i = 0; i < names.size(); ++i) {
      // Painting is released before the last field is made. With three names, the first two are
      // created unpainted and the one at index 2 paints the result.
      if (i + 1 == names.size()) FPaintSuppressed = false;
      gDesignGrid = this;
      auto* made = dynamic_cast<TQXField*>(designer->CreateComponent(TQXField::StaticClass(), this, 10, 10, 11, 11));
      if (!made) continue;
      // The first field dropped on a grid without a dataset gives the grid its source; a grid that
      // has one keeps it. The component's dataset is set before its field name.
      if (!FDataSet) SetDataSet(source);
      made->SetDataset(source);
      made->SetDataField(names[i]);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// ---- After a deletion -------------------------------------------------------------------------

void TQxCustomDbGrid::SelectNextColumnComponent(int Index) {
  qxfw::TRTIDesigner* designer = DesignerOf(this);
  if (!designer) return;
  // Items(0) is null for an empty grid, which leads to the branch that selects the grid itself and
  // detaches the dataset.
  TQxColumn* first = FColumns->Items(0);
  if (first && first->Component()) {
    // After the last of four columns is deleted, Index is 3 and so is the count, so column 2 is
    // selected. In the middle the same index now names the column that moved up.
    const int at = Index == FColumns->Count() ? Index - 1 : Index;
    TQxColumn* c = FColumns->Items(std::clamp(at, 0, FColumns->Count() - 1));
    designer->SelectComponent(c->Component());
    SelectDesignColumn(c->Index() + 1);
    Invalidate();
    return;
  }
  designer->SelectComponent(this);
  SetDataSet(nullptr);
  SelectDesignColumn(0);
  Invalidate();
}

// ---- The run/design switch --------------------------------------------------------------------

void TQxCustomDbGrid::StateChanged(WPARAM WParam, LPARAM LParam) {
  // The high word of LParam tells the direction: 0 means towards run mode.
  const bool toRun = ((LParam >> 16) & 0xFFFF) == 0;
  if (WParam == 1) {
    if (FColumns->Count() > 1)
      for (int i = 0; i < FColumns->Count(); ++i)
        if (TQXField* f = FColumns->Items(i)->Component())
          if (TInplaceEdit* e = f->InGridEditor(); e && SameText(e->ClassName(), "TTrigger")) e->SetParent(nullptr);
    // The editor let go of its host when design began; running again, it serves this grid.
    if (InplaceEditor() && FDefaultEditor) {
      FDefaultEditor->SetParent(toRun ? this : nullptr);
      if (toRun) FDefaultEditor->SetHost(this);
    }
    ForwardStateChange(QXM_STATECHANGE, WParam, LParam);
  } else if (WParam == 0) {
    if (!toRun) {
      // The editor is closed before it is exchanged, because closing writes the shown text back
      // through the editor that is still in place.
      CloseEditor();
      SetInplaceEditor(FDefaultEditor);
    }
    ForwardStateChange(QXM_STATECHANGE, WParam, LParam);
  }
}

void TQxCustomDbGrid::ForwardStateChange(UINT Msg, WPARAM WParam, LPARAM LParam) {
  bool hidden = false;
  for (int i = 0; i < FColumns->Count(); ++i) {
    TQXField* f = FColumns->Items(i)->Component();
    if (!f) continue;
    if (auto* t = dynamic_cast<Ttrigger*>(f->InGridEditor())) t->Perform(Msg, WParam, LParam);
    // Once a hidden component is met the layout is redone, since its width changes between design
    // and run mode.
    if (!f->Visible()) hidden = true;
    if (hidden) LayoutChanged();
  }
}

} // namespace qxgrids
