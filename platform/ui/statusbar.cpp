// The status bar and its panels.
#include "ui/statusbar.h"

#include <algorithm>
#include <functional>

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

// The fields are copied directly and one change is reported at the end, where the setters would
// report one apiece.
void TStatusPanel::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TStatusPanel*>(Source)) {
    FText = p->FText;
    FWidth = p->FWidth;
    FAlignment = p->FAlignment;
    FBevel = p->FBevel;
    FStyle = p->FStyle;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

std::string TStatusPanel::DisplayName() const { return FText.empty() ? TCollectionItem::DisplayName() : FText; }

void TStatusPanel::SetText(const std::string& V) {
  if (V == FText) return;
  FText = V;
  Changed(false);
}
void TStatusPanel::SetWidth(int V) {
  if (V == FWidth) return;
  FWidth = V;
  Changed(true);
}
void TStatusPanel::SetAlignment(TAlignment V) {
  FAlignment = V;
  Changed(false);
}
void TStatusPanel::SetBevel(TStatusPanelBevel V) {
  FBevel = V;
  Changed(false);
}
void TStatusPanel::SetStyle(TStatusPanelStyle V) {
  FStyle = V;
  Changed(false);
}

// Without an item class the collection holds plain status panels.
TStatusPanels::TStatusPanels(TCustomStatusBar* StatusBar, TClass ItemClass)
    : TCollection(ItemClass ? ItemClass : TStatusPanel::StaticClass()), FStatusBar(StatusBar) {}
TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }
// Whichever item changed, the whole bar repaints, since a panel's width shifts those after it.
void TStatusPanels::Update(TCollectionItem*) { FStatusBar->Invalidate(); }

// The size message realigns nothing: the bar only runs OnResize and repaints.
struct TStatusBarMessages {
  // The local static runs Register on the first call and skips it later, so any number of bars
  // install the handler once.
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TCustomStatusBar::StaticClass(), WM_SIZE, [](TControl* c, TMessage&) {
      auto* bar = static_cast<TCustomStatusBar*>(c);
      bar->Resize();
      bar->Invalidate();
    });
  }
};

// MakePanels lets a caller supply its own collection. It runs while the bar is still being built,
// so it can keep the pointer it gets but should not use the bar yet.
TCustomStatusBar::TCustomStatusBar(TComponent* AOwner, TPanelsMaker MakePanels)
    : TCustomControl(AOwner), FPanels(MakePanels ? MakePanels(this) : new TStatusPanels(this)) {
  TStatusBarMessages::Ensure();
  FPanels->SetPropName("Panels");
  // Assigned as a whole, so nothing of the inherited style remains unless it is listed here.
  ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FParentColor = false;
  FColor = clBtnFace;
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TCustomStatusBar::~TCustomStatusBar() = default;

// While the bar is being loaded no resize is reported.
void TCustomStatusBar::Resize() {
  if (!ComponentState().Contains(csLoading)) TCustomControl::Resize();
}

void TCustomStatusBar::SetSimplePanel(bool V) {
  FSimplePanel = V;
  Invalidate();
}

void TCustomStatusBar::SetSimpleText(const std::string& V) {
  FSimpleText = V;
  if (FSimplePanel) Invalidate();
}

// A change builds the window anew, so setting the same value again returns first.
void TCustomStatusBar::SetSizeGrip(bool V) {
  if (V == FSizeGrip) return;
  FSizeGrip = V;
  RecreateWnd();
}

// At least one part even without panels, and no more than MaxPanels.
int TCustomStatusBar::PartCount() const { return std::max(1, std::min(FPanels->Count(), MaxPanels)); }

// The right edge of a part. The last part runs to the client edge whatever its width says: panels
// of 50, 60 and 70 in a bar 300 wide end at 50, 110 and 300.
int TCustomStatusBar::PartRight(int Index) const {
  const int parts = PartCount();
  if (Index < 0 || Index >= parts) return 0;
  if (Index == parts - 1) return ClientWidth();
  int right = 0;
  for (int i = 0; i <= Index; ++i) right += FPanels->Items(i)->Width();
  return right;
}

TRect TCustomStatusBar::PanelRect(int Index) const {
  // Tested against the panels and not PartCount, because a bar without panels still has one part.
  if (Index < 0 || Index >= std::min(FPanels->Count(), MaxPanels)) return TRect{};
  // Two pixels separate neighbours: with panels of 50 and 60 followed by a third, the second spans
  // 52 to 110. The maximum below keeps a very narrow panel from getting a negative width.
  const int left = Index == 0 ? 0 : PartRight(Index - 1) + 2;
  TRect r = ClientRect();
  return Rect(left, r.Top + 2, std::max(left, PartRight(Index)), r.Bottom);
}

// A point in the gap between two panels belongs to neither and gives -1, as does any point while
// the simple text shows.
int TCustomStatusBar::PanelAt(TPoint P) const {
  if (FSimplePanel) return -1;
  for (int i = 0; i < std::min(FPanels->Count(), MaxPanels); ++i)
    if (PtInRect(PanelRect(i), P)) return i;
  return -1;
}

void TCustomStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
  if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
}

void TCustomStatusBar::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  C->Font().Assign(Font());
  auto text = [&](const std::string& s, TRect pr, TAlignment a) {
    // Indexed by the alignment value, so the order must stay left, right, centre.
    static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    InflateRect(pr, -2, -1);
    // A clear brush lets the text leave the background alone; it is solid again afterwards for the
    // next fill.
    C->Brush().SetStyle(bsClear);
    C->DrawText(s, pr, Align[a] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    C->Brush().SetStyle(bsSolid);
  };
  if (FSimplePanel) {
    text(FSimpleText, Rect(0, 2, r.Right, r.Bottom), taLeftJustify);
  } else if (FPanels->Count() == 0) {
    TRect e = Rect(0, r.Top + 2, r.Right, r.Bottom);
    DrawEdge(C, e, BDR_SUNKENOUTER, BF_RECT);
  } else {
    for (int i = 0; i < std::min(FPanels->Count(), MaxPanels); ++i) {
      TStatusPanel* p = FPanels->Items(i);
      TRect pr = PanelRect(i);
      if (p->Bevel() != pbNone) {
        TRect e = pr;
        DrawEdge(C, e, p->Bevel() == pbLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
      }
      if (p->Style() == psOwnerDraw)
        DrawPanel(p, pr);
      else
        text(p->Text(), pr, p->Alignment());
    }
  }
  // Drawn last, so the grip lies on top of the last panel.
  if (FSizeGrip) {
    // Three pairs of diagonal lines in the bottom right corner.
    for (int k = 0; k < 3; ++k) {
      // The pairs lie 4, 8 and 12 pixels from the corner; the light line of a pair runs one pixel
      // outside the dark one.
      const int d = 4 + 4 * k;
      C->Pen().SetColor(clBtnHighlight);
      C->MoveTo(r.Right - d - 1, r.Bottom - 1);
      C->LineTo(r.Right - 1, r.Bottom - d - 1);
      C->Pen().SetColor(clBtnShadow);
      C->MoveTo(r.Right - d, r.Bottom - 1);
      C->LineTo(r.Right - 1, r.Bottom - d);
    }
  }
}

QX_BEGIN_CLASS(TStatusPanel, "ComCtrls")
b.Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
b.Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
b.Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
b.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
// Width is the one panel property declared without a default value.
b.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).NoDefault();
QX_END_CLASS(TStatusPanel)

QX_IMPLEMENT_CLASS(TStatusPanels, "ComCtrls")

QX_IMPLEMENT_CLASS(TCustomStatusBar, "ComCtrls")

QX_BEGIN_CLASS(TStatusBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alBottom);
PublishControl(b, pubColor | pubFont | pubClick | pubDblClick | pubMouse, {clBtnFace, false, false});
b.Property("Panels", &TCustomStatusBar::Panels, &TCustomStatusBar::SetPanels);
b.Property("SimplePanel", &TCustomStatusBar::SimplePanel, &TCustomStatusBar::SetSimplePanel).Default(false);
b.Property("SimpleText", &TCustomStatusBar::SimpleText, &TCustomStatusBar::SetSimpleText);
b.Property("SizeGrip", &TCustomStatusBar::SizeGrip, &TCustomStatusBar::SetSizeGrip).Default(true);
b.Event("OnDrawPanel", &TCustomStatusBar::OnDrawPanel);
QX_END_CLASS(TStatusBar)
