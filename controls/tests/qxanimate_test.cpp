// The family's animation control: what it publishes, a file clip, the window
// made again after state switches with the clip playing on, what the language
// calls, the FileName editor, and form text.
#include "controls/qxanimate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "controlstest.h"
#include "host/qxmethods.h"
#include "qx/testsupport.h"
#include "ui/dialogs.h"

using namespace qxcontrols;

namespace {

const std::string kClip = std::string(QX_TEST_SOURCE_DIR) + "/tests/data/three_frames.avi";

// Counts window creations apart from the control's own StateRecreations, so that the test can
// compare the two figures.
class TCountingAnimate : public TQXAnimate {
 public:
  using TQXAnimate::TQXAnimate;
  int created = 0;

 protected:
  void CreateWnd() override {
    ++created;
    TQXAnimate::CreateWnd();
  }
};

TEST(Animate, PublishedListAndAFileClip) {
  EXPECT_EQ(controlstest::PublishedNames(TQXAnimate::StaticClass()),
            controlstest::WithBase({"Active",    "AutoSize",   "Align",       "Center",         "Color",
                                    "CommonAVI", "FileName",   "ParentColor", "ParentShowHint", "Repetitions",
                                    "ShowHint",  "StartFrame", "StopFrame",   "Timers",         "Transparent",
                                    "Visible",   "OnOpen",     "OnClose",     "OnStart",        "OnStop"}));
  TQXAnimate a(nullptr);
  // The width is 100 before a clip is set and becomes 8, the clip's frame width, once it is open.
  EXPECT_EQ(a.Width(), 100);
  a.SetFileName(kClip);
  EXPECT_TRUE(a.Open());
  EXPECT_EQ(a.FrameCount(), 3);
  EXPECT_EQ(a.FrameWidth(), 8);
  EXPECT_EQ(a.FrameHeight(), 6);
  // With no stop frame set by the test, opening the clip puts it at the frame count, 3.
  EXPECT_EQ(a.StopFrame(), 3);
  EXPECT_EQ(a.Width(), 8);
}

TEST(Animate, StateSwitchesMakeTheWindowAgainAndThePlayGoesOn) {
  controlstest::TStateSwitch state;
  auto* form = new TForm(nullptr, 0);
  auto* a = new TCountingAnimate(form);
  a->SetParent(form);
  a->SetCommonAVI(aviFindFile);
  form->HandleNeeded();
  a->SetActive(true);
  // Taken once the window exists and the clip plays, so the first creation is left out and the two
  // switches below must add exactly two.
  const int before = a->created;
  state.To(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  state.To(qxfw::ssRun);
  EXPECT_EQ(a->StateRecreations(), 2);
  EXPECT_EQ(a->created, before + 2) << "one new window after each switch";
  EXPECT_TRUE(a->Open());
  EXPECT_TRUE(a->Active());
  const int frame = a->CurrentFrame();
  // Sending the timer message directly moves the clip on without waiting for real time to pass,
  // which keeps the check independent of the machine's speed.
  a->Perform(WM_TIMER, 1, 0);
  EXPECT_NE(a->CurrentFrame(), frame) << "the clip plays on in the new window";
  form->Free();
}

TEST(Animate, FileNameEditorAndFormText) {
  TQXAnimate* a = nullptr;
  auto* form = new TForm(nullptr, 0);
  a = new TQXAnimate(form);
  a->SetName("Animate1");
  a->SetParent(form);
  // The editor is looked up through the property information, as an object inspector would do it,
  // so this also checks that FileName has the file name editor assigned to it.
  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(a, "FileName"), 1, nullptr, a->ClassType());
  ASSERT_TRUE(dynamic_cast<TFileNameProperty*>(prop.get()));
  prop->SetPropEntry(0, a, GetPropInfo(a, "FileName"));
  EXPECT_TRUE(prop->GetAttributes().Contains(paDialog));
  std::string filter;
  // The hook answers in place of the real dialog. For an "open" request it notes the filter,
  // supplies the clip's path and returns mrOk; other kinds get 0. The filter is copied out because
  // it is compared after Edit has returned.
  DialogHook = [&](TDialogRequest& r) {
    if (r.Kind != "open") return 0;
    filter = static_cast<TOpenDialog*>(r.Dialog)->Filter;
    r.Value = kClip;
    return int(mrOk);
  };
  prop->Edit();
  // The hook outlives this test unless it is cleared, and its lambda refers to the local filter.
  DialogHook = nullptr;
  EXPECT_EQ(filter, "Video for Windows (*.AVI)|*.AVI|All files (*.*)|*.*|");
  EXPECT_EQ(a->FileName(), kClip);
  EXPECT_TRUE(a->Open());
  a->SetRepetitions(2);
  a->SetActive(true);
  const std::string text = controlstest::FormText(form);
  // The FileName entry is matched up to its opening quote, since the path after it depends on
  // where the source tree lies.
  for (const char* line : {"object Animate1: TQXAnimate", "Active = True", "Repetitions = 2", "FileName = '"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  form->Free();

  auto* copy = new TForm(nullptr, 0);
  // The new form starts empty; the reader creates the control from the text, which is why it is
  // then looked up by name.
  controlstest::ReadFormText(text, copy);
  auto* back = dynamic_cast<TQXAnimate*>(copy->FindComponent("Animate1"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->FileName(), kClip);
  EXPECT_TRUE(back->Active()) << "a stored active clip plays once the form is read";
  EXPECT_EQ(back->FrameCount(), 3);
  copy->Free();
}

// What ffprobe, another program, reads of a clip: "width,height,frames".
std::string Probe(const std::string& Path) {
  // Stays empty when the command cannot be started, which no expected "width,height,frames" text
  // equals. Trailing line ends are cut, so "32,24,5" and a newline become "32,24,5".
  std::string out;
  FILE* p = popen(("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                   "stream=width,height,nb_read_frames -of csv=p=0 '" +
                   Path + "'")
                      .c_str(),
                  "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

TEST(Animate, FrameFactsEqualWhatFfprobeReadsOfFfmpegClips) {
  qx::test::ScratchDir dir{"qxavi"};
  // The expected frames follow from rate times duration: 10 * 0.5 = 5, 25 * 0.12 = 3, 5 * 1 = 5
  // and 4 * 1 = 4. The 17 pixel wide case has rows of 17 * 3 = 51 bytes, which is not a multiple
  // of four, so row padding comes into play.
  struct Case {
    const char* size;
    const char* rate;
    const char* duration;
    const char* format;
  } cases[] = {{"32x24", "10", "0.5", "bgr24"},
               {"17x9", "25", "0.12", "bgr24"},
               {"40x30", "5", "1", "pal8"},
               {"8x6", "4", "1", "bgra"}};
  for (const Case& c : cases) {
    const std::string path = dir / (std::string(c.size) + c.format + ".avi");
    const std::string cmd = std::string("ffmpeg -v error -y -f lavfi -i testsrc=size=") + c.size + ":rate=" + c.rate +
                            ":duration=" + c.duration + " -c:v rawvideo -pix_fmt " + c.format + " '" + path + "'";
    // Stops at a failed ffmpeg run, so that a missing clip is not reported as a fault of the
    // control.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    TQXAnimate a(nullptr);
    a.SetFileName(path);
    ASSERT_TRUE(a.Open()) << path;
    EXPECT_EQ(
        std::to_string(a.FrameWidth()) + "," + std::to_string(a.FrameHeight()) + "," + std::to_string(a.FrameCount()),
        Probe(path))
        << path;
  }
}

} // namespace
