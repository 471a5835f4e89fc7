// The family's track bar and what it publishes.
#include "controls/qxtrackbar.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

TQXTrackBar::TQXTrackBar(TComponent* AOwner) : TCustomTrackBar(AOwner) {
  EnsureCommonControlClass(4);
  ControlStyle >> csDoubleClicks;
}

QX_BEGIN_CLASS(TQXTrackBar, "QXTrackBar")
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "LineSize", &TCustomTrackBar::LineSize, &TCustomTrackBar::SetLineSize).Default(1);
PublishInherited(b, "Max", &TCustomTrackBar::Max, &TCustomTrackBar::SetMax).Default(10);
PublishInherited(b, "Min", &TCustomTrackBar::Min, &TCustomTrackBar::SetMin).Default(0);
b.Property("Orientation", &TQXTrackBar::Orientation, &TQXTrackBar::SetOrientation).NoDefault();
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PageSize", &TCustomTrackBar::PageSize, &TCustomTrackBar::SetPageSize).Default(2);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Frequency", &TCustomTrackBar::Frequency, &TCustomTrackBar::SetFrequency).NoDefault();
PublishInherited(b, "Position", &TCustomTrackBar::Position, &TCustomTrackBar::SetPosition).NoDefault();
PublishInherited(b, "SelEnd", &TCustomTrackBar::SelEnd, &TCustomTrackBar::SetSelEnd).NoDefault();
PublishInherited(b, "SelStart", &TCustomTrackBar::SelStart, &TCustomTrackBar::SetSelStart).NoDefault();
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "TickMarks", &TCustomTrackBar::TickMarks, &TCustomTrackBar::SetTickMarks).NoDefault();
PublishInherited(b, "TickStyle", &TCustomTrackBar::TickStyle, &TCustomTrackBar::SetTickStyle).NoDefault();
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomTrackBar::OnChange);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
QX_END_CLASS(TQXTrackBar)

} // namespace qxcontrols
