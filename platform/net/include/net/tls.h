// TLS (client side) over a handle of winsock.h. Once started on a connected
// handle, send, recv and BytesWaiting carry plain text through the session,
// and FD_READ, FD_WRITE and FD_CLOSE describe the plain text. The peer's
// certificate is checked against the system's trust store (OpenSSL's default
// paths, which SSL_CERT_FILE and SSL_CERT_DIR can point elsewhere) and must
// name the host the caller meant.
#pragma once
#include <string>

#include "net/winsock.h"

namespace qx::net {

// Error numbers of a failed handshake, beside the Winsock ones.
enum : int {
  TLSE_HANDSHAKE = 20101,  // the peer does not speak TLS, or no common protocol
  TLSE_CERTIFICATE = 20102 // the certificate is not trusted or names another host
};

// Starts the handshake on a connected handle; HostName (a name or a dotted
// address) is what the certificate must name. When the handshake ends, FD_CONNECT
// is posted again with 0 or one of the numbers above; until then nothing is
// sent or received. SOCKET_ERROR with the last error set when it cannot start.
int StartTls(SOCKET S, const std::string& HostName);
// The handle speaks TLS (started, handshake done or under way).
bool TlsStarted(SOCKET S);
// Why the last handshake on the handle failed, in OpenSSL's words.
std::string TlsFailureText(SOCKET S);

} // namespace qx::net
