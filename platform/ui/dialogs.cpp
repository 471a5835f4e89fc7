// Message boxes, input boxes and the logic of the common dialogs.
#include "ui/dialogs.h"

#include <algorithm>

#include "ui/printers.h"

// Describes a dialog as a TDialogRequest and hands it to Ask, which passes it to DialogHook if one
// is set and to Qt otherwise. The message functions return the answer as it is. Most dialog
// components go through TCommonDialog::Run, which puts OnShow and OnClose around the call and
// reports whether the answer was mrOk; the open and print dialogs then check and store what came
// back. TFindDialog calls Ask itself, since its answers are actions and not OK or Cancel.
TDialogHook DialogHook;

// Qt dialogs behind the requests (qt/qtdialogs.cpp).
int QtRunDialog(TDialogRequest& Request);

namespace {

struct TButtonInfo {
  TMsgDlgBtn Btn;
  const char* Caption;
  int Result;
};
// The order here is the order of the buttons and decides the fallback default: with only Abort and
// Retry, Abort is the default because it comes first.
const TButtonInfo ButtonInfo[] = {
    {mbYes, "&Yes", mrYes},
    {mbNo, "&No", mrNo},
    {mbOK, "OK", mrOk},
    {mbCancel, "Cancel", mrCancel},
    {mbAbort, "&Abort", mrAbort},
    {mbRetry, "&Retry", mrRetry},
    {mbIgnore, "&Ignore", mrIgnore},
    {mbAll, "&All", mrAll},
    {mbNoToAll, "N&o to All", mrNoToAll},
    {mbYesToAll, "Yes to &All", mrYesToAll},
    {mbHelp, "&Help", mrNone},
};
// Indexed by TMsgDlgType, so the order must follow that enum. The empty last entry is for
// mtCustom, which MessageDlgPos titles with AppTitle instead.
const char* const DlgCaptions[] = {"Warning", "Error", "Information", "Confirmation", ""};

std::string AppTitle() {
  if (Application && !Application->Title().empty()) return Application->Title();
  return "Quorvex";
}

int Ask(TDialogRequest& R) { return DialogHook ? DialogHook(R) : QtRunDialog(R); }

} // namespace

// HelpCtx and the position have no effect. For Yes and No alone, Enter gives mrYes and Escape
// mrNo; without Cancel, No or OK, Escape gives mrCancel although no such button is shown.
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y) {
  (void)HelpCtx;
  (void)X;
  (void)Y;
  TDialogRequest r;
  r.Kind = "message";
  r.DlgType = DlgType;
  r.Caption = DlgType == mtCustom ? AppTitle() : DlgCaptions[DlgType];
  r.Text = Msg;
  for (const TButtonInfo& b : ButtonInfo)
    if (Buttons.Contains(b.Btn)) r.Buttons.emplace_back(b.Caption, b.Result);
  // Enter presses OK or Yes; Escape answers Cancel, else No, else OK.
  if (Buttons.Contains(mbOK))
    r.DefaultResult = mrOk;
  else if (Buttons.Contains(mbYes))
    r.DefaultResult = mrYes;
  else if (!r.Buttons.empty())
    r.DefaultResult = r.Buttons.front().second;
  if (Buttons.Contains(mbCancel))
    r.CancelResult = mrCancel;
  else if (Buttons.Contains(mbNo))
    r.CancelResult = mrNo;
  else if (Buttons.Contains(mbOK))
    r.CancelResult = mrOk;
  else
    r.CancelResult = mrCancel;
  return Ask(r);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx) {
  return MessageDlgPos(Msg, DlgType, Buttons, HelpCtx, -1, -1);
}

void ShowMessage(const std::string& Msg) { MessageDlg(Msg, mtCustom, TMsgDlgButtons{mbOK}, 0); }

void ShowMessageFmt(const std::string& Msg, TVarArgs Params) { ShowMessage(Format(Msg, Params)); }

int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
  // Indexed by the low four bits of Flags, so the sets must stay in the order of the MB_ values,
  // from MB_OK (0) to MB_RETRYCANCEL (5).
  static const std::vector<std::pair<std::string, int>> Sets[] = {
      {{"OK", IDOK}},
      {{"OK", IDOK}, {"Cancel", IDCANCEL}},
      {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}},
      {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}},
      {{"&Yes", IDYES}, {"&No", IDNO}},
      {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}},
  };
  TDialogRequest r;
  r.Kind = "message";
  r.Caption = Caption.empty() ? "Error" : Caption;
  r.Text = Text;
  UINT set = Flags & 0x0F;
  r.Buttons = Sets[set <= MB_RETRYCANCEL ? set : MB_OK];
  switch (Flags & 0xF0) {
    case MB_ICONHAND: r.DlgType = mtError; break;
    case MB_ICONQUESTION: r.DlgType = mtConfirmation; break;
    case MB_ICONEXCLAMATION: r.DlgType = mtWarning; break;
    case MB_ICONASTERISK: r.DlgType = mtInformation; break;
    default: r.DlgType = mtCustom; break;
  }
  // Bits 8 to 11 hold the zero-based number of the default button: MB_YESNO with MB_DEFBUTTON2
  // (0x100) gives 1, so Enter answers IDNO. A number beyond the last button falls back to the
  // first.
  size_t def = (Flags & 0xF00) >> 8;
  r.DefaultResult = r.Buttons[def < r.Buttons.size() ? def : 0].second;
  // Escape answers Cancel where there is one; OK alone answers OK; otherwise Escape does nothing.
  r.CancelResult = 0;
  for (auto& b : r.Buttons)
    if (b.second == IDCANCEL) r.CancelResult = IDCANCEL;
  if (set == MB_OK) r.CancelResult = IDOK;
  return Ask(r);
}

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value) {
  TDialogRequest r;
  r.Kind = "input";
  r.Caption = ACaption;
  r.Text = APrompt;
  r.Value = Value;
  r.Buttons = {{"OK", mrOk}, {"Cancel", mrCancel}};
  r.DefaultResult = mrOk;
  r.CancelResult = mrCancel;
  if (Ask(r) != mrOk) return false; // whatever was typed is dropped
  Value = r.Value;
  return true;
}

// Cancel and an accepted default give the same string; a caller that must tell them apart needs
// InputQuery.
std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault) {
  std::string v = ADefault;
  return InputQuery(ACaption, APrompt, v) ? v : ADefault;
}

// ---- Common dialogs ------------------------------------------------------------------------

bool TCommonDialog::Run(TDialogRequest& Request) {
  // Gives whoever answers the request access to the component, so that a choice such as a font or
  // a colour can be set on it; the font and colour dialogs read nothing back from the request.
  Request.Dialog = this;
  if (OnShow) OnShow(this);
  int result = Ask(Request);
  // This runs before Execute stores the answer, so in an OnClose handler of TOpenDialog, Execute
  // has not yet updated FileName.
  if (OnClose) OnClose(this);
  return result == mrOk;
}

// Reads the filter as pairs of description and masks: "Text|*.txt; *.log|All|*" gives Text with
// *.txt and *.log, and All with *. A description without a mask part gets an entry with no masks.
std::vector<TFilterEntry> ParseFilter(const std::string& Filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t bar = Filter.find('|', start);
    parts.push_back(Filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<TFilterEntry> out;
  if (Filter.empty()) return out;
  for (size_t i = 0; i < parts.size(); i += 2) {
    TFilterEntry e;
    e.Description = parts[i];
    if (i + 1 < parts.size()) {
      const std::string& m = parts[i + 1];
      size_t s = 0;
      for (;;) {
        size_t semi = m.find(';', s);
        std::string mask = Trim(m.substr(s, semi == std::string::npos ? std::string::npos : semi - s));
        if (!mask.empty()) e.Masks.push_back(mask);
        if (semi == std::string::npos) break;
        s = semi + 1;
      }
    }
    out.push_back(e);
  }
  return out;
}

// Turns each entry into Qt's form, so Text with *.txt and *.log becomes "Text (*.txt *.log)". An
// entry without masks gets *, which matches every file.
std::vector<std::string> FilterToNameFilters(const std::string& Filter) {
  std::vector<std::string> out;
  for (const TFilterEntry& e : ParseFilter(Filter)) {
    std::string masks;
    for (const std::string& m : e.Masks) masks += (masks.empty() ? "" : " ") + m;
    out.push_back(e.Description + " (" + (masks.empty() ? "*" : masks) + ")");
  }
  return out;
}

// Only a dot after the last slash counts as an extension: with "txt", "/data.v2/report" becomes
// "/data.v2/report.txt", while "report." and "report.doc" stay. A leading dot in DefaultExt is
// dropped, so ".txt" adds the same ending.
std::string ApplyDefaultExt(const std::string& FileName, const std::string& DefaultExt) {
  if (FileName.empty() || DefaultExt.empty()) return FileName;
  size_t slash = FileName.find_last_of("/\\");
  size_t dot = FileName.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return FileName;
  return FileName + "." + (DefaultExt[0] == '.' ? DefaultExt.substr(1) : DefaultExt);
}

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFiles(std::make_unique<TStringList>()) {}
TOpenDialog::~TOpenDialog() = default;

// One failing name rejects the whole selection. A name with no slash, or with its only slash at
// the start, has no directory to check.
bool TOpenDialog::Validate(const std::vector<std::string>& Names) {
  if (Options.Contains(ofNoValidate)) return true;
  for (const std::string& n : Names) {
    if (Options.Contains(ofFileMustExist) && !FileExists(n)) return false;
    if (Options.Contains(ofPathMustExist)) {
      size_t slash = n.find_last_of('/');
      if (slash != std::string::npos && slash > 0 && !DirectoryExists(n.substr(0, slash))) return false;
    }
  }
  return true;
}

bool TOpenDialog::Execute() {
  TDialogRequest r;
  r.Kind = Kind();
  r.Caption = Title.empty() ? (r.Kind == "save" ? "Save As" : "Open") : Title;
  r.Value = FileName;
  if (!Run(r)) return false;
  std::vector<std::string> names;
  size_t s = 0;
  // The names come separated by line feeds. After a trailing line feed s equals the size, where
  // substr still validly returns an empty string, which is skipped.
  while (s <= r.Value.size()) {
    size_t nl = r.Value.find('\n', s);
    std::string n = r.Value.substr(s, nl == std::string::npos ? std::string::npos : nl - s);
    if (!n.empty()) names.push_back(ApplyDefaultExt(n, DefaultExt));
    if (nl == std::string::npos) break;
    s = nl + 1;
  }
  // A rejected selection returns false with FileName and FFiles as they were. DefaultExt has been
  // added by now, so the existence test sees the name that would be stored.
  if (names.empty() || !Validate(names)) return false;
  if (!Options.Contains(ofAllowMultiSelect)) names.resize(1);
  FFiles->Clear();
  for (const std::string& n : names) FFiles->Add(n);
  FileName = names.front();
  // The extension differs from DefaultExt (as the original dialog reports it).
  size_t dot = FileName.rfind('.');
  std::string ext = dot == std::string::npos ? "" : FileName.substr(dot + 1);
  if (!DefaultExt.empty() && !SameText(ext, DefaultExt))
    Options.Include(ofExtensionDifferent);
  else
    Options.Exclude(ofExtensionDifferent);
  return true;
}

TFontDialog::TFontDialog(TComponent* AOwner) : TCommonDialog(AOwner), FFont(std::make_unique<TFont>()) {}
TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute() {
  TDialogRequest r;
  r.Kind = "font";
  r.Caption = "Font";
  r.Value = FFont->GetName();
  return Run(r);
}

TColorDialog::TColorDialog(TComponent* AOwner)
    : TCommonDialog(AOwner), FCustomColors(std::make_unique<TStringList>()) {}
TColorDialog::~TColorDialog() = default;

bool TColorDialog::Execute() {
  TDialogRequest r;
  r.Kind = "color";
  r.Caption = "Color";
  return Run(r);
}

bool TPrintDialog::Execute() {
  TDialogRequest r;
  r.Kind = "print";
  r.Caption = "Print";
  // Without an installed printer the dialog still offers its PDF file.
  TPrinter* P = Printer();
  // The dialog's fields are reloaded from the printer at each call, so values set on them
  // beforehand are replaced, even if the user then cancels. The printer itself is changed here
  // only after OK.
  PrinterName = P->PrinterName();
  PrintToFile = !P->OutputFileName.empty();
  r.Value = P->OutputFileName;
  PaperCode = P->PaperSize();
  PaperWidth = P->Paper().Width;
  PaperHeight = P->Paper().Height;
  Landscape = P->Orientation() == poLandscape;
  if (!Run(r)) return false;
  // The chosen printer, paper and orientation become the printer's; a file chosen (the dialog's
  // PDF printer) takes the output until a printer is chosen again.
  if (PrintToFile && !r.Value.empty())
    P->OutputFileName = r.Value;
  else if (!PrintToFile)
    P->OutputFileName.clear();
  // The printer is switched before paper and orientation are set, so that those apply to the new
  // choice. A name not in the list keeps the present printer.
  if (!PrinterName.empty() && PrinterName != P->PrinterName()) {
    int Index = P->Printers()->IndexOf(PrinterName);
    if (Index >= 0) P->SetPrinterIndex(Index);
  }
  // Code 256 means a custom size and counts only with both measures positive; a code of 0 or less
  // leaves the paper alone.
  if (PaperCode == 256 && PaperWidth > 0 && PaperHeight > 0)
    P->SetCustomPaper(PaperWidth, PaperHeight);
  else if (PaperCode > 0 && PaperCode != 256)
    P->SetPaperSize(PaperCode);
  P->SetOrientation(Landscape ? poLandscape : poPortrait);
  if (PrintRange == prPageNums) {
    // Both limits at 0 mean no limits; otherwise std::clamp needs MinPage not above MaxPage. With
    // limits 1 to 10, a range of 12 to 4 is clamped to 10 to 4 and then swapped to 4 to 10.
    if (MinPage || MaxPage) {
      FromPage = std::clamp(FromPage, MinPage, MaxPage);
      ToPage = std::clamp(ToPage, MinPage, MaxPage);
    }
    if (ToPage < FromPage) std::swap(FromPage, ToPage);
  }
  return true;
}

bool TPrinterSetupDialog::Execute() {
  TDialogRequest r;
  r.Kind = "printersetup";
  r.Caption = "Print Setup";
  return Run(r);
}

// Returns true whatever the answer, so callers learn the action from Options and the events.
// FindText goes out in the request but is not read back from it.
bool TFindDialog::Execute() {
  TDialogRequest r;
  r.Kind = Kind();
  r.Caption = r.Kind == "find" ? "Find" : "Replace";
  r.Dialog = this;
  r.Value = FindText;
  if (OnShow) OnShow(this);
  // 1 Find Next, 2 Replace, 3 Replace All, anything else closes; the hook may set FindText,
  // ReplaceText and Options on the dialog itself before answering.
  int answer = Ask(r);
  if (answer >= 1 && answer <= 3) {
    // Clearing all three first leaves at most one action flag set, so a handler does not meet one
    // from an earlier call.
    Options.Exclude(frFindNext).Exclude(frReplace).Exclude(frReplaceAll);
    if (answer == 1) {
      Options.Include(frFindNext);
      if (OnFind) OnFind(this);
    } else if (auto* rd = dynamic_cast<TReplaceDialog*>(this)) {
      Options.Include(answer == 2 ? frReplace : frReplaceAll);
      if (rd->OnReplace) rd->OnReplace(this);
    }
  }
  return true;
}

// Only fires OnClose, which Execute does not do for this dialog because it bypasses Run.
void TFindDialog::CloseDialog() {
  if (OnClose) OnClose(this);
}

QX_IMPLEMENT_CLASS(TCommonDialog, "Dialogs")

QX_BEGIN_CLASS(TOpenDialog, "Dialogs")
b.Property("DefaultExt", &TOpenDialog::GetDefaultExt, &TOpenDialog::SetDefaultExt);
b.Property("FileName", &TOpenDialog::GetFileName, &TOpenDialog::SetFileName);
b.Property("Filter", &TOpenDialog::GetFilter, &TOpenDialog::SetFilter);
b.Property("FilterIndex", &TOpenDialog::FilterIndex).Default(1);
b.Property("HelpContext", &TOpenDialog::HelpContext).Default(0);
b.Property("InitialDir", &TOpenDialog::GetInitialDir, &TOpenDialog::SetInitialDir);
b.Property("Options", &TOpenDialog::Options).Default(TOpenOptions{ofHideReadOnly});
b.Property("Title", &TOpenDialog::GetTitle, &TOpenDialog::SetTitle);
b.Event("OnClose", &TOpenDialog::OnClose);
b.Event("OnShow", &TOpenDialog::OnShow);
QX_END_CLASS(TOpenDialog)

QX_IMPLEMENT_CLASS(TSaveDialog, "Dialogs")

QX_BEGIN_CLASS(TFontDialog, "Dialogs")
b.Property("Font", &TFontDialog::Font, &TFontDialog::SetFont);
b.Property("HelpContext", &TFontDialog::HelpContext).Default(0);
b.Property("MaxFontSize", &TFontDialog::MaxFontSize).Default(0);
b.Property("MinFontSize", &TFontDialog::MinFontSize).Default(0);
b.Property("Options", &TFontDialog::Options).Default(TFontDialogOptions{fdEffects});
QX_END_CLASS(TFontDialog)

QX_BEGIN_CLASS(TColorDialog, "Dialogs")
b.Property("Color", &TColorDialog::Color).Default(clBlack).Type(&TypeInfo_TColor);
b.Property("HelpContext", &TColorDialog::HelpContext).Default(0);
QX_END_CLASS(TColorDialog)

QX_BEGIN_CLASS(TPrintDialog, "Dialogs")
b.Property("Collate", &TPrintDialog::Collate).Default(false);
b.Property("Copies", &TPrintDialog::Copies).Default(0);
// The page range counts only when PrintRange is prPageNums; Execute then puts FromPage and ToPage
// in ascending order.
b.Property("FromPage", &TPrintDialog::FromPage).Default(0);
b.Property("HelpContext", &TPrintDialog::HelpContext).Default(0);
b.Property("MinPage", &TPrintDialog::MinPage).Default(0);
b.Property("MaxPage", &TPrintDialog::MaxPage).Default(0);
b.Property("Options", &TPrintDialog::Options).Default(TPrintDialogOptions{});
b.Property("PrintToFile", &TPrintDialog::PrintToFile).Default(false);
b.Property("PrintRange", &TPrintDialog::PrintRange).Default(prAllPages);
b.Property("ToPage", &TPrintDialog::ToPage).Default(0);
QX_END_CLASS(TPrintDialog)

QX_BEGIN_CLASS(TPrinterSetupDialog, "Dialogs")
b.Property("HelpContext", &TPrinterSetupDialog::HelpContext).Default(0);
QX_END_CLASS(TPrinterSetupDialog)

QX_BEGIN_CLASS(TFindDialog, "Dialogs")
b.Property("FindText", &TFindDialog::FindText);
b.Property("HelpContext", &TFindDialog::HelpContext).Default(0);
b.Property("Options", &TFindDialog::Options).Default(TFindOptions{frDown});
b.Event("OnFind", &TFindDialog::OnFind);
QX_END_CLASS(TFindDialog)

QX_BEGIN_CLASS(TReplaceDialog, "Dialogs")
b.Property("ReplaceText", &TReplaceDialog::ReplaceText);
// Fired for Replace and Replace All; Find Next in a replace dialog fires the inherited OnFind.
b.Event("OnReplace", &TReplaceDialog::OnReplace);
QX_END_CLASS(TReplaceDialog)
