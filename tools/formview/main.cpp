// formview FORM.dfm [--png OUT.png] [--text OUT.dfm] [--keys KEYS] [--show] [--focus] [--post]
// [--texts]: reads a form image, shows it (offscreen unless a display is asked for), types keys
// into the focused control, writes a PNG, posts edited data sets, prints the edits' texts and
// writes the form as it stands after loading as form text.
#include <QApplication>
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "rtl/filer.h"
#include "qx/keyscript.h"
#include "ui/stdctrls.h"
#include "db/dataset.h"
#ifdef FORMVIEW_FAMILY
#include "data/qxbde.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "host/qxkernel.h"
#include "qxfw/qxdialogform.h"
#endif

QWidget* WidgetOf(TWinControl* Control);

namespace {

void Print(TControl* c, int depth) {
  std::printf("%*s%s %s %d,%d,%d,%d\n", depth * 2, "", c->ClassName().c_str(), c->Name().c_str(), c->Left(), c->Top(),
              c->Width(), c->Height());
  if (auto w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Print(w->Controls(i), depth + 1);
}

int Usage() {
  std::fprintf(stderr,
               "usage: formview FORM.dfm [--png OUT.png] [--text OUT.dfm] [--keys KEYS] [--show] [--focus] [--post]\n"
               "       [--texts]\n");
  return 2;
}

#ifdef FORMVIEW_FAMILY
// A data grid: its record number and current column, the cells it shows and its totals.
void PrintGrid(qxgrids::TQxCustomDbGrid* G) {
  TDataSet* d = G->DataLink()->Active() ? G->DataLink()->DataSet() : nullptr;
  TField* f = G->SelectedField();
  std::printf("%s RecNo=%d Col=%s Selected=%d\n", G->Name().c_str(), d ? d->RecNo() : 0,
              f ? f->FieldName().c_str() : "", G->SelectCount());
  for (int r = G->TitleOffset(); r < G->RowCount(); ++r) {
    std::printf("%s[%d]", G->Name().c_str(), r);
    for (int c = G->IndicatorOffset(); c < G->ColCount(); ++c) std::printf(" |%s", G->CellDisplayText(c, r).c_str());
    std::printf("\n");
  }
  if (G->FooterShown()) {
    std::printf("%s Totals=[%s]", G->Name().c_str(), G->TotalCap().c_str());
    for (int c = 0; c < G->GetFieldCount(); ++c) std::printf(" |%s", G->TotalText(c).c_str());
    std::printf("\n");
  }
}
#endif

// Text and EditText of every edit of the form, by name; a data grid's cells and totals.
void PrintTexts(TComponent* Root) {
  for (int i = 0; i < Root->ComponentCount(); ++i) {
    TComponent* c = Root->Components(i);
#ifdef FORMVIEW_FAMILY
    if (auto* g = dynamic_cast<qxgrids::TQxCustomDbGrid*>(c)) {
      PrintGrid(g);
      continue;
    }
    if (auto* e = dynamic_cast<qxgrids::TQXEdit*>(c)) {
      std::printf("%s Text=[%s] EditText=[%s]\n", e->Name().c_str(), e->GetText().c_str(), e->EditText().c_str());
      continue;
    }
#endif
    if (auto* e = dynamic_cast<TCustomEdit*>(c))
      std::printf("%s Text=[%s] EditText=[%s]\n", e->Name().c_str(), e->Text().c_str(), e->Text().c_str());
  }
}

// Data sets left in edit or insert state are posted.
void PostDataSets(TComponent* Root) {
  for (int i = 0; i < Root->ComponentCount(); ++i)
    if (auto* d = dynamic_cast<TDataSet*>(Root->Components(i)))
      if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
}

// A component that cannot do its work here (a table without its database) says why and
// the form goes on loading.
struct TReportErrors : TObject {
  void Show(TObject*, Exception* E) { std::fprintf(stderr, "formview: %s\n", E->Message.c_str()); }
};

// The class named on the first line of a form text ("object Name: TClass").
std::string RootClassOf(const std::string& Text) {
  std::string Line = Text.substr(0, Text.find('\n'));
  size_t Colon = Line.find(':');
  if (Colon == std::string::npos) return "";
  std::string Cls = Line.substr(Colon + 1);
  Cls.erase(0, Cls.find_first_not_of(' '));
  return Cls.substr(0, Cls.find_first_of(" \r["));
}

// The loaded form written back as form text, under the class its image named (a plain
// form stood in for it).
bool WriteFormText(TForm* Form, const std::string& RootClass, const std::string& Path) {
  TMemoryStream Image;
  WriteComponentToStream(&Image, Form);
  Image.SetPosition(0);
  TStringStream Text("");
  ObjectBinaryToText(&Image, &Text);
  std::string Out = Text.DataString();
  std::string Written = RootClassOf(Out);
  if (!RootClass.empty() && !Written.empty()) {
    size_t At = Out.find(": " + Written);
    if (At != std::string::npos && At < Out.find('\n')) Out.replace(At + 2, Written.size(), RootClass);
  }
  std::ofstream File(Path, std::ios::binary);
  File << Out;
  return static_cast<bool>(File.flush());
}

} // namespace

int main(int argc, char** argv) {
  std::string input, png, keys, text;
  bool show = false, post = false, texts = false, focus = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc)
      png = argv[++i];
    else if (a == "--text" && i + 1 < argc)
      text = argv[++i];
    else if (a == "--keys" && i + 1 < argc)
      keys = argv[++i];
    else if (a == "--show")
      show = true;
    else if (a == "--post")
      post = true;
    else if (a == "--texts")
      texts = true;
    else if (a == "--focus")
      focus = true;
    else if (!a.empty() && a[0] != '-' && input.empty())
      input = a;
    else
      return Usage();
  }
  if (input.empty()) return Usage();
  if (!show && !getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  InitApplication();
#ifdef FORMVIEW_FAMILY
  // The family's data sets open their tables, and the edits' pictures go through the engine.
  RegisterBDEServer();
  qxhost::LoadEngine();
  // Shown on a display, the form's questions and messages are the system's own dialogs.
  if (show) qxfw::InstallDialogForms();
#endif
  TReportErrors errors;
  Application->OnException = TExceptionEvent::Bind<&TReportErrors::Show>(&errors);

  std::ifstream in(input, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "formview: cannot open %s\n", input.c_str());
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  try {
    // Form text is turned into the binary image first.
    bool binary = bytes.compare(0, 4, "TPF0") == 0 || (!bytes.empty() && uint8_t(bytes[0]) == 0xFF);
    if (!binary) {
      TStringStream source(bytes), image;
      ObjectTextToBinary(&source, &image);
      bytes = image.DataString();
    }
    std::string rootClass;
    {
      TStringStream image(bytes), source("");
      SkipResourceHeader(&image);
      ObjectBinaryToText(&image, &source);
      rootClass = RootClassOf(source.DataString());
    }
    // The image's own form class need not exist: a plain form takes its contents.
    TForm* form = new TForm(Application, 0);
    TStringStream image(bytes);
    ReadComponentRes(&image, form);
    form->Show();
    Application->ProcessMessages();
    if (!keys.empty() || focus) {
      TWinControl* first = form->FindNextControl(nullptr, true, true, false);
      if (first && first->CanFocus()) first->SetFocus();
      Application->ProcessMessages();
    }
    if (!keys.empty()) {
      auto focused = [form]() -> TWinControl* { return form->FocusedControl() ? form->FocusedControl() : form; };
      if (!qx::test::PlayKeys(focused, keys, [] { Application->ProcessMessages(); })) return Usage();
    }
    // Shown on a display: the window stays until it is closed.
    while (show && form->Visible() && !Application->Terminated()) Application->HandleMessage();
    Print(form, 0);
    if (!png.empty()) {
      QImage shot = WidgetOf(form)->grab().toImage();
      if (!shot.save(QString::fromStdString(png), "PNG")) {
        std::fprintf(stderr, "formview: cannot write %s\n", png.c_str());
        return 1;
      }
    }
    if (post) PostDataSets(form);
    if (texts) PrintTexts(form);
    if (!text.empty() && !WriteFormText(form, rootClass, text)) {
      std::fprintf(stderr, "formview: cannot write %s\n", text.c_str());
      return 1;
    }
    form->Free();
  } catch (const Exception& e) {
    std::fprintf(stderr, "formview: %s\n", e.Message.c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "formview: %s\n", e.what());
    return 1;
  }
  DoneApplication();
  return 0;
}
