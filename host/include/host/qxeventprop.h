// The object-inspector editor of every event property of every component: the
// bound language text itself, a dialog, and the value "*Editor*" that opens
// the procedure the text calls.
#pragma once

#include "design/propedit.h"

namespace qxfw {
class TNewRootForm;
}

namespace qxhost {

class TQXMethodProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void Edit() override;

 private:
  // The designed form of the first selected component (itself when it is one).
  qxfw::TNewRootForm* Form() const;
  void Bind(const std::string& Text);
};

} // namespace qxhost
