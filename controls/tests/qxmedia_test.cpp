// The media players over real files made by ffmpeg, played into the tests' null sink:
// the button bar's layout, looks and presses, the device operations with their one-shot
// choices and notifications, the refusals and their texts, what the language reaches,
// and the data-bound player following the records of a dBASE table and the state switches.
#include "controls/qxmedia.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "controlstest.h"
#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "db/session.h"
#include "host/qxmethods.h"
#include "qx/testsupport.h"
#include "ui/dialogs.h"
#include "ui/panel.h"

using namespace qxcontrols;
using namespace qx::media;

namespace {

// Two tones of different lengths and a short video, made once.
class MediaFiles {
 public:
  // The directory member is initialised before this body runs, although it is declared last, so
  // Make can already build paths in it.
  MediaFiles() {
    // The tests rely on these lengths: the range 100 to 300 fits into the short tone, the long one
    // lasts over 1000 ms, and the clip has 25 frames.
    Make("short.wav", "-f lavfi -i sine=frequency=440:duration=0.6 -ar 22050");
    Make("long.wav", "-f lavfi -i sine=frequency=660:duration=1.2 -ar 22050");
    Make("clip.avi",
         "-f lavfi -i testsrc=size=96x64:rate=25:duration=1 -f lavfi -i sine=duration=1 -shortest "
         "-c:v mpeg4 -c:a pcm_s16le");
  }
  // The slash binds tighter than +, so text added in front of or behind such an expression is
  // joined to the finished path.
  std::string operator/(const std::string& Name) const { return dir / Name; }
  std::string Path() const { return dir.Path(); }

 private:
  // Args goes in unquoted so that the shell splits it into options, while the path is quoted as
  // one word. A failed run is reported but does not stop the test.
  void Make(const std::string& Name, const std::string& Args) {
    std::string cmd = "ffmpeg -v error -y " + Args + " '" + (dir / Name) + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "ffmpeg failed: " << cmd;
  }
  qx::test::ScratchDir dir{"qxmediaplayer"};
};

// The files are made at the first call and then shared by all tests of the run, so a failure of
// ffmpeg is reported in whichever test asks first.
const MediaFiles& Files() {
  static MediaFiles files;
  return files;
}

// Message boxes answered and remembered.
struct Boxes {
  // Must be declared before the saved hook: that member's initialiser installs the new hook, which
  // writes into this list.
  std::vector<std::string> texts;
  TDialogHook previous;
  Boxes()
      : previous(std::exchange(DialogHook, [this](TDialogRequest& R) {
          texts.push_back(R.Text);
          // Answers with the request's default button, or with OK when it names none (a
          // DefaultResult of 0), so no test waits for a user.
          return R.DefaultResult ? R.DefaultResult : int(IDOK);
        })) {}
  // Puts the earlier hook back. The installed one holds a pointer to this object and must not
  // outlive it.
  ~Boxes() { DialogHook = previous; }
};

// What the player's events report.
struct TSink : TObject {
  int notified = 0;
  std::vector<std::string> seen;
  bool refuseNext = false;
  void Notified(TObject*) { ++notified; }
  // Sets DoDefault on every call, whatever it was before. It becomes false only for Next while
  // refuseNext is set; all other buttons keep their operation.
  void Clicked(TObject*, TMPBtnType B, bool& DoDefault) {
    seen.push_back("click " + std::to_string(int(B)));
    DoDefault = !(refuseNext && B == btNext);
  }
  void PostClicked(TObject*, TMPBtnType B) { seen.push_back("post " + std::to_string(int(B))); }
};

class MediaPlayerTest : public testing::Test {
 protected:
  // The form owns the player, so freeing the form in TearDown is enough. The sink is a member of
  // the fixture and outlives both, which keeps the bound events valid to the end.
  void SetUp() override {
    InitApplication();
    form = new TForm(nullptr, 0);
    player = new TMediaPlayer(form);
    player->SetParent(form);
    player->OnNotify = TNotifyEvent::Bind<&TSink::Notified>(&sink);
    form->HandleNeeded();
  }
  void TearDown() override { form->Free(); }
  // Mode 1 is stopped, 2 playing and 5 paused in these tests. The event loop has to run while
  // waiting, and the result is false if the player has not stopped after ten seconds.
  bool WaitStopped() {
    return WaitInEventLoop([this] { return player->Mode() == 1; }, 10000);
  }
  TForm* form = nullptr;
  TMediaPlayer* player = nullptr;
  TSink sink;
  // A short name for the sink's counter. It must stay declared after the sink it refers to.
  int& notified = sink.notified;
};

TEST_F(MediaPlayerTest, PublishedListAndANewBar) {
  EXPECT_EQ(controlstest::PublishedNames(TMediaPlayer::StaticClass()),
            controlstest::WithBase({"ColoredButtons", "Enabled",    "EnabledButtons", "VisibleButtons", "AutoEnable",
                                    "AutoOpen",       "AutoRewind", "DeviceType",     "FileName",       "Display",
                                    "Shareable",      "Visible",    "ParentShowHint", "ShowHint",       "PopupMenu",
                                    "TabOrder",       "TabStop",    "OnClick",        "OnEnter",        "OnExit",
                                    "OnPostClick",    "OnNotify"}));
  EXPECT_EQ(player->Width(), 240);
  EXPECT_EQ(player->Height(), 30);
  EXPECT_EQ(player->VisibleButtons(), AllMPButtons());
  EXPECT_EQ(player->EnabledButtons(), AllMPButtons());
  EXPECT_EQ(player->ColoredButtons(), AllMPButtons());
  EXPECT_TRUE(player->AutoEnable());
  EXPECT_TRUE(player->AutoRewind());
  EXPECT_FALSE(player->AutoOpen());
  EXPECT_TRUE(player->TabStop());
  // The widest picture is 21 and the highest 16, so with their margins a button is at least 29 by
  // 20. The next test meets both limits again.
  EXPECT_EQ(player->MinButtonWidth(), 21 + 8);
  EXPECT_EQ(player->MinButtonHeight(), 16 + 4);
  // The 27 pictures: three looks of nine buttons, olive as the transparent colour.
  for (const char* look : {"EN", "DI", "CL"})
    for (const char* name :
         {"MPPLAY", "MPPAUSE", "MPSTOP", "MPNEXT", "MPPREV", "MPSTEP", "MPBACK", "MPRECORD", "MPEJECT"}) {
      // The prefixes are the same three strings that ButtonLook returns, joined to the picture's
      // name as in "EN_MPPLAY".
      TBitmap* b = MediaButtonBitmap(std::string(look) + "_" + name);
      ASSERT_NE(b, nullptr) << look << name;
      // A picture may be smaller than 21 by 16 but not larger, since the minimum button size is
      // built on these numbers.
      EXPECT_LE(b->GetWidth(), 21);
      EXPECT_LE(b->GetHeight(), 16);
      EXPECT_EQ(b->GetTransparentColor(), TColor(0x008080));
    }
}

TEST_F(MediaPlayerTest, TheBarKeepsItsWidthToItsVisibleButtons) {
  player->SetVisibleButtons(TButtonSet{btPlay, btStop, btEject});
  // Neighbours overlap by one pixel, so n buttons of width w take n * (w - 1) + 1. For 100 and
  // three buttons, 99 / 3 = 33 gives w = 34, and the bar fits exactly.
  player->SetWidth(100);
  EXPECT_EQ(player->ButtonWidth(), 34);
  EXPECT_EQ(player->Width(), 100);
  // 119 / 3 is 39 with a remainder, so the buttons become 40 wide and the bar shrinks from 120 to
  // 118.
  player->SetWidth(120);
  EXPECT_EQ(player->ButtonWidth(), 40);
  EXPECT_EQ(player->Width(), 3 * 39 + 1);
  player->SetWidth(10); // never below the widest picture
  EXPECT_EQ(player->Width(), 3 * (29 - 1) + 1);
  player->SetHeight(5);
  EXPECT_EQ(player->Height(), 20);
  // Stop is the second visible button because Pause is hidden; at the minimum width of 29 it
  // starts at 28. A hidden button has an empty rectangle.
  EXPECT_EQ(player->ButtonRect(btStop).Left, player->ButtonWidth() - 1) << "neighbours share a column";
  EXPECT_TRUE(IsRectEmpty(player->ButtonRect(btPause)));
}

TEST_F(MediaPlayerTest, WithoutADeviceTheOperationsRefuseAndTheButtonsAreOff) {
  using Op = void (TMediaPlayer::*)();
  // Goes through the operations by member pointer, so that each one is held to the same exception
  // and the same text.
  for (Op op :
       {&TMediaPlayer::Play, &TMediaPlayer::Stop, &TMediaPlayer::Pause, &TMediaPlayer::PauseOnly, &TMediaPlayer::Resume,
        &TMediaPlayer::Next, &TMediaPlayer::Previous, &TMediaPlayer::Step, &TMediaPlayer::Back,
        &TMediaPlayer::StartRecording, &TMediaPlayer::Eject, &TMediaPlayer::Save, &TMediaPlayer::Rewind}) {
    try {
      (player->*op)();
      ADD_FAILURE() << "no error";
    } catch (EMCIDeviceError& e) { EXPECT_EQ(e.Message, "No MCI device open"); }
  }
  EXPECT_THROW(player->Length(), EMCIDeviceError);
  EXPECT_THROW(player->SetPosition(3), EMCIDeviceError);
  // Position and Mode ask whatever the state: the error stays readable.
  EXPECT_EQ(player->Position(), 0);
  // Reading Position left this error behind without throwing, in contrast to Length and
  // SetPosition above.
  EXPECT_EQ(player->Error(), int(MCIERR_INVALID_DEVICE_ID));
  EXPECT_FALSE(player->ErrorMessage().empty());
  EXPECT_EQ(player->ButtonLook(btPlay), "DI") << "under AutoEnable nothing is on without a device";
  // With AutoEnable off the device no longer matters. A button in EnabledButtons looks "CL" if it
  // is also in ColoredButtons and "EN" if not; one outside EnabledButtons looks "DI". Play passes
  // through all three here.
  player->SetAutoEnable(false);
  EXPECT_EQ(player->ButtonLook(btPlay), "CL");
  player->SetColoredButtons(TButtonSet{btStop});
  EXPECT_EQ(player->ButtonLook(btPlay), "EN");
  player->SetEnabledButtons(TButtonSet{btStop});
  EXPECT_EQ(player->ButtonLook(btPlay), "DI");
}

TEST_F(MediaPlayerTest, DevicesThatDoNotExistAndMissingFilesFailToOpen) {
  // The cases share one player, so each refused Open must also leave it fit for the next. A file
  // name does not change the answer for the VCR, while automatic selection asks for a type without
  // a name and reports a missing file with one.
  struct Case {
    TMPDeviceTypes type;
    std::string file;
    MCIERROR error;
  } cases[] = {{dtCDAudio, "", MCIERR_DEVICE_NOT_INSTALLED},   {dtVideodisc, "", MCIERR_DEVICE_NOT_INSTALLED},
               {dtVCR, "x", MCIERR_DEVICE_NOT_INSTALLED},      {dtOverlay, "", MCIERR_DEVICE_NOT_INSTALLED},
               {dtScanner, "", MCIERR_DEVICE_NOT_INSTALLED},   {dtDAT, "", MCIERR_DEVICE_NOT_INSTALLED},
               {dtSequencer, "", MCIERR_DEVICE_NOT_INSTALLED}, {dtAutoSelect, "", MCIERR_DEVICE_TYPE_REQUIRED},
               {dtWaveAudio, "", MCIERR_FILENAME_REQUIRED},    {dtAutoSelect, "/nowhere/a.wav", MCIERR_FILE_NOT_FOUND}};
  for (const Case& c : cases) {
    player->SetDeviceType(c.type);
    player->SetFileName(c.file);
    std::string text;
    // The expected wording comes from the same error table as the exception should, so the test
    // does not depend on the exact text.
    mciGetErrorString(c.error, text);
    try {
      player->Open();
      ADD_FAILURE() << "opened " << int(c.type);
    } catch (EMCIDeviceError& e) { EXPECT_EQ(e.Message, text) << int(c.type); }
    EXPECT_FALSE(player->Opened());
    EXPECT_EQ(player->DeviceID(), 0);
  }
}

TEST_F(MediaPlayerTest, AFilePlaysToItsEndWithTheButtonsFollowingTheMode) {
  player->SetFileName(Files() / "short.wav");
  player->Open();
  ASSERT_TRUE(player->Opened());
  EXPECT_NE(player->DeviceID(), 0);
  // A stopped tone offers neither Pause nor Stop. Step and Back are missing too, because a sound
  // cannot step.
  EXPECT_EQ(player->AutoEnabledSet(), (TButtonSet{btPlay, btNext, btPrev}));
  EXPECT_FALSE(player->CanStep());
  // A new step size is a tenth of the length by integer division: a tone of 600 ms gives 60.
  EXPECT_EQ(player->Frames(), player->Length() / 10);
  EXPECT_EQ(player->Mode(), 1);
  EXPECT_EQ(player->ButtonLook(btPlay), "CL");
  EXPECT_EQ(player->ButtonLook(btPause), "DI");

  player->ClickButton(btPlay);
  // ClickButton runs the operation; this call then sets the buttons for the state that Play leads
  // to, with Stop on and Play off.
  player->SetAutoButtons(btPlay);
  EXPECT_TRUE(player->AutoEnabledSet().Contains(btStop));
  EXPECT_FALSE(player->AutoEnabledSet().Contains(btPlay));
  EXPECT_EQ(player->Mode(), 2);
  ASSERT_TRUE(WaitInEventLoop([this] { return notified > 0; }, 10000));
  EXPECT_EQ(player->NotifyValue(), int(nvSuccessful));
  // The position stays at the very end, so the next Play has something to play only because
  // AutoRewind goes back first.
  EXPECT_EQ(player->Position(), player->Length());
  // At the end Play and Record come back by capability, Pause and Stop go.
  EXPECT_EQ(player->AutoEnabledSet(), (TButtonSet{btPlay, btNext, btPrev}));

  // Notify False holds for one play only; AutoRewind starts each from the beginning.
  player->SetNotify(false);
  player->Play();
  EXPECT_LT(player->Position(), player->Length());
  ASSERT_TRUE(WaitStopped());
  // The condition is never true, so this just runs the event loop for 100 ms and gives a
  // notification that should not come the time to show itself.
  WaitInEventLoop([] { return false; }, 100);
  EXPECT_EQ(notified, 1);
  // Nothing turned Notify on again, yet this play reports its end: the False above was used up by
  // the play before.
  player->Play();
  ASSERT_TRUE(WaitInEventLoop([this] { return notified == 2; }, 10000));

  // A stop while playing aborts the pending notification.
  player->Play();
  // Stop comes at once, long before the tone could end, so the third notification can only be the
  // aborted one.
  player->Stop();
  ASSERT_TRUE(WaitInEventLoop([this] { return notified == 3; }, 2000));
  EXPECT_EQ(player->NotifyValue(), int(nvAborted));

  // A range with Wait returns at its end.
  player->SetStartPos(100);
  player->SetEndPos(300);
  player->SetWait(true);
  player->Play();
  EXPECT_EQ(player->Position(), 300);
  EXPECT_EQ(player->Mode(), 1);

  player->Close();
  EXPECT_FALSE(player->Opened());
  EXPECT_EQ(player->DeviceID(), 0);
  EXPECT_TRUE(player->AutoEnabledSet().Empty());
}

TEST_F(MediaPlayerTest, FailuresShowTheirTextsAndPauseResumes) {
  // Must be in place before the first failure, since these operations report through a message box
  // instead of an exception.
  Boxes boxes;
  player->SetFileName(Files() / "long.wav");
  player->Open();
  player->SetEndPos(999999);
  player->Play();
  // A fatal check, because the next lines index the list and would read past its end if no box had
  // appeared.
  ASSERT_EQ(boxes.texts.size(), 1u);
  std::string outOfRange;
  mciGetErrorString(MCIERR_OUTOFRANGE, outOfRange);
  EXPECT_EQ(boxes.texts[0], outOfRange);
  // A refused recording shows only the plain word "Error", not the device's own text.
  player->StartRecording();
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], "Error");
  player->Save(); // no box: the error is only kept
  EXPECT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(player->Error(), int(MCIERR_UNSUPPORTED_FUNCTION));

  // No end position is set again, and the play now succeeds: the one out of range was dropped with
  // the failed call.
  player->Play();
  // Waits until the device has really moved on, so that Pause meets a playing device and not one
  // that is just starting.
  ASSERT_TRUE(WaitInEventLoop([this] { return player->Position() > 100; }, 5000));
  player->Pause();
  EXPECT_EQ(player->Mode(), 5);
  player->Pause();
  EXPECT_EQ(player->Mode(), 2) << "Pause while paused resumes";
  player->Stop();
  player->Resume(); // resuming a stopped device plays instead
  EXPECT_EQ(player->Mode(), 2);
  player->Stop();
  // A single file has no further track, so Next goes to its end and Previous to its beginning.
  player->Next();
  EXPECT_EQ(player->Position(), player->Length());
  player->Previous();
  EXPECT_EQ(player->Position(), 0);
  player->SetPosition(400);
  EXPECT_EQ(player->Position(), 400);
  player->Rewind();
  EXPECT_EQ(player->Position(), 0);
}

TEST_F(MediaPlayerTest, PressesClickTheButtonsThatAreOn) {
  player->SetFileName(Files() / "long.wav");
  player->Open();
  std::vector<std::string>& seen = sink.seen;
  // Set before any press, so only Next loses its operation; the click on Play below runs as usual.
  sink.refuseNext = true;
  player->OnClick = EMPNotify::Bind<&TSink::Clicked>(&sink);
  player->OnPostClick = EMPPostNotify::Bind<&TSink::PostClicked>(&sink);
  // The rectangles are taken once, and 5 pixels inside the left edge is well within a button of at
  // least 29.
  const TRect play = player->ButtonRect(btPlay), pause = player->ButtonRect(btPause);
  // Pause is off while stopped: the press does nothing.
  player->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(pause.Left + 5, 5));
  player->Perform(WM_LBUTTONUP, 0, MAKELPARAM(pause.Left + 5, 5));
  // Right of the last button: nothing either.
  player->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(player->Width() + 3, 5));
  player->Perform(WM_LBUTTONUP, 0, MAKELPARAM(player->Width() + 3, 5));
  EXPECT_TRUE(seen.empty());
  // Leaving the button before the release clicks nothing.
  player->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(play.Left + 5, 5));
  // The move carries the held mouse button. Play was pressed, but the release falls on Pause, so
  // neither of them is clicked.
  player->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pause.Left + 5, 5));
  player->Perform(WM_LBUTTONUP, 0, MAKELPARAM(pause.Left + 5, 5));
  EXPECT_TRUE(seen.empty());
  player->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(play.Left + 5, 5));
  player->Perform(WM_LBUTTONUP, 0, MAKELPARAM(play.Left + 5, 5));
  // OnClick comes before OnPostClick, and the number is the button's place in its enumeration, 0
  // for Play.
  EXPECT_EQ(seen, (std::vector<std::string>{"click 0", "post 0"}));
  EXPECT_EQ(player->Mode(), 2);
  EXPECT_TRUE(player->AutoEnabledSet().Contains(btPause)) << "the buttons follow the click";
  EXPECT_EQ(player->FocusedButton(), btPlay);
  // Keys: Right moves the focus mark, Space clicks it (a refused default runs no operation).
  uint16_t right = VK_RIGHT;
  // The focus starts on Play, left there by the click, and moves one button per key: Pause, Stop,
  // Next.
  for (int k = 0; k < 3; ++k) player->Perform(WM_KEYDOWN, right, 0);
  EXPECT_EQ(player->FocusedButton(), btNext);
  seen.clear();
  player->Perform(WM_KEYDOWN, VK_SPACE, 0);
  // OnPostClick is raised even though OnClick refused the operation.
  EXPECT_EQ(seen, (std::vector<std::string>{"click 3", "post 3"}));
  EXPECT_EQ(player->Mode(), 2) << "Next was refused by OnClick";
  player->Stop();
}

TEST_F(MediaPlayerTest, AVideoStepsByItsFrames) {
  player->SetFileName(Files() / "clip.avi");
  player->Open();
  EXPECT_TRUE(player->UsesWindow());
  EXPECT_TRUE(player->CanStep());
  EXPECT_EQ(player->DisplayWidth(), 96);
  EXPECT_EQ(player->DisplayHeight(), 64);
  EXPECT_TRUE(player->AutoEnabledSet().Contains(btStep));
  // Lengths and positions count in frames from here on; one second at 25 frames per second gives
  // 25.
  player->SetTimeFormat(MCI_FORMAT_FRAMES);
  EXPECT_EQ(player->TimeFormat(), int(MCI_FORMAT_FRAMES));
  EXPECT_EQ(player->Length(), 25);
  // Sets how far one Step or Back moves, so the two calls go from 0 to 4 and back to 0.
  player->SetFrames(4);
  player->Step();
  EXPECT_EQ(player->Position(), 4);
  player->Back();
  EXPECT_EQ(player->Position(), 0);
  auto* display = new TPanel(form);
  display->SetParent(form);
  player->SetDisplay(display);
  EXPECT_EQ(player->Display(), display);
  // Frees the panel while the player still refers to it; the player has to drop the reference by
  // itself.
  display->Free(); // the device goes back to its own window
  EXPECT_EQ(player->Display(), nullptr);
}

// ---- The data-bound player -------------------------------------------------------------------------

// A dBASE table whose records name media files, on a designed form.
struct TMediaTable {
  qx::test::ScratchDir Scratch{"qxmediatable"};
  TForm* Form = nullptr;
  TQXTable* Table = nullptr;

  explicit TMediaTable(const std::vector<std::string>& Names) {
    // The order matters: old managers go first, then the server is registered and the
    // configuration file named, and only then is the session asked for. Its Load so reads the
    // scratch directory's file.
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    // A plain table creates and fills the file, then closes it before the form's own table opens
    // the same one. The directory serves as the database name for both.
    std::unique_ptr<TTable> t(new TTable(nullptr));
    t->SetDatabaseName(Scratch.Path());
    t->SetTableName("CLIPS");
    // The field must hold a whole path, including the blanks that one test puts around it.
    t->FieldDefs()->Add("MEDIA", ftString, 200);
    t->CreateTable();
    t->Open();
    for (const std::string& n : Names) {
      t->Append();
      t->FieldByName("MEDIA")->SetAsString(n);
      t->Post();
    }
    t->Close();
    Form = new TForm(nullptr, 0);
    Table = new TQXTable(Form);
    Table->SetName("CLIPS");
    Table->SetDatabaseName(Scratch.Path());
    Table->SetTableName("CLIPS");
    Table->Open();
  }
  ~TMediaTable() {
    // The form goes first because it owns the table, which still needs the managers and the server
    // class. The scratch directory is a member and is destroyed only after this body.
    Form->Free();
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
};

TEST(QXMedia, PublishedListAndTheButtonString) {
  InitApplication();
  std::vector<std::string> names = controlstest::PublishedNames(TQXMedia::StaticClass());
  for (const char* n : {"Moveable", "DataSet", "DataField", "FileName", "ButtonEnabled", "VisibleButtons", "DragMode",
                        "DragCursor", "OnNotify", "AutoOpen"})
    EXPECT_TRUE(std::count(names.begin(), names.end(), n)) << n;
  TQXMedia m(nullptr);
  EXPECT_EQ(m.ButtonEnabled(), "111111111");
  EXPECT_TRUE(m.Moveable());
  // The string has one digit per button in the order of the enumeration. A short one leaves the
  // rest off, so "101" reads back as "101000000".
  m.SetButtonEnabled("101");
  EXPECT_EQ(m.VisibleButtons(), (TButtonSet{btPlay, btStop}));
  EXPECT_EQ(m.ButtonEnabled(), "101000000");
  // Only a character 1 turns a button on, and the string is read by position, not as a number. The
  // ones stand at places 2 and 8, counted from 0, which are Stop and Eject; the x counts as off.
  m.SetButtonEnabled("0x1000001");
  EXPECT_EQ(m.VisibleButtons(), (TButtonSet{btStop, btEject}));
  m.SetVisibleButtons(TButtonSet());
  EXPECT_EQ(m.ButtonEnabled(), "000000000");
  m.SetVisibleButtons(TButtonSet{btPause, btRecord});
  EXPECT_EQ(m.ButtonEnabled(), "010000010");
  // Both properties are written and describe the same set, here places 1 and 7, so the reader
  // meets no contradiction whichever comes first.
  const std::string text = controlstest::FormText(&m);
  EXPECT_NE(text.find("VisibleButtons = [btPause, btRecord]"), std::string::npos) << text;
  EXPECT_NE(text.find("ButtonEnabled = '010000010'"), std::string::npos) << text;
  TQXMedia back(nullptr);
  // Replaces the first line with a header that has only the class, and keeps everything after the
  // first line break.
  controlstest::ReadFormText("object TQXMedia\n" + text.substr(text.find('\n') + 1), &back);
  EXPECT_EQ(back.VisibleButtons(), (TButtonSet{btPause, btRecord}));
  EXPECT_EQ(back.ButtonEnabled(), "010000010");
}

TEST(QXMedia, TheFileFollowsTheCurrentRecord) {
  InitApplication();
  // The second name is the first with two blanks on either side; the trailing ones are part of the
  // literal given to the slash operator.
  TMediaTable data({Files() / "short.wav", "  " + Files() / "short.wav  ", Files() / "long.wav"});
  auto* m = new TQXMedia(data.Form);
  m->SetParent(data.Form);
  m->SetDataSet(data.Table);
  // The name can be fetched only now, when both the data set and the field are known.
  m->SetDataField("MEDIA");
  EXPECT_EQ(m->FileName(), Files() / "short.wav");
  EXPECT_FALSE(m->Opened()) << "without AutoOpen the name only is taken";
  m->SetAutoOpen(true);
  ASSERT_TRUE(m->Opened());
  // Kept so that the next record can show that the device was not closed and opened again, which
  // the file name alone would not reveal.
  const int first = m->DeviceID();
  // The same name (blanks trimmed) leaves the device alone.
  data.Table->Next();
  EXPECT_EQ(m->DeviceID(), first);
  data.Table->Next();
  EXPECT_EQ(m->FileName(), Files() / "long.wav");
  EXPECT_TRUE(m->Opened());
  // The short tone has only 600 ms, so a length above 1000 proves that the device changed along
  // with the name.
  EXPECT_GT(m->Length(), 1000) << "the long tone is open now";
  // No data field: the name goes, the device stays open.
  m->SetDataField("");
  EXPECT_EQ(m->FileName(), "");
  EXPECT_TRUE(m->Opened());
  m->SetDataField("MEDIA");
  // Letting go of the data set clears the field name as well, so both must be set again to follow
  // a table.
  m->SetDataSet(nullptr);
  EXPECT_EQ(m->DataField(), "");
  m->SetDataSet(data.Table);
  // The table is freed ahead of the form that owns it; the form's later Free must no longer find
  // it.
  data.Table->Free(); // the player forgets the freed data set
  EXPECT_EQ(m->DataSet(), nullptr);
}

TEST(QXMedia, DesignStateClosesAndRunStateOpensWithAutoOpen) {
  controlstest::TStateSwitch state;
  auto* form = new TForm(nullptr, 0);
  auto* m = new TQXMedia(form);
  m->SetParent(form);
  m->SetFileName(Files() / "short.wav");
  m->Open();
  ASSERT_TRUE(m->Opened());
  // Design state closes the device even though it was opened by an explicit call and not by
  // AutoOpen.
  state.To(qxfw::ssDesign);
  EXPECT_FALSE(m->Opened());
  state.To(qxfw::ssRun);
  EXPECT_FALSE(m->Opened()) << "without AutoOpen it stays closed";
  // In run state, turning AutoOpen on opens the file at once; no change of state is needed.
  m->SetAutoOpen(true);
  EXPECT_TRUE(m->Opened());
  state.To(qxfw::ssDesign);
  EXPECT_FALSE(m->Opened());
  state.To(qxfw::ssRun);
  EXPECT_TRUE(m->Opened());
  form->Free();
}

TEST(QXMedia, AStoredFormWithAutoOpenOpensItsFileWhenLoaded) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  // AutoOpen stands before FileName in the text, so when it is read there is no file to open yet.
  // The opening has to wait until the name is there.
  controlstest::ReadFormText(
      "object Form1: TForm\n"
      "  object Media1: TQXMedia\n"
      "    Left = 4\n"
      "    Top = 4\n"
      "    Width = 100\n"
      "    Height = 30\n"
      "    AutoOpen = True\n"
      "    FileName = '" +
          Files() / "short.wav" +
          "'\n"
          "    ButtonEnabled = '111000000'\n"
          "    VisibleButtons = [btPlay, btPause, btStop]\n"
          "  end\n"
          "end\n",
      form);
  auto* m = dynamic_cast<TQXMedia*>(form->FindComponent("Media1"));
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Opened());
  // Width is read while all nine buttons are still visible, and those need at least 9 * 28 + 1 =
  // 253. The stored 100 survives only if the bar is not fitted before its three buttons are known;
  // they then get 99 / 3 + 1 = 34 each.
  EXPECT_EQ(m->Width(), 100);
  EXPECT_EQ(m->ButtonWidth(), 34);
  form->Free();
}

} // namespace
