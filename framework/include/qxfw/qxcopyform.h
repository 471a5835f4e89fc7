// The progress window of file copies: the current operation, a bar for the file and one for all
// files of the call, the copy animation and a Cancel button.
#pragma once

#include <memory>

#include "ui/forms.h"
#include "qxfw/qxcopyfile.h"

class TLabel;
class TButton;
class TProgressBar;
class TAnimate;

namespace qxfw {

class TCopyFileForm : public TForm {
  QX_CLASS(TCopyFileForm, TForm)
  explicit TCopyFileForm(TComponent* AOwner);

  TLabel *Label1, *Label2;
  TProgressBar *BarFile, *BarTotal;
  TAnimate* Animate1;
  TButton* btnCancel;
  bool Cancelled = false;

  void btnCancelClick(TObject* Sender);
  // Places labels and bars by the height of their text.
  void Arrange();

 protected:
  void DoShow() override;
};

// The window as CopyFiles drives it; shown while it lives.
class TCopyFileWindow : public TCopyProgress {
 public:
  TCopyFileWindow();
  ~TCopyFileWindow() override;
  TCopyFileForm* Form() const { return form_; }
  void SetOperation(const std::string& text) override;
  void SetFileRange(int64_t max) override;
  void SetFilePosition(int64_t pos) override;
  void SetTotalRange(int max) override;
  void StepTotal() override;
  void StopAnimation() override;
  void StartAnimation() override;
  void ProcessMessages() override;
  bool Cancelled() const override;

 private:
  TCopyFileForm* form_;
  int64_t fileMax_ = 0;
};

} // namespace qxfw
