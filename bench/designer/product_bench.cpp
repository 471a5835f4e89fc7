// Timings of QX20's own designer: entering design on a stored form with 1,000
// controls against opening that form from the store in run state, and the
// text search over ten forms of 200 components against a bare walk over the
// same string properties with rtl reflection.
#include <QApplication>
#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "kit/kitstart.h"
#include "product/builder.h"
#include "product/objsearch.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "rtl/typinfo.h"
#include "shell/startup.h"
#include "ui/stdctrls.h"

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point Start) { return std::chrono::duration<double>(Clock::now() - Start).count(); }

// Used for both jobs: the first call names a form the emptied project does not hold yet, the
// second, after SaveDesignedForm, reads the stored one back.
qxfw::TNewRootForm* Open(const std::string& Name) {
  return qxfw::OpenDesignedForm(Name, 'V', false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false,
                                "");
}

// The bare walk: every readable string property of every component, and of
// the persistent objects (no components) its properties hold, compared.
int WalkObject(TObject* Object, const std::string& Wanted) {
  int hits = 0;
  for (PPropInfo p : GetPropList(Object->ClassType(), TTypeKinds{tkString, tkLString, tkWString, tkClass})) {
    // A property without a getter has no value to read, so it is passed over before either branch
    // asks for one.
    if (!p->HasGetter) continue;
    if (p->Kind() != tkClass) {
      // Only the property's text is raised to upper case, so Wanted must come in upper case
      // already: "Ship order" becomes "SHIP ORDER" and holds "SHIP", while "ship" would find
      // nothing.
      if (UpperCase(GetStrProp(Object, p)).find(Wanted) != std::string::npos) ++hits;
      continue;
    }
    // The property's declared class decides, before any object is fetched. References to
    // components are left out: BareWalk reaches the form's components itself, so following
    // references would count them again and could run in circles.
    TClass held = p->PropType()->ClassType;
    if (!held || !held->InheritsFrom(TPersistent::StaticClass()) || held->InheritsFrom(TComponent::StaticClass()))
      continue;
    // A null object adds nothing; a held one is walked in the same way, so its hits count for the
    // component that owns the property.
    if (TObject* o = GetObjectProp(Object, p)) hits += WalkObject(o, Wanted);
  }
  return hits;
}

int BareWalk(const std::vector<qxforms::TQXForm*>& Forms, const std::string& Wanted) {
  int hits = 0;
  for (qxforms::TQXForm* form : Forms)
    for (int k = 0; k < form->ComponentCount(); ++k) hits += WalkObject(form->Components(k), Wanted);
  return hits;
}

// The best of several runs (the machine is shared).
template <class F>
double Best(int Runs, F&& Run) {
  // Starts far above any real run, so the first run replaces it; with Runs at 0 this figure itself
  // would come back.
  double best = 1e9;
  for (int r = 0; r < Runs; ++r) {
    auto start = Clock::now();
    Run();
    best = std::min(best, Seconds(start));
  }
  return best;
}
} // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. It has to precede
  // QApplication, which picks its platform when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitApplication();
  const std::string folder = (std::filesystem::temp_directory_path() / "qxproductbench").string();
  // Forms left by an earlier run would otherwise still be in the store, and "Big" would not start
  // out empty.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  qxshell::SetLibraryFolder(argc > 1 ? argv[1] : QX_BIN_DIR);
  const std::string project = folder + "/BENCH.QXS";
  if (!qxfw::CreateProjectFile(project) || !qxfw::OpenOrCreateProjectFile(project)) {
    std::fprintf(stderr, "no project file (is libholmird.so in %s?)\n", argc > 1 ? argv[1] : QX_BIN_DIR);
    return 1;
  }
  qxkit::StartDesignerKit();

  // ---- A stored form with 1,000 buttons ----
  {
    qxfw::TNewRootForm* form = Open("Big");
    form->SetBounds(0, 0, 1208, 931);
    for (int i = 0; i < 1000; ++i) {
      auto* b = new qxforms::TQXButton(form);
      b->SetName("Button" + std::to_string(i + 1));
      b->SetParent(form);
      // Forty buttons to a row, 25 rows: button 999 falls in column 39, row 24, at left 1135 and
      // top 724, still inside the form's 1208 by 931.
      b->SetBounds(4 + (i % 40) * 29, 4 + (i / 40) * 30, 25, 25);
      b->SetCaption("B" + std::to_string(i + 1));
      // Filed under the button's name, so SetName has to come first.
      qxforms::WriteAdditionalPropertyDef("Big", 'V', b->Name(), "Visible", "", varBoolean, Variant(true),
                                          Variant(false));
    }
    qxfw::SaveDesignedForm(form);
    // The form is freed after saving, so the timed Open below has to build it again from the
    // store.
    form->Free();
  }
  auto start = Clock::now();
  qxfw::TNewRootForm* big = Open("Big");
  double open = Seconds(start);
  Application->SetMainForm(big);
  big->Show();
  auto link = std::make_unique<qxproduct::TQXDesignerLink>();
  // The clock restarts here, which keeps Show and the making of the link out of both figures.
  start = Clock::now();
  qxfw::SetSystemState(qxfw::ssDesign);
  double design = Seconds(start);
  std::printf("open a stored form of 1000 buttons (run)   %8.3f s  (%d components read)\n", open,
              big->ComponentCount());
  // With 0.50 s to open and 0.80 s to enter design this prints 1.60x. The bound is only printed;
  // the exit code does not depend on it.
  std::printf("enter design on it                         %8.3f s  (%.2fx, bound 2x)\n", design, design / open);
  qxfw::SetSystemState(qxfw::ssRun);
  // The application must let go of the form before it is freed, or it would keep a pointer to a
  // dead main form.
  Application->SetMainForm(nullptr);
  big->Free();

  // ---- Ten forms of 200 components, searched ----
  std::vector<qxforms::TQXForm*> forms;
  for (int f = 0; f < 10; ++f) {
    auto* form = new qxforms::TQXForm(Application);
    form->SetStoreName("Search" + std::to_string(f));
    for (int i = 0; i < 200; ++i) {
      auto* b = new qxforms::TQXButton(form);
      b->SetName("Btn" + std::to_string(i));
      b->SetParent(form);
      // Numbers 0, 50, 100 and 150 match, four buttons a form, so 40 captions over the ten forms
      // hold the wanted text.
      b->SetCaption(i % 50 == 0 ? "Ship order" : "Caption " + std::to_string(i));
      b->SetHint("Hint " + std::to_string(i));
    }
    forms.push_back(form);
  }
  qxproduct::FindObjectTextCommand(nullptr);
  qxproduct::TObjSearchFrm* search = qxproduct::ObjSearchWindow();
  search->edtFindText->SetText("ship");
  search->rbInclude->SetChecked(true);
  int hits = 0;
  // The count is assigned, not added up, so seven runs still report the hits of one.
  const double walk = Best(7, [&] { hits = BareWalk(forms, "SHIP"); });
  const double find = Best(7, [&] { search->btnFind->Click(); });
  std::printf("bare walk, 10 forms x 200 components       %8.4f s  (%d hits)\n", walk, hits);
  std::printf("text search over them                      %8.4f s  (%.2fx, bound 2x; %d tree nodes)\n", find,
              find / walk, search->tvResult->Items()->Count());
  search->Free();
  for (qxforms::TQXForm* f : forms) f->Free();
  link.reset();
  qxkit::StopDesignerKit();
  std::filesystem::remove_all(folder);
  return 0;
}
