// The desktop's file icons, through the platform's icon lookup.
#include "ui/fileicon.h"

#include "uiprivate.h"

std::unique_ptr<TIcon> GetShellFileIcon(const std::string& FileName, int Size) {
  TPixelBuffer pixels;
  if (FileName.empty() || !PlatformFileIcon(FileName, Size == SHGFI_LARGEICON_SIZE ? 32 : 16, pixels)) return nullptr;
  TBitmap bitmap;
  bitmap.Image() = pixels;
  auto icon = std::make_unique<TIcon>();
  icon->SetImage(bitmap);
  return icon;
}
