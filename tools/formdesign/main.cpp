// formdesign [--grid N] [--nosnap] [--palette CLASS] FORM OUT: a form on the
// kit's design surface, written back as form text after every change.
// formdesign --kit [--workdir DIR] [--menu ITEM] [--board] (FORM OUT | --load FILE):
// the same inside a kit builder in design state, with its system window and a
// palette page "Standard"; --load opens a form file as the load command does,
// --menu runs the system menu's item of that name once the window is up,
// --board puts a caption board with two buttons on the designed form.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "rtl/filer.h"
#include "qxfw/rtcontroller.h"
#include "kit/ctrlcore.h"
#include "kit/folder.h"
#include "ui/popupwindow.h"
#include "kit/capboard.h"
#include "kit/fixdfm.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"
#include "kit/rtmain.h"
#include "kit/rtsystem.h"
#include "kit/taborder.h"

namespace {

std::string gOut;
bool gKit = false;

// Writes a file through a temporary one, so that a reader never sees half of it.
void WriteWhole(const std::string& File, const std::string& Text) {
  std::string tmp = File + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << Text;
  }
  std::rename(tmp.c_str(), File.c_str());
}

// Writes the designed form as form text.
void WriteOut(TComponent* Form) {
  TMemoryStream image;
  WriteComponentToStream(&image, Form);
  image.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&image, &text);
  WriteWhole(gOut, text.DataString());
  // The kit's lock and folder lists, one line each, beside it.
  if (gKit) {
    qxkit::TDesignInfo* info = qxkit::DesignInfo();
    WriteWhole(gOut + ".info",
               "locks " + info->LockList()->CommaText() + "\nfolders " + info->FolderList()->CommaText() + "\n");
  }
}

class THarnessDesigner : public qxkit::TRTDesigner {
 public:
  void SetModified(bool Value) override {
    qxkit::TRTDesigner::SetModified(Value);
    if (Value && Form() && !gOut.empty()) WriteOut(Form());
  }
};

int Usage() {
  std::fprintf(stderr,
               "usage: formdesign [--grid N] [--nosnap] [--palette CLASS] FORM OUT\n"
               "       formdesign --kit [--workdir DIR] [--menu ITEM] [--board] (FORM OUT | --load FILE)\n");
  return 2;
}

// Where the palette's class buttons and the splitter are in the system
// window's client area, one "NAME X Y" line each, for the tests that click
// them (DIR/palette.txt), the splitter's right limit as "limit X 0" and the client area's
// screen position as "origin X Y".
void WritePalettePlaces(qxkit::TRTSystem* System) {
  qxkit::TRTComponentPalette* palette = System ? System->GetPalette() : nullptr;
  if (!palette) return;
  std::string text;
  std::vector<std::string> names = palette->PageClassNames(palette->TabIndex());
  for (int i = 0; i < palette->MaxBtnNum() && i < int(names.size()); ++i) {
    TControl* b = palette->ClassButton(i);
    TPoint p = System->Window()->ScreenToClient(b->ClientToScreen({b->Width() / 2, b->Height() / 2}));
    text += names[size_t(i)] + " " + std::to_string(p.X) + " " + std::to_string(p.Y) + "\n";
  }
  TControl* bar = System->Window()->PanelBar;
  TPoint s = System->Window()->ScreenToClient(bar->ClientToScreen({bar->Width() / 2, bar->Height() / 2}));
  text += "splitter " + std::to_string(s.X) + " " + std::to_string(s.Y) + "\n";
  text += "limit " + std::to_string(System->Window()->SplitterLimit()) + " 0\n";
  // The client area on the screen: a menu bar lies between the window's top and its client.
  const TPoint origin = System->Window()->GetClientOrigin();
  text += "origin " + std::to_string(origin.X) + " " + std::to_string(origin.Y) + "\n";
  static std::string last;
  if (text == last) return;
  last = text;
  std::string file = qxkit::KitWorkFolder() + "palette.txt";
  std::ofstream(file + ".tmp", std::ios::binary | std::ios::trunc) << text;
  std::rename((file + ".tmp").c_str(), file.c_str());
}

// Where the entries and the OK button of an open two-list dialog or tab order
// editor are in its client area, one "NAME X Y" line each (DIR/dialog.txt):
// L:NAME and R:NAME for the two lists' entries, N:NAME for the tree's nodes, OK
// and RIGHTLIST.
class TDialogPlaces : public TObject {
 public:
  TDialogPlaces() : FTimer(new TTimer(nullptr)) {
    FTimer->SetInterval(100);
    FTimer->SetOnTimer(TNotifyEvent::Bind<&TDialogPlaces::Tick>(this));
  }
  ~TDialogPlaces() override { FTimer->Free(); }
  void Tick(TObject*) {
    TCustomForm* active = nullptr;
    for (int i = 0; i < Screen->CustomFormCount() && !active; ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      if (f->Visible() && (dynamic_cast<qxkit::TFrmFolder*>(f) || dynamic_cast<qxkit::TFrmTabOrder*>(f))) active = f;
    }
    if (!active) return;
    std::string text;
    auto place = [&](const std::string& Kind, const std::string& Name, TControl* C, TPoint P) {
      TPoint at = active->ScreenToClient(C->ClientToScreen(P));
      text += Kind + Name + " " + std::to_string(at.X) + " " + std::to_string(at.Y) + "\n";
    };
    auto center = [](TControl* C) { return TPoint{C->Width() / 2, C->Height() / 2}; };
    if (auto* folder = dynamic_cast<qxkit::TFrmFolder*>(active)) {
      for (auto [kind, list] :
           {std::pair<std::string, TListBox*>{"L:", folder->ListBoxSource}, {"R:", folder->ListBoxSelected}})
        for (int i = 0; i < list->Items()->Count(); ++i) {
          TRect r = list->ItemRect(i);
          place(kind, list->Items()->Strings(i), list, {r.Left + 10, (r.Top + r.Bottom) / 2});
        }
      place("RIGHTLIST", "", folder->ListBoxSelected, center(folder->ListBoxSelected));
      place("OK", "", folder->BtnOK, center(folder->BtnOK));
    } else if (auto* tabs = dynamic_cast<qxkit::TFrmTabOrder*>(active)) {
      for (TTreeNode* n = tabs->TreeViewTabOrder->Items()->GetFirstNode(); n; n = n->GetNext()) {
        TRect r = n->DisplayRect(true);
        place("N:", qxkit::TFrmTabOrder::NameOfNode(n->Text()), tabs->TreeViewTabOrder,
              {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
      }
      place("OK", "", tabs->BtnOK, center(tabs->BtnOK));
    }
    if (text != FLast) WriteWhole(qxkit::KitWorkFolder() + "dialog.txt", text);
    FLast = text;
  }

 private:
  TTimer* FTimer;
  std::string FLast;
};

// Clicks a system menu item once the program's loop runs (the dialog it opens runs its
// own loop inside it).
class TMenuClick : public TObject {
 public:
  TMenuClick(TMenuItem* Item) : FItem(Item), FTimer(new TTimer(nullptr)) {
    FTimer->SetInterval(1);
    FTimer->SetOnTimer(TNotifyEvent::Bind<&TMenuClick::Tick>(this));
  }
  ~TMenuClick() override { FTimer->Free(); }
  void Tick(TObject*) {
    FTimer->SetEnabled(false);
    FItem->Click();
  }

 private:
  TMenuItem* FItem;
  TTimer* FTimer;
};

// A caption board with two buttons on the form. DIR/board.txt gets "click N" per click;
// DIR/board-place.txt the board's screen rectangle and the form's frame ("hidden" when the
// board is not shown), rewritten whenever it changes.
void AttachBoard(TCustomForm* Form) {
  using namespace qxkit;
  auto* board = new TCaptionBoard(Application);
  for (int i = 1; i <= 2; ++i) {
    TCaptionButton* button = board->AddCaptionButton();
    button->SetName("Board" + std::to_string(i));
    button->SetHint("Board button " + std::to_string(i));
    struct TClicks : TObject {
      int N = 0;
      void Click(TObject*) { std::ofstream(KitWorkFolder() + "board.txt", std::ios::app) << "click " << N << "\n"; }
    };
    auto* clicks = new TClicks;
    clicks->N = i;
    button->OnClick = TNotifyEvent::Bind<&TClicks::Click>(clicks);
  }
  struct TPainter : TObject {
    void Paint(TCaptionBoard*, int Index, TCaptionButton* Button) {
      TCanvas* c = Button->Glyph()->Canvas();
      c->Brush().SetColor(Index == 0 ? clRed : clBlue);
      // Inside a white edge: the corner's colour is the transparent one.
      c->FillRect(Rect(1, 1, Button->Glyph()->GetWidth() - 1, Button->Glyph()->GetHeight() - 1));
    }
  };
  board->SetGlyphPainter(TCaptionGlyphPainter::Bind<&TPainter::Paint>(new TPainter));
  board->AttachToForm(Form);
  // The place, watched by a timer: the board may be hidden by the form without a layout.
  auto* watch = new TTimer(Application);
  watch->SetInterval(100);
  struct TWatch : TObject {
    TCaptionBoard* Board = nullptr;
    std::string Last;
    void Tick(TObject*) {
      std::string text = "hidden\n";
      if (Board->Form && Board->Visible()) {
        TPoint p{Board->Left(), Board->Top()}; // a window of its own: screen coordinates
        TRect f = GetWindowFrameRect(Board->Form);
        text = "board " + std::to_string(p.X) + " " + std::to_string(p.Y) + " " + std::to_string(Board->Width()) + " " +
               std::to_string(Board->Height()) + "\nframe " + std::to_string(f.Left) + " " + std::to_string(f.Top) +
               " " + std::to_string(f.Width()) + " " + std::to_string(f.Height()) + "\nclient " +
               std::to_string(Board->Form->GetClientOrigin().Y) + "\n";
      }
      if (text == Last) return;
      Last = text;
      std::string file = qxkit::KitWorkFolder() + "board-place.txt";
      std::ofstream(file + ".tmp", std::ios::binary | std::ios::trunc) << text;
      std::rename((file + ".tmp").c_str(), file.c_str());
    }
  };
  auto* w = new TWatch;
  w->Board = board;
  watch->SetOnTimer(TNotifyEvent::Bind<&TWatch::Tick>(w));
  watch->SetEnabled(true);
}

// The kit: a builder in design state with its system window; the designers it
// makes write OUT after every change.
int RunKit(const std::string& Input, const std::string& Load, const std::string& WorkDir, const std::string& Menu,
           int Grid, bool Snap, bool Board) {
  using namespace qxkit;
  gKit = true;
  // The work folder holds the kit's store too.
  if (!WorkDir.empty()) {
    SetKitWorkFolder(WorkDir);
    qxfw::GetSetStoreFolder(WorkDir);
  }
  TDialogPlaces places;
  qxfw::ControllerHooks().DesignerFactory = [](TCustomForm* Form) -> qxfw::TRTIDesigner* {
    auto* d = new THarnessDesigner;
    d->SetForm(Form);
    return d;
  };
  InstallComponentRegistration();
  KitRegisterComponents("Standard", {TButton::StaticClass(), TEdit::StaticClass(), TLabel::StaticClass(),
                                     TCheckBox::StaticClass(), TMemo::StaticClass()});
  TFramix* builder = nullptr;
  TCustomForm* designed = nullptr;
  try {
    builder = new TFramix(nullptr);
    builder->DefGridX = builder->DefGridY = Grid;
    builder->DefSnap = Snap;
    builder->SetShowLevelForm(false);
    builder->SetKitActive(true);
    builder->SetShowLevelForm(false);
    if (!Input.empty()) {
      std::ifstream in(Input, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      std::string bytes = ss.str();
      if (bytes.compare(0, 4, "TPF0") != 0 && !(!bytes.empty() && uint8_t(bytes[0]) == 0xFF)) {
        TStringStream text(bytes), image;
        ObjectTextToBinary(&text, &image);
        bytes = image.DataString();
      }
      auto* form = new TForm(Application, 0);
      TStringStream image(bytes);
      ReadComponentRes(&image, form);
      form->Show();
      designed = form;
    }
    builder->SetState(1);
    if (!Load.empty()) designed = ImportDfm(Load, builder->GetController());
    if (Board && designed) AttachBoard(designed);
    if (auto* system = dynamic_cast<TRTSystem*>(builder->GetSystem())) {
      system->Window()->Show();
      WritePalettePlaces(system);
      // Written again whenever the places change (a splitter drag moves them).
      struct TPlaces : TObject {
        qxkit::TRTSystem* System = nullptr;
        void Tick(TObject*) { WritePalettePlaces(System); }
      };
      auto* placeWatch = new TPlaces;
      placeWatch->System = system;
      auto* watch = new TTimer(Application);
      watch->SetInterval(100);
      watch->SetOnTimer(TNotifyEvent::Bind<&TPlaces::Tick>(placeWatch));
      watch->SetEnabled(true);
    }
    std::unique_ptr<TMenuClick> click;
    if (!Menu.empty()) {
      TMenuItem* item = qxfw::FindSystemMenuItem(builder->GetSystem(), Menu);
      if (!item) throw Exception("no menu item " + Menu);
      click = std::make_unique<TMenuClick>(item);
    }
    Application->Run();
  } catch (const Exception& e) {
    std::fprintf(stderr, "formdesign: %s\n", e.Message.c_str());
    return 1;
  }
  if (builder) builder->Free();
  StopComponentRegistration();
  DoneApplication();
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  std::string input, palette, load, workdir, menu;
  int grid = 8;
  bool snap = true, kit = false, board = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--grid" && i + 1 < argc)
      grid = std::atoi(argv[++i]);
    else if (a == "--nosnap")
      snap = false;
    else if (a == "--palette" && i + 1 < argc)
      palette = argv[++i];
    else if (a == "--kit")
      kit = true;
    else if (a == "--board")
      board = true;
    else if (a == "--load" && i + 1 < argc)
      load = argv[++i];
    else if (a == "--workdir" && i + 1 < argc)
      workdir = argv[++i];
    else if (a == "--menu" && i + 1 < argc)
      menu = argv[++i];
    else if (!a.empty() && a[0] != '-' && input.empty())
      input = a;
    else if (!a.empty() && a[0] != '-' && gOut.empty())
      gOut = a;
    else
      return Usage();
  }
  if ((!load.empty() || !menu.empty()) && !kit) return Usage();
  if ((load.empty() && (input.empty() || gOut.empty())) || grid <= 0) return Usage();
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  InitApplication();
  if (kit) return RunKit(input, load, workdir, menu, grid, snap, board);

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "formdesign: cannot open %s\n", input.c_str());
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  TForm* form = nullptr;
  THarnessDesigner* designer = nullptr;
  try {
    bool binary = bytes.compare(0, 4, "TPF0") == 0 || (!bytes.empty() && uint8_t(bytes[0]) == 0xFF);
    if (!binary) {
      TStringStream text(bytes), image;
      ObjectTextToBinary(&text, &image);
      bytes = image.DataString();
    }
    form = new TForm(Application, 0);
    TStringStream image(bytes);
    ReadComponentRes(&image, form);
    if (!palette.empty()) {
      TClass cls = FindClass(palette);
      auto answered = std::make_shared<bool>(false);
      qxkit::SetPaletteClassHook([cls, answered]() -> TClass {
        if (*answered) return nullptr;
        *answered = true;
        return cls;
      });
    }
    designer = new THarnessDesigner;
    designer->SetForm(form);
    designer->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    designer->SetGridX(grid);
    designer->SetGridY(grid);
    designer->SetSnapToGrid(snap);
    designer->SetShowGrid(true);
    form->Show();
    Application->Run();
  } catch (const Exception& e) {
    std::fprintf(stderr, "formdesign: %s\n", e.Message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "formdesign: %s\n", e.what());
    return 1;
  }
  if (designer) designer->Free();
  DoneApplication();
  return 0;
}
