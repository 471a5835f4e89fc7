// The report form's printer and paper in the object inspector: DefaultPrinter
// picked among the installed printers or "None", DefaultPaperSize among the
// papers of the current printer (by their Windows paper codes), or among a
// fixed seven when there is no printer to ask.
#pragma once

#include <memory>

#include "design/propedit.h"
#include "rtl/classes.h"

namespace qxintegration {

// Set while the printer shown or stored last is "None"; the paper editor then
// offers the fixed list. Set at program start.
extern bool NoDefaultPrinter;

class TPaperSizeEditor : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  // "" for 0 and for a code the list in use does not name.
  std::string GetValue() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void Initialize() override;
  // "" stores 0; a name (any letter case) stores its code.
  void SetValue(const std::string& Value) override;

 private:
  void FillFixed() const;
  // Names and, at the same positions, codes as decimal text, of the last list offered.
  mutable std::unique_ptr<TStringList> FNames, FCodes;
};

class TPrinterEditor : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  // The installed printers in the printer object's order, then "None".
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  // A listed printer's name also makes it the current printer; "None" does not.
  void SetValue(const std::string& Value) override;
};

} // namespace qxintegration
