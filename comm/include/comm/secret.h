// Passwords kept with a stored form: encrypted (libsodium secretbox) with a key
// of the user's own, in the configuration folder with mode 0600.
#pragma once
#include <string>

namespace qx::comm {

// The protected text of a password ("qx1:" and base64 of nonce and box).
std::string ProtectSecret(const std::string& Clear);
// The password of a stored value: a protected text is opened with the user's
// key; any other text is a clear value of an older form and taken as it is.
// False when a protected text cannot be opened.
bool RevealSecret(const std::string& Stored, std::string& Clear);

} // namespace qx::comm
