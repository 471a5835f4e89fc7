// Message boxes, input boxes and the common dialogs. Every dialog first asks the dialog
// hook (tests answer there instead of a person); without a hook a Qt dialog is shown.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/graphics.h"
#include "rtl/classes.h"

enum : int { mrNoToAll = 9, mrYesToAll = 10 };

QX_ENUM(TMsgDlgType, mtWarning, mtError, mtInformation, mtConfirmation, mtCustom);
QX_ENUM(TMsgDlgBtn, mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp);
QX_SET(TMsgDlgButtons, TMsgDlgBtn);
const TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
const TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
const TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};

// Win32 message box flags and answers.
enum : UINT {
  MB_OK = 0,
  MB_OKCANCEL = 1,
  MB_ABORTRETRYIGNORE = 2,
  MB_YESNOCANCEL = 3,
  MB_YESNO = 4,
  MB_RETRYCANCEL = 5,
  MB_ICONHAND = 0x10,
  MB_ICONERROR = 0x10,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = 0x30,
  MB_ICONASTERISK = 0x40,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_APPLMODAL = 0,
  MB_SYSTEMMODAL = 0x1000,
  MB_TASKMODAL = 0x2000,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

// What a dialog asks; the hook answers with the result and may change Value.
struct TDialogRequest {
  std::string Kind; // "message", "input", "open", "save", "font", "color", "print",
                    // "printersetup", "find", "replace"
  std::string Caption;
  std::string Text; // message or prompt
  TMsgDlgType DlgType = mtCustom;
  std::vector<std::pair<std::string, int>> Buttons; // captions and their results, in order
  int DefaultResult = 0;                            // Enter
  int CancelResult = 0;                             // Escape or the close box
  std::string Value;                                // input text; chosen file names, one per line;
                                                    // the print dialog's PDF file (PrintToFile)
  TObject* Dialog = nullptr;                        // the common dialog object, when there is one
};
using TDialogHook = std::function<int(TDialogRequest& Request)>;
extern TDialogHook DialogHook;

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
int MessageDlgPos(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx, int X, int Y);
void ShowMessage(const std::string& Msg);
void ShowMessageFmt(const std::string& Msg, TVarArgs Params);
// The Win32 message box: MB_* flags in, ID* answer out.
int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);
// OK answers the edited text, Cancel the default.
std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault);
// OK answers true and sets Value; Cancel answers false and leaves Value as it was.
bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value);

// ---- Common dialogs ------------------------------------------------------------------------
class TCommonDialog : public TComponent {
  QX_CLASS(TCommonDialog, TComponent)
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  virtual bool Execute() = 0;
  int HelpContext = 0;
  bool Ctl3D = true;
  TNotifyEvent OnShow, OnClose;

 protected:
  // Runs the request through the hook or the Qt dialog; true for OK.
  bool Run(TDialogRequest& Request);
};

QX_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
        ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
        ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
        ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing);
QX_SET(TOpenOptions, TOpenOption);

struct TFilterEntry {
  std::string Description;
  std::vector<std::string> Masks; // "*.txt"
};
// "Text files|*.txt;*.doc|All|*.*" into its pairs; a missing mask part gives an empty list.
std::vector<TFilterEntry> ParseFilter(const std::string& Filter);
// The same as Qt name filters: "Text files (*.txt *.doc)".
std::vector<std::string> FilterToNameFilters(const std::string& Filter);
// Adds DefaultExt to a name without an extension ("" leaves it).
std::string ApplyDefaultExt(const std::string& FileName, const std::string& DefaultExt);

class TOpenDialog : public TCommonDialog {
  QX_CLASS(TOpenDialog, TCommonDialog)
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;
  bool Execute() override;
  std::string DefaultExt, FileName, Filter, InitialDir, Title;
  int FilterIndex = 1;
  TOpenOptions Options{ofHideReadOnly};
  TStrings* Files() const { return FFiles.get(); }
  const std::string& GetDefaultExt() const { return DefaultExt; }
  void SetDefaultExt(const std::string& V) { DefaultExt = V; }
  const std::string& GetFileName() const { return FileName; }
  void SetFileName(const std::string& V) { FileName = V; }
  const std::string& GetFilter() const { return Filter; }
  void SetFilter(const std::string& V) { Filter = V; }
  const std::string& GetInitialDir() const { return InitialDir; }
  void SetInitialDir(const std::string& V) { InitialDir = V; }
  const std::string& GetTitle() const { return Title; }
  void SetTitle(const std::string& V) { Title = V; }

 protected:
  virtual const char* Kind() const { return "open"; }
  // Checks the chosen names against the options; false refuses them.
  bool Validate(const std::vector<std::string>& Names);
  std::unique_ptr<TStringList> FFiles;
};

class TSaveDialog : public TOpenDialog {
  QX_CLASS(TSaveDialog, TOpenDialog)
  using TOpenDialog::TOpenDialog;

 protected:
  const char* Kind() const override { return "save"; }
};

QX_ENUM(TFontDialogOption, fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel,
        fdNoOEMFonts, fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize,
        fdScalableOnly, fdApplyButton);
QX_SET(TFontDialogOptions, TFontDialogOption);

class TFontDialog : public TCommonDialog {
  QX_CLASS(TFontDialog, TCommonDialog)
  explicit TFontDialog(TComponent* AOwner);
  ~TFontDialog() override;
  bool Execute() override;
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* V) { FFont->Assign(V); }
  int MinFontSize = 0, MaxFontSize = 0;
  TFontDialogOptions Options{fdEffects};

 private:
  std::unique_ptr<TFont> FFont;
};

class TColorDialog : public TCommonDialog {
  QX_CLASS(TColorDialog, TCommonDialog)
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;
  bool Execute() override;
  TColor Color = clBlack;
  TStrings* CustomColors() const { return FCustomColors.get(); }

 private:
  std::unique_ptr<TStringList> FCustomColors;
};

QX_ENUM(TPrintRange, prAllPages, prSelection, prPageNums);
QX_ENUM(TPrintDialogOption, poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile);
QX_SET(TPrintDialogOptions, TPrintDialogOption);

// The print dialog starts from Printer()'s printer, paper and orientation; on OK the chosen
// ones go back to Printer().
class TPrintDialog : public TCommonDialog {
  QX_CLASS(TPrintDialog, TCommonDialog)
  explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;
  bool Collate = false, PrintToFile = false;
  int Copies = 0, FromPage = 0, ToPage = 0, MinPage = 0, MaxPage = 0;
  TPrintRange PrintRange = prAllPages;
  TPrintDialogOptions Options;
  std::string PrinterName;
  int PaperCode = 0, PaperWidth = 0, PaperHeight = 0; // Windows paper code; size in 1/10 mm
  bool Landscape = false;
};

class TPrinterSetupDialog : public TCommonDialog {
  QX_CLASS(TPrinterSetupDialog, TCommonDialog)
  explicit TPrinterSetupDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;
};

QX_ENUM(TFindOption, frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase,
        frDisableMatchCase, frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp);
QX_SET(TFindOptions, TFindOption);

// Find and replace dialogs are modeless: each answer of the person (or the hook) fires
// OnFind or OnReplace with Options telling which button was pressed.
class TFindDialog : public TCommonDialog {
  QX_CLASS(TFindDialog, TCommonDialog)
  explicit TFindDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  bool Execute() override;
  void CloseDialog();
  std::string FindText;
  TFindOptions Options{frDown};
  TNotifyEvent OnFind;
  int Left = -1, Top = -1;

 protected:
  virtual const char* Kind() const { return "find"; }
};

class TReplaceDialog : public TFindDialog {
  QX_CLASS(TReplaceDialog, TFindDialog)
  using TFindDialog::TFindDialog;
  std::string ReplaceText;
  TNotifyEvent OnReplace;

 protected:
  const char* Kind() const override { return "replace"; }
};
