// The OpenSSL side of TLS over the Winsock-shaped handles (see net/tls.h).
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>

#include "netprivate.h"

namespace qx::net::detail {

namespace {

SSL_CTX* ClientContext() {
  static SSL_CTX* ctx = [] {
    SSL_CTX* c = SSL_CTX_new(TLS_client_method());
    if (!c) return c;
    SSL_CTX_set_min_proto_version(c, TLS1_2_VERSION);
    SSL_CTX_set_verify(c, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_default_verify_paths(c);
    SSL_CTX_set_mode(c, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    return c;
  }();
  return ctx;
}

std::string QueueText() {
  std::string text;
  while (unsigned long e = ERR_get_error()) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!text.empty()) text += "; ";
    text += buf;
  }
  return text;
}

TlsStep StepOf(SSL* Ssl, int Result) {
  switch (SSL_get_error(Ssl, Result)) {
    case SSL_ERROR_WANT_READ: return TlsStep::WantRead;
    case SSL_ERROR_WANT_WRITE: return TlsStep::WantWrite;
    case SSL_ERROR_ZERO_RETURN: return TlsStep::Closed;
    case SSL_ERROR_SYSCALL:
      // The peer went away without a close_notify: an end, as for a plain socket.
      if (ERR_peek_error() == 0) return TlsStep::Closed;
      return TlsStep::Failed;
    default: return TlsStep::Failed;
  }
}

} // namespace

struct TlsSession {
  SSL* ssl = nullptr;
};

TlsSession* TlsNew(SOCKET S, const std::string& HostName, std::string& Error) {
  ERR_clear_error();
  SSL_CTX* ctx = ClientContext();
  SSL* ssl = ctx ? SSL_new(ctx) : nullptr;
  if (!ssl || SSL_set_fd(ssl, S) != 1) {
    Error = QueueText();
    if (ssl) SSL_free(ssl);
    return nullptr;
  }
  in_addr a{};
  bool dotted = inet_pton(AF_INET, HostName.c_str(), &a) == 1;
  X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
  int ok = dotted ? X509_VERIFY_PARAM_set1_ip_asc(param, HostName.c_str()) : SSL_set1_host(ssl, HostName.c_str());
  if (ok == 1 && !dotted && !HostName.empty()) ok = SSL_set_tlsext_host_name(ssl, HostName.c_str()) == 1;
  if (ok != 1 || HostName.empty()) {
    Error = HostName.empty() ? std::string("no host name to check the certificate against") : QueueText();
    SSL_free(ssl);
    return nullptr;
  }
  SSL_set_connect_state(ssl);
  return new TlsSession{ssl};
}

void TlsFree(TlsSession* T) {
  if (!T) return;
  SSL_free(T->ssl);
  delete T;
}

TlsStep TlsHandshake(TlsSession* T, int& Code, std::string& Text) {
  ERR_clear_error();
  int r = SSL_do_handshake(T->ssl);
  if (r == 1) return TlsStep::Done;
  TlsStep step = StepOf(T->ssl, r);
  if (step == TlsStep::WantRead || step == TlsStep::WantWrite) return step;
  long verify = SSL_get_verify_result(T->ssl);
  if (verify != X509_V_OK) {
    Code = TLSE_CERTIFICATE;
    Text = X509_verify_cert_error_string(verify);
  } else {
    Code = TLSE_HANDSHAKE;
    Text = QueueText();
    if (Text.empty()) Text = "the peer ended the connection during the handshake";
  }
  return TlsStep::Failed;
}

TlsStep TlsRead(TlsSession* T, std::string& Out) {
  char buf[16384];
  for (;;) {
    ERR_clear_error();
    int r = SSL_read(T->ssl, buf, sizeof buf);
    if (r > 0) {
      Out.append(buf, size_t(r));
      continue;
    }
    return StepOf(T->ssl, r);
  }
}

int TlsWrite(TlsSession* T, const void* Data, int Len, TlsStep& Step) {
  ERR_clear_error();
  int r = SSL_write(T->ssl, Data, Len);
  if (r > 0) {
    Step = TlsStep::Done;
    return r;
  }
  Step = StepOf(T->ssl, r);
  return -1;
}

void TlsShutdown(TlsSession* T) {
  ERR_clear_error();
  SSL_shutdown(T->ssl); // close_notify; the peer's answer is not awaited
  ERR_clear_error();
}

} // namespace qx::net::detail
