// The windows behind windowed controls: one QWidget each, watched by an event
// filter that turns Qt events into window messages for the control.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QLabel>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <map>
#include <unistd.h>

#include "qtgraphics.h"
#include "qtmenus.h"
#include "ui/forms.h"
#include "ui/popupwindow.h"
#include "qtbridge.h"
#include "qtevents.h"
#include "ui/mousepos.h"
#include "uiprivate.h"

// ---- Event translation -------------------------------------------------------------------

uint16_t QtKeyToVirtualKey(int k, Qt::KeyboardModifiers mods) {
  // Qt gives the same key for "a" and "A", so the result is the capital letter's code. The typed
  // character travels apart, as the WM_CHAR that TranslateInputEvent adds.
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return uint16_t('A' + (k - Qt::Key_A));
  // The keypad modifier tells the two sets of digits apart: 5 gives VK_NUMPAD0 + 5 on the keypad
  // and '5' on the main rows.
  if (k >= Qt::Key_0 && k <= Qt::Key_9)
    return uint16_t((mods & Qt::KeypadModifier) ? VK_NUMPAD0 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return uint16_t(VK_F1 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is the same Tab, and the Shift is found in
    // the keyboard state.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Select: return VK_SELECT;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    // Off the keypad the star is the shifted 8 of a US layout, so the key is that digit's. The
    // symbols below follow the same layout.
    case Qt::Key_Asterisk: return (mods & Qt::KeypadModifier) ? uint16_t(VK_MULTIPLY) : uint16_t(uint16_t('8'));
    case Qt::Key_Plus: return (mods & Qt::KeypadModifier) ? uint16_t(VK_ADD) : uint16_t(VK_OEM_PLUS);
    case Qt::Key_Minus: return (mods & Qt::KeypadModifier) ? uint16_t(VK_SUBTRACT) : uint16_t(VK_OEM_MINUS);
    case Qt::Key_Period: return (mods & Qt::KeypadModifier) ? uint16_t(VK_DECIMAL) : uint16_t(VK_OEM_PERIOD);
    case Qt::Key_Slash: return (mods & Qt::KeypadModifier) ? uint16_t(VK_DIVIDE) : uint16_t(VK_OEM_2);
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    // Shifted digits come as their symbols; the key is the digit's.
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    // 0 means there is no matching key, and TranslateInputEvent then produces no message.
    default: return 0;
  }
}

TShiftState QtModifiersToShiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s;
  if (mods & Qt::ShiftModifier) s << ssShift;
  if (mods & Qt::ControlModifier) s << ssCtrl;
  if (mods & Qt::AltModifier) s << ssAlt;
  if (buttons & Qt::LeftButton) s << ssLeft;
  if (buttons & Qt::RightButton) s << ssRight;
  if (buttons & Qt::MiddleButton) s << ssMiddle;
  return s;
}

UINT QtMouseKeys(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  UINT k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

// Turns one Qt event into the messages Windows would send for it, in sending order. The list is
// empty for other events, unmapped keys and presses of further mouse buttons.
std::vector<TMessage> TranslateInputEvent(QEvent* e) {
  std::vector<TMessage> out;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      // The point is relative to the widget, with a menu bar included; the event filter takes the
      // bar's height off.
      QPoint p = me->position().toPoint();
      TMessage m{0, QtMouseKeys(me->modifiers(), me->buttons()), MAKELPARAM(p.x(), p.y()), 0};
      int base;
      switch (me->button()) {
        case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
        case Qt::RightButton: base = WM_RBUTTONDOWN; break;
        case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
        default: base = 0; break;
      }
      // The message numbers of a button lie side by side: up is down + 1 and double click is down
      // + 2, so WM_LBUTTONDOWN 0x201 leads to 0x202 and 0x203. A move needs no button, hence its
      // test comes before that of base.
      if (e->type() == QEvent::MouseMove)
        m.Msg = WM_MOUSEMOVE;
      else if (!base)
        return out;
      else if (e->type() == QEvent::MouseButtonPress)
        m.Msg = UINT(base);
      else if (e->type() == QEvent::MouseButtonRelease)
        m.Msg = UINT(base + 1);
      else
        m.Msg = UINT(base + 2);
      out.push_back(m);
      return out;
    }
    case QEvent::Wheel: {
      auto* we = static_cast<QWheelEvent*>(e);
      // The wheel message carries screen coordinates, unlike the other mouse messages made here.
      // The delta goes into the high word of WParam; one notch of a common wheel is 120.
      QPoint g = we->globalPosition().toPoint();
      int delta = we->angleDelta().y();
      out.push_back({WM_MOUSEWHEEL, MAKEWPARAM(int(QtMouseKeys(we->modifiers(), we->buttons())), delta),
                     MAKELPARAM(g.x(), g.y()), 0});
      return out;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* ke = static_cast<QKeyEvent*>(e);
      uint16_t vk = QtKeyToVirtualKey(ke->key(), ke->modifiers());
      if (!vk) return out;
      bool alt = ke->modifiers() & Qt::AltModifier;
      bool press = e->type() == QEvent::KeyPress;
      // Key data: repeat count, scan code, alt held, previous state, transition.
      uint32_t data = 1u | ((ke->nativeScanCode() & 0xFF) << 16);
      // Bit 29 marks Alt. A release sets bits 30 and 31, and an automatic repeat sets bit 30
      // alone, so a handler can tell a held key from a first press.
      if (alt) data |= 0x20000000u;
      if (!press)
        data |= 0xC0000000u;
      else if (ke->isAutoRepeat())
        data |= 0x40000000u;
      // Alt with a key is a system key, except when Ctrl is held too (AltGr).
      bool sys = alt && !(ke->modifiers() & Qt::ControlModifier);
      UINT msg = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      out.push_back({msg, vk, LPARAM(int32_t(data)), 0});
      // Characters follow their key down in the same list, which lets the event filter drop them
      // when the key is taken.
      if (press) {
        QByteArray text = ke->text().toUtf8();
        // Editing keys get fixed control characters in place of Qt's text: Enter gives a carriage
        // return, and Delete gives no character at all.
        if (vk == VK_RETURN)
          text = "\r";
        else if (vk == VK_BACK)
          text = "\b";
        else if (vk == VK_ESCAPE)
          text = "\x1b";
        else if (vk == VK_TAB)
          text = "\t";
        else if (vk == VK_DELETE)
          text.clear();
        // One message goes out per UTF-8 byte, so an "é" arrives as two, 0xC3 and 0xA9, and the
        // receiver has to join them.
        for (char c : text)
          out.push_back({sys ? UINT(WM_SYSCHAR) : UINT(WM_CHAR), uint8_t(c), LPARAM(int32_t(data)), 0});
      }
      return out;
    }
    default: return out;
  }
}

// ---- Widgets ------------------------------------------------------------------------------

namespace {

Qt::CursorShape CursorShape(TCursor c) {
  switch (c) {
    case crNone: return Qt::BlankCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Shapes that programs added (TScreen::SetCursors).
std::map<TCursor, QCursor>& DefinedCursors() {
  // Made on first use, so that it exists for callers however early they run.
  static std::map<TCursor, QCursor> cursors;
  return cursors;
}

// A shape the program defined wins over the stock shape of the same number.
QCursor QtCursor(TCursor c) {
  auto it = DefinedCursors().find(c);
  if (it != DefinedCursors().end()) return it->second;
  return QCursor(CursorShape(c));
}

// The plain window of a control that paints itself.
class TQtWindow : public QWidget {
 public:
  // Opaque painting tells Qt not to clear the area first, as the control's erase and paint
  // messages cover it. Without mouse tracking, moves would arrive only while a button is held.
  // Click focus keeps the window out of Qt's Tab order.
  explicit TQtWindow(QWidget* parent, Qt::WindowFlags f = {}) : QWidget(parent, f) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
  }
};

// How to make the widget of a registered kind, and whether that widget handles paint and input
// itself.
struct TWidgetKind {
  TWidgetFactory factory;
  bool native;
};
// The registry is created on first use, so a kind can be registered during static initialisation
// in whatever order the units run.
std::map<std::string, TWidgetKind>& Kinds() {
  static std::map<std::string, TWidgetKind> kinds;
  return kinds;
}

// Joins one control to its widget in both directions. The setters pass the control's changes to
// Qt, and eventFilter turns Qt's events into messages for the control. FSettingBounds and
// FSettingFocus mark changes that began in the program, so that their events are not taken for the
// user's.
class TQtBridge : public QObject, public TWidgetBridge {
 public:
  TQtBridge(TWinControl* control) : FControl(control) {
    FForm = dynamic_cast<TCustomForm*>(control);
    // The parent's bridge has to exist already for the widget to be made inside the parent's
    // widget; otherwise it starts without one.
    QWidget* parent = control->Parent() && control->Parent()->Bridge()
                          ? static_cast<TQtBridge*>(control->Parent()->Bridge())->Widget()
                          : nullptr;
    auto kind = Kinds().find(control->WidgetKind());
    // Tested before the kind, so a form gets a form window even if a factory is registered for its
    // kind.
    if (FForm) {
      MakeFormWidget(parent);
    } else if (kind != Kinds().end()) {
      FWidget = kind->second.factory(control, parent);
      FNative = kind->second.native;
      FWidget->setMouseTracking(true);
    } else {
      FWidget = new TQtWindow(parent);
    }
    // Installed once FWidget is set, because eventFilter tells its sources apart by comparing
    // pointers.
    FWidget->installEventFilter(this);
  }

  // Cuts the links to the control first and leaves the widget's deletion to the event loop. The
  // order matters, since Qt can still deliver events to a widget until it is really deleted.
  ~TQtBridge() override {
    if (FMenuBar) QtReleaseMenuBar(FMenuBar, FBarMenu);
    // The static pointer and the stacking list are shared by the bridges and would otherwise keep
    // the address of a deleted widget.
    if (gPendingActivation == FWidget) gPendingActivation = nullptr;
    gStacking.erase(std::remove(gStacking.begin(), gStacking.end(), Outer()), gStacking.end());
    if (FMdiArea) FMdiArea->removeEventFilter(this);
    if (FFrame) FFrame->removeEventFilter(this);
    if (!FWidget) return;
    FWidget->removeEventFilter(this);
    // The widget outlives the control for a while, so a window that holds a pointer to the control
    // must drop it here.
    if (auto* cw = dynamic_cast<IControlWindow*>(FWidget)) cw->ReleaseControl();
    // Deleting the outer widget also deletes the client widget inside it.
    QWidget* w = Outer();
    w->hide();
    // The window may be inside its own event handler: it goes when the loop is back.
    w->setParent(nullptr);
    w->deleteLater();
  }

  QWidget* Widget() const { return FWidget; }
  // Whether the widget handles input itself (wrapped native controls).
  bool NativeInput() const { return FNative; }
  // The widget that is shown, hidden and stacked: the MDI subwindow or the frame when there is
  // one, else the control's own widget.
  QWidget* Outer() const {
    if (FSubWindow) return FSubWindow;
    return FFrame ? FFrame : FWidget;
  }

  // Picks one of three shapes: a frame with a client inside the parent, an MDI subwindow, or a
  // top-level window, which gets an MDI area when the form is an MDI parent.
  void MakeFormWidget(QWidget* parent) {
    if (FForm->IsChildWindow() && parent) {
      // A child window: the frame widget paints the non-client frame and takes its mouse; the
      // client widget inside it is the form's window.
      FFrame = new TQtWindow(parent);
      FFrame->installEventFilter(this);
      FWidget = new TQtWindow(FFrame);
      // A child widget starts hidden. Shown here, it follows the frame, which SetVisible shows and
      // hides through Outer.
      FWidget->show();
    } else if (FForm->FormStyle() == fsMDIChild && !FForm->ComponentState().Contains(csDesigning)) {
      TForm* main = Application->MainForm();
      // The main form must exist by this point, with a bridge that was made with an MDI area.
      auto* mb = static_cast<TQtBridge*>(main->Bridge());
      FWidget = new TQtWindow(nullptr);
      FSubWindow = mb->FMdiArea->addSubWindow(FWidget);
      // Closing must not delete the subwindow, as this bridge holds a plain pointer to it and
      // deletes it itself.
      FSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
      FSubWindow->installEventFilter(this);
      FMdiParent = mb;
    } else {
      FWidget = new TQtWindow(nullptr, Qt::Window);
      if (FForm->FormStyle() == fsMDIForm) {
        FMdiArea = new QMdiArea(FWidget);
        FMdiArea->setBackground(QBrush(ToQColor(clAppWorkSpace)));
        FMdiArea->show();
        // The MDI client has a handle apart from the form's, and messages sent to it arrive in
        // MdiClientProc.
        FMdiHandle = AllocateHWnd<TQtBridge, &TQtBridge::MdiClientProc>(this);
      }
    }
  }

  // Qt answers geometry changes with resize and move events. The flag makes the filter ignore
  // them; without it a program's change would come back as a change by the user.
  void SetBounds(int l, int t, int w, int h) override {
    FSettingBounds = true;
    if (FForm) {
      TRect cr = FForm->ClientRect();
      if (FSubWindow) {
        FSubWindow->setGeometry(l, t, w, h);
      } else if (FFrame) {
        // The frame takes the full bounds and the client sits inside: with a border of 4 and a
        // caption of 20 the client starts at 4, 24.
        int border, caption;
        FForm->NonClientSize(border, caption);
        FFrame->setGeometry(l, t + ParentBarHeight(), std::max(1, w), std::max(1, h));
        FWidget->setGeometry(border, border + caption, std::max(1, cr.Width()), std::max(1, cr.Height()));
        FFrame->update();
      } else {
        FWidget->move(l, t);
        // The window system adds its own frame around this size, so it is the client area plus the
        // menu bar. At least one pixel is kept in both directions for an empty client.
        QSize size(std::max(1, cr.Width()), std::max(1, cr.Height()) + BarHeight());
        // A fixed frame follows every size the program sets; only the user cannot change it.
        if (FFixedSize)
          FWidget->setFixedSize(size);
        else
          FWidget->resize(size);
      }
    } else {
      // Control positions count from below the parent's menu bar: top 10 under a 22 pixel bar
      // becomes 32 in the widget.
      FWidget->setGeometry(l, t + ParentBarHeight(), w, h);
    }
    FSettingBounds = false;
  }
  // The menu bar of a form's main menu: above the client area, outside it.
  void SetMainMenu(TMainMenu* Menu) override {
    // The old bar is released before a new one is made; a null Menu just removes it.
    if (FMenuBar) {
      QtReleaseMenuBar(FMenuBar, FBarMenu);
      FMenuBar = nullptr;
    }
    FBarMenu = nullptr;
    // Only a form with a top-level window of its own gets a bar here, not a child window or an MDI
    // child.
    if (Menu && FForm && !FSubWindow && !FFrame) {
      FMenuBar = QtCreateMenuBar(Menu, FWidget);
      FBarMenu = Menu;
      FMenuBar->setGeometry(0, 0, FWidget->width(), FMenuBar->sizeHint().height());
      FMenuBar->show();
    }
    if (!FForm || FSubWindow || FFrame) return;
    // The window grows or shrinks by the bar's height, so the form's client area keeps its size.
    TRect cr = FForm->ClientRect();
    QSize size(std::max(1, cr.Width()), std::max(1, cr.Height()) + BarHeight());
    FSettingBounds = true;
    if (FFixedSize)
      FWidget->setFixedSize(size);
    else
      FWidget->resize(size);
    FSettingBounds = false;
    LayOutBar();
    // The children are placed again because their offset depends on the bar's height. The bar, the
    // MDI area and separate windows are left out, having no such offset.
    for (QObject* o : FWidget->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w != FMenuBar && w != FMdiArea && !w->isWindow())
        if (TWinControl* c = ControlOfWidget(w)) c->Bridge()->SetBounds(c->Left(), c->Top(), c->Width(), c->Height());
    FWidget->update();
  }
  int BarHeight() const { return FMenuBar ? FMenuBar->sizeHint().height() : 0; }
  // 0 unless the parent is a form that has a bridge; on other parents nothing is shifted.
  int ParentBarHeight() const {
    TWinControl* p = FControl->Parent();
    return p && p->Bridge() && dynamic_cast<TCustomForm*>(p) ? static_cast<TQtBridge*>(p->Bridge())->BarHeight() : 0;
  }
  void LayOutBar() {
    if (FMenuBar) FMenuBar->setGeometry(0, 0, FWidget->width(), BarHeight());
  }
  // Compares with Outer, so a child window is found by its frame and not by the client inside it.
  // Null when no direct child of the control matches.
  TWinControl* ControlOfWidget(QWidget* w) const {
    for (int i = 0; i < FControl->ControlCount(); ++i)
      if (auto* c = dynamic_cast<TWinControl*>(FControl->Controls(i)); c && c->Bridge())
        if (static_cast<TQtBridge*>(c->Bridge())->Outer() == w) return c;
    return nullptr;
  }
  void SetVisible(bool v) override { Outer()->setVisible(v); }
  void SetEnabled(bool v) override { FWidget->setEnabled(v); }
  // Text reaches Qt only as a window title; for a control that is not a form this does nothing.
  void SetText(const std::string& t) override {
    if (FFrame)
      FFrame->update(); // the caption bar is painted by the form
    else if (FForm)
      Outer()->setWindowTitle(QString::fromStdString(t));
  }
  void SetFont(const TFont& f) override { FWidget->setFont(ToQFont(f)); }
  // Changes just the window role of the palette; the widget's other colours stay.
  void SetColor(TColor c) override {
    QPalette p = FWidget->palette();
    p.setColor(QPalette::Window, ToQColor(c));
    FWidget->setPalette(p);
  }
  // Limits the widget to the ellipse inside box, for painting and for the mouse; a null box gives
  // back the full rectangle.
  void SetEllipticRegion(const TRect* box) override {
    if (box)
      FWidget->setMask(QRegion(box->Left, box->Top, box->Width(), box->Height(), QRegion::Ellipse));
    else
      FWidget->clearMask();
  }
  void SetAcceptFiles(bool Accept) override {
    FAcceptFiles = Accept;
    FWidget->setAcceptDrops(Accept);
  }
  // The local files a drag from the desktop carries (none: not a file drag).
  static std::vector<std::string> DraggedFiles(const QMimeData* Data) {
    // Links that are not local files are dropped, so a drag of web addresses alone counts as no
    // file drag.
    std::vector<std::string> files;
    if (!Data || !Data->hasUrls()) return files;
    for (const QUrl& url : Data->urls())
      if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
  }
  // Enter, move and drop pass the same test, so the pointer shows beforehand whether a drop will
  // be taken. Only the drop itself hands the files to the control; false leaves the event to Qt.
  bool FileDragEvent(QEvent* e) {
    if (!FAcceptFiles) return false;
    auto* drag = static_cast<QDropEvent*>(e);
    std::vector<std::string> files = DraggedFiles(drag->mimeData());
    if (files.empty()) return false;
    drag->setDropAction(Qt::CopyAction);
    drag->accept();
    if (e->type() == QEvent::Drop) {
      const QPoint at = drag->position().toPoint();
      PostDroppedFiles(FControl->Handle(), std::move(files), TPoint{at.x(), at.y()});
    }
    return true;
  }

  // crDefault removes the widget's own cursor, and the parent's then shows through.
  void SetCursor(TCursor c) override {
    if (c == crDefault)
      FWidget->unsetCursor();
    else
      FWidget->setCursor(QtCursor(c));
  }
  void SetParentBridge(TWidgetBridge* parent) override {
    if (FFrame && parent) {
      // Changing the parent hides a widget, so its state is read first and set again after. It is
      // asked relative to the parent, as a hidden ancestor would otherwise make a shown widget
      // look hidden.
      bool visible = FFrame->isVisibleTo(FFrame->parentWidget());
      FFrame->setParent(static_cast<TQtBridge*>(parent)->Widget());
      FFrame->setVisible(visible);
    }
    // A form's own window keeps its parent; above, only the frame of a child window moves.
    if (FForm) return;
    QWidget* p = parent ? static_cast<TQtBridge*>(parent)->Widget() : nullptr;
    bool visible = FWidget->isVisibleTo(FWidget->parentWidget());
    FWidget->setParent(p);
    FWidget->setVisible(p && visible);
  }
  // A rectangle is in client coordinates and is moved down by the menu bar. The frame is repainted
  // only when the whole control is invalid.
  void Invalidate(const TRect* r) override {
    if (FFrame && !r) FFrame->update();
    if (r)
      FWidget->update(ToQRect(*r).translated(0, BarHeight()));
    else
      FWidget->update();
  }
  // Paints before returning, where Invalidate only asks for a paint later.
  void Update() override { FWidget->repaint(); }
  // The flag keeps the resulting focus event from calling the control's SetFocus a second time.
  void SetFocus() override {
    FSettingFocus = true;
    FWidget->setFocus(Qt::OtherFocusReason);
    FSettingFocus = false;
  }
  bool HasFocus() const override { return FWidget->hasFocus(); }
  void Raise(bool top) override {
    if (Outer()->isWindow()) {
      // The order is noted before the offscreen platform returns early, so TopLevelStacking has it
      // there too. The window is removed and put back, and so appears once in the list.
      auto& order = gStacking;
      order.erase(std::remove(order.begin(), order.end(), Outer()), order.end());
      order.insert(top ? order.end() : order.begin(), Outer());
      // The offscreen platform has no stacking of top-level windows (and warns when asked).
      if (QGuiApplication::platformName() == "offscreen") return;
    }
    if (top)
      Outer()->raise();
    else
      Outer()->lower();
    // The MDI area goes behind the form's other children again, or it could cover its toolbars and
    // panels.
    if (FMdiArea) FMdiArea->lower();
  }
  void StackUnder(TWidgetBridge* above) override { Outer()->stackUnder(static_cast<TQtBridge*>(above)->Outer()); }
  TPoint ClientOrigin() const override {
    QPoint p = FWidget->mapToGlobal(QPoint(0, BarHeight()));
    return {p.x(), p.y()};
  }
  // The widget's height includes the menu bar, which is not part of the client area.
  TRect ClientRect() const override { return Rect(0, 0, FWidget->width(), FWidget->height() - BarHeight()); }
  // Paints the control and its children into an image and copies that back to Pixels, whose size
  // decides how much is taken. An empty buffer gives false.
  bool GrabClient(TPixelBuffer& Pixels) override {
    if (Pixels.Empty()) return false;
    QImage image = ToQImage(Pixels);
    {
      QPainter p(&image);
      // The source region starts below the menu bar, so the client's top left corner lands at 0, 0
      // of the image.
      FWidget->render(&p, QPoint(0, 0), QRegion(0, BarHeight(), Pixels.Width, Pixels.Height),
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    FromQImage(image, Pixels);
    return true;
  }

  void SetFormStyle(const TCustomForm* f) override {
    // An embedded form has no window flags to set, so placing it again is enough.
    if (FFrame) { // a new border changes the frame and where the client sits
      SetBounds(f->Left(), f->Top(), f->Width(), f->Height());
      return;
    }
    if (FSubWindow || !FWidget->isWindow()) return;
    Qt::WindowFlags flags = Qt::Window;
    // Dialogs and tool windows replace the plain window type, while bsNone keeps it and adds the
    // frameless hint. The hints that follow are added to whichever type was chosen.
    switch (f->BorderStyle()) {
      case bsNone: flags |= Qt::FramelessWindowHint; break;
      case bsDialog: flags = Qt::Dialog; break;
      case bsToolWindow:
      case bsSizeToolWin: flags = Qt::Tool; break;
      default: break;
    }
    flags |= Qt::WindowTitleHint;
    if (f->BorderIcons().Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f->BorderIcons().Contains(biMinimize) && f->BorderStyle() != bsDialog) flags |= Qt::WindowMinimizeButtonHint;
    if (f->BorderIcons().Contains(biMaximize) && f->BorderStyle() != bsDialog) flags |= Qt::WindowMaximizeButtonHint;
    if (f->FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Read before the flags change, because setWindowFlags hides the window; the end of the method
    // shows it again.
    bool visible = FWidget->isVisible();
    // A popup keeps its own flags whatever border the form asks for.
    if (FPopup) flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    // Unchanged flags are not set again, which saves the window from being hidden and shown for
    // nothing.
    if (FWidget->windowFlags() != flags) {
      FWidget->setWindowFlags(flags);
      ApplyTransientParent();
    }
    FWidget->setWindowModality(f->FormState().Contains(fsModal) ? Qt::ApplicationModal : Qt::NonModal);
    // A fixed frame takes the form's client size now and again on every later SetBounds.
    FFixedSize = f->BorderStyle() != bsSizeable && f->BorderStyle() != bsSizeToolWin;
    TRect cr = f->ClientRect();
    QSize size(std::max(1, cr.Width()), std::max(1, cr.Height()) + BarHeight());
    FSettingBounds = true;
    if (FFixedSize)
      FWidget->setFixedSize(size);
    else {
      // An earlier fixed size leaves equal minimum and maximum sizes behind, and resize would be
      // held to them until they are lifted.
      FWidget->setMinimumSize(0, 0);
      FWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      FWidget->resize(size);
    }
    FSettingBounds = false;
    if (visible) FWidget->show();
  }
  // A frameless window without focus, transient for its owner's window.
  void SetPopupOwner(QWidget* owner) {
    // Remembered so that a later SetFormStyle does not give the popup an ordinary frame.
    FPopup = true;
    FPopupOwner = owner;
    bool visible = FWidget->isVisible();
    FWidget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    FWidget->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    ApplyTransientParent();
    if (visible) FWidget->show();
  }
  void ApplyTransientParent() {
    if (!FPopupOwner || QGuiApplication::platformName() == "offscreen") return;
    // Asking for the id creates the native window, without which windowHandle would be null. Both
    // windows need one before they can be tied together.
    FWidget->winId();
    FPopupOwner->window()->winId();
    if (QWindow* w = FWidget->windowHandle()) w->setTransientParent(FPopupOwner->window()->windowHandle());
  }
  TRect FrameRect() const {
    QWidget* w = Outer();
    // A top-level window is measured with the frame the window system draws; an embedded one is
    // converted to screen coordinates.
    QRect g = w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    return Bounds(g.x(), g.y(), g.width(), g.height());
  }
  void SetWindowState(int s) override {
    if (FFrame) return; // a child window is never minimised or maximised
    QWidget* w = Outer();
    // Clears just the minimised and maximised bits and keeps the others, such as full screen. Any
    // value of s apart from those two therefore restores the window.
    Qt::WindowStates st = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (s == wsMinimized) st |= Qt::WindowMinimized;
    if (s == wsMaximized) st |= Qt::WindowMaximized;
    w->setWindowState(st);
  }
  void Activate() override {
    if (FSubWindow && FMdiParent) {
      FMdiParent->FMdiArea->setActiveSubWindow(FSubWindow);
    } else if (FWidget->isWindow() && FWidget->isVisible()) {
      // Noted before the request, so that activations arriving afterwards are compared with the
      // right window.
      gPendingActivation = FWidget;
      FWidget->activateWindow();
    }
  }
  // The window the forms asked to activate last: activations of other windows that the
  // window system still delivers from before are stale and ignored.
  static inline QWidget* gPendingActivation = nullptr;
  // Keys and mouse presses reach only the window the window system made active: when
  // its form is not active, its activation was set aside for a window the program asked
  // for and the window manager never activated, and the form becomes active now.
  bool Designing() const { return FControl->ComponentState().Contains(csDesigning); }
  // A disabled window and everything in it take no mouse or key input. A disabled control inside
  // an enabled parent keeps its own handling (its parent's hints and hit tests look at it).
  bool InputDisabled() const {
    // A control without a parent answers for itself; otherwise the ancestors alone are asked, and
    // the control's own state does not count.
    if (!FControl->Parent()) return !FControl->Enabled();
    for (TControl* c = FControl->Parent(); c; c = c->Parent())
      if (!c->Enabled()) return true;
    return false;
  }
  void ActivateForInput() {
    TCustomForm* form = GetParentForm(FControl);
    // Does nothing for a form that is already active, which leaves ordinary clicks and keys
    // without an extra WM_ACTIVATE.
    if (!form || form->Active() || !form->Bridge()) return;
    auto* bridge = static_cast<TQtBridge*>(form->Bridge());
    // Qt must agree that the window is active; input alone does not prove it.
    if (bridge->FSubWindow || !bridge->FWidget->isWindow() || !bridge->FWidget->isActiveWindow()) return;
    // Gives up waiting for the other window, whose pending request would otherwise go on blocking
    // activations.
    gPendingActivation = nullptr;
    bridge->Send(WM_ACTIVATE, WA_ACTIVE, 0);
  }
  // Top-level windows in the order they were last raised or lowered, bottom first.
  static inline std::vector<QWidget*> gStacking;

  // MDI client: a window of its own for WM_MDI* messages.
  HWND MdiClientHandle() override { return FMdiHandle; }
  void SetMdiClientRect(const TRect& r) override {
    if (FMdiArea) {
      FMdiArea->setGeometry(ToQRect(r).translated(0, BarHeight()));
      FMdiArea->lower();
    }
  }
  void MdiArrange(UINT how) override {
    if (!FMdiArea) return;
    if (how == WM_MDICASCADE)
      FMdiArea->cascadeSubWindows();
    else if (how == WM_MDITILE)
      FMdiArea->tileSubWindows();
    // Qt moved the subwindows itself, so the forms' own bounds are brought up to date.
    SyncChildBounds();
  }
  void MdiActivateNext(bool forward) override {
    if (!FMdiArea) return;
    if (forward)
      FMdiArea->activateNextSubWindow();
    else
      FMdiArea->activatePreviousSubWindow();
  }
  // Finds the form through the bridges of the screen's forms; null for a subwindow that belongs to
  // none of them.
  TCustomForm* FormOf(QMdiSubWindow* s) const {
    if (!s) return nullptr;
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      auto* b = static_cast<TQtBridge*>(f->Bridge());
      if (b && b->FSubWindow == s) return f;
    }
    return nullptr;
  }
  TCustomForm* MdiActiveChild() const override { return FMdiArea ? FormOf(FMdiArea->activeSubWindow()) : nullptr; }
  std::vector<TCustomForm*> MdiChildren() const override {
    std::vector<TCustomForm*> out;
    if (!FMdiArea) return out;
    // Topmost first, as the client window lists its children.
    auto list = FMdiArea->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the topmost subwindow last, so the list is walked backwards.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (TCustomForm* f = FormOf(*it)) out.push_back(f);
    return out;
  }
  void SyncChildBounds() {
    for (TCustomForm* f : MdiChildren()) {
      auto* b = static_cast<TQtBridge*>(f->Bridge());
      QRect g = b->FSubWindow->geometry();
      b->FollowWindow(g.x(), g.y(), g.width(), g.height());
    }
  }
  // Answers messages sent to the MDI client's handle; those not listed are ignored and leave the
  // result unchanged.
  void MdiClientProc(TMessage& m) {
    switch (m.Msg) {
      case WM_MDICASCADE: MdiArrange(WM_MDICASCADE); break;
      case WM_MDITILE: MdiArrange(WM_MDITILE); break;
      // LParam 0 asks for the next window, another value for the previous one.
      case WM_MDINEXT: MdiActivateNext(m.LParam == 0); break;
      case WM_MDIGETACTIVE: {
        TCustomForm* f = MdiActiveChild();
        m.Result = f ? LRESULT(f->Handle()) : 0;
        break;
      }
      case WM_MDIACTIVATE:
        // WParam names the child by its handle. A handle without a control, or one whose control
        // is no MDI child, changes nothing.
        if (TWinControl* c = FindControl(HWND(m.WParam)))
          if (auto* b = static_cast<TQtBridge*>(c->Bridge()); b && b->FSubWindow)
            FMdiArea->setActiveSubWindow(b->FSubWindow);
        break;
      default: break;
    }
  }

  // The window system moved or sized the window: the control follows.
  void FollowWindow(int l, int t, int w, int h) {
    // The old bounds are kept because FollowBounds replaces them, and the messages below depend on
    // what differs. Equal bounds end it here, so repeated events from Qt send nothing.
    TRect old = FControl->BoundsRect();
    if (old == Bounds(l, t, w, h)) return;
    FollowBounds(FControl, Bounds(l, t, w, h));
    if (old.Left != l || old.Top != t) FControl->Perform(WM_MOVE, 0, MAKELPARAM(l, t));
    if (old.Width() != w || old.Height() != h) {
      TRect cr = FControl->ClientRect();
      // WM_SIZE carries the client size, while w and h are the outer size.
      Send(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.Width(), cr.Height()));
    }
  }

  // Delivery of one message: the queued path sees input first, then the control.
  bool Send(UINT msg, WPARAM w, LPARAM l, bool queued = false) {
    TMessage m{msg, w, l, 0};
    return Deliver(m, queued);
  }
  // Returns true when the control should see no more of this input: the queue filter took the
  // message or the handler threw. False means that it was delivered.
  bool Deliver(TMessage& m, bool queued) {
    HWND h = FControl->Handle();
    if (queued && gQueuedFilter && gQueuedFilter(h, m)) return true;
    // Cleared before delivery and read by the event filter afterwards, so the value belongs to
    // this message alone.
    PassToWidget = false;
    TWinControl* control = FControl;
    // The handler may free the control. The watch notices, and the exception is then reported
    // without a sender.
    TControlWatch watch(control);
    try {
      control->DeliverMessage(m);
    } catch (...) {
      if (Application) Application->HandleException(watch.Gone() ? nullptr : control);
      return true;
    }
    return false;
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    // The subwindow and the frame have handlers of their own; events of other watched objects,
    // such as the MDI area, are left to Qt.
    if (o == FSubWindow) return SubWindowEvent(e);
    if (o == FFrame && FFrame) return FrameEvent(e);
    if (o != FWidget) return false;
    // The control may go while it handles the event: nothing of this object is used after.
    switch (e->type()) {
      case QEvent::Paint: {
        if (FNative) return false; // the widget paints itself
        QPainter p(FWidget);
        // Qt's region is in widget coordinates, so the clip is set before the origin moves below
        // the menu bar. The erase comes first and the paint draws over it, both through the
        // painter passed in WParam.
        p.setClipRegion(static_cast<QPaintEvent*>(e)->region());
        p.translate(0, BarHeight());
        Send(WM_ERASEBKGND, WPARAM(&p), 0);
        Send(WM_PAINT, WPARAM(&p), 0);
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel: {
        // The event is reported as handled, which keeps it from the widget as well as from the
        // control.
        if (InputDisabled()) return true;
        auto* ie = static_cast<QInputEvent*>(e);
        Qt::MouseButtons buttons = e->type() == QEvent::Wheel ? static_cast<QWheelEvent*>(e)->buttons()
                                                              : static_cast<QMouseEvent*>(e)->buttons();
        // Set before any message goes out, because handlers may ask for the held keys and buttons
        // while they run.
        SetCurrentKeyboardState(QtModifiersToShiftState(ie->modifiers(), buttons));
        if (e->type() == QEvent::MouseButtonPress) {
          // Activation runs the program's handlers, which may free this control and its bridge.
          TControlWatch watch(FControl);
          ActivateForInput();
          if (watch.Gone()) return true;
          // Asked before the control takes the focus, so a press that is eaten changes nothing in
          // the control.
          if (MouseActivateEats(static_cast<QMouseEvent*>(e)->button() == Qt::RightButton ? WM_RBUTTONDOWN
                                                                                          : WM_LBUTTONDOWN) ||
              watch.Gone())
            return true;
        }
        // A designed control takes no focus from the mouse: its form would keep it as its active control.
        if (e->type() == QEvent::MouseButtonPress && FForm == nullptr && !Designing() && FControl->CanFocus() &&
            FControl->TabStop())
          FControl->SetFocus();
        // Stays true only if the messages delivered all set PassToWidget; a native widget then
        // gets the event as well.
        bool pass = true;
        TControlWatch watch(FControl);
        for (TMessage& m : TranslateInputEvent(e)) {
          // Turns widget coordinates into client ones: y 30 under a 22 pixel bar becomes 8, and a
          // point on the bar becomes negative. WM_MOUSEWHEEL lies outside the range and keeps its
          // screen position.
          if (const int bar = BarHeight(); bar && m.Msg >= WM_MOUSEMOVE && m.Msg <= WM_MBUTTONDBLCLK)
            m.LParam = MAKELPARAM(LOWORD(m.LParam), uint16_t(short(HIWORD(m.LParam)) - bar));
          const bool taken = Deliver(m, true);
          if (watch.Gone()) return true; // this bridge went with its control
          if (taken) {
            pass = false;
            break;
          }
          pass = pass && PassToWidget;
        }
        // A window of our own has no handling of its own: the input never goes up to its parent.
        return !pass || !NativeInput();
      }
      case QEvent::ContextMenu:
        // A control with a pop-up menu of its own shows that menu (after the right
        // release or the menu key), never the native widget's standard one.
        return FControl->PopupMenu() != nullptr && !Designing();
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        if (InputDisabled()) return true;
        auto* ke = static_cast<QKeyEvent*>(e);
        SetCurrentKeyboardState(QtModifiersToShiftState(ke->modifiers(), QGuiApplication::mouseButtons()));
        std::vector<TMessage> msgs = TranslateInputEvent(e);
        // A key without a Windows code is left to Qt.
        if (msgs.empty()) return false;
        if (e->type() == QEvent::KeyPress) {
          TControlWatch watch(FControl);
          ActivateForInput();
          if (watch.Gone()) return true;
        }
        bool pass = true;
        TWinControl* c = FControl;
        // A press can hold several messages, the key and then its characters. Leaving the loop at
        // the key keeps the characters from being sent.
        for (size_t i = 0; i < msgs.size(); ++i) {
          TMessage& m = msgs[i];
          // Taken before delivery: once a handler has run, the handle can still be tested with
          // IsWindow, while the control's pointer may no longer be valid.
          HWND h = c->Handle();
          if (gQueuedFilter && gQueuedFilter(h, m)) {
            pass = false;
            break;
          }
          // Keys first go to the control as notifications, where dialog keys are taken.
          UINT cn = m.Msg == WM_KEYDOWN      ? UINT(CN_KEYDOWN)
                    : m.Msg == WM_SYSKEYDOWN ? UINT(CN_SYSKEYDOWN)
                    : m.Msg == WM_CHAR       ? UINT(CN_CHAR)
                    : m.Msg == WM_KEYUP      ? UINT(CN_KEYUP)
                                             : 0u;
          // A nonzero answer means that the notification dealt with the message, and the message
          // itself is not delivered. A taken key ends the loop, a taken character just moves on to
          // the next.
          if (cn && c->Perform(cn, m.WParam, m.LParam) != 0) {
            if (!IsWindow(h)) return true;
            pass = false;
            if (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) break; // its characters go with it
            continue;
          }
          if (!IsWindow(h)) return true;
          PassToWidget = false;
          WPARAM before = m.WParam;
          try {
            c->DeliverMessage(m);
          } catch (...) {
            if (Application) Application->HandleException(c);
            return true;
          }
          if (!IsWindow(h)) return true;
          // The native widget would act on Qt's original event, so a handler that changed the key
          // must keep that event from it. A key set to 0 cancels its characters too.
          if (!PassToWidget || m.WParam != before) {
            pass = false;
            if ((m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN) && m.WParam == 0) break;
          }
        }
        // Tab and the arrows never move Qt's own focus chain.
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) return true;
        return !pass || !NativeInput();
      }
      case QEvent::Resize: {
        // The bar follows the new width even when the program set the size, so this comes before
        // the early return.
        LayOutBar();
        if (FSettingBounds || FSubWindow || FFrame) return false;
        if (FForm) {
          int border, caption;
          FForm->NonClientSize(border, caption);
          QSize s = static_cast<QResizeEvent*>(e)->size();
          // Works back from the widget's size to the form's outer size. With a border of 4, a
          // caption of 20 and a bar of 22, a widget of 300 by 222 gives 308 by 228.
          FollowWindow(FControl->Left(), FControl->Top(), s.width() + 2 * border,
                       s.height() - BarHeight() + 2 * border + caption);
        }
        return false;
      }
      case QEvent::Move: {
        // Moves made by SetBounds and those of embedded windows are left out; for a top-level form
        // the new position is the user's or the window system's.
        if (FSettingBounds || !FForm || FSubWindow || FFrame) return false;
        QPoint p = FWidget->pos();
        FollowWindow(p.x(), p.y(), FControl->Width(), FControl->Height());
        return false;
      }
      case QEvent::WindowStateChange: {
        // Minimised by the window manager (its button, its menu) or from the program: the form hears it.
        if (!FForm || FSubWindow || FWidget->isMinimized() == FMinimized) return false;
        // Remembering the state limits the message to changes in or out of minimised; other state
        // changes end at the test above.
        FMinimized = FWidget->isMinimized();
        TRect cr = FControl->ClientRect();
        Send(WM_SIZE,
             FMinimized               ? SIZE_MINIMIZED
             : FWidget->isMaximized() ? SIZE_MAXIMIZED
                                      : SIZE_RESTORED,
             FMinimized ? 0 : MAKELPARAM(cr.Width(), cr.Height()));
        return false;
      }
      case QEvent::Close:
        if (FSubWindow) return false;
        // Qt must not close the window by itself. The form gets WM_CLOSE, and what happens to the
        // window is decided there.
        e->ignore();
        Send(WM_CLOSE, 0, 0);
        return true;
      case QEvent::WindowActivate:
        // While one window is awaited, activations of others change nothing; the awaited one
        // clears the mark and activates its form.
        if (gPendingActivation && gPendingActivation != FWidget) return false;
        gPendingActivation = nullptr;
        if (FForm && !FForm->Active()) Send(WM_ACTIVATE, WA_ACTIVE, 0);
        return false;
      case QEvent::WindowDeactivate: return false;
      case QEvent::FocusIn:
        // Catches focus that Qt gave the widget on its own and makes it the control's focus too.
        // Focus set by SetFocus is recognised by the flag.
        if (!FSettingFocus && !FForm && !Designing() && FControl->CanFocus() && !FControl->Focused())
          FControl->SetFocus();
        return false;
      case QEvent::Enter: Send(CM_MOUSEENTER, 0, 0); return false;
      case QEvent::Leave: Send(CM_MOUSELEAVE, 0, 0); return false;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop: return FileDragEvent(e);
      default: return false;
    }
  }

  // The innermost child window around the control hears a press first (WM_MOUSEACTIVATE); an
  // answer that eats the press keeps it from the control.
  bool MouseActivateEats(UINT button) {
    // Walks outwards from the control and asks the first child-window form it meets; forms further
    // out are not asked. Without such a form the press goes through.
    for (TWinControl* c = FControl; c; c = c->Parent()) {
      auto* f = dynamic_cast<TCustomForm*>(c);
      if (!f || !f->IsChildWindow()) continue;
      TCustomForm* top = GetParentForm(f);
      const LRESULT r =
          f->Perform(WM_MOUSEACTIVATE, top && top->HandleAllocated() ? top->Handle() : 0, MAKELPARAM(HTCLIENT, button));
      return r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
    }
    return false;
  }

  // The frame of a child window: painted by the form (WM_NCPAINT), its mouse input as the
  // non-client messages of the part WM_NCHITTEST names.
  bool FrameEvent(QEvent* e) {
    // Turns events of the frame widget into non-client messages. Mouse events count as handled
    // whatever the form answers, so they do not go on to the widget's parent.
    switch (e->type()) {
      case QEvent::Paint: {
        QPainter p(FFrame);
        p.setClipRegion(static_cast<QPaintEvent*>(e)->region());
        // The painter travels in WParam, as it does for WM_PAINT, and is valid only during this
        // call.
        Send(WM_NCPAINT, WPARAM(&p), 0);
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        SetCurrentKeyboardState(QtModifiersToShiftState(me->modifiers(), me->buttons()));
        // Non-client messages carry screen coordinates, and the same point serves for the hit test
        // and for the message after it.
        const QPoint g = me->globalPosition().toPoint();
        const LPARAM pt = MAKELPARAM(g.x(), g.y());
        TControlWatch watch(FControl);
        // The form itself names the part under the mouse, and its answer is used for the cursor
        // and the messages below.
        TMessage hm{WM_NCHITTEST, 0, pt, 0};
        Deliver(hm, false);
        if (watch.Gone()) return true;
        const UINT hit = UINT(hm.Result);
        const bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
        switch (e->type()) {
          case QEvent::MouseButtonPress: {
            if (!left && !right) return true;
            // The order is activation, then WM_MOUSEACTIVATE, then the button. The first two may
            // free the control or, in the second case, eat the press, and either ends the
            // sequence.
            ActivateForInput();
            if (watch.Gone()) return true;
            TCustomForm* top = GetParentForm(FControl);
            TMessage am{WM_MOUSEACTIVATE, top && top->HandleAllocated() ? top->Handle() : 0,
                        MAKELPARAM(hit, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN), 0};
            Deliver(am, false);
            if (watch.Gone() || am.Result == MA_ACTIVATEANDEAT || am.Result == MA_NOACTIVATEANDEAT) return true;
            Send(left ? WM_NCLBUTTONDOWN : WM_NCRBUTTONDOWN, hit, pt, true);
            return true;
          }
          case QEvent::MouseButtonDblClick:
            if (left) Send(WM_NCLBUTTONDBLCLK, hit, pt, true);
            return true;
          case QEvent::MouseButtonRelease:
            if (left || right) Send(left ? WM_NCLBUTTONUP : WM_NCRBUTTONUP, hit, pt, true);
            return true;
          default: {
            // The shape changes only while no button is held, so a resize in progress keeps its
            // cursor when the mouse leaves the edge.
            if (!me->buttons()) FFrame->setCursor(FrameCursor(hit));
            Send(WM_NCMOUSEMOVE, hit, pt, true);
            return true;
          }
        }
      }
      default: return false;
    }
  }
  // Opposite edges and opposite corners share a double-headed shape; parts that do not resize show
  // the arrow.
  static QCursor FrameCursor(UINT hit) {
    switch (hit) {
      case HTLEFT:
      case HTRIGHT: return QCursor(Qt::SizeHorCursor);
      case HTTOP:
      case HTBOTTOM: return QCursor(Qt::SizeVerCursor);
      case HTTOPLEFT:
      case HTBOTTOMRIGHT: return QCursor(Qt::SizeFDiagCursor);
      case HTTOPRIGHT:
      case HTBOTTOMLEFT: return QCursor(Qt::SizeBDiagCursor);
      default: return QCursor(Qt::ArrowCursor);
    }
  }

  bool SubWindowEvent(QEvent* e) {
    switch (e->type()) {
      case QEvent::Close:
        // As with a top-level form, the subwindow stays open until the form has dealt with
        // WM_CLOSE.
        e->ignore();
        Send(WM_CLOSE, 0, 0);
        return true;
      case QEvent::Resize:
      case QEvent::Move: {
        if (FSettingBounds) return false;
        // The position is relative to the MDI area, and the size includes the subwindow's frame,
        // matching the rectangle that SetBounds sets.
        QRect g = FSubWindow->geometry();
        FollowWindow(g.x(), g.y(), g.width(), g.height());
        return false;
      }
      case QEvent::WindowActivate:
      case QEvent::FocusIn:
        // Either event may come first; the test of Active keeps the second from sending the
        // message again.
        if (FForm && !FForm->Active()) Send(WM_ACTIVATE, WA_ACTIVE, 0);
        return false;
      default: return false;
    }
  }

 private:
  // A plain pointer that the bridge does not delete; the handlers put a TControlWatch or IsWindow
  // around calls that may free the control.
  TWinControl* FControl;
  TCustomForm* FForm = nullptr;
  QWidget* FWidget = nullptr;
  QMdiArea* FMdiArea = nullptr;
  QMdiSubWindow* FSubWindow = nullptr;
  QWidget* FFrame = nullptr; // the frame of a child window
  TQtBridge* FMdiParent = nullptr;
  HWND FMdiHandle = 0;
  bool FSettingBounds = false, FSettingFocus = false, FNative = false, FFixedSize = false, FAcceptFiles = false;
  bool FPopup = false, FMinimized = false;
  // Clears itself when the widget it names is deleted, so a popup can outlive its owner; the menu
  // bar below is held the same way.
  QPointer<QWidget> FPopupOwner;
  QPointer<QMenuBar> FMenuBar;
  TMainMenu* FBarMenu = nullptr;
};

} // namespace

std::unique_ptr<TWidgetBridge> CreateWidgetBridge(TWinControl* Control) { return std::make_unique<TQtBridge>(Control); }

// Creates both windows if needed, since the tie is made between their widgets. A null Owner leaves
// the window a popup without an owner.
void SetPopupWindowOwner(TWinControl* Window, TWinControl* Owner) {
  if (!Window) return;
  Window->HandleNeeded();
  QWidget* owner = nullptr;
  if (Owner) {
    Owner->HandleNeeded();
    owner = static_cast<TQtBridge*>(Owner->Bridge())->Outer();
  }
  static_cast<TQtBridge*>(Window->Bridge())->SetPopupOwner(owner);
}

// Gives an empty rectangle when there is no window yet, and does not create one.
TRect GetWindowFrameRect(TWinControl* Window) {
  if (!Window || !Window->Bridge()) return {};
  return static_cast<TQtBridge*>(Window->Bridge())->FrameRect();
}

// Moves the origin and then narrows the clip, so Clip is in the moved coordinates and can only
// shrink what was visible. The call must be paired with PopPaintOrigin, which restores both.
void* PushPaintOrigin(void* DC, TPoint Offset, const TRect& Clip) {
  auto* p = static_cast<QPainter*>(DC);
  p->save();
  p->translate(Offset.X, Offset.Y);
  p->setClipRect(ToQRect(Clip), Qt::IntersectClip);
  return p;
}

void PopPaintOrigin(void* DC) { static_cast<QPainter*>(DC)->restore(); }

// Objects deleted later go when the outermost loop takes its turn: a modal loop
// run from inside a handler (a menu's command opening a dialog) leaves them, since
// the handler below it, the menu's key or mouse handler, still uses them.
void PlatformProcessEvents(bool Wait) {
  // Counts the calls that are running. A handler that starts a modal loop makes it 2, and the
  // deletions then wait until the outer call goes on.
  static int depth = 0;
  // The destructor lowers the count even if an exception leaves the function; otherwise later
  // calls would look nested and deletions would stop.
  struct Nesting {
    Nesting() { ++depth; }
    ~Nesting() { --depth; }
  } nesting;
  // Objects released before this call go here, and those released while events are handled go
  // after it, so they need not wait for the next turn.
  if (depth == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents(Wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  if (depth == 1) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends the wait of a PlatformProcessEvents(true) that has no events to handle.
void PlatformWakeUp() {
  if (auto* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

void PlatformShowHint(const std::string& Text, TPoint ScreenPos) {
  // Placed 16 pixels lower than the point given, so the hint does not start right under it.
  QToolTip::showText(QPoint(ScreenPos.X, ScreenPos.Y + 16), QString::fromStdString(Text));
}

void PlatformHideHint() { QToolTip::hideText(); }

namespace {
// Returns a reference to the pointer, so that hiding the image can also empty it.
QLabel*& DragImageLabel() {
  static QLabel* label = nullptr;
  return label;
}
} // namespace

void PlatformShowDragImage(const TBitmap* Image, TPoint ScreenPos) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !Image) return;
  QLabel*& label = DragImageLabel();
  if (!label) {
    // The label follows the mouse, so it must let input through; otherwise it would receive the
    // drag's own events in place of the window below.
    label = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWindowOpacity(0.7);
  }
  // The picture is converted only when another bitmap is passed, as this runs while the drag
  // moves. The comparison is by address, so a change inside the same bitmap is not noticed.
  if (label->property("qxImage").value<const void*>() != Image) {
    label->setPixmap(QPixmap::fromImage(ToQImage(Image->Image())));
    label->setProperty("qxImage", QVariant::fromValue(static_cast<const void*>(Image)));
    label->adjustSize();
  }
  label->move(ScreenPos.X, ScreenPos.Y);
  label->show();
}

void PlatformHideDragImage() {
  // The pointer is emptied at once and the label deleted later, so the next drag makes a new label
  // and a second call does nothing.
  if (QLabel* label = std::exchange(DragImageLabel(), nullptr)) label->deleteLater();
}

void PlatformSetOverrideCursor(TCursor Cursor) {
  // A console program (a core application, no windows) has no cursor to change.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  // Qt keeps override cursors on a stack, emptied by the loop above; one call therefore replaces
  // the cursor, and crDefault leaves none.
  if (Cursor != crDefault) QGuiApplication::setOverrideCursor(QtCursor(Cursor));
}

void SetCursorPos(TPoint ScreenPos) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  QCursor::setPos(ScreenPos.X, ScreenPos.Y);
}

TPoint GetCursorPos() {
  // Without a GUI application there is no pointer to ask, and the origin is returned.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {0, 0};
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void PlatformDefineCursor(TCursor Cursor, const TBitmap& Shape, TPoint HotSpot) {
  // An empty bitmap takes the definition away, and the stock shape for the number is used again.
  if (Shape.GetEmpty()) {
    DefinedCursors().erase(Cursor);
    return;
  }
  TPixelBuffer img = Shape.Image();
  // The bottom left pixel names the transparent colour: in a picture 32 high that is row 31,
  // column 0. The change is made to a local image and not to Shape.
  img.MakeTransparent(PixelToColor(img.At(0, img.Height - 1)));
  DefinedCursors()[Cursor] = QCursor(QPixmap::fromImage(ToQImage(img)), HotSpot.X, HotSpot.Y);
}

std::vector<std::string> PlatformFontFamilies() {
  std::vector<std::string> out;
  for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
  return out;
}

TSize PlatformScreenSize() {
  QScreen* s = QGuiApplication::primaryScreen();
  // With no screen attached, a fixed size lets callers go on; the work area below falls back to
  // the same one.
  if (!s) return {800, 600};
  QRect g = s->geometry();
  return {g.width(), g.height()};
}

TRect PlatformWorkArea() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return Rect(0, 0, 800, 600);
  QRect g = s->availableGeometry();
  return Bounds(g.x(), g.y(), g.width(), g.height());
}

void PlatformMinimize(bool Minimize) {
  if (!Screen) return;
  for (int i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    // Hidden forms and those without a window are left alone, and MDI children go along with their
    // parent.
    if (!f->Visible() || !f->Bridge() || f->FormStyle() == fsMDIChild) continue;
    // Restoring uses the state the form holds, so a maximised form comes back maximised and not
    // merely normal.
    f->Bridge()->SetWindowState(Minimize ? wsMinimized : int(f->WindowState()));
  }
}

std::string PlatformExeName() {
  char buf[4096];
  // readlink adds no terminating zero, so the string is built from the returned length. A failure
  // gives an empty string, and a path is cut at 4095 bytes.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

void PlatformShowMessage(const std::string& Title, const std::string& Text) {
  // On these platforms nobody can see the box or press its button, and the program would wait
  // forever; the text goes to stderr.
  if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") {
    fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
    return;
  }
  QMessageBox::critical(nullptr, QString::fromStdString(Title), QString::fromStdString(Text));
}

void RegisterWidgetKind(const std::string& Kind, TWidgetFactory Factory, bool NativeInput) {
  // Registering a kind again replaces its factory for controls made later; existing widgets stay
  // as they are.
  Kinds()[Kind] = {std::move(Factory), NativeInput};
}

QWidget* WidgetOf(TWinControl* Control) {
  // Creates the control's window first if it has none, so Control must not be null and must be
  // ready to get one.
  Control->HandleNeeded();
  return static_cast<TQtBridge*>(Control->Bridge())->Widget();
}

// Returns a copy, bottom window first, which later raising and lowering does not change.
std::vector<QWidget*> TopLevelStacking() { return TQtBridge::gStacking; }

void PlatformWatchActivation(HWND ApplicationHandle) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return;
  // Kept between calls so that a new call replaces the earlier watcher; otherwise one change of
  // state would send the message several times.
  static QMetaObject::Connection connection;
  QObject::disconnect(connection);
  connection =
      QObject::connect(app, &QGuiApplication::applicationStateChanged, [ApplicationHandle](Qt::ApplicationState s) {
        // The active state alone counts as 1; inactive, hidden and suspended are reported as 0.
        SendMessage(ApplicationHandle, WM_ACTIVATEAPP, s == Qt::ApplicationActive ? 1 : 0, 0);
      });
}
