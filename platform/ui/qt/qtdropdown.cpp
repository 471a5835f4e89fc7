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

// A pop-up that answers its owner once: with a choice, or with Nothing when it closes otherwise
// (Esc, a click outside, closed or freed from code).
template <class Base, class Value>
class TPopup : public Base {
 public:
  std::function<void(Value)> Done;
  Value Nothing;
  TPopup(const char* Name, Value NothingValue) : Base(nullptr), Nothing(NothingValue) {
    this->setWindowFlags(Qt::Popup);
    this->setObjectName(Name);
    this->setAttribute(Qt::WA_DeleteOnClose);
  }
  ~TPopup() override { Finish(Nothing); }
  void Finish(Value V) {
    if (!Done) return;
    auto D = std::move(Done);
    Done = nullptr;
    D(V);
    if (this->isVisible()) this->close();
  }

 protected:
  void hideEvent(QHideEvent* E) override {
    Base::hideEvent(E);
    Finish(Nothing);
  }
  void keyPressEvent(QKeyEvent* E) override {
    if (E->key() == Qt::Key_Escape) {
      Finish(Nothing);
      return;
    }
    Base::keyPressEvent(E);
  }
};

using TDropDownList = TPopup<QListWidget, int>;
using TCalendarPopup = TPopup<QCalendarWidget, double>;

// The open pop-up of each control, one kind at a time.
template <class P>
std::map<TWinControl*, QPointer<P>>& Open() {
  static std::map<TWinControl*, QPointer<P>> m;
  return m;
}

template <class P>
void ClosePopup(TWinControl* Owner) {
  auto it = Open<P>().find(Owner);
  if (it == Open<P>().end()) return;
  QPointer<P> popup = it->second;
  Open<P>().erase(it);
  if (popup) {
    popup->Finish(popup->Nothing);
    popup->deleteLater();
  }
}

// Shown under the anchor, or above it when there is no room below; Done is forgotten once it answered.
template <class P, class Value>
void ShowPopup(TWinControl* Owner, QWidget* Anchor, P* Popup, std::function<void(Value)> Done) {
  QPoint at = Anchor->mapToGlobal(QPoint(0, Anchor->height()));
  if (QScreen* screen = Anchor->screen()) {
    const QRect avail = screen->availableGeometry();
    if (at.y() + Popup->height() > avail.bottom()) at.setY(Anchor->mapToGlobal(QPoint(0, 0)).y() - Popup->height());
  }
  Popup->move(at);
  Popup->Done = [Owner, Done = std::move(Done)](Value V) {
    Open<P>().erase(Owner);
    Done(V);
  };
  Open<P>()[Owner] = Popup;
  Popup->show();
  Popup->setFocus();
}

const QDate kDayZero(1899, 12, 30);

} // namespace

void PlatformShowDropDownList(TWinControl* Owner, const std::vector<std::string>& Items, int Selected, int Rows,
                              std::function<void(int)> Done) {
  PlatformCloseDropDownList(Owner);
  QWidget* anchor = WidgetOf(Owner);
  if (!anchor) return; // no window yet: the control keeps its dropped state only
  auto* list = new TDropDownList("qx-dropdown", -1);
  QObject::connect(list, &QListWidget::itemClicked, list, [list](QListWidgetItem* It) { list->Finish(list->row(It)); });
  QObject::connect(list, &QListWidget::itemActivated, list,
                   [list](QListWidgetItem* It) { list->Finish(list->row(It)); });
  for (const std::string& s : Items) list->addItem(QString::fromStdString(s));
  if (Selected >= 0 && Selected < int(Items.size())) list->setCurrentRow(Selected);
  const int rowHeight = std::max(1, list->sizeHintForRow(0));
  const int shown = std::clamp(int(Items.size()), 1, std::max(1, Rows));
  list->resize(anchor->width(), rowHeight * shown + 2 * list->frameWidth());
  ShowPopup(Owner, anchor, list, std::move(Done));
}

void PlatformCloseDropDownList(TWinControl* Owner) { ClosePopup<TDropDownList>(Owner); }

void PlatformShowCalendar(TWinControl* Owner, double Day, double MinDay, double MaxDay,
                          std::function<void(double)> Done) {
  PlatformCloseCalendar(Owner);
  QWidget* anchor = WidgetOf(Owner);
  if (!anchor) return; // no window yet: the control keeps its dropped state only
  auto* cal = new TCalendarPopup("qx-calendar", std::numeric_limits<double>::quiet_NaN());
  auto chosen = [cal](QDate D) { cal->Finish(double(kDayZero.daysTo(D))); };
  QObject::connect(cal, &QCalendarWidget::clicked, cal, chosen);
  QObject::connect(cal, &QCalendarWidget::activated, cal, chosen);
  if (MinDay != 0) cal->setMinimumDate(kDayZero.addDays(qint64(std::floor(MinDay))));
  if (MaxDay != 0) cal->setMaximumDate(kDayZero.addDays(qint64(std::floor(MaxDay))));
  cal->setSelectedDate(kDayZero.addDays(qint64(std::floor(Day))));
  cal->adjustSize();
  ShowPopup(Owner, anchor, cal, std::move(Done));
}

void PlatformCloseCalendar(TWinControl* Owner) { ClosePopup<TCalendarPopup>(Owner); }
