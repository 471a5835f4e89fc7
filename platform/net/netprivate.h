// Between the socket calls and the event loop that watches the handles (qt/).
#pragma once
#include <functional>

#include "net/winsock.h"

namespace qx::net::detail {

// The event loop side: readiness of a handle is reported to Readable/Writable.
void WatchRead(SOCKET S, bool On);
void WatchWrite(SOCKET S, bool On);
void Unwatch(SOCKET S);
// Runs Fn on the main thread's event loop; safe from any thread.
void RunOnMainThread(std::function<void()> Fn);

void Readable(SOCKET S);
void Writable(SOCKET S);

} // namespace qx::net::detail
