// What the environment's dialogs share.
#include "shell/dialogparts.h"

#include <algorithm>

#include "shell/startup.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/grids.h"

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

int ShowModalAndFree(TForm* Dialog) {
  int Answer;
  try {
    Answer = ShowModalWithoutShortCuts(Dialog);
  } catch (...) {
    Dialog->Free();
    throw;
  }
  Dialog->Free();
  return Answer;
}

std::string ChooseIniFile(TComponent* Owner, const std::string& Title, bool ForSave) {
  auto Run = [&](TOpenDialog& Dialog) {
    Dialog.SetTitle(Title);
    Dialog.SetFilter("INI File|*.ini|All File|*.*");
    Dialog.SetDefaultExt("INI");
    Dialog.Options.Include(ForSave ? ofOverwritePrompt : ofFileMustExist);
    return Dialog.Execute() ? Dialog.GetFileName() : std::string();
  };
  if (ForSave) {
    TSaveDialog Dialog(Owner);
    return Run(Dialog);
  }
  TOpenDialog Dialog(Owner);
  return Run(Dialog);
}

void FitTwoColumns(TCustomGrid* Grid) {
  const int Width = Grid->ClientWidth();
  Grid->SetColWidths(0, std::max(0, std::min(Grid->ColWidths(0), Width - 3)));
  Grid->SetColWidths(1, std::max(0, Width - Grid->ColWidths(0) - 1));
}

} // namespace qxshell
