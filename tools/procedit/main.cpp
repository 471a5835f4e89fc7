// procedit OUT: the program editor's text control beside a string grid (see README.md).
#include <QApplication>
#include <cstdio>
#include <fstream>
#include <string>

#include "shell/procrichedit.h"
#include "ui/forms.h"
#include "ui/grids.h"

namespace {

// Shows a text control beside a two-by-two grid and reports to files what an outside process needs
// to drive it. TDump borrows the form's controls through plain pointers that main fills in before
// the first call. Where runs once after the form is shown and writes points to aim at; Poll then
// runs after each handled message and writes the selection and text to OUT.
struct TDump : public TObject {
  TForm* Form = nullptr;
  qxshell::TQXProcRichEdit* Edit = nullptr;
  TStringGrid* Grid = nullptr;
  std::string Out;
  // Starting values that a real selection does not have, so the first Poll writes OUT even if
  // nothing was touched.
  int SelStart = -1, SelLength = -1;
  std::string Text = "\x01";
  void WriteAtomically(const std::string& File, const std::string& Body) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it
    // before the rename. A reader therefore finds the old file or the whole new one.
    std::ofstream(File + ".tmp", std::ios::binary) << Body;
    std::rename((File + ".tmp").c_str(), File.c_str());
  }
  // Client coordinates of the form: the window system moves it when it frames it.
  TPoint InForm(TControl* C, TPoint P) {
    // Both points go through screen coordinates and are subtracted: 300,200 against a form origin
    // of 40,60 gives 260,140.
    const TPoint S = C->ClientToScreen(P), O = Form->ClientToScreen(TPoint{0, 0});
    return TPoint{S.X - O.X, S.Y - O.Y};
  }
  void Where() {
    std::string Body;
    for (int L = 0; L < Edit->LineCount(); ++L) {
      const TRect R = Edit->LineRect(L, false);
      const TPoint P = InForm(Edit, TPoint{Edit->MarginWidth() / 2, (R.Top + R.Bottom) / 2});
      Body += "line " + std::to_string(L) + " " + std::to_string(P.X) + " " + std::to_string(P.Y) + "\n";
    }
    TPoint End;
    // The index is the first line's length, 5 for "first", which asks for the position just behind
    // its last character.
    Edit->Perform(EM_POSFROMCHAR, WPARAM(&End), int(Edit->Lines()->Get(0).size()));
    const TRect R0 = Edit->LineRect(0, false);
    const TPoint E = InForm(Edit, TPoint{End.X + 1, (R0.Top + R0.Bottom) / 2});
    Body += "end0 " + std::to_string(E.X) + " " + std::to_string(E.Y) + "\n";
    const TRect C = Grid->CellRect(1, 1);
    const TPoint G = InForm(Grid, TPoint{(C.Left + C.Right) / 2, (C.Top + C.Bottom) / 2});
    Body += "cell " + std::to_string(G.X) + " " + std::to_string(G.Y) + "\n";
    WriteAtomically(Out + ".where", Body);
  }
  void Poll() {
    if (Edit->SelStart() == SelStart && Edit->SelLength() == SelLength && Edit->Text() == Text) return;
    SelStart = Edit->SelStart();
    SelLength = Edit->SelLength();
    Text = Edit->Text();
    WriteAtomically(Out, std::to_string(SelStart) + " " + std::to_string(SelLength) + "\n" + Text);
  }
};

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: procedit OUT\n");
    return 2;
  }
  QApplication App(argc, argv);
  InitApplication();
  TDump Dump;
  Dump.Out = argv[1];
  {
    TForm* Form = new TForm(Application, 0);
    Form->SetCaption("Procedure Text");
    Form->SetBounds(40, 40, 640, 300);
    auto* Grid = new TStringGrid(Form);
    Grid->SetParent(Form);
    Grid->SetAlign(alRight);
    Grid->SetWidth(200);
    Grid->SetColCount(2);
    Grid->SetRowCount(2);
    Grid->SetCells(1, 1, "nTotal");
    Grid->SetDragMode(dmAutomatic);
    auto* Edit = new qxshell::TQXProcRichEdit(Form);
    Edit->SetParent(Form);
    Edit->SetAlign(alClient);
    TFont F;
    F.SetName("DejaVu Sans Mono");
    F.SetSize(14);
    Edit->SetFont(&F);
    Edit->SetText("first\r\nsecond\r\nthird\r\nfourth\r\nfifth");
    Dump.Form = Form;
    Dump.Edit = Edit;
    Dump.Grid = Grid;
    Form->Show();
    Application->ProcessMessages();
    // Measured only after showing and handling pending messages, so that alignment has been
    // applied.
    Dump.Where();
    while (Form->Visible() && !Application->Terminated()) {
      Application->HandleMessage();
      Dump.Poll();
    }
  }
  DoneApplication();
  return 0;
}
