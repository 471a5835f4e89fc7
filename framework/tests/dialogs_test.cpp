/*
 * Runs the dialog functions without a window: a hook set through SetDialogTestHook takes the
 * request a call has built and returns a prepared answer. The tests check both directions, the
 * request itself (icon, title, buttons, mode) and the value the call makes of the answer. The hook
 * and the quit procedure outlive a call, so a test that sets one also takes it back. The last test
 * depends on that, because it needs no hook at all.
 */
#include "qxfw/qxdialogs.h"

#include <gtest/gtest.h>

#include "rtl/classes.h"

using namespace qxfw;

namespace {

// The lambda holds `this`, so a Hook must not be copied or moved, and the destructor clears the
// hook before the members go. `answer` is read at the time of each call, so a test may change it
// between two calls.
struct Hook {
  std::vector<TDialogRequest> seen;
  TDialogAnswer answer{mrOk, false, ""};
  Hook() {
    SetDialogTestHook([this](const TDialogRequest& r) {
      seen.push_back(r);
      return answer;
    });
  }
  ~Hook() { SetDialogTestHook(nullptr); }
};

} // namespace

TEST(Dialogs, KindsIconsButtonsAndTitles) {
  Hook h;
  ShowInfo("i");
  ShowWarning("w");
  ShowError("e");
  ShowMessageKind("Own title", "m", ikError);
  struct Want {
    int icon;
    const char* title;
  } want[] = {{ikNone, "QX 2.0 Message"},
              {ikWarning, "QX 2.0 Warning Message"},
              {ikError, "QX 2.0 Error Message"},
              {ikError, "Own title"}};
  ASSERT_EQ(h.seen.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(h.seen[i].iconKind, want[i].icon);
    EXPECT_EQ(h.seen[i].title, want[i].title);
    EXPECT_EQ(h.seen[i].buttons, std::vector<TDialogButton>{dbOk});
    EXPECT_EQ(h.seen[i].mode, dmMessage);
  }

  // The indexes below count from 0 again for the two questions.
  h.seen.clear();
  h.answer = {mrYes, false, ""};
  EXPECT_TRUE(ShowConfirm("", "q", 0));
  h.answer = {mrCancel, false, ""}; // Esc answers Cancel: not Yes
  EXPECT_FALSE(ShowConfirm("", "q", 2));
  EXPECT_EQ(h.seen[0].iconKind, ikQuestion);
  EXPECT_EQ(h.seen[1].iconKind, ikError);
  EXPECT_EQ(h.seen[1].buttons, (std::vector<TDialogButton>{dbYes, dbNo}));
  EXPECT_EQ(h.seen[1].mode, dmQuestion);

  bool again = true;
  h.answer = {mrNo, false, ""};
  EXPECT_EQ(ShowConfirmCancel("", "q", 0, again, -1, -1), mrNo);
  EXPECT_EQ(h.seen.back().buttons, (std::vector<TDialogButton>{dbYes, dbNo, dbCancel}));
  EXPECT_TRUE(again);

  // The check box is offered with ShowAgain; ticking it answers false.
  h.answer = {mrOk, true, ""};
  EXPECT_FALSE(ShowMessageEx("", "m", 0, true, 10, 20));
  EXPECT_TRUE(h.seen.back().offerShowAgain);
  EXPECT_EQ(h.seen.back().top, 10);
  h.answer = {mrOk, false, ""};
  EXPECT_TRUE(ShowMessageEx("", "m", 0, true, -1, -1));
  EXPECT_FALSE(ShowMessageEx("", "m", 0, false, -1, -1));
  EXPECT_FALSE(h.seen.back().offerShowAgain);
}

TEST(Dialogs, EngineAndKernelErrors) {
  Hook h;
  int quits = 0;
  // The lambda refers to the local `quits`, so the procedure is taken back at the end of the test.
  SetQuitRequestProc([&] { ++quits; });
  h.answer = {mrIgnore, false, ""};
  EXPECT_TRUE(ShowEngineError("", "in ORDERS.Init", 91));
  EXPECT_EQ(quits, 0);
  h.answer = {mrQuit, false, ""};
  EXPECT_FALSE(ShowEngineError("", "x", 91));
  EXPECT_EQ(quits, 1) << "Quit asks the main form to close";
  // This reference holds only until the next request, since a push_back may move the vector's
  // storage. The later checks therefore call back() afresh.
  const TDialogRequest& r = h.seen.back();
  EXPECT_EQ(r.iconKind, ikWarning);
  EXPECT_EQ(r.codeText, "91");
  EXPECT_EQ(r.buttons, (std::vector<TDialogButton>{dbIgnore, dbQuit}));

  TComponent c(nullptr);
  c.SetName("Button1");
  h.answer = {mrIgnore, false, ""};
  EXPECT_TRUE(ShowKernelException("", &c, 2005, "bad", "details"));
  EXPECT_EQ(h.seen.back().objectText, "Button1(TComponent)");
  EXPECT_EQ(h.seen.back().buttons, (std::vector<TDialogButton>{dbIgnore, dbWatch, dbQuit}));
  EXPECT_EQ(h.seen.back().memoText, "details");
  EXPECT_EQ(h.seen.back().title, "QX 2.0 Error Message");
  // Without a component there is no name or class to show, so the object text gives the null
  // pointer as eight zeros.
  ShowKernelException("", nullptr, 1, "m", "");
  EXPECT_EQ(h.seen.back().objectText, "Invalid Object Pointer: 00000000");

  // With ShowAgain the check box is offered; ticking it answers false, Quit still quits.
  bool again = true;
  h.answer = {mrQuit, true, ""};
  EXPECT_FALSE(ShowKernelExceptionEx("", &c, 7, "m", "", again));
  EXPECT_TRUE(h.seen.back().offerShowAgain);
  EXPECT_FALSE(again);
  EXPECT_EQ(quits, 2);
  SetQuitRequestProc(nullptr);
}

TEST(Dialogs, WithoutPresenterQuestionsAnswerNo) {
  EXPECT_FALSE(ShowConfirm("", "nobody answers", 0));
  // Starts with a text, so that the check below shows the refused question clearing it and not
  // just leaving it alone.
  std::string typed = "x";
  EXPECT_FALSE(AskPassword(typed));
  EXPECT_EQ(typed, "");
}
