// The drop-downs of a combo box (a pop-up list) and a date picker (a pop-up month calendar),
// shown under the control's window.
#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QScreen>

#include <cmath>
#include <limits>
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

// Under the anchor, or above it when there is no room below.
void PlaceUnder(QWidget* Popup, QWidget* Anchor) {
  QPoint at = Anchor->mapToGlobal(QPoint(0, Anchor->height()));
  if (QScreen* screen = Anchor->screen()) {
    const QRect avail = screen->availableGeometry();
    if (at.y() + Popup->height() > avail.bottom()) at.setY(Anchor->mapToGlobal(QPoint(0, 0)).y() - Popup->height());
  }
  Popup->move(at);
}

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
  PlaceUnder(list, anchor);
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

namespace {

const QDate kDayZero(1899, 12, 30);

class TCalendarPopup : public QCalendarWidget {
 public:
  std::function<void(double)> Done;
  TCalendarPopup() : QCalendarWidget(nullptr) {
    setWindowFlags(Qt::Popup);
    setObjectName("qx-calendar");
    setAttribute(Qt::WA_DeleteOnClose);
    auto chosen = [this](QDate D) { Finish(double(kDayZero.daysTo(D))); };
    QObject::connect(this, &QCalendarWidget::clicked, this, chosen);
    QObject::connect(this, &QCalendarWidget::activated, this, chosen);
  }
  ~TCalendarPopup() override { Finish(std::numeric_limits<double>::quiet_NaN()); }
  void Finish(double Day) {
    if (!Done) return;
    auto D = std::move(Done);
    Done = nullptr;
    D(Day);
    if (isVisible()) close();
  }

 protected:
  void hideEvent(QHideEvent* E) override {
    QCalendarWidget::hideEvent(E);
    Finish(std::numeric_limits<double>::quiet_NaN());
  }
  void keyPressEvent(QKeyEvent* E) override {
    if (E->key() == Qt::Key_Escape) {
      Finish(std::numeric_limits<double>::quiet_NaN());
      return;
    }
    QCalendarWidget::keyPressEvent(E);
  }
};

std::map<TWinControl*, QPointer<TCalendarPopup>>& Calendars() {
  static std::map<TWinControl*, QPointer<TCalendarPopup>> m;
  return m;
}

}  // namespace

void PlatformShowCalendar(TWinControl* Owner, double Day, double MinDay, double MaxDay,
                          std::function<void(double)> Done) {
  PlatformCloseCalendar(Owner);
  QWidget* anchor = WidgetOf(Owner);
  if (!anchor) return;  // no window yet: the control keeps its dropped state only
  auto* cal = new TCalendarPopup;
  if (MinDay != 0) cal->setMinimumDate(kDayZero.addDays(qint64(std::floor(MinDay))));
  if (MaxDay != 0) cal->setMaximumDate(kDayZero.addDays(qint64(std::floor(MaxDay))));
  cal->setSelectedDate(kDayZero.addDays(qint64(std::floor(Day))));
  cal->adjustSize();
  PlaceUnder(cal, anchor);
  cal->Done = [Owner, Done = std::move(Done)](double Chosen) {
    Calendars().erase(Owner);
    Done(Chosen);
  };
  Calendars()[Owner] = cal;
  cal->show();
  cal->setFocus();
}

void PlatformCloseCalendar(TWinControl* Owner) {
  auto it = Calendars().find(Owner);
  if (it == Calendars().end()) return;
  QPointer<TCalendarPopup> cal = it->second;
  Calendars().erase(it);
  if (cal) {
    cal->Finish(std::numeric_limits<double>::quiet_NaN());
    cal->deleteLater();
  }
}
