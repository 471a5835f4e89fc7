// The header control: sections, sizing, clicks and drag reordering.
#include "ui/headercontrol.h"

#include <algorithm>
#include <cstring>

#include "rtl/filer.h"

// ---- TCustomHeaderSection ----------------------------------------------------------------------------

TCustomHeaderSection::TCustomHeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

// Copies the fields directly and not through the setters, which clamp against the old limits:
// taking a minimum of 200 into a section whose maximum is still 100 would give 100. It also means
// one change notice for the whole copy. Sources of other types go to the base class.
void TCustomHeaderSection::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TCustomHeaderSection*>(Source)) {
    FText = s->FText;
    FMinWidth = s->FMinWidth;
    FMaxWidth = s->FMaxWidth;
    FWidth = s->FWidth;
    FAlignment = s->FAlignment;
    FAllowClick = s->FAllowClick;
    FStyle = s->FStyle;
    FImageIndex = s->FImageIndex;
    Changed(true);
    return;
  }
  TCollectionItem::Assign(Source);
}

std::string TCustomHeaderSection::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

void TCustomHeaderSection::SetText(const std::string& V) {
  if (V == FText) return;
  FText = V;
  Changed(false);
}

void TCustomHeaderSection::SetWidth(int V) {
  // The minimum is applied last. With limits 20 and 100, 5 becomes 20 and 300 becomes 100.
  V = std::max(FMinWidth, std::min(FMaxWidth, V));
  if (V == FWidth) return;
  FWidth = V;
  Changed(true); // the sections to the right move
}

void TCustomHeaderSection::SetMinWidth(int V) {
  // Held between 0 and the maximum, so the minimum cannot pass it; SetWidth depends on that order
  // of the limits.
  FMinWidth = std::min(std::max(V, 0), FMaxWidth);
  // Pushes the current width back inside the new limits; a notice goes out only if the width
  // really changes.
  SetWidth(FWidth);
}

void TCustomHeaderSection::SetMaxWidth(int V) {
  // Capped at 10000 and never below the minimum: with a minimum of 50, asking for 30 gives 50.
  FMaxWidth = std::max(FMinWidth, std::min(V, 10000));
  SetWidth(FWidth);
}

void TCustomHeaderSection::SetAlignment(TAlignment V) {
  FAlignment = V;
  Changed(false);
}

void TCustomHeaderSection::SetStyle(THeaderSectionStyle V) {
  FStyle = V;
  Changed(false);
}

void TCustomHeaderSection::SetImageIndex(int V) {
  FImageIndex = V;
  Changed(false);
}

// Summed from the preceding sections on each call and not cached, so it stays right after a resize
// or a reorder. A section outside a collection reports 0.
int TCustomHeaderSection::Left() const {
  int x = 0;
  if (!Collection()) return 0;
  for (int i = 0; i < Index(); ++i) x += static_cast<TCustomHeaderSection*>(Collection()->Items(i))->Width();
  return x;
}

THeaderSections::THeaderSections(TCustomHeaderControl* HeaderControl, TClass ItemClass)
    : TCollection(ItemClass ? ItemClass : THeaderSection::StaticClass()), FHeaderControl(HeaderControl) {}
TPersistent* THeaderSections::GetOwner() const { return FHeaderControl; }
// The item is ignored: a change to one section repaints the whole header, just as a change to all
// of them does.
void THeaderSections::Update(TCollectionItem*) { FHeaderControl->Invalidate(); }

// ---- TCustomHeaderControl ----------------------------------------------------------------------

TCustomHeaderControl::TCustomHeaderControl(TComponent* AOwner, TClass SectionClass)
    : TCustomControl(AOwner), FSections(std::make_unique<THeaderSections>(this, SectionClass)) {
  FSections->SetPropName("Sections");
  FParentColor = false;
  FColor = clBtnFace;
  SetBounds(0, 0, 250, 17);
  SetAlign(alTop);
}

TCustomHeaderControl::~TCustomHeaderControl() = default;

void TCustomHeaderControl::SetHotTrack(bool V) {
  if (V == FHotTrack) return;
  FHotTrack = V;
  // The remembered hot section belongs to the old mode and must not be painted highlighted after
  // the switch.
  FHot = -1;
  RecreateWnd();
}

void TCustomHeaderControl::Resize() {
  // Size changes while the component is loading do not reach the inherited Resize.
  if (!ComponentState().Contains(csLoading)) TCustomControl::Resize();
}

void TCustomHeaderControl::SetImages(TCustomImageList* V) {
  // The image list is not owned. Its registration is dropped before the new one is made, so
  // setting the same list again still ends registered, and Notification can clear the pointer when
  // the list is destroyed.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = V;
  if (V) V->FreeNotification(this);
  Invalidate();
}

void TCustomHeaderControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

TRect TCustomHeaderControl::SectionRect(int Index) const {
  // An index out of range gives an empty rectangle, not an exception.
  if (Index < 0 || Index >= FSections->Count()) return TRect{};
  TCustomHeaderSection* s = FSections->Items(Index);
  return Rect(s->Left(), 0, s->Right(), ClientHeight());
}

int TCustomHeaderControl::SectionAt(int X) const {
  for (int i = 0; i < FSections->Count(); ++i) {
    TCustomHeaderSection* s = FSections->Items(i);
    // The right edge belongs to the next section: with widths 100 and 50, 99 gives 0, 100 gives 1
    // and 150 gives -1. A section of zero width is never hit.
    if (X >= s->Left() && X < s->Right()) return i;
  }
  return -1;
}

int TCustomHeaderControl::DividerAt(int X) const {
  // From the right, so that a section sized down to nothing can still be pulled open.
  for (int i = FSections->Count() - 1; i >= 0; --i) {
    int r = FSections->Items(i)->Right();
    // With widths 100 and 0 both dividers lie at 100, and the search returns 1, the empty section.
    if (X >= r - 3 && X <= r + 3) return i;
  }
  return -1;
}

void TCustomHeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Dividers are tested first, so a section that takes no clicks can still be resized by its edge.
  if (Button == mbLeft && DividerAt(X) < 0) {
    // A press on a section that takes no clicks is swallowed whole.
    int i = SectionAt(X);
    if (i >= 0 && !FSections->Items(i)->AllowClick()) return;
  }
  {
    // The inherited call can run a user handler that frees this control; after that no member may
    // be touched.
    TControlWatch watch(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (watch.Gone()) return;
  }
  if (Button != mbLeft) return;
  // Looked up again because the handler may have changed the sections since the first test.
  int d = DividerAt(X);
  if (d >= 0) {
    TCustomHeaderSection* s = FSections->Items(d);
    FTracking = d;
    // Distance of the pointer from the edge. A press at 102 on an edge at 100 stores 2, so a move
    // to 132 in a section starting at 0 asks for a width of 130.
    FTrackOffset = X - s->Right();
    int w = s->Width();
    if (OnSectionTrack) OnSectionTrack(this, s, w, tsTrackBegin);
    return;
  }
  int i = SectionAt(X);
  if (i < 0 || !FSections->Items(i)->AllowClick()) return; // such a press is swallowed
  FPressed = i;
  FDragFrom = i;
  FDownX = X;
  FDragging = false;
  Invalidate();
}

void TCustomHeaderControl::MouseMove(TShiftState Shift, int X, int Y) {
  {
    TControlWatch watch(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (watch.Gone()) return;
  }
  if (FTracking >= 0) {
    TCustomHeaderSection* s = FSections->Items(FTracking);
    // The width is already within the section's limits when the handler sees it.
    int w = std::max(s->MinWidth(), std::min(s->MaxWidth(), X - FTrackOffset - s->Left()));
    if (OnSectionTrack) {
      // The handler may free the header.
      TControlWatch watch(this);
      OnSectionTrack(this, s, w, tsTrackMove);
      // Tracking may also have ended during the handler, and then this move must not resize
      // anything.
      if (watch.Gone() || FTracking < 0) return;
    }
    int before = s->Width();
    s->SetWidth(w);
    // Compared after SetWidth has clamped, so the event fires only for a real change.
    if (s->Width() != before && OnSectionResize) OnSectionResize(this, s);
    return;
  }
  // Up to four pixels of travel still count as a click: from a press at 50, 54 does not start a
  // drag and 55 does. Once set, the flag stays until release, even if the pointer comes back.
  if (FPressed >= 0 && FDragReorder && std::abs(X - FDownX) > 4) FDragging = true;
  int hot = FHotTrack ? SectionAt(X) : -1;
  // Repaints only when the pointer enters another section, not on each move. With HotTrack off the
  // value is -1.
  if (hot != FHot) {
    FHot = hot;
    Invalidate();
  }
}

void TCustomHeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  {
    TControlWatch watch(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (watch.Gone()) return;
  }
  if (Button != mbLeft) return;
  if (FTracking >= 0) {
    TCustomHeaderSection* s = FSections->Items(FTracking);
    // Tracking ends before the handlers run, so a move that arrives inside one no longer sizes the
    // section; s keeps the section for the steps below.
    FTracking = -1;
    int w = std::max(s->MinWidth(), std::min(s->MaxWidth(), X - FTrackOffset - s->Left()));
    if (OnSectionTrack) {
      TControlWatch watch(this);
      OnSectionTrack(this, s, w, tsTrackEnd);
      if (watch.Gone()) return;
    }
    int before = s->Width();
    s->SetWidth(w);
    if (s->Width() != before && OnSectionResize) OnSectionResize(this, s);
    return;
  }
  if (FPressed < 0) return;
  int from = FPressed;
  FPressed = -1;
  Invalidate();
  if (FDragging) {
    FDragging = false;
    int to = SectionAt(X);
    // A drop outside the sections goes to the nearest end: X = -5 means the first, a point past
    // the last section means the last.
    if (to < 0) to = X < 0 ? 0 : FSections->Count() - 1;
    if (to == from) return;
    // Stays true without a handler, so the move then goes ahead.
    bool allow = true;
    if (OnSectionDrag) {
      TControlWatch watch(this);
      OnSectionDrag(this, FSections->Items(from), FSections->Items(to), allow);
      // The handler may free the header or delete sections, so both indexes are checked again
      // before use.
      if (watch.Gone() || from >= FSections->Count() || to >= FSections->Count()) return;
    }
    // The sections between shift by one: moving index 0 to 2 in A, B, C gives B, C, A.
    if (allow) FSections->Items(from)->SetIndex(to);
    return;
  }
  // A click needs the release over the pressed section and within the header's height; sliding off
  // cancels it.
  if (SectionAt(X) == from && Y >= 0 && Y < Height() && OnSectionClick) OnSectionClick(this, FSections->Items(from));
}

void TCustomHeaderControl::DrawSection(TCustomHeaderSection* Section, const TRect& Rect, bool Pressed) {
  if (OnDrawSection)
    OnDrawSection(this, Section, Rect, Pressed);
  else
    Canvas()->FillRect(Rect);
}

void TCustomHeaderControl::Paint() {
  TCanvas* C = Canvas();
  TRect cr = ClientRect();
  C->Brush().SetColor(clBtnFace);
  C->Brush().SetStyle(bsSolid);
  C->FillRect(cr);
  C->Font().Assign(Font());
  int right = 0;
  for (int i = 0; i < FSections->Count(); ++i) {
    TCustomHeaderSection* s = FSections->Items(i);
    TRect r = SectionRect(i);
    right = r.Right;
    // Once a drag is under way the section is no longer drawn sunken.
    bool pressed = i == FPressed && !FDragging;
    TRect e = r;
    // BF_ADJUST shrinks e to the inside of the edge, so text, image and owner drawing stay off the
    // border.
    DrawEdge(C, e, pressed ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (s->Style() == hsOwnerDraw) {
      // DrawSection fills with the current brush when no handler is set, so the colour is chosen
      // here.
      C->Brush().SetColor(clBtnFace);
      DrawSection(s, e, pressed);
      continue;
    }
    TRect t = e;
    InflateRect(t, -4, 0);
    if (pressed) OffsetRect(t, 1, 1);
    // An image index outside the list is skipped, and the text then starts at the normal margin.
    if (FImages && s->ImageIndex() >= 0 && s->ImageIndex() < FImages->Count()) {
      FImages->Draw(C, t.Left, t.Top + (t.Height() - FImages->Height()) / 2, s->ImageIndex());
      // Moves the text past the image and a two pixel gap: a 16 pixel image shifts it by 18.
      t.Left += FImages->Width() + 2;
    }
    // Indexed by the TAlignment value, so the entries must keep the enum's order: left, right,
    // center.
    static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    C->Brush().SetStyle(bsClear);
    // Set for each section, so the highlight does not carry over to the next one.
    C->Font().SetColor(i == FHot ? clHighlight : Font()->GetColor());
    C->DrawText(s->Text(), t, Align[s->Alignment()] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The next section may be owner drawn, and its default fill needs a solid brush.
    C->Brush().SetStyle(bsSolid);
  }
  // The strip to the right of the last section is drawn as one more raised, empty section.
  if (right < cr.Right) {
    TRect rest = Rect(right, 0, cr.Right, cr.Bottom);
    DrawEdge(C, rest, EDGE_RAISED, BF_RECT);
  }
}

QX_IMPLEMENT_CLASS(TCustomHeaderSection, "ComCtrls")

QX_BEGIN_CLASS(THeaderSection, "ComCtrls")
b.Property("AllowClick", &TCustomHeaderSection::AllowClick, &TCustomHeaderSection::SetAllowClick).Default(true);
b.Property("Alignment", &TCustomHeaderSection::Alignment, &TCustomHeaderSection::SetAlignment).Default(taLeftJustify);
b.Property("ImageIndex", &TCustomHeaderSection::ImageIndex, &TCustomHeaderSection::SetImageIndex).Default(-1);
b.Property("MaxWidth", &TCustomHeaderSection::MaxWidth, &TCustomHeaderSection::SetMaxWidth).Default(10000);
b.Property("MinWidth", &TCustomHeaderSection::MinWidth, &TCustomHeaderSection::SetMinWidth).Default(0);
b.Property("Style", &TCustomHeaderSection::Style, &TCustomHeaderSection::SetStyle).Default(hsText);
b.Property("Text", &TCustomHeaderSection::Text, &TCustomHeaderSection::SetText);
// No value is declared as the default here, unlike the limits above.
b.Property("Width", &TCustomHeaderSection::Width, &TCustomHeaderSection::SetWidth).NoDefault();
QX_END_CLASS(THeaderSection)

QX_IMPLEMENT_CLASS(THeaderSections, "ComCtrls")

QX_IMPLEMENT_CLASS(TCustomHeaderControl, "ComCtrls")

QX_BEGIN_CLASS(THeaderControl, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
b.Property("DragReorder", &TCustomHeaderControl::DragReorder, &TCustomHeaderControl::SetDragReorder).Default(false);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
b.Property("HotTrack", &TCustomHeaderControl::HotTrack, &TCustomHeaderControl::SetHotTrack).Default(false);
b.Property("Images", &TCustomHeaderControl::Images, &TCustomHeaderControl::SetImages);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Sections", &TCustomHeaderControl::Sections, &TCustomHeaderControl::SetSections);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnDrawSection", &TCustomHeaderControl::OnDrawSection);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnSectionClick", &TCustomHeaderControl::OnSectionClick);
PublishEvent(b, "OnSectionDrag", &TCustomHeaderControl::OnSectionDrag);
PublishEvent(b, "OnSectionResize", &TCustomHeaderControl::OnSectionResize);
PublishEvent(b, "OnSectionTrack", &TCustomHeaderControl::OnSectionTrack);
QX_END_CLASS(THeaderControl)
