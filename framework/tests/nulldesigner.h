// A designer for tests that does nothing but hold its form and the kit's
// notification lists (forms, the menu designer and the inspector ask a form
// for one).
#pragma once

#include "qxfw/rtintf.h"

namespace fwtest {

class TNullDesigner : public qxfw::TRTIDesigner {
 public:
  void GetSelections(TComponentList*) override {}
  void SetForm(TCustomForm* Form) override { FForm = Form; }
  void CopySelection() override {}
  void DeleteSelection() override {}
  void NotifyCreated() override {}
  void PasteFromClipboard() override {}
  bool IsSelected(TControl*) override { return false; }
  void SetSelection(TComponentList*) override {}
  void GetSelection(TStrings*) override {}
  void SelectAll() override {}
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
};

} // namespace fwtest
