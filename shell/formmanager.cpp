// The form, report and global form managers.
#include "shell/formmanager.h"

#include <algorithm>
#include <numeric>

#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "shell/dialogparts.h"
#include "shell/formdescmanager.h"
#include "shell/globalform.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxshell {

QX_IMPLEMENT_CLASS(TQXFormMan, "QXFormMan")

bool AskBeforeDelete = true;

namespace {

void Rows(const qxfw::TAddMessageRow& add) {
  add(0, "CaptionForm", "Form Manager");
  add(1, "CaptionReport", "Report Manager");
  add(2, "capOpen", "&Open");
  add(3, "capDelete", "&Delete");
  add(4, "CaptionGlobalForm", "Global Form Manager");
  add(5, "capView", "&View");
}
const qxfw::TMessageSectionRegistrar regFormManager("FormManager", kFormManagerSection, Rows);

bool MultiUser() {
  qxfw::TPrjOptionsMan* Options = qxfw::GetProjectOptions();
  return Options && Options->EnableMultiUser;
}

qxforms::TQXCustomForm* OpenDesigned(const std::string& Name, char Kind) {
  auto* F = dynamic_cast<qxforms::TQXCustomForm*>(qxfw::FindOpenFormByName(Name));
  return F && F->Kind() == Kind ? F : nullptr;
}

struct CommandsInit {
  CommandsInit() {
    qxfw::RegisterMenuCommand("menuViewFormList", "", [](TObject*) { ShowFormManager('V'); });
    qxfw::RegisterMenuCommand("menuViewReportList", "", [](TObject*) { ShowFormManager('R'); });
    qxfw::RegisterMenuCommand("menuViewGlobalList", "", [](TObject*) { ShowFormManager('G'); });
  }
} commandsInit;

} // namespace

TQXFormMan::TQXFormMan(TComponent* AOwner, char Kind) : TForm(AOwner, 0), FKind(Kind) {
  SetPosition(poScreenCenter);
  SetBorderIcons({biSystemMenu});
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) {
    Font()->SetName(Env->SysFont().GetName());
    Font()->SetCharset(Env->SysFont().GetCharset());
  }
  ButtonPanel = MakeControl<TPanel>(this, this, "ButtonPanel");
  ButtonPanel->SetCaption("");
  ButtonPanel->SetAlign(alBottom);
  GridPanel = MakeControl<TPanel>(this, this, "GridPanel");
  GridPanel->SetCaption("");
  GridPanel->SetAlign(alClient);
  Grid = MakeControl<TStringGrid>(GridPanel, this, "Grid");
  Grid->SetColCount(2);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetRowCount(1);
  Grid->SetColWidths(0, 16);
  Grid->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goRowSelect});
  Grid->OnDblClick = TNotifyEvent::Bind<&TQXFormMan::OpenClick>(this);
  Open = MakeControl<TButton>(ButtonPanel, this, "Open");
  Open->SetCaption(qxfw::MsgText(kFormManagerSection, 2));
  Open->OnClick = TNotifyEvent::Bind<&TQXFormMan::OpenClick>(this);
  View = MakeControl<TButton>(ButtonPanel, this, "View");
  View->SetCaption(qxfw::MsgText(kFormManagerSection, 5));
  View->OnClick = TNotifyEvent::Bind<&TQXFormMan::ViewClick>(this);
  Delete = MakeControl<TButton>(ButtonPanel, this, "Delete");
  Delete->SetCaption(qxfw::MsgText(kFormManagerSection, 3));
  Delete->OnClick = TNotifyEvent::Bind<&TQXFormMan::DeleteClick>(this);
  TControl* Buttons[] = {Open, View, Delete};
  qxfw::SameSizeButtons(Buttons);
  View->SetEnabled(MultiUser());
  SetClientWidth(std::max(300, 3 * Open->Width() + 40));
  SetClientHeight(300);
  BuildList();
  Relayout();
}

void TQXFormMan::BuildList() {
  struct Line {
    std::string Name, Text;
    int Mark;
  };
  std::vector<Line> Items;
  TStringList Keys;
  const std::string File = qxfw::GetProjectFileName();
  if (!File.empty() && FileExists(File)) qxfw::ListStoreNames(File, std::string("*") + FKind, &Keys);
  for (int i = 0; i < Keys.Count(); ++i) {
    const std::string Key = Keys.Get(i);
    if (Key.size() < 2 || Key.back() != FKind) continue;
    const std::string Name = Key.substr(0, Key.size() - 1);
    Items.push_back({Name, Name + ":" + DateTimeToStr(GetFormDateTime(UpperCase(Name), FKind)), fmStored});
  }
  if (Screen)
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
      auto* F = dynamic_cast<qxforms::TQXCustomForm*>(Screen->CustomForms(i));
      if (!F || F->Kind() != FKind) continue;
      const bool Hidden = dynamic_cast<TQXGlobalForm*>(F) && !F->Visible();
      auto It =
          std::find_if(Items.begin(), Items.end(), [&](const Line& L) { return SameText(L.Name, F->StoreName()); });
      if (It != Items.end())
        It->Mark += Hidden ? fmHiddenGlobal : fmOpen;
      else if (Hidden)
        Items.push_back({F->StoreName(), F->StoreName(), fmStored});
      else
        Items.push_back({F->StoreName(), F->StoreName() + ":" + DateTimeToStr(Now()), fmOpen});
    }
  std::stable_sort(Items.begin(), Items.end(),
                   [](const Line& A, const Line& B) { return CompareText(A.Text, B.Text) < 0; });
  FLines.clear();
  FMarks.clear();
  for (const Line& L : Items) {
    FLines.push_back(L.Text);
    FMarks.push_back(L.Mark);
  }
  Grid->SetRowCount(1);
  Grid->SetCells(0, 0, "");
  Grid->SetCells(1, 0, "");
  Grid->SetRowCount(std::max<int>(1, int(FLines.size())));
  for (size_t i = 0; i < FLines.size(); ++i) {
    Grid->SetCells(0, int(i), FMarks[i] & fmOpen ? "*" : "");
    Grid->SetCells(1, int(i), FLines[i]);
  }
  Grid->SetRow(0);
  Grid->Invalidate();
}

std::string TQXFormMan::SelectedName() const {
  const int Row = Grid->Row();
  if (Row < 0 || Row >= int(FLines.size())) return "";
  const std::string& Text = FLines[size_t(Row)];
  return Text.substr(0, Text.find(':'));
}

void TQXFormMan::OpenClick(TObject*) {
  FPendingOpen = SelectedName();
  FPendingForEdit = true;
  if (!FPendingOpen.empty()) SetModalResult(mrOk);
}

void TQXFormMan::ViewClick(TObject*) {
  FPendingOpen = SelectedName();
  FPendingForEdit = false;
  if (!FPendingOpen.empty()) SetModalResult(mrOk);
}

void TQXFormMan::DeleteClick(TObject*) {
  const std::string Name = SelectedName();
  if (Name.empty()) return;
  if (AskBeforeDelete &&
      !qxfw::ShowConfirmEx(Caption(), "Are you sure to delete this form?", qxfw::ikQuestion, AskBeforeDelete, -1, -1))
    return;
  DeleteFromManager(Name, FKind);
  BuildList();
  Grid->Repaint();
}

void TQXFormMan::Resize() {
  TForm::Resize();
  if (Delete) Relayout();
}

void TQXFormMan::Relayout() {
  ButtonPanel->SetHeight(Open->Height() + 10);
  Grid->SetBounds(10, 5, GridPanel->ClientWidth() - 20, GridPanel->ClientHeight() - 10);
  Grid->SetColWidths(1, std::max(0, Grid->ClientWidth() - Grid->ColWidths(0) - 1));
  const int Gap = (ButtonPanel->ClientWidth() - 3 * Open->Width()) / 4;
  Open->SetBounds(Gap, 5, Open->Width(), Open->Height());
  View->SetBounds(Open->Left() + Open->Width() + Gap, 5, View->Width(), View->Height());
  Delete->SetBounds(View->Left() + View->Width() + Gap, 5, Delete->Width(), Delete->Height());
}

void ShowFormManager(char Kind) {
  InitApplication();
  auto* Dialog = new TQXFormMan(Application, Kind);
  const int Caption = Kind == 'R' ? 1 : Kind == 'G' ? 4 : 0;
  Dialog->SetCaption(qxfw::MsgText(kFormManagerSection, Caption));
  std::string Name;
  bool ForEdit = true;
  try {
    if (Dialog->ShowModal() == mrOk) Name = Dialog->PendingOpen(ForEdit);
  } catch (...) {
    Dialog->Free();
    throw;
  }
  Dialog->Free();
  // A form shown while the modal loop still ran could be hidden again as the
  // loop ended: the form opens once the dialog is gone.
  if (!Name.empty()) OpenFromManager(Name, Kind, ForEdit);
}

void OpenFromManager(const std::string& Name, char Kind, bool ForEdit) {
  const bool Multi = MultiUser();
  if (Multi) qxfw::ReloadFormMultiUserSettings();
  qxforms::TQXCustomForm* Before = OpenDesigned(Name, Kind);
  const bool WasOpenEditable = Before && !Before->MultiUserMark;
  const bool IsFree = qxfw::GetFormMultiUser(Name, Kind);
  if (ForEdit && !IsFree &&
      !qxfw::ShowConfirm(Application->Title(), "Sorry,Somebody is modifying this form now! Open it Readonly?",
                         qxfw::ikQuestion))
    return;
  qxfw::TNewRootForm* Opened =
      qxfw::NewDesignedForm(Name, Kind, true, "", false, true, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  auto* Form = dynamic_cast<qxforms::TQXCustomForm*>(Opened);
  if (!Form || !Multi) return;
  if (IsFree && ForEdit) {
    qxfw::SetFormMultiUser(Name, Kind, false);
    qxfw::SaveFormMultiUserSettings();
    Form->MultiUserMark = false;
    return;
  }
  if (ForEdit) {
    qxfw::ShowError("Sorry, Someone is modifying this form now.");
  } else if (WasOpenEditable) {
    qxfw::SetFormMultiUser(Name, Kind, true);
    qxfw::SaveFormMultiUserSettings();
  }
  Form->MultiUserMark = true;
}

bool DeleteFromManager(const std::string& Name, char Kind) {
  if (MultiUser()) {
    qxfw::ReloadFormMultiUserSettings();
    qxforms::TQXCustomForm* Open = OpenDesigned(Name, Kind);
    const bool HeldHere = Open && !Open->MultiUserMark;
    if (!qxfw::GetFormMultiUser(Name, Kind) && !HeldHere) {
      qxfw::ShowError("Another Programmer is dealing this form, so you can't delete this form");
      return false;
    }
  }
  qxfw::CloseDesignedForm(Name, Kind, true);
  return true;
}

} // namespace qxshell
