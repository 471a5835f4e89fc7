// The command window.
#include "shell/funeditform.h"

#include "data/qxdb.h"
#include "forms/qxforms.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "qxfw/qxutils.h"
#include "rtl/sysutils.h"

namespace qxshell {

QX_BEGIN_CLASS(TQXFunEditForm, "QXFunEdit")
QX_END_CLASS(TQXFunEditForm)

namespace {

constexpr int kDotPromptSection = 180;

void Rows(const qxfw::TAddMessageRow& add) { add(0, "Caption", "Command Window"); }
const qxfw::TMessageSectionRegistrar regDotPrompt("QXDotPrompt", kDotPromptSection, Rows);

// The window, or the finished marker once the program has let the unit go.
TQXFunEditForm* gWindow = nullptr;
bool gFinished = false;

void DotPromptStateChange(uint8_t, uint8_t, int) { FreeDotPrompt(); }

struct DotPromptInit {
  DotPromptInit() {
    qxfw::RegisterMenuCommand("menuToolsDotPrompt", "", [](TObject* Sender) { ShowDotPrompt(Sender); });
    qxfw::RegisterStateChangeProc(&DotPromptStateChange);
  }
  ~DotPromptInit() {
    try {
      FreeDotPrompt();
    } catch (...) {}
    gFinished = true;
  }
} dotPromptInit;

} // namespace

TQXFunEditForm::TQXFunEditForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("QXFunEditForm");
  SetBounds(200, 150, 520, 360);
  SetCaption(qxfw::MsgText(kDotPromptSection, 0));

  StatusBar = new TStatusBar(this);
  StatusBar->SetName("StatusBar");
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  StatusBar->Panels()->Add()->SetWidth(150);
  StatusBar->Panels()->Add()->SetWidth(50);

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetCaption("");
  Panel1->SetAlign(alClient);

  MessageBox = new TMemo(Panel1);
  MessageBox->SetName("MessageBox");
  MessageBox->SetParent(Panel1);
  MessageBox->SetHeight(150);
  MessageBox->SetAlign(alTop);
  MessageBox->SetReadOnly(true);
  MessageBox->SetScrollBars(ssBoth);

  Splitter1 = new TSplitter(Panel1);
  Splitter1->SetName("Splitter1");
  Splitter1->SetParent(Panel1);
  Splitter1->SetTop(150);
  Splitter1->SetAlign(alTop);

  InputBox = new TMemo(Panel1);
  InputBox->SetName("InputBox");
  InputBox->SetParent(Panel1);
  InputBox->SetAlign(alClient);
  InputBox->SetScrollBars(ssBoth);
  InputBox->OnKeyPress = TKeyPressEvent::Bind<&TQXFunEditForm::InputBoxKeyPress>(this);
  InputBox->OnKeyDown = TKeyEvent::Bind<&TQXFunEditForm::InputBoxKeyDown>(this);
  OnClose = TCloseEvent::Bind<&TQXFunEditForm::FormClose>(this);

  FContextForm = new qxforms::TQXSystemForm(this);
  FContextForm->SetStoreName(kDotPromptFormName);
  FContextForm->SetKind('V');
  // The context form's name is fixed, so the macro is made for it at once.
  FMacro = new qxhost::TQXMacroObject(kDotPromptFormName, nullptr);
  gWindow = this;
  MessageBox->Lines()->Clear();
  InputBox->Lines()->Clear();
  FMemoryLevel = qxhost::EngineStarted() ? qxhost::EngMemInit() : 0;
  UpdateStatus();
}

TQXFunEditForm::~TQXFunEditForm() {
  if (qxhost::EngineStarted()) qxhost::EngMemClear(FMemoryLevel);
  if (gWindow == this) gWindow = nullptr;
  delete FMacro;
}

void TQXFunEditForm::InputBoxKeyPress(TObject*, char& Key) {
  if (Key != '\r') return;
  Key = 0;
  const int Row = InputBox->CaretPos().Y;
  TStrings* Lines = InputBox->Lines();
  const std::string Line = Row < Lines->Count() ? Lines->Strings(Row) : std::string();
  if (Line.empty()) return;
  if (Row + 1 >= Lines->Count()) Lines->Add("");
  const std::vector<int> Starts = InputBox->LineStarts();
  if (size_t(Row + 1) < Starts.size()) InputBox->SetSelStart(Starts[size_t(Row + 1)]);
  try {
    RunLine(Line);
  } catch (Exception& E) {
    // The window may be gone (QUIT is handled before anything runs).
    if (gWindow == this) MessageBox->Lines()->Add(E.Message);
  }
}

void TQXFunEditForm::InputBoxKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_F1) return;
  const int Row = InputBox->CaretPos().Y;
  if (Row >= InputBox->Lines()->Count()) return;
  qxfw::ShowHelpKeyword(qxfw::WordAtPosition(InputBox->Lines()->Strings(Row), InputBox->CaretPos().X + 1));
}

void TQXFunEditForm::RunLine(const std::string& Line) {
  if (SameText(Trim(Line), "QUIT")) {
    Close();
    return;
  }
  FMacro->SetSource(Line);
  FMacro->RunCommandLine();
  if (!FMacro->ResultText.empty()) MessageBox->Lines()->Add(FMacro->ResultText);
  UpdateStatus();
}

void TQXFunEditForm::UpdateStatus() {
  TStatusPanel* Form = StatusBar->Panels()->Items(0);
  Form->SetText(std::string("Form: ") + FContextForm->StoreName());
  Form->SetWidth(0);
  std::string Status;
  TQXDataset* Current = FContextForm->GetCurrentDataset();
  if (Current && !Current->GetActive())
    Status = qxfw::FormatText("[%d]%s: not active.", {int64_t(Current->GetArea()), Current->Name()});
  else if (qxhost::EngineStarted())
    Status = qxhost::EngIntStatus(FContextForm->StoreName());
  StatusBar->Panels()->Items(1)->SetText(Status);
}

void TQXFunEditForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

TQXFunEditForm* DotPromptWindow() { return gWindow; }

void ShowDotPrompt(TObject*) {
  if (gFinished) return;
  if (qxfw::GetSystemState() == qxfw::ssRun && !qxfw::IsTestRun()) return;
  if (!gWindow) new TQXFunEditForm(Application);
  gWindow->Show();
}

void FreeDotPrompt() {
  if (!gWindow) return;
  TQXFunEditForm* W = gWindow;
  gWindow = nullptr;
  W->Free();
}

} // namespace qxshell
