// The database module of a designed form (unit DBM): the procedure that shows
// a form's tables, SQL data sets, relations and transactions in the Database
// Container window, and the non-visual TQXDBModule whose component editor
// opens that window from a design surface.
#pragma once

#include <functional>

#include "design/compedit.h" // platform/design
#include "ui/forms.h"        // platform/ui

namespace qxproduct {

// What this unit needs of the Database Container window; the database tools
// make the window (a form that implements this) and register its maker.
class IDatabaseContainerWindow {
 public:
  virtual ~IDatabaseContainerWindow() = default;
  virtual TCustomForm* ContainerForm() const = 0;
  virtual void SetContainerForm(TCustomForm* Form) = 0;
  // Fills the window from its form.
  virtual void LoadContainer() = 0;
};
// Makes the window with the given owner.
using TDatabaseContainerMaker = std::function<TForm*(TComponent* Owner)>;
void SetDatabaseContainerMaker(TDatabaseContainerMaker Maker);

// Shows the container for the form: the open window when it shows that form
// already, else a new one (an open window for another form is freed first).
// Nothing without a registered maker.
void ShowDatabaseContainer(TCustomForm* Form);
// The one open Database Container window; nil when none.
TForm* DatabaseContainerWindow();

class TQXDBModule : public TComponent {
  QX_CLASS(TQXDBModule, TComponent)
  explicit TQXDBModule(TComponent* AOwner);
  // The form that holds the module (the owner at creation).
  TComponent* ModuleOwner() const { return FModuleOwner; }

 private:
  TComponent* FModuleOwner;
};

// Opening the module in the designer shows its form's database container.
class TQXDBMComponentEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

} // namespace qxproduct
