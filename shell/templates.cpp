// Templates: the two template form classes, the template list, the Save to
// Template dialog and the Template Manager.
#include "shell/templates.h"

#include <algorithm>
#include <vector>

#include "qxfw/qxformkinds.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/formdescmanager.h"
#include "ui/grids.h"

namespace qxshell {

QX_IMPLEMENT_CLASS(TQXTemplateForm, "QXTemplateForm")
QX_IMPLEMENT_CLASS(TQXTemplateReportForm, "QXTemplateForm")

namespace {

struct TRegistrar {
  TRegistrar() {
    qxfw::RegisterFormKind(TQXTemplateForm::StaticClass(), 'T');
    qxfw::RegisterFormKind(TQXTemplateReportForm::StaticClass(), 'P');
    qxfw::RegisterStateChangeProc(&TemplatesStateChange);
  }
} registrar;

} // namespace

void FillTemplateGrid(TStringGrid* Grid, char TemplateKind) {
  std::vector<std::string> Names;
  TStringList Keys;
  const std::string File = qxfw::GetProjectFileName();
  if (!File.empty() && FileExists(File)) qxfw::ListStoreNames(File, std::string("*") + TemplateKind, &Keys);
  for (int i = 0; i < Keys.Count(); ++i) {
    const std::string Key = Keys.Get(i);
    if (Key.size() >= 2 && Key.back() == TemplateKind) Names.push_back(Key.substr(0, Key.size() - 1));
  }
  std::sort(Names.begin(), Names.end(),
            [](const std::string& A, const std::string& B) { return CompareText(A, B) < 0; });
  Grid->SetRowCount(1);
  Grid->SetCells(0, 0, "");
  Grid->SetCells(1, 0, "");
  Grid->SetRowCount(std::max<int>(1, int(Names.size())));
  for (size_t i = 0; i < Names.size(); ++i) {
    Grid->SetCells(0, int(i), Names[i]);
    Grid->SetCells(1, int(i), GetFormDescription(Names[i], TemplateKind));
  }
  Grid->SetRow(0);
  Grid->SetColWidths(0, Grid->ClientWidth() / 3);
  Grid->SetColWidths(1, std::max(0, Grid->ClientWidth() - Grid->ColWidths(0) - 1));
}

void TemplatesStateChange(uint8_t OldState, uint8_t NewState, int Phase) {
  if (OldState != qxfw::ssDesign || NewState == qxfw::ssDesign || Phase != 0 || !Screen) return;
  std::vector<TCustomForm*> Templates;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* F = Screen->CustomForms(i);
    if (dynamic_cast<TQXTemplateForm*>(F) || dynamic_cast<TQXTemplateReportForm*>(F)) Templates.push_back(F);
  }
  for (TCustomForm* F : Templates) F->Perform(WM_CLOSE, 0, 0);
}

} // namespace qxshell
