// The question when the page-control panel's zoom procedure exists already: keep it, override
// it, write a new numbered one, or cancel.
#pragma once

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxreports {

enum : int { rpUseOld = 1, rpOverride = 2, rpNewProc = 3, rpCancel = 4 };

class TRepProcManager : public TForm {
  QX_CLASS(TRepProcManager, TForm)
  explicit TRepProcManager(TComponent* AOwner);
  TLabel* Label1;
  TBitBtn *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4;
};

} // namespace qxreports
