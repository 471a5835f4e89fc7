// Form files (unit FixDFM): a designed form written as a binary form file
// (resource header, then the component image), and any such file opened as a
// free-standing design surface (TRTLoadForm) that writes itself back to the
// file it came from. Both directions use rtl's resource writer and converters.
#pragma once

#include <string>

#include "ui/forms.h" // platform/ui
#include "rtl/filer.h"
#include "qxfw/rtiform.h"
#include "qxfw/rtintf.h"

class TDataModule;

namespace qxkit {

class TRTLoadForm : public qxfw::TRTIForm {
  QX_CLASS(TRTLoadForm, qxfw::TRTIForm)
  explicit TRTLoadForm(TComponent* AOwner);
  ~TRTLoadForm() override;
  // Reads the file into the form and hands it to the controller for design.
  void LoadFromFile(const std::string& FileName, qxfw::TRTIController* Controller);
  // Writes the form back to its file: the root named after the class, the ancestor's values left out.
  void SaveToDfm();
  bool DataModuleView = false;
  bool Hidden = false;
  const std::string& FileClassName() const { return FClassName; }
  const std::string& FileName() const { return FFileName; }
  TRTLoadForm* AncestorForm() const { return FAncestor; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void SetVisible(bool V) override;

 private:
  void ReadInto(TStream* Stream, TComponent* Root);
  void LoadAncestor();
  void HideOnSwitch(qxfw::TStateChangeType OldState, qxfw::TStateChangeType NewState, bool After);
  TRTLoadForm* FAncestor = nullptr;
  TDataModule* FModule = nullptr;
  qxfw::TRTIController* FController = nullptr;
  std::string FClassName, FFileName;
  bool FIgnoreAll = false;
};

// The class name of a form file's root; empty when the file does not exist.
std::string ReadDfmClassName(const std::string& FileName);
// Writes the form being designed (a load form back to its file, any other
// form to the work folder as UNIT.DFM, after a question).
void ExportFormToDfm(TCustomForm* Form, bool AlsoUnit);
// Opens a form file as a load form owned by the application; nil when the file
// does not exist or no controller is given.
TRTLoadForm* ImportDfm(const std::string& FileName, qxfw::TRTIController* Controller);

} // namespace qxkit
