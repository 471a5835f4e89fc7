// The kit's own window classes (unit RTCtrls): plain descendants of the form,
// button, bitmap button, list box, speed button and label, so that the kit's
// windows are told apart from the program's. The five control classes are in
// the class registry, so kit windows can be read from their descriptions.
#pragma once

#include "ui/buttons.h"  // platform/ui
#include "ui/forms.h"    // platform/ui
#include "ui/stdctrls.h" // platform/ui

namespace qxkit {

class TRTForm : public TForm {
  QX_CLASS(TRTForm, TForm)
  explicit TRTForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

class TRTButton : public TButton {
  QX_CLASS(TRTButton, TButton)
  explicit TRTButton(TComponent* AOwner) : TButton(AOwner) {}
};

class TRTBitBtn : public TBitBtn {
  QX_CLASS(TRTBitBtn, TBitBtn)
  explicit TRTBitBtn(TComponent* AOwner) : TBitBtn(AOwner) {}
};

class TRTListBox : public TListBox {
  QX_CLASS(TRTListBox, TListBox)
  explicit TRTListBox(TComponent* AOwner) : TListBox(AOwner) {}
};

class TRTSpeedButton : public TSpeedButton {
  QX_CLASS(TRTSpeedButton, TSpeedButton)
  explicit TRTSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {}
};

class TRTLabel : public TLabel {
  QX_CLASS(TRTLabel, TLabel)
  explicit TRTLabel(TComponent* AOwner) : TLabel(AOwner) {}
};

} // namespace qxkit
