// The family's tool button and tool bar: the click with its command-language
// texts, the short cut, the layout around state switches, what the language
// reads of a bar, and what both publish.
#include "controls/qxtoolbar.h"

#include "controls/qxtbedit.h"
#include "forms/qxhtkey.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxsystem.h"

namespace qxcontrols {

// ---- TQXToolButton -------------------------------------------------------------------------------

TQXToolButton::TQXToolButton(TComponent* AOwner) : TCustomToolButton(AOwner), FExpressions(this) { SetImageIndex(0); }

TQXToolButton::~TQXToolButton() {
  if (FQXShortCut) qxforms::UnregisterShortCuts(this);
}

TQXToolBar* TQXToolButton::ToolBar() const { return dynamic_cast<TQXToolBar*>(TCustomToolButton::ToolBar()); }

void TQXToolButton::SetQXShortCut(TShortCut V) {
  if (V == FQXShortCut) return;
  if (!FQXShortCut && V)
    qxforms::RegisterShortCut(&TQXToolButton::ShortCutHandler, this);
  else if (FQXShortCut && !V)
    qxforms::UnregisterShortCuts(this);
  FQXShortCut = V;
}

bool TQXToolButton::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* button = static_cast<TQXToolButton*>(Control);
  if (Mode == qxforms::scmExclusive) return false;
  if (ShortCut != button->FQXShortCut || !button->Enabled()) return false;
  if (Mode == qxforms::scmAct) button->Click();
  return true;
}

void TQXToolButton::Click() {
  TControlWatch watch(this);
  TCustomToolButton::Click();
  if (watch.Gone()) return;
  // An empty When passes; a logical false ("F"), an undefined result or a failed run refuses.
  if (FExpressions.Run(FExpressions.When())) {
    FExpressions.Run(FExpressions.Fun());
  } else if (!FWarning.empty()) {
    qxfw::ShowMessageKind("", FWarning, qxfw::ikNone);
  }
}

QX_BEGIN_CLASS(TQXToolButton, "QXTB")
PublishInherited(b, "AllowAllUp", &TCustomToolButton::AllowAllUp, &TCustomToolButton::SetAllowAllUp).Default(false);
PublishInherited(b, "Caption", &TControl::Caption, &TControl::SetCaption).Type(&TypeInfo_TCaption);
PublishInherited(b, "Down", &TCustomToolButton::Down, &TCustomToolButton::SetDown).Default(false);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "DropdownMenu", &TCustomToolButton::DropdownMenu, &TCustomToolButton::SetDropdownMenu);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Grouped", &TCustomToolButton::Grouped, &TCustomToolButton::SetGrouped).Default(false);
PublishInherited(b, "ImageIndex", &TCustomToolButton::ImageIndex, &TCustomToolButton::SetImageIndex).NoDefault();
PublishInherited(b, "Indeterminate", &TCustomToolButton::Indeterminate, &TCustomToolButton::SetIndeterminate)
    .Default(false);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "Wrap", &TCustomToolButton::Wrap, &TCustomToolButton::SetWrap).Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "Style", &TCustomToolButton::Style, &TCustomToolButton::SetStyle).Default(tbsButton);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
b.Property("Warning", &TQXToolButton::Warning, &TQXToolButton::SetWarning);
b.Property("Fun", &TQXToolButton::Fun, &TQXToolButton::SetFun).Stored(&TQXToolButton::IsFunStored);
b.Property("When", &TQXToolButton::When, &TQXToolButton::SetWhen).Stored(&TQXToolButton::IsWhenStored);
// Always stored, 0 too.
b.Property("QXShortCut", &TQXToolButton::QXShortCut, &TQXToolButton::SetQXShortCut).NoDefault();
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXToolButton)

// ---- TQXToolBar ----------------------------------------------------------------------------------

struct TToolBarStateMessage {
  static void Ensure() {
    static const bool done = (Register(), true);
    (void)done;
  }
  static void Register() {
    TControl::RegisterMessageHandler(TQXToolBar::StaticClass(), qxfw::QXM_STATECHANGE, [](TControl* c, TMessage& m) {
      c->DispatchInherited(TQXToolBar::StaticClass(), m);
      static_cast<TQXToolBar*>(c)->StateChange(int(m.WParam));
    });
  }
};

TQXToolBar::TQXToolBar(TComponent* AOwner) : TQXToolWinOf<TCustomToolBar>(AOwner) {
  EnsureCommonControlClass(4);
  TToolBarStateMessage::Ensure();
  qxfw::RegisterStateChangeControl(this);
  ControlStyle << csDoubleClicks;
  SetHeight(32);
}

void TQXToolBar::StateChange(int) {
  // Before and after each switch: what shows (hidden buttons at design time) follows the state.
  ++FStateRebuilds;
  UpdateLayout();
  Invalidate();
}

namespace {

struct TToolBarUnitInit {
  TToolBarUnitInit() { RegisterComponentEditor<TQXToolBarEditor>(TQXToolBar::StaticClass()); }
} toolBarUnitInit;

} // namespace

void TQXToolBarEditor::Edit() {
  auto* bar = dynamic_cast<TQXToolBar*>(Component());
  if (!bar) return;
  auto* dialog = new TEdButtonDlg(Application, dynamic_cast<qxfw::TRTIDesigner*>(Designer()), bar);
  try {
    dialog->ShowModal();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

QX_BEGIN_CLASS(TQXToolBar, "QXTB")
PublishToolWinFrame(b, TEdgeBorders{ebTop});
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alTop);
PublishInherited(b, "AutoSize", &TCustomToolBar::AutoSize, &TCustomToolBar::SetAutoSize).Default(false);
PublishInherited(b, "ButtonHeight", &TCustomToolBar::ButtonHeight, &TCustomToolBar::SetButtonHeight).Default(22);
PublishInherited(b, "ButtonWidth", &TCustomToolBar::ButtonWidth, &TCustomToolBar::SetButtonWidth).Default(23);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Stored(&TControl::IsColorStored);
PublishInherited(b, "DisabledImages", &TCustomToolBar::DisabledImages, &TCustomToolBar::SetDisabledImages);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Flat", &TCustomToolBar::Flat, &TCustomToolBar::SetFlat).Default(false);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "HotImages", &TCustomToolBar::HotImages, &TCustomToolBar::SetHotImages);
PublishInherited(b, "Images", &TCustomToolBar::Images, &TCustomToolBar::SetImages);
PublishInherited(b, "Indent", &TCustomToolBar::Indent, &TCustomToolBar::SetIndent).Default(0);
PublishInherited(b, "List", &TCustomToolBar::List, &TCustomToolBar::SetList).Default(false);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowCaptions", &TCustomToolBar::ShowCaptions, &TCustomToolBar::SetShowCaptions).Default(false);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "Wrapable", &TCustomToolBar::Wrapable, &TCustomToolBar::SetWrapable).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResize", &TControl::OnResize);
QX_END_CLASS(TQXToolBar)

} // namespace qxcontrols
