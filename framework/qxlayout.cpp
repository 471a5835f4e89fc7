/*
 * Measures text, finds controls and forms, and places or sizes groups of controls. Text is
 * measured on one shared off-screen canvas, so no visible control is needed. The group functions
 * walk the passed list in order, and the stacking and spreading ones place each control from the
 * bounds just given to the one before it. The button functions build on the text measures:
 * SameSizeButtons first fits each button to its caption, then gives the whole group the largest
 * size found.
 */
#include "qxfw/qxlayout.h"

#include <algorithm>

#include "ui/buttons.h"
#include "ui/stdctrls.h"

namespace qxfw {

namespace {

// Returns the canvas of a single static bitmap with the font copied in. The next call replaces
// that font, so a caller must finish measuring with one font before asking for another.
TCanvas* MeasureCanvas(const TFont& font) {
  InitApplication();
  static TBitmap device(1, 1);
  TCanvas* c = device.Canvas();
  c->Font().Assign(font);
  return c;
}

} // namespace

int FontTextHeight(const TFont& font) { return MeasureCanvas(font)->GetTextMetrics().tmHeight; }

int FontTextWidth(const TFont& font, const std::string& text) {
  TRect r{0, 0, 0, 0};
  // DT_CALCRECT only extends r to the size of the text and draws nothing. DT_NOPREFIX makes an
  // ampersand count as an ordinary character.
  MeasureCanvas(font)->DrawText(text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.Width();
}

bool ControlAtPointFound = false;

TControl* FindControlAtPoint(TWinControl* container, TPoint point, bool includeDisabled) {
  if (!container) return nullptr;
  // Goes from the last child to the first, so where siblings overlap the one with the higher index
  // wins.
  for (int i = container->ControlCount() - 1; i >= 0; --i) {
    TControl* child = container->Controls(i);
    TPoint local{point.X - child->Left(), point.Y - child->Top()};
    if (child->InheritsFrom(TWinControl::StaticClass())) {
      // A windowed child is searched before it is tested itself, so the innermost control under
      // the point is preferred to its container.
      TControl* inner = FindControlAtPoint(static_cast<TWinControl*>(child), local, includeDisabled);
      if (inner) return inner;
    }
    if (ControlAtPointFound) return child;
    TRect r = child->ClientRect();
    // Right and bottom are exclusive: a child 10 wide is hit at X 0 to 9.
    if (local.X < r.Left || local.X >= r.Right || local.Y < r.Top || local.Y >= r.Bottom) continue;
    bool take;
    if (child->ComponentState().Contains(csDesigning))
      take = child->Visible() || !child->ControlStyle.Contains(csNoDesignVisible);
    else
      take = child->Visible() && (child->Enabled() || includeDisabled) && child->HitTest(local);
    if (take) {
      ControlAtPointFound = true;
      return child;
    }
  }
  return nullptr;
}

void StretchDrawBitmap(TCanvas* canvas, const TRect& rect, TBitmap* bitmap) {
  if (!canvas || !bitmap || bitmap->GetEmpty()) return;
  canvas->StretchDraw(rect, bitmap);
}

void CenterOnScreen(TControl* control) {
  InitApplication();
  control->SetLeft((Screen->Width() - control->Width()) / 2);
  control->SetTop((Screen->Height() - control->Height()) / 2);
}

void SetMainDesignedForm(TForm* form) {
  InitApplication();
  Application->SetMainForm(form);
}

// Walks up until a form is met: a control goes through its parents, other objects through their
// owners. Answers null when the chain ends without a form.
TCustomForm* GetOwningForm(TPersistent* object) {
  if (!object) return nullptr;
  if (object->InheritsFrom(TCustomForm::StaticClass())) return static_cast<TCustomForm*>(object);
  if (object->InheritsFrom(TControl::StaticClass())) return GetParentForm(static_cast<TControl*>(object));
  // A collection item's owner is its collection's owner; a component's its Owner.
  auto ownerOf = [](TPersistent* o) -> TPersistent* {
    if (o->InheritsFrom(TComponent::StaticClass())) return static_cast<TComponent*>(o)->Owner();
    if (o->InheritsFrom(TCollectionItem::StaticClass())) return static_cast<TCollectionItem*>(o)->Collection();
    if (o->InheritsFrom(TCollection::StaticClass())) return static_cast<TCollection*>(o)->Owner();
    return nullptr;
  };
  for (TPersistent* o = ownerOf(object); o; o = ownerOf(o))
    if (o->InheritsFrom(TCustomForm::StaticClass())) return static_cast<TCustomForm*>(o);
  return nullptr;
}

// Returns the outermost parent that is still below the form, or null when the control sits
// directly on the form or has no parent.
TWinControl* GetTopParentBelowForm(TControl* control) {
  if (!control) return nullptr;
  TWinControl* top = nullptr;
  for (TWinControl* p = control->Parent(); p && !p->InheritsFrom(TCustomForm::StaticClass()); p = p->Parent()) top = p;
  return top;
}

bool IsFormModal(const TCustomForm* form) { return form && form->FormState().Contains(fsModal); }

// A windowed control counts its own state and that of its ancestors. A non-windowed one that is
// enabled takes its parent's answer; if it is itself disabled, the answer is false.
bool IsInDisabledWindow(const TControl* control) {
  if (!control) return false;
  if (control->InheritsFrom(TWinControl::StaticClass())) {
    for (const TControl* c = control; c; c = c->Parent())
      if (!c->Enabled()) return true;
    return false;
  }
  if (!control->Enabled()) return false;
  return control->Parent() ? IsInDisabledWindow(control->Parent()) : false;
}

void SetControlsBound(TControls controls, int value, int which) {
  for (TControl* c : controls) {
    switch (which) {
      case bwLeft: c->SetLeft(value); break;
      case bwTop: c->SetTop(value); break;
      case bwWidth: c->SetWidth(value); break;
      case bwHeight: c->SetHeight(value); break;
      default: return;
    }
  }
}

// Lines up the right edges five pixels beyond the widest width. With widths 50 and 30, m is 55 and
// the lefts become 5 and 25.
void RightAlignControls(TControls controls) {
  int widest = 0;
  for (TControl* c : controls) widest = std::max(widest, c->Width());
  int m = widest + 5;
  for (TControl* c : controls) c->SetLeft(m - c->Width());
}

void LeftAlignToFirst(TControls controls) {
  for (size_t i = 1; i < controls.size(); ++i) controls[i]->SetLeft(controls[0]->Left());
}

void LayoutLabelColumn(TControls controls, int left, int right) {
  for (TControl* c : controls) c->SetBounds(left, c->Top(), right - left - 5, c->Height());
}

void StackControls(TControls controls, int top, int gap) {
  for (size_t i = 0; i < controls.size(); ++i)
    controls[i]->SetTop(i == 0 ? top : controls[i - 1]->Top() + controls[i - 1]->Height() + gap);
}

// Pairs the lists by position and stops at the shorter one; surplus entries keep their place.
void AlignLabelsToControls(TControls labels, TControls controls) {
  size_t n = std::min(labels.size(), controls.size());
  for (size_t i = 0; i < n; ++i) labels[i]->SetTop(controls[i]->Top() + 3);
}

void SpreadHorizontally(TControls controls, int width) {
  int sum = 0;
  for (TControl* c : controls) sum += c->Width();
  // One more gap than controls, for both outer margins; an empty list divides by 1. For width 200
  // and three controls of 40, the gap is 80 / 4 = 20 and the lefts are 20, 80 and 140.
  int gap = (width - sum) / (int(controls.size()) + 1);
  for (size_t i = 0; i < controls.size(); ++i)
    controls[i]->SetLeft(i == 0 ? gap : controls[i - 1]->Left() + controls[i - 1]->Width() + gap);
}

void SpreadVertically(TControls controls, int height) {
  int sum = 0;
  for (TControl* c : controls) sum += c->Height();
  int gap = (height - sum) / (int(controls.size()) + 1);
  for (size_t i = 0; i < controls.size(); ++i)
    controls[i]->SetTop(i == 0 ? gap : controls[i - 1]->Top() + controls[i - 1]->Height() + gap);
}

void FitLabelToWidth(TCustomLabel* label, const std::string& text, int maxWidth) {
  if (!label) return;
  label->SetCaption(text);
  label->SetAutoSize(false);
  // An empty text is measured as one blank, so the label keeps the height of a line.
  const std::string shown = text.empty() ? std::string(" ") : text;
  TCanvas* c = MeasureCanvas(*label->Font());
  TRect one{0, 0, 100000, 0};
  c->DrawText(shown, one, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // A maxWidth of zero or less means no limit. Text that fits gets its exact size; longer text
  // gets the full maxWidth and the height of its wrapped lines.
  if (maxWidth <= 0 || one.Width() <= maxWidth) {
    label->SetWordWrap(false);
    label->SetBounds(label->Left(), label->Top(), one.Width(), one.Height());
    return;
  }
  TRect wrapped{0, 0, maxWidth, 0};
  c->DrawText(shown, wrapped, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
  label->SetWordWrap(true);
  label->SetBounds(label->Left(), label->Top(), maxWidth, wrapped.Height());
}

// Only ever enlarges the button. Glyph and caption are taken side by side, so their widths add up
// while the larger height counts.
void FitBitBtnToCaption(TButton* button) {
  if (!button) return;
  int glyphW = 0, glyphH = 0;
  if (auto* bb = dynamic_cast<TBitBtn*>(button); bb && bb->Glyph() && !bb->Glyph()->GetEmpty()) {
    glyphW = bb->Glyph()->GetWidth();
    glyphH = bb->Glyph()->GetHeight();
  }
  const int needW = FontTextWidth(*button->Font(), button->Caption()) + glyphW + 12;
  const int needH = std::max(FontTextHeight(*button->Font()), glyphH) + 10;
  if (button->ClientWidth() < needW) button->SetClientWidth(needW);
  if (button->ClientHeight() < needH) button->SetClientHeight(needH);
}

// Needs two passes, because the common size is known only after the last button has been fitted.
// Null entries are skipped in both.
void SameSizeButtons(TControls buttons) {
  int w = 0, h = 0;
  for (TControl* c : buttons) {
    if (auto* b = dynamic_cast<TButton*>(c)) FitBitBtnToCaption(b);
    if (c) {
      w = std::max(w, c->Width());
      h = std::max(h, c->Height());
    }
  }
  for (TControl* c : buttons)
    if (c) c->SetBounds(c->Left(), c->Top(), w, h);
}

} // namespace qxfw
