// The warning sound through Qt.
#include "ui/editnotify.h"

#include <QApplication>

bool MessageBeep(UINT) {
  QApplication::beep();
  return true;
}
