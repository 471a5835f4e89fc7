#include "qxfw/qxenvsform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/graphics.h"
#include "ui/pagecontrol.h"
#include "ui/stdctrls.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"

namespace qxfw {

QX_BEGIN_CLASS(TQXEnvsForm, "QXEnvsForm")
QX_END_CLASS(TQXEnvsForm)

namespace {

constexpr int kSection = 164;
constexpr const char* kLocalMachine = "Local Machine";
constexpr const char* kAutoDetect = "AUTO_DETECT";

constexpr TMessageRow kEnvironmentRows[] = {
    {0, "Caption", "QX 2.0 Environment Setting"},
    {1, "capPreferences", "Preferences"},
    {2, "capEditor", "Editor"},
    {3, "capDataBase", "DataBase"},
    {4, "capOK", "OK"},
    {5, "capCancel", "Cancel"},
    {6, "capFormDesign", "Form Design"},
    {7, "capDisplayGrid", "Display &Grid"},
    {8, "capSnapToGrid", "Sna&p to Grid"},
    {9, "capShowComponentCaption", "Sho&w Component Caption"},
    {10, "capGridSizeX", "Grid Size &X"},
    {11, "capGridSizeY", "Grid Size &Y"},
    {12, "CapSystemSettingGroup", "System Setting"},
    {13, "CapSaveSystemForm", "Save System Form"},
    {14, "CapStayOnTop", "Stay on Top"},
    {15, "CapMenuAutoDrop", "Menu Auto Drop"},
    {16, "capDisplaySetting", "Display Setting"},
    {17, "capSetFont", "Font..."},
    {18, "capCharset", "Charset:"},
    {19, "capCompleteProp", "Use complete property path"},
    {20, "capDefaultSetting", "Default Setting"},
    {21, "capComputerName", "Computer Name:"},
    {22, "capDataBaseServerType", "Database Server Type:"},
    {23, "capDataBaseName", "DataBase Name:"},
    {24, "capWhileChar", "While Char:"},
    {25, "capWhileCharCS", "While Char(for C/S):"},
};

void EnvironmentRows(const TAddMessageRow& add) {
  for (const auto& r : kEnvironmentRows) add(r.id, r.tag, r.text);
}

const TMessageSectionRegistrar regEnvironment("Environment", kSection, EnvironmentRows);

TEnvironmentDatabaseLister& Lister() {
  static TEnvironmentDatabaseLister lister;
  return lister;
}

// The computer as the database layer names it: empty for the local machine.
std::string ComputerOf(const TComboBox* box) {
  const std::string name = Trim(box->GetText());
  return SameText(name, kLocalMachine) ? std::string() : name;
}

std::string T(int id) { return MsgText(kSection, id); }

void EnvOptionsCommand(TObject*) {
  TQXEnvironment* env = GetEnvironment();
  if (!env) return;
  auto* f = new TQXEnvsForm(Application, env);
  try {
    f->Execute();
  } catch (...) {
    f->Free();
    throw;
  }
  f->Free();
}

const struct EnvOptionsMenu {
  EnvOptionsMenu() { RegisterMenuCommand("menuEnvOptions", "", &EnvOptionsCommand); }
} envOptionsMenu;

// The known character set names, sorted.
std::vector<std::string> CharsetNames() {
  std::vector<std::string> names;
  for (int c = 0; c < 256; ++c)
    if (std::string ident; CharsetToIdent(c, ident)) names.push_back(ident);
  std::sort(names.begin(), names.end());
  return names;
}

int CharsetOf(const std::string& ident, int fallback) {
  int64_t c = 0;
  return IdentToCharset(ident, c) ? int(c) : fallback;
}

// An integer edit's value, or Fallback when its text is no integer in range.
int32_t IntOf(const std::string& text, int32_t lo, int32_t hi, int32_t fallback) {
  int v = 0;
  if (!TryStrToInt(Trim(text), v) || v < lo || v > hi) return fallback;
  return v;
}

template <class C>
C* Make(TWinControl* parent, TComponent* owner, const char* name, int l, int t, int w, int h) {
  auto* c = new C(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(l, t, w, h);
  return c;
}

int IndexOfText(TStrings* items, const std::string& text) {
  for (int i = 0; i < items->Count(); ++i)
    if (SameText(items->Strings(i), text)) return i;
  return -1;
}

} // namespace

TQXEnvsForm::TQXEnvsForm(TComponent* AOwner, TQXEnvironment* Env)
    : TForm(AOwner, 0), FEnv(Env), FEditFont(std::make_unique<TFont>()) {
  SetBorderIcons(TBorderIcons{biSystemMenu});
  SetPosition(poScreenCenter);
  SetCaption(T(0));
  SetClientWidth(420);
  SetClientHeight(330);

  Pages = Make<TPageControl>(this, this, "Pages", 8, 8, 404, 280);
  auto sheet = [&](const char* name, int id) {
    auto* s = new TTabSheet(this);
    s->SetName(name);
    s->SetPageControl(Pages);
    s->SetCaption(T(id));
    return s;
  };
  tsPreferences = sheet("tsPreferences", 1);
  tsEditor = sheet("tsEditor", 2);
  tsDataBase = sheet("tsDataBase", 3);
  Pages->SetActivePage(tsPreferences);

  // Preferences: the form designer's grid and the system window.
  gbFormDesign = Make<TGroupBox>(tsPreferences, this, "gbFormDesign", 6, 6, 188, 236);
  gbFormDesign->SetCaption(T(6));
  cbDisplayGrid = Make<TCheckBox>(gbFormDesign, this, "cbDisplayGrid", 10, 22, 170, 20);
  cbDisplayGrid->SetCaption(T(7));
  cbSnapToGrid = Make<TCheckBox>(gbFormDesign, this, "cbSnapToGrid", 10, 46, 170, 20);
  cbSnapToGrid->SetCaption(T(8));
  cbShowComponentCaption = Make<TCheckBox>(gbFormDesign, this, "cbShowComponentCaption", 10, 70, 170, 20);
  cbShowComponentCaption->SetCaption(T(9));
  lblGridSizeX = Make<TLabel>(gbFormDesign, this, "lblGridSizeX", 10, 104, 90, 16);
  lblGridSizeX->SetCaption(T(10));
  edGridSizeX = Make<TEdit>(gbFormDesign, this, "edGridSizeX", 110, 100, 60, 22);
  lblGridSizeY = Make<TLabel>(gbFormDesign, this, "lblGridSizeY", 10, 134, 90, 16);
  lblGridSizeY->SetCaption(T(11));
  edGridSizeY = Make<TEdit>(gbFormDesign, this, "edGridSizeY", 110, 130, 60, 22);
  edGridSizeX->OnExit = TNotifyEvent::Bind<&TQXEnvsForm::GridSizeExit>(this);
  edGridSizeY->OnExit = TNotifyEvent::Bind<&TQXEnvsForm::GridSizeExit>(this);

  gbSystemSetting = Make<TGroupBox>(tsPreferences, this, "gbSystemSetting", 200, 6, 190, 236);
  gbSystemSetting->SetCaption(T(12));
  cbSaveSystemForm = Make<TCheckBox>(gbSystemSetting, this, "cbSaveSystemForm", 10, 22, 170, 20);
  cbSaveSystemForm->SetCaption(T(13));
  cbStayOnTop = Make<TCheckBox>(gbSystemSetting, this, "cbStayOnTop", 10, 46, 170, 20);
  cbStayOnTop->SetCaption(T(14));
  cbMenuAutoDrop = Make<TCheckBox>(gbSystemSetting, this, "cbMenuAutoDrop", 10, 70, 170, 20);
  cbMenuAutoDrop->SetCaption(T(15));
  cbSysFontName = Make<TComboBox>(gbSystemSetting, this, "cbSysFontName", 10, 100, 170, 22);
  cbSysFontName->SetStyle(csDropDownList);
  cbSysCharset = Make<TComboBox>(gbSystemSetting, this, "cbSysCharset", 10, 130, 170, 22);
  cbSysCharset->SetStyle(csDropDownList);

  // Editor: the program editor's font and the property path switch.
  gbDisplaySetting = Make<TGroupBox>(tsEditor, this, "gbDisplaySetting", 6, 6, 384, 150);
  gbDisplaySetting->SetCaption(T(16));
  btnSetFont = Make<TButton>(gbDisplaySetting, this, "btnSetFont", 10, 24, 90, 25);
  btnSetFont->SetCaption(T(17));
  btnSetFont->OnClick = TNotifyEvent::Bind<&TQXEnvsForm::SetFontClick>(this);
  lblEditFont = Make<TLabel>(gbDisplaySetting, this, "lblEditFont", 110, 29, 260, 16);
  lblCharset = Make<TLabel>(gbDisplaySetting, this, "lblCharset", 10, 64, 90, 16);
  lblCharset->SetCaption(T(18));
  cbEditCharset = Make<TComboBox>(gbDisplaySetting, this, "cbEditCharset", 110, 60, 200, 22);
  cbEditCharset->SetStyle(csDropDownList);
  cbEditCharset->OnChange = TNotifyEvent::Bind<&TQXEnvsForm::EditCharsetChange>(this);
  cbCompleteProp = Make<TCheckBox>(gbDisplaySetting, this, "cbCompleteProp", 10, 100, 360, 20);
  cbCompleteProp->SetCaption(T(19));

  // Database: the defaults new projects take.
  gbDefaultSetting = Make<TGroupBox>(tsDataBase, this, "gbDefaultSetting", 6, 6, 384, 236);
  gbDefaultSetting->SetCaption(T(20));
  auto row = [&](TLabel*& lbl, const char* lname, int id, int top) {
    lbl = Make<TLabel>(gbDefaultSetting, this, lname, 10, top + 4, 150, 16);
    lbl->SetCaption(T(id));
  };
  row(lblComputerName, "lblComputerName", 21, 24);
  cbComputerName = Make<TComboBox>(gbDefaultSetting, this, "cbComputerName", 170, 24, 200, 22);
  cbComputerName->SetStyle(csDropDownList);
  row(lblServerName, "lblServerName", 22, 56);
  cbServerName = Make<TComboBox>(gbDefaultSetting, this, "cbServerName", 170, 56, 200, 22);
  row(lblDataBaseName, "lblDataBaseName", 23, 88);
  cbDataBaseName = Make<TComboBox>(gbDefaultSetting, this, "cbDataBaseName", 170, 88, 200, 22);
  row(lblWhileChar, "lblWhileChar", 24, 120);
  edWhileChar = Make<TEdit>(gbDefaultSetting, this, "edWhileChar", 170, 120, 80, 22);
  row(lblWhileCharCS, "lblWhileCharCS", 25, 152);
  edWhileCharCS = Make<TEdit>(gbDefaultSetting, this, "edWhileCharCS", 170, 152, 80, 22);

  btnOK = Make<TButton>(this, this, "btnOK", 236, 298, 84, 25);
  btnOK->SetCaption(T(4));
  btnOK->SetModalResult(mrOk);
  btnOK->SetDefault(true);
  btnCancel = Make<TButton>(this, this, "btnCancel", 328, 298, 84, 25);
  btnCancel->SetCaption(T(5));
  btnCancel->SetModalResult(mrCancel);
  btnCancel->SetCancel(true);

  // The values of the environment.
  cbDisplayGrid->SetChecked(Env->DisplayGrid);
  cbSnapToGrid->SetChecked(Env->SnapToGrid);
  cbShowComponentCaption->SetChecked(Env->ShowComponentCaption);
  FGridX = Env->GridSizeX;
  FGridY = Env->GridSizeY;
  edGridSizeX->SetText(IntToStr(FGridX));
  edGridSizeY->SetText(IntToStr(FGridY));
  cbSaveSystemForm->SetChecked(Env->SaveFormPos);
  cbStayOnTop->SetChecked(Env->StayOnTop);
  cbMenuAutoDrop->SetChecked(Env->MenuAutoDrop);

  cbSysFontName->Items()->Assign(Screen->Fonts());
  int i = IndexOfText(cbSysFontName->Items(), Env->SysFont().GetName());
  if (i < 0) i = IndexOfText(cbSysFontName->Items(), "MS Sans Serif");
  if (i < 0 && cbSysFontName->Items()->Count() > 0) i = 0;
  cbSysFontName->SetItemIndex(i);

  const std::vector<std::string> charsets = CharsetNames();
  cbSysCharset->Items()->Add(kAutoDetect);
  for (const auto& n : charsets) cbSysCharset->Items()->Add(n);
  if (Env->SysFontCharset == kSystemDefaultCharset) {
    cbSysCharset->SetItemIndex(0);
  } else {
    std::string ident;
    const int at = CharsetToIdent(Env->SysFontCharset, ident) ? IndexOfText(cbSysCharset->Items(), ident) : -1;
    cbSysCharset->SetItemIndex(at >= 0 ? at : IndexOfText(cbSysCharset->Items(), "DEFAULT_CHARSET"));
  }

  FEditFont->Assign(Env->EditFont());
  for (const auto& n : charsets) cbEditCharset->Items()->Add(n);
  ShowEditFont();
  cbCompleteProp->SetChecked(Env->CompleteProp);

  cbComputerName->Items()->Add(kLocalMachine);
  cbComputerName->SetItemIndex(std::max(0, IndexOfText(cbComputerName->Items(), Env->ComputerName)));
  if (Lister().ServerNames)
    for (const auto& n : Lister().ServerNames(ComputerOf(cbComputerName))) cbServerName->Items()->Add(n);
  const int server = IndexOfText(cbServerName->Items(), Env->ServerName);
  if (server >= 0)
    cbServerName->SetItemIndex(server);
  else
    cbServerName->SetComboText(Env->ServerName);
  FillDatabases();
  const int database = IndexOfText(cbDataBaseName->Items(), Env->DatabaseName);
  if (database >= 0)
    cbDataBaseName->SetItemIndex(database);
  else
    cbDataBaseName->SetComboText(Env->DatabaseName);
  cbServerName->OnChange = TNotifyEvent::Bind<&TQXEnvsForm::ServerChange>(this);
  edWhileChar->SetText(IntToStr(Env->WhileChar));
  edWhileCharCS->SetText(IntToStr(Env->WhileCharCS));
}

TQXEnvsForm::~TQXEnvsForm() = default;

void SetEnvironmentDatabaseLister(TEnvironmentDatabaseLister L) { Lister() = std::move(L); }

// The sorted database names of the chosen server.
void TQXEnvsForm::FillDatabases() {
  cbDataBaseName->Items()->Clear();
  if (!Lister().DatabaseNames) return;
  const std::string server = Trim(cbServerName->GetText());
  if (server.empty()) return;
  std::vector<std::string> names = Lister().DatabaseNames(ComputerOf(cbComputerName), server);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  for (const auto& n : names) cbDataBaseName->Items()->Add(n);
}

void TQXEnvsForm::ServerChange(TObject*) {
  const std::string kept = cbDataBaseName->GetText();
  FillDatabases();
  const int at = IndexOfText(cbDataBaseName->Items(), kept);
  if (at >= 0)
    cbDataBaseName->SetItemIndex(at);
  else
    cbDataBaseName->SetComboText(kept);
}

int32_t TQXEnvsForm::SysCharset() const {
  if (cbSysCharset->ItemIndex() <= 0) return kSystemDefaultCharset;
  return CharsetOf(cbSysCharset->Items()->Strings(cbSysCharset->ItemIndex()), DEFAULT_CHARSET);
}

void TQXEnvsForm::GridSizeExit(TObject* Sender) {
  auto* ed = static_cast<TEdit*>(Sender);
  int32_t& last = ed == edGridSizeX ? FGridX : FGridY;
  if (last < 0 || last > 128) last = 8;
  last = IntOf(ed->Text(), 0, 128, last);
  ed->SetText(IntToStr(last));
}

void TQXEnvsForm::ShowEditFont() {
  lblEditFont->SetCaption(Format("%s %d pt", {FEditFont->GetName(), FEditFont->GetSize()}));
  std::string ident;
  cbEditCharset->SetItemIndex(
      CharsetToIdent(FEditFont->GetCharset(), ident) ? IndexOfText(cbEditCharset->Items(), ident) : -1);
}

void TQXEnvsForm::SetFontClick(TObject*) {
  TFontDialog dlg(nullptr);
  dlg.SetFont(FEditFont.get());
  if (!dlg.Execute()) return;
  FEditFont->Assign(dlg.Font());
  ShowEditFont();
}

void TQXEnvsForm::EditCharsetChange(TObject*) {
  const int i = cbEditCharset->ItemIndex();
  if (i < 0) return;
  FEditFont->SetCharset(uint8_t(CharsetOf(cbEditCharset->Items()->Strings(i), FEditFont->GetCharset())));
}

bool TQXEnvsForm::Execute() {
  if (ShowModal() != mrOk) return false;
  Apply();
  return true;
}

void TQXEnvsForm::Apply() {
  // The edit that had the focus may not have been left.
  GridSizeExit(edGridSizeX);
  GridSizeExit(edGridSizeY);
  TQXEnvironment& e = *FEnv;
  e.SaveOnChange = false;
  e.GridSizeX = FGridX;
  e.GridSizeY = FGridY;
  e.DisplayGrid = cbDisplayGrid->Checked();
  e.SnapToGrid = cbSnapToGrid->Checked();
  e.ShowComponentCaption = cbShowComponentCaption->Checked();
  e.SaveFormPos = cbSaveSystemForm->Checked();
  e.SetStayOnTop(cbStayOnTop->Checked());
  e.SetMenuAutoDrop(cbMenuAutoDrop->Checked());
  if (cbSysFontName->ItemIndex() >= 0) e.SysFont().SetName(cbSysFontName->Items()->Strings(cbSysFontName->ItemIndex()));
  e.SysFontCharset = SysCharset();
  e.SysFont().SetCharset(uint8_t(e.SysFontCharset == kSystemDefaultCharset ? DEFAULT_CHARSET : e.SysFontCharset));
  Font()->Assign(e.SysFont());
  e.SetEditFont(*FEditFont);
  e.CompleteProp = cbCompleteProp->Checked();
  e.ComputerName =
      cbComputerName->ItemIndex() >= 0 ? cbComputerName->Items()->Strings(cbComputerName->ItemIndex()) : "";
  e.ServerName = Trim(cbServerName->GetText());
  e.DatabaseName = Trim(cbDataBaseName->GetText());
  e.WhileChar = IntOf(edWhileChar->Text(), 0, 255, e.WhileChar);
  e.WhileCharCS = IntOf(edWhileCharCS->Text(), 0, 255, e.WhileCharCS);
  e.SaveOnChange = true;
  e.Save();
  NotifyEnvironmentChange();
}

} // namespace qxfw
