// The About box: its layout, Enter closing it like OK, and the link's
// colours and address.
#include <gtest/gtest.h>

#include "shell/aboutbox.h"
#include "ui/forms.h"

namespace {

TEST(AboutBox, LayoutEnterAndTheLink) {
  InitApplication();
  auto* Box = new qxshell::TQXRightForm(Application);
  EXPECT_EQ(Box->ClientWidth(), Box->Image->Width());
  EXPECT_EQ(Box->ClientHeight(), Box->Image->Height());
  // Twice the left edge plus the width equals the client width when the button is centred. Halving
  // an odd remainder loses a pixel, hence the tolerance of 1: 101 wide with a 50 wide button gives
  // Left 25 and a sum of 100.
  EXPECT_NEAR(Box->OKBtn->Left() * 2 + Box->OKBtn->Width(), Box->ClientWidth(), 1) << "OK centred";
  EXPECT_EQ(Box->OKBtn->Top() + Box->OKBtn->Height(), Box->ClientHeight() - 10);

  char Key = 'x';
  Box->FormKeyPress(Box, Key);
  EXPECT_EQ(Box->ModalResult(), 0);
  Key = '\r';
  Box->FormKeyPress(Box, Key);
  EXPECT_EQ(Box->ModalResult(), 1) << "Enter closes like OK";

  TLabel* Link = Box->WebLinkLabel;
  EXPECT_EQ(Link->Font()->GetColor(), clBlue);
  Box->LinkMouseMove(Link, TShiftState{}, 2, 2);
  EXPECT_EQ(Link->Font()->GetColor(), TColor(255)) << "over the link";
  Box->LinkMouseMove(Link, TShiftState{}, 3, 3);
  EXPECT_EQ(Link->Font()->GetColor(), TColor(255));
  Box->LinkMouseMove(Link, TShiftState{}, Link->Width() + 1, 3);
  EXPECT_EQ(Link->Font()->GetColor(), clBlue) << "left the link";

  std::string Opened;
  // The lambda holds a reference to the local Opened, so HelpOpener is cleared again before this
  // test returns.
  HelpOpener = [&](const std::string& Url) {
    Opened = Url;
    return true;
  };
  // Colours the link once more, so the blue found after the click is LinkClick's doing.
  Box->LinkMouseMove(Link, TShiftState{}, 2, 2);
  Box->LinkClick(Link);
  HelpOpener = nullptr;
  EXPECT_EQ(Opened, qxshell::kMakerWebAddress);
  EXPECT_EQ(Link->Font()->GetColor(), clBlue);
  Box->Free();
}

} // namespace
