// The family's pick-list edit: an edit line with a numbered list of fixed
// items that opens below it inside the control; a value is picked with the
// mouse or by typing its number. A string field keeps the item's text, an
// integer or float field its number.
#pragma once

#include <memory>
#include <string>

#include "forms/qxcontrol.h"
#include "ui/stdctrls.h"

namespace qxforms {

// The getters read through to the parts: text, font and colour come from FEdit, the data set and
// field from FBinding, and Init, When and Out from FExpr.
class TQXMenuEdit : public TWinControl {
  QX_CLASS(TQXMenuEdit, TWinControl)
  explicit TQXMenuEdit(TComponent* AOwner);
  ~TQXMenuEdit() override;

  TStrings* Items() const { return FItems.get(); }
  // Copies the strings of V into the list the control owns. V itself is not kept, and a pointer
  // got earlier from Items() still points to the same list.
  void SetItems(TStrings* V) { FItems->Assign(V); }
  std::string GetText() const { return FEdit->Text(); }
  void SetText(const std::string& V);
  TFont* EditFont() const { return FEdit->Font(); }
  void SetEditFont(TFont* V);
  TColor EditColor() const { return FEdit->Color(); }
  void SetEditColor(TColor V);

  TQXDataset* DataSet() const { return FBinding.DataSet(); }
  void SetDataSet(TQXDataset* V) { FBinding.SetDataSet(V); }
  std::string DataField() const { return FBinding.DataField(); }
  void SetDataField(const std::string& V) { FBinding.SetDataField(V); }
  TFieldDataLink* Link() const { return FBinding.Link(); }

  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool EnterExit() const { return FEnterExit; }
  void SetEnterExit(bool V) { FEnterExit = V; }
  qxhost::TQXMacroObject* Init() const { return FExpr.Init(); }
  // Passes the expression FExpr already holds as the target and V as the source, so the setter
  // does not put the pointer V in its place. SetWhen and SetOut work the same way.
  void SetInit(qxhost::TQXMacroObject* V) { TakeExpression(FExpr.Init(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { TakeExpression(FExpr.When(), V); }
  qxhost::TQXMacroObject* Out() const { return FExpr.Out(); }
  void SetOut(qxhost::TQXMacroObject* V) { TakeExpression(FExpr.Out(), V); }
  bool IsInitStored() const { return ExpressionStored(FExpr.Init()); }
  bool IsWhenStored() const { return ExpressionStored(FExpr.When()); }
  bool IsOutStored() const { return ExpressionStored(FExpr.Out()); }

  TEdit* EditLine() const { return FEdit; }
  TListBox* List() const { return FList; }
  bool ListOpen() const { return FListOpen; }
  int Selection() const { return FSelection; }

  void OpenList();
  void CloseList();
  // A pick from the list (its click).
  void PickFromList(int Index);
  void ReadField();
  void SetFocus() override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  void Loaded() override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  static void TakeExpression(qxhost::TQXMacroObject* Target, qxhost::TQXMacroObject* Source);
  bool Bound() const;
  void WriteField();
  int ListTextHeight() const;
  void EditKeyPress(TObject* Sender, char& Key);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditClick(TObject* Sender);
  void ListClick(TObject* Sender);

  bool FListOpen = false, FRefocus = false, FResizing = false;
  // Members are built in declaration order and destroyed in reverse, so the binding outlives
  // FItems and FExpr. All three are gone before the destructor of TWinControl runs.
  TQXDataBinding FBinding;
  // Has no initialiser, and GetText, EditFont and EditColor use it without a test, so the
  // constructor must set it before any of them is called.
  TEdit* FEdit;
  int FClosedHeight = 0;
  TListBox* FList;
  std::unique_ptr<TStringList> FItems;
  // Starts at -1, which is no index into FItems, so test it before looking up an item.
  int FSelection = -1;
  int64_t FFieldNumber = 0;
  std::string FFieldText;
  TQXControlExpressions FExpr;
  bool FMoveable = true, FEnterExit = false;
};

} // namespace qxforms
