// The family's header control and what it and its sections publish.
#include "controls/qxheader.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

TQXHeaderControl::TQXHeaderControl(TComponent* AOwner) : TCustomHeaderControl(AOwner, TQXHeaderSection::StaticClass()) {
  EnsureCommonControlClass(1);
}

QX_BEGIN_CLASS(TQXHeaderSection, "QXHeader")
b.Property("Alignment", &TCustomHeaderSection::Alignment, &TCustomHeaderSection::SetAlignment).Default(taLeftJustify);
b.Property("AllowClick", &TCustomHeaderSection::AllowClick, &TCustomHeaderSection::SetAllowClick).Default(true);
b.Property("MaxWidth", &TCustomHeaderSection::MaxWidth, &TCustomHeaderSection::SetMaxWidth).Default(10000);
b.Property("MinWidth", &TCustomHeaderSection::MinWidth, &TCustomHeaderSection::SetMinWidth).Default(0);
b.Property("Style", &TCustomHeaderSection::Style, &TCustomHeaderSection::SetStyle).Default(hsText);
b.Property("Text", &TCustomHeaderSection::Text, &TCustomHeaderSection::SetText);
b.Property("Width", &TCustomHeaderSection::Width, &TCustomHeaderSection::SetWidth).NoDefault();
QX_END_CLASS(TQXHeaderSection)

QX_BEGIN_CLASS(TQXHeaderControl, "QXHeader")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
b.Property("HotTrack", &TCustomHeaderControl::HotTrack, &TCustomHeaderControl::SetHotTrack).Default(false);
b.Property("Sections", &TCustomHeaderControl::Sections, &TCustomHeaderControl::SetSections);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnDrawSection", &TCustomHeaderControl::OnDrawSection);
PublishEvent(b, "OnResize", &TControl::OnResize);
PublishEvent(b, "OnSectionClick", &TCustomHeaderControl::OnSectionClick);
PublishEvent(b, "OnSectionResize", &TCustomHeaderControl::OnSectionResize);
PublishEvent(b, "OnSectionTrack", &TCustomHeaderControl::OnSectionTrack);
QX_END_CLASS(TQXHeaderControl)

} // namespace qxcontrols
