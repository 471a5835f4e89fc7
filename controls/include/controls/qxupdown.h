// The family's up-down and hot key box over the class library's ones, and the
// inspector's editor of the up-down's Associate (the windowed controls of the
// designed form, sorted, without the up-down itself).
#pragma once

#include "design/propedit.h"
#include "ui/hotkey.h"
#include "ui/updown.h"

namespace qxcontrols {

class TQXUpDown : public TCustomUpDown {
  QX_CLASS(TQXUpDown, TCustomUpDown)
  explicit TQXUpDown(TComponent* AOwner);
};

class TQXHotKey : public TCustomHotKey {
  QX_CLASS(TQXHotKey, TCustomHotKey)
  explicit TQXHotKey(TComponent* AOwner);
};

class TQXPEUpDown : public TComponentProperty {
 public:
  using TComponentProperty::TComponentProperty;
  TPropertyAttributes GetAttributes() const override { return TPropertyAttributes{paValueList, paSortList}; }
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

} // namespace qxcontrols
