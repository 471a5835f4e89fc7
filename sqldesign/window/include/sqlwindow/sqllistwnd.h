// The field-list window: a small captioned child window on a drawing area that
// lists the field names of one table (the SQL designer) or of one data set (the
// Database Container), keeps the link lines attached to it and can be rolled
// up to its caption bar. TQXSQLDataLink keeps the list in step with a shown
// data set opening and closing.
#pragma once

#include <memory>
#include <string>

#include "data/qxdb.h"
#include "qxfw/qxlistbox.h"
#include "rtl/classes.h"
#include "ui/forms.h"
#include "ui/panel.h"

class TQXTable;

namespace qxsdw {

class TSqlListWnd;
class TSQLRelLine;

// The frame of the captioned child forms that stand for tables and data sets on
// a drawing area (this window and the Database Container's table window): the
// caption bar in window coordinates (the window less its frame, CaptionHeight
// high), its painting in the active or inactive caption colours, rolling the
// window up to its caption bar and back (a kept height below the caption's
// becomes 110), the list rows, and the window's bounds written to its data set.
TRect ChildFrameCaptionRect(const TForm* Form, int CaptionHeight);
void PaintChildFrameCaption(TForm* Form, void* DC, int CaptionHeight, bool Active);
void RollChildFrame(TForm* Form, int CaptionHeight, int& SavedWidth, int& SavedHeight);
void DrawChildFrameRow(TCustomListBox* List, int Index, TRect Rect);
// Copies the bounds into the data set's stored geometry; when one changed, the
// designer of the form holding the data set is told. Answers whether one changed.
bool StoreChildFrameGeometry(TForm* Form, TQXDataset* DataSet);

class TQXSQLDataLink : public TNewDataLink {
  QX_CLASS(TQXSQLDataLink, TNewDataLink)
  explicit TQXSQLDataLink(TSqlListWnd* Window = nullptr) : FWindow(Window) {}
  TSqlListWnd* Window() const { return FWindow; }

 protected:
  void ActiveChanged() override;

 private:
  TSqlListWnd* FWindow;
};

class TSqlListWnd : public TForm {
  QX_CLASS(TSqlListWnd, TForm)
  explicit TSqlListWnd(TComponent* AOwner);
  ~TSqlListWnd() override;

  const std::string& TableName() const { return FTableName; }
  qxfw::TQXListBox1* ListBox() const { return FListBox; }
  TPanel* TablePanel() const { return FTablePanel; }
  TQXDataset* DataSet() const { return FDataSet; }
  bool Highlighted() const { return FHighlighted; }
  int CaptionHeight() const { return FCaptionHeight; }
  int LinkCount() const { return FLinks.Count(); }
  TSQLRelLine* Link(int Index) const { return static_cast<TSQLRelLine*>(FLinks.Get(Index)); }

  // The SQL designer's use: the table's field names; "*Error*" in the title
  // panel (and the error to the application's handler) when it cannot be read.
  // ServerName names the database server of the designed query (empty: the
  // table's own default).
  void SetTable(const std::string& DatabaseName, const std::string& TableName, const std::string& ServerName = "");
  // The Database Container's use: the data set's field names while it is open.
  void SetDataSet(TQXDataset* DataSet);
  void RefreshFields();
  void SetHighlight(bool Value);
  void ClearSelection();
  void AddLink(TSQLRelLine* Line);
  void RemoveLink(TSQLRelLine* Line);
  void UpdateLinks();
  // Frees every line (last first) with its relation component.
  void ClearLinks();
  // Whether Control is reached from this window through its lines.
  bool IsLinkedTo(TControl* Control) const;
  // Where link lines meet the window, in the parent's coordinates.
  TPoint GetAnchorPoint() const;

  TNotifyEvent OnMActivate;
  // Mouse-downs on the window, its list, its title panel and its frame.
  TMouseEvent OnListMouseDown;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void WndProc(TMessage& Message) override;

 private:
  void StoreGeometry();
  void PlaceList();
  void DoListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FieldListDrawItem(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State);
  void SetPanelState(bool Active);

  qxfw::TQXListBox1* FListBox = nullptr;
  TPanel* FTablePanel = nullptr;
  TList FLinks;
  std::unique_ptr<TQXSQLDataLink> FDataLink;
  bool FHighlighted = false;
  int FSavedHeight = 0, FSavedWidth = 0;
  TQXTable* FTable = nullptr;
  TQXDataset* FDataSet = nullptr;
  int FCaptionHeight = 0;
  std::string FTableName;
};

} // namespace qxsdw
