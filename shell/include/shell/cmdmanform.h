// The Command Data Manager: the modal dialog of "menuViewCommandManager" in
// which the designer edits the command syntax table and the DEFINE table of
// the command language (the host's command data manager), saves them into
// the system store, imports them from and exports them to INI files, or
// goes back to the default rows; message section 184. The engine reads the
// stored tables when it next starts.
#pragma once

#include <string>

#include "ui/forms.h"
#include "ui/grids.h"

class TButton;
class TPanel;
class TTabSet;

namespace qxhost {
class TQXCommandDataMan;
}

namespace qxshell {

inline constexpr int kCommandManagerSection = 184;

class TQXCmdManForm : public TForm {
  QX_CLASS(TQXCmdManForm, TForm)
  explicit TQXCmdManForm(TComponent* AOwner);
  ~TQXCmdManForm() override;

  TPanel* ButtonPanel = nullptr;
  TStringGrid* Grid = nullptr;
  TTabSet* Tabs = nullptr;
  TButton* btnSave = nullptr;
  TButton* btnCancel = nullptr;
  TButton* btnImport = nullptr;
  TButton* btnExport = nullptr;
  TButton* btnReset = nullptr;

  // The tab shown: 0 the command syntax table, 1 the DEFINE table.
  int CurrentTable() const { return FTable; }
  bool Loading() const { return FLoading; }
  // Takes the command data manager and shows its command syntax table.
  void Fill();
  // Shows one table (a tab change): the edited cell is committed first.
  void ShowTable(int Table);
  // Writes the current cell's text into its table row (nothing while loading,
  // nor for a row the table does not have).
  void CommitCurrentCell();
  // Both tables written to an INI file as the definitions text.
  void ExportTo(const std::string& FileName);
  void ImportFrom(const std::string& FileName);

  void SaveClick(TObject* Sender);
  void ImportClick(TObject* Sender);
  void ExportClick(TObject* Sender);
  void ResetClick(TObject* Sender);

 protected:
  void Resize() override;

 private:
  qxhost::TQXCommandDataMan* Data() const;
  int RowCount(int Table) const;
  std::string StoredText(int Table, int Row, int Col) const;
  void Relayout();
  // Runs the save dialog; false when no file was written.
  bool ChooseAndExport();
  void TabChange(TObject* Sender, int NewTab, bool& AllowChange);
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void GridExit(TObject* Sender);
  void GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);

  int FTable = 0;
  bool FLoading = false;
  bool FTabsLocked = false;
};

// Shows the dialog modally (the system window's short cuts off meanwhile).
void ShowCommandManager();

} // namespace qxshell
