// The family's multi-line text control: stands alone or shows and edits a
// field of a bound data set (text, or a blob loaded on demand), with the
// entry expressions, overwrite mode, line commands on Ctrl+Y and Ctrl+N,
// automatic indentation and a highlighted line for the command language.
#pragma once

#include <memory>
#include <string>

#include "forms/qxcontrol.h"
#include "ui/stdctrls.h"

class TQXDataset;
class TFieldDataLink;
class TDataSource;

namespace qxforms {

class TQXMemo : public TCustomMemo {
  QX_CLASS(TQXMemo, TCustomMemo)
  explicit TQXMemo(TComponent* AOwner);
  ~TQXMemo() override;

  TComponent* ConnectObj() const { return FConnectObj; }
  void SetConnectObj(TComponent* V) { FConnectObj = V; }
  TQXDataset* DataSet() const { return FBinding->DataSet(); }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const { return FBinding->DataField(); }
  void SetDataField(const std::string& V);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* V);
  bool ReadOnly() const;
  void SetReadOnly(bool V);
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool V);
  bool CE() const { return FCE; }
  void SetCE(bool V) { FCE = V; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut V) { FShortCut = V; }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  // Read from a form stream, never written, not used.
  const std::string& ImeNameProp() const { return FImeNameProp; }
  void SetImeNameProp(const std::string& V) { FImeNameProp = V; }
  bool UserIme() const { return FUserIme; }
  void SetUserIme(bool V) { FUserIme = V; }

  qxhost::TQXMacroObject* Init() const { return FExpr->Init(); }
  void SetInit(qxhost::TQXMacroObject* V) { AssignExpression(FExpr->Init(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr->When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { AssignExpression(FExpr->When(), V); }
  qxhost::TQXMacroObject* Out() const { return FExpr->Out(); }
  void SetOut(qxhost::TQXMacroObject* V) { AssignExpression(FExpr->Out(), V); }
  bool InitStored() const { return ExpressionStored(FExpr->Init()); }
  bool WhenStored() const { return ExpressionStored(FExpr->When()); }
  bool OutStored() const { return ExpressionStored(FExpr->Out()); }

  // Insert mode (true) or overwrite mode, toggled by Insert.
  bool InsertMode() const { return FInsertMode; }
  // The text shown is the field's editable value.
  bool MemoLoaded() const { return FMemoLoaded; }
  // The highlighted line (-1: none): setting one puts the caret at its start.
  int HighLight() const { return FHighLight; }
  void SetHighLight(int Line);
  // The width in pixels of Text in the memo's font.
  int GetStringLen(const std::string& Text);
  // The input method taken on the last entry (empty with CE off).
  const std::string& EntryImeName() const { return FEntryIme; }
  // Loads a blob field's content (bound, not loaded yet, a blob field).
  void LoadMemo();
  bool Bound() const;
  TFieldDataLink* Link() const { return FBinding->Link(); }

  // Drags from the calculator and the phrase box are accepted; a dropped label
  // gives its caption, a dropped string grid the text of its current cell.
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Change() override;
  void KeyPress(char& Key) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoEnter() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 private:
  void DataChange();
  void EditingChange(TObject*);
  void UpdateData();
  void ClearHighLight();
  void CaretToLineStart(int Line);
  int CaretLine() const;
  static bool ShortCutHandler(TComponent* Control, TShortCut ShortCut, int Mode);

  TComponent* FConnectObj = nullptr;
  std::unique_ptr<TQXDataBinding> FBinding;
  std::unique_ptr<TQXControlExpressions> FExpr;
  int FHighLight = -1;
  bool FAutoDisplay = true, FCE = false, FMoveable = true, FUserIme = false;
  bool FMemoLoaded = false, FInsertMode = true, FWhenPassed = true, FDestroying = false;
  TShortCut FShortCut = 0;
  std::string FImeNameProp, FEntryIme;
};

} // namespace qxforms
