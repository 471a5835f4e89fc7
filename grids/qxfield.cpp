// TQXField: the column component of a TQXGrid. It joins its grid when created on it or
// when the form is read (the stored order wins), drives one column item, makes a
// calculated column from Exp, and runs the column's entry rules.
#include <algorithm>
#include <cmath>

#include "forms/qxbutton.h"
#include "forms/qxcombo.h"
#include "forms/qxcontrol.h"
#include "forms/qxeditor.h"
#include "forms/qxmemo.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "grids/qxlist.h"
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "grids/qxtrigger.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdatestamp.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxgrids {

using qxhost::TQXMacroObject;

namespace {

// Result types U and E, and a type still at zero, count as no usable value; DefaultLink then
// leaves the field alone.
bool Failed(uint8_t Type) { return Type == 'U' || Type == 'E' || Type == 0; }

// Compares two fonts by value, so that two separate objects with the same look count as equal.
bool SameFont(TFont* A, TFont* B) {
  return A->GetHeight() == B->GetHeight() && A->GetPitch() == B->GetPitch() && A->GetStyle() == B->GetStyle() &&
         A->GetName() == B->GetName() && A->GetSize() == B->GetSize() && A->GetColor() == B->GetColor();
}

// Copies just the expression text. The target object stays the same, so handlers bound to it
// survive. A null value or an equal text does nothing and so raises no change.
void CopySource(TQXMacroObject* Target, TQXMacroObject* Value) {
  if (Value && Value->GetSource() != Target->GetSource()) Target->SetSource(Value->GetSource());
}

// A placeholder that names no field.
const char* const kNoField = "\x01";

} // namespace

// Stored(false) keeps a property out of the saved form. A value equal to its Default is not
// written either, so that default must match the value a new column starts with, or a saved form
// would read back differently.
QX_BEGIN_CLASS(TQXField, "QXGrid")
b.Property("imeName", &TQXField::ImeNameValue, &TQXField::SetImeNameValue).Stored(false);
b.Property("UserIME", &TQXField::UserIME, &TQXField::SetUserIME).Stored(false);
b.Property("Alignment", &TQXField::Alignment, &TQXField::SetAlignment).NoDefault();
b.Property("CapFont", &TQXField::CapFont, &TQXField::SetCapFont);
b.Property("Font", &TQXField::Font, &TQXField::SetFont);
b.Property("DataField", &TQXField::DataField, &TQXField::SetDataField);
b.Property("Caption", &TQXField::Caption, &TQXField::SetCaption);
b.Property("Color", &TQXField::Color, &TQXField::SetColor).Type(&TypeInfo_TColor).Default(clWhite);
b.Property("CapColor", &TQXField::CapColor, &TQXField::SetCapColor).Type(&TypeInfo_TColor).Default(clBtnFace);
b.Property("TotalColor", &TQXField::TotalColor, &TQXField::SetTotalColor).Type(&TypeInfo_TColor).Default(clWhite);
b.Property("Locked", &TQXField::Locked, &TQXField::SetLocked).Default(false);
b.Property("Width", &TQXField::StoredWidth, &TQXField::SetWidth).Default(60);
// The seven rule properties are macro objects, never null after construction; ExpressionStored
// decides from the object whether it is written.
b.Property("Default", &TQXField::Default, &TQXField::SetDefault).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Default());
});
b.Property("Init", &TQXField::Init, &TQXField::SetInit).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Init());
});
b.Property("Exp", &TQXField::Exp, &TQXField::SetExp).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Exp());
});
b.Property("When", &TQXField::When, &TQXField::SetWhen).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->When());
});
b.Property("Painting", &TQXField::Painting, &TQXField::SetPainting).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Painting());
});
b.Property("Valid", &TQXField::Valid, &TQXField::SetValid).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Valid());
});
b.Property("Out", &TQXField::Out, &TQXField::SetOut).Stored([](const TQXField* f) {
  return qxforms::ExpressionStored(f->Out());
});
b.Property("Pict", &TQXField::Pict, &TQXField::SetPict);
b.Property("Hint", &TQXField::Hint, &TQXField::SetHint).Stored([](const TQXField* f) { return !f->Hint().empty(); });
b.Property("Dataset", &TQXField::Dataset, &TQXField::SetDataset);
b.Property("Warning", &TQXField::Warning, &TQXField::SetWarning);
// The text belongs to the current record of the dataset, so it is not saved with the form.
b.Property("Text", &TQXField::GetText, &TQXField::SetText).Stored(false);
b.Property("CE", &TQXField::CE, &TQXField::SetCE).Default(false);
b.Property("Visible", &TQXField::Visible, &TQXField::SetVisible).Default(true);
b.Property("Editor", &TQXField::Editor, &TQXField::SetEditor).Stored([](const TQXField* f) {
  return f->Editor() != nullptr;
});
b.Property("Forcevalidate", &TQXField::Forcevalidate, &TQXField::SetForcevalidate).Default(false);
b.Property("ShowTotal", &TQXField::ShowTotal, &TQXField::SetShowTotal).Default(false);
b.Property("DoTotal", &TQXField::DoTotal, &TQXField::SetDoTotal).Default(false);
b.Property("TotalVal", &TQXField::TotalVal, &TQXField::SetTotalVal).Stored(false);
b.Property("TabStop", &TQXField::TabStop, &TQXField::SetTabStop).Default(true);
b.Property("AutoEdit", &TQXField::AutoEdit, &TQXField::SetAutoEdit).Default(false);
QX_END_CLASS(TQXField)

TQXField::TQXField(TComponent* AOwner)
    : TComponent(AOwner),
      FCapFont(std::make_unique<TFont>()),
      FFont(std::make_unique<TFont>()),
      FDefault(new TQXMacroObject(this)),
      FInit(new TQXMacroObject(this)),
      FExp(new TQXMacroObject(this)),
      FWhen(new TQXMacroObject(this)),
      FPainting(new TQXMacroObject(this)),
      FValid(new TQXMacroObject(this)),
      FOut(new TQXMacroObject(this)),
      FDataLink(std::make_unique<TQXDataLink>(this)) {
  FDataLink->OnValidate = TQXLinkEvent::Bind<&TQXField::ValidateLink>(this);
  FDataLink->OnDefault = TQXLinkEvent::Bind<&TQXField::DefaultLink>(this);
  // Exp is the one macro watched for changes, because a new text must add or remove a calculated
  // field. The other rules are read when they run.
  FExp->OnChange = TNotifyEvent::Bind<&TQXField::ExpChanged>(this);
  if (TQxCustomDbGrid* g = CurrentDesignGrid()) {
    // A design grid of another class leaves the column without a grid; JoinGrid casts statically
    // and relies on this test.
    if (auto* grid = dynamic_cast<TQXGrid*>(g)) JoinGrid(grid);
  } else if (qxforms::DesignerPasting()) {
    // A column pasted with no grid selected is not made.
    throw EAbort("");
  }
  // Bound after JoinGrid on purpose: the fonts it copies from the grid would otherwise call
  // FontChanged while the column is still being set up.
  FFont->OnChange = TNotifyEvent::Bind<&TQXField::FontChanged>(this);
  FCapFont->OnChange = TNotifyEvent::Bind<&TQXField::FontChanged>(this);
  // The design grid serves one new column and is then forgotten. During a paste it is kept, since
  // Loaded asks for it again.
  if (!qxforms::DesignerPasting()) SetCurrentDesignGrid(nullptr);
}

// Adds a column item to the grid and takes heading color and fonts from it. The refresh flag is
// raised while the item is not yet linked to this component, and its earlier value is put back on
// success and on failure alike.
void TQXField::JoinGrid(TQxCustomDbGrid* Grid) {
  FGrid = static_cast<TQXGrid*>(Grid);
  const bool old = Grid->RefreshFlag();
  Grid->SetRefreshFlag(true);
  try {
    FColumn = Grid->Columns()->Add();
    FColumn->SetComponent(this);
  } catch (...) {
    Grid->SetRefreshFlag(old);
    throw;
  }
  Grid->SetRefreshFlag(old);
  FCapColor = Grid->CapColor();
  FFont->Assign(Grid->GridFont());
  FCapFont->Assign(Grid->CapFont());
  FColumn->SetWidth(FWidth);
}

// The order matters: the calculated field goes first, while column and dataset can still be asked
// for its name, then the in-grid editor, the column item, the data link and last the macros.
TQXField::~TQXField() {
  FDestroyingField = true;
  if (FColumn && FColumn->StoredField() && FColumn->StoredField()->Calculated() && !FExp->GetSource().empty() &&
      FDataset)
    try {
      // An exception must not leave a destructor, so a failed removal is ignored and the rest is
      // still released.
      FDataset->RemoveCalcField(FColumn ? FColumn->FieldName() : FDataField);
    } catch (...) {}
  FreeInGridEditor();
  TQXGrid* grid = FGrid;
  int index = -1;
  if (FColumn) {
    index = FColumn->Index();
    // The item is unlinked before it is freed, so that it no longer points back to this
    // half-destroyed component.
    FColumn->SetComponent(nullptr);
    FColumn->Free();
    FColumn = nullptr;
  }
  FDataLink->SetDataSet(nullptr);
  delete FDefault;
  delete FInit;
  delete FExp;
  delete FWhen;
  delete FPainting;
  delete FValid;
  delete FOut;
  // A grid that is itself being destroyed needs no new counts. Otherwise a locked column gives
  // back the locked and fixed column it took, with at least one fixed column left.
  if (grid && !grid->Destroying()) {
    if (FLocked) {
      grid->SetLockedCount(std::max(0, grid->LockedCount() - 1));
      if (grid->FixedCols() > 1) grid->SetFixedCols(grid->FixedCols() - 1);
    }
    // Posted rather than sent, so the grid picks the next column after this destructor has
    // finished. The index is -1 when there was no column item.
    if (grid->ComponentState().Contains(csDesigning) && grid->HandleAllocated())
      PostMessage(grid->Handle(), QXM_SELECTNEXTCOLUMN, 0, LPARAM(index));
  }
}

void TQXField::FreeInGridEditor() {
  if (!FInGridEditor) return;
  TInplaceEdit* e = FInGridEditor;
  // The pointer is cleared before the editor is freed, so the removal notice finds nothing left to
  // clear. A trigger was made here and is freed here; a check box is the user's own control and is
  // merely let go.
  FInGridEditor = nullptr;
  if (FGrid && FGrid->InplaceEditor() == e) FGrid->SetInplaceEditor(nullptr);
  if (dynamic_cast<Ttrigger*>(e)) e->Free();
}

TComponent* TQXField::GetParentComponent() const { return FGrid; }

// Records the grid and nothing more; the column item is made in Loaded. A parent that is not a
// TQXGrid gives null.
void TQXField::SetParentComponent(TComponent* Value) { FGrid = dynamic_cast<TQXGrid*>(Value); }

void TQXField::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // Two values outside the published properties: the grid's name, by which Loaded finds the grid
  // again, and the column's position, by which it restores the order. Both are written only when
  // there is a grid.
  Filer->DefineProperty(
      "ParentName", [this](TReader* R) { FParentName = R->ReadString(); },
      [this](TWriter* W) { W->WriteString(FGrid ? FGrid->Name() : std::string()); }, FGrid != nullptr);
  Filer->DefineProperty(
      "StoredIndex", [this](TReader* R) { FStoredIndex = int(R->ReadInteger()); },
      [this](TWriter* W) { W->WriteInteger(FColumn ? FColumn->Index() : 0); }, FGrid != nullptr);
}

// Finds the grid, makes the column item if the constructor did not, and hands it the values that
// the setters could only store while no item existed.
void TQXField::Loaded() {
  FLoading = true;
  // Runs on every way out, exceptions included. FLoading must be cleared first, because
  // NotifyDesigner returns at once while it is set.
  struct TEnd {
    TQXField* F;
    ~TEnd() {
      F->FLoading = false;
      try {
        F->NotifyDesigner();
      } catch (...) {}
    }
  } end{this};
  TComponent* owner = Owner();
  if (dynamic_cast<TCustomForm*>(owner)) {
    if (qxforms::DesignerPasting()) {
      TQxCustomDbGrid* g = CurrentDesignGrid();
      if (!g) throw Exception("Parent must be TQXGrid!");
      // In a paste the selected grid replaces the parent name that was read, which may name the
      // grid the column was copied from.
      FParentName = g->Name();
      FGrid = dynamic_cast<TQXGrid*>(g);
    } else {
      FGrid = dynamic_cast<TQXGrid*>(owner->FindComponent(FParentName));
    }
  }
  // Without a grid there is nothing to fill, and in a paste the constructor has already joined the
  // column to its grid.
  if (qxforms::DesignerPasting() || !FGrid) {
    TComponent::Loaded();
    return;
  }
  TQXGrid* g = FGrid;
  if (!FColumn) {
    FColumn = g->Columns()->Add();
    FColumn->SetComponent(this);
  }
  g->Columns()->BeginUpdate();
  try {
    FColumn->SetAlignment(FAlignment);
    FColumn->SetFont(FFont.get());
    FColumn->SetColumnDataSet(FDataset);
    FColumn->SetFieldName(FDataField);
    FColumn->SetColor(FColor);
    FColumn->SetTotalColor(FTotalColor);
    FColumn->Title()->SetCaption(FCaption);
    FColumn->Title()->SetAlignment(FAlignment);
    FColumn->Title()->SetFont(FCapFont.get());
    FColumn->Title()->SetColor(FCapColor);
    FColumn->SetPicture(FPict);
    FColumn->SetWidth(FWidth);
  } catch (...) {
    g->Columns()->EndUpdate();
    throw;
  }
  // The stored order wins over the order of reading.
  for (int i = 0; i < g->Columns()->Count(); ++i) {
    TQxColumn* other = g->Columns()->Items(i);
    // Moves the new item in front of the first one with a higher stored index. With 0 and 2
    // present and 1 arriving at the end, the item at position 1 holds 2, so the new one moves from
    // 2 to 1 and the order is 0, 1, 2. Equal indexes keep the order of reading.
    if (other != FColumn && other->Component() && other->Component()->FStoredIndex > FStoredIndex) {
      if (FColumn->Index() > i) FColumn->SetIndex(i);
      break;
    }
  }
  g->Columns()->EndUpdate();
  // SetEditor may have run before the grid was known, and then no trigger could be made.
  if (FEditor && !FInGridEditor) BuildInGridEditor();
  // Comes after the plain field name was set, because AddCalcColumn replaces that name in the
  // column. ExpChanged ignores changes during loading, so the calculated field has to be added
  // here.
  if (!FExp->GetSource().empty()) AddCalcColumn(FExp->GetSource());
  // SetLocked without a column item just stores the flag, so the grid's counts are raised here.
  // The fixed columns may not exceed the columns that exist.
  if (FLocked) {
    g->SetLockedCount(g->LockedCount() + 1);
    if (g->FixedCols() < g->ColCount()) g->SetFixedCols(g->FixedCols() + 1);
  }
  FColumn->ColumnChanged(true);
  TComponent::Loaded();
  g->ColumnJoined();
  // The layout waits until no column is pending, so it is not redone for every column of a form
  // being read.
  if (g->PendingColumnCount() == 0) g->LayoutChanged();
}

// The setters call this freely: it does nothing at run time, without a grid, or while the column
// or its grid is still loading.
void TQXField::NotifyDesigner() {
  if (!FGrid || FGrid->Destroying() || !ComponentState().Contains(csDesigning) || FLoading ||
      ComponentState().Contains(csLoading) || FGrid->ComponentState().Contains(csLoading))
    return;
  if (TCustomForm* f = GetParentForm(FGrid))
    if (f->Designer()) f->Designer()->Modified();
  FGrid->InternalLayout();
  FGrid->SelectDesignColumn(FGrid->DesignSelectedColumn());
  if (FColumn) FColumn->ColumnChanged(false);
}

void TQXField::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDataset) {
    // The members are cleared directly. SetDataset would also erase DataField and could call into
    // the dataset that is going away.
    FDataset = nullptr;
    FDataLink->SetDataSet(nullptr);
    if (FColumn) FColumn->SetColumnDataSet(nullptr);
  }
  // The grid owns the trigger and may destroy it first. A check box is both the editor and the
  // in-grid editor; clearing this pointer first makes the FreeInGridEditor call below return
  // without touching it.
  if (AComponent == FInGridEditor) FInGridEditor = nullptr;
  if (AComponent == FEditor) {
    FEditor = nullptr;
    FreeInGridEditor();
  }
}

// ---- Property setters -------------------------------------------------------------------------

void TQXField::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // Without a column item the value is just kept, and Loaded passes it on later. The setters that
  // follow work the same way.
  if (FColumn) FColumn->SetAlignment(Value);
  NotifyDesigner();
}

void TQXField::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  if (FColumn) FColumn->Title()->SetCaption(Value);
  FCaption = Value;
  NotifyDesigner();
}

void TQXField::SetColor(TColor Value) {
  FColor = Value;
  if (FColumn) FColumn->SetColor(Value);
  NotifyDesigner();
}

void TQXField::SetCapColor(TColor Value) {
  FCapColor = Value;
  if (FColumn) FColumn->Title()->SetColor(Value);
  NotifyDesigner();
}

void TQXField::SetTotalColor(TColor Value) {
  FTotalColor = Value;
  if (FColumn) FColumn->SetTotalColor(Value);
  NotifyDesigner();
}

void TQXField::SetFont(TFont* Value) {
  if (!Value || Value == FFont.get()) return;
  if (FColumn) FColumn->SetFont(Value);
  // Assign raises FontChanged, which updates the column and notifies the designer, so no such call
  // is needed here.
  FFont->Assign(Value);
}

void TQXField::SetCapFont(TFont* Value) {
  if (!Value || SameFont(Value, FCapFont.get())) return;
  if (FColumn) FColumn->Title()->SetFont(Value);
  FCapFont->Assign(Value);
}

// One handler serves both fonts and passes both on, whichever of them changed.
void TQXField::FontChanged(TObject*) {
  if (!FColumn) return;
  FColumn->SetFont(FFont.get());
  FColumn->Title()->SetFont(FCapFont.get());
  NotifyDesigner();
}

void TQXField::SetPict(const std::string& Value) {
  if (Value == FPict) return;
  if (FColumn) FColumn->SetPicture(Value);
  FPict = Value;
  NotifyDesigner();
}

// These rules need no more than the new text. Exp has its own setter further down, because it also
// changes the dataset.
void TQXField::SetDefault(TQXMacroObject* Value) { CopySource(FDefault, Value); }
void TQXField::SetInit(TQXMacroObject* Value) { CopySource(FInit, Value); }
void TQXField::SetWhen(TQXMacroObject* Value) { CopySource(FWhen, Value); }
void TQXField::SetPainting(TQXMacroObject* Value) { CopySource(FPainting, Value); }
void TQXField::SetValid(TQXMacroObject* Value) { CopySource(FValid, Value); }
void TQXField::SetOut(TQXMacroObject* Value) { CopySource(FOut, Value); }

void TQXField::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  if (FColumn) FColumn->SetWidth(Value);
  NotifyDesigner();
}

// Hiding sets the width aside and makes it 0; showing brings it back, so 80 becomes 0 and then 80
// again. In the designer the width stays, so that a hidden column can still be selected. TabStop
// follows in both directions.
void TQXField::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  FTabStop = Value;
  const bool designing = ComponentState().Contains(csDesigning);
  if (!Value) {
    FSavedWidth = Width();
    if (!designing) FWidth = 0;
  } else if (!designing) {
    FWidth = FSavedWidth;
  }
  if (FGrid) FGrid->LayoutChanged();
}

void TQXField::SetCE(bool Value) {
  if (Value == FCE) return;
  FCE = Value;
  if (!Value && FColumn) FColumn->SetImeName("");
}

void TQXField::SetShowTotal(bool Value) {
  if (Value == FShowTotal) return;
  FShowTotal = Value;
  if (FGrid) FGrid->Invalidate();
}

void TQXField::SetDoTotal(bool Value) {
  if (Value == FDoTotal) return;
  FDoTotal = Value;
  // Without a shown total nothing on screen depends on this flag.
  if (FGrid && FShowTotal && !ComponentState().Contains(csReading)) FGrid->Invalidate();
}

double TQXField::TotalVal() const {
  if (!FDoTotal || !FDataset || !FColumn) return 0;
  // Asks by the column's field name, which for a calculated column is the name the dataset gave it
  // and not DataField.
  return FDataset->GetTotal(FColumn->FieldName()).AsDouble();
}

void TQXField::Total() {
  if (FDataset && FDataset->Active()) {
    FDataset->ClearTotals();
    FDataset->SumAll();
  }
}

// The editor window is hidden and the row remembered before anything moves, even when the value
// turns out to be unchanged.
void TQXField::SetLocked(bool Value) {
  int row = -1;
  if (FGrid) {
    FGrid->HideEditorWindow();
    row = FGrid->Row();
  }
  if (Value == FLocked) return;
  FLocked = Value;
  if (!FGrid || !FColumn) return;
  const int index = FColumn->Index();
  if (Value) {
    // MoveColumn counts from 1. With one locked column and this one at index 3, the call is
    // MoveColumn(4, 2): it lands at index 1, right behind the locked block, which then grows to 2.
    if (index > FGrid->LockedCount()) FGrid->MoveColumn(index + 1, FGrid->LockedCount() + 1);
    FGrid->SetLockedCount(FGrid->LockedCount() + 1);
    FGrid->SetFixedCols(FGrid->FixedCols() + 1);
  } else {
    // Moved to the last locked place first, so that shrinking the block releases this column and
    // no other. With 3 locked and index 0 the call is MoveColumn(1, 3), and the count of 2 then
    // leaves index 2 outside.
    if (index + 1 < FGrid->LockedCount()) FGrid->MoveColumn(index + 1, FGrid->LockedCount());
    FGrid->SetLockedCount(std::max(0, FGrid->LockedCount() - 1));
    FGrid->SetFixedCols(std::max(0, FGrid->FixedCols() - 1));
  }
  FGrid->Invalidate();
  if (row >= 0 && row < FGrid->RowCount()) FGrid->SetRow(row);
}

void TQXField::SetEditor(TControl* Value) {
  if (Value == FEditor) return;
  // An open editor is closed before its control is exchanged; while the form is being read none
  // can be open on this column.
  if (FGrid && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csReading)) FGrid->CloseEditor();
  // The old editor is detached by the null branch below, which ends its notification and releases
  // its trigger.
  if (Value && FEditor) SetEditor(nullptr);
  if (!Value) {
    if (FEditor) FEditor->RemoveFreeNotification(this);
    FEditor = nullptr;
    FreeInGridEditor();
    return;
  }
  const bool supported = dynamic_cast<TInplaceEdit*>(Value) || dynamic_cast<qxforms::TQXFileSel*>(Value) ||
                         dynamic_cast<qxforms::TQXMemo*>(Value) || dynamic_cast<qxforms::TQXEditorPanel*>(Value) ||
                         dynamic_cast<TQXLookupList*>(Value) || SameText(Value->ClassName(), "TQXList");
  // An unsupported control leaves the column with no editor, as the former one is already
  // detached.
  if (!supported) return;
  FEditor = Value;
  Value->FreeNotification(this);
  BuildInGridEditor();
}

// A check box is its own in-grid editor; any other editor gets a trigger owned by the grid.
void TQXField::BuildInGridEditor() {
  if (!FEditor) return;
  if (auto* box = dynamic_cast<TQXCheckBox*>(FEditor)) {
    FreeInGridEditor();
    FInGridEditor = box;
    if (FGrid) box->SetParent(FGrid);
  } else if (FGrid) {
    FreeInGridEditor();
    auto* trigger = new Ttrigger(FGrid);
    trigger->SetEditor(FEditor);
    if (ComponentState().Contains(csDesigning)) trigger->SetDesigning(true);
    trigger->SetConnectField(this);
    trigger->SetVisible(false);
    trigger->AutoEdit = FAutoEdit;
    // The trigger belongs to the grid and can go before this column, so its removal must be
    // reported to Notification.
    trigger->FreeNotification(this);
    FInGridEditor = trigger;
  }
}

// ---- Binding ----------------------------------------------------------------------------------

bool TQXField::CalcColumn() const { return FColumn && FColumn->StoredField() && FColumn->StoredField()->Calculated(); }

// Binds the column to a dataset. When the first dataset arrives and Exp is already set, the
// expression is taken out during the binding and put back afterwards; FExpSetting keeps ExpChanged
// from acting on either step.
void TQXField::SetDataset(TQXDataset* Value) {
  if (Value == FDataset) return;
  std::string keptExp;
  const bool keep = !FDataset && !FExp->GetSource().empty();
  if (keep) {
    keptExp = FExp->GetSource();
    FExpSetting = true;
    FExp->SetSource("");
    FExpSetting = false;
  }
  // A grid that has no dataset yet adopts the one of this column.
  if (FGrid && !FGrid->DataSet()) FGrid->SetDataSet(Value);
  if (Value) Value->FreeNotification(this);
  if (FColumn) {
    const bool changes = Value && FColumn->ColumnDataSet() != Value;
    FColumn->SetColumnDataSet(Value);
    if (changes) {
      const std::string name = FColumn->FieldName();
      // Going through a name that matches no field makes the second call a real change, so the
      // name is looked up in the new dataset.
      FColumn->SetFieldName(kNoField);
      FColumn->SetFieldName(name);
    }
  }
  FDataLink->SetDataSet(Value);
  if (!Value) FDataField.clear();
  // Must come before FDataset takes the new value: DropCalcColumn removes the calculated field
  // from the old dataset.
  if (CalcColumn()) DropCalcColumn();
  FDataset = Value;
  if (keep) {
    FExpSetting = true;
    FExp->SetSource(keptExp);
    FExpSetting = false;
  }
  NotifyDesigner();
}

void TQXField::SetDataField(const std::string& Value) {
  if (Value == FDataField) return;
  // A calculated column shows the dataset's generated field, so a new DataField is then only
  // remembered. FExpChanging lifts this while ExpChanged swaps the expression.
  if (FColumn && !(FColumn->StoredField() && !FExp->GetSource().empty() && !FExpChanging)) FColumn->SetFieldName(Value);
  FDataField = Value;
  // The dictionary comes before AutoWidth, because the width also depends on the length of the
  // caption it may set.
  ApplyDictionary();
  if (Value.empty()) FShowTotal = false;
  AutoWidth();
  NotifyDesigner();
}

void TQXField::ApplyDictionary() {
  if (!ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
  // The field name is the fallback caption; a dictionary caption replaces it. Empty dictionary
  // entries leave their property as it is.
  SetCaption(FDataField);
  TDictionaryFill d;
  if (!ReadDictionaryFill(FDataset, FDataField, d)) return;
  if (!d.Values[0].empty()) SetCaption(d.Values[0]);
  if (!d.Values[1].empty()) SetPict(d.Values[1]);
  if (!d.Values[2].empty()) FDefault->SetSource(d.Values[2]);
  if (!d.Values[3].empty()) FValid->SetSource(d.Values[3]);
  if (!d.Values[4].empty()) FWarning = d.Values[4];
  if (!d.Values[5].empty()) FHint = d.Values[5];
  FCE = d.CE;
}

// Sizes the column from the longer of field length and caption, plus 3 characters, limited to 30.
// At 7 pixels per character a length of 10 gives 13 * 7 = 91, and a length of 50 gives 30 * 7 =
// 210.
void TQXField::AutoWidth() {
  if (ComponentState().Contains(csLoading) || !FColumn || !FColumn->StoredField() || !FDataset) return;
  int n = FDataset->FindField(FDataField) ? FDataset->GetFieldLen(FDataField) : 0;
  n = std::max(n, int(FCaption.size()));
  // A one-pixel bitmap supplies a canvas for measuring, so the grid needs no window yet.
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(FCapFont.get());
  const int avg = std::max(1, scratch.Canvas()->TextWidth("x"));
  SetWidth(std::min(n + 3, 30) * avg);
}

// The dataset makes the field and returns its name, which goes to the column alone. DataField
// keeps the plain name for the way back in DropCalcColumn. With a closed dataset nothing happens.
void TQXField::AddCalcColumn(const std::string& Expression) {
  if (!FDataset || !FColumn || !FDataset->Active()) return;
  const std::string name = FDataset->AddCalcField(Expression);
  FColumn->SetColumnDataSet(FDataset);
  FColumn->SetFieldName(name);
  if (FGrid) {
    FGrid->InternalLayout();
    FGrid->RefreshCells();
  }
}

void TQXField::DropCalcColumn() {
  // The generated name is read first, since the calls below may change the column's field name.
  const std::string name = FColumn ? FColumn->FieldName() : FDataField;
  const std::string field = FDataField;
  // SetDataField ignores an equal value, so the placeholder in between forces it to run in full.
  SetDataField(kNoField);
  SetDataField(field);
  if (FDataset && !name.empty()) try {
      FDataset->RemoveCalcField(name);
    } catch (...) {}
  // While Exp still has a text, SetDataField can leave the column's name untouched, so the plain
  // name is set here directly.
  if (FColumn) FColumn->SetFieldName(field);
}

void TQXField::SetExp(TQXMacroObject* Value) {
  if (!Value || Value->GetSource() == FExp->GetSource()) return;
  const std::string src = Value->GetSource();
  // A column that is already calculated has its field changed in place, or dropped when the new
  // text is empty. An ordinary bound column gets a calculated field added.
  if (CalcColumn()) {
    if (!src.empty())
      FDataset->ChangeCalcField(FColumn->FieldName(), src);
    else
      DropCalcColumn();
  } else if (FColumn && FColumn->StoredField()) {
    if (!src.empty()) AddCalcColumn(src);
  } else if (FDataset && !FExp->GetSource().empty()) {
    DropCalcColumn();
  }
  // The dataset is already up to date, so ExpChanged must not do the work a second time.
  FExpSetting = true;
  FExp->SetSource(src);
  FExpSetting = false;
  if (!ComponentState().Contains(csReading)) NotifyDesigner();
}

// Handles changes made to the macro object itself rather than through SetExp. By now FExp holds
// the new text, not the old one.
void TQXField::ExpChanged(TObject*) {
  if (FExpSetting || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
  const std::string src = FExp->GetSource();
  if (CalcColumn()) {
    if (!src.empty()) {
      // Exp is already filled with the new text, and without this flag SetDataField would refuse
      // to move the column back to its plain field. It is cleared on failure too.
      FExpChanging = true;
      try {
        DropCalcColumn();
        AddCalcColumn(src);
      } catch (...) {
        FExpChanging = false;
        throw;
      }
      FExpChanging = false;
    } else {
      DropCalcColumn();
      const std::string field = FDataField;
      SetDataField("");
      SetDataField(field);
    }
  } else if ((FColumn && FColumn->StoredField()) || FDataset) {
    if (!src.empty()) AddCalcColumn(src);
  }
}

// ---- Texts ------------------------------------------------------------------------------------

TField* TQXField::GetField() const { return FColumn ? FColumn->Field() : nullptr; }

void TQXField::SetText(const std::string& Value) {
  TField* f = GetField();
  if (!f) return;
  TDataSet* d = f->DataSet();
  // A field can be written only in edit or insert state.
  if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
  const std::string trimmed = Trim(Value);
  switch (f->DataType()) {
    case ftDate:
      // Text with a separator is taken as typed by the user, and text without one as a stamp. Text
      // of blanks alone clears the field. Time and date-time fields follow the same pattern.
      if (Value.find(DateSeparator) != std::string::npos || Value.empty())
        f->SetText(Value);
      else if (!trimmed.empty())
        f->SetAsDateTime(qxfw::StampToDate(trimmed));
      else
        f->Clear();
      break;
    case ftTime:
      if (Value.find(TimeSeparator) != std::string::npos || Value.empty())
        f->SetText(Value);
      else if (!trimmed.empty())
        f->SetAsDateTime(qxfw::StampToTime("        " + trimmed));
      else
        f->Clear();
      break;
    case ftDateTime:
      if (Value.find(DateSeparator) != std::string::npos || Value.find(TimeSeparator) != std::string::npos ||
          Value.empty())
        f->SetText(Value);
      else if (!trimmed.empty())
        f->SetAsDateTime(qxfw::StampToDateTime(trimmed));
      else
        f->Clear();
      break;
    default: f->SetText(Value);
  }
}

std::string TQXField::GetText() const {
  TField* f = GetField();
  if (!f) return "";
  // A date column with a picture returns a stamp instead of the display text, and an empty date
  // stays empty.
  if (f->DataType() == ftDate && !FPict.empty()) {
    if (f->Text().empty()) return "";
    return qxfw::DateToStamp(f->AsDateTime());
  }
  return f->Text();
}

// While the grid is editing, the typed text is returned for the column under the cursor and an
// empty string for the others. Col includes the indicator: with an offset of 1, index 2 is Col 3.
std::string TQXField::EditText() const {
  if (FGrid && FGrid->EditorMode() && FGrid->InplaceEditor()) {
    if (FColumn && FGrid->Col() == FColumn->Index() + FGrid->IndicatorOffset())
      return FGrid->InplaceEditor()->GetText();
    return "";
  }
  return GetText();
}

void TQXField::SetEditText(const std::string& Value) {
  if (!FGrid || !FGrid->EditorMode()) {
    SetText(Value);
    return;
  }
  if (FColumn && FGrid->InplaceEditor() && FGrid->Col() == FColumn->Index() + FGrid->IndicatorOffset()) {
    FGrid->InplaceEditor()->SetText(Value);
    // Text set by code is marked as a change in the editor and in the data link, so that it is
    // treated like typed input.
    FGrid->InplaceEditor()->SetModified(true);
    FGrid->DataLink()->Modified();
  }
}

// ---- Entry rules ------------------------------------------------------------------------------

bool TQXField::RunRule(TQXMacroObject* Macro) {
  // The return value says that the rule ran, not that it passed; callers must read the result
  // afterwards. No text or no running engine gives false, which callers take as no rule.
  if (Macro->GetSource().empty()) return false;
  if (!qxhost::EngineStarted()) return false;
  if (FDataset)
    Macro->ExecuteWith(FDataset);
  else
    Macro->Execute();
  return true;
}

bool TQXField::PaintingPasses(bool DataSetCurrent) {
  if (FPainting->GetSource().empty()) return true;
  // When the caller says the dataset is already current, the macro runs directly instead of
  // through ExecuteWith.
  if (DataSetCurrent && qxhost::EngineStarted())
    FPainting->Execute();
  else if (!RunRule(FPainting))
    return true;
  // Strict: a result other than a logical T does not pass, while a rule that could not run does.
  return FPainting->ResultType == 'L' && FPainting->ResultText == "T";
}

bool TQXField::Checkwhen() {
  bool ok = true;
  // More lenient than PaintingPasses: F or type U refuses entry, and other results allow it.
  if (RunRule(FWhen)) ok = FWhen->ResultText != "F" && FWhen->ResultType != 'U';
  if (!FGrid || FDataset != FGrid->DataSet()) return false;
  return ok;
}

// Runs the rules for leaving the cell and reports through StayInCell, which starts as false and is
// set when the cursor must not leave.
void TQXField::DoFieldOut() {
  if (!FGrid) return;
  FGrid->SetStayInCell(false);
  const bool modified = FGrid->DataLink()->IsModified();
  if (modified && FGrid->InplaceEditor())
    if (auto* trigger = dynamic_cast<Ttrigger*>(FInGridEditor))
      if (auto* list = dynamic_cast<TQXLookupList*>(FEditor); list && list->AutoCheck) {
        const bool matched = trigger->LookupCheck();
        if (list->ExitOnlyMatch && !matched) {
          FGrid->SetStayInCell(true);
          trigger->SetTyped(true);
        }
      }
  // Valid runs only for changed input in an open editor. RunRule has to stand before the result
  // tests, because they read what it has just produced.
  if (modified && FGrid->InplaceEditor() && RunRule(FValid) && FValid->ResultType == 'L' && FValid->ResultText == "F") {
    if (!FWarning.empty()) qxfw::ShowWarning(FWarning);
    // A refused value cancels a commit in any case; whether the cursor also stays depends on
    // Forcevalidate or the dataset. Without a commit, Forcevalidate alone decides.
    if (FGrid->Committing()) {
      if (FForcevalidate || (FDataset && FDataset->Valid())) FGrid->SetStayInCell(true);
      FGrid->SetCommitting(false);
    } else if (FForcevalidate) {
      FGrid->SetStayInCell(true);
    }
  }
  // Out belongs to a real exit, so it is skipped when the cursor is held.
  if (!FGrid->StayInCell()) RunRule(FOut);
}

void TQXField::ValidateLink(TQXDataLink*, bool& Accept) {
  Accept = true;
  // A calculated column has no entered value to check.
  if (CalcColumn()) return;
  if (auto* trigger = dynamic_cast<Ttrigger*>(FInGridEditor))
    if (auto* list = dynamic_cast<TQXLookupList*>(FEditor); list && list->AutoCheck) trigger->LookupCheck();
  // Called by the data link, so it does not depend on an open editor as DoFieldOut does. On
  // refusal the cursor goes to this column, so the user sees which value is meant.
  if (RunRule(FValid) && FValid->ResultText == "F") {
    if (!FWarning.empty()) qxfw::ShowWarning(FWarning);
    if (FGrid) {
      if (FGrid->CanFocus()) FGrid->SetFocus();
      if (FColumn) FGrid->MoveToColumn(FColumn->Index() + FGrid->IndicatorOffset());
    }
    Accept = false;
  }
}

void TQXField::DefaultLink(TQXDataLink*, bool& Accept) {
  Accept = true;
  TField* f = GetField();
  if (!f) return;
  // A numeric 0 counts as empty: with a default of 5, a 0 becomes 5 while a 3 stays.
  const bool empty = f->Text().empty() || (qxforms::IsNumberField(f) && f->AsFloat() == 0);
  if (!empty || !RunRule(FDefault)) return;
  if (Failed(FDefault->ResultType) || Trim(FDefault->ResultText).empty()) return;
  TDataSet* d = f->DataSet();
  if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
  // The state is tested again, because Edit may not have brought the dataset into an editable
  // state.
  if (!FGrid || (d->State() != dsEdit && d->State() != dsInsert)) return;
  TInplaceEdit* e = FGrid->InplaceEditor();
  // A visible editor receives the text itself, so that what the user sees and the default agree.
  if (e && e->Visible()) {
    e->SetText(FDefault->ResultText);
  } else if (FDefault->ResultType == 'D') {
    const std::string r = FDefault->ResultText;
    if (f->DataType() == ftTime)
      f->SetAsDateTime(qxfw::StampToTime(r));
    else if (f->DataType() == ftDateTime)
      f->SetAsDateTime(qxfw::StampToDateTime(r));
    else
      f->SetAsDateTime(qxfw::StampToDate(r));
  } else {
    f->SetText(FDefault->ResultText);
  }
}

void TQXField::Focused() {
  if (!FGrid) return;
  if (FGrid->CanFocus()) FGrid->SetFocus();
  // Col is set only when it differs, so a cell that already has the cursor is not entered again.
  if (FColumn && FGrid->Col() != FColumn->Index() + 1) FGrid->SetCol(FColumn->Index() + 1);
}

} // namespace qxgrids
