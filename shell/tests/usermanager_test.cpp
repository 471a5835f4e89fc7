#include <gtest/gtest.h>

#include <QTimer>
#include <map>

#include "dialogdrive.h"
#include "host/qxkernel.h"
#include "host/qxsysinfo.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxsystem.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/classes.h"
#include "shell/userdialogs.h"
#include "shell/usermanager.h"
#include "shelltest.h"

namespace {

using qxshell::TQXUserManager;

// Records the user variables as the language would get them.
struct VariableLog {
  std::map<std::string, std::string> Values;
  VariableLog() {
    qxshell::SetUserVariableWriter([this](const std::string& N, const std::string& V, char) { Values[N] = V; });
  }
  ~VariableLog() { qxshell::SetUserVariableWriter(nullptr); }
};

// ROOT
//  +- ADM (group) : BOS level 1
//  +- SAL (group) : ANN level 3, BOB level 5, SUB (group) level 2
//  |                 SUB : CAT level 4
//  +- ACC (group) : BOB level 2
//  +- SOL (user, directly under the root)
void BuildTree(TQXUserManager& M) {
  auto add = [&](const char* parent, const char* code, const char* account, char level, bool group) {
    if (std::string(parent) == "NIL") {
      auto item = std::make_unique<qxshell::TQXUserItem>();
      item->IsUser = !group;
      item->Code = code;
      item->Account = account;
      item->SetPassword(std::string("pw-") + code);
      qxshell::TQXUserItem* raw = item.get();
      M.AppendItem(std::move(item));
      M.LinkChild(&M.Root(), raw, level);
      return;
    }
    ASSERT_TRUE(M.AddUserAllInfo(parent, code, account, std::string("pw-") + code, std::string("Desc ") + code, level,
                                 group, false));
  };
  add("NIL", "ADM", "admins", '0', true);
  add("NIL", "SAL", "sales", '0', true);
  add("NIL", "ACC", "accounts", '0', true);
  add("NIL", "SOL", "solo", '0', false);
  add("ADM", "BOS", "boss", '1', false);
  add("SAL", "ANN", "ann", '3', false);
  add("SAL", "BOB", "bob", '5', false);
  add("SAL", "SUB", "subsales", '2', true);
  add("SUB", "CAT", "cat", '4', false);
  ASSERT_TRUE(M.AddChildByCode("ACC", "BOB", '2', false));
}

// The tree is built once (hashing is slow on purpose) and read back from its
// record by every test.
struct Fixture : ::testing::Test {
  qx::test::ScratchDir Scratch{"qxusers"};
  TQXUserManager M;
  static TMemoryStream& Record() {
    static TMemoryStream R;
    return R;
  }
  static void SetUpTestSuite() {
    TQXUserManager Built;
    BuildTree(Built);
    Record().SetSize(0);
    Built.WriteTo(&Record());
  }
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    Record().SetPosition(0);
    M.ReadFrom(&Record());
  }
};

using UserTree = Fixture;

TEST_F(UserTree, LinksDepartingAndDeletingKeepTheTreeSound) {
  // Codes and accounts ignore case; bad codes are refused with their message.
  EXPECT_EQ(M.IndexOfCode("ann"), M.IndexOfAccount("ANN"));
  const struct {
    const char *Code, *Account, *Message;
  } Bad[] = {{"AB", "x", "CODE should be three chars."},
             {"A B", "x", "CODE cann't be SPACE chars."},
             {"XYZ", "  ", "ACCOUNT shouldn't be Empty."},
             {"ann", "other", "CODE or ACCOUNT is repetitive."},
             {"NEW", "Bob", "CODE or ACCOUNT is repetitive."}};
  for (const auto& B : Bad) {
    shelltest::Dialogs().Texts.clear();
    EXPECT_FALSE(M.AddUserAllInfo("SAL", B.Code, B.Account, "", "", '0', false, true)) << B.Code;
    ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
    EXPECT_EQ(shelltest::Dialogs().Texts[0], B.Message);
  }
  // The root cannot be named as a parent.
  shelltest::Dialogs().Texts.clear();
  EXPECT_FALSE(M.AddUserAllInfo("NIL", "NEW", "new", "", "", '0', false, true));
  ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
  EXPECT_EQ(shelltest::Dialogs().Texts[0], "Can't find Parent NIL");
  const int Count = M.Count();

  // No cycles: a group under its own descendant, or a second direct link.
  EXPECT_FALSE(M.AddChildByCode("SUB", "SAL", '1', true));
  EXPECT_FALSE(M.AddChildByCode("CAT", "SAL", '1', true));
  EXPECT_FALSE(M.AddChildByCode("SAL", "ANN", '1', true));
  EXPECT_FALSE(M.HaveParentRelation("SAL", "SAL"));
  // A child under a user: accepted, no link.
  EXPECT_TRUE(M.AddChildByCode("ANN", "SOL", '1', true));
  EXPECT_FALSE(M.IsDirectParent("ANN", "SOL"));
  EXPECT_TRUE(M.HaveParentRelation("SAL", "CAT"));
  EXPECT_TRUE(M.HaveParentRelationByAccount("sales", "cat"));
  EXPECT_FALSE(M.IsDirectParent("SAL", "CAT"));
  EXPECT_EQ(M.Count(), Count);

  // Departing from one of two groups keeps the user; from the last deletes it.
  EXPECT_TRUE(M.DepartChild("ACC", "BOB", false));
  EXPECT_GE(M.IndexOfCode("BOB"), 0);
  EXPECT_TRUE(M.DepartChildByAccount("sales", "bob", false));
  EXPECT_EQ(M.IndexOfCode("BOB"), -1);
  EXPECT_FALSE(M.DepartChild("SAL", "BOB", false));
  // Deleting a group takes the members that belonged nowhere else, recursively.
  EXPECT_TRUE(M.AddChildByCode("ADM", "ANN", '1', false));
  EXPECT_TRUE(M.DeleteUserItemByCode("SAL"));
  EXPECT_EQ(M.IndexOfCode("SUB"), -1);
  EXPECT_EQ(M.IndexOfCode("CAT"), -1);
  ASSERT_GE(M.IndexOfCode("ANN"), 0);
  EXPECT_TRUE(M.IsDirectParent("ADM", "ANN"));
  EXPECT_EQ(M.FindCode("ANN")->Parents.size(), 1u);
  EXPECT_EQ(M.Root().IndexOfChild("SAL"), -1);
  EXPECT_EQ(M.Count(), Count - 4);
}

TEST_F(UserTree, TheRecordKeepsLinksLevelsAndAccessEntries) {
  M.ErrTimes = -1;
  M.QuitOnError = false;
  M.FindCode("BOB")->DataBaseAccess.push_back({"SHOP", "ORDERS", '2', "OWNER", "WHEN"});
  TMemoryStream S;
  M.WriteTo(&S);
  S.SetPosition(0);
  TQXUserManager L;
  L.ReadFrom(&S);
  EXPECT_EQ(L.ErrTimes, -1);
  EXPECT_FALSE(L.QuitOnError);
  ASSERT_EQ(L.Count(), M.Count());
  for (int i = 0; i < M.Count(); ++i) {
    const auto *A = M.Items(i), *B = L.Items(i);
    EXPECT_EQ(A->Code, B->Code);
    EXPECT_EQ(A->Account, B->Account);
    EXPECT_EQ(A->Description, B->Description);
    EXPECT_EQ(A->IsUser, B->IsUser);
    EXPECT_EQ(A->DataBaseAccess, B->DataBaseAccess);
    EXPECT_EQ(A->StoredPassword(), B->StoredPassword());
    ASSERT_EQ(A->Parents.size(), B->Parents.size()) << A->Code;
    for (size_t p = 0; p < A->Parents.size(); ++p) {
      EXPECT_EQ(A->Parents[p].first, B->Parents[p].first);
      EXPECT_EQ(M.GetUserGroupLevel(A->Code, A->Parents[p].first), L.GetUserGroupLevel(B->Code, B->Parents[p].first));
    }
  }
  EXPECT_EQ(L.GetUserGroupLevel("BOB", "ACC"), '2');
  EXPECT_EQ(L.GetUserGroupLevel("BOB", "SAL"), '5');
  EXPECT_TRUE(L.LoginCheck("bob", "pw-BOB"));

  // Every damaged prefix raises and leaves the loaded tree as it was.
  const int64_t Size = S.Size();
  for (int64_t Cut : {int64_t(2), int64_t(9), Size / 2, Size - 1}) {
    TMemoryStream Part;
    S.SetPosition(0);
    Part.CopyFrom(&S, Cut);
    Part.SetPosition(0);
    EXPECT_THROW(L.ReadFrom(&Part), Exception) << Cut;
    EXPECT_EQ(L.Count(), M.Count());
    EXPECT_EQ(L.ErrTimes, -1);
  }
}

// A record in the older layout, written field by field: its child entries may
// name codes that no longer exist, and its passwords are in clear.
void WriteOldRecord(TStream* S) {
  using namespace qxfw;
  auto item = [&](bool user, const char* code, const char* account, const char* password) {
    StreamWriteBoolean(S, user);
    StreamWriteString(S, code);
    StreamWriteString(S, account);
    StreamWriteString(S, password);
    StreamWriteString(S, std::string("Desc ") + code);
    StreamWriteInteger(S, 0);
  };
  StreamWriteInteger(S, 0);
  StreamWriteBoolean(S, true);
  item(false, "NIL", "RootItem", "vacant");
  StreamWriteInteger(S, 3);
  item(false, "GRP", "group", "");
  StreamWriteInteger(S, 3); // GRP's children: a gone code between two users
  StreamWriteString(S, "OLD");
  StreamWriteInteger(S, '1');
  StreamWriteString(S, "GON");
  StreamWriteInteger(S, '2');
  StreamWriteString(S, "NEW");
  StreamWriteInteger(S, '3');
  item(true, "OLD", "olduser", "Sesame-42");
  item(true, "NEW", "newuser", "");
  StreamWriteInteger(S, 1);
  StreamWriteString(S, "GRP");
  StreamWriteInteger(S, '0');
}

TEST(UserRecord, ClearPasswordsFromAnOlderRecordAreHashedOnTheFirstSave) {
  qx::test::ScratchDir Scratch{"qxusers"};
  shelltest::Prepare(Scratch);
  const std::string Project = Scratch / "USERS.QXS";
  ASSERT_TRUE(qxfw::CreateProjectFile(Project));
  TMemoryStream Old;
  WriteOldRecord(&Old);
  Old.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(Project, "QXUserManagerSetting", 'S', &Old));

  TQXUserManager M;
  ASSERT_TRUE(M.LoadFromProject(Project));
  ASSERT_EQ(M.Count(), 3);
  EXPECT_EQ(M.ErrTimes, 0);
  // The entry naming no item is dropped, the one after it stays.
  EXPECT_EQ(M.GetUserGroupLevel("OLD", "GRP"), '1');
  EXPECT_EQ(M.GetUserGroupLevel("NEW", "GRP"), '3');
  EXPECT_EQ(M.FindCode("GRP")->Children.size(), 2u);
  EXPECT_FALSE(M.FindCode("OLD")->PasswordHashed());
  EXPECT_TRUE(M.LoginCheck("olduser", "Sesame-42"));
  EXPECT_FALSE(M.LoginCheck("olduser", "sesame-42"));

  ASSERT_TRUE(M.SaveToProject(Project));
  TMemoryStream Saved;
  ASSERT_TRUE(qxfw::ReadStoreStream(Project, "QXUserManagerSetting", 'S', &Saved));
  const std::string Bytes(static_cast<const char*>(Saved.Memory()), static_cast<size_t>(Saved.Size()));
  EXPECT_EQ(Bytes.find("Sesame-42"), std::string::npos);
  EXPECT_NE(Bytes.find(std::string(qxshell::kPasswordHashMarker) + "$argon2id$"), std::string::npos);

  TQXUserManager L;
  ASSERT_TRUE(L.LoadFromProject(Project));
  ASSERT_EQ(L.Count(), 3);
  for (const char* Code : {"OLD", "NEW", "GRP"}) EXPECT_TRUE(L.FindCode(Code)->PasswordHashed()) << Code;
  EXPECT_TRUE(L.LoginCheck("OLDUSER", "Sesame-42"));
  EXPECT_FALSE(L.LoginCheck("olduser", "Sesame-4"));
  EXPECT_TRUE(L.LoginCheck("newuser", ""));
  // A stored text that merely carries the marker is no hash and matches nothing.
  L.FindCode("NEW")->SetStoredPassword(std::string(qxshell::kPasswordHashMarker) + "plain");
  EXPECT_FALSE(L.LoginCheck("newuser", "plain"));
  EXPECT_FALSE(L.LoginCheck("newuser", ""));
}

TEST_F(UserTree, LoginSetsTheUserVariablesButNeverThePassword) {
  VariableLog Vars;
  EXPECT_FALSE(M.LoginCheck("ann", "PW-ANN"));   // case counts in passwords
  EXPECT_FALSE(M.LoginCheck("sales", "pw-SAL")); // a group never logs in
  EXPECT_FALSE(M.LoginCheck("nobody", ""));
  EXPECT_TRUE(Vars.Values.empty());
  EXPECT_EQ(M.CurrentUserCode(), "");

  EXPECT_TRUE(M.LoginCheck("ANN", "pw-ANN"));
  EXPECT_EQ(M.CurrentUserCode(), "ANN");
  EXPECT_EQ(Vars.Values["_USER_NAME"], "ANN");
  EXPECT_EQ(Vars.Values["_USER_CODE"], "ANN");
  EXPECT_EQ(Vars.Values["_USER_CN"], "Desc ANN");
  EXPECT_EQ(Vars.Values["_USER_LIST"], "BOB");
  EXPECT_EQ(Vars.Values["_USER_PASS"], "");
  // A failed check keeps the user.
  EXPECT_FALSE(M.LoginCheck("bob", "wrong"));
  EXPECT_EQ(M.CurrentUserCode(), "ANN");
  // A user directly under the root lists every other user there.
  EXPECT_TRUE(M.LoginCheck("solo", "pw-SOL"));
  EXPECT_EQ(Vars.Values["_USER_LIST"], "");
  EXPECT_TRUE(M.AddChildByCode("NIL", "ANN", '1', false) == false); // the root is no code
  M.LinkChild(&M.Root(), M.FindCode("ANN"), '1');
  M.LinkChild(&M.Root(), M.FindCode("BOB"), '1');
  EXPECT_EQ(M.FellowCodes("SOL"), (std::vector<std::string>{"ANN", "BOB"}));

  M.Logout();
  EXPECT_EQ(M.CurrentUserCode(), "");
  for (const char* N : {"_USER_NAME", "_USER_PASS", "_USER_CODE", "_USER_CN", "_USER_LIST"})
    EXPECT_EQ(Vars.Values[N], "") << N;
}

TEST_F(UserTree, RightsQueriesPerLevel) {
  // SAL: every table of SHOP at level 3; BOB: ORDERS of SHOP at 1 and PRICES
  // in any database at 4 with its own owner field; ANN: PRICES at 2.
  M.FindCode("SAL")->DataBaseAccess = {{"SHOP", "", '3', "SOWNER", "SDATE"}};
  M.FindCode("ACC")->DataBaseAccess = {{"", "PRICES", '4', "AOWNER", ""}};
  M.FindCode("BOB")->DataBaseAccess = {{"SHOP", "ORDERS", '1', "", "BDATE"}, {"", "PRICES", '5', "", ""}};
  M.FindCode("ANN")->DataBaseAccess = {{"shop", "prices", '2', "", ""}};
  const struct {
    const char *User, *Database, *Table;
    int Level;
    const char *Owner, *Date;
  } Cases[] = {
      {"BOB", "SHOP", "ORDERS", 1, "SOWNER", "BDATE"}, // own entry beats the group's 3
      {"BOB", "SHOP", "STOCK", 3, "SOWNER", "SDATE"},  // the group's database entry
      {"BOB", "OTHER", "PRICES", 4, "AOWNER", ""},     // ACC's 4 is below BOB's 5
      {"BOB", "OTHER", "STOCK", 0, "", ""},            // no entry: full access
      {"ANN", "SHOP", "PRICES", 2, "SOWNER", "SDATE"}, // names ignore case
      {"ANN", "SHOP", "", 3, "SOWNER", "SDATE"},
      {"ANN", "", "", 5, "", ""}, // nothing asked: nothing allowed
      {"SOL", "SHOP", "ORDERS", 0, "", ""},
      {"CAT", "SHOP", "ORDERS", 0, "", ""}, // SAL is not CAT's direct group
      {"", "SHOP", "ORDERS", 0, "", ""},
      {"ZZZ", "SHOP", "ORDERS", 0, "", ""},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(M.GetAccessLevel(C.User, {}, ' ', C.Table, C.Database), C.Level)
        << C.User << " " << C.Database << "." << C.Table;
    std::string Owner, Date;
    M.OwnerFields(C.User, C.Database, C.Table, Date, Owner);
    EXPECT_EQ(Owner, C.Owner) << C.User << " " << C.Database << "." << C.Table;
    EXPECT_EQ(Date, C.Date) << C.User << " " << C.Database << "." << C.Table;
  }
  // A given group list, cut by the level limit (BOB is 5 in SAL, 2 in ACC).
  EXPECT_EQ(M.GetAccessLevel("BOB", {"SAL", "ACC"}, '3', "STOCK", "SHOP"), 0);
  EXPECT_EQ(M.GetAccessLevel("BOB", {"SAL", "ACC"}, '5', "STOCK", "SHOP"), 3);

  // Groups and link levels; ACCGROUP for the logged-in user.
  std::vector<std::string> Groups;
  M.GetUserGroups("BOB", Groups);
  EXPECT_EQ(Groups, (std::vector<std::string>{"SAL", "ACC"}));
  M.GetUserGroups("SOL", Groups);
  EXPECT_TRUE(Groups.empty());
  EXPECT_EQ(M.GetUserGroupLevel("CAT", "SAL"), ' ');
  EXPECT_FALSE(M.AccGroup("SAL", ' ')); // nobody logged in
  ASSERT_TRUE(M.LoginCheck("cat", "pw-CAT"));
  const struct {
    const char* Group;
    char Level;
    bool Pass;
  } Acc[] = {{"SUB", ' ', true}, {"SUB", '4', true}, {"SUB", 'Z', true},  {"SUB", '3', false},
             {"SAL", '0', true}, {"SAL", ' ', true}, {"ACC", ' ', false}, {"ADM", '9', false}};
  for (const auto& A : Acc) EXPECT_EQ(M.AccGroup(A.Group, A.Level), A.Pass) << A.Group << " '" << A.Level << "'";
}

TEST_F(UserTree, WritingMethodsNeedALoggedInUserWithFullRights) {
  M.FindCode("SAL")->DataBaseAccess = {{"SHOP", "", '3', "", ""}};
  bool Refused = false;
  auto addGuest = [&](const char* Code) {
    return M.CallUserInfoMethod(12, {"ADM", Code, Code, "x", "", "1", "F", "F"}, Refused);
  };
  // Nobody logged in, or a user whose group limits a table: refused, and reads still answer.
  EXPECT_FALSE(addGuest("GU1"));
  EXPECT_TRUE(Refused);
  ASSERT_TRUE(M.LoginCheck("ann", "pw-ANN"));
  for (int Write : {0, 3, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_FALSE(M.CallUserInfoMethod(Write, {"SAL", "ANN", "1", "F"}, Refused)) << Write;
    EXPECT_TRUE(Refused) << Write;
  }
  EXPECT_GE(M.IndexOfCode("ANN"), 0);
  EXPECT_TRUE(M.CallUserInfoMethod(1, {"SAL", "ANN"}, Refused));
  EXPECT_FALSE(Refused);
  // A user whose own entry limits nothing but whose group does is still limited.
  M.FindCode("ANN")->DataBaseAccess = {{"SHOP", "", '0', "", ""}};
  EXPECT_FALSE(addGuest("GU1"));
  EXPECT_TRUE(Refused);
  // Full rights: the boss adds, links and deletes.
  ASSERT_TRUE(M.LoginCheck("boss", "pw-BOS"));
  EXPECT_TRUE(addGuest("GU1"));
  EXPECT_FALSE(Refused);
  EXPECT_TRUE(M.CallUserInfoMethod(9, {"sales", "GU1", "2", "F"}, Refused));
  EXPECT_TRUE(M.IsDirectParent("SAL", "GU1"));
  EXPECT_TRUE(M.CallUserInfoMethod(7, {"gu1"}, Refused));
  EXPECT_EQ(M.IndexOfCode("GU1"), -1);
  // A tree without users is open for its first set-up.
  TQXUserManager Empty;
  EXPECT_TRUE(Empty.CallUserInfoMethod(12, {"NIL", "ADM", "admins", "", "", "0", "T", "F"}, Refused) == false);
  EXPECT_FALSE(Refused);
}

TEST_F(UserTree, TheLanguageAndTheDataLayerAskTheManagersOwnUser) {
  VariableLog Vars;
  qxshell::StartUserManager();
  TQXUserManager* I = TQXUserManager::Instance();
  ASSERT_NE(I, nullptr);
  EXPECT_EQ(GetDataUserManager(), I);
  Record().SetPosition(0);
  I->ReadFrom(&Record());
  I->FindCode("SAL")->DataBaseAccess = {{"SHOP", "", '3', "", ""}};
  auto& Up = qxhost::UserProcedures();
  EXPECT_FALSE(Up.Login("ann", "nope"));
  ASSERT_TRUE(Up.Login("ann", "pw-ANN"));
  EXPECT_EQ(GetDataUserManager()->CurrentUserCode(), "ANN");
  // The user name a program hands over does not choose whose rights answer.
  EXPECT_EQ(Up.GetRight("SOL", "ORDERS", "SHOP"), 3);
  EXPECT_TRUE(Up.AccGroup("SAL", '3'));
  EXPECT_FALSE(Up.AccGroup("SAL", '2'));
  std::string Ann = "ANN";
  EXPECT_EQ(qxfw::GetUserGroups(&Ann), "SAL");
  EXPECT_TRUE(Up.Logout());
  EXPECT_EQ(Up.GetRight("ANN", "ORDERS", "SHOP"), 0);
  EXPECT_EQ(GetDataUserManager()->CurrentUserCode(), "");
  // Closing the project drops the users.
  qxshell::FreeUserManager();
  EXPECT_EQ(GetDataUserManager(), nullptr);
  EXPECT_EQ(TQXUserManager::Instance()->Count(), 0);
  qxshell::FreeUserManager();
  Up = {};
}

// Answers the login dialog try after try: each answer goes in once the
// dialog shows again (its password edit is emptied after every try). A
// password of "<cancel>" presses Cancel.
class LoginDriver {
 public:
  explicit LoginDriver(std::vector<std::pair<std::string, std::string>> Tries) : FTries(std::move(Tries)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Tick(); });
    FTimer.start(5);
  }
  size_t Used() const { return FNext; }

 private:
  void Tick() {
    auto* F = fwtest::ModalForm<qxshell::TLogInFrm>();
    if (!F || !F->edtPassword->Text().empty() || FNext >= FTries.size()) return;
    const auto& [Account, Password] = FTries[FNext++];
    EXPECT_EQ(F->edtPassword->PasswordChar(), '*');
    if (Password == "<cancel>") {
      fwtest::ClickAt(F->btnCancel);
      return;
    }
    F->edtAccount->SetText(Account);
    F->edtPassword->SetText(Password);
    fwtest::ClickAt(F->btnOK);
  }
  std::vector<std::pair<std::string, std::string>> FTries;
  size_t FNext = 0;
  QTimer FTimer;
};

TEST_F(UserTree, TheLoginDialogAllowsThreeTriesAndLogsTheRightPasswordIn) {
  VariableLog Vars;
  int Quits = 0;
  qxshell::SetLoginQuitProc([&] { ++Quits; });
  const std::string Refusal = "Your account or password is not legal. Please input again...";
  M.ErrTimes = 0; // three tries
  {
    LoginDriver D({{" ann ", "wrong"}, {"ann", "Wrong"}, {"ann", "pw-ann"}, {"ann", "pw-ANN"}});
    EXPECT_FALSE(M.GetUser());
    EXPECT_EQ(D.Used(), 3u);
  }
  EXPECT_EQ(Quits, 1);
  EXPECT_EQ(M.CurrentUserCode(), "");
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>(2, Refusal));

  shelltest::Dialogs().Texts.clear();
  {
    LoginDriver D({{"ann", "wrong"}, {" ann ", "pw-ANN"}});
    EXPECT_TRUE(M.GetUser());
  }
  EXPECT_EQ(M.CurrentUserCode(), "ANN");
  EXPECT_EQ(Vars.Values["_USER_NAME"], "ANN"); // trimmed and in upper case
  EXPECT_EQ(Vars.Values["_USER_PASS"], "");
  EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>(1, Refusal));
  EXPECT_EQ(Quits, 1);

  // One try and no message; Cancel with QuitOnError off goes on.
  shelltest::Dialogs().Texts.clear();
  M.ErrTimes = 1;
  {
    LoginDriver D({{"bob", "wrong"}, {"bob", "pw-BOB"}});
    EXPECT_FALSE(M.GetUser());
  }
  EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
  EXPECT_EQ(Quits, 2);
  M.QuitOnError = false;
  {
    LoginDriver D({{"", "<cancel>"}, {"ann", "pw-ANN"}});
    EXPECT_FALSE(M.GetUser());
  }
  EXPECT_EQ(Quits, 2);
  EXPECT_EQ(M.CurrentUserCode(), "ANN"); // a refused login keeps the user
  qxshell::SetLoginQuitProc(nullptr);
}

} // namespace

namespace {

// The login's date field shows _Sys_Date in the set date format and takes a
// date typed that way; any other text is refused and the computer's date set.
TEST(LoginDate, TheFieldShowsAndTakesDatesInTheSetFormat) {
  qx::test::ScratchDir Scratch("qxshell");
  shelltest::Prepare(Scratch);
  ASSERT_TRUE(qxhost::EngineStarted() || qxhost::LoadEngine());
  std::vector<std::string> Set;
  qxshell::SetUserVariableWriter([&](const std::string& N, const std::string& V, char T) {
    Set.push_back(N + "=" + V);
    qxhost::EngSetVar(N, V.c_str(), T);
  });
  const std::string Today = qxshell::EvaluateText("DTOS(DATE())");
  ASSERT_EQ(Today.size(), 8u);
  EXPECT_EQ(qxshell::LoginDateText(), qxshell::EvaluateText("DTOC(DATE())")) << "no working date yet";

  std::string Leap = "20240229";
  qxhost::EngSetVar("_Sys_Date", Leap.c_str(), 'D');
  const std::string Shown = qxshell::LoginDateText();
  EXPECT_EQ(Shown, qxshell::EvaluateText("DTOC(_Sys_Date)"));
  EXPECT_EQ(Shown.find(Leap), std::string::npos) << "the field shows the date, not the engine's digits";
  EXPECT_NE(Shown.find("29"), std::string::npos) << Shown;

  struct TCase {
    std::string Typed;
    bool Taken;
  } Cases[] = {{Shown, true},       {"  " + Shown + " ", true}, {"", false},
               {"tomorrow", false}, {"99/99/99", false},        {"1/2", false}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE("typed '" + C.Typed + "'");
    shelltest::Dialogs().Texts.clear();
    Set.clear();
    qxshell::SetLoginDate(C.Typed);
    ASSERT_EQ(Set.size(), 1u);
    if (C.Taken) {
      EXPECT_TRUE(shelltest::Dialogs().Texts.empty());
      EXPECT_EQ(Set[0], "_Sys_Date=" + Leap);
      EXPECT_EQ(qxshell::LoginDateText(), Shown);
    } else {
      EXPECT_EQ(shelltest::Dialogs().Texts, std::vector<std::string>{"Sys Date error. Reset to Computer' time."});
      EXPECT_EQ(Set[0], "_Sys_Date=" + Today);
      EXPECT_EQ(qxshell::EvaluateText("DTOS(_Sys_Date)"), Today);
    }
  }
  qxshell::SetUserVariableWriter(nullptr);
}

} // namespace
