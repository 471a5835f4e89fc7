// The About box.
#include "shell/aboutbox.h"

#include "qxfw/qxsystem.h"

namespace qxshell {

// Draws a fixed picture in code and shows it in a modal dialog with a web link and an OK button. A
// static object registers the menu command at program start; the command calls ShowAboutBox, which
// makes the form, runs it modally and frees it. The constructor paints the bitmap first, because
// the form's colour and client size are taken from it.
QX_BEGIN_CLASS(TQXRightForm, "QXRightForm")
QX_END_CLASS(TQXRightForm)

namespace {

constexpr int kPictureWidth = 360, kPictureHeight = 200;
constexpr TColor kRed = 255;

void DrawPicture(TBitmap* Picture) {
  Picture->SetSize(kPictureWidth, kPictureHeight);
  TCanvas* C = Picture->Canvas();
  C->Brush().SetColor(TColor(0x00603010));
  C->FillRect(TRect{0, 0, kPictureWidth, kPictureHeight});
  C->Font().SetName("Times New Roman");
  C->Font().SetColor(clWhite);
  C->Font().SetSize(24);
  C->Font().SetStyle(TFontStyles{fsBold});
  C->TextOut(24, 24, "Quorvex");
  C->Font().SetSize(11);
  C->Font().SetStyle(TFontStyles{});
  C->TextOut(24, 70, "QX20 Version 2.2");
  C->TextOut(24, 92, "Database applications, designed and run.");
}

struct AboutInit {
  AboutInit() { qxfw::RegisterMenuCommand("menuHelpAbout", "", ShowAboutBox); }
} aboutInit;

} // namespace

TQXRightForm::TQXRightForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("QXRightForm");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetKeyPreview(true);
  Image = new TImage(this);
  Image->SetName("Image");
  Image->SetParent(this);
  DrawPicture(Image->Picture()->Bitmap());
  Image->SetBounds(0, 0, kPictureWidth, kPictureHeight);
  SetColor(Image->Picture()->Bitmap()->GetTransparentColor());

  WebLinkLabel = new TLabel(this);
  WebLinkLabel->SetName("WebLinkLabel");
  WebLinkLabel->SetParent(this);
  WebLinkLabel->SetCaption(kMakerWebAddress);
  WebLinkLabel->SetLeft(24);
  WebLinkLabel->SetTop(120);
  WebLinkLabel->SetColor(Color());
  WebLinkLabel->Font()->SetColor(clBlue);
  WebLinkLabel->OnMouseMove = TMouseMoveEvent::Bind<&TQXRightForm::LinkMouseMove>(this);
  WebLinkLabel->OnClick = TNotifyEvent::Bind<&TQXRightForm::LinkClick>(this);

  OKBtn = new TSpeedButton(this);
  OKBtn->SetName("OKBtn");
  OKBtn->SetParent(this);
  OKBtn->SetCaption("OK");
  OKBtn->OnClick = TNotifyEvent::Bind<&TQXRightForm::OKBtnClick>(this);
  OnKeyPress = TKeyPressEvent::Bind<&TQXRightForm::FormKeyPress>(this);

  // The client area is the picture's; OK centred, 10 pixels above the bottom.
  SetClientWidth(Image->Width());
  SetClientHeight(Image->Height());
  // With a client area of 360 by 200 this gives left (360 - 75) / 2 = 142 and top 200 - 25 - 10 =
  // 165.
  OKBtn->SetBounds((ClientWidth() - 75) / 2, ClientHeight() - 25 - 10, 75, 25);
}

void TQXRightForm::OKBtnClick(TObject*) { SetModalResult(mrOk); }

void TQXRightForm::FormKeyPress(TObject*, char& Key) {
  if (Key == '\r') SetModalResult(mrOk);
}

void TQXRightForm::LinkMouseMove(TObject*, TShiftState, int X, int Y) {
  // Mouse capture doubles as the hover flag: the first move over the label takes it and turns the
  // text red. While it is held, moves outside the label still arrive, with X or Y below 0 or
  // beyond its size, and that is how leaving is noticed.
  if (!WebLinkLabel->MouseCapture()) {
    WebLinkLabel->SetMouseCapture(true);
    WebLinkLabel->Font()->SetColor(kRed);
  } else if (X < 0 || Y < 0 || X > WebLinkLabel->Width() || Y > WebLinkLabel->Height()) {
    WebLinkLabel->SetMouseCapture(false);
    WebLinkLabel->Font()->SetColor(clBlue);
  }
}

void TQXRightForm::LinkClick(TObject*) {
  // The hover state ends before the address is opened, so the label does not hold the mouse while
  // another window comes up.
  WebLinkLabel->SetMouseCapture(false);
  WebLinkLabel->Font()->SetColor(clBlue);
  OpenUrl(WebLinkLabel->Caption());
}

void ShowAboutBox(TObject*) {
  auto* Box = new TQXRightForm(Application);
  try {
    Box->ShowModal();
  } catch (...) {
    Box->Free();
    throw;
  }
  Box->Free();
}

} // namespace qxshell
