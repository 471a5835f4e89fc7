// A form's brush written by name as a program writes it, in a real window on
// the virtual display: the window shows the brush's colour while the form's
// Color stays, and a later Color gives the brush its colour again.
#include <gtest/gtest.h>

#include <string>

#include "host/qxmethods.h"
#include "host/marshal.h"
#include "display/personsteps.h"
#include "membercall.h"
#include "qx/xsession.h"
#include "ui/forms.h"

using membercall::Member;

namespace {

TEST(FormBrushWindow, TheBrushWrittenByNameIsWhatTheWindowShows) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  TForm* form = new TForm(Application, 0);
  form->SetCaption("FormBrushWindow");
  form->SetBounds(100, 100, 240, 160);
  form->SetColor(clWhite);
  form->Show();
  TObject* brush = qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(Member(form, "Brush").AsInt64())));
  ASSERT_EQ(brush, form->Brush());

  // The person asks for a step and waits for what the window shows; the program
  // (this thread) writes the members.
  displaysteps::TPersonSteps steps;
  const std::string failure = steps.Run(
      [&](displaysteps::TPersonSteps& person) -> std::string {
        const std::string win = x.WaitForWindow("^FormBrushWindow$");
        if (win.empty()) return "no window";
        const std::string probe = qx::test::PicturePath("integration_brush_probe.rgb");
        std::string seen;
        auto shows = [&](const std::string& rgb) {
          return x.WaitFor(
              [&] {
                seen = x.WindowPixels(win, 30, 30, 1, 1, probe);
                // 8 or 16 bits a channel, the high byte first.
                const size_t n = seen.size() / 3;
                return (n == 1 || n == 2) && seen[0] == rgb[0] && seen[n] == rgb[1] && seen[2 * n] == rgb[2];
              },
              std::chrono::seconds(20));
        };
        auto hex = [&] {
          std::string h;
          for (unsigned char c : seen) h += std::to_string(int(c)) + " ";
          return h;
        };
        if (!shows(std::string("\xff\xff\xff", 3))) return "the window does not show the white form: " + hex();
        person.Ask(1); // Brush.Color = red
        if (!shows(std::string("\xff\x00\x00", 3))) return "the window does not show the red brush: " + hex();
        x.Screenshot("integration_form_brush_red.png");
        person.Ask(2); // Color = blue: the brush follows
        if (!shows(std::string("\x00\x00\xff", 3))) return "the window does not show the blue colour: " + hex();
        x.Screenshot("integration_form_brush_blue.png");
        return "";
      },
      [&](int Step) {
        if (Step == 1) {
          Member(brush, "Color", {}, true, Variant(int(clRed)));
          EXPECT_EQ(form->Color(), clWhite);
        }
        if (Step == 2) form->SetColor(clBlue);
      });
  EXPECT_EQ(failure, "");
  EXPECT_EQ(form->Brush()->GetColor(), clBlue);
  form->Free();
}

} // namespace
