// The copy progress window: its texts and layout, Cancel through a posted click while a file is
// copied, the hourglass without the window, and clean-up when an error escapes.
#include "qxfw/qxcopyform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ui/comctrls.h"
#include "qxfw/qxdialogs.h"
#include "ui/stdctrls.h"

#include "fwtest.h"

using namespace qxfw;
using fwtest::ReadFile;
using fwtest::WriteFile;
namespace fs = std::filesystem;

namespace {

// The real window, watched: what it showed after each chunk.
class Spy : public TCopyFileWindow {
 public:
  // These pointers are borrowed from the Watch that makes the Spy. The factory sets them before it
  // hands the window over, so they must be valid before the first callback and stay valid until
  // the copy ends.
  std::vector<int64_t>* positions;
  std::vector<int>* totals;
  std::vector<std::string>* ops;
  bool clickOnCreate = false;
  // The base method runs first, so the text recorded is what the label really shows and not merely
  // the argument passed in.
  void SetOperation(const std::string& t) override {
    TCopyFileWindow::SetOperation(t);
    ops->push_back(Form()->Label1->Caption());
  }
  void SetFilePosition(int64_t p) override {
    TCopyFileWindow::SetFilePosition(p);
    positions->push_back(p);
  }
  // Reading the bar after the base step gives the new position: three files leave 1, 2, 3 in the
  // list.
  void StepTotal() override {
    TCopyFileWindow::StepTotal();
    totals->push_back(Form()->BarTotal->Position());
  }
};

// Installs a factory that makes a Spy for a copy and points it at the lists here. The factory
// holds this object's address, so a Watch has to stay where it was built. The form pointer is good
// only while the copy window exists, which is why the tests look at the form through inspect.
struct Watch {
  std::vector<int64_t> positions;
  std::vector<int> totals;
  std::vector<std::string> ops;
  TCopyFileForm* form = nullptr;
  bool postClick = false;
  std::function<void(TCopyFileForm*)> inspect;
  Watch() {
    SetCopyProgressFactory([this] {
      auto s = std::make_unique<Spy>();
      s->positions = &positions;
      s->totals = &totals;
      s->ops = &ops;
      form = s->Form();
      // Runs before the copy receives the window, so inspect sees the form as it was constructed,
      // with no operation or progress reported yet.
      if (inspect) inspect(form);
      // The user's click waits in the queue until the copy lets messages through.
      if (postClick) PostMessage(form->btnCancel->Handle(), BM_CLICK, 0, 0);
      return s;
    });
  }
  // The factory refers to this object and must be gone before the object is.
  ~Watch() { SetCopyProgressFactory(nullptr); }
};

// Counts by runtime type among the screen's forms, so 0 after a copy shows that the window was
// destroyed and not just hidden.
int CopyForms() {
  int n = 0;
  for (int i = 0; i < Screen->CustomFormCount(); ++i)
    n += dynamic_cast<TCopyFileForm*>(Screen->CustomForms(i)) != nullptr;
  return n;
}

// Answers dialogs through fn for as long as the object lives. The hook captures this object, so it
// is taken out again in the destructor, also when an exception leaves the scope.
struct DialogHook {
  std::function<TDialogAnswer(const TDialogRequest&)> fn;
  explicit DialogHook(std::function<TDialogAnswer(const TDialogRequest&)> f) : fn(std::move(f)) {
    SetDialogTestHook([this](const TDialogRequest& r) { return fn(r); });
  }
  ~DialogHook() { SetDialogTestHook(nullptr); }
};

} // namespace

TEST(CopyForm, PostedCancelStopsAfterTheChunkAndKeepsTheTarget) {
  InitApplication();
  fwtest::TempDir dir;
  // 20580 bytes make five full chunks of 4096 and a last one of 100, so a complete copy reports
  // six positions and a cancelled one fewer.
  std::string data(5 * 4096 + 100, 'x');
  WriteFile(dir / "big.bin", data);
  WriteFile(dir / "target.bin", "previous content");
  Watch w;
  w.postClick = true;
  EXPECT_FALSE(CopyFiles(dir / "big.bin", dir / "target.bin", cfCopy, true));
  // The click was handled after the first chunk: the copy went no further.
  EXPECT_EQ(w.positions, (std::vector<int64_t>{4096}));
  EXPECT_EQ(ReadFile(dir / "target.bin"), "previous content");
  // The folder must hold just the two files written above; a third name would be a temporary file
  // that the cancelled copy left behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(std::string(dir / ""))) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"big.bin", "target.bin"}));
  EXPECT_EQ(CopyForms(), 0); // the window is gone

  // Without the click the same copy runs through every chunk.
  w.postClick = false;
  // The lists grow across copies, so the position from the cancelled run has to go before the
  // second run is counted.
  w.positions.clear();
  EXPECT_TRUE(CopyFiles(dir / "big.bin", dir / "target.bin", cfCopy, true));
  EXPECT_EQ(w.positions.size(), 6u);
  EXPECT_EQ(ReadFile(dir / "target.bin"), data);
}

TEST(CopyForm, TextsLayoutBarsAndAnimation) {
  InitApplication();
  fwtest::TempDir dir;
  fs::create_directories(std::string(dir / "in"));
  fs::create_directories(std::string(dir / "out"));
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) WriteFile(dir / (std::string("in/") + n), std::string(9000, 'a'));
  Watch w;
  std::string caption, total, cancel;
  bool active = false, stayOnTop = false;
  int frames = 0, label1Top = 0, barFileTop = 0, th = 0, clientHeight = 0, barTotalBottom = 0, totalMax = 0;
  // The values are copied into locals because the form no longer exists when CopyFiles returns and
  // the checks run.
  w.inspect = [&](TCopyFileForm* f) {
    caption = f->Caption();
    total = f->Label2->Caption();
    cancel = f->btnCancel->Caption();
    active = f->Animate1->Active();
    frames = f->Animate1->FrameCount();
    stayOnTop = f->FormStyle() == fsStayOnTop;
    // Measures a line of text with the label's own font, so the expected bar position follows
    // whatever font is installed. With the label at 88, the bar at th + 102 lies 14 below the
    // text.
    TBitmap probe;
    probe.Canvas()->Font().Assign(*f->Label1->Font());
    th = probe.Canvas()->TextHeight("Wg");
    label1Top = f->Label1->Top();
    barFileTop = f->BarFile->Top();
    clientHeight = f->ClientHeight();
    barTotalBottom = f->BarTotal->Top() + f->BarTotal->Height();
  };
  EXPECT_TRUE(CopyFiles(dir / "in", dir / "out", cfCompress, true));
  EXPECT_EQ(caption, "Copy File");
  EXPECT_EQ(total, "Total Progress");
  EXPECT_EQ(cancel, "Cancel");
  EXPECT_TRUE(active);
  EXPECT_EQ(frames, 35);
  EXPECT_TRUE(stayOnTop);
  EXPECT_EQ(label1Top, 88);
  EXPECT_EQ(barFileTop, th + 102);
  EXPECT_EQ(clientHeight, barTotalBottom + 10);
  ASSERT_EQ(w.ops.size(), 3u);
  // Finding the prefix at position 0 means the text starts with it. The file name after the folder
  // is left open, so the check does not depend on the order in which the files are taken.
  EXPECT_EQ(w.ops[0].rfind("Compressing " + (dir / "in/"), 0), 0u) << w.ops[0];
  EXPECT_EQ(w.totals, (std::vector<int>{1, 2, 3}));
  (void)totalMax;
}

TEST(CopyForm, AnimationRepeatsTheCopyFrames) {
  InitApplication();
  TCopyFileWindow win;
  TAnimate* a = win.Form()->Animate1;
  ASSERT_TRUE(a->Active());
  std::vector<int> seen;
  // The frame is noted before the tick, so seen[i] is the frame after i ticks. With 35 frames,
  // index 34 is the last one and index 35 is the first again.
  for (int i = 0; i < 40; ++i) {
    seen.push_back(a->CurrentFrame());
    // Perform hands the timer message straight to the control, so the test steps through the
    // frames without waiting for real time.
    a->Perform(WM_TIMER, 1, 0);
  }
  EXPECT_EQ(seen.front(), 0);
  EXPECT_EQ(seen[34], 34);
  EXPECT_EQ(seen[35], 0); // back to the first frame
  win.StopAnimation();
  EXPECT_FALSE(a->Active());
  win.StartAnimation();
  EXPECT_TRUE(a->Active());
}

TEST(CopyForm, HourglassWithoutTheWindowAndCleanUpOnEscapingErrors) {
  InitApplication();
  fwtest::TempDir dir;
  fs::create_directories(std::string(dir / "in"));
  WriteFile(dir / "in/a.txt", "a");
  WriteFile(dir / "file.txt", "x");
  // Sets a known starting cursor, because the later checks expect the copy to bring back this one.
  Screen->SetCursor(crDefault);
  std::vector<TCursor> during;
  {
    // The hook reads the cursor while the error is being shown, the one moment when the test gets
    // control in the middle of the copy.
    DialogHook hook([&](const TDialogRequest&) {
      during.push_back(Screen->Cursor());
      return TDialogAnswer{qxfw::mrOk, false, ""};
    });
    // Several files into something that is not a folder: the error shows under the hourglass.
    EXPECT_FALSE(CopyFiles(dir / "in", dir / "file.txt", cfCopy, false));
  }
  EXPECT_EQ(during, (std::vector<TCursor>{crHourGlass}));
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // An error that is not the class library's passes on; window and cursor are still cleaned up.
  WriteFile(dir / "bad.qz", std::string("IL\xf3\x1f", 4) + "not zlib at all");
  // With true the copy has a window to destroy, with false it has the hourglass to take back; both
  // ways must survive the exception.
  for (bool show : {true, false}) {
    SCOPED_TRACE(show);
    Watch w;
    // The damaged data makes the copy report an error, and the hook throws in place of answering.
    // A runtime_error therefore starts inside the error handling itself and has to travel out
    // through CopyFiles.
    DialogHook hook([&](const TDialogRequest&) -> TDialogAnswer { throw std::runtime_error("dialog failed"); });
    EXPECT_THROW(CopyFiles(dir / "bad.qz", dir / "out.txt", cfDecompress, show), std::runtime_error);
    EXPECT_EQ(CopyForms(), 0);
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(fs::exists(std::string(dir / "out.txt")));
  }
}
