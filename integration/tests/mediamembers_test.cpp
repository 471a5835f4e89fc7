// The media player's members as a program calls them: its device commands and
// state on a tone made by ffmpeg, played into the tests' sound server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "controls/qxmedia.h"
#include "membercall.h"
#include "qx/testsupport.h"
#include "ui/dialogs.h"
#include "ui/forms.h"

using namespace qxcontrols;
using namespace qx::media;
using membercall::Member;

namespace {

// Message boxes answered and remembered.
struct Boxes {
  std::vector<std::string> texts;
  TDialogHook previous;
  Boxes()
      : previous(std::exchange(DialogHook, [this](TDialogRequest& R) {
          texts.push_back(R.Text);
          return R.DefaultResult ? R.DefaultResult : int(IDOK);
        })) {}
  ~Boxes() { DialogHook = previous; }
};

TEST(MediaMembers, TheLanguageDrivesThePlayer) {
  InitApplication();
  qx::test::ScratchDir dir{"qxintegrationmedia"};
  const std::string wav = dir / "short.wav";
  ASSERT_EQ(
      std::system(("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.6 -ar 22050 '" + wav + "'").c_str()),
      0);
  auto* form = new TForm(nullptr, 0);
  auto* player = new TQXMedia(form);
  player->SetParent(form);
  form->HandleNeeded();
  player->SetFileName(wav);
  Member(player, "Open");
  EXPECT_GT(Member(player, "Length").AsInteger(), 500);
  EXPECT_EQ(Member(player, "Mode").AsInteger(), 1);
  EXPECT_EQ(Member(player, "Tracks").AsInteger(), 1);
  EXPECT_EQ(Member(player, "TrackLength", {Variant(1)}).AsInteger(), Member(player, "Length").AsInteger());
  Member(player, "Position", {}, true, Variant(200));
  EXPECT_EQ(Member(player, "Position").AsInteger(), 200);
  Member(player, "Wait", {}, true, Variant(true));
  Member(player, "Play");
  EXPECT_EQ(Member(player, "Position").AsInteger(), Member(player, "Length").AsInteger());
  {
    Boxes boxes;
    // Record and StartRecording are one entry: the device refuses it once each.
    Member(player, "Record");
    Member(player, "startrecording");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Error", "Error"}));
  }
  EXPECT_EQ(Member(player, "Error").AsInteger(), int(MCIERR_UNSUPPORTED_FUNCTION));
  EXPECT_FALSE(Member(player, "ErrorMessage").AsString().empty());
  Member(player, "Close");
  EXPECT_EQ(Member(player, "DeviceID").AsInteger(), 0);
  // Without an open device the commands raise the device error.
  try {
    Member(player, "Play");
    ADD_FAILURE() << "Play without a device";
  } catch (const Exception& E) { EXPECT_EQ(E.Message, "No MCI device open"); }
  form->Free();
}

} // namespace
