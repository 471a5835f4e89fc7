// Private: Qt events as window messages.
#pragma once
#include <QEvent>
#include <vector>

#include "ui/messages.h"

// Virtual-key code of a Qt key (0 when there is none).
uint16_t QtKeyToVirtualKey(int qtKey, Qt::KeyboardModifiers mods);
TShiftState QtModifiersToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
UINT QtMouseKeys(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// The messages one Qt input event makes: a mouse message, or a key message followed
// by one WM_CHAR per byte of the typed text. Empty for events that make none.
std::vector<TMessage> TranslateInputEvent(QEvent* e);

class QWidget;
class TWinControl;
// The Qt window of a windowed control (its handle is made when needed).
QWidget* WidgetOf(TWinControl* Control);

#include <functional>
#include <string>
// Kinds of windows (TWinControl::WidgetKind): a factory makes the Qt widget of a control.
// With NativeInput the widget's own handling runs after the control's (text editing of an
// edit box); a key or click the control used up never reaches it.
using TWidgetFactory = std::function<QWidget*(TWinControl* Control, QWidget* Parent)>;
void RegisterWidgetKind(const std::string& Kind, TWidgetFactory Factory, bool NativeInput);
// A window of a registered kind that keeps a pointer to its control. The control lets go of its
// window when it is freed or makes a new one, but the window goes only when the event loop is back:
// ReleaseControl, called as the control lets go, is the last time the window may touch it.
class IControlWindow {
 public:
  virtual void ReleaseControl() = 0;

 protected:
  ~IControlWindow() = default;
};

class QSystemTrayIcon;
struct TTrayBridge;
// The Qt icon behind a notification-area icon (nil before it was first shown).
QSystemTrayIcon* TrayIconOf(TTrayBridge* Bridge);
