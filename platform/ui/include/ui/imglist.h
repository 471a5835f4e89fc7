// Image lists: equal-sized pictures drawn by index (menus, tool bars, tree and list views).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/graphics.h"
#include "rtl/classes.h"
#include "ui/messages.h"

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
  // Masked forms of Insert and Replace: pixels of MaskColor become transparent.
  void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
  void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
  // Icons, scaled to the list's image size with their transparency; AddIcon
  // answers the new image's index (-1 for an empty icon).
  int AddIcon(TIcon* Icon);
  void InsertIcon(int Index, TIcon* Icon);
  void ReplaceIcon(int Index, TIcon* Icon);
  // Image Index as an icon of the list's size.
  void GetIcon(int Index, TIcon* Icon);
  // Replaces the images with those of a bitmap file (cut into pieces of the
  // list's width; MaskColor transparent, clNone: none) or of an icon file
  // (ResType 2). False when the file cannot be read as that kind.
  bool FileLoad(int ResType, const std::string& FileName, TColor MaskColor);

  // Dragging an image by hand (a program's own drag): one image of one list at
  // a time in the whole program. SetDragImage chooses the image and the
  // cursor's place on it; BeginDrag shows it at (X, Y) of the client area of
  // the window with handle Window (0: the screen) and DragMove moves it there; DragLock shows it over
  // Window at the point given, DragUnlock takes that lock away; EndDrag hides
  // it and ends the drag. False when the image, the drag or the list is not there.
  bool SetDragImage(int Index, int HotSpotX, int HotSpotY);
  bool BeginDrag(HWND Window, int X, int Y);
  bool DragMove(int X, int Y);
  bool DragLock(HWND Window, int X, int Y);
  void DragUnlock();
  bool EndDrag();
  void HideDragImage();
  void ShowDragImage();
  bool GetDragging() const;
  // The screen's cursor while the list's image is dragged by hand (crNone, the default, hides
  // the pointer behind the image); the cursor before the drag comes back when it ends.
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value);
  // The dragged image's place on the screen while it shows (tests).
  static bool DragImageShown(TPoint& ScreenPos);
  int Count() const { return static_cast<int>(FImages.size()); }
  // All images side by side in one bitmap of Count() * Width() by Height() pixels (one image wide
  // for an empty list), transparent
  // pixels black, and its mask: white where an image is transparent, black where it is not.
  // Bitmaps the list keeps while it lives (the same objects on every ask), made on the first
  // ask and following each change of the images after it.
  TBitmap* ImageBitmap();
  TBitmap* MaskBitmap();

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
  static void ReleaseDragImage(const TCustomImageList* List);
  std::vector<std::unique_ptr<TBitmap>> Split(TBitmap* Image, TBitmap* Mask, TColor MaskColor, bool UseColor);
  // Keeps the overlays on their images as images come and go (Index removed when Delta is -1,
  // inserted when Delta is Count).
  void ShiftOverlays(int Index, int Delta);
  int FWidth = 16, FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
  int FOverlays[MaxOverlays] = {-1, -1, -1, -1};
  void FillStrips();
  std::unique_ptr<TBitmap> FImageStrip, FMaskStrip;
  TCursor FDragCursor = crNone;
};

class TImageList : public TCustomImageList {
  QX_CLASS(TImageList, TCustomImageList)
  using TCustomImageList::TCustomImageList;
};
