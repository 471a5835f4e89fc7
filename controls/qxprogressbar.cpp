// The family's progress bar and what it publishes.
#include "controls/qxprogressbar.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

TQXProgressBar::TQXProgressBar(TComponent* AOwner)
    : TCustomProgressBar(AOwner), FIs32Bit(EnsureCommonControlClass(32)) {}

QX_BEGIN_CLASS(TQXProgressBar, "QXProgressBar")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Min", &TCustomProgressBar::Min, &TCustomProgressBar::SetMin).NoDefault();
PublishInherited(b, "Max", &TCustomProgressBar::Max, &TCustomProgressBar::SetMax).NoDefault();
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Position", &TCustomProgressBar::Position, &TCustomProgressBar::SetPosition).Default(0);
PublishInherited(b, "Step", &TCustomProgressBar::Step, &TCustomProgressBar::SetStep).Default(10);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXProgressBar)

} // namespace qxcontrols
