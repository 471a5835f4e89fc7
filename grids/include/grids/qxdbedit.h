// TQXDBEdit: the family's data-aware edit (unit QX_Mask). It shows and edits a
// field of a data set, the value of an expression, a memory variable or plain
// text, through an xBase picture clause and the engine's picture services, and
// takes part in its data set's validation and default passes for the captioned
// edit that owns it.
#pragma once

#include <string>

#include "grids/qx_mask.h"
#include "host/qxmacobj.h"

class TDataSource;
class TField;
class TQXDataLink;
class TQXDataset;
class TQXFieldDataLink;

namespace qxgrids {

class TQXEdit;

// The direction of the last tab move of the data edits: 1 forward, 2 backward.
int LastMoveDirection();

class TQXDBEdit : public TQxCustomMaskEdit {
  QX_CLASS(TQXDBEdit, TQxCustomMaskEdit)
  explicit TQXDBEdit(TComponent* AOwner);
  ~TQXDBEdit() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  std::string DataField() const;
  void SetDataField(const std::string& Value);
  TField* Field() const;
  TQXFieldDataLink* Link() const { return FLink; }
  TQXDataLink* ControlLink() const { return FControlLink; }
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  bool Bound() const;

  const std::string& Pict() const { return FPict; }
  void SetPict(const std::string& Value);
  qxhost::TQXMacroObject* Exp() const { return FExp; }
  qxhost::TQXMacroObject* Painting() const { return FPainting; }
  qxhost::TQXMacroObject* MemVar() const { return FMemVar; }
  char ResultType() const { return FResultType; }

  // The value shown, kept apart from the edit text; ShowValue stores it and shows its display form.
  const std::string& Value() const { return FConvertedValue; }
  void ShowValue(const std::string& Value);
  void ComputeValue();
  std::string DisplayText(const std::string& Value) const;
  std::string ParseText(const std::string& Text) const;
  void SetValueAndUpdate(const std::string& Value);
  void StoreMemVar();
  void RefreshFromMemVar(TObject* Sender);
  // Whether the text is hidden by Painting at this moment (evaluated).
  bool TextHidden();

  bool CanFocus() const override;
  void FocusNext(TWinControl* From, bool Forward);
  bool EditCanModify() override;
  void Reset() override;

  virtual void DataChange(TObject* Sender);
  virtual void EditingChange(TObject* Sender) {}
  virtual void UpdateData(TObject* Sender);

  bool Updating() const { return FUpdating; }
  bool Exiting() const { return FExiting; }
  bool NoLeaveCheck = false; // set while the owning edit assigns the text from program code
  bool SkipEnter = false;    // set by a trigger before it gives the focus back
  TAlignment Alignment() const { return FAlignment; }

  void WndProc(TMessage& Message) override;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void Change() override;
  void Paint(TCanvas* Canvas) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 private:
  TQXEdit* OwningEdit() const;
  TQXDataset* BoundDataSet() const;
  void SetFocusedFlag(bool Flag);
  void ExpChanged(TObject*);
  void PaintingChanged(TObject*);
  void Enter();
  void Exit();
  void CheckDatePicture();
  bool IsNumberPicture() const;
  bool PadsForL() const;
  void ValidateHook(TQXDataLink* Sender, bool& Accept);
  void DefaultHook(TQXDataLink* Sender, bool& Accept);
  std::string EvalShown(qxhost::TQXMacroObject* Macro);

  bool FExiting = false;
  // Return's character went to the key press from the key's own handling: the character message
  // that may follow (a consumed key brings none on this platform) is not heard twice.
  bool FReturnCharGiven = false;
  TQXFieldDataLink* FLink;
  TQXDataLink* FControlLink;
  TAlignment FAlignment = taLeftJustify;
  bool FFocused = false;
  std::string FPict;
  qxhost::TQXMacroObject* FMemVar;
  qxhost::TQXMacroObject* FPainting;
  qxhost::TQXMacroObject* FExp;
  char FResultType = 0;
  bool FUpdating = false;
  bool FReadOnly = false;
};

} // namespace qxgrids
