// Report components (unit QXComps): label, data field, memo, picture, data-aware picture,
// check box, shape, line, total, page variable, detail title and detail line. Band rendering
// (render.cpp) draws them into pages; each knows its print text and its run flags.
#pragma once

#include <string>

#include "forms/qximage.h"
#include "forms/qxlabel.h"
#include "forms/qxmemo.h"
#include "forms/qxshape.h"
#include "grids/qxvertalign.h"
#include "reports/visrep.h"
#include "dbctrls/dbimage.h"
#include "ui/scrollbox.h"
#include "ui/stdctrls.h"

class TFieldDataLink;

namespace qxreports {

using qxgrids::TVertAlign;

QX_ENUM(TCheckStyle, csCross, csOk);
QX_ENUM(TCalMode, cmSum, cmMax, cmMin, cmCount, cmAverage);
QX_ENUM(TVariableType, vPageNumber, vTotalPages, vSysDate, vSysTime, vOther);
QX_ENUM(TDateType, dtChinese, dtAmerican, dtFullChinese);
QX_ENUM(TLineStyle, lsHorizon, lsVertical, lsRightDown, lsRightUp);
QX_ENUM(TLineAlign, laBegin, laCenter, laEnd);

// Base of report label and field.
class TQXRptVControl : public qxforms::TQXLabel {
  QX_CLASS(TQXRptVControl, qxforms::TQXLabel)
  explicit TQXRptVControl(TComponent* AOwner);
  ~TQXRptVControl() override;
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool WhenStored() const;
  TQXGroupHeader* LinkGroup() const { return FLinkGroup; }
  void SetLinkGroup(TQXGroupHeader* V);
  bool IsDataField = false;
  bool WhenFailed = false, ExpFailed = false;
  void ResetRunFlags() { WhenFailed = ExpFailed = false; }
  // The text printed on a page (fields: RefreshPrintText; labels: Exp, field or caption).
  virtual std::string PagePrintText();

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXMacroObject* FWhen;
  TQXGroupHeader* FLinkGroup = nullptr;
};

class TQXRptLabel : public TQXRptVControl {
  QX_CLASS(TQXRptLabel, TQXRptVControl)
  explicit TQXRptLabel(TComponent* AOwner);
};

class TQXRptField : public TQXRptVControl {
  QX_CLASS(TQXRptField, TQXRptVControl)
  explicit TQXRptField(TComponent* AOwner);
  const std::string& Pict() const { return FPict; }
  void SetPict(const std::string& V) { FPict = V; }
  const std::string& Captions() const { return FCaptions; }
  void SetCaptions(const std::string& V);
  bool CapShow() const { return FCapShow; }
  void SetCapShow(bool V);
  std::string Datafield() const { return FDatafield; }
  void SetDatafield(const std::string& V);
  // The print text; also set as the caption.
  std::string RefreshPrintText();
  // The field's report caption: its caption text, else its data field, else its name.
  std::string GetRepCaption() const {
    return !FCaptions.empty() ? FCaptions : FDatafield.empty() ? Name() : FDatafield;
  }
  std::string PagePrintText() override { return RefreshPrintText(); }

 private:
  std::string FPict, FCaptions, FDatafield;
  bool FCapShow = false;
};

class TQXRptMemo : public qxforms::TQXMemo {
  QX_CLASS(TQXRptMemo, qxforms::TQXMemo)
  explicit TQXRptMemo(TComponent* AOwner);
  ~TQXRptMemo() override;
  bool PrintAll() const { return FPrintAll; }
  void SetPrintAll(bool V) { FPrintAll = V; }
  int BeginLine() const { return FBeginLine; }
  void SetBeginLine(int V) { FBeginLine = V; }
  int VertSpace() const { return FVertSpace; }
  void SetVertSpace(int V) { FVertSpace = V; }
  bool MoveDown() const { return FMoveDown; }
  void SetMoveDown(bool V) { FMoveDown = V; }
  TVertAlign VertAlign() const { return FVertAlign; }
  void SetVertAlign(TVertAlign V);
  int MarginSpace() const { return FMarginSpace; }
  void SetMarginSpace(int V) { FMarginSpace = V; }
  TQXMacroObject* RptWhen() const { return FWhen; }
  void SetRptWhen(TQXMacroObject* V);
  bool RptWhenStored() const;
  bool WhenFailed = false;
  void ResetRunFlags() { WhenFailed = false; }
  // Where the memo last ended when printed.
  int EndPage = 0, EndY = 0;

 private:
  bool FPrintAll = true, FMoveDown = false;
  int FBeginLine = 1, FVertSpace = 0, FMarginSpace = 4;
  TVertAlign FVertAlign = qxgrids::cvaTop;
  TQXMacroObject* FWhen;
};

class TQXRptImage : public qxforms::TQXImage {
  QX_CLASS(TQXRptImage, qxforms::TQXImage)
  explicit TQXRptImage(TComponent* AOwner);
  ~TQXRptImage() override;
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool WhenStored() const;
  bool WhenFailed = false;
  void ResetRunFlags() { WhenFailed = false; }

 private:
  TQXMacroObject* FWhen;
};

// A data-aware picture on a report: the picture of its field for the current record.
class TRptDbImage : public TDBImage {
  QX_CLASS(TRptDbImage, TDBImage)
  explicit TRptDbImage(TComponent* AOwner) : TDBImage(AOwner) {}
};

class TQXRptCheck : public TCheckBox {
  QX_CLASS(TQXRptCheck, TCheckBox)
  // The movable flag a program reads and writes (not published, not stored).
  bool Moveable = true;
  explicit TQXRptCheck(TComponent* AOwner);
  ~TQXRptCheck() override;
  TCheckStyle CheckStyle() const { return FCheckStyle; }
  void SetCheckStyle(TCheckStyle V) { FCheckStyle = V; }
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  TQXMacroObject* Exp() const { return FExp; }
  void SetExp(TQXMacroObject* V);
  bool WhenStored() const;
  bool ExpStored() const;
  std::string DataField() const { return FDataField; }
  void SetDataField(const std::string& V) { FDataField = V; }
  // Sets the mark from Exp or the bound field (not at design time or while reading).
  void UpdateChecked();
  bool WhenFailed = false, ExpFailed = false;
  void ResetRunFlags() { WhenFailed = ExpFailed = false; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCheckStyle FCheckStyle = csCross;
  TQXDataset* FDataSet = nullptr;
  TQXMacroObject *FWhen, *FExp;
  std::string FDataField;
};

class TQXRptShape : public qxforms::TQXShape {
  QX_CLASS(TQXRptShape, qxforms::TQXShape)
  explicit TQXRptShape(TComponent* AOwner);
  ~TQXRptShape() override;
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool WhenStored() const;
  bool WhenFailed = false;
  void ResetRunFlags() { WhenFailed = false; }

 private:
  TQXMacroObject* FWhen;
};

class TQXRptLine : public TGraphicControl {
  QX_CLASS(TQXRptLine, TGraphicControl)
  // The movable flag a program reads and writes (not published, not stored).
  bool Moveable = true;
  explicit TQXRptLine(TComponent* AOwner);
  ~TQXRptLine() override;
  TColor LineColor() const { return FColor; }
  void SetLineColor(TColor V);
  TLineStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TLineStyle V);
  TPenStyle PenStyle() const { return FPenStyle; }
  void SetPenStyle(TPenStyle V);
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool WhenStored() const;
  TLineAlign Alignment() const { return FAlignment; }
  void SetAlignment(TLineAlign V);
  int PenSize() const { return FPenSize; }
  void SetPenSize(int V);
  bool Full() const { return FFull; }
  void SetFull(bool V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V) { FStretch = V; }
  TBandBeforePrintHook BeforePrintHook;
  bool WhenFailed = false;
  void ResetRunFlags() { WhenFailed = false; }
  // The line drawn into R with the pen of the line.
  void DrawInto(TCanvas* C, const TRect& R) const;

 protected:
  void Paint() override;

 private:
  void ApplyFull();
  TColor FColor = clBlack;
  TLineStyle FLineStyle = lsHorizon;
  TPenStyle FPenStyle = psSolid;
  TQXMacroObject* FWhen;
  TLineAlign FAlignment = laCenter;
  int FPenSize = 1;
  bool FFull = false, FStretch = false;
};

// Base of the computed controls.
class TQXRptControl : public TCustomControl {
  QX_CLASS(TQXRptControl, TCustomControl)
  // The movable flag a program reads and writes (not published, not stored).
  bool Moveable = true;
  explicit TQXRptControl(TComponent* AOwner);
  ~TQXRptControl() override;
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  int DisplayWidth() const { return FDisplayWidth; }
  void SetDisplayWidth(int V);
  TQXMacroObject* Exp() const { return FExp; }
  void SetExp(TQXMacroObject* V);
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V);
  bool ExpStored() const;
  bool WhenStored() const;
  TQXGroupHeader* LinkGroup() const { return FLinkGroup; }
  void SetLinkGroup(TQXGroupHeader* V);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool V) { FTransparent = V; }

  virtual TQXDataset* GetExpDataSet() { return nullptr; }
  virtual std::string GetPrintText() { return Caption(); }
  void UpdateCaption(const std::string& Text);
  // Sizes the control to its print text (AutoSize on, not while reading).
  void AdjustSize() override;
  TBandBeforePrintHook BeforePrintHook;
  bool WhenFailed = false, ExpFailed = false;
  void ResetRunFlags() { WhenFailed = ExpFailed = false; }

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool Reading() const;

 private:
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  int FDisplayWidth = 0;
  TQXMacroObject *FExp, *FWhen;
  TQXGroupHeader* FLinkGroup = nullptr;
  bool FTransparent = false;
};

class TQXRptSum : public TQXRptControl {
  QX_CLASS(TQXRptSum, TQXRptControl)
  explicit TQXRptSum(TComponent* AOwner);
  const std::string& Pict() const { return FPict; }
  void SetPict(const std::string& V) { FPict = V; }
  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  bool ReInit() const { return FReInit; }
  void SetReInit(bool V) { FReInit = V; }
  std::string DataField() const { return FDataField; }
  void SetDataField(const std::string& V) { FDataField = V; }
  const std::string& PrintMask() const { return FPrintMask; }
  void SetPrintMask(const std::string& V) { FPrintMask = V; }
  TCalMode CalMode() const { return FCalMode; }
  void SetCalMode(TCalMode V) { FCalMode = V; }
  double Value() const { return FValue; }
  void SetValue(double V) { FValue = V; }
  int Count = 0;
  std::function<void(bool&)> BeforeAccumulate;
  TQXDataset* GetExpDataSet() override { return FDataSet; }
  std::string GetPrintText() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  std::string FPict, FDataField, FPrintMask;
  TQXDataset* FDataSet = nullptr;
  bool FReInit = false;
  TCalMode FCalMode = cmSum;
  double FValue = 0;
};

class TQXRptVariable : public TQXRptControl {
  QX_CLASS(TQXRptVariable, TQXRptControl)
  explicit TQXRptVariable(TComponent* AOwner);
  TVariableType Variable() const { return FVariable; }
  void SetVariable(TVariableType V);
  TDateType DateType() const { return FDateType; }
  void SetDateType(TDateType V);
  std::function<void(std::string&)> OnGetText;
  std::string GetPrintText() override;

 private:
  TVariableType FVariable = vPageNumber;
  TDateType FDateType = dtAmerican;
};

class TQXRptDetailTitle : public TQXRptControl {
  QX_CLASS(TQXRptDetailTitle, TQXRptControl)
  explicit TQXRptDetailTitle(TComponent* AOwner);
  bool Border() const { return FBorder; }
  void SetBorder(bool V) { FBorder = V; }
  bool Seperated() const { return FSeperated; }
  void SetSeperated(bool V) { FSeperated = V; }
  std::string GetPrintText() override;

 private:
  bool FBorder = false, FSeperated = true;
};

class TQXRptDetailLine : public TQXRptControl {
  QX_CLASS(TQXRptDetailLine, TQXRptControl)
  explicit TQXRptDetailLine(TComponent* AOwner);
  TPenStyle PenStyle() const { return FPenStyle; }
  void SetPenStyle(TPenStyle V);
  int PenSize() const { return FPenSize; }
  void SetPenSize(int V);
  std::string GetPrintText() override;

 private:
  TPenStyle FPenStyle = psSolid;
  int FPenSize = 1;
};

// The scroll box into which a run moves a report control that has none: resized, it fits its
// report (its first control) again when the report is in fit-page or fit-width zoom.
class TQXRptScrollBox : public TScrollBox {
  QX_CLASS(TQXRptScrollBox, TScrollBox)
  explicit TQXRptScrollBox(TComponent* AOwner);
  void BoxResize(TObject* Sender);
};

// Dates of the report variables.
std::string CompactDateText(double Date); // (year - 1911, month, day) as "%.2d%.2d%.2d"
std::string ChineseDateText(double Date); // "113.01.15"
std::string TimeText(double Time);        // "09:05"

} // namespace qxreports
