// The wait in the event loop of the media layer, inline so that the Qt Multimedia engine's
// module (which uses nothing of the program's) and the layer share one routine.
#pragma once
#include <functional>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace qx::media::qt {

inline bool WaitInEventLoop(const std::function<bool()>& Done, int Ms) {
  if (Done()) return true;
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (Done() || clock.elapsed() >= Ms) loop.quit();
  });
  tick.start();
  loop.exec();
  return Done();
}

} // namespace qx::media::qt
