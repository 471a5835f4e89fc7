// The About box of the Help menu: the product picture, the maker's web
// address as a link, and OK.
#pragma once

#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/image.h"
#include "ui/stdctrls.h"

namespace qxshell {

// The address the link shows and opens.
constexpr const char* kMakerWebAddress = "https://quorvex.example.org/";

class TQXRightForm : public TForm {
  QX_CLASS(TQXRightForm, TForm)
  explicit TQXRightForm(TComponent* AOwner);

  TImage* Image = nullptr;
  TLabel* WebLinkLabel = nullptr;
  TSpeedButton* OKBtn = nullptr;

  void OKBtnClick(TObject* Sender);
  void FormKeyPress(TObject* Sender, char& Key);
  void LinkMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void LinkClick(TObject* Sender);
};

// The "menuHelpAbout" command: shows the box modally and frees it.
void ShowAboutBox(TObject* Sender);

} // namespace qxshell
