// TQXPanel: its painting with the caption at six places, and the modal dialog
// the panel moves into and back out of.
#include "forms/qxpanel.h"

#include "forms/qxhtkey.h"
#include "qxfw/qxsystem.h"

namespace qxforms {

// ---- TModalForm ----------------------------------------------------------------------------------

TModalForm::TModalForm(TComponent* AOwner) : TForm(AOwner, 0) {}

// The base class runs first and may clear Key, which is passed by reference. A key that is still
// non-zero goes on to the form the panel came from, so that form's shortcuts keep working while
// the dialog is up.
void TModalForm::KeyDown(uint16_t& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  if (OwnerForm && Key) FormShortCutKeyDown(OwnerForm, Key, Shift);
}

// ---- TQXPanel ------------------------------------------------------------------------------------

TQXPanel::TQXPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}

// A panel destroyed while its dialog exists leaves the dialog first. FDialog is cleared beforehand
// so that CloseDialog skips the modal result, and the panel is back under its home parent before
// the dialog, which would otherwise still be its parent, is freed.
TQXPanel::~TQXPanel() {
  if (FDialog) {
    TModalForm* dialog = FDialog;
    FDialog = nullptr;
    if (FInDialog) CloseDialog();
    dialog->Free();
  }
}

void TQXPanel::SetCapAlign(TPanelCapAlignment V) {
  if (V == FCapAlign) return;
  FCapAlign = V;
  // Reduces the six places to a horizontal code that Paint reads: 0 left, 1 right, 2 centred.
  // caTopRight gives 1, for example, and caTopCenter gives 2. The vertical place is worked out
  // from FCapAlign itself.
  FCaptionAlignment = (V == caLeft || V == caTopLeft) ? 0 : (V == caRight || V == caTopRight) ? 1 : 2;
  Invalidate();
}

void TQXPanel::SetCapInner(bool V) {
  if (V == FCapInner) return;
  FCapInner = V;
  Invalidate();
}

void TQXPanel::SetPanelVisible(bool V) {
  if (V == Visible()) return;
  SetVisible(V);
  ModalChanged();
}

// There is no test for an unchanged value: FShowModal stays true after the dialog closes, so
// setting true again opens it once more.
void TQXPanel::SetShowModal(bool V) {
  FShowModal = V;
  ModalChanged();
}

// FInDialog decides the direction. A panel at home opens only when FShowModal is set and the
// system is in its run state; a panel already in the dialog is taken out of it.
void TQXPanel::ModalChanged() {
  if (FShowModal && !FInDialog && qxfw::GetSystemState() == qxfw::ssRun)
    OpenDialog();
  else if (FInDialog)
    CloseDialog();
}

// Blocks until the dialog ends, because ShowModal runs its own message loop. The home parent and
// bounds must be saved before SetParent and SetBounds overwrite them; CloseDialog restores from
// these fields.
void TQXPanel::OpenDialog() {
  FHomeParent = Parent();
  FHomeWidth = Width();
  FHomeHeight = Height();
  FHomeTop = Top();
  FHomeLeft = Left();
  FInDialog = true;
  SetVisible(true);
  FDialog = new TModalForm(nullptr);
  FDialog->OwnerForm = GetParentForm(this);
  FDialog->SetKeyPreview(true);
  // The dialog's bottom-right corner sits 3 pixels past the panel's, in screen coordinates.
  TPoint corner = Point(Left() + Width() + 3, Top() + Height() + 3);
  if (FDialog->OwnerForm) corner = FDialog->OwnerForm->ClientToScreen(corner);
  // The dialog's frame is settled first, so the client size below is the one it keeps.
  FDialog->SetCaption(FModalFormCaption);
  FDialog->SetBorderIcons(FShowCloseIcon ? TBorderIcons{biSystemMenu} : TBorderIcons{});
  FDialog->SetBorderStyle(bsDialog);
  // For a panel 200 wide the client area is 206. The panel is then placed at 4 and reaches 204,
  // which leaves 2 pixels on the right; the height works the same way.
  FDialog->SetClientWidth(Width() + 6);
  FDialog->SetClientHeight(Height() + 6);
  FDialog->SetLeft(corner.X - FDialog->Width());
  FDialog->SetTop(corner.Y - FDialog->Height());
  SetParent(FDialog);
  SetBounds(4, 4, Width(), Height());
  try {
    FDialog->ShowModal();
    // FInDialog is still set when the user closed the dialog directly, so the panel has to be
    // brought home here. If CloseDialog ended the modal loop, the flag is already false and the
    // move is not repeated.
    if (FInDialog) CloseDialog();
  } catch (...) {
    if (FInDialog) CloseDialog();
    if (FDialog) FDialog->Free();
    FDialog = nullptr;
    throw;
  }
  if (FDialog) FDialog->Free();
  FDialog = nullptr;
}

// Setting the modal result makes ShowModal return; freeing the dialog is left to OpenDialog. The
// panel ends hidden at home. SetVisible is called instead of SetPanelVisible, which would enter
// ModalChanged again. The bounds follow the parent change because they are relative to the parent.
void TQXPanel::CloseDialog() {
  if (FInDialog && FDialog) FDialog->SetModalResult(mrOk);
  FInDialog = false;
  SetVisible(false);
  SetParent(FHomeParent);
  SetBounds(FHomeLeft, FHomeTop, FHomeWidth, FHomeHeight);
}

void TQXPanel::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Font().Assign(Font());
  const int h = c->TextHeight("W");
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->FillRect(r);
  const TRect whole = r;
  const bool top = FCapAlign == caTopLeft || FCapAlign == caTopCenter || FCapAlign == caTopRight;
  // A caption on the frame's top edge: the frame starts at half its height.
  if (!FCapInner && top) r.Top += h / 2;
  // Works on r by reference: Frame3D draws the edge and shrinks the rectangle, so successive calls
  // nest inwards. A lowered bevel swaps the light and dark colours of a raised one.
  auto bevel = [&](TBevelCut cut) {
    TColor light = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    TColor dark = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    Frame3D(c, r, light, dark, FBevelWidth);
  };
  if (FBevelOuter != bvNone) bevel(FBevelOuter);
  // A border in the panel's own colour is invisible; the call serves to move r inwards by
  // BorderWidth before the inner bevel.
  Frame3D(c, r, Color(), Color(), BorderWidth());
  const int t = r.Top;
  if (FBevelInner != bvNone) bevel(FBevelInner);

  TRect cap = r;
  // Captions not at the top are centred vertically: with r from 0 to 40 and h of 16, the top is
  // (40 + 0 - 16) / 2 = 12. A panel too low for the text gets 0 instead of a negative top.
  if (!top) {
    int sum = r.Bottom + r.Top - h;
    cap.Top = sum > 0 ? sum / 2 : 0;
  } else if (!FCapInner) {
    cap = whole;
  }
  const std::string& text = Caption();
  const int w = c->TextWidth(text);
  // Side captions stand one thirtieth of the width in from the edge. With cap from 0 to 300, a
  // left caption starts at 10, a right one ends at 290, and a centred one starts at 150 - w / 2.
  if (FCaptionAlignment == 0)
    cap.Left = (cap.Left * 29 + cap.Right) / 30;
  else if (FCaptionAlignment == 1)
    cap.Left = (cap.Right * 29 + cap.Left) / 30 - w;
  else
    cap.Left = (cap.Right + cap.Left) / 2 - w / 2;
  cap.Right = cap.Left + w;
  cap.Bottom = cap.Top + c->TextHeight(text);
  // A caption ending within the inner bevel's lines is extended to their lower edge, so that its
  // background hides them completely instead of cutting through them.
  if (cap.Bottom > t && cap.Bottom < t + FBevelWidth) cap.Bottom = t + FBevelWidth;
  // The caption's background covers the frame lines behind it.
  c->Brush().SetColor(Color());
  c->Brush().SetStyle(bsSolid);
  c->TextRect(cap, cap.Left, cap.Top, text);
  if (OnPaint) OnPaint(this);
}

QX_BEGIN_CLASS(TQXPanel, "QXPanel")
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
PublishInherited(b, "BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
PublishInherited(b, "BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
b.Property("CapAlign", &TQXPanel::CapAlign, &TQXPanel::SetCapAlign).Default(caTopLeft);
b.Property("CapInner", &TQXPanel::CapInner, &TQXPanel::SetCapInner).NoDefault();
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clBtnFace);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont);
// Visible is published through the panel's own accessors, so a change made through the property
// also reaches ModalChanged.
b.Property("Visible", &TQXPanel::PanelVisible, &TQXPanel::SetPanelVisible).NoDefault();
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
b.Property("Moveable", &TQXPanel::Moveable, &TQXPanel::SetMoveable).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
b.Event("OnPaint", &TQXPanel::OnPaint);
b.Property("ModalFormCaption", &TQXPanel::ModalFormCaption, &TQXPanel::SetModalFormCaption);
b.Property("ShowCloseIcon", &TQXPanel::ShowCloseIcon, &TQXPanel::SetShowCloseIcon).Default(true);
QX_END_CLASS(TQXPanel)

QX_IMPLEMENT_CLASS(TModalForm, "ModalForm")

} // namespace qxforms
