// Image lists: images of one size kept as bitmaps with transparency.
#include "ui/imglist.h"

#include <algorithm>

#include "ui/canvasbackend.h"
#include "rtl/filer.h"
#include "ui/controls.h"
#include "ui/forms.h"
#include "uiprivate.h"

// Pixel work behind the list: cutting strips into images, masks, disabled drawing.
namespace {

// A buffer without alpha may hold anything in its top byte, so its pixels are given full alpha.
// Pixels of a buffer with alpha pass unchanged.
uint32_t Opaque(const TPixelBuffer& p, int x, int y) { return p.Alpha ? p.At(x, y) : (p.At(x, y) | 0xFF000000u); }

void ImageListCut(const TBitmap* Image, const TBitmap* Mask, TColor MaskColor, bool UseColor, int Width, int Height,
                  std::vector<std::unique_ptr<TBitmap>>& Out) {
  const TPixelBuffer& src = Image->Image();
  // An empty mask bitmap counts as no mask.
  const TPixelBuffer* mask = Mask && !Mask->GetEmpty() ? &Mask->Image() : nullptr;
  const uint32_t key = ColorToPixel(MaskColor) & 0xFFFFFF;
  // Only whole images are cut. A strip 50 wide gives 50 / 16 = 3 images of width 16 and loses its
  // last 2 columns; one narrower than 16 still gives a single image. Width must be at least 1 for
  // the division.
  int n = std::max(1, src.Width / Width);
  for (int i = 0; i < n; ++i) {
    TPixelBuffer part;
    // Starts fully transparent, so any part the source doesn't reach stays so. Source rows below
    // Height are ignored.
    part.Reset(Width, Height, true, 0);
    for (int y = 0; y < Height && y < src.Height; ++y)
      for (int x = 0; x < Width && i * Width + x < src.Width; ++x) part.At(x, y) = Opaque(src, i * Width + x, y);
    for (int y = 0; y < Height && y < src.Height; ++y)
      for (int x = 0; x < Width; ++x) {
        bool clear = false;
        // The colour key takes precedence: when it is in use the mask isn't looked at.
        if (UseColor)
          clear = (part.At(x, y) & 0xFFFFFF) == key;
        else if (mask && i * Width + x < mask->Width && y < mask->Height)
          clear = (mask->At(i * Width + x, y) & 0xFFFFFF) == 0xFFFFFF; // white mask bits are transparent
        // The colour is cleared together with the alpha, so the old key colour can't show through
        // later.
        if (clear) part.At(x, y) = 0;
      }
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(pf32bit);
    bmp->Image() = std::move(part);
    Out.push_back(std::move(bmp));
  }
}

void ImageListDrawDisabled(TCanvas* Canvas, int X, int Y, const TBitmap* Image) {
  // Greyed: highlight offset by one pixel, shadow at the place, as disabled glyphs look.
  const TPixelBuffer& src = Image->Image();
  auto tinted = [&](TColor c) {
    TPixelBuffer t = src;
    // Alpha must be on for the pixels cleared below to count as transparent.
    t.SetAlpha(true);
    const uint32_t rgb = ColorToPixel(c);
    for (auto& p : t.Pixels) {
      if ((p >> 24) == 0) continue;
      // The weights 11, 16 and 5 for red, green and blue add up to 32. Pure red gives 255 * 11 /
      // 32 = 87 and is tinted; pure yellow gives 215, is not below 192 and is cleared, so light
      // areas drop out.
      uint32_t gray = (((p >> 16) & 255) * 11 + ((p >> 8) & 255) * 16 + (p & 255) * 5) / 32;
      p = gray < 192 ? rgb : 0;
    }
    return t;
  };
  // The highlight goes first so that the shadow lies over it and leaves just a rim at the lower
  // right.
  Canvas->DrawPixels(Bounds(X + 1, Y + 1, src.Width, src.Height), tinted(clBtnHighlight), cmSrcCopy);
  Canvas->DrawPixels(Bounds(X, Y, src.Width, src.Height), tinted(clBtnShadow), cmSrcCopy);
}

void ImageListPixels(const TBitmap* Image, int Width, int Height, TBytes& Out) {
  const TPixelBuffer& img = Image->Image();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      // Places outside the bitmap are written as zero, so each image takes exactly Width * Height
      // * 4 bytes. ReadImageData depends on that to find the next one.
      uint32_t p = img.Contains(x, y) ? Opaque(img, x, y) : 0;
      for (int i = 0; i < 4; ++i) Out += char((p >> (8 * i)) & 0xFF);
    }
}

// Reads Width * Height * 4 bytes without a length check of its own; ReadImageData checks the total
// before calling.
std::unique_ptr<TBitmap> ImageListFromPixels(int Width, int Height, const char* Pixels) {
  TPixelBuffer img;
  img.Reset(Width, Height, true, 0);
  auto* b = reinterpret_cast<const uint8_t*>(Pixels);
  for (auto& p : img.Pixels) {
    // Puts the bytes together lowest first, matching ImageListPixels on any machine byte order.
    p = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    b += 4;
  }
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->Image() = std::move(img);
  return bmp;
}

} // namespace

namespace {
void PutU32(TBytes& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d += char((v >> (8 * i)) & 0xFF);
}
uint32_t GetU32(const TBytes& d, size_t at) {
  uint32_t v = 0;
  // The step through uint8_t matters: a signed char of 0x80 or more would otherwise fill the
  // higher bits with ones.
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(d[at + size_t(i)])) << (8 * i);
  return v;
}
} // namespace

void TCustomImageList::WriteImageData(TBytes& Data) const {
  // The header is 20 bytes: the tag, a word that must be 1, the count, the width and the height.
  // Two images of 16 x 16 make 20 + 2 * 1024 = 2068 bytes.
  Data = "QXIL";
  PutU32(Data, 1);
  PutU32(Data, uint32_t(FImages.size()));
  PutU32(Data, uint32_t(FWidth));
  PutU32(Data, uint32_t(FHeight));
  for (auto& img : FImages) ImageListPixels(img.get(), FWidth, FHeight, Data);
}

void TCustomImageList::ReadImageData(const TBytes& Data) {
  // The length comes first, as the checks after it read from those 20 bytes.
  if (Data.size() < 20 || Data.compare(0, 4, "QXIL") != 0 || GetU32(Data, 4) != 1)
    throw EInvalidGraphic("Image list data is not valid");
  uint32_t count = GetU32(Data, 8), w = GetU32(Data, 12), h = GetU32(Data, 16);
  // Besides refusing absurd sizes, the limit keeps one image at 2^26 bytes or less, so the product
  // with a 32-bit count below fits in 64 bits.
  if (w < 1 || h < 1 || w > 4096 || h > 4096) throw EInvalidGraphic("Image list data is not valid");
  uint64_t each = uint64_t(w) * h * 4;
  // The data must match exactly; both missing and surplus bytes are refused.
  if (uint64_t(count) * each != Data.size() - 20) throw EInvalidGraphic("Image list data is not valid");
  // Built aside, and the list is changed after this has succeeded, so bad data leaves the old
  // images in place.
  std::vector<std::unique_ptr<TBitmap>> images;
  for (uint32_t i = 0; i < count; ++i)
    images.push_back(ImageListFromPixels(int(w), int(h), Data.data() + 20 + i * each));
  // The fields are set directly because SetWidth and SetHeight would clear the list and report a
  // change each.
  FWidth = int(w);
  FHeight = int(h);
  FImages = std::move(images);
  // Overlays are indexes into the old images and mean nothing for the new ones.
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  // Stores the images as one binary property, offered for writing when the list has any. Reading
  // takes the rest of the stream, so the stream handed in must end with this data.
  Filer->DefineBinaryProperty(
      "Bitmap",
      [this](TStream* s) {
        int64_t n = s->Size() - s->Position();
        TBytes data(size_t(std::max<int64_t>(n, 0)), '\0');
        if (n > 0 && s->Read(data.data(), int32_t(n)) != int32_t(n))
          throw EInvalidGraphic("Image list data is not valid");
        ReadImageData(data);
      },
      [this](TStream* s) {
        TBytes data;
        WriteImageData(data);
        s->Write(data.data(), int32_t(data.size()));
      },
      !FImages.empty());
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(int AWidth, int AHeight) : TComponent(nullptr) {
  // ImageListCut divides by the width, so a size below 1 is raised to 1.
  FWidth = std::max(1, AWidth);
  FHeight = std::max(1, AHeight);
}

TCustomImageList::~TCustomImageList() {
  // A drag of this list's image ends with it.
  EndDrag();
  // Needed after EndDrag, which keeps the image chosen: the shared drag state would otherwise
  // still point to a list that is gone.
  ReleaseDragImage(this);
}

void TCustomImageList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Invalid image list index");
}

std::vector<std::unique_ptr<TBitmap>> TCustomImageList::Split(TBitmap* Image, TBitmap* Mask, TColor MaskColor,
                                                              bool UseColor) {
  std::vector<std::unique_ptr<TBitmap>> parts;
  if (!Image || Image->GetEmpty()) return parts;
  // With Masked off the colour is ignored and the images come out unkeyed. A missing or empty
  // bitmap has already returned no parts.
  ImageListCut(Image, Mask, MaskColor, UseColor && Masked, FWidth, FHeight, parts);
  return parts;
}

// Appends each image cut from the strip and returns the index of the first. A 48-pixel strip at
// width 16 added to a list of 5 returns 5 and fills 5, 6 and 7. One change is reported for them
// all, and -1 means nothing was added.
int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  auto parts = Split(Image, Mask, clNone, false);
  if (parts.empty()) return -1;
  int first = Count();
  for (auto& p : parts) FImages.push_back(std::move(p));
  Change();
  return first;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  auto parts = Split(Image, nullptr, MaskColor, true);
  if (parts.empty()) return -1;
  int first = Count();
  for (auto& p : parts) FImages.push_back(std::move(p));
  Change();
  return first;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
  // An index equal to Count() is accepted and appends.
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid image list index");
  auto parts = Split(Image, Mask, clNone, false);
  // Overlays at or after the place move up by the number of new images: with two inserted at 1, an
  // overlay on 3 goes to 5.
  ShiftOverlays(Index, int(parts.size()));
  FImages.insert(FImages.begin() + Index, std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  Change();
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  CheckIndex(Index);
  auto parts = Split(Image, Mask, clNone, false);
  if (parts.empty()) return;
  // Just the first image of a strip is used. Indexes don't move, so the overlays need no change.
  FImages[size_t(Index)] = std::move(parts.front());
  Change();
}

void TCustomImageList::Delete(int Index) {
  if (Index == -1) {
    Clear();
    return;
  }
  CheckIndex(Index);
  FImages.erase(FImages.begin() + Index);
  // An overlay on the deleted image becomes -1, and those above it go down by one.
  ShiftOverlays(Index, -1);
  Change();
}

void TCustomImageList::Clear() {
  FImages.clear();
  std::fill(std::begin(FOverlays), std::end(FOverlays), -1);
  Change();
}

void TCustomImageList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  auto img = std::move(FImages[size_t(CurIndex)]);
  FImages.erase(FImages.begin() + CurIndex);
  // NewIndex is the final position in both directions, because the image is taken out first:
  // Move(1, 3) turns A B C D into A C D B. In the loop below, overlays 2 and 3 then become 1 and
  // 2, and 1 becomes 3.
  FImages.insert(FImages.begin() + NewIndex, std::move(img));
  // An overlay goes with its image.
  for (int& o : FOverlays) {
    if (o < 0) continue;
    if (o == CurIndex)
      o = NewIndex;
    else if (CurIndex < NewIndex && o > CurIndex && o <= NewIndex)
      --o;
    else if (NewIndex < CurIndex && o >= NewIndex && o < CurIndex)
      ++o;
  }
  Change();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  // An index out of range draws nothing here instead of throwing as CheckIndex does. DrawOverlay
  // relies on this when a slot is unset and gives -1.
  if (!Canvas || Index < 0 || Index >= Count()) return;
  TBitmap* img = FImages[size_t(Index)].get();
  if (Enabled)
    Canvas->Draw(X, Y, img);
  else
    ImageListDrawDisabled(Canvas, X, Y, img);
}

bool TCustomImageList::Overlay(int ImageIndex, int Overlay) {
  // An ImageIndex of -1 is allowed and empties the slot.
  if (Overlay < 0 || Overlay >= MaxOverlays || ImageIndex < -1 || ImageIndex >= Count()) return false;
  FOverlays[Overlay] = ImageIndex;
  Change();
  return true;
}

int TCustomImageList::OverlayImage(int Overlay) const {
  return Overlay >= 0 && Overlay < MaxOverlays ? FOverlays[Overlay] : -1;
}

void TCustomImageList::DrawOverlay(TCanvas* Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled) {
  if (ImageIndex < 0 || ImageIndex >= Count()) return;
  // The image goes first so that the overlay lies on top of it.
  Draw(Canvas, X, Y, ImageIndex, Enabled);
  Draw(Canvas, X, Y, OverlayImage(Overlay), Enabled);
}

void TCustomImageList::ShiftOverlays(int Index, int Delta) {
  for (int& o : FOverlays) {
    // Unset slots hold -1 and are passed over here, since Index is never negative in the calls
    // made by this class.
    if (o < Index) continue;
    if (Delta < 0 && o == Index)
      o = -1;
    else
      o += Delta;
  }
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  CheckIndex(Index);
  if (Image) Image->Assign(FImages[size_t(Index)].get());
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid image list index");
  auto parts = Split(Image, nullptr, MaskColor, true);
  // An empty bitmap gives no parts; the shift is then by 0, but a change is still reported.
  ShiftOverlays(Index, int(parts.size()));
  FImages.insert(FImages.begin() + Index, std::make_move_iterator(parts.begin()), std::make_move_iterator(parts.end()));
  Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  CheckIndex(Index);
  auto parts = Split(NewImage, nullptr, MaskColor, true);
  if (parts.empty()) return;
  FImages[size_t(Index)] = std::move(parts.front());
  Change();
}

namespace {
// An icon's pixels scaled (nearest pixel) to Width x Height, transparency kept.
std::unique_ptr<TBitmap> IconImage(TIcon* Icon, int Width, int Height) {
  if (!Icon || Icon->GetEmpty()) return nullptr;
  TPixelBuffer src = Icon->Image();
  src.SetAlpha(true);
  TPixelBuffer part;
  part.Reset(Width, Height, true, 0);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) part.At(x, y) = src.At(x * src.Width / Width, y * src.Height / Height);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(pf32bit);
  bmp->Image() = std::move(part);
  return bmp;
}
} // namespace

int TCustomImageList::AddIcon(TIcon* Icon) {
  auto img = IconImage(Icon, FWidth, FHeight);
  // A missing or empty icon leaves the list untouched and reports no change.
  if (!img) return -1;
  FImages.push_back(std::move(img));
  Change();
  return Count() - 1;
}

void TCustomImageList::InsertIcon(int Index, TIcon* Icon) {
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Invalid image list index");
  auto img = IconImage(Icon, FWidth, FHeight);
  if (!img) return;
  ShiftOverlays(Index, 1);
  FImages.insert(FImages.begin() + Index, std::move(img));
  Change();
}

void TCustomImageList::ReplaceIcon(int Index, TIcon* Icon) {
  CheckIndex(Index);
  auto img = IconImage(Icon, FWidth, FHeight);
  if (!img) return;
  FImages[size_t(Index)] = std::move(img);
  Change();
}

void TCustomImageList::GetIcon(int Index, TIcon* Icon) {
  CheckIndex(Index);
  // The icon receives a single 32-bit image of the list's size, whatever sizes it held before.
  if (Icon) Icon->SetImage(*FImages[size_t(Index)]);
}

// Replaces the contents from a file, where ResType 0 is a bitmap and 2 an icon; other values
// return false. Both file kinds are loaded before Clear, so a file that can't be read leaves the
// list as it was. The handlers turn load errors into false.
bool TCustomImageList::FileLoad(int ResType, const std::string& FileName, TColor MaskColor) {
  try {
    if (ResType == 2) {
      TIcon icon;
      icon.LoadFromFile(FileName);
      if (icon.GetEmpty()) return false;
      Clear();
      AddIcon(&icon);
      return true;
    }
    if (ResType != 0) return false;
    TBitmap bmp;
    bmp.LoadFromFile(FileName);
    if (bmp.GetEmpty()) return false;
    Clear();
    if (MaskColor == clNone)
      Add(&bmp, nullptr);
    else
      AddMasked(&bmp, MaskColor);
    return true;
  } catch (const Exception&) { return false; } catch (const EInvalidGraphic&) {
    return false;
  }
}

// ---- Dragging an image by hand ----
namespace {
// State of a drag that is prepared or running. List and Index outlast a drag, while Dragging and
// Shown tell whether one is running and whether its image is visible.
struct TImageDrag {
  const TCustomImageList* List = nullptr; // the list whose image is chosen
  int Index = -1;
  TPoint HotSpot{};
  bool Dragging = false, Shown = false;
  TCursor CursorBefore = crDefault; // the screen's cursor when the drag began
  HWND Window = 0;                  // coordinates are its client's (0 or gone: the screen)
  TPoint Pos{};                     // in those coordinates
  // Top left corner of the image on the screen as last worked out, with the hot spot already taken
  // off.
  TPoint Screen{};
};
TImageDrag& ImageDrag() {
  // One state serves all lists, so the drag methods compare List with this before acting on it.
  static TImageDrag d;
  return d;
}
void PlaceDragImage() {
  TImageDrag& d = ImageDrag();
  // If the window no longer belongs to a control, Pos is taken as screen coordinates.
  TWinControl* w = d.Window ? FindControl(d.Window) : nullptr;
  TPoint p = w ? w->ClientToScreen(d.Pos) : d.Pos;
  // Puts the hot spot under the given point: at 200, 150 with hot spot 8, 8 the image starts at
  // 192, 142. This is kept up to date even while the image is hidden.
  d.Screen = {p.X - d.HotSpot.X, p.Y - d.HotSpot.Y};
  // The index is tested again because images may have been deleted since it was chosen.
  if (d.Shown && d.List && d.Index >= 0 && d.Index < d.List->Count())
    PlatformShowDragImage(d.List->Image(d.Index), d.Screen);
}
// The drag cursor shown on the screen, the cursor before it kept for the drag's end.
void StartDragCursor(TCursor Cursor) {
  if (!Screen) return;
  // Must be saved before the next line replaces it, as EndDrag puts this cursor back.
  ImageDrag().CursorBefore = Screen->Cursor();
  Screen->SetCursor(Cursor);
}
} // namespace

void TCustomImageList::SetDragCursor(TCursor Value) {
  FDragCursor = Value;
  // The running drag takes the new cursor at once; CursorBefore is left alone so that the end of
  // the drag still restores the right one.
  if (GetDragging() && Screen) Screen->SetCursor(Value);
}

void TCustomImageList::ReleaseDragImage(const TCustomImageList* List) {
  if (ImageDrag().List == List) ImageDrag() = TImageDrag{};
}

bool TCustomImageList::SetDragImage(int Index, int HotSpotX, int HotSpotY) {
  if (Index < 0 || Index >= Count()) return false;
  TImageDrag& d = ImageDrag();
  // Another list can't take over a running drag, but the dragging list may switch to another of
  // its images.
  if (d.Dragging && d.List != this) return false;
  d.List = this;
  d.Index = Index;
  d.HotSpot = {HotSpotX, HotSpotY};
  if (d.Dragging) PlaceDragImage();
  return true;
}

bool TCustomImageList::BeginDrag(HWND Window, int X, int Y) {
  TImageDrag& d = ImageDrag();
  // SetDragImage must have been called on this list first, and its index must still be valid.
  if (d.Dragging || d.List != this || d.Index < 0 || d.Index >= Count()) return false;
  StartDragCursor(FDragCursor);
  d.Dragging = d.Shown = true;
  d.Window = Window;
  d.Pos = {X, Y};
  // Comes last because it reads the window, the position and the Shown flag set above.
  PlaceDragImage();
  return true;
}

bool TCustomImageList::DragMove(int X, int Y) {
  TImageDrag& d = ImageDrag();
  if (!d.Dragging || d.List != this) return false;
  d.Pos = {X, Y};
  PlaceDragImage();
  return true;
}

bool TCustomImageList::DragLock(HWND Window, int X, int Y) {
  TImageDrag& d = ImageDrag();
  if (d.List != this || d.Index < 0 || d.Index >= Count()) return false;
  // Unlike BeginDrag this also works during a drag, moving it to another window. The cursor is
  // then not saved again, since that would record the drag cursor as the one to restore.
  if (!d.Dragging) StartDragCursor(FDragCursor);
  d.Dragging = d.Shown = true;
  d.Window = Window;
  d.Pos = {X, Y};
  PlaceDragImage();
  return true;
}

void TCustomImageList::DragUnlock() {
  TImageDrag& d = ImageDrag();
  if (d.List != this || !d.Window) return;
  // The image stays where it is, now in screen coordinates.
  if (TWinControl* w = FindControl(d.Window)) d.Pos = w->ClientToScreen(d.Pos);
  d.Window = 0;
}

bool TCustomImageList::EndDrag() {
  TImageDrag& d = ImageDrag();
  if (!d.Dragging || d.List != this) return false;
  // The platform image is already gone if HideDragImage was called, so it isn't hidden twice.
  if (d.Shown) PlatformHideDragImage();
  if (Screen) Screen->SetCursor(d.CursorBefore);
  // The chosen image stays chosen for the next drag.
  d.Dragging = d.Shown = false;
  d.Window = 0;
  return true;
}

void TCustomImageList::HideDragImage() {
  TImageDrag& d = ImageDrag();
  if (!d.Dragging || d.List != this || !d.Shown) return;
  // The drag goes on while hidden: DragMove still records positions, and ShowDragImage brings the
  // image back at the latest one.
  d.Shown = false;
  PlatformHideDragImage();
}

void TCustomImageList::ShowDragImage() {
  TImageDrag& d = ImageDrag();
  if (!d.Dragging || d.List != this || d.Shown) return;
  d.Shown = true;
  PlaceDragImage();
}

bool TCustomImageList::GetDragging() const { return ImageDrag().Dragging && ImageDrag().List == this; }

bool TCustomImageList::DragImageShown(TPoint& ScreenPos) {
  const TImageDrag& d = ImageDrag();
  // Filled in even when the result is false, and then it holds the last position worked out, or
  // zeros.
  ScreenPos = d.Screen;
  return d.Dragging && d.Shown;
}

const TBitmap* TCustomImageList::Image(int Index) const {
  CheckIndex(Index);
  return FImages[size_t(Index)].get();
}

void TCustomImageList::SetWidth(int Value) {
  if (Value < 1 || Value == FWidth) return;
  FWidth = Value;
  // The stored images were cut to the old size, so they are dropped. A value below 1 or equal to
  // the present one returns earlier and keeps them.
  Clear();
}

void TCustomImageList::SetHeight(int Value) {
  if (Value < 1 || Value == FHeight) return;
  FHeight = Value;
  Clear();
}

TBitmap* TCustomImageList::ImageBitmap() {
  // The strips are made on first request, both together. The list owns the returned bitmap.
  if (!FImageStrip) FillStrips();
  return FImageStrip.get();
}

TBitmap* TCustomImageList::MaskBitmap() {
  if (!FMaskStrip) FillStrips();
  return FMaskStrip.get();
}

void TCustomImageList::FillStrips() {
  // Existing bitmap objects are filled again instead of replaced, so a pointer handed out earlier
  // stays good after a change.
  if (!FImageStrip) FImageStrip = std::make_unique<TBitmap>();
  if (!FMaskStrip) FMaskStrip = std::make_unique<TBitmap>();
  // An empty list still gets a strip one image wide, entirely masked out.
  const int width = std::max(1, Count()) * FWidth;
  TPixelBuffer image, mask;
  image.Reset(width, FHeight, false, 0xFF000000u);
  // The mask starts white, meaning transparent, and the loop blackens the places where an image
  // has pixels.
  mask.Reset(width, FHeight, false, 0xFFFFFFFFu);
  for (int i = 0; i < Count(); ++i) {
    const TPixelBuffer& src = FImages[size_t(i)]->Image();
    for (int y = 0; y < FHeight && y < src.Height; ++y)
      for (int x = 0; x < FWidth && x < src.Width; ++x) {
        const uint32_t p = Opaque(src, x, y);
        // Only an alpha of zero counts as transparent; a half-transparent pixel becomes fully
        // opaque, as a one-bit mask has no value between.
        if ((p >> 24) == 0) continue;
        image.At(i * FWidth + x, y) = p | 0xFF000000u;
        mask.At(i * FWidth + x, y) = 0xFF000000u;
      }
  }
  FImageStrip->SetPixelFormat(pf24bit);
  FImageStrip->Image() = std::move(image);
  FMaskStrip->SetPixelFormat(pf1bit);
  FMaskStrip->Image() = std::move(mask);
}

void TCustomImageList::Change() {
  // Refreshed only once the strips have been asked for, and before the event, so that a handler
  // reading them sees the new images.
  if (FImageStrip) FillStrips();
  if (OnChange) OnChange(this);
}

QX_BEGIN_CLASS(TCustomImageList, "ImgList")
QX_END_CLASS(TCustomImageList)

QX_BEGIN_CLASS(TImageList, "Controls")
b.Property("AllocBy", &TImageList::AllocBy).Default(4);
b.Property("BkColor", &TImageList::BkColor).Default(clNone);
b.Property("BlendColor", &TImageList::BlendColor).Default(clNone);
b.Property("DrawingStyle", &TImageList::DrawingStyle).Default(dsNormal);
// Setting Height or Width to a new value goes through the setter and empties the list.
b.Property("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
b.Property("ImageType", &TImageList::ImageType).Default(itImage);
// Split reads this flag when a mask colour is given, so it affects images added later and not
// those already in the list.
b.Property("Masked", &TImageList::Masked).Default(true);
b.Event("OnChange", &TImageList::OnChange);
b.Property("ShareImages", &TImageList::ShareImages).Default(false);
b.Property("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
QX_END_CLASS(TImageList)
