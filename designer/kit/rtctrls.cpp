#include "kit/rtctrls.h"

namespace qxkit {

QX_IMPLEMENT_CLASS(TRTForm, "RTCtrls")
QX_IMPLEMENT_CLASS(TRTButton, "RTCtrls")
QX_IMPLEMENT_CLASS(TRTBitBtn, "RTCtrls")
QX_IMPLEMENT_CLASS(TRTListBox, "RTCtrls")
QX_IMPLEMENT_CLASS(TRTSpeedButton, "RTCtrls")
QX_IMPLEMENT_CLASS(TRTLabel, "RTCtrls")

} // namespace qxkit
