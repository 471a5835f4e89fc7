// The media control interface on files made by ffmpeg, played into the tests' null sink:
// device types, errors and their texts, modes, positions, waiting, and notifications.
#include "media/mci.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include <QImage>
#include <QWidget>

#include "qx/testsupport.h"
#include "ui/forms.h"
#include "ui/panel.h"

// Drives the media control interface with mciSendCommand on files that ffmpeg makes at the first
// call of Files(), and checks the error numbers, modes, positions and notifications that come
// back. The fixture keeps the id of each device it opens and closes what is left after the case,
// so a case that closes a device itself empties that list. Plays without MCI_WAIT go on only while
// the event loop runs, so the cases wait through WaitInEventLoop, where the messages reach a Notes
// window. One case drives the engine directly, and one reads the pixels of a panel that shows a
// video.
QWidget* WidgetOf(TWinControl* Control);

using namespace qx::media;

namespace {

// A hidden window that keeps the notifications sent to it, in order of arrival. The window calls
// back into this object by its address and the destructor frees the handle, so a Notes must stay
// where it was made and must not be copied.
struct Notes {
  struct Note {
    WPARAM outcome;
    LPARAM device;
  };
  std::vector<Note> notes;
  HWND handle = 0;
  void WndProc(TMessage& M) {
    // WParam carries the outcome and LParam the device id; other messages are dropped.
    if (M.Msg == MM_MCINOTIFY) notes.push_back({M.WParam, M.LParam});
  }
  Notes() { handle = AllocateHWnd<Notes, &Notes::WndProc>(this); }
  ~Notes() { DeallocateHWnd(handle); }
  int Count(WPARAM Outcome) const {
    int n = 0;
    for (auto& x : notes) n += x.outcome == Outcome;
    return n;
  }
};

// Made once for all cases: a 1.5 s tone, a 1 s video with sound at 25 frames a second, a text file.
class MediaFiles {
 public:
  MediaFiles() {
    // 1.5 s gives a length of 1500 ms, which the ranges and time limits of the cases rely on: 700
    // lies inside it, 5000 beyond it.
    Make("tone.wav", "-f lavfi -i sine=frequency=440:duration=1.5 -ar 22050");
    Make("clip.avi",
         "-f lavfi -i testsrc=size=160x120:rate=25:duration=1 -f lavfi -i sine=duration=1 -shortest "
         "-c:v mpeg4 -c:a pcm_s16le");
    // One flat colour at high quality, so that lossy coding still leaves each pixel close to pure
    // red; 0.4 s at 25 a second is 10 frames.
    Make("red.avi", "-f lavfi -i color=c=red:size=64x48:rate=25:duration=0.4 -c:v mpeg4 -q:v 2");
    // A sound's name on plain text: the file exists, so opening it has to fail on its content and
    // not on a missing file.
    qx::test::WriteBytes(dir / "notes.wav", "these are not sounds\n");
  }
  std::string operator/(const std::string& Name) const { return dir / Name; }

 private:
  // Runs ffmpeg through the shell: Args is split into words there, while the path stands in single
  // quotes and so must hold none itself. A failure is reported to the case that runs at the time,
  // and the constructor goes on to the next file.
  void Make(const std::string& Name, const std::string& Args) {
    std::string cmd = "ffmpeg -v error -y " + Args + " '" + (dir / Name) + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "ffmpeg failed: " << cmd;
  }
  // Members are initialised before the constructor's body runs, so the folder is there when the
  // first Make writes into it.
  qx::test::ScratchDir dir{"qxmedia"};
};

// The files are made on the first call and shared from then on; a case that never calls this, or
// skips before it does, costs no ffmpeg run.
const MediaFiles& Files() {
  static MediaFiles files;
  return files;
}

class MciTest : public testing::Test {
 protected:
  void SetUp() override { InitApplication(); }
  void TearDown() override {
    // Devices may still be playing here. The answer to the close is not checked, since the case
    // has already had its say.
    for (MCIDEVICEID id : opened) {
      TMciParams p;
      mciSendCommand(id, MCI_CLOSE, MCI_WAIT, p);
    }
  }
  // Opens a device and lists it for TearDown. Without a Type the flag MCI_OPEN_TYPE is left out
  // and the file alone decides the device. A failure is recorded but does not stop the case,
  // because a fatal assertion needs a void function; callers therefore assert that the id is not
  // 0.
  MCIDEVICEID Open(const std::string& File, const std::string& Type = "") {
    TMciParams p;
    p.Element = File;
    p.DeviceType = Type;
    MCIERROR e =
        mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT | (Type.empty() ? 0u : uint32_t(MCI_OPEN_TYPE)), p);
    EXPECT_EQ(e, 0u) << Text(e);
    if (e == 0) opened.push_back(p.DeviceID);
    return p.DeviceID;
  }
  // Asks for one status item and expects the question to succeed, so it cannot be used on a closed
  // device. Lengths and positions come in the device's current time format: milliseconds until a
  // case sets frames.
  static uint32_t Status(MCIDEVICEID Id, uint32_t Item, uint32_t Flags = 0) {
    TMciParams p;
    p.Item = Item;
    EXPECT_EQ(mciSendCommand(Id, MCI_STATUS, MCI_WAIT | MCI_STATUS_ITEM | Flags, p), 0u);
    return p.Return;
  }
  static uint32_t Caps(MCIDEVICEID Id, uint32_t Item) {
    TMciParams p;
    p.Item = Item;
    EXPECT_EQ(mciSendCommand(Id, MCI_GETDEVCAPS, MCI_WAIT | MCI_GETDEVCAPS_ITEM, p), 0u);
    return p.Return;
  }
  static std::string Text(MCIERROR E) {
    std::string t;
    mciGetErrorString(E, t);
    return t;
  }
  // From and To are always filled in but count only when Flags holds MCI_FROM or MCI_TO: a play
  // with flags 0 has To = 0 and still runs on.
  static MCIERROR Send(MCIDEVICEID Id, UINT Command, uint32_t Flags, HWND Callback = 0, uint32_t From = 0,
                       uint32_t To = 0) {
    TMciParams p;
    p.Callback = Callback;
    p.From = From;
    p.To = To;
    return mciSendCommand(Id, Command, Flags, p);
  }
  // Only successful opens are listed.
  std::vector<MCIDEVICEID> opened;
};

TEST_F(MciTest, DevicesWithoutFilesAndBadElementsRefuseToOpen) {
  struct Case {
    std::string type, element;
    MCIERROR error;
  } cases[] = {
      {"CDAudio", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"Videodisc", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"VCR", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"Overlay", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"Scanner", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"DAT", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"Sequencer", "", MCIERR_DEVICE_NOT_INSTALLED},
      {"Toaster", "", MCIERR_INVALID_DEVICE_NAME},
      {"", "", MCIERR_DEVICE_TYPE_REQUIRED},
      {"WaveAudio", "", MCIERR_FILENAME_REQUIRED},
      {"", Files() / "missing.wav", MCIERR_FILE_NOT_FOUND},
      {"", Files() / "", MCIERR_FILE_NOT_FOUND},
      // A name from a field is a local file, never fetched.
      {"", "http://127.0.0.1:1/tone.wav", MCIERR_FILE_NOT_FOUND},
      {"WaveAudio", Files() / "notes.wav", MCIERR_INVALID_FILE},
  };
  for (const Case& c : cases) {
    TMciParams p;
    p.DeviceType = c.type;
    p.Element = c.element;
    // The flags follow the filled fields: a row with both empty sends neither and is asked for a
    // type, while WaveAudio alone sends the type and is asked for a file name.
    uint32_t flags = MCI_WAIT | (c.type.empty() ? 0u : uint32_t(MCI_OPEN_TYPE)) |
                     (c.element.empty() ? 0u : uint32_t(MCI_OPEN_ELEMENT));
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, flags, p), c.error) << c.type << " " << c.element;
    EXPECT_EQ(p.DeviceID, 0) << c.type;
    std::string text;
    EXPECT_TRUE(mciGetErrorString(c.error, text));
    EXPECT_FALSE(text.empty());
  }
  std::string text;
  // An unknown number answers false yet still fills in a text.
  EXPECT_FALSE(mciGetErrorString(12345, text));
  EXPECT_EQ(text, "Unknown error code");
  EXPECT_EQ(Send(77, MCI_PLAY, 0), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MciTest, AToneOpensPlaysToItsEndAndNotifiesItsWindow) {
  MCIDEVICEID id = Open(Files() / "tone.wav", "WaveAudio");
  ASSERT_NE(id, 0);
  EXPECT_NEAR(double(Status(id, MCI_STATUS_LENGTH)), 1500.0, 30.0);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_NUMBER_OF_TRACKS), 1u);
  EXPECT_EQ(Status(id, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_MILLISECONDS);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_CAN_PLAY), 1u);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_CAN_RECORD), 0u);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_CAN_EJECT), 0u);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_HAS_VIDEO), 0u);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_DEVICE_TYPE), MCI_DEVTYPE_WAVEFORM_AUDIO);

  Notes n;
  auto t0 = std::chrono::steady_clock::now();
  // Without MCI_WAIT the command returns while the tone plays, so the next line can see the play
  // mode.
  ASSERT_EQ(Send(id, MCI_PLAY, MCI_NOTIFY, n.handle), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);
  ASSERT_TRUE(WaitInEventLoop([&] { return !n.notes.empty(); }, 10000));
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  // The tone lasts 1500 ms; 300 ms of slack allows for timing, yet a sink that swallows sound
  // faster than real time still fails.
  EXPECT_GE(ms, 1200) << "the tone plays in real time";
  ASSERT_EQ(n.notes.size(), 1u);
  EXPECT_EQ(n.notes[0].outcome, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(n.notes[0].device, LPARAM(id));
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  // These can be compared exactly because the engine answers its duration as the position once the
  // medium has ended.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), Status(id, MCI_STATUS_LENGTH));

  // At the end a play ends at once; after a seek to the start it plays again.
  ASSERT_EQ(Send(id, MCI_PLAY, MCI_NOTIFY, n.handle), 0u);
  // The limit of 1000 ms is shorter than the tone, so a play that wrongly began again from the
  // start would not end in time.
  ASSERT_TRUE(WaitInEventLoop([&] { return n.notes.size() == 2; }, 1000));
  EXPECT_EQ(n.notes[1].outcome, MCI_NOTIFY_SUCCESSFUL);
  ASSERT_EQ(Send(id, MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_START), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 0u);
  // Plays with no notification, since n is gone before TearDown closes the device.
  ASSERT_EQ(Send(id, MCI_PLAY, 0), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);
}

TEST_F(MciTest, ARangePlaysWithWaitAndStopsAtItsEnd) {
  MCIDEVICEID id = Open(Files() / "tone.wav");
  ASSERT_NE(id, 0);
  auto t0 = std::chrono::steady_clock::now();
  // MCI_WAIT holds the call until the range ends: 700 - 200 is 500 ms of sound, checked below with
  // 100 ms of slack.
  ASSERT_EQ(Send(id, MCI_PLAY, MCI_WAIT | MCI_FROM | MCI_TO, 0, 200, 700), 0u);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(ms, 400) << "half a second of sound plays in real time";
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  // The engine may notice the end a little late, but it then seeks back to the end asked for, so
  // the position is exact.
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 700u);
  EXPECT_EQ(Send(id, MCI_PLAY, MCI_WAIT | MCI_TO, 0, 0, 5000), MCIERR_OUTOFRANGE);
  EXPECT_EQ(Send(id, MCI_SEEK, MCI_WAIT | MCI_TO, 0, 0, 5000), MCIERR_OUTOFRANGE);
  // A seek needs a target: MCI_TO, the start or the end.
  EXPECT_EQ(Send(id, MCI_SEEK, MCI_WAIT), MCIERR_MISSING_PARAMETER);
  ASSERT_EQ(Send(id, MCI_SEEK, MCI_WAIT | MCI_SEEK_TO_END), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), Status(id, MCI_STATUS_LENGTH));
}

// The engine ends a range once: pausing and seeking at its end make the player report its
// position again from inside those calls, and that report must not end the play a second time.
TEST_F(MciTest, TheEngineEndsARangeOnce) {
  std::unique_ptr<TMediaEngine> engine = CreateMediaEngine();
  ASSERT_EQ(engine->Load(Files() / "tone.wav"), 0u);
  int ends = 0;
  engine->OnEnd = [&] { ++ends; };
  engine->SetPosition(200);
  // Set before Play, because the engine compares positions with the end only while playing, and
  // forgets the end when a play finishes.
  engine->SetEndAt(700);
  engine->Play();
  ASSERT_TRUE(WaitInEventLoop([&] { return ends > 0; }, 10000));
  // A condition that is never true runs the loop for the full 300 ms, time enough for a late
  // position report to raise a second end.
  WaitInEventLoop([] { return false; }, 300);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(engine->Position(), 700) << "the player stays where the range ended";
}

TEST_F(MciTest, ANewPlaySupersedesAStopAbortsAndPauseResumes) {
  MCIDEVICEID id = Open(Files() / "tone.wav");
  ASSERT_NE(id, 0);
  Notes a, b;
  ASSERT_EQ(Send(id, MCI_PLAY, MCI_NOTIFY, a.handle), 0u);
  // The second play takes over the device: the first window hears at once that it was superseded,
  // and b now waits for the outcome.
  ASSERT_EQ(Send(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM, b.handle, 100), 0u);
  ASSERT_TRUE(WaitInEventLoop([&] { return !a.notes.empty(); }, 1000));
  EXPECT_EQ(a.notes[0].outcome, MCI_NOTIFY_SUPERSEDED);

  // Pausing keeps the place and the pending notification; resuming goes on.
  ASSERT_TRUE(WaitInEventLoop([&] { return Status(id, MCI_STATUS_POSITION) >= 300; }, 3000));
  ASSERT_EQ(Send(id, MCI_PAUSE, MCI_WAIT), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PAUSE);
  uint32_t at = Status(id, MCI_STATUS_POSITION);
  WaitInEventLoop([] { return false; }, 200);
  // Had the device kept playing, 200 ms would have moved it well past the 25 ms allowed for
  // settling.
  EXPECT_NEAR(double(Status(id, MCI_STATUS_POSITION)), double(at), 25.0);
  EXPECT_TRUE(b.notes.empty());
  ASSERT_EQ(Send(id, MCI_RESUME, MCI_WAIT), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_PLAY);

  ASSERT_EQ(Send(id, MCI_STOP, MCI_WAIT), 0u);
  ASSERT_TRUE(WaitInEventLoop([&] { return !b.notes.empty(); }, 1000));
  // The notification asked for before the pause is still the one that the stop answers.
  EXPECT_EQ(b.notes[0].outcome, MCI_NOTIFY_ABORTED);
  EXPECT_EQ(Status(id, MCI_STATUS_MODE), MCI_MODE_STOP);
  EXPECT_EQ(Send(id, MCI_RESUME, MCI_WAIT), MCIERR_UNSUPPORTED_FUNCTION) << "only a paused device resumes";
  EXPECT_EQ(Send(id, MCI_RECORD, MCI_WAIT), MCIERR_UNSUPPORTED_FUNCTION);
  EXPECT_EQ(Send(id, MCI_STEP, MCI_WAIT), MCIERR_UNSUPPORTED_FUNCTION) << "a tone has no frames";

  TMciParams p;
  p.TimeFormat = MCI_FORMAT_FRAMES;
  EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, p), MCIERR_BAD_TIME_FORMAT);
  EXPECT_EQ(mciSendCommand(id, MCI_SET, MCI_WAIT | MCI_SET_DOOR_OPEN, p), MCIERR_UNSUPPORTED_FUNCTION);

  ASSERT_EQ(Send(id, MCI_CLOSE, MCI_WAIT), 0u);
  // The device is closed already; TearDown must not close the same id again.
  opened.clear();
  TMciParams s;
  s.Item = MCI_STATUS_MODE;
  // Sent directly, because the Status helper expects success.
  EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, s), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MciTest, AVideoHasFramesASizeAndSteps) {
  MCIDEVICEID id = Open(Files() / "clip.avi");
  ASSERT_NE(id, 0);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_HAS_VIDEO), 1u);
  EXPECT_EQ(Caps(id, MCI_GETDEVCAPS_DEVICE_TYPE), MCI_DEVTYPE_DIGITAL_VIDEO);
  TMciParams w;
  ASSERT_EQ(mciSendCommand(id, MCI_WHERE, MCI_WAIT | MCI_ANIM_WHERE_SOURCE, w), 0u);
  EXPECT_EQ(w.Rect.Right, 160);
  EXPECT_EQ(w.Rect.Bottom, 120);
  TMciParams f;
  f.TimeFormat = MCI_FORMAT_FRAMES;
  // From here on lengths and positions count frames: 1 s at 25 a second is 25. The steps below
  // rely on it, 0 + 5 = 5 and then 5 - 2 = 3.
  ASSERT_EQ(mciSendCommand(id, MCI_SET, MCI_WAIT | MCI_SET_TIME_FORMAT, f), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_TIME_FORMAT), MCI_FORMAT_FRAMES);
  EXPECT_EQ(Status(id, MCI_STATUS_LENGTH), 25u);
  TMciParams s;
  s.Frames = 5;
  ASSERT_EQ(mciSendCommand(id, MCI_STEP, MCI_WAIT | MCI_ANIM_STEP_FRAMES, s), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 5u);
  s.Frames = 2;
  ASSERT_EQ(mciSendCommand(id, MCI_STEP, MCI_WAIT | MCI_ANIM_STEP_FRAMES | MCI_ANIM_STEP_REVERSE, s), 0u);
  EXPECT_EQ(Status(id, MCI_STATUS_POSITION), 3u);
  TMciParams win;
  win.Window = 999999;
  EXPECT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, win), MCIERR_NO_WINDOW);
}

// A window given to a video device shows its frames: the window's own painting, then the
// frame at the video's size from its top-left corner; closing the device takes the picture away.
TEST_F(MciTest, AVideoIsDrawnIntoItsDisplayWindow) {
  auto* form = new TForm(Application, 0);
  form->SetBounds(10, 10, 300, 200);
  auto* panel = new TPanel(form);
  panel->SetBounds(8, 8, 160, 120);
  // A bevel would be painted along the panel's edge, and the colours are read as close as 2 pixels
  // to its corner.
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clWhite);
  panel->SetParent(form);
  form->Show();
  QWidget* widget = WidgetOf(panel);
  ASSERT_NE(widget, nullptr);
  // Paints the widget into an image, so each call shows the state at that moment.
  auto shot = [&] { return widget->grab().toImage(); };
  // The margins leave room for the small colour shifts of video coding.
  auto isRed = [](const QColor& C) { return C.red() > 220 && C.green() < 40 && C.blue() < 40; };
  auto isWhite = [](const QColor& C) { return C.red() > 240 && C.green() > 240 && C.blue() > 240; };

  MCIDEVICEID id = Open(Files() / "red.avi");
  ASSERT_NE(id, 0);
  TMciParams win;
  win.Window = panel->Handle();
  ASSERT_EQ(mciSendCommand(id, MCI_WINDOW, MCI_WAIT | MCI_ANIM_WINDOW_HWND, win), 0u);
  TMciParams play;
  ASSERT_EQ(mciSendCommand(id, MCI_PLAY, MCI_WAIT, play), 0u);
  // The play has ended by now, but painting goes through the event loop, so the picture is polled
  // until the red arrives.
  EXPECT_TRUE(WaitInEventLoop([&] { return isRed(shot().pixelColor(4, 4)); }, 5000)) << "no frame was drawn";
  QImage image = shot();
  image.save(QString::fromStdString(qx::test::PicturePath("media_video_window.png")));
  // The video is 64 x 48 in a panel of 160 x 120: these points lie near two of its corners and at
  // its middle, which shows that it is neither shifted nor cropped.
  for (QPoint p : {QPoint(2, 2), QPoint(32, 24), QPoint(61, 45)})
    EXPECT_TRUE(isRed(image.pixelColor(p))) << p.x() << "," << p.y() << " " << image.pixelColor(p).name().toStdString();
  // Right of the video, below it and near the panel's far corner: white here shows that the frame
  // was not stretched to fill the window.
  for (QPoint p : {QPoint(70, 24), QPoint(32, 54), QPoint(150, 110)})
    EXPECT_TRUE(isWhite(image.pixelColor(p)))
        << p.x() << "," << p.y() << " " << image.pixelColor(p).name().toStdString();

  TMciParams close;
  ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, close), 0u);
  opened.clear();
  // The point was red before the close, so white means the panel was painted again without the
  // frame.
  EXPECT_TRUE(WaitInEventLoop([&] { return isWhite(shot().pixelColor(32, 24)); }, 5000)) << "the picture stayed";
  form->Free();
}

// Run by its own test with no sound server to reach (QX_MEDIA_NO_SOUND set).
TEST_F(MciTest, WithoutASoundOutputOpenFailsAtOnce) {
  if (!std::getenv("QX_MEDIA_NO_SOUND")) GTEST_SKIP() << "run with no sound server";
  TMciParams p;
  p.Element = Files() / "tone.wav";
  // Sent directly, because Open would record the refusal as a failure. The engine looks for a
  // sound output before it touches the file.
  EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT, p), MCIERR_NO_SOUND_OUTPUT);
  EXPECT_EQ(p.DeviceID, 0);
}

} // namespace
