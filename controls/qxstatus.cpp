// The family's status bar and what it and its panels publish.
#include "controls/qxstatus.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

TQXStatusBar::TQXStatusBar(TComponent* AOwner)
    : TCustomStatusBar(AOwner, [](TCustomStatusBar* Bar) -> TStatusPanels* { return new TQXStatusPanels(Bar); }) {
  EnsureCommonControlClass(4);
}

QX_BEGIN_CLASS(TQXStatusPanel, "QXStatus")
b.Property("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
b.Property("Bevel", &TQXStatusPanel::Bevel, &TQXStatusPanel::SetBevel).Default(pbLowered);
b.Property("Style", &TQXStatusPanel::Style, &TQXStatusPanel::SetStyle).Default(psText);
b.Property("Text", &TStatusPanel::Text, &TStatusPanel::SetText);
b.Property("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).NoDefault();
QX_END_CLASS(TQXStatusPanel)

QX_IMPLEMENT_CLASS(TQXStatusPanels, "QXStatus")

QX_BEGIN_CLASS(TQXStatusBar, "QXStatus")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alBottom);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
b.Property("Panels", &TCustomStatusBar::Panels, &TCustomStatusBar::SetPanels);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
b.Property("SimplePanel", &TCustomStatusBar::SimplePanel, &TCustomStatusBar::SetSimplePanel).NoDefault();
b.Property("SimpleText", &TCustomStatusBar::SimpleText, &TCustomStatusBar::SetSimpleText);
b.Property("SizeGrip", &TCustomStatusBar::SizeGrip, &TCustomStatusBar::SetSizeGrip).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnDrawPanel", &TCustomStatusBar::OnDrawPanel);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TQXStatusBar)

} // namespace qxcontrols
