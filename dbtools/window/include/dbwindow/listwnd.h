// The table window of the Database Container: a small captioned child form on
// the container's Table page that stands for one table component of the
// designed form. It shows the table's name as caption, its index in a panel and
// its fields in a list; it gives the relation and transaction lines their
// anchor points, keeps the lines attached to it, moves them with itself, and
// writes its bounds back into the table so the layout travels with the form.
#pragma once

#include <string>

#include "data/qxtable.h"
#include "qxfw/qxlistbox.h"
#include "rtl/classes.h"
#include "ui/forms.h"
#include "ui/panel.h"

namespace qxdbw {

class TRelLine;
class TQXTransLine;

class TListWnd : public TForm {
  QX_CLASS(TListWnd, TForm)
  explicit TListWnd(TComponent* AOwner);
  ~TListWnd() override;

  TPanel* indexPanel = nullptr;
  qxfw::TQXListBox1* FieldList = nullptr;

  TQXTable* DataSet() const { return FDataSet; }
  void SetDataSet(TQXTable* Table);
  std::string Indexname() const { return indexPanel->Caption(); }
  void SetIndexname(const std::string& Value);
  // Whether the window has relation lines.
  bool slave() const { return FRelLines.Count() > 0; }
  const std::string& DatabaseName() const { return FDatabaseName; }
  const std::string& TableName() const { return FTableName; }
  int CaptionHeight() const { return FCaptionHeight; }
  int FrameHeight() const { return FFrameHeight; }

  // Anchor points of the lines, in the parent's coordinates.
  TPoint FieldRowPoint(const std::string& FieldName) const;
  TPoint IndexPoint() const;
  TPoint CollapsedPoint() const;
  bool IsRolledUp() const { return ClientHeight() < 1; }
  // Rolls the window up to its caption bar, or back to the size it had.
  void RollUp();

  bool Active() const { return FActive; }
  void SetActive(bool Flag);
  void ClearSelection();
  void UpdateLines();

  // The lines register themselves.
  int RelLineCount() const { return FRelLines.Count(); }
  TRelLine* RelLine(int Index) const { return static_cast<TRelLine*>(FRelLines.Get(Index)); }
  int TransLineCount() const { return FTransLines.Count(); }
  TQXTransLine* TransLine(int Index) const { return static_cast<TQXTransLine*>(FTransLines.Get(Index)); }
  void AddRelLine(TRelLine* Line);
  void RemoveRelLine(TRelLine* Line) { FRelLines.Remove(Line); }
  void AddTransLine(TQXTransLine* Line);
  void RemoveTransLine(TQXTransLine* Line) { FTransLines.Remove(Line); }

  // Whether one of the relation lines has this window as its detail.
  bool IsDetailWindow() const;
  // Whether Component is a master of this window or a window further down its
  // chain of details.
  bool IsLinkedTo(TComponent* Component) const;
  TRelLine* FindRelLineTo(TListWnd* Window) const;
  // Frees every relation line (All) or every one whose master is another window,
  // with its relation; the detail table is unlinked from its master.
  void FreeRelLines(bool All);
  // Likewise for transaction lines (All, or those whose source is another window).
  void FreeTransLines(bool All);
  // Frees every relation line with its relation, the tables untouched.
  void FreeAllRelLines();

  TNotifyEvent OnMActivate;
  TMouseEvent OnQXMouseDown;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;
  void Resize() override;

 private:
  void UpdateIndexPanel();
  void DoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FieldListDrawItem(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void FieldListScroll(TObject* Sender);
  void LayoutList();

  TQXTable* FDataSet = nullptr;
  TList FRelLines, FTransLines;
  std::string FDatabaseName, FTableName;
  bool FActive = false;
  int FCaptionHeight = 0, FFrameHeight = 0;
  int FSavedWidth = 0, FSavedHeight = 0;
};

// The field names of a data set without calculated fields: its fields when it
// has them, else its field definitions as its driver reads them.
void DataFieldNames(TQXDataset* DataSet, TStrings* List);

} // namespace qxdbw
