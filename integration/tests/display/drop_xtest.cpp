// Files dragged from another program onto a form, in a real window on the
// virtual display with the real mouse: refused while the form's DropTarget is
// off; once a program turns it on, the form gets WM_DROPFILES with the files and
// the point, and the drop no handler finishes is finished by the default handling.
// The form with the dropped names is then printed from its window into a PDF file.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "display/personsteps.h"
#include "membercall.h"
#include "qx/testsupport.h"
#include "qx/xsession.h"
#include "ui/dropfiles.h"
#include "ui/forms.h"
#include "ui/printers.h"
#include "ui/stdctrls.h"

using membercall::Member;

namespace {

// Notes each drop the form's window gets and passes it on.
struct TDropWatch : TControlHook {
  std::vector<std::string> Files;
  TPoint Point{-1, -1};
  HDROP Drop = 0;
  std::atomic<int> Drops{0};
  void HookMessage(TControl*, TMessage& Message, const std::function<void(TMessage&)>& Next) override {
    if (Message.Msg == WM_DROPFILES) {
      Drop = HDROP(Message.WParam);
      Files.clear();
      for (UINT i = 0; i < DragQueryFileCount(Drop); ++i) Files.push_back(DragQueryFile(Drop, i));
      DragQueryPoint(Drop, Point);
      ++Drops;
    }
    Next(Message);
  }
};

std::string ReadAll(const std::string& Path) {
  std::ifstream in(Path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FormDropWindow, FilesDroppedWithTheMouseReachTheFormOnceItIsADropTarget) {
  qx::test::XSession x;
  QX_REQUIRE_XSESSION(x);
  qx::test::ScratchDir scratch("qxdrop");
  const std::string one = scratch.Path() + "/orders.txt", two = scratch.Path() + "/Customer List.csv";
  std::ofstream(one) << "1\n";
  std::ofstream(two) << "2\n";
  const std::string report = scratch.Path() + "/report";

  TForm* form = new TForm(Application, 0);
  form->SetCaption("FormDropWindow");
  form->SetBounds(320, 80, 260, 180);
  form->SetColor(clAqua);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(8, 8, 240, 60);
  label->SetCaption("Drop files here");
  form->Show();
  TDropWatch watch;
  form->AddHook(&watch);

  displaysteps::TPersonSteps steps;
  const std::string failure = steps.Run(
      [&](displaysteps::TPersonSteps& person) -> std::string {
        const std::string target = x.WaitForWindow("^FormDropWindow$");
        if (target.empty()) return "no form window";
        x.Start({QX_DRAGSOURCE, report, one, two});
        const std::string source = x.WaitForWindow("^QxDragSource$");
        if (source.empty()) return "no drag source window";
        if (!x.Settle(source)) return "the drag source does not settle";
        // Pressed on the source, moved past the drag threshold and over the form in steps, let go.
        auto drag = [&] {
          const auto from = x.WindowGeometry(source), to = x.WindowGeometry(target);
          const int fx = from.X + from.Width / 2, fy = from.Y + from.Height / 2;
          const int tx = to.X + 130, ty = to.Y + 100;
          x.Xdo({"mousemove", "--sync", std::to_string(fx), std::to_string(fy)});
          x.Xdo({"mousedown", "1"});
          for (int step = 1; step <= 12; ++step)
            x.Xdo({"mousemove", "--sync", std::to_string(fx + (tx - fx) * step / 12),
                   std::to_string(fy + (ty - fy) * step / 12)});
          x.Xdo({"mousemove", "--sync", std::to_string(tx + 2), std::to_string(ty + 2)});
          x.Xdo({"mousemove", "--sync", std::to_string(tx), std::to_string(ty)});
          x.Xdo({"mouseup", "1"});
        };
        auto ended = [&] { return x.WaitFor([&] { return ReadAll(report).find("ended") != std::string::npos; }); };
        drag();
        if (!ended()) return "the first drag does not end";
        if (ReadAll(report) != "refused\nended\n") return "the form took files before it was a drop target";
        person.Ask(1); // DropTarget = .T.
        if (!person.Taken(1)) return "the program did not turn DropTarget on";
        std::remove(report.c_str());
        drag();
        if (!ended()) return "the second drag does not end";
        if (ReadAll(report) != "ended\n") return "the drop was refused: " + ReadAll(report);
        if (!x.WaitFor([&] { return watch.Drops > 0; })) return "no WM_DROPFILES reached the form";
        person.Ask(2); // the label shows the files
        person.Taken(2);
        x.Screenshot("integration_form_dropped_files.png");
        return "";
      },
      [&](int Step) {
        if (Step == 1) Member(form, "DropTarget", {}, true, Variant(true));
        if (Step == 2 && !watch.Files.empty()) label->SetCaption(watch.Files[0] + "\n" + watch.Files.back());
      });
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(Member(form, "DropTarget").AsBoolean());
  EXPECT_EQ(watch.Drops, 1);
  EXPECT_EQ(watch.Files, (std::vector<std::string>{one, two}));
  // The point of the drop in the form's client coordinates (the last place the drag source
  // told before the release, on the way to where the mouse let go).
  EXPECT_TRUE(PtInRect(form->GetClientRect(), watch.Point)) << watch.Point.X << "," << watch.Point.Y;
  EXPECT_EQ(DragQueryFileCount(watch.Drop), 0u) << "finished by the default handling";

  // Printed from the window as it shows: one page with the client area's picture, its colour
  // where no label lies (the picture may be stored with a lossy compression).
  const std::string pdf = qx::test::PicturePath("integration_form_dropped_files.pdf");
  std::remove(pdf.c_str());
  TPrinter printer;
  printer.OutputFileName = pdf;
  TPrinter* before = SetPrinter(&printer);
  Member(form, "Print");
  SetPrinter(before);
  const std::string list = qx::test::PicturePath("integration_form_dropped_files.list");
  x.Run({"sh", "-c", "pdfimages -list '" + pdf + "' | awk 'NR == 3 {print $4, $5}' > '" + list + "'"});
  EXPECT_EQ(ReadAll(list), std::to_string(form->ClientWidth()) + " " + std::to_string(form->ClientHeight()) + "\n");
  const std::string prefix = qx::test::PicturePath("integration_form_dropped_files");
  x.Run({"pdfimages", "-png", pdf, prefix});
  std::string pixel;
  x.Run({"convert", prefix + "-000.png", "-format", "%[fx:int(255*p{200,150}.r)] %[fx:int(255*p{200,150}.b)]", "info:"},
        &pixel);
  int r = -1, b = -1;
  std::sscanf(pixel.c_str(), "%d %d", &r, &b);
  EXPECT_LT(r, 16) << pixel;
  EXPECT_GT(b, 240) << pixel;
  form->RemoveHook(&watch);
  form->Free();
}

} // namespace
