// The sectioned header.
#include "ui/header.h"

#include <algorithm>

#include "rtl/filer.h"
#include "uiprivate.h"

// ---- THeader -------------------------------------------------------------------------------

THeader::THeader(TComponent* AOwner) : TCustomControl(AOwner), FSections(new TStringList) {
  FWidth = 250;
  FHeight = 25;
  FColor = clBtnFace;
  FParentColor = false;
  ControlStyle << csCaptureMouse << csOpaque;
  // Edits made straight on the list returned by Sections() reach SectionsChanged through this
  // hook, as SetSections does, so the widths follow the list either way.
  FSections->OnChange = TNotifyEvent::Bind<&THeader::SectionsChanged>(this);
}

THeader::~THeader() = default;

TStrings* THeader::Sections() const { return FSections.get(); }
// Copies the strings into the header's own list; V stays with the caller.
void THeader::SetSections(TStrings* V) { FSections->Assign(V); }

// Sections keep their widths by position; new ones get the default width.
void THeader::SectionsChanged(TObject*) {
  // Growing adds default widths and shrinking drops them from the end. With widths 50 and 80,
  // deleting the first section leaves the remaining one 50 wide.
  FWidths.resize(size_t(FSections->Count()), DefaultSectionWidth);
  Invalidate();
}

int THeader::SectionWidth(int Index) const {
  if (Index < 0 || Index >= FSections->Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // The fallback covers a list that is longer than FWidths at this moment.
  return size_t(Index) < FWidths.size() ? FWidths[size_t(Index)] : DefaultSectionWidth;
}

void THeader::SetSectionWidth(int Index, int V) {
  if (Index < 0 || Index >= FSections->Count())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  // Brings the widths up to the section count first, so that the write below stays inside the
  // vector.
  FWidths.resize(size_t(FSections->Count()), DefaultSectionWidth);
  FWidths[size_t(Index)] = std::max(0, V);
  Invalidate();
}

// Adds up widths from the left and accepts two pixels either side of each right edge. With widths
// 100 and 50, X from 98 to 102 gives 0, 148 to 152 gives 1, and 103 gives -1.
int THeader::SectionEdgeAt(int X) const {
  int x = 0;
  for (int i = 0; i < FSections->Count(); ++i) {
    x += SectionWidth(i);
    if (X >= x - 2 && X <= x + 2) return i;
  }
  return -1;
}

void THeader::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !FAllowResize || ComponentState().Contains(csDesigning)) return;
  const int i = SectionEdgeAt(X);
  if (i < 0) return;
  int right = 0;
  for (int k = 0; k <= i; ++k) right += SectionWidth(k);
  FResizing = i;
  // Keeps the edge from jumping to the pointer. With widths 100 and 50, a press at 148 stores 150
  // - 148 = 2; moving to 168 then gives 168 + 2 - 100 = 70 for section 1.
  FMouseOffset = right - X;
}

void THeader::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FResizing < 0) {
    // Over an edge that would size a section the window shows the sizing cursor.
    if (Bridge()) Bridge()->SetCursor(FAllowResize && SectionEdgeAt(X) >= 0 ? crHSplit : Cursor());
    return;
  }
  int left = 0;
  for (int k = 0; k < FResizing; ++k) left += SectionWidth(k);
  int w = std::max(0, X + FMouseOffset - left);
  // Runs before the new width is stored, so SectionWidth still returns the old one inside the
  // handler.
  if (OnSizing) OnSizing(this, FResizing, w);
  SetSectionWidth(FResizing, w);
}

void THeader::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FResizing >= 0) {
    // Takes the final width from the release point, in case the last move was reported elsewhere.
    // This must come before FResizing is cleared, or MouseMove would only set the cursor.
    MouseMove(Shift, X, Y);
    const int i = FResizing;
    // Cleared before OnSized, so a mouse move that arrives during the handler no longer sizes the
    // section.
    FResizing = -1;
    if (OnSized) OnSized(this, i, SectionWidth(i));
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void THeader::Paint() {
  TCanvas* c = Canvas();
  c->Font().Assign(*FFont);
  c->Brush().SetColor(FColor);
  c->FillRect(ClientRect());
  int x = 0;
  const int n = FSections->Count();
  for (int i = 0; i < n; ++i) {
    int w = SectionWidth(i);
    // Only the painted width grows; the stored one stays. With widths 100 and 50 in a 250 pixel
    // header, the last section is drawn 150 wide.
    if (i == n - 1 && x + w < Width()) w = Width() - x; // the last section fills the rest
    TRect r{x, 0, x + w, Height()};
    TRect e = r;
    DrawEdge(c, e, BDR_RAISEDINNER, BF_RECT);
    // Text is drawn without a background of its own; the solid style is put back below for the
    // fills that follow.
    c->Brush().SetStyle(bsClear);
    TRect t{r.Left + 4, r.Top, r.Right - 2, r.Bottom};
    const std::string& s = FSections->Get(i);
    c->TextRect(t, t.Left, (Height() - c->TextHeight(s)) / 2, s);
    c->Brush().SetStyle(bsSolid);
    x += w;
  }
  // Drawn last so that the frame lies over the section edges.
  if (FBorderStyle == bsSingle) {
    c->Brush().SetColor(clBlack);
    c->FrameRect(ClientRect());
  }
}

void THeader::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  bool changed = false;
  // The widths are written only when at least one differs from the default.
  for (int w : FWidths) changed |= w != DefaultSectionWidth;
  Filer->DefineProperty(
      "SectionWidths",
      [this](TReader* R) {
        R->ReadListBegin();
        std::vector<int> w;
        while (!R->EndOfList()) w.push_back(int(R->ReadInteger()));
        R->ReadListEnd();
        FWidths = w;
        // Cuts or pads to the sections present now, so Sections has to be loaded before this list;
        // otherwise the widths read would be dropped.
        FWidths.resize(size_t(FSections->Count()), DefaultSectionWidth);
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        // Goes by the section count and not by FWidths, so the list holds one number per section.
        for (int i = 0; i < FSections->Count(); ++i) W->WriteInteger(SectionWidth(i));
        W->WriteListEnd();
      },
      changed);
}

QX_BEGIN_CLASS(THeader, "ExtCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
// Default states the value that streaming may leave out; it does not set the field.
b.Property("AllowResize", &THeader::AllowResize, &THeader::SetAllowResize).Default(true);
b.Property("BorderStyle", &THeader::BorderStyle, &THeader::SetBorderStyle).Default(bsSingle);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
b.Property("Sections", &THeader::Sections, &THeader::SetSections);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnSized", &THeader::OnSized);
PublishEvent(b, "OnSizing", &THeader::OnSizing);
QX_END_CLASS(THeader)
