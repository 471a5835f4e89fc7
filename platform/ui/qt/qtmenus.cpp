// Qt menus built from the item tree; chosen items come back as WM_COMMAND.
#include "qtmenus.h"

#include <QActionGroup>
#include <QPointer>

#include "qtgraphics.h"
#include "ui/imglist.h"

namespace {

int QtKey(uint16_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return Qt::Key_Minus;
    case VK_DIVIDE:
    case VK_OEM_2: return Qt::Key_Slash;
    case VK_DECIMAL:
    case VK_OEM_PERIOD: return Qt::Key_Period;
    case VK_OEM_1: return Qt::Key_Semicolon;
    case VK_OEM_PLUS: return Qt::Key_Equal;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_3: return Qt::Key_QuoteLeft;
    case VK_OEM_4: return Qt::Key_BracketLeft;
    case VK_OEM_5: return Qt::Key_Backslash;
    case VK_OEM_6: return Qt::Key_BracketRight;
    case VK_OEM_7: return Qt::Key_Apostrophe;
    default: return 0;
  }
}

void ClearActions(TMenuItem* Parent) {
  for (int i = 0; i < Parent->Count(); ++i) {
    Parent->Items(i)->QtAction = nullptr;
    ClearActions(Parent->Items(i));
  }
}

void SendCommand(TMenu* Menu, UINT Command) {
  if (Menu->WindowHandle)
    SendMessage(Menu->WindowHandle, WM_COMMAND, MAKEWPARAM(Command, 0), 0);
  else
    Menu->DispatchCommand(Command);
}

// The item under the mouse, told to the menu's window; a pop-up menu without one is
// tracked through the pop-up window.
void SendMenuSelect(TMenu* Menu, UINT Id, uint16_t Flags, HMENU Parent) {
  HWND to = Menu->WindowHandle;
  if (!to && dynamic_cast<TPopupMenu*>(Menu)) to = PopupListWindow();
  if (to) SendMessage(to, WM_MENUSELECT, MAKEWPARAM(Id, Flags), LPARAM(Parent));
}

} // namespace

QKeySequence QtKeySequence(TShortCut ShortCut) {
  int key = QtKey(ShortCut & 0xFF);
  if (!key) return {};
  int mods = 0;
  if (ShortCut & scShift) mods |= Qt::SHIFT;
  if (ShortCut & scCtrl) mods |= Qt::CTRL;
  if (ShortCut & scAlt) mods |= Qt::ALT;
  return QKeySequence(key | mods);
}

QIcon QtMenuItemIcon(TMenuItem* Item) {
  // An owner-drawn item shows what its handler paints.
  TBitmap drawn;
  if (OwnerDrawnPicture(Item, drawn)) return QIcon(QPixmap::fromImage(ToQImage(drawn.Image())));
  if (Item->HasBitmap()) {
    TBitmap* b = Item->Bitmap();
    // A menu picture's bottom-left colour is its background.
    TPixelBuffer img = b->Image();
    if (!img.Empty()) img.MakeTransparent(PixelToColor(img.At(0, img.Height - 1)));
    return QIcon(QPixmap::fromImage(ToQImage(img)));
  }
  TMenu* menu = Item->GetParentMenu();
  TCustomImageList* images = menu ? menu->Images() : nullptr;
  if (images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count())
    return QIcon(QPixmap::fromImage(ToQImage(images->Image(Item->ImageIndex())->Image())));
  return {};
}

void QtFillMenu(QWidget* Target, TMenu* Menu, const std::vector<TMenuItem*>& Items) {
  auto* asMenu = qobject_cast<QMenu*>(Target);
  std::map<int, QActionGroup*> groups;
  for (TMenuItem* it : Items) {
    if (!it->Visible()) continue;
    QAction* a = nullptr;
    if (it->IsLine()) {
      if (asMenu) a = asMenu->addSeparator();
      it->QtAction = a;
      continue;
    }
    QString caption = QString::fromStdString(it->Caption());
    if (it->Count() > 0) {
      auto* sub = new QMenu(caption, Target);
      sub->setWindowTitle(caption); // the pop-up window is named after its item
      std::vector<TMenuItem*> children;
      for (int i = 0; i < it->Count(); ++i) children.push_back(it->Items(i));
      QtFillMenu(sub, Menu, children);
      HMENU h = it->Handle();
      QObject::connect(sub, &QMenu::aboutToShow, [Menu, h] {
        if (Menu->WindowHandle)
          SendMessage(Menu->WindowHandle, WM_INITMENUPOPUP, h, 0);
        else
          Menu->DispatchPopup(h);
      });
      a = sub->menuAction();
      Target->addAction(a);
      const HMENU parent = it->Parent() ? it->Parent()->Handle() : 0;
      const UINT index = UINT(it->MenuIndex());
      QObject::connect(a, &QAction::hovered, [Menu, parent, index] { SendMenuSelect(Menu, index, MF_POPUP, parent); });
    } else {
      a = new QAction(caption, Target);
      Target->addAction(a);
      UINT cmd = it->Command();
      QObject::connect(a, &QAction::triggered, [Menu, cmd] { SendCommand(Menu, cmd); });
      const HMENU parent = it->Parent() ? it->Parent()->Handle() : 0;
      QObject::connect(a, &QAction::hovered, [Menu, cmd, parent] { SendMenuSelect(Menu, cmd, 0, parent); });
    }
    a->setData(it->Command());
    a->setEnabled(it->Enabled());
    a->setShortcut(QtKeySequence(it->ShortCut()));
    a->setShortcutContext(Qt::WindowShortcut);
    a->setStatusTip(QString::fromStdString(it->Hint()));
    QIcon icon = QtMenuItemIcon(it);
    if (!icon.isNull()) a->setIcon(icon);
    if (it->Checked() || it->RadioItem() || it->AutoCheck()) {
      a->setCheckable(true);
      a->setChecked(it->Checked());
    }
    if (it->RadioItem()) {
      QActionGroup*& g = groups[it->GroupIndex()];
      if (!g) {
        g = new QActionGroup(Target);
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      g->addAction(a);
    }
    if (it->Default()) {
      QFont f = a->font();
      f.setBold(true);
      a->setFont(f);
    }
    if (asMenu && it->Default()) asMenu->setDefaultAction(a);
    it->QtAction = a;
  }
}

QMenuBar* QtCreateMenuBar(TMainMenu* Menu, QWidget* Parent) {
  auto* bar = new QMenuBar(Parent);
  QPointer<QMenuBar> guard(bar);
  auto rebuild = [Menu, guard](TMenu*, TMenuItem*, bool Rebuild) {
    if (!guard) return;
    if (!Rebuild) {
      // Checked and enabled states change in place.
      std::function<void(TMenuItem*)> sync = [&](TMenuItem* p) {
        for (int i = 0; i < p->Count(); ++i) {
          TMenuItem* it = p->Items(i);
          if (auto* a = static_cast<QAction*>(it->QtAction)) {
            a->setEnabled(it->Enabled());
            if (a->isCheckable()) a->setChecked(it->Checked());
          }
          sync(it);
        }
      };
      sync(Menu->Items());
      if (Menu->MergedMenu()) sync(Menu->MergedMenu()->Items());
      return;
    }
    ClearActions(Menu->Items());
    if (Menu->MergedMenu()) ClearActions(Menu->MergedMenu()->Items());
    guard->clear();
    // A command chosen from one of these menus may be what changed the menu: that
    // menu is still inside its key or mouse handler, so the old menus and actions
    // go when the loop is back.
    for (QMenu* m : guard->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
      m->hide();
      m->deleteLater();
    }
    for (QAction* a : guard->findChildren<QAction*>(Qt::FindDirectChildrenOnly)) a->deleteLater();
    QtFillMenu(guard, Menu, Menu->MergedItems());
  };
  Menu->OnQtChange = rebuild;
  QObject::connect(bar, &QObject::destroyed, [Menu] { Menu->OnQtChange = nullptr; });
  rebuild(Menu, nullptr, true);
  return bar;
}

void QtReleaseMenuBar(QMenuBar* Bar, TMainMenu* Menu) {
  QObject::disconnect(Bar, &QObject::destroyed, nullptr, nullptr);
  Menu->OnQtChange = nullptr;
  ClearActions(Menu->Items());
  if (Menu->MergedMenu()) ClearActions(Menu->MergedMenu()->Items());
  // The bar may be inside the signal of one of its actions: it goes when the loop is back.
  Bar->hide();
  Bar->deleteLater();
}

UINT QtTrackPopupMenu(TPopupMenu* Menu, int X, int Y) {
  QMenu m;
  std::vector<TMenuItem*> items;
  for (int i = 0; i < Menu->Items()->Count(); ++i) items.push_back(Menu->Items()->Items(i));
  // Commands come back through the pop-up window, not from the actions themselves.
  QtFillMenu(&m, Menu, items);
  for (QAction* a : m.findChildren<QAction*>()) a->disconnect(SIGNAL(triggered(bool)));
  QPoint at(X, Y);
  QSize size = m.sizeHint();
  if (Menu->Alignment() == paRight)
    at.rx() -= size.width();
  else if (Menu->Alignment() == paCenter)
    at.rx() -= size.width() / 2;
  QAction* chosen = m.exec(at);
  ClearActions(Menu->Items());
  return chosen ? chosen->data().toUInt() : 0;
}
