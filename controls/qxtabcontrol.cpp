// The family's tab control: registration for the state-change message and the
// window made again after each switch.
#include "controls/qxtabcontrol.h"

#include "controls/qxtoolwin.h"
#include "qxfw/qxsystem.h"

namespace qxcontrols {

struct TTabControlStateMessage {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TQXCustomTabControl::StaticClass(), qxfw::QXM_STATECHANGE,
                                     [](TControl* c, TMessage& m) {
                                       c->DispatchInherited(TQXCustomTabControl::StaticClass(), m);
                                       static_cast<TQXCustomTabControl*>(c)->StateChange(int(m.WParam));
                                     });
  }
};

TQXCustomTabControl::TQXCustomTabControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  EnsureCommonControlClass(8);
  TTabControlStateMessage::Ensure();
  qxfw::RegisterStateChangeControl(this);
}

void TQXCustomTabControl::StateChange(int Phase) {
  if (Phase != 1) return;
  ++FStateRecreations;
  // The lit tab belongs to the state that was left.
  SetHotIndex(-1);
  RecreateWnd();
}

QX_IMPLEMENT_CLASS(TQXCustomTabControl, "QXTabControl")

QX_BEGIN_CLASS(TQXTabControl, "QXTabControl")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack).Default(false);
PublishInherited(b, "MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ScrollOpposite", &TCustomTabControl::ScrollOpposite, &TCustomTabControl::SetScrollOpposite)
    .Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
PublishInherited(b, "Tabs", &TCustomTabControl::Tabs, &TCustomTabControl::SetTabs);
// After Tabs: a form image selects among the tabs it has just read.
PublishInherited(b, "TabIndex", &TCustomTabControl::TabIndex, &TCustomTabControl::SetTabIndex).Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnChange", &TCustomTabControl::OnChange);
PublishEvent(b, "OnChanging", &TCustomTabControl::OnChanging);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXTabControl)

} // namespace qxcontrols
