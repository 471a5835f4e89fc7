// Readiness of the socket handles through Qt socket notifiers on the main
// thread's event loop, and calls handed to that loop from worker threads.
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <map>
#include <memory>

#include "netprivate.h"

namespace qx::net::detail {

namespace {

struct Watch {
  std::unique_ptr<QSocketNotifier> read, write;
};

std::map<SOCKET, Watch>& Watches() {
  static std::map<SOCKET, Watch> w;
  return w;
}

} // namespace

void WatchRead(SOCKET S, bool On) {
  Watch& w = Watches()[S];
  if (!w.read) {
    if (!On) return;
    w.read = std::make_unique<QSocketNotifier>(S, QSocketNotifier::Read);
    QObject::connect(w.read.get(), &QSocketNotifier::activated, [S] { Readable(S); });
  }
  w.read->setEnabled(On);
}

void WatchWrite(SOCKET S, bool On) {
  Watch& w = Watches()[S];
  if (!w.write) {
    if (!On) return;
    w.write = std::make_unique<QSocketNotifier>(S, QSocketNotifier::Write);
    QObject::connect(w.write.get(), &QSocketNotifier::activated, [S] { Writable(S); });
  }
  w.write->setEnabled(On);
}

void Unwatch(SOCKET S) {
  auto it = Watches().find(S);
  if (it == Watches().end()) return;
  // A notifier may be the one whose signal runs now: it goes from the event loop.
  for (auto* n : {it->second.read.release(), it->second.write.release()}) {
    if (!n) continue;
    n->setEnabled(false);
    n->deleteLater();
  }
  Watches().erase(it);
}

void RunOnMainThread(std::function<void()> Fn) {
  // The application object lives on the main thread; without one nothing runs.
  if (auto* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, std::move(Fn), Qt::QueuedConnection);
}

} // namespace qx::net::detail
