// A stored form with the data-bound media player and its display panel, in a real
// window, its buttons clicked with the mouse as a person does while the tests' sound
// server plays: Play shows the video in the panel, Pause holds it, Play goes on,
// Stop ends the play, Prev and Next move to either end.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <cstdlib>

#include "controls/qxmedia.h"
#include "controlstest.h"
#include "forms/qxforms.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "ui/panel.h"
#include "windowtest.h"

QWidget* WidgetOf(TWinControl* Control);

using namespace qxcontrols;
using qx::test::XSession;

namespace {

using windowtest::Until;

struct PlayerEvents : TObject {
  std::vector<std::string> log;
  void Clicked(TObject*, TMPBtnType Button, bool&) { log.push_back("click " + std::to_string(int(Button))); }
  void Notified(TObject* Sender) {
    log.push_back("notify " + std::to_string(static_cast<TMediaPlayer*>(Sender)->NotifyValue()));
  }
};

TEST(MediaPlayerWindow, ButtonsClickedWithTheMousePlayPauseStopAndMove) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run with the tests' sound server";
  InitApplication();
  qx::test::ScratchDir dir("qxmediawindow");
  // Twenty seconds of a yellow picture with a tone: the play still runs when Pause is
  // pressed on a slow or busy machine.
  const std::string clip = dir / "yellow.avi";
  const std::string cmd =
      "ffmpeg -v error -y -f lavfi -i color=c=yellow:size=120x90:rate=25:duration=20 "
      "-f lavfi -i sine=frequency=440:duration=20 -shortest -c:v mpeg4 -q:v 2 -c:a pcm_s16le '" +
      clip + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // The form is read as the designer reads it, then the system goes to run state, where the
  // player opens its file by itself (AutoOpen).
  controlstest::TStateSwitch state;
  state.To(qxfw::ssDesign);
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  controlstest::ReadFormText(
      "object MediaForm: TQXForm\n"
      "  Caption = 'Media player window'\n"
      "  object Panel1: TPanel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 200\n"
      "    Height = 120\n"
      "    BevelOuter = bvNone\n"
      "    Color = clBlack\n"
      "  end\n"
      "  object Media1: TQXMedia\n"
      "    Left = 8\n"
      "    Top = 140\n"
      "    Width = 253\n"
      "    Height = 30\n"
      "    AutoOpen = True\n"
      "    Display = Panel1\n"
      "    FileName = '" +
          clip +
          "'\n"
          "  end\n"
          "end\n",
      form);
  form->SetBounds(40, 40, 300, 220);
  ASSERT_FALSE(dynamic_cast<TQXMedia*>(form->FindComponent("Media1"))->Opened()) << "opened in design state";
  state.To(qxfw::ssRun);
  auto* player = dynamic_cast<TQXMedia*>(form->FindComponent("Media1"));
  auto* panel = dynamic_cast<TPanel*>(form->FindComponent("Panel1"));
  ASSERT_TRUE(player && panel);
  ASSERT_TRUE(player->Opened()) << player->ErrorMessage();
  ASSERT_EQ(player->Display(), panel);
  PlayerEvents ev;
  player->OnClick = EMPNotify::Bind<&PlayerEvents::Clicked>(&ev);
  player->OnNotify = TNotifyEvent::Bind<&PlayerEvents::Notified>(&ev);
  form->Show();
  const std::string win = x.WaitForWindow("^Media player window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));

  auto click = [&](TMPBtnType Button) {
    const TRect r = player->ButtonRect(Button);
    windowtest::MoveMouseTo(x, win, form, player, Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    x.Xdo({"click", "1"});
  };
  auto panelIsYellow = [&] {
    const QColor c = WidgetOf(panel)->grab().toImage().pixelColor(40, 30);
    return c.red() > 220 && c.green() > 220 && c.blue() < 60;
  };
  EXPECT_FALSE(panelIsYellow());

  click(btPlay);
  ASSERT_TRUE(Until([&] { return player->Mode() == 2; })) << "Play did not start";
  ASSERT_TRUE(Until(panelIsYellow)) << "the video is not shown in the display panel";
  ASSERT_TRUE(Until([&] { return player->Position() > 200; }));
  x.Screenshot("controls_media_playing.png");

  click(btPause);
  ASSERT_TRUE(Until([&] { return player->Mode() == 5; })) << "Pause did not hold the play";
  const int held = player->Position();
  EXPECT_TRUE(player->AutoEnabledSet().Contains(btPlay));
  click(btPlay);
  ASSERT_TRUE(Until([&] { return player->Mode() == 2 && player->Position() > held; })) << "Play did not go on";

  click(btStop);
  ASSERT_TRUE(Until([&] { return player->Mode() == 1; })) << "Stop did not end the play";
  ASSERT_TRUE(Until([&] { return !ev.log.empty() && ev.log.back().rfind("notify", 0) == 0; }));
  click(btPrev);
  ASSERT_TRUE(Until([&] { return player->Position() == 0; })) << "Prev did not go to the start";
  click(btNext);
  ASSERT_TRUE(Until([&] { return player->Position() == player->Length(); })) << "Next did not go to the end";
  form->Repaint();
  Application->ProcessMessages();
  x.Screenshot("controls_media_stopped.png");
  // Each press reached OnClick once, with the button's number; Play after Pause superseded the
  // first play's pending notification, Stop aborted the second's.
  const std::string superseded = "notify " + std::to_string(int(nvSuperseded)),
                    aborted = "notify " + std::to_string(int(nvAborted));
  EXPECT_EQ(ev.log, (std::vector<std::string>{"click 0", "click 1", "click 0", superseded, "click 2", aborted,
                                              "click 4", "click 3"}));
  form->Free();
}

} // namespace
