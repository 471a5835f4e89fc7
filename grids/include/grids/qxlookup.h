// TInplaceEdit (unit QXLookup): the editor a grid shows over its current cell, a
// data edit that hands navigation keys, mouse events and its lost focus to its
// host (the grid, or the data edit it works for) and keeps its design-time
// parent and bounds across run/design switches.
#pragma once

#include <cstdint>
#include <string>

#include "grids/qxdbedit.h"
#include "ui/stdctrls.h"

namespace qxgrids {

class TQxCustomGrid;

// The byte position of the character under X in Text drawn in Font: before the
// character whose prefix first reaches X, never inside a character of several bytes.
int CharPosAtX(const std::string& Text, TFont* Font, int X);

QX_EVENT(TEditorDragDropEvent, void(TObject* Sender, TObject* Source, int X, int Y));
QX_EVENT(TEditorDragOverEvent, void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept));

class TInplaceEdit : public TQXDBEdit {
  QX_CLASS(TInplaceEdit, TQXDBEdit)
  explicit TInplaceEdit(TComponent* AOwner);
  ~TInplaceEdit() override;

  // Milliseconds of a steady clock, the time stamp of a click.
  static int32_t MessageTimeNow();

  bool AutoEdit = false;
  int32_t ClickTime = 0;
  TWinControl* Host() const { return FHost; }
  void SetHost(TWinControl* Value) { FHost = Value; }
  TQxCustomGrid* GridHost() const;
  bool BoundText() const { return FBoundText; }
  void SetBoundText(bool Value) { FBoundText = Value; }
  const std::string& LastImeName() const { return FLastImeName; }
  TComponent* ConnectField() const { return FConnectField; }
  virtual void SetConnectField(TComponent* Component);
  TEditorDragDropEvent DragDropHandler;
  TEditorDragOverEvent DragOverHandler;
  TNotifyEvent OnAfterEdit;

  virtual void NotifyKillFocus();
  // The run/design switch (0 run, 1 design, 2 move): before it and after it.
  virtual void StateChanging(int OldState, int NewState);
  virtual void StateChanged(int OldState, int NewState);
  TWinControl* SavedParent() const { return FSavedParent; }
  virtual void InternalMove(const TRect& Rect, bool Redraw);
  void MoveTo(const TRect& Rect) { InternalMove(Rect, false); }
  void MoveAndRedraw(const TRect& Rect) { InternalMove(Rect, true); }
  virtual bool IsEditorPopupForm(TObject* Control);
  virtual void SetModified(bool Value) { TCustomEdit::SetModified(Value); }
  virtual bool GetModified() { return Modified(); }
  virtual void SetText(const std::string& Value);
  virtual std::string GetText();
  virtual void ResetSelection();
  virtual void Hide();
  // Takes the value from the text shown (the picture read back), as a write-back needs.
  void TakeShownText();
  bool CanVisible() const { return Visible(); }
  bool EditCanModify() override;
  // Whether the host accepts a typed character (a grid asks its CanEditAcceptKey).
  bool HostAcceptsKey(char Key);
  void SetFocus() override;

  void DataChange(TObject* Sender) override {}
  void EditingChange(TObject* Sender) override {}
  void UpdateData(TObject* Sender) override {}

  void WndProc(TMessage& Message) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;

 protected:
  // The window follows the bounds, and the text rectangle is set inside them.
  void BoundsChanged() override;
  virtual void DoDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void Change() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void Click() override;
  void DblClick() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void SaveDesignPlace();
  // Keeps Component as the connected column or edit without touching the binding.
  void StoreConnectField(TComponent* Component);
  // Back to the remembered design parent and bounds.
  void RestoreDesignPlace();

 private:
  void HostKeyDown(uint16_t& Key, TShiftState Shift);
  void HostEvent(uint16_t& Key, TShiftState Shift);
  bool HostAllowsModify();
  TWinControl* FHost = nullptr;
  TWinControl* FSavedParent = nullptr;
  int FSavedLeft = 0, FSavedTop = 0, FSavedWidth = 0, FSavedHeight = 0;
  std::string FOwnText;
  bool FBoundText = true;
  std::string FLastImeName;
  TComponent* FConnectField = nullptr;
};

// The box inside a TQXCheckBox: its own click does not flip it; the check box flips it once per click or key.
class TInnerCheckBox : public TCustomCheckBox {
  QX_CLASS(TInnerCheckBox, TCustomCheckBox)
  using TCustomCheckBox::TCustomCheckBox;
  void Click() override {}
  void Flip() { SetChecked(!Checked()); }

 protected:
  void DefaultHandler(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
};

// An in-grid editor that shows a centred check box; its text is TrueMsg or FalseMsg.
class TQXCheckBox : public TInplaceEdit {
  QX_CLASS(TQXCheckBox, TInplaceEdit)
  explicit TQXCheckBox(TComponent* AOwner);
  TInnerCheckBox* Box() const { return FBox; }
  const std::string& TrueMsg() const { return FTrueMsg; }
  void SetTrueMsg(const std::string& V) { FTrueMsg = V; }
  const std::string& FalseMsg() const { return FFalseMsg; }
  void SetFalseMsg(const std::string& V) { FFalseMsg = V; }
  void SetText(const std::string& Value) override;
  bool IsEditorPopupForm(TObject* Control) override { return false; }
  // The box flipped by the user: the text follows, the host hears of it.
  void BoxFlipped(bool ByClick);
  void WndProc(TMessage& Message) override;

 protected:
  void Resize() override;
  void KeyPress(char& Key) override;

 private:
  TInnerCheckBox* FBox;
  std::string FTrueMsg = "True", FFalseMsg = "False";
};

} // namespace qxgrids
