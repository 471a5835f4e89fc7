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
    QIcon qi;
    if (icon && !icon->GetEmpty())
      qi = QIcon(QPixmap::fromImage(ToQImage(icon->Image())));
    else if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
      qi = app->style()->standardIcon(QStyle::SP_ComputerIcon);
    FIcon.setIcon(qi);
    FIcon.setToolTip(QString::fromStdString(tip));
    // Without a notification area the icon is kept but never shown.
    bool show = visible && QSystemTrayIcon::isSystemTrayAvailable();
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
