// Method object of the user information system object: the user manager's
// tree operations by code (C...) and by account name (N...). Every call goes
// through the manager's own entry for programs, which keeps its rule: the
// methods that change the tree or the project's record answer false (and
// change nothing) unless the tree holds no user yet or the logged-in user has
// full rights. No member hands out a password.
#include <string>
#include <vector>

#include "integration/methodtable.h"
#include "shell/usermanager.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxshell::TQXUserManager;

// The arguments as the manager's entry takes them: texts, logicals as "T"/"F".
template <int Index>
bool UserMethod(TObject* o, TQXParamList& L, bool) {
  std::vector<std::string> args;
  for (int i = 0; i < L.DeclaredCount(); ++i) {
    const Variant v = L.GetValue(i);
    args.push_back(v.VarType() == varBoolean ? std::string(v.AsBoolean() ? "T" : "F") : v.AsString());
  }
  bool refused = false;
  const bool done = static_cast<TQXUserManager*>(o)->CallUserInfoMethod(Index, args, refused);
  if (Index != 11) SetResult(L, done);
  return true;
}

constexpr int32_t S = tcString, B = tcLogical;

const TQXTableMethodObj gUserInfoMethods({
    Method("CDepartChild", 0, {S, S, B}, tcLogical, UserMethod<0>),
    Method("CIsDirectParent", 1, {S, S}, tcLogical, UserMethod<1>),
    Method("CHaveParentRelation", 2, {S, S}, tcLogical, UserMethod<2>),
    Method("NDepartChild", 3, {S, S, B}, tcLogical, UserMethod<3>),
    Method("NIsDirectParent", 4, {S, S}, tcLogical, UserMethod<4>),
    Method("NHaveParentRelation", 5, {S, S}, tcLogical, UserMethod<5>),
    Method("DeleteUserItemByCode", 6, {S}, tcLogical, UserMethod<6>),
    Method("DeleteUserItemByAccount", 7, {S}, tcLogical, UserMethod<7>),
    Method("AddChildByCode", 8, {S, S, S, B}, tcLogical, UserMethod<8>),
    Method("AddChildByAccount", 9, {S, S, S, B}, tcLogical, UserMethod<9>),
    Method("AddUser", 10, {S}, tcLogical, UserMethod<10>),
    Method("Save", 11, {}, tcNone, UserMethod<11>),
    Method("AddUserAllInfo", 12, {S, S, S, S, S, S, B, B}, tcLogical, UserMethod<12>),
});

struct TUserInfoInit {
  TUserInfoInit() { RegisterTables({{TQXUserManager::StaticClass(), &gUserInfoMethods}}); }
} gUserInfoInit;

} // namespace
} // namespace qxintegration
