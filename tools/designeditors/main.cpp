// designeditors DIALOG [FILE...]: shows one of the family's design-time dialogs
// modally on the display, as its editor opens it, with sample content:
//   filter  the "Filter Editor" on three filters
//   attach  the "Attach Files" dialog listing the FILEs
//   trans   the "TransLang Dialog" of a translation component on a form with
//           a button and a label, after Add All
//   picture the "Picture Editor" on the picture FILE
//   listitems, treeitems  the items editors of a list view and a tree view with
//           two items (the first with two sub-items or child nodes)
//   imagelist  the image list's editor on a 16 by 16 list holding the FILEs
//   batchmove  the "BatchMove Component Editor" of a batch mover on a form
// Ends when the dialog closes; exit status 2 for an unknown DIALOG.
// designeditors papers PRINTER: a report form's DefaultPrinter set to PRINTER
// through its editor, then one line per paper its DefaultPaperSize offers:
// the code the editor stores for it, width and height (1/10 mm) and the name;
// last "A4 <name shown for code 9>".
#include <QApplication>
#include <cstdio>
#include <string>

#include "design/propedit.h"
#include "forms/qxforms.h"
#include "forms/translng.h"
#include "controls/qxlistview.h"
#include "data/qxbde.h"
#include "controls/qxtreeview.h"
#include "forms/qximagelist.h"
#include "grids/qxbatchmove.h"
#include "integration/attachfilesedit.h"
#include "integration/batchmoveeditor.h"
#include "integration/imagelisteditor.h"
#include "integration/itemseditors.h"
#include "integration/pictureeditors.h"
#include "integration/filteredit.h"
#include "integration/printeredit.h"
#include "integration/transedit.h"
#include "reports/repform.h"
#include "ui/printers.h"
#include "ui/image.h"
#include "ui/listview.h"
#include "ui/stdctrls.h"
#include "ui/treeview.h"

namespace {

// The translated texts are collected only on a form being designed.
struct TSampleDesigner : IDesignerHook {
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
};

int ShowTranslation() {
  TSampleDesigner designer;
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Orders");
  form->SetDesigner(&designer);
  auto* button = new TButton(form);
  button->SetName("SaveButton");
  button->SetCaption("Save");
  button->SetHint("Saves the order");
  auto* label = new TLabel(form);
  label->SetName("CustomerLabel");
  label->SetCaption("Customer");
  auto* tranLang = new qxforms::TQXTranLang(form);
  tranLang->SetName("TranLang1");
  for (TComponent* c : {static_cast<TComponent*>(button), static_cast<TComponent*>(label)})
    tranLang->SaveObjects()->AddObject(c);
  qxintegration::ShowTranslationEditor(tranLang);
  form->SetDesigner(nullptr);
  form->Free();
  return 0;
}

int ListPapers(const std::string& PrinterName) {
  qxreports::TQXReportForm* report = qxreports::NewReportForm("PAPERS", true);
  qxintegration::TPrinterEditor printer(1);
  printer.SetPropEntry(0, report, GetPropInfo(report, "DefaultPrinter"));
  printer.SetValue(PrinterName);
  if (Printer()->PrinterName() != PrinterName) {
    std::fprintf(stderr, "no printer %s\n", PrinterName.c_str());
    return 1;
  }
  qxintegration::TPaperSizeEditor paper(1);
  paper.SetPropEntry(0, report, GetPropInfo(report, "DefaultPaperSize"));
  paper.Initialize();
  std::vector<std::string> names;
  paper.GetValues([&](const std::string& Name) { names.push_back(Name); });
  for (const std::string& name : names) {
    paper.SetValue(name);
    TPaperInfo info;
    PaperFromCode(report->DefaultPaperSize(), info);
    std::printf("%d\t%d\t%d\t%s\n", report->DefaultPaperSize(), info.Width, info.Height, name.c_str());
  }
  report->SetDefaultPaperSize(9);
  std::printf("A4 %s\n", paper.GetValue().c_str());
  report->Free();
  return 0;
}

// The family's editors of a component, as a double click on it opens them.
int ShowComponentEditor(const std::string& Which, int argc, char** argv) {
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Orders");
  if (Which == "listitems") {
    auto* view = new qxcontrols::TQXListView(form);
    TListItem* a = view->Items()->Add();
    a->SetCaption("Apples");
    a->SubItems()->Add("red");
    a->SubItems()->Add("12");
    view->Items()->Add()->SetCaption("Pears");
    qxintegration::TQXCEListView(view, nullptr).Edit();
  } else if (Which == "treeitems") {
    auto* view = new qxcontrols::TQXTreeView(form);
    TTreeNode* fruit = view->Items()->Add(nullptr, "Fruit");
    view->Items()->AddChild(fruit, "Apple");
    view->Items()->AddChild(fruit, "Pear");
    view->Items()->Add(nullptr, "Vegetables");
    qxintegration::TQXCETreeView(view, nullptr).Edit();
  } else if (Which == "imagelist") {
    auto* list = new qxforms::TQXImageList(form);
    list->SetName("ImageList1");
    list->SetWidth(16);
    list->SetHeight(16);
    for (int i = 2; i < argc; ++i) {
      TPicture picture;
      picture.LoadFromFile(argv[i]);
      list->AddMasked(picture.Bitmap(), clNone);
    }
    qxintegration::TQXImageListEditor(list, nullptr).Edit();
  } else {
    RegisterBDEServer(); // the database names come from the default server
    auto* mover = new qxgrids::TQXBatchMove(form);
    mover->SetName("BatchMove1");
    qxintegration::TQXBatchMoveComponentEditor(mover, nullptr).Edit();
  }
  form->Free();
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitApplication();
  const std::string which = argc > 1 ? argv[1] : "";
  if (which == "filter") {
    auto* dialog = new qxintegration::TQXFilterEditor(Application);
    dialog->SetFilterText("Text files (*.txt)|*.txt|Pictures|*.bmp;*.ico;*.jpg|All files (*.*)|*.*");
    dialog->ShowModal();
    std::printf("%s\n", dialog->GetFilterText().c_str());
    dialog->Free();
    return 0;
  }
  if (which == "attach") {
    auto* dialog = new qxintegration::TAttachFilesEditor(Application);
    TStringList files;
    for (int i = 2; i < argc; ++i) files.Add(argv[i]);
    dialog->SetFiles(&files);
    dialog->ShowModal();
    dialog->Free();
    return 0;
  }
  if (which == "trans") return ShowTranslation();
  if (which == "picture" && argc > 2) {
    TImage image(nullptr);
    image.Picture()->LoadFromFile(argv[2]);
    qxintegration::TQXImageProperty editor(1);
    editor.SetPropEntry(0, &image, GetPropInfo(&image, "Picture"));
    editor.Initialize();
    editor.Edit();
    return 0;
  }
  if (which == "listitems" || which == "treeitems" || which == "imagelist" || which == "batchmove")
    return ShowComponentEditor(which, argc, argv);
  if (which == "papers" && argc > 2) return ListPapers(argv[2]);
  std::fprintf(stderr,
               "usage: designeditors filter|attach|trans|picture|listitems|treeitems|imagelist|batchmove [FILE...] | "
               "papers PRINTER\n");
  return 2;
}
