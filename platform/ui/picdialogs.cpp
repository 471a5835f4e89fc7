// The picture file dialogs.
#include "ui/picdialogs.h"

#include "rtl/sysutils.h"

// Builds file filters and default extensions from the registered picture formats, and runs the
// open and save dialogs that offer them.
std::string GraphicFilterOf(const std::string& ClassName) {
  std::vector<TFileFormat> formats;
  for (TFileFormat& f : FileFormats())
    if (SameText(f.ClassName, ClassName)) formats.push_back(f);
  if (formats.empty()) return GraphicFilter();
  std::string all, each;
  for (const TFileFormat& f : formats) {
    std::string pat = "*." + f.Extension;
    all += (all.empty() ? "" : ";") + pat;
    each += (each.empty() ? "" : "|") + f.Description + " (" + pat + ")|" + pat;
  }
  // Formats "jpg" and "jpeg" give "All (*.jpg;*.jpeg)|*.jpg;*.jpeg|" before their own entries; a
  // single format needs no such summary.
  return formats.size() == 1 ? each : "All (" + all + ")|" + all + "|" + each;
}

std::string GraphicExtensionOf(const std::string& ClassName) {
  // The first registered match wins; a class without a format gives an empty string.
  for (const TFileFormat& f : FileFormats())
    if (SameText(f.ClassName, ClassName)) return f.Extension;
  return "";
}

TOpenPictureDialog::TOpenPictureDialog(TComponent* AOwner) : TOpenDialog(AOwner) { Filter = GraphicFilter(); }

bool TOpenPictureDialog::Execute() {
  // Emptied first, so a cancelled dialog leaves no earlier picture behind.
  FPicture.SetGraphic(nullptr);
  if (!TOpenDialog::Execute()) return false;
  FPicture.LoadFromFile(FileName);
  return true;
}

TSavePictureDialog::TSavePictureDialog(TComponent* AOwner) : TSaveDialog(AOwner) { Filter = GraphicFilter(); }

QX_IMPLEMENT_CLASS(TOpenPictureDialog, "ExtDlgs")
QX_IMPLEMENT_CLASS(TSavePictureDialog, "ExtDlgs")
