// File icons from Qt's icon provider (the desktop's theme, else the style's own).
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>

#include "qtgraphics.h"
#include "uiprivate.h"

// Fetches the desktop's icon for an existing file and delivers it as exactly Pixels by Pixels in
// ARGB; on failure it answers false and leaves Out alone.
bool PlatformFileIcon(const std::string& FileName, int Pixels, TPixelBuffer& Out) {
  QFileInfo info(QString::fromStdString(FileName));
  if (!info.exists()) return false;
  static QFileIconProvider provider;
  QIcon icon = provider.icon(info);
  if (icon.isNull()) return false;
  QImage image = icon.pixmap(Pixels, Pixels).toImage();
  if (image.isNull()) return false;
  // QIcon does not enlarge: asked for 256 with only 48 available, it gives 48.
  if (image.width() != Pixels || image.height() != Pixels)
    image = image.scaled(Pixels, Pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  FromQImage(image.convertToFormat(QImage::Format_ARGB32), Out);
  return true;
}
