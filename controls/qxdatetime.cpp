// The family's date and time picker and what it publishes.
#include "controls/qxdatetime.h"

#include "controls/qxtoolwin.h"

namespace qxcontrols {

TQXDateTimePicker::TQXDateTimePicker(TComponent* AOwner) : TCustomDateTimePicker(AOwner, new TQXDateTimeColors(this)) {
  // The date classes are always there: nothing to refuse.
  EnsureCommonControlClass(256);
}

QX_BEGIN_CLASS(TQXDateTimeColors, "QXDateTime")
QX_END_CLASS(TQXDateTimeColors)

QX_BEGIN_CLASS(TQXDateTimePicker, "QXDateTime")
PublishInherited(b, "CalAlignment", &TCustomDateTimePicker::CalAlignment, &TCustomDateTimePicker::SetCalAlignment)
    .NoDefault();
PublishInherited(b, "CalColors", &TCustomDateTimePicker::CalColors, &TCustomDateTimePicker::SetCalColors);
PublishInherited(b, "Date", &TCustomDateTimePicker::Date, &TCustomDateTimePicker::SetDate).Type(&TypeInfo_TDate);
PublishInherited(b, "Time", &TCustomDateTimePicker::Time, &TCustomDateTimePicker::SetTime).Type(&TypeInfo_TTime);
PublishInherited(b, "ShowCheckbox", &TCustomDateTimePicker::ShowCheckbox, &TCustomDateTimePicker::SetShowCheckbox)
    .Default(false);
PublishInherited(b, "Checked", &TCustomDateTimePicker::Checked, &TCustomDateTimePicker::SetChecked).Default(true);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Type(&TypeInfo_TColor).Default(clWindow);
PublishInherited(b, "DateFormat", &TCustomDateTimePicker::DateFormat, &TCustomDateTimePicker::SetDateFormat)
    .NoDefault();
PublishInherited(b, "DateMode", &TCustomDateTimePicker::DateMode, &TCustomDateTimePicker::SetDateMode).NoDefault();
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "Kind", &TCustomDateTimePicker::Kind, &TCustomDateTimePicker::SetKind).NoDefault();
PublishInherited(b, "MaxDate", &TCustomDateTimePicker::MaxDate, &TCustomDateTimePicker::SetMaxDate)
    .Type(&TypeInfo_TDate)
    .Default(0);
PublishInherited(b, "MinDate", &TCustomDateTimePicker::MinDate, &TCustomDateTimePicker::SetMinDate)
    .Type(&TypeInfo_TDate)
    .Default(0);
PublishInherited(b, "ParseInput", &TCustomDateTimePicker::ParseInput, &TCustomDateTimePicker::SetParseInput)
    .NoDefault();
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnCloseUp", &TCustomDateTimePicker::OnCloseUp);
PublishEvent(b, "OnChange", &TCustomDateTimePicker::OnChange);
PublishEvent(b, "OnDropDown", &TCustomDateTimePicker::OnDropDown);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnUserInput", &TCustomDateTimePicker::OnUserInput);
QX_END_CLASS(TQXDateTimePicker)

} // namespace qxcontrols
