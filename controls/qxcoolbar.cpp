// The family's cool bar and what it publishes.
#include "controls/qxcoolbar.h"

#include "host/qxmethods.h"
#include "ui/graphics.h"

namespace qxcontrols {

TQXCoolBar::TQXCoolBar(TComponent* AOwner) : TQXToolWinOf<TCustomCoolBar>(AOwner) {
  EnsureCommonControlClass(1024);
  FBands = std::make_unique<TQXCoolBands>(this);
  FBands->SetPropName("Bands");
  ControlStyle << csDoubleClicks;
}

namespace {

// The language has no operations of the cool bar's own: its published properties and events serve.
class TQXCoolBarMethodObj : public qxhost::TQXMethodObj {};
const TQXCoolBarMethodObj gCoolBarMethods;

struct TCoolBarUnitInit {
  TCoolBarUnitInit() { qxhost::RegisterMethodObjClass(TQXCoolBar::StaticClass(), &gCoolBarMethods); }
} coolBarUnitInit;

// Readers and writers of base classes as the bar's own (the frame writers come from two bases).
template <class B, class G>
auto Getter(G (B::*Get)() const) {
  return static_cast<G (TQXCoolBar::*)() const>(Get);
}
template <class B, class S>
auto Setter(void (B::*Set)(S)) {
  return static_cast<void (TQXCoolBar::*)(S)>(Set);
}

} // namespace

QX_IMPLEMENT_CLASS(TQXCoolBand, "QXCoolBar")
QX_IMPLEMENT_CLASS(TQXCoolBands, "QXCoolBar")

QX_BEGIN_CLASS(TQXCoolBar, "QXCoolBar")
b.Property("Align", Getter(&TControl::Align), Setter(&TCustomCoolBar::SetAlign)).Default(alTop);
PublishInherited(b, "AutoSize", &TCustomCoolBar::AutoSize, &TCustomCoolBar::SetAutoSize).Default(false);
PublishInherited(b, "BandBorderStyle", &TCustomCoolBar::BandBorderStyle, &TCustomCoolBar::SetBandBorderStyle)
    .Default(bsSingle);
b.Property("Bands", &TQXCoolBar::Bands, &TQXCoolBar::SetBands);
b.Property("BorderWidth", Getter(&TWinControl::BorderWidth), Setter(&TQXCoolBar::SetBorderWidth)).Default(0);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
b.Property("EdgeBorders", Getter(&TToolWindow::EdgeBorders), Setter(&TQXCoolBar::SetEdgeBorders))
    .Default(TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
b.Property("EdgeInner", Getter(&TToolWindow::EdgeInner), Setter(&TQXCoolBar::SetEdgeInner)).Default(esRaised);
b.Property("EdgeOuter", Getter(&TToolWindow::EdgeOuter), Setter(&TQXCoolBar::SetEdgeOuter)).Default(esLowered);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "FixedOrder", &TCustomCoolBar::FixedOrder, &TCustomCoolBar::SetFixedOrder).Default(false);
PublishInherited(b, "FixedSize", &TCustomCoolBar::FixedSize, &TCustomCoolBar::SetFixedSize).Default(false);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "Images", &TCustomCoolBar::Images, &TCustomCoolBar::SetImages);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "ShowText", &TCustomCoolBar::ShowText, &TCustomCoolBar::SetShowText).Default(true);
PublishInherited(b, "Vertical", &TCustomCoolBar::Vertical, &TCustomCoolBar::SetVertical).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomCoolBar::OnChange);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TQXCoolBar)

} // namespace qxcontrols
