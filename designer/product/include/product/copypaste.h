// What travels beside a copied component's image: its additional properties
// and the command-language texts bound to its events, for the component and,
// recursively, for every control inside it that belongs to the same form.
#pragma once

#include <memory>
#include <vector>

#include "rtl/classes.h"

class TCustomForm;

namespace qxproduct {

class TQXCopyPasteData : public TObject {
  QX_CLASS(TQXCopyPasteData, TObject)
  // A component not owned by a designed form, or without a name, is reported
  // and takes no part (Form stays nil).
  explicit TQXCopyPasteData(TComponent* AControl);
  ~TQXCopyPasteData() override;

  // Appends: nested stream of the additional properties, nested stream of
  // the event bindings (empty when none), the child count, one nested stream
  // per child.
  void WriteTo(TStream* Stream);
  // Reads that layout from the current position and applies it.
  void ReadFrom(TStream* Stream);

  TComponent* Control = nullptr;
  TCustomForm* Form = nullptr;
  std::vector<std::unique_ptr<TQXCopyPasteData>> Children;
};

} // namespace qxproduct
