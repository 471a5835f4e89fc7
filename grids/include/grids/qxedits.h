// TQXEdit (unit QXEdits): the family's captioned single-field entry control:
// a caption part beside or above an inner TQXDBEdit bound to a field, with the
// xBase entry rules as expressions (When, Init, Getting, Default, Valid with
// Warning, Out), optional spin buttons and design-time border dragging.
#pragma once

#include <memory>
#include <string>

#include "forms/qxborder.h"
#include "grids/qxdbedit.h"
#include "grids/qxvertalign.h"
#include "ui/controls.h"
#include "ui/panel.h"

class TSpeedButton;
class TQXDataset;

QX_ENUM(Tcaptionstyle, csLeft, csupper);

namespace qxgrids {

QX_EXCEPTION(EQxEditError, Exception);

// What the data dictionary says of a field: caption, picture, default, valid, warning and hint
// (0 to 5, empty when not given) and the C/E flag.
struct TDictionaryFill {
  std::string Values[6];
  bool CE = false;
};
// False when the data set or field name is missing or the dictionary has no entry for it.
bool ReadDictionaryFill(TQXDataset* DataSet, const std::string& Field, TDictionaryFill& Fill);

class TQXEdit : public TCustomControl {
  QX_CLASS(TQXEdit, TCustomControl)
  explicit TQXEdit(TComponent* AOwner);
  ~TQXEdit() override;
  // The inner edit lets go of its data set before the children go.
  void BeforeDestruction() override;

  TQXDBEdit* InnerEdit() const { return FEdit; }

  // Caption part
  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& V);
  int CapGap() const { return FCapGap; }
  void SetCapGap(int V);
  int CapWidth() const { return FCapRect.Right; }
  void SetCapWidth(int V);
  int CapHeight() const { return FCapRect.Bottom; }
  void SetCapHeight(int V);
  Tcaptionstyle CapStyle() const { return FCapStyle; }
  void SetCapStyle(Tcaptionstyle V);
  TFont* CapFont() const { return FCapFont.get(); }
  void SetCapFont(TFont* V);
  TColor CapColor() const { return FCapColor; }
  void SetCapColor(TColor V);
  TAlignment CapAlignment() const { return FCapAlignment; }
  void SetCapAlignment(TAlignment V);
  TVertAlign CapVertAlign() const { return FCapVertAlign; }
  void SetCapVertAlign(TVertAlign V);
  TBorder Border() const { return FBorder; }
  void SetBorder(TBorder V);
  TBorder CapBorder() const { return FCapBorder; }
  void SetCapBorder(TBorder V);
  const TRect& CapRect() const { return FCapRect; }
  const TRect& EditRect() const { return FEditRect; }

  // Forwarded to the inner edit
  std::string GetText() const { return FEdit->Value(); }
  void SetText(const std::string& V);
  std::string EditText() const { return FEdit->EditText(); }
  void SetEditText(const std::string& V) { FEdit->SetEditText(V); }
  std::string Pict() const { return FEdit->Pict(); }
  void SetPict(const std::string& V);
  TFont* EditFont() const { return FEdit->Font(); }
  void SetEditFont(TFont* V) { FEdit->Font()->Assign(V); }
  TColor EditColor() const { return FEdit->Color(); }
  void SetEditColor(TColor V) { FEdit->SetColor(V); }
  int MaxLength() const { return FEdit->MaxLength(); }
  void SetMaxLength(int V) { FEdit->SetMaxLength(V); }
  std::string EnCode() const;
  void SetEnCode(const std::string& V);
  qxhost::TQXMacroObject* Exp() const { return FEdit->Exp(); }
  void SetExp(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Painting() const { return FEdit->Painting(); }
  void SetPainting(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* MemVar() const { return FEdit->MemVar(); }
  void SetMemVar(qxhost::TQXMacroObject* V);

  // Binding
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  // The control a trigger shows in its pop-up (list, memo, lookup list, editor panel, file chooser, check box).
  TControl* Editor() const { return FEditor; }
  void SetEditor(TControl* V);
  std::string DataField() const { return FDataField; }
  void SetDataField(const std::string& V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V);
  // From the inner edit: an Exp makes the control read-only, none editable again.
  void SetInnerReadOnly(bool V);
  void RebindField();

  // Entry rules
  qxhost::TQXMacroObject* Init() const { return FInit; }
  void SetInit(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* When() const { return FWhen; }
  void SetWhen(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Getting() const { return FGetting; }
  void SetGetting(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Valid() const { return FValid; }
  void SetValid(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Default() const { return FDefault; }
  void SetDefault(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* Out() const { return FOut; }
  void SetOut(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* UpBtnFun() const { return FUpBtnFun; }
  void SetUpBtnFun(qxhost::TQXMacroObject* V);
  qxhost::TQXMacroObject* DownBtnFun() const { return FDownBtnFun; }
  void SetDownBtnFun(qxhost::TQXMacroObject* V);
  const std::string& Warning() const { return FWarning; }
  void SetWarning(const std::string& V) { FWarning = V; }
  bool Forcevalidate() const { return FForcevalidate; }
  void SetForcevalidate(bool V) { FForcevalidate = V; }
  bool CE() const { return FCE; }
  void SetCE(bool V) { FCE = V; }
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool V) { FAutoEdit = V; }

  // Spin buttons
  bool SpinButton() const { return FSpinButton; }
  void SetSpinButton(bool V);
  int SpinValue() const { return FSpinValue; }
  void SetSpinValue(int V) { FSpinValue = V; }
  int SpinMin() const { return FSpinMin; }
  void SetSpinMin(int V) { FSpinMin = V; }
  int SpinMax() const { return FSpinMax; }
  void SetSpinMax(int V) { FSpinMax = V; }
  TSpeedButton* UpButton() const { return FUpButton; }
  TSpeedButton* DownButton() const { return FDownButton; }
  void SpinStep(bool Up);

  bool TabStopValue() const;
  void SetTabStopValue(bool V);
  bool CanFocus() const override;
  void SetFocus() override;

  void AdjustParts();
  void FitCaption();
  void FitEditWidth();
  void ApplyDictionary();
  // The exit rules: Valid with its Warning, then Out.
  void ExitCheck();
  // Valid before the record is posted; false aborts the post.
  bool CheckBeforePost();
  // Default of a new record; false abandons the insert.
  bool ApplyDefault();
  bool WhenSkipped() const { return FWhenSkipped; }

  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

 protected:
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void EditEnter(TObject* Sender);
  void EditExit(TObject* Sender);
  void EditChange(TObject* Sender);
  void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void EditKeyPress(TObject* Sender, char& Key);
  void EditClick(TObject* Sender);
  void EditDblClick(TObject* Sender);
  void GettingChanged(TObject* Sender);
  void CapFontChanged(TObject* Sender);
  void UpClick(TObject* Sender);
  void DownClick(TObject* Sender);
  bool RunRule(qxhost::TQXMacroObject* Macro);
  static void TakeExpression(qxhost::TQXMacroObject* Target, qxhost::TQXMacroObject* Source);
  int EditFrameWidth() const;
  int ZoneAt(int X, int Y) const;
  void DragTo(int X, int Y);
  bool FieldEmpty() const;
  void StoreResult(const std::string& Result, char Type);

  TQXDBEdit* FEdit;
  std::string FCaption, FDataField, FWarning;
  TRect FCapRect{0, 0, 60, 25}, FEditRect;
  int FCapGap = 5, FBevelWidth = 1, FLineWidth = 1;
  Tcaptionstyle FCapStyle = csLeft;
  TBorder FBorder = bdLowered, FCapBorder = bdNormal;
  TColor FCapColor = clBtnFace;
  TAlignment FCapAlignment = taLeftJustify;
  TVertAlign FCapVertAlign = cvaCenter;
  std::unique_ptr<TFont> FCapFont;
  TQXDataset* FDataSet = nullptr;
  TControl* FEditor = nullptr;
  qxhost::TQXMacroObject *FInit, *FWhen, *FGetting, *FValid, *FDefault, *FOut, *FUpBtnFun, *FDownBtnFun;
  bool FReadOnly = false, FForcevalidate = false, FCE = false, FMoveable = true, FAutoEdit = false;
  bool FSpinButton = false;
  int FSpinValue = 1, FSpinMin = 0, FSpinMax = 100;
  TSpeedButton *FUpButton = nullptr, *FDownButton = nullptr;
  bool FWhenSkipped = false;
  int FDragZone = 0;
  bool FDragging = false;
};

} // namespace qxgrids
