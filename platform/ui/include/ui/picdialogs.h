// File dialogs for pictures: both offer the registered picture formats; the open
// dialog keeps the picture of the chosen file, as its preview showed it.
#pragma once

#include <string>

#include "ui/dialogs.h"
#include "ui/graphics.h"

// The filter of the formats whose graphic class is ClassName ("TGraphic", or a class
// no format names, gives every format), with "All (...)" in front of several.
std::string GraphicFilterOf(const std::string& ClassName);
// The extension of the first format of the class ("" for "TGraphic" or an unknown class).
std::string GraphicExtensionOf(const std::string& ClassName);

class TOpenPictureDialog : public TOpenDialog {
  QX_CLASS(TOpenPictureDialog, TOpenDialog)
  explicit TOpenPictureDialog(TComponent* AOwner);
  // On OK the picture holds the chosen file's graphic; a file that cannot be read
  // raises and leaves the picture empty.
  bool Execute() override;
  TPicture* Picture() { return &FPicture; }

 private:
  TPicture FPicture;
};

class TSavePictureDialog : public TSaveDialog {
  QX_CLASS(TSavePictureDialog, TSaveDialog)
  explicit TSavePictureDialog(TComponent* AOwner);
};
