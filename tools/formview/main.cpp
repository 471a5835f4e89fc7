// formview FORM.dfm [--png OUT.png] [--text OUT.dfm]: reads a form image, shows it
// offscreen, writes a PNG of it and the form as it stands after loading as form text.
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

QWidget* WidgetOf(TWinControl* Control);

namespace {

void Print(TControl* c, int depth) {
  std::printf("%*s%s %s %d,%d,%d,%d\n", depth * 2, "", c->ClassName().c_str(), c->Name().c_str(), c->Left(), c->Top(),
              c->Width(), c->Height());
  if (auto w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Print(w->Controls(i), depth + 1);
}

int Usage() {
  std::fprintf(stderr, "usage: formview FORM.dfm [--png OUT.png] [--text OUT.dfm]\n");
  return 2;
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
  std::string input, png, text;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--png" && i + 1 < argc)
      png = argv[++i];
    else if (a == "--text" && i + 1 < argc)
      text = argv[++i];
    else if (!a.empty() && a[0] != '-' && input.empty())
      input = a;
    else
      return Usage();
  }
  if (input.empty()) return Usage();
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  InitApplication();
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
    Print(form, 0);
    if (!png.empty()) {
      QImage shot = WidgetOf(form)->grab().toImage();
      if (!shot.save(QString::fromStdString(png), "PNG")) {
        std::fprintf(stderr, "formview: cannot write %s\n", png.c_str());
        return 1;
      }
    }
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
