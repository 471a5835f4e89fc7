// The drop-down list of a combo box: a pop-up list widget under the control's window.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>

#include <map>

#include "qtevents.h"
#include "uiprivate.h"

namespace {

class TDropDownList : public QListWidget {
 public:
  std::function<void(int)> Done;
  explicit TDropDownList(QWidget* Anchor) : QListWidget(nullptr) {
    setWindowFlags(Qt::Popup);
    setObjectName("qx-dropdown");
    setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* It) { Finish(row(It)); });
    QObject::connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* It) { Finish(row(It)); });
    (void)Anchor;
  }
  ~TDropDownList() override { Finish(-1); }
  void Finish(int Index) {
    if (!Done) return;
    auto D = std::move(Done);
    Done = nullptr;
    D(Index);
    if (isVisible()) close();
  }

 protected:
  void hideEvent(QHideEvent* E) override {
    QListWidget::hideEvent(E);
    Finish(-1);
  }
  void keyPressEvent(QKeyEvent* E) override {
    if (E->key() == Qt::Key_Escape) {
      Finish(-1);
      return;
    }
    QListWidget::keyPressEvent(E);
  }
};

std::map<TWinControl*, QPointer<TDropDownList>>& Lists() {
  static std::map<TWinControl*, QPointer<TDropDownList>> m;
  return m;
}

}  // namespace

void PlatformShowDropDownList(TWinControl* Owner, const std::vector<std::string>& Items, int Selected, int Rows,
                              std::function<void(int)> Done) {
  PlatformCloseDropDownList(Owner);
  QWidget* anchor = WidgetOf(Owner);
  if (!anchor) return;  // no window yet: the control keeps its dropped state only
  auto* list = new TDropDownList(anchor);
  for (const std::string& s : Items) list->addItem(QString::fromStdString(s));
  if (Selected >= 0 && Selected < int(Items.size())) list->setCurrentRow(Selected);
  const int rowHeight = std::max(1, list->sizeHintForRow(0));
  const int shown = std::clamp(int(Items.size()), 1, std::max(1, Rows));
  list->resize(anchor->width(), rowHeight * shown + 2 * list->frameWidth());
  QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height()));
  // Above the control when there is no room below it.
  if (QScreen* screen = anchor->screen()) {
    const QRect avail = screen->availableGeometry();
    if (at.y() + list->height() > avail.bottom()) at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - list->height());
  }
  list->move(at);
  list->Done = [Owner, Done = std::move(Done)](int Index) {
    Lists().erase(Owner);
    Done(Index);
  };
  Lists()[Owner] = list;
  list->show();
  list->setFocus();
}

void PlatformCloseDropDownList(TWinControl* Owner) {
  auto it = Lists().find(Owner);
  if (it == Lists().end()) return;
  QPointer<TDropDownList> list = it->second;
  Lists().erase(it);
  if (list) {
    list->Finish(-1);
    list->deleteLater();
  }
}
