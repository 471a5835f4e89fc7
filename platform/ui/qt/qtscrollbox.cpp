// The window of a scroll box: its own bars at the right and bottom edges, kept current with the
// ranges and positions; moving them sends WM_HSCROLL and WM_VSCROLL to the box.
#include <QScrollBar>
#include <QWidget>

#include "ui/scrollbox.h"
#include "qtevents.h"
#include "ui/scrollbar.h"

namespace {

class TQtScrollBoxWindow : public QWidget, public IControlWindow {
 public:
  TQtScrollBoxWindow(TScrollBox* box, QWidget* parent) : QWidget(parent), FBox(box) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    FH = MakeBar(Qt::Horizontal, "qx_hbar", WM_HSCROLL);
    FV = MakeBar(Qt::Vertical, "qx_vbar", WM_VSCROLL);
    box->OnBarsChanged = [this](TScrollBox*) { Sync(); };
  }
  // The box lets go of this window when it is freed or makes a new one; the window is deleted later,
  // so from here on it must not reach the box (nor the box it).
  void ReleaseControl() override {
    if (FBox) FBox->OnBarsChanged = nullptr;
    FBox = nullptr;
  }
  void Sync() {
    if (!FBox) return;
    FSyncing = true;
    const int s = TScrollBox::BarSize;
    TRect cr = FBox->ClientRect();
    auto place = [&](QScrollBar* bar, TControlScrollBar* sb, QRect where) {
      bool show = sb->Visible() && sb->Range() > sb->ClientExtent();
      if (show) {
        bar->setRange(0, std::max(0, sb->Range() - sb->ClientExtent()));
        bar->setPageStep(std::max(1, sb->ClientExtent()));
        bar->setSingleStep(std::max(1, sb->Increment()));
        bar->setValue(sb->Position());
        bar->setGeometry(where);
        bar->raise();
      }
      bar->setVisible(show);
    };
    place(FH, FBox->HorzScrollBar(), QRect(cr.Left, cr.Bottom, cr.Width(), s));
    place(FV, FBox->VertScrollBar(), QRect(cr.Right, cr.Top, s, cr.Height()));
    FSyncing = false;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Sync();
  }

 private:
  QScrollBar* MakeBar(Qt::Orientation o, const char* name, UINT msg) {
    auto* bar = new QScrollBar(o, this);
    bar->setObjectName(name);
    bar->hide();
    QObject::connect(bar, &QScrollBar::valueChanged, [this, msg](int v) {
      if (FSyncing || !FBox) return;
      FBox->Perform(msg, MAKEWPARAM(int(SB_THUMBPOSITION), v), 0);
    });
    return bar;
  }
  TScrollBox* FBox;
  QScrollBar* FH = nullptr;
  QScrollBar* FV = nullptr;
  bool FSyncing = false;
};

} // namespace

// Called by every scroll box, so that programs linking the library get the kind.
void PlatformRegisterScrollBoxWindow() {
  static const bool registered = [] {
    RegisterWidgetKind(
        "scrollbox",
        [](TWinControl* c, QWidget* parent) -> QWidget* {
          return new TQtScrollBoxWindow(static_cast<TScrollBox*>(c), parent);
        },
        /*NativeInput=*/false);
    return true;
  }();
  (void)registered;
}
