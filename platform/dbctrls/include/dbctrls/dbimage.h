// TDBImage: a picture shown from a blob field of a data source's data set.
#pragma once

#include <memory>
#include <string>

#include "db/datasource.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "ui/graphics.h"

class TField;

class TDBImage : public TCustomControl {
  QX_CLASS(TDBImage, TCustomControl)
  explicit TDBImage(TComponent* AOwner);
  ~TDBImage() override;

  TDataSource* DataSource() const { return FDataLink->DataSource(); }
  void SetDataSource(TDataSource* V);
  std::string DataField() const { return FDataLink->FieldName(); }
  void SetDataField(const std::string& V) { FDataLink->SetFieldName(V); }
  TField* Field() const { return FDataLink->Field(); }
  TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(TPicture* V);
  // With AutoDisplay the picture follows the record; without, LoadPicture fetches it.
  bool AutoDisplay() const { return FAutoDisplay; }
  void SetAutoDisplay(bool V);
  bool Center() const { return FCenter; }
  void SetCenter(bool V);
  bool Stretch() const { return FStretch; }
  void SetStretch(bool V);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool V) { FReadOnly = V; }
  bool QuickDraw() const { return FQuickDraw; }
  void SetQuickDraw(bool V) { FQuickDraw = V; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle V);
  // The field's picture (nothing for an empty or unreadable one); true once loaded for this record.
  void LoadPicture();
  bool PictureLoaded() const { return FPictureLoaded; }
  // Draws the picture into R of a canvas as the control shows it: stretched, centred or at the
  // top left, clipped to R.
  void DrawPicture(TCanvas* Canvas, const TRect& R);

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void DataChange(TObject*);
  std::unique_ptr<TFieldDataLink> FDataLink;
  std::unique_ptr<TPicture> FPicture;
  bool FAutoDisplay = true, FCenter = true, FStretch = false, FReadOnly = false, FQuickDraw = true;
  bool FPictureLoaded = false;
  TFormBorderStyle FBorderStyle = bsSingle;
};
