// The notification-area icon over QSystemTrayIcon; its activations come back as mouse messages.
#include <QApplication>
#include <QCursor>
#include <QStyle>
#include <QSystemTrayIcon>

#include "qtgraphics.h"
#include "qtevents.h"
#include "ui/trayicon.h"
#include "uiprivate.h"

namespace {

// What stands in for a missing picture while the icon is not shown: a blank one (the stock
// picture of the style searches the icon theme, a fifth of the program's start, for a picture
// nobody sees; it is taken when the icon shows).
QIcon HiddenStandIn() {
  QPixmap Blank(16, 16);
  Blank.fill(Qt::transparent);
  return QIcon(Blank);
}

class TQtTray : public TTrayBridge {
 public:
  explicit TQtTray(TTrayIcon* owner) : FOwner(owner) {
    QObject::connect(&FIcon, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason r) {
      QPoint p = QCursor::pos();
      TPoint at{p.x(), p.y()};
      switch (r) {
        case QSystemTrayIcon::Trigger:
          FOwner->IconMouse(WM_LBUTTONDOWN, at);
          FOwner->IconMouse(WM_LBUTTONUP, at);
          break;
        case QSystemTrayIcon::DoubleClick: FOwner->IconMouse(WM_LBUTTONDBLCLK, at); break;
        case QSystemTrayIcon::Context:
          FOwner->IconMouse(WM_RBUTTONDOWN, at);
          FOwner->IconMouse(WM_RBUTTONUP, at);
          break;
        case QSystemTrayIcon::MiddleClick: FOwner->IconMouse(WM_MBUTTONDOWN, at); break;
        default: break;
      }
    });
  }
  void Set(const TIcon* icon, const std::string& tip, bool visible) override {
    // Without a notification area the icon is kept but never shown.
    bool show = visible && QSystemTrayIcon::isSystemTrayAvailable();
    QIcon qi;
    if (icon && !icon->GetEmpty())
      qi = QIcon(QPixmap::fromImage(ToQImage(icon->Image())));
    else if (!show)
      qi = HiddenStandIn();
    else if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
      qi = app->style()->standardIcon(QStyle::SP_ComputerIcon);
    FIcon.setIcon(qi);
    FIcon.setToolTip(QString::fromStdString(tip));
    if (show != FIcon.isVisible()) FIcon.setVisible(show);
  }
  bool Shown() const override { return FIcon.isVisible(); }
  QSystemTrayIcon* Icon() { return &FIcon; }

 private:
  TTrayIcon* FOwner;
  QSystemTrayIcon FIcon;
};

} // namespace

std::unique_ptr<TTrayBridge> CreateTrayBridge(TTrayIcon* Owner) { return std::make_unique<TQtTray>(Owner); }

bool PlatformTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

QSystemTrayIcon* TrayIconOf(TTrayBridge* Bridge) { return Bridge ? static_cast<TQtTray*>(Bridge)->Icon() : nullptr; }
