// TQXFileSel and TQXEditorPanel: the self-laid-out file chooser with its OK
// checks and history, and the command language's hidden editor panel.
#include "forms/qxeditor.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "forms/qxhtkey.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace fs = std::filesystem;

namespace qxforms {

namespace {
void Rows(const qxfw::TAddMessageRow& add) {
  add(1, "capFileName", "FileName:");
  add(2, "capDirectory", "Directory:");
  add(3, "capDriverName", "Drive:");
  add(4, "capFileModeList", "FileModeList:");
  add(5, "capHelp", "Help");
  add(6, "msgCanNotNewFile", "Can't New This File");
  add(7, "msgCanNotOpenFile", "Can't Open This File");
  add(8, "msgCanNotSaveFile", "Can't Save This File");
  add(9, "msgCanNotSaveAsFile", "Can't Save As This File");
  add(10, "capOk", "Ok");
  add(11, "capCancel", "Cancel");
}
const qxfw::TMessageSectionRegistrar regEditor("QXEditor", kEditorSection, Rows);

std::string SectionText(int Id) {
  std::string text;
  qxfw::GetMessageText(kEditorSection, Id, text);
  return text;
}

std::string CurrentFolder() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string("/") : p.string();
}

// The mount points of the system, the root first: they stand where drives were.
std::vector<std::string> MountPoints() {
  std::vector<std::string> points{"/"};
  std::ifstream mounts("/proc/self/mounts");
  std::string device, point, rest;
  while (mounts >> device >> point && std::getline(mounts, rest)) {
    if (point.rfind("/proc", 0) == 0 || point.rfind("/sys", 0) == 0 || point.rfind("/dev", 0) == 0 ||
        point.rfind("/run", 0) == 0)
      continue;
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  return points;
}

bool MatchesAnyMask(const std::string& Name, const std::string& Masks) {
  size_t start = 0;
  while (start <= Masks.size()) {
    size_t end = Masks.find(';', start);
    if (end == std::string::npos) end = Masks.size();
    std::string mask = Trim(Masks.substr(start, end - start));
    if (mask == "*.*") mask = "*";
    if (!mask.empty() && fnmatch(mask.c_str(), Name.c_str(), FNM_CASEFOLD) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool ShortCutAnswer(TControl* Control, TShortCut Own, TShortCut ShortCut, int Mode) {
  if (Mode == scmExclusive) return false;
  if (ShortCut != Own || !Control->Enabled()) return false;
  if (Mode == scmAct) Control->Click();
  return true;
}
} // namespace

// ---- TQXFileSel ---------------------------------------------------------------------------------

TQXFileSel::TQXFileSel(TComponent* AOwner)
    : TCustomControl(AOwner), FInit(new qxhost::TQXMacroObject(this)), FOut(new qxhost::TQXMacroObject(this)) {
  for (auto& m : FButtonExpr) m = new qxhost::TQXMacroObject(this);
  FWidth = 430;
  FHeight = 280;
  FVisible = false;
  SetShowHint(true);
  auto label = [this](int id) {
    auto* l = new TLabel(this);
    l->SetCaption(SectionText(id));
    l->SetParent(this);
    l->OnClick = TNotifyEvent::Bind<&TQXFileSel::PartClick>(this);
    return l;
  };
  FNameCaption = label(1);
  FNameBox = new TComboBox(this);
  FNameBox->SetParent(this);
  FNameBox->OnClick = TNotifyEvent::Bind<&TQXFileSel::PartClick>(this);
  FNameBox->OnKeyDown = TKeyEvent::Bind<&TQXFileSel::NameKeyDown>(this);
  FFileList = new TListBox(this);
  FFileList->SetParent(this);
  FFileList->OnClick = TNotifyEvent::Bind<&TQXFileSel::FileClick>(this);
  FFileList->OnDblClick = TNotifyEvent::Bind<&TQXFileSel::FileDblClick>(this);
  FTypeCaption = label(4);
  FFilterBox = new TComboBox(this);
  FFilterBox->SetStyle(csDropDownList);
  FFilterBox->SetParent(this);
  FFilterBox->OnChange = TNotifyEvent::Bind<&TQXFileSel::FilterChange>(this);
  FDirCaption = label(2);
  FDirPath = label(2);
  FDirPath->SetCaption("");
  FDirList = new TListBox(this);
  FDirList->SetParent(this);
  FDirList->OnClick = TNotifyEvent::Bind<&TQXFileSel::PartClick>(this);
  FDirList->OnDblClick = TNotifyEvent::Bind<&TQXFileSel::DirDblClick>(this);
  FDriveCaption = label(3);
  FDriveBox = new TComboBox(this);
  FDriveBox->SetStyle(csDropDownList);
  FDriveBox->SetParent(this);
  FDriveBox->OnChange = TNotifyEvent::Bind<&TQXFileSel::DriveChange>(this);
  const int captions[] = {10, 11, 5};
  const TNotifyEvent clicks[] = {TNotifyEvent::Bind<&TQXFileSel::OkClick>(this),
                                 TNotifyEvent::Bind<&TQXFileSel::CancelClick>(this),
                                 TNotifyEvent::Bind<&TQXFileSel::HelpClick>(this)};
  for (size_t i = 0; i < 3; ++i) {
    auto* b = new TButton(this);
    b->SetBounds(0, 0, 80, 30);
    b->SetCaption(SectionText(captions[i]));
    b->OnClick = clicks[i];
    b->SetParent(this);
    FButtons[i] = b;
  }
  FButtons[0]->SetModalResult(mrOk);
  FButtons[1]->SetModalResult(mrCancel);
  SetFilter("All files (*.*)|*.*");
  FillDrives();
  FDirectory = CurrentFolder();
  ReadFolder();
  Layout();
}

TQXFileSel::~TQXFileSel() {
  if (FShortCut) UnregisterShortCuts(this);
  delete FInit;
  delete FOut;
  for (auto* m : FButtonExpr) delete m;
}

std::string TQXFileSel::FileName() const {
  const std::string name = FNameBox->GetText();
  if (name.empty()) return {};
  std::string dir = FDirectory;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + name;
}

void TQXFileSel::SetFileName(const std::string& V) {
  const std::string name = Trim(V);
  const std::string savedDir = FDirectory, savedMask = FMask, savedText = FNameBox->GetText();
  try {
    fs::path p(name);
    std::string folder = p.parent_path().string();
    std::string leaf = p.filename().string();
    if (!folder.empty()) {
      fs::path full = fs::path(folder).is_absolute() ? fs::path(folder) : fs::path(FDirectory) / folder;
      std::error_code ec;
      if (!fs::is_directory(full, ec)) throw EInOutError("Invalid path");
      FDirectory = fs::weakly_canonical(full, ec).string();
    }
    // A name with wildcards is a mask for the list.
    if (leaf.find_first_of("*?") != std::string::npos) {
      FMask = leaf;
      leaf.clear();
    }
    FNameBox->SetComboText(leaf);
    ReadFolder();
  } catch (const std::exception&) {
    FDirectory = savedDir;
    FMask = savedMask;
    FNameBox->SetComboText(savedText);
    ReadFolder();
  }
}

void TQXFileSel::SetDirectory(const std::string& V) {
  if (V == FDirectory) return;
  std::error_code ec;
  if (!V.empty() && fs::is_directory(V, ec)) {
    FDirectory = fs::weakly_canonical(V, ec).string();
  } else {
    if (!V.empty()) qxfw::ShowMessageKind("", "Invalid path: " + V, qxfw::ikError);
    FDirectory = CurrentFolder();
  }
  ReadFolder();
}

std::string TQXFileSel::Drive() const {
  std::string best = "/";
  for (int i = 0; i < FDriveBox->Items()->Count(); ++i) {
    const std::string point = FDriveBox->Items()->Get(i);
    if (point.size() > best.size() && (FDirectory == point || FDirectory.rfind(point + "/", 0) == 0)) best = point;
  }
  return best;
}

void TQXFileSel::SetFilter(const std::string& V) {
  if (V == FFilter) return;
  FFilter = V;
  FFilterBox->Items()->Clear();
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= V.size()) {
    size_t end = V.find('|', start);
    if (end == std::string::npos) end = V.size();
    parts.push_back(V.substr(start, end - start));
    start = end + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) FFilterBox->Items()->Add(parts[i]);
  FMask = parts.size() >= 2 ? parts[1] : "*";
  if (FFilterBox->Items()->Count()) FFilterBox->SetItemIndex(0);
  ReadFolder();
}

void TQXFileSel::FilterChange(TObject*) {
  const int index = FFilterBox->ItemIndex();
  size_t start = 0;
  for (int pipe = 0; pipe < index * 2 + 1 && start != std::string::npos; ++pipe) {
    start = FFilter.find('|', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos) return;
  FMask = FFilter.substr(start, FFilter.find('|', start) - start);
  ReadFolder();
}

bool TQXFileSel::FileExist() const {
  const std::string name = FileName();
  std::error_code ec;
  return !name.empty() && fs::is_regular_file(name, ec);
}

void TQXFileSel::FillDrives() {
  FDriveBox->Items()->Clear();
  for (const std::string& p : MountPoints()) FDriveBox->Items()->Add(p);
}

void TQXFileSel::ReadFolder() {
  std::vector<std::string> files, folders;
  std::error_code ec;
  for (fs::directory_iterator it(FDirectory, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (it->is_directory(kind))
      folders.push_back(name);
    else if (MatchesAnyMask(name, FMask))
      files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  FFileList->Items()->Clear();
  for (const std::string& f : files) FFileList->Items()->Add(f);
  FDirList->Items()->Clear();
  if (FDirectory != "/") FDirList->Items()->Add("..");
  for (const std::string& f : folders) FDirList->Items()->Add(f);
  FDirPath->SetCaption(FDirectory);
  const int drive = FDriveBox->Items()->IndexOf(Drive());
  if (drive != FDriveBox->ItemIndex()) FDriveBox->SetItemIndex(drive);
  if (OnChange) OnChange(this);
}

void TQXFileSel::DirDblClick(TObject*) {
  const int i = FDirList->ItemIndex();
  if (i < 0) return;
  fs::path next = fs::path(FDirectory) / FDirList->Items()->Get(i);
  SetDirectory(fs::weakly_canonical(next).string());
}

void TQXFileSel::DriveChange(TObject* Sender) {
  const int i = FDriveBox->ItemIndex();
  if (i >= 0) SetDirectory(FDriveBox->Items()->Get(i));
  PartClick(Sender);
}

void TQXFileSel::PartClick(TObject*) {
  if (OnClick) OnClick(this);
}

void TQXFileSel::FileClick(TObject*) {
  const int i = FFileList->ItemIndex();
  if (i >= 0) FNameBox->SetComboText(FFileList->Items()->Get(i));
}

void TQXFileSel::FileDblClick(TObject*) { FButtons[0]->Click(); }

void TQXFileSel::NameKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_RETURN) FButtons[0]->Click();
}

void TQXFileSel::Resize() {
  TCustomControl::Resize();
  Layout();
}

void TQXFileSel::Layout() {
  const int cw = ClientWidth(), ch = ClientHeight();
  int b = FButtons[0]->Width();
  int w = (cw - (b + 40)) / 2;
  const int narrow = w < 80 ? 60 : b == 60 ? 80 : b;
  if (narrow != b) {
    for (TButton* button : FButtons) button->SetBounds(button->Left(), button->Top(), narrow, button->Height());
    b = narrow;
    w = (cw - (b + 40)) / 2;
  }
  FNameCaption->SetBounds(8, 8, w, FNameCaption->Height());
  FNameBox->SetBounds(8, FNameCaption->Top() + FNameCaption->Height() + 8, w, FNameBox->Height());
  int listHeight =
      ch - (FNameCaption->Height() + FNameBox->Height() + FTypeCaption->Height() + FFilterBox->Height() + 48);
  if (listHeight < 0) listHeight = 8;
  FFileList->SetBounds(8, FNameBox->Top() + FNameBox->Height() + 8, w, listHeight);
  FTypeCaption->SetBounds(8, FFileList->Top() + FFileList->Height() + 8, w, FTypeCaption->Height());
  FFilterBox->SetBounds(8, FTypeCaption->Top() + FTypeCaption->Height() + 8, w, FFilterBox->Height());
  const int mid = 8 + w + 16;
  FDirCaption->SetBounds(mid, FNameCaption->Top(), w, FDirCaption->Height());
  FDirPath->SetBounds(mid, FNameBox->Top(), w, FDirPath->Height());
  FDirList->SetBounds(mid, FFileList->Top(), w, FFileList->Height());
  FDriveCaption->SetBounds(mid, FTypeCaption->Top(), w, FDriveCaption->Height());
  FDriveBox->SetBounds(mid, FFilterBox->Top(), w, FDriveBox->Height());
  const int right = mid + w + 8;
  FButtons[0]->SetBounds(right, FDirCaption->Top(), b, FButtons[0]->Height());
  FButtons[1]->SetBounds(right, FButtons[0]->Top() + FButtons[0]->Height() + 8, b, FButtons[1]->Height());
  FButtons[2]->SetBounds(right, FButtons[1]->Top() + FButtons[1]->Height() + 24, b, FButtons[2]->Height());
}

void TQXFileSel::RunExpression(qxhost::TQXMacroObject* M) {
  if (!M->GetSource().empty()) M->ExecuteWith(nullptr);
}

void TQXFileSel::AddToHistory(const std::string& Name) {
  TStrings* history = FNameBox->Items();
  bool known = false;
  for (int i = 0; i < history->Count() && !known; ++i) known = SameText(history->Get(i), Name);
  if (history->Count() == 0)
    history->Add(Name);
  else if (!known)
    history->Insert(0, Name);
  while (history->Count() > FHistoryCount) history->Delete(FHistoryCount);
}

// A failed check always keeps a modal form open and never runs ClkOKBtn,
// whether or not the warning is shown.
bool TQXFileSel::ClickOk() {
  const bool mustExist = FStyle == Open || FStyle == Save;
  const bool passed = FileExist() == mustExist;
  if (!passed) {
    if (ShowError()) {
      static const int ids[] = {7, 6, 8, 9};
      qxfw::ShowMessageKind("", FWarning.empty() ? SectionText(ids[FStyle]) : FWarning, qxfw::ikNone);
    }
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(mrNone);
    return false;
  }
  AddToHistory(FileName());
  RunExpression(FButtonExpr[0]);
  return true;
}

void TQXFileSel::OkClick(TObject*) { ClickOk(); }
void TQXFileSel::CancelClick(TObject*) { RunExpression(FButtonExpr[1]); }
void TQXFileSel::HelpClick(TObject*) { RunExpression(FButtonExpr[2]); }

void TQXFileSel::SetInit(qxhost::TQXMacroObject* V) {
  if (V) FInit->SetSource(V->GetSource());
}

void TQXFileSel::SetOut(qxhost::TQXMacroObject* V) {
  if (V) FOut->SetSource(V->GetSource());
}

void TQXFileSel::SetButtonExpression(int Index, qxhost::TQXMacroObject* V) {
  if (V && V->GetSource() != FButtonExpr[size_t(Index)]->GetSource())
    FButtonExpr[size_t(Index)]->SetSource(V->GetSource());
}

void TQXFileSel::SetShortCut(TShortCut V) {
  if (V == FShortCut) return;
  if (!FShortCut && V)
    RegisterShortCut(&TQXFileSel::ShortCutHandler, this);
  else if (FShortCut && !V)
    UnregisterShortCuts(this);
  FShortCut = V;
}

bool TQXFileSel::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* sel = static_cast<TQXFileSel*>(Control);
  return ShortCutAnswer(sel, sel->FShortCut, ShortCut, Mode);
}

void TQXFileSel::DoEnter() {
  RunExpression(FInit);
  TCustomControl::DoEnter();
}

void TQXFileSel::DoExit() {
  if (!FOut->GetSource().empty()) {
    FOut->ExecuteWith(nullptr);
    TCustomForm* form = GetParentForm(this);
    if (FOut->ResultType == 'L' && FOut->ResultText == "T" && form && form->ModalResult() != mrNone)
      form->SetModalResult(mrNone);
  }
  TCustomControl::DoExit();
}

void TQXFileSel::DefineProperties(TFiler* Filer) {
  TCustomControl::DefineProperties(Filer);
  Filer->DefineProperty(
      "HistoryFileList",
      [this](TReader* R) {
        TStrings* history = FNameBox->Items();
        history->Clear();
        R->ReadListBegin();
        while (!R->EndOfList()) history->Add(R->ReadString());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (int i = 0; i < FNameBox->Items()->Count(); ++i) W->WriteString(FNameBox->Items()->Get(i));
        W->WriteListEnd();
      },
      FNameBox->Items()->Count() > 0);
}

QX_BEGIN_CLASS(TQXFileSel, "QXEditor")
b.Property("FileName", &TQXFileSel::FileName, &TQXFileSel::SetFileName);
b.Property("Directory", &TQXFileSel::Directory, &TQXFileSel::SetDirectory).Stored(false);
b.Property("Drive", &TQXFileSel::Drive).Stored(false);
b.Property("Filter", &TQXFileSel::Filter, &TQXFileSel::SetFilter);
b.Property("HistoryFileListCount", &TQXFileSel::HistoryFileListCount, &TQXFileSel::SetHistoryFileListCount).Default(20);
b.Property("Style", &TQXFileSel::Style, &TQXFileSel::SetStyle).NoDefault();
b.Property("Init", &TQXFileSel::Init, &TQXFileSel::SetInit).Stored(&TQXFileSel::IsInitStored);
b.Property("Out", &TQXFileSel::Out, &TQXFileSel::SetOut).Stored(&TQXFileSel::IsOutStored);
b.Property("ClkOKBtn", 0, &TQXFileSel::ButtonExpression, &TQXFileSel::SetButtonExpression)
    .Stored(&TQXFileSel::IsOkStored);
b.Property("ClkCancelBtn", 1, &TQXFileSel::ButtonExpression, &TQXFileSel::SetButtonExpression)
    .Stored(&TQXFileSel::IsCancelStored);
b.Property("ClkHelpBtn", 2, &TQXFileSel::ButtonExpression, &TQXFileSel::SetButtonExpression)
    .Stored(&TQXFileSel::IsHelpStored);
b.Property("Items", &TQXFileSel::Items, &TQXFileSel::SetItems).Stored(false);
b.Property("FileExist", &TQXFileSel::FileExist);
b.Property("Warning", &TQXFileSel::Warning, &TQXFileSel::SetWarning).Stored(&TQXFileSel::IsWarningStored);
b.Property("text", &TQXFileSel::FileName, &TQXFileSel::SetFileName).Stored(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(false);
b.Property("showError", &TQXFileSel::ShowError, &TQXFileSel::SetShowError).NoDefault();
b.Property("ShortCut", &TQXFileSel::ShortCut, &TQXFileSel::SetShortCut).Default(0);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
b.Event("OnChange", &TQXFileSel::OnChange);
QX_END_CLASS(TQXFileSel)

// ---- TQXEditorPanel -----------------------------------------------------------------------------

TQXEditorPanel::TQXEditorPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), FInit(new qxhost::TQXMacroObject(this)), FOut(new qxhost::TQXMacroObject(this)) {
  ControlStyle >> csSetCaption;
  TCustomPanel::SetCaption("");
  FVisible = false;
  SetTabStop(false);
}

TQXEditorPanel::~TQXEditorPanel() {
  if (FShortCut) UnregisterShortCuts(this);
  delete FInit;
  delete FOut;
}

void TQXEditorPanel::SetName(const std::string& NewName) {
  TCustomPanel::SetName(NewName);
  FCaption.clear();
}

void TQXEditorPanel::SetInit(qxhost::TQXMacroObject* V) {
  if (V) FInit->SetSource(V->GetSource());
}

void TQXEditorPanel::SetOut(qxhost::TQXMacroObject* V) {
  if (V) FOut->SetSource(V->GetSource());
}

void TQXEditorPanel::SetShortCut(TShortCut V) {
  if (V == FShortCut) return;
  if (!FShortCut && V)
    RegisterShortCut(&TQXEditorPanel::ShortCutHandler, this);
  else if (FShortCut && !V)
    UnregisterShortCuts(this);
  FShortCut = V;
}

bool TQXEditorPanel::ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode) {
  auto* panel = static_cast<TQXEditorPanel*>(Control);
  return ShortCutAnswer(panel, panel->FShortCut, ShortCut, Mode);
}

void TQXEditorPanel::DoEnter() {
  TCustomPanel::DoEnter();
  if (!FInit->GetSource().empty()) PostMessage(Handle(), QXM_EDITORINIT, 0, 0);
}

void TQXEditorPanel::DoExit() {
  if (!FOut->GetSource().empty()) FOut->ExecuteWith(nullptr);
  TCustomPanel::DoExit();
}

void TQXEditorPanel::DefaultHandler(TMessage& M) {
  TCustomPanel::DefaultHandler(M);
  if (M.Msg == QXM_EDITORINIT) FInit->ExecuteWith(nullptr);
}

QX_BEGIN_CLASS(TQXEditorPanel, "QXEditor")
b.Property("caption", &TQXEditorPanel::EditorCaption, &TQXEditorPanel::SetEditorCaption);
b.Property("init", &TQXEditorPanel::Init, &TQXEditorPanel::SetInit).Stored(&TQXEditorPanel::IsInitStored);
b.Property("out", &TQXEditorPanel::Out, &TQXEditorPanel::SetOut).Stored(&TQXEditorPanel::IsOutStored);
b.Property("Text", &TQXEditorPanel::Text, &TQXEditorPanel::SetText).Stored(false);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(false);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
b.Property("ShortCut", &TQXEditorPanel::ShortCut, &TQXEditorPanel::SetShortCut).Default(0);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
QX_END_CLASS(TQXEditorPanel)

} // namespace qxforms
