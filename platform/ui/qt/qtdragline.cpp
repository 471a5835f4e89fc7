// The line a splitter drag shows over its parent: the pixels under it inverted (rsLine) or
// every other one inverted (rsPattern).
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "qtgraphics.h"
#include "ui/splitter.h"
#include "qtevents.h"

namespace {
class TDragLine : public QWidget {
 public:
  TDragLine(QWidget* parent, bool pattern) : QWidget(parent), FPattern(pattern) {
    setObjectName("qx_dragline");
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Difference with white inverts what the parent painted below.
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    p.fillRect(rect(), QBrush(Qt::white, FPattern ? Qt::Dense4Pattern : Qt::SolidPattern));
  }

 private:
  bool FPattern;
};
} // namespace

void* PlatformShowDragLine(TWinControl* Parent, const TRect& R, bool Pattern) {
  if (!Parent) return nullptr;
  auto* line = new TDragLine(WidgetOf(Parent), Pattern);
  line->setGeometry(ToQRect(R));
  line->show();
  line->raise();
  return new QPointer<QWidget>(line);
}

void PlatformMoveDragLine(void* Line, const TRect& R) {
  auto* p = static_cast<QPointer<QWidget>*>(Line);
  if (p && *p) (*p)->setGeometry(ToQRect(R));
}

void PlatformHideDragLine(void* Line) {
  auto* p = static_cast<QPointer<QWidget>*>(Line);
  if (!p) return;
  if (*p) {
    (*p)->hide();
    (*p)->deleteLater();
  }
  delete p;
}
