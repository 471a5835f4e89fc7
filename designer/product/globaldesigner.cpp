// The designer of global forms and what it hides with a hidden global form.
#include "product/globaldesigner.h"

#include "kit/capboard.h"
#include "product/dbmodule.h"
#include "qxfw/qxsystem.h"
#include "shell/globalform.h"

namespace qxproduct {

QX_IMPLEMENT_CLASS(TQXGlobalDesigner, "QXGlobalForm")

namespace {

void HideDesignWindows(TCustomForm* Form) {
  if (TQXCustomDesigner* D = ProductDesignerOf(Form))
    if (D->CaptionBoard) D->CaptionBoard->SetVisible(false);
  if (TForm* Container = DatabaseContainerWindow())
    if (auto* W = dynamic_cast<IDatabaseContainerWindow*>(Container); W && W->ContainerForm() == Form)
      Container->SetVisible(false);
}

struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormDesignerClass(qxshell::TQXGlobalForm::StaticClass(), TQXGlobalDesigner::StaticClass());
    qxshell::GlobalFormHooks().HideDesignWindows = HideDesignWindows;
  }
} registrar;

} // namespace

} // namespace qxproduct
