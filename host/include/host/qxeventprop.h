// The object-inspector editor of every event property: on a component of a
// designed form the bound language text itself, a dialog, and the value
// "*Editor*" that opens the procedure the text calls; elsewhere the class
// library's handler names. Registered for every event of every class.
#pragma once

#include "design/propedit.h"

namespace qxfw {
class TNewRootForm;
}

namespace qxhost {

class TQXMethodProperty : public TMethodProperty {
 public:
  using TMethodProperty::TMethodProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void Edit() override;
  bool AllEqual() const override;

 private:
  // The designed form of the first selected component (itself when it is one).
  qxfw::TNewRootForm* Form() const;
  void Bind(const std::string& Text);
};

} // namespace qxhost
