// The family's picture control: a picture loaded from the file named by
// Image, or from a bound field (a file name or the picture itself), drawn
// off screen with its 3-D border and frame, animated when it is a GIF; Fun
// runs on a click.
#pragma once

#include <memory>
#include <string>

#include "forms/qxcontrol.h"
#include "ui/controls.h"
#include "ui/graphics.h"

class TQXDataset;
class TDataSource;
class TField;

namespace qxforms {

QX_ENUM(TBorder, bdLowered, bdRaised, bdNormal, bdFrame);

class TQXImage : public TGraphicControl {
  QX_CLASS(TQXImage, TGraphicControl)
  explicit TQXImage(TComponent* AOwner);
  ~TQXImage() override;

  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* V) { FPicture->Assign(V); }
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  TBorder Border() const { return FBorder; }
  void SetBorder(TBorder V);
  // 0 lowered, 1 none, 2 raised.
  int BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(int V);
  // 0 none, 1 a black one-pixel frame.
  int FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(int V);
  int BorderSize() const { return FBorderSize; }
  void SetBorderSize(int V);
  int FrameSize() const { return FFrameSize; }
  void SetFrameSize(int V);
  const std::string& Image() const { return FImage; }
  // Loads the named file (or the project folder's file of that name); an unknown name empties the picture.
  void SetImage(const std::string& V);
  TQXDataset* DataSet() const { return FBinding->DataSet(); }
  void SetDataSet(TQXDataset* V);
  std::string DataField() const { return FBinding->DataField(); }
  void SetDataField(const std::string& V) { FBinding->SetDataField(V); }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* V);
  TField* Field() const;
  bool Moveable() const { return FMoveable; }
  void SetMoveable(bool V) { FMoveable = V; }
  qxhost::TQXMacroObject* Fun() const { return FExpr->Fun(); }
  void SetFun(qxhost::TQXMacroObject* V) { AssignExpression(FExpr->Fun(), V); }
  bool FunStored() const { return ExpressionStored(FExpr->Fun()); }
  bool Animate() const;
  void SetAnimate(bool V);
  double GifSpeed() const;
  void SetGifSpeed(double V);

  bool PictureLoaded() const { return FPictureLoaded; }
  // Where the picture goes in the control.
  TRect DestinationRect() const;
  // The picture's bitmap canvas (a new bitmap of the control's size when it holds nothing);
  // any other graphic raises "Need BitMap!".
  TCanvas* PictureCanvas();
  void Click() override;

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void PictureChanged(TPicture*);
  void DataChange();
  void LoadByName(const std::string& Name);
  void Reload();
  std::unique_ptr<TPicture> FPicture;
  std::unique_ptr<TQXDataBinding> FBinding;
  std::unique_ptr<TQXControlExpressions> FExpr;
  bool FPainting = false, FAutoSize = false, FStretch = false, FCenter = true, FMoveable = true;
  bool FPictureLoaded = false, FDestroying = false;
  int FBorderStyle = 0, FFrameStyle = 0, FBorderSize = 1, FFrameSize = 1;
  TBorder FBorder = bdLowered;
  std::string FImage;
  bool FAnimate = true;
  double FGifSpeed = 1.0;
};

} // namespace qxforms
