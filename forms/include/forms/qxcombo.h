// The family's combo box: a pick list of fixed items bound to a field of a
// data set. A string field keeps the chosen item's text, an integer or float
// field the chosen item's number (1 for the first, 0 for none).
#pragma once

#include <string>

#include "forms/qxcontrol.h"
#include "ui/stdctrls.h"

class TField;

namespace qxforms {

QX_ENUM(TComBoStyle, cbDropDown, cbDropDownList);

// Integer and float fields hold an item's number; string fields its text.
bool IsNumberField(const TField* Field);

class TQXCombo : public TCustomComboBox {
  QX_CLASS(TQXCombo, TCustomComboBox)
  explicit TQXCombo(TComponent* AOwner);
  ~TQXCombo() override;

  TComBoStyle Style() const { return FStyle; }
  void SetStyle(TComBoStyle V);
  void SetItems(TStrings* V);
  const std::string& GetText() const { return Text(); }
  void SetText(const std::string& V);
  // The chosen value: the edit text, or the selected item for a drop-down list.
  std::string ValueText() const;
  void SetValueText(const std::string& V);

  TQXDataset* DataSet() const { return FBinding.DataSet(); }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const { return FBinding.DataField(); }
  void SetDataField(const std::string& V) { FBinding.SetDataField(V); }
  bool ReadOnly() const { return FBinding.ReadOnly(); }
  void SetReadOnly(bool V) { FBinding.SetReadOnly(V); }
  TFieldDataLink* Link() const { return FBinding.Link(); }

  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool EnterExit() const { return FEnterExit; }
  void SetEnterExit(bool V) { FEnterExit = V; }
  qxhost::TQXMacroObject* Fun() const { return FExpr.Fun(); }
  void SetFun(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Fun(), V); }
  qxhost::TQXMacroObject* Init() const { return FExpr.Init(); }
  void SetInit(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Init(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.When(), V); }
  qxhost::TQXMacroObject* Out() const { return FExpr.Out(); }
  void SetOut(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Out(), V); }
  bool IsFunStored() const { return ExpressionStored(FExpr.Fun()); }
  bool IsInitStored() const { return ExpressionStored(FExpr.Init()); }
  bool IsWhenStored() const { return ExpressionStored(FExpr.When()); }
  bool IsOutStored() const { return ExpressionStored(FExpr.Out()); }

  // The published OnChange: called by the combo's own change handler before Fun.
  TNotifyEvent UserOnChange;

  // The field into the combo (the link's data change).
  void ReadField();

  // Keyboard and focus, as the window delivers them.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  void Change() override;
  void Loaded() override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool Bound() const;
  bool Designing() const { return ComponentState().Contains(csDesigning); }
  void WriteField();
  void OwnChange(TObject* Sender);
  int IndexOfItem(const std::string& V) const;
  TQXDataBinding FBinding;
  TQXControlExpressions FExpr;
  TComBoStyle FStyle = cbDropDown;
  bool FMoveable = true, FEnterExit = false;
};

} // namespace qxforms
