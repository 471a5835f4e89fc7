// productdesign DIR: QX20's form designer on the form "Main" in design state,
// with a field list over DIR/ORDERS.DBF in a window "Fields"; what the tests
// look at is written to DIR/state.txt every 100 ms.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/session.h"
#include "forms/qxforms.h"
#include "grids/qxedits.h"
#include "qxfw/qxlistbox.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "kit/capboard.h"
#include "product/layermanager.h"
#include "product/layers.h"
#include "product/qxdesigner.h"
#include "ui/forms.h"
#include "ui/timer.h"

namespace {

// Builds a form in design state beside a list of table fields and keeps a text report of where
// things are on screen. main creates the table, then the form and its designer, then the list, and
// stores the last three in these globals. A timer calls TReporter::Tick, which reads them and
// rewrites the report while the application runs. Tick uses the form, designer and list without a
// null check, so they must be set before the timer starts.
std::string gDir;
qxforms::TQXForm* gForm = nullptr;
qxproduct::TQXCustomDesigner* gDesigner = nullptr;
qxfw::TQXListBox* gFields = nullptr;

void WriteWhole(const std::string& File, const std::string& Text) {
  std::string tmp = File + ".tmp";
  {
    // The inner block closes the stream, so the text is written out before the rename puts it
    // under its final name.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << Text;
  }
  std::rename(tmp.c_str(), File.c_str());
}

// Gives one line of tag, screen x, screen y, width and height, such as "list 650 200 150 120".
std::string Place(const char* Tag, TControl* C) {
  TPoint p = C->ClientToScreen({0, 0});
  return std::string(Tag) + " " + std::to_string(p.X) + " " + std::to_string(p.Y) + " " + std::to_string(C->Width()) +
         " " + std::to_string(C->Height()) + "\n";
}

struct TReporter : TObject {
  void Tick(TObject*) {
    std::ostringstream s;
    s << "caption " << gForm->Caption() << "\n";
    // The button line appears only while the board is visible, so a reader of the report must
    // accept its absence. The same holds for the pick line below.
    if (gDesigner->LayerButton && gDesigner->CaptionBoard && gDesigner->CaptionBoard->Visible()) {
      // The board is a window of its own: its place is in screen coordinates.
      TControl* b = gDesigner->LayerButton;
      TControl* board = gDesigner->CaptionBoard;
      s << "button " << board->Left() + b->Left() << " " << board->Top() + b->Top() << " " << b->Width() << " "
        << b->Height() << "\n";
    }
    if (qxproduct::TQXLayers* layers = qxproduct::LayersOf(gDesigner))
      if (qxproduct::TQXLaySimpleForm* pick = layers->PickList()) s << Place("pick", pick->AddBtn);
    s << Place("list", gFields);
    TPoint origin = gForm->GetClientOrigin();
    s << "form " << origin.X << " " << origin.Y << "\n";
    // An edit's Left and Top are relative to its parent, unlike the screen positions above. For an
    // edit directly on the form, add the form line: origin 120,190 and edit 16,24 give 136,214 on
    // screen.
    for (int i = 0; i < gForm->ComponentCount(); ++i)
      if (auto* e = dynamic_cast<qxgrids::TQXEdit*>(gForm->Components(i)))
        s << "edit " << e->Name() << " " << e->Left() << " " << e->Top() << " " << e->Height() << " " << e->DataField()
          << " " << gDesigner->ComponentLayer(e) << "\n";
    WriteWhole(gDir + "/state.txt", s.str());
  }
};

void MakeTable() {
  FreeDatabaseManagers();
  RegisterBDEServer();
  // The configuration file has to be named before Load reads it, and both come before the table is
  // used.
  TEngineConfig::SetConfigFile(gDir + "/engine.cfg");
  ::Session()->Config().Load();
  // This table object only creates the file; it is gone when the function returns, before main
  // opens the table through an object of its own.
  std::unique_ptr<TTable> t(new TTable(nullptr));
  t->SetDatabaseName(gDir);
  t->SetTableName("ORDERS");
  t->FieldDefs()->Add("CODE", ftString, 6);
  t->FieldDefs()->Add("QTY", ftFloat, 0);
  t->FieldDefs()->Add("PAID", ftBoolean, 0);
  t->CreateTable();
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: productdesign DIR\n");
    return 2;
  }
  gDir = argv[1];
  setenv("QT_FONT_DPI", "96", 1);
  QApplication app(argc, argv);
  InitApplication();
  try {
    MakeTable();
    // The cast is unchecked and relies on the class passed in the same call.
    gForm = static_cast<qxforms::TQXForm*>(
        qxfw::TNewRootForm::CreateStored(qxforms::TQXForm::StaticClass(), Application, "Main", 'V', ""));
    gForm->SetCaption("Main");
    gForm->SetBounds(120, 160, 440, 320);
    gDesigner = dynamic_cast<qxproduct::TQXCustomDesigner*>(qxfw::ControllerHooks().DesignerFactory(gForm));
    // The cast yields null if the factory returns another kind of designer. The exception ends in
    // the handler below, with exit code 1.
    if (!gDesigner) throw Exception("no product designer for the form");
    gDesigner->DesignOperations =
        qxfw::TDesignOperation{qxfw::doAdd, qxfw::doDelete, qxfw::doPaste, qxfw::doPopUpMenu, qxfw::doGroup};
    gDesigner->SnapToGrid = false;
    gForm->Show();
    // Design state comes last, once the designer's operations and grid setting are in place and
    // the form is shown.
    qxfw::SetFormState(gForm, qxfw::ssDesign);

    auto* fields = new TForm(Application, 0);
    fields->SetCaption("Fields");
    fields->SetBounds(640, 160, 180, 220);
    auto* table = new TQXTable(fields);
    table->SetName("ORDERS");
    table->SetDatabaseName(gDir);
    table->SetTableName("ORDERS");
    table->Open();
    gFields = new qxfw::TQXListBox(fields);
    gFields->SetParent(fields);
    gFields->SetBounds(10, 10, 150, 120);
    gFields->SetMultiSelect(true);
    // These names must match the fields defined in MakeTable, and the selection loop below counts
    // on there being three.
    for (const char* name : {"CODE", "QTY", "PAID"}) gFields->Items()->Add(name);
    for (int i = 0; i < 3; ++i) gFields->SetSelected(i, true);
    gFields->SetDataSet(table);
    gFields->SetDragMode(dmAutomatic);
    fields->Show();
    qxproduct::ShowLayerManager(true);

    TReporter reporter;
    auto* timer = new TTimer(Application);
    timer->SetInterval(100);
    timer->SetOnTimer(TNotifyEvent::Bind<&TReporter::Tick>(&reporter));
    timer->SetEnabled(true);
    Application->Run();
    // The timer belongs to Application and outlives the reporter, a local of this block. Stopping
    // it here keeps Tick from being called on a destroyed object.
    timer->SetEnabled(false);
  } catch (const Exception& e) {
    std::fprintf(stderr, "productdesign: %s\n", e.Message.c_str());
    return 1;
  }
  DoneApplication();
  return 0;
}
