// What the environment's dialogs share.
#include "shell/dialogparts.h"

#include "shell/startup.h"
#include "ui/forms.h"

namespace qxshell {

int ShowModalWithoutShortCuts(TForm* Dialog) {
  auto ShortCuts = [](bool On) {
    if (DesignerKit().EnableSystemShortCuts) DesignerKit().EnableSystemShortCuts(On);
  };
  ShortCuts(false);
  int Answer;
  try {
    Answer = Dialog->ShowModal();
  } catch (...) {
    ShortCuts(true);
    throw;
  }
  ShortCuts(true);
  return Answer;
}

} // namespace qxshell
