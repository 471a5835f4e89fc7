// What the environment's dialogs share.
#include "shell/dialogparts.h"

#include <algorithm>

#include "qxfw/qxlayout.h"
#include "shell/startup.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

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

TStringGrid* MakeManagerGrid(TWinControl* Parent, TComponent* Owner, const TManagerGridEvents& Events) {
  TStringGrid* Grid = MakeControl<TStringGrid>(Parent, Owner, "Grid");
  Grid->SetAlign(alClient);
  Grid->SetColCount(2);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(1);
  Grid->SetRowCount(2);
  Grid->SetDefaultRowHeight(20);
  Grid->SetScrollBars(ssVertical);
  Grid->SetOptions(DefaultGridOptions() - TGridOptions{goRangeSelect} + TGridOptions{goEditing});
  Grid->OnSelectCell = Events.SelectCell;
  Grid->OnExit = Events.Exit;
  Grid->OnKeyDown = Events.KeyDown;
  Grid->OnDrawCell = Events.DrawCell;
  return Grid;
}

TManagerButtons MakeManagerButtons(TWinControl* Panel, TComponent* Owner, const std::array<std::string, 5>& Captions,
                                   TNotifyEvent OnSave, TNotifyEvent OnImport, TNotifyEvent OnExport,
                                   TNotifyEvent OnReset) {
  static const char* const kNames[] = {"btnSave", "btnCancel", "btnImport", "btnExport", "btnReset"};
  TManagerButtons Buttons{};
  for (size_t I = 0; I < Buttons.size(); ++I) {
    Buttons[I] = MakeControl<TButton>(Panel, Owner, kNames[I]);
    Buttons[I]->SetCaption(Captions[I]);
  }
  Buttons[1]->SetCancel(true);
  Buttons[1]->SetModalResult(mrCancel);
  Buttons[0]->OnClick = OnSave;
  Buttons[2]->OnClick = OnImport;
  Buttons[3]->OnClick = OnExport;
  Buttons[4]->OnClick = OnReset;
  TControl* Controls[] = {Buttons[0], Buttons[1], Buttons[2], Buttons[3], Buttons[4]};
  qxfw::SameSizeButtons(Controls);
  return Buttons;
}

} // namespace qxshell
