// The status bar and its panels.
#include "ui/statusbar.h"

#include <algorithm>
#include <functional>

TStatusPanel::TStatusPanel(TCollection* Collection) : TCollectionItem(Collection) {}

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

TStatusPanels::TStatusPanels(TStatusBar* StatusBar) : TCollection(TStatusPanel::StaticClass()), FStatusBar(StatusBar) {}
TPersistent* TStatusPanels::GetOwner() const { return FStatusBar; }
void TStatusPanels::Update(TCollectionItem*) { FStatusBar->Invalidate(); }

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner), FPanels(std::make_unique<TStatusPanels>(this)) {
  FPanels->SetPropName("Panels");
  FParentColor = false;
  FColor = clBtnFace;
  SetBounds(0, 0, 150, 19);
  SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool V) {
  FSimplePanel = V;
  Invalidate();
}

void TStatusBar::SetSimpleText(const std::string& V) {
  FSimpleText = V;
  if (FSimplePanel) Invalidate();
}

TRect TStatusBar::PanelRect(int Index) const {
  TRect r = ClientRect();
  if (Index < 0 || Index >= FPanels->Count()) return TRect{};
  int x = 0;
  for (int i = 0; i < Index; ++i) x += FPanels->Items(i)->Width() + 2;
  int right = Index == FPanels->Count() - 1 ? r.Right : x + FPanels->Items(Index)->Width();
  return Rect(x, r.Top + 2, std::max(x, right), r.Bottom);
}

int TStatusBar::PanelAt(TPoint P) const {
  if (FSimplePanel) return -1;
  for (int i = 0; i < FPanels->Count(); ++i)
    if (PtInRect(PanelRect(i), P)) return i;
  return -1;
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
  if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
}

void TStatusBar::Paint() {
  TCanvas* C = Canvas();
  TRect r = ClientRect();
  C->Brush().SetColor(Color());
  C->Brush().SetStyle(bsSolid);
  C->FillRect(r);
  C->Font().Assign(Font());
  auto text = [&](const std::string& s, TRect pr, TAlignment a) {
    static const UINT Align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    InflateRect(pr, -2, -1);
    C->Brush().SetStyle(bsClear);
    C->DrawText(s, pr, Align[a] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  };
  if (FSimplePanel) {
    text(FSimpleText, Rect(0, 2, r.Right, r.Bottom), taLeftJustify);
    return;
  }
  for (int i = 0; i < FPanels->Count(); ++i) {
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

QX_BEGIN_CLASS(TStatusPanel, "ComCtrls")
b.Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
b.Property("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel).Default(pbLowered);
b.Property("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle).Default(psText);
b.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
b.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).NoDefault();
QX_END_CLASS(TStatusPanel)

QX_IMPLEMENT_CLASS(TStatusPanels, "ComCtrls")

QX_BEGIN_CLASS(TStatusBar, "ComCtrls")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alBottom);
PublishControl(b, pubColor | pubFont | pubClick | pubDblClick | pubMouse, {clBtnFace, false, false});
b.Property("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
b.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
b.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
b.Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
b.Event("OnDrawPanel", &TStatusBar::OnDrawPanel);
QX_END_CLASS(TStatusBar)
