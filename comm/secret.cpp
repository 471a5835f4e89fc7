// Protected passwords of stored forms.
#include "comm/secret.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "comm/mimecode.h"
#include "qx/fileio.h"
#include "rtl/sysutils.h"

namespace qx::comm {

namespace {

// Encrypts passwords into printable text and back, with a key kept in the user's configuration
// folder. The text is this prefix followed by Base64 of nonce, authentication tag and ciphertext;
// the prefix is how RevealSecret tells it from a plain password, which it returns unchanged. Both
// directions take the key from UserKey, so a text can be opened only with the key file it was made
// with.
const char kPrefix[] = "qx1:";

// The user's key, made once (32 random bytes, mode 0600).
std::string UserKey() {
  if (sodium_init() < 0) throw Exception("The encryption library cannot start");
  std::string folder = qx::fileio::UserConfigFolder();
  std::string parent = folder.substr(0, folder.rfind('/'));
  if (!DirectoryExists(parent)) qx::fileio::MakePrivateFolder(parent);
  if (!qx::fileio::MakePrivateFolder(folder)) throw Exception("Cannot make the folder '" + folder + "'");
  std::string path = folder + "/secret.key";
  std::string key(crypto_secretbox_KEYBYTES, '\0');
  qx::fileio::File f;
  if (qx::fileio::Open(f, path, qx::fileio::Access::Read)) {
    // A short key file is an error and is not replaced, since a new key would make every stored
    // password unreadable.
    if (!qx::fileio::ReadExact(f, key.data(), key.size())) throw Exception("Cannot read the key '" + path + "'");
    return key;
  }
  randombytes_buf(key.data(), key.size());
  if (!qx::fileio::Create(f, path, true)) {
    // Made by another program meanwhile: that one counts.
    if (errno == EEXIST && qx::fileio::Open(f, path, qx::fileio::Access::Read) &&
        qx::fileio::ReadExact(f, key.data(), key.size()))
      return key;
    throw Exception("Cannot make the key '" + path + "'");
  }
  // The mode is set before the key bytes are written, and Close is checked because a write error
  // may show up only there.
  if (::fchmod(f.Handle(), 0600) != 0 || !qx::fileio::Write(f, key.data(), key.size()) || !qx::fileio::Close(f))
    throw Exception("Cannot write the key '" + path + "'");
  return key;
}

} // namespace

std::string ProtectSecret(const std::string& Clear) {
  std::string key = UserKey();
  std::string box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + Clear.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(box.data());
  // A fresh nonce for each call, as one must not repeat under the same key; equal passwords thus
  // give different texts.
  randombytes_buf(out, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(Clear.data()),
                        Clear.size(), out, reinterpret_cast<const unsigned char*>(key.data()));
  sodium_memzero(key.data(), key.size());
  std::string text = kPrefix;
  // 45 is divisible by three, so only the last piece can need padding.
  for (size_t i = 0; i < box.size(); i += 45) text += Base64Line(box.substr(i, 45));
  return text;
}

// Returns false for bad Base64, a short box or a failed authentication, and leaves Clear untouched
// then. Exceptions from UserKey pass through.
bool RevealSecret(const std::string& Stored, std::string& Clear) {
  if (Stored.rfind(kPrefix, 0) != 0) {
    Clear = Stored;
    return true;
  }
  std::string box;
  try {
    // sizeof counts the closing zero, hence 5 - 1 = 4 characters skipped.
    box = Base64Decode({Stored.substr(sizeof kPrefix - 1)});
  } catch (const Exception&) { return false; }
  // Also keeps the unsigned subtractions below from wrapping; a box of exactly this size is an
  // empty password.
  if (box.size() < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) return false;
  std::string key = UserKey();
  std::string clear(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  auto* in = reinterpret_cast<const unsigned char*>(box.data());
  bool ok = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(clear.data()), in + crypto_secretbox_NONCEBYTES,
                                       box.size() - crypto_secretbox_NONCEBYTES, in,
                                       reinterpret_cast<const unsigned char*>(key.data())) == 0;
  sodium_memzero(key.data(), key.size());
  if (ok) Clear = clear;
  return ok;
}

} // namespace qx::comm
