// Standard controls: labels, edits, memos, buttons, check boxes, radio buttons, list boxes.
// The controls draw themselves on their canvas; what the original window classes did
// (selection and caret rules, EM_*, BM_* and LB_* messages) is done by their DefaultHandler.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/panel.h" // TAlignment
QX_ENUM(TTextLayout, tlTop, tlCenter, tlBottom);
QX_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);
QX_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth);
QX_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed);
QX_ENUM(TListBoxStyle, lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable);
QX_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused);
QX_SET(TOwnerDrawState, TOwnerDrawStateItem);

// Edit control messages.
enum : UINT {
  EM_GETSEL = 0x00B0,
  EM_SETSEL = 0x00B1,
  EM_GETRECT = 0x00B2,
  EM_SCROLLCARET = 0x00B7,
  EM_GETMODIFY = 0x00B8,
  EM_SETMODIFY = 0x00B9,
  EM_GETLINECOUNT = 0x00BA,
  EM_LINEINDEX = 0x00BB,
  EM_LINELENGTH = 0x00C1,
  EM_REPLACESEL = 0x00C2,
  EM_GETLINE = 0x00C4,
  EM_LIMITTEXT = 0x00C5,
  EM_CANUNDO = 0x00C6,
  EM_UNDO = 0x00C7,
  EM_LINEFROMCHAR = 0x00C9,
  EM_EMPTYUNDOBUFFER = 0x00CD,
  EM_SETPASSWORDCHAR = 0x00CC,
  EM_SETREADONLY = 0x00CF,
  EM_GETLIMITTEXT = 0x00D5,
  EM_LINESCROLL = 0x00B6,
  EM_GETFIRSTVISIBLELINE = 0x00CE,
};
// Button messages and check states.
enum : UINT { BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_CLICK = 0x00F5 };
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2 };
// List box messages.
enum : UINT {
  LB_ADDSTRING = 0x0180,
  LB_INSERTSTRING = 0x0181,
  LB_DELETESTRING = 0x0182,
  LB_RESETCONTENT = 0x0184,
  LB_SETSEL = 0x0185,
  LB_SETCURSEL = 0x0186,
  LB_GETSEL = 0x0187,
  LB_GETCURSEL = 0x0188,
  LB_GETTEXT = 0x0189,
  LB_GETTEXTLEN = 0x018A,
  LB_GETCOUNT = 0x018B,
  LB_SELECTSTRING = 0x018C,
  LB_GETTOPINDEX = 0x018E,
  LB_FINDSTRING = 0x018F,
  LB_GETSELCOUNT = 0x0190,
  LB_GETSELITEMS = 0x0191,
  LB_SETTOPINDEX = 0x0197,
  LB_GETITEMDATA = 0x0199,
  LB_SETITEMDATA = 0x019A,
  LB_SETITEMHEIGHT = 0x01A0,
  LB_GETITEMHEIGHT = 0x01A1,
  LB_FINDSTRINGEXACT = 0x01A2,
};
constexpr LRESULT LB_ERR = -1;

QX_EVENT(TDrawItemEvent, void(TObject* Sender, int Index, TRect Rect, TOwnerDrawState State));
QX_EVENT(TMeasureItemEvent, void(TObject* Sender, int Index, int& Height));

class TCustomLabel : public TGraphicControl {
  QX_CLASS(TCustomLabel, TGraphicControl)
  explicit TCustomLabel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout V);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool V);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* V);
  // The DrawText flags of the label's text.
  UINT TextFlags() const;

 protected:
  void Paint() override;
  void AdjustSize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefaultHandler(TMessage& Message) override;

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = true, FWordWrap = false, FTransparent = false, FShowAccelChar = true;
  TTextLayout FLayout = tlTop;
  TWinControl* FFocusControl = nullptr;
  friend struct TLabelMessages;
};

class TLabel : public TCustomLabel {
  QX_CLASS(TLabel, TCustomLabel)
  using TCustomLabel::TCustomLabel;
};

struct TEditMeasure;

class TCustomEdit : public TWinControl {
  QX_CLASS(TCustomEdit, TWinControl)
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  // Positions count bytes of the UTF-8 text and never split a character.
  int SelStart() const;
  void SetSelStart(int V);
  int SelLength() const;
  void SetSelLength(int V);
  std::string SelText() const;
  void SetSelText(const std::string& V);
  void SelectAll();
  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  bool CanUndo() const { return FCanUndo; }
  void Clear();

  bool Modified() const { return FModified; }
  void SetModified(bool V) { FModified = V; }
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int V);
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V);
  TEditCharCase CharCase() const { return FCharCase; }
  void SetCharCase(TEditCharCase V);
  // Without a border no sunken edge is drawn around the box (an edit inside a control that frames it).
  bool HasBorder() const { return FHasBorder; }
  void SetHasBorder(bool V) {
    FHasBorder = V;
    Invalidate();
  }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool V) { FAutoSelect = V; }
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool V) { FHideSelection = V; }
  const std::string& GetText() const { return Text(); }
  void SetEditText(const std::string& V) { SetText(V); }
  TNotifyEvent OnChange;

 protected:
  virtual void Change();
  virtual bool IsMultiLine() const { return false; }
  void DefaultHandler(TMessage& Message) override;
  void DoEnter() override;
  // The box, its text, selection and caret; a descendant may paint the box itself.
  virtual void Paint(TCanvas* Canvas);
  void PaintWindow(void* DC) override;
  // Paints the text of a multi-line edit inside Rect (font and colours set).
  virtual void PaintLines(TCanvas* Canvas, const TRect& Rect);
  // A one-line edit places the caret where it is pressed and selects while the mouse drags.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Replaces the selection as typing does; false when refused (read-only, too long).
  bool ReplaceSel(const std::string& S, bool ByUser);
  void SetSel(int Anchor, int Caret);
  void MoveCaret(int Pos, bool Extend);
  int PrevChar(int Pos) const;
  int NextChar(int Pos) const;
  int FAnchor = 0, FCaret = 0;
  std::unique_ptr<TControlCanvas> FCanvas;

 private:
  void TextSet();
  // One-line layout: the shown text (password characters in place), the pixel offset of a byte
  // position in it from the text's start, and the position nearest a client X.
  std::string ShownText() const;
  size_t ShownPos(int Pos) const; // the index in ShownText of a byte position of the text
  int TextX(int Pos, TEditMeasure& M) const;
  int PosAtX(int X) const;
  int FScrollX = 0; // pixels of the text scrolled out on the left
  int FMaxLength = 0;
  char FPasswordChar = 0;
  bool FReadOnly = false, FModified = false, FAutoSelect = true, FHideSelection = true;
  TEditCharCase FCharCase = ecNormal;
  bool FHasBorder = true;
  std::string FUndoText;
  bool FCanUndo = false;
};

class TEdit : public TCustomEdit {
  QX_CLASS(TEdit, TCustomEdit)
  using TCustomEdit::TCustomEdit;
};

class TCustomMemo : public TCustomEdit {
  QX_CLASS(TCustomMemo, TCustomEdit)
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* V) { FLines->Assign(V); }
  TPoint CaretPos() const; // X: column, Y: line
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle V) {
    FScrollBars = V;
    Invalidate();
  }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V) {
    FWordWrap = V;
    Invalidate();
  }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool V) { FWantTabs = V; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool V) { FWantReturns = V; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V) {
    FAlignment = V;
    Invalidate();
  }
  // Line starts of the text (lines end with CR LF, LF alone also counts).
  std::vector<int> LineStarts() const;

 protected:
  bool IsMultiLine() const override { return true; }
  void DefaultHandler(TMessage& Message) override;
  // A derived memo whose lines behave differently (rich text) puts its own list in place.
  void ReplaceLines(std::unique_ptr<TStrings> L) { FLines = std::move(L); }
  // The memo lays its lines out in rows (wrapped at words with WordWrap), scrolls by rows to
  // keep the caret in view, paints caret and selection, and takes the mouse and the wheel.
  void PaintLines(TCanvas* Canvas, const TRect& Rect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 public:
  struct TRow {
    int Start, End; // byte range of the row, without its line break
  };
  std::vector<TRow> Rows() const; // at the memo's current width and font
  int TopRow() const { return FTopRow; }
  // The text position nearest a client point (where a press there puts the caret).
  int PosAt(int X, int Y) const;

 private:
  int RowHeight() const;
  int VisibleRows() const;
  int RowOf(const std::vector<TRow>& Rows, int Pos) const;
  void ScrollRows(int Top);
  int FTopRow = 0;
  std::unique_ptr<TStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true, FWantTabs = false, FWantReturns = true;
  TAlignment FAlignment = taLeftJustify;
};

class TMemo : public TCustomMemo {
  QX_CLASS(TMemo, TCustomMemo)
  using TCustomMemo::TCustomMemo;
};

class TButtonControl : public TCustomControl {
  QX_CLASS(TButtonControl, TCustomControl)
  explicit TButtonControl(TComponent* AOwner);

 protected:
  void DefaultHandler(TMessage& Message) override;
  void DrawCaption(TCanvas* C, TRect R, UINT Flags);
};

class TButton : public TButtonControl {
  QX_CLASS(TButton, TButtonControl)
  explicit TButton(TComponent* AOwner);
  void Click() override;
  bool Default() const { return FDefault; }
  void SetDefault(bool V) {
    FDefault = V;
    Invalidate();
  }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool V) { FCancel = V; }
  int ModalResult() const { return FModalResult; }
  void SetModalResult(int V) { FModalResult = V; }

 protected:
  void Paint() override;

 private:
  bool FDefault = false, FCancel = false;
  int FModalResult = 0;
};

class TCustomCheckBox : public TButtonControl {
  QX_CLASS(TCustomCheckBox, TButtonControl)
  explicit TCustomCheckBox(TComponent* AOwner);
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState V);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool V) { SetState(V ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool V) { FAllowGrayed = V; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V) {
    FAlignment = V;
    Invalidate();
  }
  void Click() override;

 protected:
  virtual void Toggle();
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
};

class TCheckBox : public TCustomCheckBox {
  QX_CLASS(TCheckBox, TCustomCheckBox)
  using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
  QX_CLASS(TRadioButton, TButtonControl)
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  // Checking turns off the other radio buttons of the same parent.
  void SetChecked(bool V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V) {
    FAlignment = V;
    Invalidate();
  }
  void Click() override;

 protected:
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;

 private:
  bool FChecked = false;
  TAlignment FAlignment = taRightJustify;
};

// What a list box tells its parent (high word of WM_COMMAND's WParam, LParam the list's window):
// a selection the user changed, a double click on an item.
enum : UINT { LBN_SELCHANGE = 1, LBN_DBLCLK = 2 };

class TCustomListBox : public TCustomControl {
  QX_CLASS(TCustomListBox, TCustomControl)
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;
  TStrings* Items() const;
  void SetItems(TStrings* V);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int V);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool V);
  bool Selected(int Index) const;
  void SetSelected(int Index, bool V);
  int SelCount() const;
  bool Sorted() const { return FSorted; }
  void SetSorted(bool V);
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int V);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int V);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle V) {
    FStyle = V;
    FHeights.clear();
    Invalidate();
  }
  int ItemAtPos(TPoint Pos, bool Existing) const;
  TRect ItemRect(int Index) const;
  void Clear();
  // A vertical scroll bar shows inside the border while the items do not all fit. A press on it
  // arrives as WM_NCLBUTTONDOWN (HTVSCROLL) and scrolls through WM_VSCROLL.
  bool VertScrollBarShown() const;
  TRect VertScrollBarRect() const;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  // OnDblClick, then LBN_DBLCLK to the parent.
  void DblClick() override;

 protected:
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  // With automatic dragging the list box takes a press itself: the pressed item is selected
  // first (a multiple selection pressed on one of its items is kept), then the drag begins.
  void WndProc(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  // WM_COMMAND with Code to the parent window.
  void NotifyParent(UINT Code);
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  // Owner-drawn styles ask the parent (WM_DRAWITEM, WM_MEASUREITEM), which hands back
  // CN_DRAWITEM and CN_MEASUREITEM.
  void PaintItem(int Index, TRect Rect, TOwnerDrawState State);
  int ItemHeightOf(int Index) const; // lbOwnerDrawVariable: as measured

 private:
  friend class TListBoxStrings;
  friend struct TListBoxOwnerDraw;
  bool AutoDragging() const;
  void ItemsChanged();
  int MaxTopIndex() const;
  void ThumbOf(int& Start, int& Size) const;
  void ScrollTo(int Top);
  int FBarGrab = -1;                 // where the thumb was taken while it is dragged
  mutable std::vector<int> FHeights; // measured heights of a variable owner-drawn list
  std::unique_ptr<TStringList> FItems;
  std::vector<bool> FSelected;
  int FItemIndex = -1, FTopIndex = 0, FItemHeight = 16;
  bool FMultiSelect = false, FSorted = false;
  TListBoxStyle FStyle = lbStandard;
};

class TListBox : public TCustomListBox {
  QX_CLASS(TListBox, TCustomListBox)
  using TCustomListBox::TCustomListBox;
};

// A frame with a caption around other controls.
class TCustomGroupBox : public TCustomControl {
  QX_CLASS(TCustomGroupBox, TCustomControl)
  explicit TCustomGroupBox(TComponent* AOwner);
  void AdjustClientRect(TRect& Rect) override;

 protected:
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
};

class TGroupBox : public TCustomGroupBox {
  QX_CLASS(TGroupBox, TCustomGroupBox)
  using TCustomGroupBox::TCustomGroupBox;
};

QX_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable);
enum : UINT {
  CB_GETEDITSEL = 0x0140,
  CB_LIMITTEXT = 0x0141,
  CB_SETEDITSEL = 0x0142,
  CB_ADDSTRING = 0x0143,
  CB_DELETESTRING = 0x0144,
  CB_GETCOUNT = 0x0146,
  CB_GETCURSEL = 0x0147,
  CB_GETLBTEXT = 0x0148,
  CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A,
  CB_RESETCONTENT = 0x014B,
  CB_FINDSTRING = 0x014C,
  CB_SELECTSTRING = 0x014D,
  CB_SETCURSEL = 0x014E,
  CB_SHOWDROPDOWN = 0x014F,
  CB_GETITEMDATA = 0x0150,
  CB_SETITEMDATA = 0x0151,
  CB_SETITEMHEIGHT = 0x0153,
  CB_GETITEMHEIGHT = 0x0154,
  CB_GETDROPPEDSTATE = 0x0157,
  CB_FINDSTRINGEXACT = 0x0158,
};
constexpr LRESULT CB_ERR = -1;

// A combo box: an edit (or a fixed text for drop-down lists) with a list of items.
class TCustomComboBox : public TCustomControl {
  QX_CLASS(TCustomComboBox, TCustomControl)
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;
  TStrings* Items() const;
  void SetItems(TStrings* V);
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int V);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle V);
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int V) { FDropDownCount = V; }
  bool DroppedDown() const { return FDroppedDown; }
  void SetDroppedDown(bool V);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool V);
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int V) { FMaxLength = V < 0 ? 0 : V; }
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int V) {
    if (V > 0) FItemHeight = V;
  }
  const std::string& GetText() const { return Text(); }
  void SetComboText(const std::string& V);
  void Clear();
  TNotifyEvent OnChange, OnDropDown;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  virtual void Change();
  void Paint() override;
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Owner-drawn styles draw the chosen item in the edit area through the parent
  // (WM_DRAWITEM with ODS_COMBOBOXEDIT), which hands it back as CN_DRAWITEM.
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);

 private:
  friend class TComboStrings;
  friend struct TListBoxOwnerDraw;
  void Select(int Index, bool ByUser);
  std::unique_ptr<TStringList> FItems;
  int FItemIndex = -1, FDropDownCount = 8, FMaxLength = 0, FItemHeight = 16;
  TComboBoxStyle FStyle = csDropDown;
  bool FDroppedDown = false, FSorted = false;
};

class TComboBox : public TCustomComboBox {
  QX_CLASS(TComboBox, TCustomComboBox)
  using TCustomComboBox::TCustomComboBox;
};
