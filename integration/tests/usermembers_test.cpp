// The user information system object: its name table at the user manager's
// level, and the manager's rule for the writing members (a tree with users
// changes only for a logged-in user with full rights).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/qxmethods.h"
#include "membercall.h"
#include "qx/testsupport.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "shell/usermanager.h"

using membercall::Member;
using qxshell::TQXUserManager;

namespace {

// Params is compared as one whole string with what Kinds builds, so both the number and the order
// of the parameters count.
struct TUserRow {
  const char* Name;
  int32_t Id;
  const char* Params; // S string, L logical, - none
};
// Rows stand in serving order, because the test compares by position. A member added to the method
// table needs its row at the same place here.
const TUserRow kUserTable[] = {
    {"CDepartChild", 0, "SSL"},         {"CIsDirectParent", 1, "SS"},
    {"CHaveParentRelation", 2, "SS"},   {"NDepartChild", 3, "SSL"},
    {"NIsDirectParent", 4, "SS"},       {"NHaveParentRelation", 5, "SS"},
    {"DeleteUserItemByCode", 6, "S"},   {"DeleteUserItemByAccount", 7, "S"},
    {"AddChildByCode", 8, "SSSL"},      {"AddChildByAccount", 9, "SSSL"},
    {"AddUser", 10, "S"},               {"Save", 11, "-"},
    {"AddUserAllInfo", 12, "SSSSSSLL"},
};

// Turns type codes into the letters of the table: {256, 256, 11} gives "SSL". An unknown code
// becomes '?', which no row contains, so it fails the comparison. An empty list gives "", so the
// "-" of Save stands for one code 0.
std::string Kinds(const std::vector<int32_t>& Codes) {
  std::string out;
  for (int32_t c : Codes) out += c == 256 ? 'S' : c == 11 ? 'L' : c == 0 ? '-' : '?';
  return out;
}

TEST(UserInfoMembers, TheNameTableAtTheUserManagersLevel) {
  const qxhost::TQXMethodObj* m = qxhost::FindMethodObjClass(TQXUserManager::StaticClass());
  ASSERT_NE(m, nullptr);
  std::vector<qxhost::TQXMemberEntry> served;
  m->EnumMethods([&](const qxhost::TQXMemberEntry& e) { served.push_back(e); });
  // Must stop the test on a mismatch: the loop below indexes kUserTable by the size of served.
  ASSERT_EQ(served.size(), std::size(kUserTable));
  for (size_t i = 0; i < served.size(); ++i) {
    SCOPED_TRACE(kUserTable[i].Name);
    EXPECT_EQ(served[i].Kind, qxhost::mkMethod);
    EXPECT_EQ(served[i].Name, kUserTable[i].Name);
    EXPECT_EQ(served[i].Id, kUserTable[i].Id);
    EXPECT_EQ(Kinds(served[i].ParamTypes), kUserTable[i].Params);
    // The two 11s differ in meaning: the first is the Id of Save, which has no result (0), the
    // second is the type code for a logical.
    EXPECT_EQ(served[i].ResultType, kUserTable[i].Id == 11 ? 0 : 11);
  }
  // The system object a program reaches is the manager the logins use.
  qxshell::StartUserManager();
  ASSERT_TRUE(qxfw::SystemHooks().UserManagerObject);
  EXPECT_EQ(qxfw::SystemHooks().UserManagerObject(), TQXUserManager::Instance());
}

// A group ADM with the user BOS (no access entries: full rights) and a group
// SAL limited to level 3 on one database with the user ANN.
struct UserInfo : ::testing::Test {
  // gtest builds a new fixture for each test, so tree changes and logins on M don't carry over
  // from one test to the next.
  TQXUserManager M;
  void SetUp() override {
    // This writer drops whatever it is given; TearDown takes it out again so that it doesn't
    // outlast the test.
    qxshell::SetUserVariableWriter([](const std::string&, const std::string&, char) {});
    for (const char* group : {"ADM", "SAL"}) {
      auto item = std::make_unique<qxshell::TQXUserItem>();
      item->Code = group;
      item->Account = std::string(group) == "ADM" ? "admins" : "sales";
      // The pointer is taken before the move, since item gives up the object there and LinkChild
      // still needs it.
      qxshell::TQXUserItem* raw = item.get();
      M.AppendItem(std::move(item));
      M.LinkChild(&M.Root(), raw, '0');
    }
    // These are direct C++ calls and succeed with nobody logged in, even the second one, when BOS
    // already exists. The rule under test is met on the way through Call.
    ASSERT_TRUE(M.AddUserAllInfo("ADM", "BOS", "boss", "pw-boss", "", '1', false, false));
    ASSERT_TRUE(M.AddUserAllInfo("SAL", "ANN", "ann", "pw-ann", "", '3', false, false));
    // The entry is put on the group and not on ANN; the tests expect her to be limited through it.
    M.FindCode("SAL")->DataBaseAccess = {{"SHOP", "", '3', "", ""}};
  }
  void TearDown() override { qxshell::SetUserVariableWriter(nullptr); }
  // Reaches a member by name, as a program would, and reads its answer as a logical. Save has no
  // result and is therefore called through Member directly.
  bool Call(const std::string& Name, std::vector<Variant> Args) { return Member(&M, Name, std::move(Args)).AsBoolean(); }
};

TEST_F(UserInfo, WritingMembersChangeNothingUntilAUserWithFullRightsLogsIn) {
  const std::vector<Variant> newUser = {Variant("ADM"),   Variant("GU1"), Variant("guest"), Variant("pw"),
                                        Variant("Guest"), Variant("2"),   Variant(false),   Variant(false)};
  // The round with "" skips the login and must come first, because ann stays logged in once her
  // round has begun.
  for (const char* who : {"", "ann"}) {
    SCOPED_TRACE(who);
    if (*who) ASSERT_TRUE(M.LoginCheck(who, "pw-ann"));
    EXPECT_FALSE(Call("AddUserAllInfo", newUser));
    EXPECT_FALSE(Call("AddChildByCode", {Variant("SAL"), Variant("BOS"), Variant("1"), Variant(false)}));
    EXPECT_FALSE(Call("cdepartchild", {Variant("SAL"), Variant("ANN"), Variant(false)}));
    EXPECT_FALSE(Call("DeleteUserItemByAccount", {Variant("ann")}));
    EXPECT_FALSE(Call("DeleteUserItemByCode", {Variant("ANN")}));
    Member(&M, "Save");
    // A false answer alone doesn't prove that nothing happened, so the tree is read directly: GU1
    // wasn't added, ANN is neither deleted nor detached, and BOS has no link to SAL.
    EXPECT_EQ(M.IndexOfCode("GU1"), -1);
    EXPECT_GE(M.IndexOfCode("ANN"), 0);
    EXPECT_TRUE(M.IsDirectParent("SAL", "ANN"));
    EXPECT_FALSE(M.IsDirectParent("SAL", "BOS"));
    // Reading members answer for anyone.
    EXPECT_TRUE(Call("CIsDirectParent", {Variant("SAL"), Variant("ANN")}));
    EXPECT_TRUE(Call("NHaveParentRelation", {Variant("admins"), Variant("boss")}));
    EXPECT_FALSE(Call("NIsDirectParent", {Variant("admins"), Variant("ann")}));
  }
  ASSERT_TRUE(M.LoginCheck("boss", "pw-boss"));
  EXPECT_TRUE(Call("AddUserAllInfo", newUser));
  ASSERT_GE(M.IndexOfCode("GU1"), 0);
  EXPECT_TRUE(M.FindCode("GU1")->CheckPassword("pw"));
  EXPECT_EQ(M.FindCode("GU1")->Level, '2');
  // The same arguments that just succeeded are now refused because GU1 exists, not for lack of
  // rights.
  EXPECT_FALSE(Call("AddUserAllInfo", newUser)) << "a code in use";
  // Gives GU1 a second direct parent beside ADM. NDepartChild below removes just this link: the
  // user still exists and can be deleted afterwards.
  EXPECT_TRUE(Call("AddChildByAccount", {Variant("sales"), Variant("guest"), Variant("4"), Variant(false)}));
  EXPECT_TRUE(Call("CHaveParentRelation", {Variant("SAL"), Variant("GU1")}));
  EXPECT_FALSE(Call("AddChildByCode", {Variant("SAL"), Variant("GU1"), Variant("4"), Variant(false)}))
      << "already a direct parent";
  EXPECT_TRUE(Call("NDepartChild", {Variant("sales"), Variant("guest"), Variant(false)}));
  EXPECT_FALSE(M.IsDirectParent("SAL", "GU1"));
  EXPECT_TRUE(Call("DeleteUserItemByAccount", {Variant("guest")}));
  EXPECT_EQ(M.IndexOfCode("GU1"), -1);
  EXPECT_FALSE(Call("DeleteUserItemByAccount", {Variant("nobody")}));
}

// A program run by qxrun over a project file holding the users above: the
// writing members answer false until the user with full rights logs in.
TEST_F(UserInfo, AProgramChangesTheUsersOnlyAfterTheLoginOfAUserWithFullRights) {
  const std::string qxrun = std::string(QX_BIN_DIR) + "/qxrun";
  if (access(qxrun.c_str(), X_OK) != 0) GTEST_SKIP() << "qxrun not built";
  qx::test::ScratchDir scratch("qxuserinfo");
  qxfw::SetSupportLibraryPath(HOLMIRD_SO);
  const std::string project = scratch.Path() + "/USERS.QXS";
  ASSERT_TRUE(M.SaveToProject(project));
  // The second value of a line mostly rereads the state that the first call left, so a line shows
  // both the answer and its effect.
  std::ofstream(scratch.Path() + "/users.prg") << R"(u = GETOBJ('MAIN', '_Sys_User_Info')
? u.ClassName()
? u.AddUserAllInfo('ADM', 'GU1', 'guest', 'pw', 'Guest', '2', .F., .F.), u.CIsDirectParent('ADM', 'GU1')
? LOGINQX('ann', 'pw-ann'), u.AddUserAllInfo('ADM', 'GU1', 'guest', 'pw', 'Guest', '2', .F., .F.)
? u.NDepartChild('sales', 'ann', .F.), u.NIsDirectParent('sales', 'ann')
? LOGINQX('boss', 'pw-boss'), u.AddUserAllInfo('ADM', 'GU1', 'guest', 'pw', 'Guest', '2', .F., .F.)
? u.CIsDirectParent('ADM', 'GU1'), u.AddChildByAccount('sales', 'guest', '4', .F.), u.CHaveParentRelation('SAL', 'GU1')
? u.DeleteUserItemByCode('GU1'), u.NIsDirectParent('admins', 'guest')
)";
  // 2>&1 puts error messages into the same pipe, so they show up in the compared text when the run
  // goes wrong.
  const std::string cmd = "cd '" + scratch.Path() + "' && QXRUN_PROJECT='" + project + "' '" + qxrun + "' users.prg 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  // pclose gives the wait status of the shell; a failing cd makes it nonzero too, since && then
  // skips the program.
  EXPECT_EQ(pclose(p), 0) << out;
  // "T F" is ann's login followed by her refused change, and "F T" her failed attempt to detach
  // herself, with the link still there. From boss's login on the changes work, and the last "T F"
  // is GU1 deleted and its link gone.
  EXPECT_EQ(out, "TQXUserManager\n"
                 "F F\n"
                 "T F\n"
                 "F T\n"
                 "T T\n"
                 "T T T\n"
                 "T F\n");
}

} // namespace
