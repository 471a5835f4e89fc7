// Sessions and databases: aliases, table lists with their descriptors, databases
// by alias or folder, the login callback, and tables opened through an alias.
#include "db/session.h"

#include <gtest/gtest.h>

#include "db/db.h"
#include "db/dbf.h"
#include "db/dbtables.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"

// Two dBASE files are put in a scratch folder and then reached in several ways: by an alias of a
// separate session, by the folder path, and through a named TDatabase whose alias belongs to the
// default session. The table must be filled and closed before the session describes it, and the
// database opened before the TTable that names it.
TEST(Session, AliasesTablesAndDatabases) {
  qx::test::ScratchDir S;
  TEngineConfig::SetConfigFile(S / "engine.cfg");
  TSession Ses(nullptr);
  EXPECT_EQ(Ses.GetDriverNames(), (std::vector<std::string>{"DBASE", "SQLITE", "POSTGRESQL"}));
  dbase::TDbfTable::Create((S / "Orders.dbf"), 4, {{"ID", 'N', 5, 0}, {"ITEM", 'C', 10, 0}}, false);
  dbase::TDbfTable::Create((S / "cust.DBF"), 3, {{"NAME", 'C', 8, 0}}, false);
  {
    dbase::TDbfTable T;
    // The lower-case name has to find Orders.dbf, so opening ignores case.
    T.Open((S / "orders"), true);
    std::string B = T.BlankRecord();
    T.SetFieldText(B, 0, "7");
    T.SetFieldText(B, 1, "bolt");
    T.Append(B);
    T.AddIndex({"ITEM", "ITEM"});
  }
  Ses.AddAlias("SHOP", "", {{"PATH", S.Path()}});
  EXPECT_EQ(Ses.GetAliasNames(), std::vector<std::string>{"SHOP"});
  // The order ignores case too: by plain byte values Orders.dbf would come before cust.DBF.
  EXPECT_EQ(Ses.GetTableNames("SHOP"), (std::vector<std::string>{"cust.DBF", "Orders.dbf"}));
  EXPECT_EQ(Ses.GetTableNames(S.Path(), "ord*", false), std::vector<std::string>{"Orders"});
  auto Infos = Ses.GetTableInfos("SHOP", "orders");
  ASSERT_EQ(Infos.size(), 1u);
  EXPECT_EQ(Infos[0].TypeText, "DBASE");
  EXPECT_EQ(Infos[0].RecordCount, 1u);
  EXPECT_EQ(Infos[0].FieldCount, 2);
  EXPECT_EQ(Infos[0].IndexCount, 1);
  // 5 bytes for ID, 10 for ITEM and the one-byte deletion mark of a dBASE record make 16.
  EXPECT_EQ(Infos[0].RecordSize, 16);
  EXPECT_GT(Infos[0].Size, 0);
  EXPECT_EQ(Infos[0].Level, 4);
  EXPECT_THROW(Ses.GetAliasParams("NOPE"), EDatabaseError);

  // A database through the default session's alias, with a login.
  Session()->AddAlias("LOCAL", "", {{"PATH", S.Path()}, {"USER NAME", "ann"}, {"PASSWORD", "kept out"}});
  TDatabase Db(nullptr);
  Db.SetDatabaseName("Shop");
  Db.SetAliasName("LOCAL");
  EXPECT_THROW(Db.Open(), EDatabaseError); // a login is needed and nobody answers
  std::string AskedUser;
  // The callback leaves Password alone and only records User, which shows that the alias's user
  // name is filled in before the question is asked.
  Db.OnLogin = [&](TDatabase*, std::string& User, std::string& Password) { AskedUser = User; };
  Db.Open();
  EXPECT_TRUE(Db.Connected());
  EXPECT_EQ(AskedUser, "ann");
  EXPECT_FALSE(Db.IsSQLBased());
  TTable T(nullptr);
  T.SetDatabaseName("Shop");
  T.SetTableName("ORDERS");
  T.Open();
  EXPECT_EQ(T.FieldByName("ITEM")->AsString(), "bolt");
  T.Close();
  TDatabase Folder(nullptr);
  Folder.SetDirectory(S / "missing");
  EXPECT_THROW(Folder.Open(), EDatabaseError);
  Session()->DeleteAlias("LOCAL");
  TEngineConfig::SetConfigFile("");
}
