/*
 * Shows the database container window of a form and keeps at most one such window under watch. The
 * window itself comes from a maker function set from outside; without one, no new window appears.
 * The designer's hook and the component editor of TQXDBModule both end in ShowDatabaseContainer.
 */
#include "product/dbmodule.h"

#include "product/qxdesigner.h"

namespace qxproduct {

// Registered, so stored forms can name it and the designer can make it.
QX_IMPLEMENT_CLASS(TQXDBModule, "DBM")

namespace {

TDatabaseContainerMaker& Maker() {
  // A static inside a function is built on first use, so the maker can be set from another file's
  // static initializer.
  static TDatabaseContainerMaker M;
  return M;
}

// Forgets the window when it is freed (closed by the user, or with the program).
class TContainerWatch : public TComponent {
 public:
  TContainerWatch() : TComponent(nullptr) {}
  void Watch(TForm* W) {
    if (Window) Window->RemoveFreeNotification(this);
    Window = W;
    if (Window) Window->FreeNotification(this);
  }
  TForm* Window = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == Window) Window = nullptr;
  }
};

TContainerWatch& Watch() {
  // Never deleted, so a window freed late in the program's shutdown still has a valid object to
  // notify.
  static TContainerWatch* W = new TContainerWatch;
  return *W;
}

} // namespace

void SetDatabaseContainerMaker(TDatabaseContainerMaker M) { Maker() = std::move(M); }

TForm* DatabaseContainerWindow() { return Watch().Window; }

void ShowDatabaseContainer(TCustomForm* Form) {
  TForm* open = Watch().Window;
  // The open window is reused only if it belongs to the same form; for another form it is freed
  // and made anew. With no open window the cast gives null and the code goes on.
  if (auto* container = dynamic_cast<IDatabaseContainerWindow*>(open);
      container && container->ContainerForm() == Form) {
    open->Show();
    open->BringToFront();
    return;
  }
  // Tested before the old window is freed, so a missing maker does not cost the user the window
  // already open.
  if (!Maker()) return;
  if (open) {
    Watch().Watch(nullptr);
    open->Free();
  }
  TForm* window = Maker()(Application);
  if (!window) return;
  Watch().Watch(window);
  if (auto* container = dynamic_cast<IDatabaseContainerWindow*>(window)) {
    // The form is set first, so that it is known by the time LoadContainer runs.
    container->SetContainerForm(Form);
    container->LoadContainer();
  }
  window->Show();
}

TQXDBModule::TQXDBModule(TComponent* AOwner) : TComponent(AOwner), FModuleOwner(AOwner) {}

void TQXDBMComponentEditor::Edit() {
  auto* module = dynamic_cast<TQXDBModule*>(Component());
  if (module) ShowDatabaseContainer(dynamic_cast<TCustomForm*>(module->ModuleOwner()));
}

namespace {
struct DbModuleInit {
  DbModuleInit() {
    RegisterComponentEditor<TQXDBMComponentEditor>(TQXDBModule::StaticClass());
    // The designer's database button and "menuViewDbModule".
    DatabaseModuleHook() = [](qxforms::TQXCustomForm* Form) { ShowDatabaseContainer(Form); };
  }
} dbModuleInit;
} // namespace

} // namespace qxproduct
