// The alias list, the environment's database settings and section 124.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "data/qxdbcom.h"
#include "data/qxdbenv.h"
#include "host/qxkernel.h"
#include "testdriver.h"

using namespace qxdatatest;

namespace {

TEST(AliasList, AddsTrimmedNamesOnce) {
  // Present without the test adding it. Its directory must exist already, belong to the current
  // user and be closed to group and others.
  const TQXAlias* Temp = AliasList().Find("TempAlias");
  ASSERT_NE(Temp, nullptr);
  struct stat St = {};
  ASSERT_EQ(::stat(Temp->Path.c_str(), &St), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also carries.
  EXPECT_EQ(St.st_mode & 0777, 0700u) << Temp->Path;
  EXPECT_EQ(St.st_uid, ::getuid());

  struct Case {
    const char *Name, *Path;
    bool Added;
  } Cases[] = {{"  Sales ", " /data/sales ", true},
               {"SALES", "/other", false},
               {"", "/x", false},
               {"Empty", "   ", false},
               {"Stock", "/data/stock", true}};
  // "SALES" is refused because names match without regard to case, and the first path stays. An
  // empty name or a path of blanks adds nothing.
  for (const Case& C : Cases) EXPECT_EQ(AddAlias(C.Name, C.Path), C.Added) << C.Name;
  ASSERT_NE(AliasList().Find("Sales"), nullptr);
  EXPECT_EQ(AliasList().Find("Sales")->Path, "/data/sales");
  EXPECT_EQ(AliasList().Find("Sales")->DriverName, "DBASE");
  EXPECT_EQ(AliasList().Find("Empty"), nullptr);
}

TEST(DispPropSection, RowsAreRegistered) {
  EXPECT_EQ(QXDispPropRows().size(), 5u);
  EXPECT_EQ(qxfw::MsgText(kQXDispPropSection, 1), "DisplayFieldsForm");
  EXPECT_EQ(qxfw::MsgText(kQXDispPropSection, 3), "Unselected Columns");
  EXPECT_EQ(qxfw::MsgText(kQXDispPropSection, 5), "Cancel");
}

TEST(DatabaseSettings, FillCharactersAndTheEnginesDefaultDatabase) {
  EXPECT_TRUE(DataLayerAvailable());
  InstallTestServers();
  ResetDatabaseServerInit();
  ASSERT_TRUE(qxhost::InitEngineContext());
  TEngineContext* Ctx = qxhost::EngineContext();
  ApplyDatabaseSettings("", kTestServer, "ORDERS", 'y', 200);
  EXPECT_EQ(GetEnvWhileChar(true), 'y');
  // 200 does not fit a signed char and would read as -56, hence the cast.
  EXPECT_EQ(static_cast<unsigned char>(GetEnvWhileChar(false)), 200);
  EXPECT_STREQ(Ctx->DefaultDatabase, "ORDERS");
  ApplyDatabaseSettings("", kTestServer, std::string(40, 'D'), 'z', 255);
  // 40 characters are cut to 31 plus the closing zero.
  EXPECT_EQ(std::string(Ctx->DefaultDatabase), std::string(31, 'D'));
  EXPECT_EQ(GetEnvWhileChar(true), 'z');

  // No server: reported once, the default database stays.
  FreeDatabaseManagers();
  // Both test servers go, so there is no other one to fall back on.
  UnregisterDatabaseServerClass(kTestServer);
  UnregisterDatabaseServerClass("Other Server");
  int Shown = 0;
  SetDatabaseErrorPresenter([&](const std::string&) { ++Shown; });
  ApplyDatabaseSettings("", "", "ELSEWHERE", 'z', 255);
  ApplyDatabaseSettings("", "", "ELSEWHERE", 'z', 255);
  EXPECT_EQ(Shown, 1);
  EXPECT_EQ(std::string(Ctx->DefaultDatabase), std::string(31, 'D'));
  SetDatabaseErrorPresenter(nullptr);
  // Clears the remembered failure and registers the servers again, so later tests start normally.
  ResetDatabaseServerInit();
  InstallTestServers();
}

} // namespace
