// Help addresses go to the desktop's viewer for them.
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

#include "uiprivate.h"

bool PlatformOpenUrl(const std::string& Url) {
  // Without a desktop (offscreen, minimal) there is nothing to show the help in.
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return false;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(Url)));
}
