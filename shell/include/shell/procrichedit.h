// The program editor's text control: a colour rich edit that shows the caret
// position and insert mode in the program editor's status bar, indents new
// lines like the line before, deletes a line with Ctrl+Y, moves the selected
// procedure's breakpoints as lines are inserted or joined, turns read-only
// during a debug run, evaluates the expression under the mouse while the
// debugger is paused, has its own find and replace dialogs, and takes text
// dropped from string grids.
#pragma once

#include <string>

#include "editor/colorrichedit.h"
#include "ui/dialogs.h"
#include "ui/hintwindow.h"
#include "ui/timer.h"

namespace qxshell {

class TProcEditor;

class TQXProcRichEdit : public qxeditor::TColorRichEdit {
  QX_CLASS(TQXProcRichEdit, qxeditor::TColorRichEdit)
  explicit TQXProcRichEdit(TComponent* AOwner);
  ~TQXProcRichEdit() override;

  // The line at which the debugger is paused; -1 when it is not.
  int CurrentLine = -1;

  // The find dialog (Replace false) or the replace dialog, with the last
  // search text and options.
  void ShowFindDialog(bool Replace);
  // One search as the dialogs run it: down from the selection's end (its
  // start for the first search of a Replace), up to the last occurrence before
  // the selection; a found occurrence becomes the selection. Without a match
  // and with Message the warning names the text.
  bool Search(const std::string& Text, TFindOptions Options, bool FirstOfReplace, bool Message);
  TFindDialog* FindDialog() const { return FFindDialog; }
  TReplaceDialog* ReplaceDialog() const { return FReplaceDialog; }

  // The expression under a character of a line: identifier characters and
  // member separators ("." and "->") to the left, identifier characters to
  // the right; empty past the line's end.
  static std::string ExpressionAt(const std::string& Line, int Column);
  // The text a value hint shows for an expression (the debugger evaluates it
  // in the selected procedure's form); empty when there is nothing to show.
  std::string ValueHintText(const std::string& Expression);
  const std::string& HintText() const { return FHintText; }
  THintWindow* HintWindow() const { return FHintWindow; }

  // Drops: text dragged from a string grid goes in at the drop point.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  TProcEditor* EditorOwner() const;
  void ShowCaretPosition();
  void KeyDownFirst(TMessage& Message);
  void AutoIndentEnter(TMessage& Message);
  void ShiftBreakpoints(uint16_t Key);
  void ValueHintMove(int X, int Y);
  void HintTimer(TObject* Sender);
  void DialogFind(TObject* Sender);
  void DialogReplace(TObject* Sender);
  void MoveDialogClear(TFindDialog* Dialog);
  TFindDialog* FFindDialog = nullptr;
  TReplaceDialog* FReplaceDialog = nullptr;
  TFindOptions FSearchOptions{frDown};
  std::string FSearchText;
  bool FLastWasReplace = false;
  THintWindow* FHintWindow = nullptr;
  TTimer* FHintTimer = nullptr;
  bool FHintShown = false;
  std::string FLastHintText, FHintText;
  TRect FHintRect;
};

} // namespace qxshell
