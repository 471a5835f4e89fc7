// "Fax Status": the window that shows a running fax transmission (the number dialled, the fax
// file, the pages, the state efax reports, the remote station, the speed, the time so far) with
// Cancel, which stops the transmission.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "ui/forms.h"

class TLabel;
class TButton;

namespace qxreports {

class TFaxStatusForm : public TForm {
  QX_CLASS(TFaxStatusForm, TForm)
  explicit TFaxStatusForm(TComponent* AOwner);
  ~TFaxStatusForm() override;

  // The value beside caption Id (31 "Dial Attemp:" to 46 "Elapsed time:" of "QXFaxConsole").
  TLabel* Value(int Id) const;
  std::string ValueText(int Id) const;
  TButton* CancelButton;
  // Cancel was pressed: the transmission running now is stopped and no further number is dialled.
  bool Cancelled = false;

  // A new transmission: the number dialled, the fax file, its pages and resolution.
  void StartNumber(const std::string& Number, const std::string& FaxFile, int Pages, bool High);
  // efax's messages of this transmission so far: the state, the remote station, the pages sent,
  // the lines, bytes and speed of the last page, the time so far.
  void TakeMessages(const std::string& Output);
  void CancelClick(TObject* Sender);

 private:
  std::vector<TLabel*> FValues; // ids 31..46
  int FTotalPages = 0;
  std::chrono::steady_clock::time_point FStart;
};

// The status window of the transmission running now (nil when none).
TFaxStatusForm* FaxStatusWindow();

} // namespace qxreports
