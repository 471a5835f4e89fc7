// The data grid's column collection: assigned values and their defaults, widths,
// the collection's change notification and the pass-through variants.
#include "grids/qxgridcolumns.h"

#include <algorithm>

#include "data/qxdb.h"
#include "grids/qxdbgrid.h"
#include "rtl/sysutils.h"

namespace qxgrids {

namespace {

// The default title font of a column without a grid: its own font.
bool SameFontLook(TFont* A, TFont* B) {
  // The Font() getters use this to skip the copy when the default already looks the same. Charset
  // or other properties beyond these five do not count as a difference.
  return A->GetName() == B->GetName() && A->GetHeight() == B->GetHeight() && A->GetStyle() == B->GetStyle() &&
         A->GetColor() == B->GetColor() && A->GetPitch() == B->GetPitch();
}

// Refreshes Target from Source without firing Target's change event.
void QuietAssign(TFont* Target, TFont* Source) {
  // The handler comes off for the copy because FontChanged sets the assigned bit. With it left on,
  // taking over a default would turn it into an assigned font, and later changes of the grid's
  // font would no longer reach it. The normal exit and the throwing one both put the handler back.
  auto saved = Target->OnChange;
  Target->OnChange = nullptr;
  try {
    Target->Assign(Source);
  } catch (...) {
    Target->OnChange = saved;
    throw;
  }
  Target->OnChange = saved;
}

} // namespace

// ---- TColumnTitle -----------------------------------------------------------------------------

QX_BEGIN_CLASS(TColumnTitle, "QXGrid")
QX_END_CLASS(TColumnTitle)

TColumnTitle::TColumnTitle(TQxColumn* Column) : FColumn(Column), FFont(std::make_unique<TFont>()) {
  // The default is copied before the handler is attached, so construction leaves cvTitleFont clear
  // and the title keeps following the default.
  if (TFont* d = DefaultFont()) FFont->Assign(d);
  FFont->OnChange = TNotifyEvent::Bind<&TColumnTitle::FontChanged>(this);
}

TColumnTitle::~TColumnTitle() = default;

void TColumnTitle::FontChanged(TObject*) {
  // Runs when a caller changes the font object that Font() handed out. Once the bit is set, Font()
  // and RefreshDefaultFont() stop overwriting the title font until RestoreDefaults() clears it.
  FColumn->FAssigned |= cvTitleFont;
  FColumn->ColumnChanged(true);
}

TFont* TColumnTitle::DefaultFont() const {
  if (TQxCustomDbGrid* g = FColumn->GetGrid()) return g->CapFont();
  return FColumn->FFont ? FColumn->FFont.get() : nullptr;
}

TFont* TColumnTitle::Font() {
  // While the font is unassigned the getter brings it up to date on each call, so a caller sees
  // the present default without a separate refresh. An assigned font is returned untouched.
  if (!FColumn->IsAssigned(cvTitleFont))
    if (TFont* d = DefaultFont(); d && d != FFont.get() && !SameFontLook(d, FFont.get())) QuietAssign(FFont.get(), d);
  return FFont.get();
}

std::string TColumnTitle::Caption() const {
  // An assigned caption wins even when it is empty. Otherwise the field's display label is used,
  // and without a stored field the column's field name.
  if (FColumn->IsAssigned(cvTitleCaption)) return FCaption;
  if (TField* f = FColumn->StoredField()) return f->DisplayLabel();
  return FColumn->FieldName();
}

void TColumnTitle::SetCaption(const std::string& Value) {
  // An equal value is skipped only when it is already assigned. Setting an unassigned caption must
  // still set the bit, or the title would go on following the field's label.
  if (FColumn->IsAssigned(cvTitleCaption) && Value == FCaption) return;
  FCaption = Value;
  FColumn->FAssigned |= cvTitleCaption;
  FColumn->ColumnChanged(false);
}

TColor TColumnTitle::Color() const {
  if (FColumn->IsAssigned(cvTitleColor)) return FColor;
  if (TQxCustomDbGrid* g = FColumn->GetGrid()) return g->CapColor();
  return clBtnFace;
}

void TColumnTitle::SetColor(TColor Value) {
  if (FColumn->IsAssigned(cvTitleColor) && Value == FColor) return;
  FColor = Value;
  FColumn->FAssigned |= cvTitleColor;
  FColumn->ColumnChanged(false);
}

TAlignment TColumnTitle::Alignment() const {
  return FColumn->IsAssigned(cvTitleAlignment) ? FAlignment : taLeftJustify;
}

void TColumnTitle::SetAlignment(TAlignment Value) {
  if (FColumn->IsAssigned(cvTitleAlignment) && Value == FAlignment) return;
  FAlignment = Value;
  FColumn->FAssigned |= cvTitleAlignment;
  FColumn->ColumnChanged(false);
}

void TColumnTitle::RefreshDefaultFont() {
  if (FColumn->IsAssigned(cvTitleFont)) return;
  if (TFont* d = DefaultFont(); d && d != FFont.get()) QuietAssign(FFont.get(), d);
}

void TColumnTitle::RestoreDefaults() {
  const bool hadFont = FColumn->IsAssigned(cvTitleFont);
  // The title's bits live in the column's FAssigned next to the column's own, so they are masked
  // out one group at a time; writing 0 here would also drop the column's assigned colour, width
  // and font.
  FColumn->FAssigned &= uint16_t(~(cvTitleColor | cvTitleCaption | cvTitleAlignment | cvTitleFont));
  FCaption.clear();
  RefreshDefaultFont();
  FColumn->ColumnChanged(hadFont);
}

void TColumnTitle::Assign(TPersistent* Source) {
  auto* t = dynamic_cast<TColumnTitle*>(Source);
  if (!t) {
    TPersistent::Assign(Source);
    return;
  }
  // Copies just the values the source has assigned and leaves the rest of this title as it was.
  // TQxColumn::Assign gets a full copy because it restores the defaults before it calls this.
  const TQxColumn* c = t->FColumn;
  if (c->IsAssigned(cvTitleAlignment)) SetAlignment(t->FAlignment);
  if (c->IsAssigned(cvTitleColor)) SetColor(t->FColor);
  if (c->IsAssigned(cvTitleCaption)) SetCaption(t->FCaption);
  if (c->IsAssigned(cvTitleFont)) SetFont(t->FFont.get());
}

// ---- TQxColumn --------------------------------------------------------------------------------

QX_BEGIN_CLASS(TQxColumn, "QXGrid")
QX_END_CLASS(TQxColumn)

TQxColumn::TQxColumn(TCollection* Collection) : TCollectionItem(nullptr), FFont(std::make_unique<TFont>()) {
  // The base is constructed without a collection so that the grid's layout bracket is open before
  // SetCollection joins it. Both exits close the bracket; a missed EndLayout after a throw would
  // leave it open. A collection of another type gives no grid and no bracket.
  auto* cols = dynamic_cast<TDbGridColumns*>(Collection);
  TQxCustomDbGrid* g = cols ? cols->Grid() : nullptr;
  if (g) g->BeginLayout();
  try {
    SetCollection(Collection);
    if (TFont* d = DefaultFont()) FFont->Assign(d);
    FFont->OnChange = TNotifyEvent::Bind<&TQxColumn::FontChanged>(this);
    CreateTitleNow();
  } catch (...) {
    if (g) g->EndLayout();
    throw;
  }
  if (g) g->EndLayout();
}

TQxColumn::~TQxColumn() = default;

TQxCustomDbGrid* TQxColumn::GetGrid() const {
  auto* cols = dynamic_cast<TDbGridColumns*>(Collection());
  return cols ? cols->Grid() : nullptr;
}

TColumnTitle* TQxColumn::CreateTitle() { return new TColumnTitle(this); }

void TQxColumn::FontChanged(TObject*) {
  FAssigned |= cvFont;
  Changed(false);
}

TFont* TQxColumn::DefaultFont() const {
  if (TQxCustomDbGrid* g = GetGrid()) return g->GridFont();
  // Without a grid the column's font is its own default. That is why the callers compare the
  // result with FFont before copying: the font would otherwise be assigned to itself.
  return FFont.get();
}

TFont* TQxColumn::Font() {
  if (!IsAssigned(cvFont))
    if (TFont* d = DefaultFont(); d && d != FFont.get() && !SameFontLook(d, FFont.get())) QuietAssign(FFont.get(), d);
  return FFont.get();
}

void TQxColumn::RefreshDefaultFont() {
  if (IsAssigned(cvFont)) return;
  if (TFont* d = DefaultFont(); d && d != FFont.get()) QuietAssign(FFont.get(), d);
}

TField* TQxColumn::Field() {
  // The field is looked up again on each call while the dataset is active, so a field that was
  // replaced is picked up. With a closed dataset or an empty name the last known field is
  // returned.
  if (FComponent && FComponent->Dataset() && FComponent->Dataset()->Active() && !FFieldName.empty()) {
    TField* f = FComponent->Dataset()->FindField(FFieldName);
    SetField(f);
  }
  return FField;
}

void TQxColumn::SetField(TField* Value) {
  if (FField == Value) return;
  FField = Value;
  // A null field leaves the name alone here, so Field() can find the field again by name later.
  // TPassthroughColumn::SetField clears the name in that case.
  if (Value) FFieldName = Value->FieldName();
  Changed(false);
}

void TQxColumn::SetFieldName(const std::string& Value) {
  TField* f = nullptr;
  TQxCustomDbGrid* g = GetGrid();
  // The lookup needs an active dataset, a name and a grid that is not loading. In the other cases
  // the name alone is stored and the column has no field for now.
  if (FColumnDataSet && !Value.empty() && !(g && g->ComponentState().Contains(csLoading)) && FColumnDataSet->Active())
    f = FColumnDataSet->FindField(Value);
  FFieldName = Value;
  SetField(f);
  if (!f) FField = nullptr;
  if (f && FComponent && !FComponent->ComponentState().Contains(csLoading)) FComponent->StoreAlignment(Alignment());
  Changed(false);
}

TColor TQxColumn::Color() const {
  if (IsAssigned(cvColor)) return FColor;
  if (TQxCustomDbGrid* g = GetGrid()) return g->Color();
  return clWindow;
}

void TQxColumn::SetColor(TColor Value) {
  if (IsAssigned(cvColor) && Value == FColor) return;
  FColor = Value;
  FAssigned |= cvColor;
  Changed(false);
}

TAlignment TQxColumn::Alignment() const {
  if (IsAssigned(cvAlignment)) return FAlignment;
  return FField ? FField->Alignment() : taLeftJustify;
}

void TQxColumn::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  FAssigned |= cvAlignment;
  if (FComponent) FComponent->StoreAlignment(Value);
  // The title follows the column's alignment, which also marks the title's alignment as assigned.
  // Code that wants a different title alignment has to set it after this call.
  FTitle->SetAlignment(Value);
  Changed(false);
}

bool TQxColumn::ReadOnly() const {
  if (IsAssigned(cvReadOnly)) return FReadOnly;
  return FField ? FField->ReadOnly() : false;
}

void TQxColumn::SetReadOnly(bool Value) {
  if (IsAssigned(cvReadOnly) && Value == FReadOnly) return;
  FReadOnly = Value;
  FAssigned |= cvReadOnly;
  Changed(false);
}

uint8_t TQxColumn::ImeMode() const { return FImeMode; }

void TQxColumn::SetImeMode(uint8_t Value) {
  if (!IsAssigned(cvImeMode) && Value == FImeMode) return;
  FImeMode = Value;
  FAssigned |= cvImeMode;
  Changed(false);
}

std::string TQxColumn::ImeName() const { return FImeName; }

void TQxColumn::SetImeName(const std::string& Value) {
  if (!IsAssigned(cvImeName) && Value == FImeName) return;
  FImeName = Value;
  FAssigned |= cvImeName;
  Changed(false);
}

int TQxColumn::Width() const {
  if (FComponent) {
    // A hidden component gives width 0 at run time, and the grid's geometry skips cells of no
    // extent. At design time the real width is returned, so the column stays visible there.
    if (!FComponent->Visible() && !FComponent->ComponentState().Contains(csDesigning)) return 0;
    return FComponent->Width();
  }
  return DefaultWidth();
}

void TQxColumn::SetWidth(int Value) {
  if (Value != FWidth) {
    FWidth = Value;
    if (FComponent && Value != 0) FComponent->StoreWidth(Value);
    FAssigned |= cvWidth;
  }
  Changed(false);
}

int TQxColumn::DefaultWidth() const {
  TQxCustomDbGrid* g = GetGrid();
  if (!g) return 64;
  if (!FField) return g->DefaultColWidth();
  TBitmap scratch(1, 1);
  TCanvas* c = scratch.Canvas();
  c->Font().Assign(const_cast<TQxColumn*>(this)->Font());
  // With a digit 7 pixels wide and a display width of 10 this gives 7 * 10 + 4 = 74. If titles are
  // shown and the caption measures 90 pixels, the title's 94 wins.
  int w = c->TextWidth("0") * std::max(1, FField->DisplayWidth()) + 4;
  if (g->DbOptions().Contains(dgTitles)) {
    c->Font().Assign(FTitle->Font());
    w = std::max(w, c->TextWidth(FTitle->Caption()) + 4);
  }
  return w;
}

TStrings* TQxColumn::PickList() {
  if (!FPickList) FPickList = std::make_unique<TStringList>();
  return FPickList.get();
}

void TQxColumn::SetPickList(TStrings* Value) {
  if (!Value) {
    FPickList.reset();
    return;
  }
  PickList()->Assign(Value);
}

void TQxColumn::SetPopupMenu(TPopupMenu* Value) {
  FPopupMenu = Value;
  // The grid is registered for the menu's removal notice, as a collection item is no component and
  // cannot receive one itself.
  if (Value)
    if (TQxCustomDbGrid* g = GetGrid()) Value->FreeNotification(g);
}

void TQxColumn::SetButtonStyle(uint8_t Value) {
  if (Value == FButtonStyle) return;
  FButtonStyle = Value;
  Changed(false);
}

std::string TQxColumn::DisplayName() const { return FFieldName.empty() ? TCollectionItem::DisplayName() : FFieldName; }

void TQxColumn::RestoreDefaults() {
  const bool hadFont = IsAssigned(cvFont);
  // The title goes first because its RestoreDefaults reads cvTitleFont from FAssigned, which the
  // next line sets to 0.
  FTitle->RestoreDefaults();
  FAssigned = 0;
  RefreshDefaultFont();
  FPickList.reset();
  FButtonStyle = 0;
  Changed(hadFont);
}

void TQxColumn::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TQxColumn*>(Source);
  if (!s) {
    TCollectionItem::Assign(Source);
    return;
  }
  if (Collection()) Collection()->BeginUpdate();
  try {
    // Starting from the defaults makes values that the source has not assigned end up unassigned
    // here too. The update bracket around the copy holds back the collection's notification until
    // the end.
    RestoreDefaults();
    SetFieldName(s->FFieldName);
    if (s->IsAssigned(cvColor)) SetColor(s->FColor);
    if (s->IsAssigned(cvWidth)) SetWidth(s->FWidth);
    if (s->IsAssigned(cvFont)) SetFont(s->FFont.get());
    if (s->IsAssigned(cvImeMode)) SetImeMode(s->FImeMode);
    if (s->IsAssigned(cvImeName)) SetImeName(s->FImeName);
    if (s->IsAssigned(cvAlignment)) SetAlignment(s->FAlignment);
    if (s->IsAssigned(cvReadOnly)) SetReadOnly(s->FReadOnly);
    // Must come after SetAlignment, which overwrites the title's alignment with the column's.
    FTitle->Assign(s->FTitle.get());
    FDropDownRows = s->FDropDownRows;
    SetButtonStyle(s->FButtonStyle);
    if (s->FPickList) SetPickList(s->FPickList.get());
    SetPopupMenu(s->FPopupMenu);
  } catch (...) {
    if (Collection()) Collection()->EndUpdate();
    throw;
  }
  if (Collection()) Collection()->EndUpdate();
}

// ---- TDbGridColumns ---------------------------------------------------------------------------

QX_BEGIN_CLASS(TDbGridColumns, "QXGrid")
QX_END_CLASS(TDbGridColumns)

TDbGridColumns::TDbGridColumns(TQxCustomDbGrid* Grid, TCollectionItemClass ItemClass)
    : TCollection(ItemClass), FGrid(Grid) {}

TQxColumn* TDbGridColumns::Items(int Index) const {
  // An index out of range gives null instead of an error, so callers can ask for column 0 of an
  // empty collection.
  if (Index < 0 || Index >= Count()) return nullptr;
  return static_cast<TQxColumn*>(GetItem(Index));
}

TPersistent* TDbGridColumns::GetOwner() const { return FGrid; }

void TDbGridColumns::SetState(int Value) {
  if (Value == 0) Clear();
}

void TDbGridColumns::Update(TCollectionItem* Item) {
  // With an item only that column is repainted and its width passed on; without one the grid lays
  // out anew, unless columns are still pending. With an indicator offset of 1, the column of index
  // 2 is grid column 3.
  if (!FGrid || FGrid->ComponentState().Contains(csLoading)) return;
  if (Item) {
    auto* c = static_cast<TQxColumn*>(Item);
    const int col = c->Index() + FGrid->IndicatorOffset();
    if (col < FGrid->ColCount()) {
      FGrid->InvalidateCol(col);
      if (FGrid->ColWidths(col) != c->Width()) FGrid->SetColWidths(col, c->Width());
    }
  } else if (FGrid->PendingColumnCount() == 0) {
    FGrid->LayoutChanged();
  }
}

// ---- Pass-through variants --------------------------------------------------------------------

QX_BEGIN_CLASS(TPassthroughColumnTitle, "QXGrid")
QX_END_CLASS(TPassthroughColumnTitle)

void TPassthroughColumnTitle::SetCaption(const std::string& Value) {
  TQxCustomDbGrid* g = FColumn->GetGrid();
  // With an open link the text goes into the field and the column's assigned bit stays as it is.
  // An unassigned Caption() then reads the new label back from the field.
  if (g && g->DataLink()->Active() && FColumn->StoredField()) {
    FColumn->StoredField()->SetDisplayLabel(Value);
    return;
  }
  TColumnTitle::SetCaption(Value);
}

QX_BEGIN_CLASS(TPassthroughColumn, "QXGrid")
QX_END_CLASS(TPassthroughColumn)

TPassthroughColumn::TPassthroughColumn(TCollection* Collection) : TQxColumn(Collection) { CreateTitleNow(); }

// While the TQxColumn constructor runs, a virtual call still reaches TQxColumn's version, so the
// pass-through constructor creates the title a second time to get this type.
TColumnTitle* TPassthroughColumn::CreateTitle() { return new TPassthroughColumnTitle(this); }

void TPassthroughColumn::SetAlignment(TAlignment Value) {
  TQxCustomDbGrid* g = GetGrid();
  if (g && g->DataLink()->Active() && FField) {
    FField->SetAlignment(Value);
    return;
  }
  TQxColumn::SetAlignment(Value);
}

void TPassthroughColumn::SetReadOnly(bool Value) {
  TQxCustomDbGrid* g = GetGrid();
  if (g && g->DataLink()->Active() && FField) {
    FField->SetReadOnly(Value);
    return;
  }
  TQxColumn::SetReadOnly(Value);
}

void TPassthroughColumn::SetField(TField* Value) {
  TQxColumn::SetField(Value);
  // Losing the field also drops its name and the assigned values, so the column starts afresh for
  // whatever field comes next.
  if (!Value) {
    FFieldName.clear();
    RestoreDefaults();
  }
}

void TPassthroughColumn::SetIndex(int Value) {
  TQxCustomDbGrid* g = GetGrid();
  // The field takes the dataset position of the field now shown at the target index; the two index
  // ranges can differ, so Value itself is not passed to the field.
  if (g && g->DataLink()->Active() && FField)
    if (TField* target = g->GetFields(Value)) FField->SetIndex(target->Index());
  TQxColumn::SetIndex(Value);
}

void TPassthroughColumn::SetWidth(int Value) {
  TQxCustomDbGrid* g = GetGrid();
  if (g && g->HandleAllocated() && FField) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font().Assign(Font());
    const int avg = std::max(1, scratch.Canvas()->TextWidth("x"));
    // Turns pixels into a character count. With an average width of 6, a width of 63 gives (63 + 3
    // - 3) / 6 = 10. The lower bound of 1 on the average prevents a division by zero.
    FField->SetDisplayWidth((Value + avg / 2 - 3) / avg);
  }
  TQxColumn::SetWidth(Value);
}

} // namespace qxgrids
