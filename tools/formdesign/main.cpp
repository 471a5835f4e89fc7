// formdesign [--grid N] [--nosnap] [--palette CLASS] FORM OUT: a form on the
// kit's design surface, written back as form text after every change.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/forms.h"
#include "rtl/filer.h"
#include "kit/rtdesign.h"

namespace {

std::string gOut;

// Writes the designed form as form text.
void WriteOut(TComponent* Form) {
  TMemoryStream image;
  WriteComponentToStream(&image, Form);
  image.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&image, &text);
  std::string tmp = gOut + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text.DataString();
  }
  std::rename(tmp.c_str(), gOut.c_str());
}

class THarnessDesigner : public qxkit::TRTDesigner {
 public:
  void SetModified(bool Value) override {
    qxkit::TRTDesigner::SetModified(Value);
    if (Value && Form()) WriteOut(Form());
  }
};

int Usage() {
  std::fprintf(stderr, "usage: formdesign [--grid N] [--nosnap] [--palette CLASS] FORM OUT\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::string input, palette;
  int grid = 8;
  bool snap = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--grid" && i + 1 < argc)
      grid = std::atoi(argv[++i]);
    else if (a == "--nosnap")
      snap = false;
    else if (a == "--palette" && i + 1 < argc)
      palette = argv[++i];
    else if (!a.empty() && a[0] != '-' && input.empty())
      input = a;
    else if (!a.empty() && a[0] != '-' && gOut.empty())
      gOut = a;
    else
      return Usage();
  }
  if (input.empty() || gOut.empty() || grid <= 0) return Usage();
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  InitApplication();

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
