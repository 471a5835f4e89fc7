// TQXSpeedButton: the click order, the glyph from the Icon file, the family's
// short cut, and the focus leaving its control before the button acts.
#include "forms/qxspdbtn.h"

#include <filesystem>

#include "forms/qxhtkey.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"

namespace qxforms {

namespace {
void Rows(const qxfw::TAddMessageRow& add) { add(1, "msgBitMapNotExists", "BitMap Not Exists!"); }
const qxfw::TMessageSectionRegistrar regSpeedButton("QXSpdBtn", kSpeedButtonSection, Rows);
} // namespace

TQXSpeedButton::TQXSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner), FExpressions(this) {}

TQXSpeedButton::~TQXSpeedButton() {
  if (FQXShortCut) UnregisterShortCuts(this);
}

void TQXSpeedButton::SetGlyph(TBitmap* V) {
  bool empty = !V || V->GetEmpty();
  if (FIconLoading || FIcon.empty() || empty) {
    TBitmap none;
    TSpeedButton::SetGlyph(V ? V : &none);
    if (empty && !FIconLoading) FIcon.clear();
  }
  FIconLoading = false;
}

void TQXSpeedButton::SetIcon(const std::string& V) {
  if (V == FIcon) return;
  FIcon = V;
  std::error_code ec;
  if (V.empty() || !std::filesystem::is_regular_file(V, ec)) {
    if (V.empty() && !Glyph()->GetEmpty()) {
      TBitmap none;
      SetGlyph(&none);
    }
    return;
  }
  // While the form is read, the streamed glyph stands.
  if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading)) return;
  FIconLoading = true;
  TBitmap bitmap;
  std::string ext = LowerCase(std::filesystem::path(V).extension().string());
  try {
    if (ext == ".bmp") {
      bitmap.LoadFromFile(V);
    } else if (ext == ".ico") {
      TIcon icon;
      icon.LoadFromFile(V);
      bitmap.SetSize(icon.GetWidth(), icon.GetHeight());
      icon.Draw(bitmap.Canvas(), Rect(0, 0, icon.GetWidth(), icon.GetHeight()));
    }
  } catch (...) {
    FIconLoading = false;
    throw;
  }
  SetNumGlyphs(1);
  SetGlyph(&bitmap);
}

void TQXSpeedButton::SetQXShortCut(TShortCut V) {
  if (V == FQXShortCut) return;
  if (!FQXShortCut && V)
    RegisterShortCut(&TQXSpeedButton::ShortCutHandler, this);
  else if (FQXShortCut && !V)
    UnregisterShortCuts(this);
  FQXShortCut = V;
}

bool TQXSpeedButton::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* button = static_cast<TQXSpeedButton*>(Control);
  if (Mode == scmExclusive) return false;
  if (ShortCut != button->FQXShortCut || !button->Enabled()) return false;
  if (Mode == scmAct) button->Click();
  return true;
}

void TQXSpeedButton::Click() {
  // Each text and OnClick may free the button, its parent or its form.
  TControlWatch watch(this);
  const bool allowed = FExpressions.Run(FExpressions.When());
  if (watch.Gone()) return;
  if (allowed) {
    TSpeedButton::Click();
    if (watch.Gone()) return;
    FExpressions.Run(FExpressions.Fun());
  } else if (!FWarning.empty()) {
    qxfw::ShowMessageKind("", FWarning, qxfw::ikNone);
  }
}

void TQXSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The control that had the focus is left (its exit runs) before the button acts.
  if (Button == mbLeft && !ComponentState().Contains(csDesigning) && Parent() && Parent()->CanFocus())
    Parent()->SetFocus();
  TSpeedButton::MouseDown(Button, Shift, X, Y);
}

QX_BEGIN_CLASS(TQXSpeedButton, "QXSpdBtn")
b.Property("Icon", &TQXSpeedButton::Icon, &TQXSpeedButton::SetIcon);
b.Property("when", &TQXSpeedButton::When, &TQXSpeedButton::SetWhen).Stored(&TQXSpeedButton::IsWhenStored);
b.Property("Fun", &TQXSpeedButton::Fun, &TQXSpeedButton::SetFun).Stored(&TQXSpeedButton::IsFunStored);
b.Property("Warning", &TQXSpeedButton::Warning, &TQXSpeedButton::SetWarning);
b.Property("Moveable", &TQXSpeedButton::Moveable, &TQXSpeedButton::SetMoveable).Default(true);
b.Property("QXShortCut", &TQXSpeedButton::QXShortCut, &TQXSpeedButton::SetQXShortCut).Default(0);
QX_END_CLASS(TQXSpeedButton)

} // namespace qxforms
