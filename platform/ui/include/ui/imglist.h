// Image lists: equal-sized pictures drawn by index (menus, tool bars, tree and list views).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/graphics.h"
#include "rtl/classes.h"

QX_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent);
QX_ENUM(TImageType, itImage, itMask);

class TCustomImageList : public TComponent {
  QX_CLASS(TCustomImageList, TComponent)
  explicit TCustomImageList(TComponent* AOwner);
  TCustomImageList(int AWidth, int AHeight);
  ~TCustomImageList() override;

  // Adds an image (wider images are cut into several of the list's width); answers the
  // index of the first one added. Mask pixels that are white are left transparent.
  int Add(TBitmap* Image, TBitmap* Mask);
  // Pixels of MaskColor become transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  void Insert(int Index, TBitmap* Image, TBitmap* Mask);
  void Replace(int Index, TBitmap* Image, TBitmap* Mask);
  void Delete(int Index); // -1 clears the list
  void Clear();
  void Move(int CurIndex, int NewIndex);
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Overlays: up to four of the list's images (overlays 0 to 3) drawn over another image, as a
  // tree node's OverlayIndex names them. Overlay makes ImageIndex overlay Overlay (-1 takes the
  // overlay away); False for an overlay outside 0..3 or an image the list does not have.
  static constexpr int MaxOverlays = 4;
  bool Overlay(int ImageIndex, int Overlay);
  int OverlayImage(int Overlay) const; // -1: none
  // Draws image Index, then the image of overlay Overlay over it (when set).
  void DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled = true);
  // Copies image Index into Image (sized to the list).
  void GetBitmap(int Index, TBitmap* Image);
  int Count() const { return static_cast<int>(FImages.size()); }

  int Width() const { return FWidth; }
  void SetWidth(int Value); // changing the size clears the list
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TColor BkColor = clNone;
  TColor BlendColor = clNone;
  int AllocBy = 4;
  TDrawingStyle DrawingStyle = dsNormal;
  TImageType ImageType = itImage;
  bool Masked = true;
  bool ShareImages = false;
  // Where the cursor holds the pictures while they are dragged.
  TPoint DragHotspot{0, 0};
  TNotifyEvent OnChange;
  // The image as a bitmap with transparency (private to the widget layer and tests).
  const TBitmap* Image(int Index) const;
  // Form images keep the pictures as the binary "Bitmap": "QXIL", version 1, count, width and
  // height (uint32 little-endian each), then every image's pixels as 32-bit ARGB, row by row.
  void DefineProperties(TFiler* Filer) override;
  void WriteImageData(TBytes& Data) const;
  void ReadImageData(const TBytes& Data); // bad data raises EInvalidGraphic, the list unchanged

 protected:
  virtual void Change();

 private:
  void CheckIndex(int Index) const;
  std::vector<std::unique_ptr<TBitmap>> Split(TBitmap* Image, TBitmap* Mask, TColor MaskColor, bool UseColor);
  // Keeps the overlays on their images as images come and go (Index removed when Delta is -1,
  // inserted when Delta is Count).
  void ShiftOverlays(int Index, int Delta);
  int FWidth = 16, FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
  int FOverlays[MaxOverlays] = {-1, -1, -1, -1};
};

class TImageList : public TCustomImageList {
  QX_CLASS(TImageList, TCustomImageList)
  using TCustomImageList::TCustomImageList;
};
