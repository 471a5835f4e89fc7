// The family's cool bar and what it publishes.
#include "controls/qxcoolbar.h"

#include "ui/graphics.h"

namespace qxcontrols {

TQXCoolBar::TQXCoolBar(TComponent* AOwner) : TQXToolWinOf<TCustomCoolBar>(AOwner) {
  EnsureCommonControlClass(1024);
  FBands = std::make_unique<TQXCoolBands>(this);
  FBands->SetPropName("Bands");
  ControlStyle << csDoubleClicks;
}

QX_IMPLEMENT_CLASS(TQXCoolBand, "QXCoolBar")
QX_IMPLEMENT_CLASS(TQXCoolBands, "QXCoolBar")

QX_BEGIN_CLASS(TQXCoolBar, "QXCoolBar")
PublishToolWinFrame(b, TEdgeBorders{ebLeft, ebTop, ebRight, ebBottom});
// The cool bar's own Align writer: the alignment turns the bar.
b.Property("Align", static_cast<TAlign (TQXCoolBar::*)() const>(&TControl::Align),
           static_cast<void (TQXCoolBar::*)(TAlign)>(&TCustomCoolBar::SetAlign))
    .Default(alTop);
PublishInherited(b, "AutoSize", &TCustomCoolBar::AutoSize, &TCustomCoolBar::SetAutoSize).Default(false);
PublishInherited(b, "BandBorderStyle", &TCustomCoolBar::BandBorderStyle, &TCustomCoolBar::SetBandBorderStyle)
    .Default(bsSingle);
b.Property("Bands", &TQXCoolBar::Bands, &TQXCoolBar::SetBands);
b.Property("Bitmap", static_cast<TBitmapData* (TQXCoolBar::*)() const>(&TCustomCoolBar::BitmapData));
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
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
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TQXCoolBar)

} // namespace qxcontrols
