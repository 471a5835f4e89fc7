// The family's date and time picker over the class library's one, with its
// calendar colours as a class of the family (TQXDateTimeColors). The limits'
// errors are the class library's EDateTimeError.
#pragma once

#include "ui/datetimepicker.h"

namespace qxcontrols {

class TQXDateTimeColors : public TDateTimeColors {
  QX_CLASS(TQXDateTimeColors, TDateTimeColors)
  using TDateTimeColors::TDateTimeColors;
};

class TQXDateTimePicker : public TCustomDateTimePicker {
  QX_CLASS(TQXDateTimePicker, TCustomDateTimePicker)
  explicit TQXDateTimePicker(TComponent* AOwner);
};

} // namespace qxcontrols
