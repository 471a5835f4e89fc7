// The family's choice controls bound to fields: the option group TQXOption
// (one radio button or check box per item, laid out in columns; one choice as
// text or as a number counted from StartNum, several as a comma list or a bit
// mask) and the check box TQXCheck (a logical value; "Y" and "T" read as true).
#pragma once

#include <string>
#include <vector>

#include "forms/qxcontrol.h"
#include "ui/stdctrls.h"

class TField;

namespace qxforms {

QX_ENUM(TGstyle, gsradio, gscheck);

class TQXOption;

// The item buttons of an option group; a click reaches them only while the
// group may change.
class TGroupradio : public TRadioButton {
  QX_CLASS(TGroupradio, TRadioButton)
  explicit TGroupradio(TQXOption* Group);
  ~TGroupradio() override;
  void Click() override;
  void KeyPress(char& Key) override;

 private:
  TQXOption* FGroup;
};

class TGroupCheck : public TCheckBox {
  QX_CLASS(TGroupCheck, TCheckBox)
  explicit TGroupCheck(TQXOption* Group);
  ~TGroupCheck() override;
  void Click() override;
  void KeyPress(char& Key) override;

 private:
  TQXOption* FGroup;
};

class TQXOption : public TCustomGroupBox {
  QX_CLASS(TQXOption, TCustomGroupBox)
  explicit TQXOption(TComponent* AOwner);
  ~TQXOption() override;

  TStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* V);
  TGstyle Style() const { return FStyle; }
  void SetStyle(TGstyle V);
  int Columns() const { return FColumns; }
  void SetColumns(int V);
  int StartNum() const { return FStartNum; }
  void SetStartNum(int V);
  TAlignment CapAlign() const { return FCapAlign; }
  void SetCapAlign(TAlignment V);
  std::string GetText() const;
  void SetText(const std::string& V);

  TQXDataset* DataSet() const { return FBinding.DataSet(); }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const { return FBinding.DataField(); }
  void SetDataField(const std::string& V);
  TFieldDataLink* Link() const { return FBinding.Link(); }

  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool EnterExit() const { return FEnterExit; }
  void SetEnterExit(bool V) { FEnterExit = V; }
  qxhost::TQXMacroObject* Init() const { return FExpr.Init(); }
  void SetInit(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Init(), V); }
  qxhost::TQXMacroObject* When() const { return FExpr.When(); }
  void SetWhen(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.When(), V); }
  qxhost::TQXMacroObject* Out() const { return FExpr.Out(); }
  void SetOut(qxhost::TQXMacroObject* V) { AssignExpression(FExpr.Out(), V); }
  bool IsInitStored() const { return ExpressionStored(FExpr.Init()); }
  bool IsWhenStored() const { return ExpressionStored(FExpr.When()); }
  bool IsOutStored() const { return ExpressionStored(FExpr.Out()); }

  // Radio style: the 1-based number of the chosen item, 0 for none.
  int Selection() const { return FSelection; }
  // Check style: whether item i is marked.
  bool Marked(int I) const { return I >= 0 && I < int(FMarks.size()) && FMarks[size_t(I)]; }
  int ButtonCount() const { return int(FButtons.size()); }
  TButtonControl* Button(int I) const { return FButtons[size_t(I)]; }

  // The published OnClick.
  TNotifyEvent UserOnClick;

  void ReadField();
  void SetFocus() override;
  void KeyPress(char& Key) override;
  void DoEnter() override;
  void DoExit() override;

 protected:
  void Loaded() override;
  void Paint() override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The item buttons are made from Items: a form image holds none of them.
  void GetChildren(const TGetChildProc&, TComponent*) override {}

 private:
  friend class TGroupradio;
  friend class TGroupCheck;
  bool MayChange();
  void ItemClick(TButtonControl* Button);
  void ItemClickEvent(TObject* Sender);
  void ItemsChanged();
  void ItemsChangedEvent(TObject* Sender);
  void RebuildButtons();
  void Layout();
  void Select(int N);
  void SelectMask(int64_t Mask);
  void ClearMarks();
  void WriteField();
  int TextHeight() const;
  bool Busy() const;

  TQXDataBinding FBinding;
  TQXControlExpressions FExpr;
  std::vector<TButtonControl*> FButtons;
  std::unique_ptr<TStringList> FItems, FStripped;
  std::vector<int> FMarks;
  int FSelection = 0;
  TGstyle FStyle = gsradio;
  int FColumns = 1, FStartNum = 1;
  TAlignment FCapAlign = taLeftJustify;
  bool FMoveable = true, FEnterExit = false, FLoadingGuard = false;
  std::string FFieldText;
  int64_t FFieldNumber = 0;
  int FUpdating = 0;
};

class TQXCheck : public TCustomCheckBox {
  QX_CLASS(TQXCheck, TCustomCheckBox)
  explicit TQXCheck(TComponent* AOwner);

  bool Checked() const;
  void SetChecked(bool V);
  bool ReadOnly() const { return FReadOnly || FBinding.ReadOnly(); }
  void SetReadOnly(bool V) {
    FReadOnly = V;
    FBinding.SetReadOnly(V);
  }
  TQXDataset* DataSet() const { return FBinding.DataSet(); }
  void SetDataSet(TQXDataset* V) { FBinding.SetDataSet(V); }
  std::string DataField() const { return FBinding.DataField(); }
  void SetDataField(const std::string& V);
  TFieldDataLink* Link() const { return FBinding.Link(); }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }

  void ReadField();
  // A toggle by keyboard or mouse.
  void Click() override;

 protected:
  void Toggle() override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool HasBinding() const;
  void WriteField();
  void ShowState(bool V);
  TQXDataBinding FBinding;
  bool FReadOnly = false, FInSync = false, FBoundValue = false, FStoredChecked = false, FMouseClick = false;
  bool FMoveable = true;
};

} // namespace qxforms
