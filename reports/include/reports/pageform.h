// The run progress window of a report (TPageForm): the stage as its caption, the page reached,
// and an [Esc] interruption. It lives on the main thread: the run tells it with message 1238
// (show and refresh; pending events are processed there, so a key or click reaches it),
// 1240 hides it, and its [Esc] sends 1239 to the report, which aborts the run.
#pragma once

#include <string>

#include "ui/forms.h"

class TPanel;
class TBitBtn;
class TLabel;

namespace qxreports {

enum : unsigned {
  WM_REPORTPROGRESS = 1024 + 214, // 1238
  WM_REPORTABORT = 1024 + 215,    // 1239
  WM_REPORTHIDE = 1024 + 216,     // 1240
};

class TVisualReport;

class TPageForm : public TForm {
  QX_CLASS(TPageForm, TForm)
  explicit TPageForm(TVisualReport* AOwner);

  // Caption for a stage (4 leaves it) and the page text.
  void ShowProgress(uint8_t Stage, const std::string& Text);
  bool Interrupted() const { return FInterrupted; }
  void ClearInterrupted() { FInterrupted = false; }
  TLabel* PageLabel() const { return FLabel2; }
  TBitBtn* EscButton() const { return FButton; }
  void Interrupt();

 private:
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void ButtonClick(TObject* Sender);
  TVisualReport* FReport;
  TPanel *FPanel1, *FPanel2;
  TBitBtn* FButton;
  TLabel *FLabel1, *FLabel2;
  bool FInterrupted = false;
};

} // namespace qxreports
