// The family's up-down and hot key box, and the Associate editor.
#include "controls/qxupdown.h"

#include "controls/qxtoolwin.h"
#include "ui/forms.h"

namespace qxcontrols {

// Sets up the up-down and hot key controls, publishes their properties and events, and supplies
// the list of choices for the up-down's Associate property. The constructors ensure the common
// control class before they adjust style or size. The editor is registered by a static object when
// the program loads, so no other code has to call for it, and its GetValues collects candidates
// from the form that holds the edited control.
TQXUpDown::TQXUpDown(TComponent* AOwner) : TCustomUpDown(AOwner) {
  EnsureCommonControlClass(16);
  // Takes csDoubleClicks out of the style, so that the second of two quick presses counts as a
  // plain click.
  ControlStyle >> csDoubleClicks;
}

TQXHotKey::TQXHotKey(TComponent* AOwner) : TCustomHotKey(AOwner) {
  EnsureCommonControlClass(64);
  // Runs after the base constructor, so this size replaces the one set there while the position is
  // kept.
  SetBounds(Left(), Top(), 121, 25);
}

// Hands Proc the names of the windowed controls that could be the associate. Just the first
// selected component is looked at. On a form owning Edit1, a timer and the up-down itself, Proc
// gets "Edit1" alone.
void TQXPEUpDown::GetValues(const std::function<void(const std::string&)>& Proc) const {
  auto* self = dynamic_cast<TControl*>(GetComponent(0));
  TCustomForm* form = self ? GetParentForm(self) : nullptr;
  // Also covers a first component that is no control; Proc is then not called and the list stays
  // empty.
  if (!form) return;
  // Goes through the components the form owns, not its child controls, so an edit box inside a
  // panel is offered too if the form owns it.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(form->Components(i));
    // c is null for components without a window. The up-down must not be its own associate, and a
    // component without a name could not be picked by name.
    if (c && c != self && !c->Name().empty()) Proc(c->Name());
  }
}

namespace {

// The short cut type of the class library's hot key box.
PTypeInfo ShortCutType() { return GetPropInfo(THotKey::StaticClass(), "HotKey")->PropType(); }

struct TEditorRegistrar {
  TEditorRegistrar() {
    // The two strings have to match the class and property names published below, or the editor is
    // not tied to Associate. The factory makes a new editor for each request.
    RegisterPropertyEditor(
        &TWinControl::StaticClass()->TypeInfo, "TQXUpDown", "Associate",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TQXPEUpDown>(Count, Parent); });
  }
} editorRegistrar;

} // namespace

QX_BEGIN_CLASS(TQXUpDown, "QXUpDown")
PublishInherited(b, "AlignButton", &TCustomUpDown::AlignButton, &TCustomUpDown::SetAlignButton).Default(udRight);
PublishInherited(b, "Associate", &TCustomUpDown::Associate, &TCustomUpDown::SetAssociate);
PublishInherited(b, "ArrowKeys", &TCustomUpDown::ArrowKeys, &TCustomUpDown::SetArrowKeys).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
// Min, Position and Wrap declare no default, so no value of theirs counts as one, unlike Max with
// 100 or Increment with 1.
PublishInherited(b, "Min", &TCustomUpDown::Min, &TCustomUpDown::SetMin).NoDefault();
PublishInherited(b, "Max", &TCustomUpDown::Max, &TCustomUpDown::SetMax).Default(100);
PublishInherited(b, "Increment", &TCustomUpDown::Increment, &TCustomUpDown::SetIncrement).Default(1);
PublishInherited(b, "Orientation", &TCustomUpDown::Orientation, &TCustomUpDown::SetOrientation).Default(udVertical);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Position", &TCustomUpDown::Position, &TCustomUpDown::SetPosition).NoDefault();
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
// The up-down stays out of the tab order by default, while the hot key box below has true here.
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Thousands", &TCustomUpDown::Thousands, &TCustomUpDown::SetThousands).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Wrap", &TCustomUpDown::Wrap, &TCustomUpDown::SetWrap).NoDefault();
PublishEvent(b, "OnChanging", &TCustomUpDown::OnChanging);
PublishEvent(b, "OnClick", &TCustomUpDown::OnClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXUpDown)

QX_BEGIN_CLASS(TQXHotKey, "QXHotKey")
PublishInherited(b, "AutoSize", &TCustomHotKey::AutoSize, &TCustomHotKey::SetAutoSize).Default(true);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
// Type gets the function itself, not its result, so THotKey's property is not looked up by this
// expression. The property then carries the same short cut type as THotKey's own.
PublishInherited(b, "HotKey", &TCustomHotKey::HotKey, &TCustomHotKey::SetHotKey).Type(&ShortCutType).NoDefault();
PublishInherited(b, "InvalidKeys", &TCustomHotKey::InvalidKeys, &TCustomHotKey::SetInvalidKeys).NoDefault();
PublishInherited(b, "Modifiers", &TCustomHotKey::Modifiers, &TCustomHotKey::SetModifiers).NoDefault();
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXHotKey)

} // namespace qxcontrols
