// The tool windows' start: root component of the designer and the interface font.
#include "dbwindow/toolwindow.h"

#include "qxfw/qxenvset.h"
#include "shell/mainwindow.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace qxdbw {

void AnnounceToolWindow(TForm* Form) {
  if (qxshell::TQX20SystemForm* Main = qxshell::QX20SystemForm())
    if (qxshell::IQXDesignerLink* Link = Main->QXBuilder1()) Link->AddRootComponent(Form);
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Form->Font()->SetName(Env->SysFont().GetName());
    Form->Font()->SetCharset(Env->SysFont().GetCharset());
  }
}

void PopUpControlMenu(TControl* Control, TPopupMenu* Menu, TPoint ClientPos) {
  if (!Menu) return;
  Menu->PopupComponent = Control;
  const TPoint At = Control->ClientToScreen(ClientPos);
  Menu->Popup(At.X, At.Y);
}

} // namespace qxdbw
