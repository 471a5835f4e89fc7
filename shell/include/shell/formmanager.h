// The form, report and global form managers: one list dialog per kind (V, R,
// G) of the project's designed forms, stored and open, from which a form is
// opened for editing, opened for viewing only, or deleted; the View menu's
// "menuViewFormList", "menuViewReportList" and "menuViewGlobalList";
// message section 160.
#pragma once

#include <string>
#include <vector>

#include "ui/forms.h"

class TStringGrid;
class TButton;
class TPanel;

namespace qxshell {

inline constexpr int kFormManagerSection = 160;

// The marks of a manager line.
enum : int { fmStored = 1, fmOpen = 2, fmHiddenGlobal = 4 };

class TQXFormMan : public TForm {
  QX_CLASS(TQXFormMan, TForm)
  TQXFormMan(TComponent* AOwner, char Kind);

  char Kind() const { return FKind; }
  // Rebuilds the list from the project file and the forms on the screen.
  void BuildList();
  // Lines ("name:date time" or a bare name) and their marks, sorted.
  const std::vector<std::string>& Lines() const { return FLines; }
  const std::vector<int>& Marks() const { return FMarks; }
  // The selected line's form name (up to the first ":"); empty when none.
  std::string SelectedName() const;
  // The form Open or View chose; empty when none.
  const std::string& PendingOpen(bool& ForEdit) const {
    ForEdit = FPendingForEdit;
    return FPendingOpen;
  }

  // Open and View (and a double click) close the dialog with OK; the form
  // they chose opens when the dialog is gone (ShowFormManager).
  void OpenClick(TObject* Sender);
  void ViewClick(TObject* Sender);
  void DeleteClick(TObject* Sender);

  TPanel* GridPanel;
  TPanel* ButtonPanel;
  TStringGrid* Grid;
  TButton* Open;
  TButton* View;
  TButton* Delete;

 protected:
  void Resize() override;

 private:
  void Relayout();
  char FKind;
  std::vector<std::string> FLines;
  std::vector<int> FMarks;
  std::string FPendingOpen;
  bool FPendingForEdit = true;
};

// Shared by every manager for the program's run: off once the delete
// question was answered with "Don't show the screen again." ticked.
extern bool AskBeforeDelete;

// Shows the manager of that kind modally (caption 160/0, 160/1 or 160/4).
void ShowFormManager(char Kind);

// Opens the named form of that kind for design, for editing or for viewing
// only, taking and releasing the multi-user edit marks.
void OpenFromManager(const std::string& Name, char Kind, bool ForEdit);
// Closes and deletes the named form. In a multi-user project a form whose
// edit mark says it is taken is refused unless this program holds it open
// for editing; false then.
bool DeleteFromManager(const std::string& Name, char Kind);

} // namespace qxshell
