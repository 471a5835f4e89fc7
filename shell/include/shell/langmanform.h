// The Message Manager: the modal dialog of "menuViewMessageManager" in which
// the designer edits the texts of every registered message section (captions,
// hints and messages) on a message manager of its own, saves them into the
// system store as the start-up language, imports them from and exports them
// to INI files, or deletes the stored texts; message section 159. The
// running system reads the stored texts at its next start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/forms.h"
#include "ui/grids.h"

class TButton;
class TPanel;
class TTreeView;
class TTreeNode;

namespace qxfw {
class TQXMessageManager;
class TQXMsgStrings;
} // namespace qxfw

namespace qxshell {

inline constexpr int kMessageManagerSection = 159;

class TLangManForm : public TForm {
  QX_CLASS(TLangManForm, TForm)
  explicit TLangManForm(TComponent* AOwner);
  ~TLangManForm() override;

  TTreeView* Tree = nullptr;
  TStringGrid* Grid = nullptr;
  TPanel* ButtonPanel = nullptr;
  TButton* btnSave = nullptr;
  TButton* btnCancel = nullptr;
  TButton* btnImport = nullptr;
  TButton* btnExport = nullptr;
  TButton* btnReset = nullptr;

  qxfw::TQXMessageManager& Manager() const { return *FManager; }
  // The section shown and the text index each grid row carries (-1: none).
  qxfw::TQXMsgStrings* Shown() const { return FShown; }
  int RowIndex(int GridRow) const;

  // Builds every section from the default language's texts and shows the first.
  void Fill();
  void ShowSection(qxfw::TQXMsgStrings* Section);
  // Writes a grid row's text into the text of the index it carries.
  void CommitRow(int GridRow);

  void ExportTo(const std::string& FileName);
  void ImportFrom(const std::string& FileName);

  void SaveClick(TObject* Sender);
  void ImportClick(TObject* Sender);
  void ExportClick(TObject* Sender);
  void ResetClick(TObject* Sender);

 protected:
  void Resize() override;

 private:
  void Relayout();
  bool ChooseAndExport();
  void TreeChange(TObject* Sender, TTreeNode* Node);
  void GridSelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
  void GridExit(TObject* Sender);
  void GridKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void GridDrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
  void FormClose(TObject* Sender, TCloseAction& Action);

  std::unique_ptr<qxfw::TQXMessageManager> FManager;
  qxfw::TQXMsgStrings* FShown = nullptr;
  std::vector<int> FRowIndex; // by grid row; row 0 is the header
  bool FFilling = false;
};

// Shows the dialog modally (the system window's short cuts off meanwhile).
void ShowMessageManager();

} // namespace qxshell
