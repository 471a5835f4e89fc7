// TQXLabel: the family's text label. It shows its caption, the display text of
// a bound field or the result of its Exp expression, with a 3-D border or a
// frame, a drop shadow, horizontal and vertical alignment, and horizontal or
// vertical (one character per line) text.
#pragma once

#include <string>

#include "forms/qxborder.h"
#include "host/qxmacobj.h"
#include "ui/controls.h"

class TFieldDataLink;
class TDataSource;
class TField;
class TQXDataset;

QX_ENUM(Tldstyle, ldHorizontal, ldVertical);
QX_ENUM(TVertAlign, vaTop, vaCenter, vaBottom);

namespace qxforms {

class TQXLabel : public TGraphicControl {
  QX_CLASS(TQXLabel, TGraphicControl)
  explicit TQXLabel(TComponent* AOwner);
  ~TQXLabel() override;

  TBorder Border() const { return FBorder; }
  void SetBorder(TBorder V);
  bool Transparent() const { return !ControlStyle.Contains(csOpaque); }
  void SetTransparent(bool V);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool V);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool V);
  Tldstyle Direction() const { return FDirection; }
  void SetDirection(Tldstyle V);
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* V);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment V);
  TVertAlign VAlignment() const { return FVAlignment; }
  void SetVAlignment(TVertAlign V);
  bool Shadow() const { return FShadow; }
  void SetShadow(bool V);
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor V);
  int ShadowSize() const { return FShadowSize; }
  void SetShadowSize(int V);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int V);

  TQXDataset* DataSet() const { return FDataSet; }
  void SetDataSet(TQXDataset* V);
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* V);
  std::string DataField() const;
  void SetDataField(const std::string& V);
  TField* Field() const;

  qxhost::TQXMacroObject* Exp() const { return FExp; }
  void SetExp(qxhost::TQXMacroObject* V);
  bool IsExpStored() const;
  bool ExpFailed() const { return FExpFailed; }

  // The text the label stands for (the command language's GetCaption and the
  // report system's fields).
  std::string GetCaption();

  // The rectangles of the last layout (client coordinates).
  TRect TextRect() const { return FTextRect; }
  TRect BorderRect() const { return FBorderRect; }
  TRect FrameRect() const { return FFrameRect; }
  // Computes the layout for the current size and settings.
  void Layout();

  // The pieces a vertical caption is drawn in, one a line.
  static std::vector<std::string> VerticalPieces(const std::string& Text);

  // Text and font changes adjust the size; a dialog character may focus FocusControl.
  void LabelMessage(TMessage& Message);

 protected:
  // The link's data change: the caption becomes the field's display text.
  virtual void DataChange();
  void Paint() override;
  void AdjustSize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DataChanged(TObject*);
  bool Reading() const;
  bool RunExp(std::string& Result);
  UINT TextFlags() const;
  void DrawVertical(TCanvas* C, TRect R, UINT Flags, int* MeasuredBottom);

  TBorder FBorder = bdNormal;
  bool FWordWrap = false, FShowAccelChar = false;
  Tldstyle FDirection = ldHorizontal;
  bool FMoveable = true;
  bool FFrame = false;
  uint8_t FBorderStyle = 1;
  TRect FFrameRect;
  TWinControl* FFocusControl = nullptr;
  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  TVertAlign FVAlignment = vaTop;
  bool FShadow = false;
  TColor FShadowColor = clGray;
  int FShadowSize = 3;
  TQXDataset* FDataSet = nullptr;
  TFieldDataLink* FDataLink;
  TRect FBorderRect;
  int FBorderWidth = 1;
  int FFrameWidth = 1;
  TRect FTextRect;
  qxhost::TQXMacroObject* FExp;
  bool FExpFailed = false;
};

} // namespace qxforms
