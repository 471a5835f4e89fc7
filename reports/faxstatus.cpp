// The fax status window.
#include "reports/faxstatus.h"

#include <regex>

#include "reports/exportdlg.h"
#include "reports/faxsend.h"
#include "ui/stdctrls.h"

namespace qxreports {

namespace {
// The form built last and not yet destroyed, or null. The constructor sets it and the destructor
// clears it.
TFaxStatusForm* gCurrent = nullptr;
// First and last row of the window. Each number serves both as the message id of the row's caption
// and as the id that Value() takes, so 31 to 46 gives 16 rows.
constexpr int kFirst = 31, kLast = 46;
} // namespace

TFaxStatusForm* FaxStatusWindow() { return gCurrent; }

TFaxStatusForm::TFaxStatusForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("FaxStatus");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetCaption(FaxMsg(48));
  SetClientWidth(420);
  const int Rows = kLast - kFirst + 1;
  // With 16 rows this is 16 + 320 + 44 = 380 pixels. The button below starts at 342 and ends at
  // 370, clear of the last row, which starts at 308.
  SetClientHeight(16 + Rows * 20 + 44);
  for (int Id = kFirst; Id <= kLast; ++Id) {
    const int Top = 8 + (Id - kFirst) * 20;
    const std::string N = std::to_string(Id);
    auto* Caption = MakeDialogControl<TLabel>(this, this, ("lblCaption" + N).c_str(), 8, Top, 130, 18);
    Caption->SetCaption(FaxMsg(Id));
    auto* V = MakeDialogControl<TLabel>(this, this, ("lblValue" + N).c_str(), 144, Top, 268, 18);
    V->SetCaption("");
    // Pushed in id order, which Value() relies on: id 31 is at index 0 and id 46 at index 15.
    FValues.push_back(V);
  }
  CancelButton = MakeDialogControl<TButton>(this, this, "btnCancel", 170, 16 + Rows * 20 + 6, 80, 28);
  CancelButton->SetCaption(FaxMsg(47));
  CancelButton->SetCancel(true);
  CancelButton->OnClick = TNotifyEvent::Bind<&TFaxStatusForm::CancelClick>(this);
  gCurrent = this;
}

// Returns null for an id outside 31 to 46. ValueText turns that into an empty string, while the
// setters below dereference the result directly and so must pass ids within the range.
TLabel* TFaxStatusForm::Value(int Id) const {
  return Id >= kFirst && Id <= kLast ? FValues[size_t(Id - kFirst)] : nullptr;
}

std::string TFaxStatusForm::ValueText(int Id) const {
  TLabel* V = Value(Id);
  return V ? V->Caption() : "";
}

// Run this before TakeMessages for each number, since it sets the page total and the start time
// used there.
void TFaxStatusForm::StartNumber(const std::string& Number, const std::string& FaxFile, int Pages, bool High) {
  FTotalPages = Pages;
  FStart = std::chrono::steady_clock::now();
  // Blanks every row first, because rows 38, 40, 41 and 45 are filled only from log lines and
  // would otherwise still show the previous number's values.
  for (TLabel* V : FValues) V->SetCaption("");
  Value(31)->SetCaption("1");
  Value(33)->SetCaption(FaxFile);
  Value(35)->SetCaption(Number);
  Value(36)->SetCaption(std::to_string(Pages));
  Value(37)->SetCaption("0");
  Value(32)->SetCaption("0/" + std::to_string(Pages));
  Value(39)->SetCaption(FaxMsg(1));
  Value(42)->SetCaption(High ? "High" : "Standard");
  Value(43)->SetCaption("1728");
  Value(46)->SetCaption("0 s");
}

// Needs the whole log so far, not just the new part: the state and the count of sent pages start
// afresh on every call. The first test that matches a line decides it, and the last matching line
// decides the state shown.
void TFaxStatusForm::TakeMessages(const std::string& Output) {
  // Each line of efax's log: the state it reached, and what it tells of the far end and the pages.
  int State = 1, Sent = 0;
  std::smatch M;
  std::string Line;
  for (size_t At = 0; At < Output.size();) {
    size_t End = Output.find('\n', At);
    // A last line without a line feed is read too; At then passes the end and the loop stops.
    if (End == std::string::npos) End = Output.size();
    Line = Output.substr(At, End - At);
    At = End + 1;
    if (Line.find("dialing") != std::string::npos)
      State = 2;
    else if (Line.find("busy") != std::string::npos)
      State = 3;
    else if (Line.find("connected") != std::string::npos)
      State = 17;
    else if (std::regex_search(Line, M, std::regex(R"(remote ID -> (.*))"))) {
      Value(40)->SetCaption(M[1].str());
      State = 18;
    } else if (Line.find("sent -> ") != std::string::npos) {
      ++Sent;
      State = 4;
    } else if (std::regex_search(Line, M,
                                 std::regex(R"(sent (\d+)\+(\d+) lines, (\d+)\+(\d+) bytes, \d+ s +(\d+) bps)"))) {
      // Each pair is added up: "sent 1000+54 lines, 2000+100 bytes, 10 s 9600 bps" shows 1054
      // lines, 2100 bytes and 9600.
      Value(38)->SetCaption(std::to_string(std::stol(M[1]) + std::stol(M[2])));
      Value(45)->SetCaption(std::to_string(std::stol(M[3]) + std::stol(M[4])));
      Value(41)->SetCaption(M[5].str());
      State = 5;
    } else if (Line.find("page OK") != std::string::npos)
      State = 7;
    else if (Line.find("page not OK") != std::string::npos)
      State = 6;
    else if (Line.find("done, returning") != std::string::npos)
      State = 20;
  }
  // Until the log reports the end, this is the page in progress, capped at the total: with 3
  // pages, 1 sent shows 2, and 3 sent still shows 3. Once done it is the number sent.
  Value(37)->SetCaption(std::to_string(State == 20 ? Sent : std::min(Sent + 1, std::max(FTotalPages, 1))));
  Value(32)->SetCaption(std::to_string(Sent) + "/" + std::to_string(FTotalPages));
  Value(39)->SetCaption(FaxMsg(State));
  auto Seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - FStart).count();
  Value(46)->SetCaption(std::to_string(Seconds) + " s");
}

void TFaxStatusForm::CancelClick(TObject*) {
  // Only the flag and the status text change here; the click itself neither closes the window nor
  // ends a transmission.
  Cancelled = true;
  Value(39)->SetCaption(FaxMsg(19));
}

TFaxStatusForm::~TFaxStatusForm() {
  // A newer form may have taken the pointer over, and destroying an older one must not clear it.
  if (gCurrent == this) gCurrent = nullptr;
}

QX_IMPLEMENT_CLASS(TFaxStatusForm, "QXFaxConsole")

} // namespace qxreports
