// Host services for users, rights and machine facts: login and logout through
// the user manager's procedures, the user's groups and rights, the user and
// address of this computer, the installed printers, file copies and the
// records of store files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "talvex/context.h"

namespace qxhost {

// What the user manager offers the language (installed by the shell; each
// left empty answers false, 0 or nothing). A password handed to Login is the
// caller's only copy: neither the host nor a program variable keeps it.
struct TUserProcedures {
  std::function<bool()> GetUser;
  std::function<void()> UserInfo;
  std::function<bool(const std::string& User, const std::string& Password)> Login;
  std::function<bool()> Logout;
  std::function<bool(const std::string& Group, char Level)> AccGroup;
  // The current user, then the two texts of the call in reverse order.
  std::function<int32_t(const std::string& User, const std::string& Second, const std::string& First)> GetRight;
};
TUserProcedures& UserProcedures();

// Writes the user, right, machine, printer, copy and store-list slots.
void FillSystemSlots(TEngineContext* Ctx);

} // namespace qxhost
