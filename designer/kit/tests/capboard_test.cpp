// The caption board on message records: the layout of its buttons from the
// right end, the form's messages watched and passed on, the glyph painter,
// detaching and a freed form. Its place over a real title bar is checked
// under the virtual display (designsurface_xtest).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "kit/capboard.h"

using namespace qxkit;

namespace {

class CaptionBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    board = new TCaptionBoard(nullptr);
  }
  void TearDown() override {
    board->Free();
    if (form) form->Free();
  }
  TCaptionBoard* board = nullptr;
  TForm* form = nullptr;
};

TEST_F(CaptionBoardTest, ButtonsStandFromTheRightAndInvisibleOnesTakeNoRoom) {
  for (int i = 0; i < 3; ++i) board->AddCaptionButton();
  board->BoardHeight = 18;
  board->ButtonHeight = 16;
  board->ButtonWidth = 20;
  board->ButtonTop = 1;
  board->RightOffset = 60;
  struct Case {
    std::vector<bool> Visible;
    int BoardLeft, BoardWidth;
    std::vector<int> Lefts;
  } cases[] = {
      // A strip of three buttons ending 60 pixels left of the frame's right edge.
      {{true, true, true}, 100 + 400 - 60 - 62, 62, {41, 21, 1}},
      // The first one hidden: the second takes its place next to the manager's buttons.
      {{false, true, true}, 100 + 400 - 60 - 42, 42, {21, 21, 1}},
      {{true, false, true}, 100 + 400 - 60 - 42, 42, {21, 1, 1}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < 3; ++i) board->Buttons[i]->SetVisible(c.Visible[i]);
    board->SetBoardBounds(100, 50, 22, 400);
    EXPECT_EQ(board->Left(), c.BoardLeft);
    EXPECT_EQ(board->Top(), 52) << "centred in the 22 pixel title bar";
    EXPECT_EQ(board->Width(), c.BoardWidth);
    EXPECT_EQ(board->Height(), 18);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(board->Buttons[i]->Left(), c.Lefts[i]) << i;
      EXPECT_EQ(board->Buttons[i]->Top(), 1);
      EXPECT_EQ(board->Buttons[i]->Width(), 20);
      EXPECT_EQ(board->Buttons[i]->Height(), 16);
    }
  }
}

TEST_F(CaptionBoardTest, TheFormsMessagesAreWatchedPassedOnAndGivenBack) {
  form = new TForm(Application, 0);
  form->SetBounds(50, 50, 300, 200);
  std::vector<UINT> seen;
  auto original = form->WindowProc;
  form->WindowProc = [&, original](TMessage& m) {
    seen.push_back(m.Msg);
    original(m);
  };
  board->AddCaptionButton();
  form->Show();
  board->AttachToForm(form);
  EXPECT_EQ(board->Form, form);
  EXPECT_FALSE(board->HiddenWithForm);
  seen.clear();
  form->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_TRUE(board->HiddenWithForm);
  EXPECT_FALSE(board->Visible());
  form->Perform(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
  EXPECT_FALSE(board->HiddenWithForm);
  form->Hide();
  EXPECT_TRUE(board->HiddenWithForm);
  EXPECT_FALSE(board->Visible());
  form->Show();
  EXPECT_FALSE(board->HiddenWithForm);
  // Every message went on to the form's own procedure.
  EXPECT_GE(std::count(seen.begin(), seen.end(), UINT(WM_SIZE)), 2);
  EXPECT_GE(std::count(seen.begin(), seen.end(), UINT(CM_SHOWINGCHANGED)), 2);
  // Detached, the form has its procedure back and the board hears nothing more.
  board->AttachToForm(nullptr);
  EXPECT_EQ(board->Form, nullptr);
  seen.clear();
  form->Perform(WM_SIZE, SIZE_MINIMIZED, 0);
  EXPECT_EQ(seen, std::vector<UINT>{WM_SIZE});
  EXPECT_FALSE(board->HiddenWithForm);
  // Attached again and then the form freed: the board lets go of it.
  board->AttachToForm(form);
  form->Free();
  form = nullptr;
  EXPECT_EQ(board->Form, nullptr);
}

TEST_F(CaptionBoardTest, ThePainterPaintsEachGlyphAtTheButtonLessSix) {
  form = new TForm(Application, 0);
  TCaptionButton* first = board->AddCaptionButton();
  TCaptionButton* second = board->AddCaptionButton();
  first->SetBounds(0, 0, 20, 16);
  second->SetBounds(20, 0, 24, 18);
  struct TCalls : TObject {
    std::vector<std::string> Calls;
    void Paint(TCaptionBoard* Board, int Index, TCaptionButton* Button) {
      Calls.push_back(std::to_string(Index) + " " + std::to_string(Button->Glyph()->GetWidth()) + "x" +
                      std::to_string(Button->Glyph()->GetHeight()));
    }
  } calls;
  // Detached: nothing is painted.
  board->SetGlyphPainter(TCaptionGlyphPainter::Bind<&TCalls::Paint>(&calls));
  EXPECT_TRUE(calls.Calls.empty());
  board->AttachToForm(form);
  // The offscreen window system has no title bar, so the layout keeps the sizes set above.
  first->SetBounds(0, 0, 20, 16);
  second->SetBounds(20, 0, 24, 18);
  calls.Calls.clear();
  board->RefreshGlyphs();
  EXPECT_EQ(calls.Calls, (std::vector<std::string>{"0 14x10", "1 18x12"}));
  // The board asks itself again by message.
  calls.Calls.clear();
  board->Perform(CM_REFRESHGLYPHS, 0, 0);
  EXPECT_EQ(calls.Calls.size(), 2u);
}

} // namespace
