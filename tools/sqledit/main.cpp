// sqledit OUT [--xbase]: the SQL editor control in a window of its own; every change of its text
// writes the text and its colours to OUT (see README.md).
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "editor/prgedt.h"
#include "ui/forms.h"

namespace {

struct TColourDump : public TObject {
  qxeditor::TSQLEdt* Edit = nullptr;
  std::string Out;
  bool Pending = false;
  // The control colours after its text has changed: the file is written once the key is handled.
  void Changed(TObject*) { Pending = true; }
  void Write() {
    Pending = false;
    const TColor Teal = RGB(0, 128, 128), Gray = RGB(128, 128, 128), Fuchsia = RGB(255, 0, 255), Blue = RGB(0, 0, 255),
                 Red = RGB(255, 0, 0);
    std::string Colours;
    for (int I = 0; I < static_cast<int>(Edit->Text().size()); ++I) {
      const TColor C = ColorToRGB(Edit->CharFormatAt(I).Color);
      Colours += C == Teal      ? 'k'
                 : C == Fuchsia ? 'r'
                 : C == Blue    ? 's'
                 : C == Gray    ? 'c'
                 : C == Red     ? 'y'
                 : C == clBlack ? '.'
                                : '?';
    }
    std::ofstream(Out + ".tmp", std::ios::binary) << Edit->Text() << "\n" << Colours;
    std::rename((Out + ".tmp").c_str(), Out.c_str());
  }
};

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sqledit OUT [--xbase]\n");
    return 2;
  }
  QApplication App(argc, argv);
  InitApplication();
  TColourDump Dump;
  Dump.Out = argv[1];
  {
    TForm* Form = new TForm(Application, 0);
    Form->SetCaption("SQL Editor");
    Form->SetBounds(40, 40, 520, 260);
    auto* Edit = new qxeditor::TSQLEdt(Form);
    Edit->SetAlign(alClient);
    Dump.Edit = Edit;
    if (argc > 2 && std::string(argv[2]) == "--xbase") Edit->SetParserType(qxeditor::ptXBase);
    TFont F;
    F.SetName("DejaVu Sans Mono");
    F.SetSize(16);
    Edit->SetFont(&F);
    Edit->OnChange = TNotifyEvent::Bind<&TColourDump::Changed>(&Dump);
    Form->Show();
    Edit->SetFocus();
    while (Form->Visible() && !Application->Terminated()) {
      Application->HandleMessage();
      if (Dump.Pending) Dump.Write();
    }
  }
  DoneApplication();
  return 0;
}
