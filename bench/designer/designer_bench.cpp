// Timings of the design surface: a paste of a panel with 1,000 children
// against reading its image, and a move step of 200 selected controls against
// drawing their outlines once.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/filer.h"
#include "kit/rtdesign.h"
#include "kit/vclipbrd.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point Start) { return std::chrono::duration<double>(Clock::now() - Start).count(); }
} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitApplication();
  auto* form = new TForm(Application, 0);
  form->SetName("Form1");
  form->SetBounds(0, 0, 1208, 931);
  auto* panel = new TPanel(form);
  panel->SetName("Panel1");
  panel->SetParent(form);
  panel->SetBounds(8, 8, 1100, 800);
  // The form owns the buttons while the panel is their parent, so FindComponent on the form finds
  // them later. They stand 40 to a row: button index 41 is in column 1 of row 1, at left 31 and
  // top 34. The last one ends at 1082 by 749, inside the panel.
  for (int i = 0; i < 1000; ++i) {
    auto* b = new TButton(form);
    b->SetName("Button" + std::to_string(i + 1));
    b->SetParent(panel);
    b->SetBounds(4 + (i % 40) * 27, 4 + (i / 40) * 30, 25, 25);
  }
  form->Show();
  auto* d = new qxkit::TRTDesigner;
  d->SetForm(form);

  // ---- Paste against reading the image ----
  d->Group()->SelectOnly(panel);
  d->CopySelection();
  qxkit::TQXclipBoard* clip = qxkit::ComponentClipboard();
  clip->Load();
  // A private copy of the image lets the timed read move its own position without touching the
  // clipboard's stream.
  TMemoryStream image;
  clip->Items[0]->SetPosition(0);
  image.CopyFrom(clip->Items[0], clip->Items[0]->Size());
  auto* empty = new TForm(Application, 0);
  empty->SetName("Empty");
  auto start = Clock::now();
  {
    // The components are read into a separate empty form, where Panel1 and the button names are
    // still free, so this time contains no renaming.
    image.SetPosition(0);
    TReader reader(&image, int(image.Size()) + 1);
    reader.ReadComponents(empty, empty, nullptr);
  }
  double read = Seconds(start);
  d->Group()->SelectOnly(panel);
  start = Clock::now();
  // Here the names in the image are already taken by the originals on the form; making new ones
  // comes on top of the reading.
  d->PasteFromClipboard();
  double paste = Seconds(start);
  std::printf("read image of a panel with 1000 buttons   %8.3f s\n", read);
  std::printf("paste it (1001 names made unique)          %8.3f s  (%.2fx)\n", paste, paste / read);

  // ---- A move step of 200 controls against drawing their outlines ----
  d->Group()->Clear();
  for (int i = 0; i < 200; ++i) {
    // The cast relies on Button1 to Button200 having been created above under exactly these names.
    d->Group()->AddPasted(static_cast<TControl*>(form->FindComponent("Button" + std::to_string(i + 1))));
  }
  qxkit::Tmoveobjects* entries = d->Group()->Entries;
  TControl* anchor = entries->Entry(0)->Control;
  entries->BeginMove(anchor, {5, 5});
  const int steps = 200;
  start = Clock::now();
  // The target changes at every step, so no step repeats the position before it: step 49 goes to
  // 69, 39 and step 50 to 20, 40.
  for (int s = 0; s < steps; ++s) entries->Moving(entries->Current, {20 + (s % 50), 20 + (s % 30)});
  double step = Seconds(start) / steps;
  // Removes the outlines left by the move, so the drawing below starts without them.
  for (int i = 0; i < entries->Count(); ++i) entries->Entry(i)->ClearLines();
  start = Clock::now();
  for (int s = 0; s < steps; ++s) {
    for (int i = 0; i < entries->Count(); ++i) {
      qxkit::Tmoveobject* e = entries->Entry(i);
      // Top alternates by one pixel, so each round draws at a different place from the last.
      e->Draw(e->Left, e->Top + (s % 2), e->Width, e->Height);
    }
  }
  double draw = Seconds(start) / steps;
  d->Group()->Overlay->HideOverlay();
  std::printf("draw 200 outlines once                     %8.3f ms\n", draw * 1e3);
  std::printf("move step of 200 selected controls         %8.3f ms  (%.2fx)\n", step * 1e3, step / draw);
  d->Group()->Clear();
  // The designer goes before the form it works on, and DoneApplication comes after both forms are
  // freed.
  d->Free();
  empty->Free();
  form->Free();
  DoneApplication();
  return 0;
}
