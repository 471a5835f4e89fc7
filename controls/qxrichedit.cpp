// The family's rich edit: its attribute objects, converter, the command
// language's search and what it publishes.
#include "controls/qxrichedit.h"

#include "ui/forms.h"

namespace qxcontrols {

TQXCustomRichEdit::TQXCustomRichEdit(TComponent* AOwner)
    : TCustomRichEdit(AOwner), FScreenLogPixels(ScreenPixelsPerInch) {
  ReplaceAttributes(std::make_unique<TQXTextAttributes>(this, atSelected),
                    std::make_unique<TQXTextAttributes>(this, atDefaultText),
                    std::make_unique<TQXParaAttributes>(this));
  SetDefaultConverter(TQXConversion::StaticClass());
  SetBounds(Left(), Top(), 185, 89);
  SetTabStop(true);
}

TClass TQXCustomRichEdit::ConversionClassFor(const std::string&) const { return TQXConversion::StaticClass(); }

int TQXCustomRichEdit::FindText(const std::string& SearchStr, int StartPos, int Length, int Options) {
  TSearchTypes types;
  if (Options & 1) types.Include(stWholeWord);
  if (Options & 2) types.Include(stMatchCase);
  return TCustomRichEdit::FindText(SearchStr, StartPos, Length, types);
}

QX_IMPLEMENT_CLASS(TQXTextAttributes, "QXRichEdit")
QX_IMPLEMENT_CLASS(TQXParaAttributes, "QXRichEdit")
QX_IMPLEMENT_CLASS(TQXConversion, "QXRichEdit")
QX_IMPLEMENT_CLASS(TQXCustomRichEdit, "QXRichEdit")

QX_BEGIN_CLASS(TQXRichEdit, "QXRichEdit")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
b.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
b.Property("HideScrollBars", &TCustomRichEdit::HideScrollBars, &TCustomRichEdit::SetHideScrollBars).Default(true);
PublishInherited(b, "Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
PublishInherited(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
b.Property("PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText).Default(false);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
PublishInherited(b, "ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
PublishInherited(b, "WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
PublishInherited(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
PublishEvent(b, "OnChange", &TCustomEdit::OnChange);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnResizeRequest", &TCustomRichEdit::OnResizeRequest);
PublishEvent(b, "OnSelectionChange", &TCustomRichEdit::OnSelectionChange);
PublishEvent(b, "OnProtectChange", &TCustomRichEdit::OnProtectChange);
PublishEvent(b, "OnSaveClipboard", &TCustomRichEdit::OnSaveClipboard);
QX_END_CLASS(TQXRichEdit)

} // namespace qxcontrols
