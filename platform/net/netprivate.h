// Between the socket calls and the event loop that watches the handles (qt/).
#pragma once
#include <functional>
#include <string>

#include "net/tls.h"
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

// The OpenSSL side of a handle's TLS session (tls.cpp).
struct TlsSession;
enum class TlsStep { Done, WantRead, WantWrite, Closed, Failed };
TlsSession* TlsNew(SOCKET S, const std::string& HostName, std::string& Error);
void TlsFree(TlsSession* T);
// Failed sets Code (TLSE_*) and Text.
TlsStep TlsHandshake(TlsSession* T, int& Code, std::string& Text);
// Appends all the plain text that can be had now to Out; answers why it stopped.
TlsStep TlsRead(TlsSession* T, std::string& Out);
// The bytes taken, or -1 with Step telling why.
int TlsWrite(TlsSession* T, const void* Data, int Len, TlsStep& Step);
void TlsShutdown(TlsSession* T);

} // namespace qx::net::detail
