#include "qxfw/qxcopyform.h"

#include <algorithm>

#include "ui/comctrls.h"
#include "qxfw/qxmsgman.h"
#include "ui/stdctrls.h"

namespace qxfw {

QX_BEGIN_CLASS(TCopyFileForm, "QXCopyFile")
QX_END_CLASS(TCopyFileForm)

namespace {
// Progress bars count in 32-bit steps; large files are scaled down to fit.
constexpr int64_t kBarLimit = 0x7FFFFFFF;
int64_t BarScale(int64_t max) { return max > kBarLimit ? (max / kBarLimit) + 1 : 1; }
} // namespace

TCopyFileForm::TCopyFileForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("CopyFileForm");
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{});
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetCaption(MsgText(130, 105));
  SetClientWidth(380);
  SetClientHeight(180);

  Animate1 = new TAnimate(this);
  Animate1->SetName("Animate1");
  Animate1->SetBounds(8, 8, 272, 60);
  Animate1->SetParent(this);
  Animate1->SetCommonAVI(aviCopyFiles);

  btnCancel = new TButton(this);
  btnCancel->SetName("btnCancel");
  btnCancel->SetCaption(MsgText(130, 106));
  btnCancel->SetBounds(380 - 83, 20, 75, 25);
  btnCancel->SetCancel(true);
  btnCancel->OnClick = TNotifyEvent::Bind<&TCopyFileForm::btnCancelClick>(this);
  btnCancel->SetParent(this);

  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetAutoSize(false);
  Label1->SetBounds(8, 88, 364, 17);
  Label1->SetParent(this);

  BarFile = new TProgressBar(this);
  BarFile->SetName("BarFile");
  BarFile->SetBounds(8, 110, 364, 16);
  BarFile->SetParent(this);

  Label2 = new TLabel(this);
  Label2->SetName("Label2");
  Label2->SetAutoSize(false);
  Label2->SetCaption(MsgText(130, 110));
  Label2->SetBounds(8, 130, 364, 17);
  Label2->SetParent(this);

  BarTotal = new TProgressBar(this);
  BarTotal->SetName("BarTotal");
  BarTotal->SetBounds(8, 150, 364, 16);
  BarTotal->SetParent(this);
}

void TCopyFileForm::btnCancelClick(TObject*) { Cancelled = true; }

void TCopyFileForm::Arrange() {
  TBitmap probe;
  probe.Canvas()->Font().Assign(*Label1->Font());
  int th = probe.Canvas()->TextHeight("Wg");
  Label1->SetTop(88);
  Label1->SetHeight(th + 4);
  BarFile->SetTop(th + 102);
  Label2->SetTop(th + BarFile->Height() + 112);
  probe.Canvas()->Font().Assign(*Label2->Font());
  int th2 = probe.Canvas()->TextHeight("Wg");
  Label2->SetHeight(th2 + 4);
  BarTotal->SetTop(Label2->Top() + th2 + 14);
  SetClientHeight(BarTotal->Top() + BarTotal->Height() + 10);
}

void TCopyFileForm::DoShow() {
  Arrange();
  TForm::DoShow();
}

TCopyFileWindow::TCopyFileWindow() : form_(new TCopyFileForm(Application)) {
  form_->Cancelled = false;
  form_->Show();
  // Showing may give the window the platform's default size: the layout is applied again.
  form_->SetClientWidth(380);
  form_->Arrange();
  form_->CenterOnScreen();
  StartAnimation();
}

TCopyFileWindow::~TCopyFileWindow() {
  form_->Animate1->Stop();
  form_->Free();
}

void TCopyFileWindow::SetOperation(const std::string& text) { form_->Label1->SetCaption(text); }

void TCopyFileWindow::SetFileRange(int64_t max) {
  fileMax_ = max;
  form_->BarFile->SetParams(0, int(std::max<int64_t>(1, max / BarScale(max))));
  form_->BarFile->SetPosition(0);
}

void TCopyFileWindow::SetFilePosition(int64_t pos) { form_->BarFile->SetPosition(int(pos / BarScale(fileMax_))); }

void TCopyFileWindow::SetTotalRange(int max) {
  form_->BarTotal->SetParams(0, std::max(1, max));
  form_->BarTotal->SetPosition(0);
  form_->BarTotal->SetStep(1);
}

void TCopyFileWindow::StepTotal() { form_->BarTotal->StepBy(1); }

// The copy clip's frames 0..34 over and over.
void TCopyFileWindow::StartAnimation() { form_->Animate1->Play(1, 35, 0); }

void TCopyFileWindow::StopAnimation() { form_->Animate1->Stop(); }

void TCopyFileWindow::ProcessMessages() { Application->ProcessMessages(); }

bool TCopyFileWindow::Cancelled() const { return form_->Cancelled; }

} // namespace qxfw
