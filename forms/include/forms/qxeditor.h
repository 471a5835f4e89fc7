// TQXFileSel: a file chooser placed on a form, laid out by itself: a file-name
// box with the history of chosen files, the file list, a file-type filter, the
// folder list with its path, and a box of mount points standing where drives
// were, with OK, Cancel and Help. OK checks the file against Style (open, new,
// save, save as). TQXEditorPanel: a hidden panel holding a caption and a text
// with init and out expressions, for the command language.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "host/qxmacobj.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

QX_ENUM(TOperationType, Open, New, Save, SaveAs);

namespace qxforms {

// Message section 117 "QXEditor".
constexpr int kEditorSection = 117;
// Posted by the editor panel to itself on entry: run init.
constexpr UINT QXM_EDITORINIT = WM_USER + 209;

class TQXFileSel : public TCustomControl {
  QX_CLASS(TQXFileSel, TCustomControl)
  explicit TQXFileSel(TComponent* AOwner);
  ~TQXFileSel() override;

  // The list's folder joined with the box's text; empty while the box is empty.
  std::string FileName() const;
  // Trimmed; a path moves the folder and the mask; a path that cannot be applied changes nothing.
  void SetFileName(const std::string& V);
  std::string Directory() const { return FDirectory; }
  void SetDirectory(const std::string& V);
  // The mount point the folder lies on.
  std::string Drive() const;
  // "Text files|*.txt|All files|*"; the first pair's mask applies.
  std::string Filter() const { return FFilter; }
  void SetFilter(const std::string& V);
  std::string Mask() const { return FMask; }
  int HistoryFileListCount() const { return FHistoryCount; }
  void SetHistoryFileListCount(int V) { FHistoryCount = V <= 0 ? 20 : V; }
  TOperationType Style() const { return FStyle; }
  void SetStyle(TOperationType V) { FStyle = V; }
  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& V) { FWarning = V; }
  bool ShowError() const { return ShowHint(); }
  void SetShowError(bool V) { SetShowHint(V); }
  bool FileExist() const;
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V);
  TStrings* Items() const { return FFileList->Items(); }
  void SetItems(TStrings*) {}
  TStrings* History() const { return FNameBox->Items(); }

  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* ButtonExpression(int Index) const { return FButtonExpr[size_t(Index)]; }
  void SetButtonExpression(int Index, qxhost::TQXMacroObject* V);
  bool IsInitStored() const { return !FInit->GetSource().empty(); }
  bool IsOutStored() const { return !FOut->GetSource().empty(); }
  bool IsOkStored() const { return !FButtonExpr[0]->GetSource().empty(); }
  bool IsCancelStored() const { return !FButtonExpr[1]->GetSource().empty(); }
  bool IsHelpStored() const { return !FButtonExpr[2]->GetSource().empty(); }
  bool IsWarningStored() const { return !FWarning.empty(); }
  // Set and read by the command language only.
  TComponent* ConnectObj = nullptr;
  TNotifyEvent OnChange;

  TButton* OkButton() const { return FButtons[0]; }
  TButton* CancelButton() const { return FButtons[1]; }
  TButton* HelpButton() const { return FButtons[2]; }
  TListBox* FileList() const { return FFileList; }
  TListBox* DirectoryList() const { return FDirList; }
  TComboBox* NameBox() const { return FNameBox; }
  TComboBox* DriveBox() const { return FDriveBox; }

  // The checks, warning and history of OK; answers whether the check passed.
  bool ClickOk();
  void Resize() override;
  void DefineProperties(TFiler* Filer) override;

 protected:
  void DoEnter() override;
  void DoExit() override;

 private:
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);
  void Layout();
  void ReadFolder();
  void FillDrives();
  void OkClick(TObject*);
  void CancelClick(TObject*);
  void HelpClick(TObject*);
  void PartClick(TObject*);
  void FileClick(TObject*);
  void FileDblClick(TObject*);
  void DirDblClick(TObject*);
  void DriveChange(TObject*);
  void FilterChange(TObject*);
  void NameKeyDown(TObject*, uint16_t& Key, TShiftState Shift);
  void AddToHistory(const std::string& Name);
  void RunExpression(qxhost::TQXMacroObject* M);

  TLabel* FNameCaption;
  TShortCut FShortCut = 0;
  TComboBox* FNameBox;
  TListBox* FFileList;
  TLabel* FTypeCaption;
  TComboBox* FFilterBox;
  TLabel* FDirCaption;
  TLabel* FDirPath;
  TListBox* FDirList;
  TLabel* FDriveCaption;
  TComboBox* FDriveBox;
  std::array<TButton*, 3> FButtons{};
  TOperationType FStyle = Open;
  qxhost::TQXMacroObject* FInit;
  qxhost::TQXMacroObject* FOut;
  std::array<qxhost::TQXMacroObject*, 3> FButtonExpr{};
  std::string FWarning;
  int FHistoryCount = 20;
  std::string FDirectory;
  std::string FFilter;
  std::string FMask = "*";
};

class TQXEditorPanel : public TCustomPanel {
  QX_CLASS(TQXEditorPanel, TCustomPanel)
  explicit TQXEditorPanel(TComponent* AOwner);
  ~TQXEditorPanel() override;

  const std::string& EditorCaption() const { return FCaption; }
  void SetEditorCaption(const std::string& V) { FCaption = V; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& V) { FText = V; }
  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* V);
  bool IsInitStored() const { return !FInit->GetSource().empty(); }
  bool IsOutStored() const { return !FOut->GetSource().empty(); }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V);
  TComponent* ConnectObj = nullptr;

  void SetName(const std::string& NewName) override;

 protected:
  void DefaultHandler(TMessage& Message) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);
  std::string FCaption;
  qxhost::TQXMacroObject* FInit;
  qxhost::TQXMacroObject* FOut;
  std::string FText;
  TShortCut FShortCut = 0;
};

} // namespace qxforms
