// The engine driver on real DBF files: the server, its tables through the
// family data set and through the driver interface, locks, rights and aliases.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <thread>
#include <sstream>

#include "data/qxbde.h"
#include "data/qxdbmsg.h"
#include "db/dbf.h"
#include "db/engineconfig.h"
#include "qx/fileio.h"
#include "qx/testsupport.h"
#include "testdriver.h"

using namespace qxdatatest;

namespace {

class BDECase : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeDatabaseManagers();
    RegisterBDEServer();
    TEngineConfig::SetConfigFile(Scratch.Path() + "/engine.cfg");
    ::Session()->Config().Load();
    Db = Scratch.Path();
    Form = NewObject<TTestForm>(nullptr);
  }
  void TearDown() override {
    Form->Free();
    SetBDELockWaiter(nullptr);
    FreeDatabaseManagers();
    UnregisterDatabaseServerClass(QXBDEServerName);
  }
  TQXDBDatabaseServer* Server() { return GetDefaultDatabaseManager()->GetServer(QXBDEServerName); }

  // CUSTOMERS: ID N(5), NAME C(10), PRICE N(8,2), DAY D, FLAG L, NOTE M; tag NAME.
  std::shared_ptr<IQXDBTable> CreateCustomers(const std::string& Table = "CUSTOMERS", int Level = 4) {
    TFieldDefs Defs(nullptr);
    Defs.Add("ID", ftInteger);
    Defs.Add("NAME", ftString, 10);
    Defs.Add("PRICE", ftFloat);
    Defs.Add("DAY", ftDate);
    Defs.Add("FLAG", ftBoolean);
    Defs.Add("NOTE", ftMemo);
    TQXDataSetDefs D;
    D.Assign(&Defs);
    D.GetItem(0)->Width = 5;
    D.GetItem(1)->Width = 10;
    D.GetItem(2)->Width = 8;
    D.GetItem(2)->Decimals = 2;
    Variant FV, IV;
    D.SaveToVariant(FV);
    TIndexDefs I(nullptr);
    I.Add("NAME", "NAME", TIndexOptions());
    IndexDefsToVariant(&I, IV);
    std::shared_ptr<IQXDBTable> T;
    QXCheck(Server()->CreateTable(Db, Table, FV, IV, Level, "", T));
    return T;
  }
  TTestTable* Open(const std::string& Table) {
    auto* T = NewObject<TTestTable>(Form);
    T->SetDataSetType(QXBDEServerName);
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    T->Open();
    return T;
  }
  void Fill(TTestTable* T, const std::vector<std::pair<int, std::string>>& Rows) {
    for (const auto& [Id, Name] : Rows) {
      T->Append();
      T->FieldByName("ID")->SetAsInteger(Id);
      T->FieldByName("NAME")->SetAsString(Name);
      T->FieldByName("PRICE")->SetAsFloat(Id * 1.25);
      T->FieldByName("NOTE")->SetAsString("note of " + Name);
      T->Post();
    }
  }
  std::vector<int> Ids(TQXDataset* T) {
    std::vector<int> Out;
    for (T->First(); !T->Eof(); T->Next()) Out.push_back(T->FieldByName("ID")->AsInteger());
    return Out;
  }
  std::shared_ptr<IQXDBTable> DriverTable(const std::string& Table) {
    std::shared_ptr<IQXDBDataSet> DS;
    QXCheck(Server()->CreateDataSet(1, DS));
    auto T = std::dynamic_pointer_cast<IQXDBTable>(DS);
    QXCheck(T->SetDatabaseName(Db));
    QXCheck(T->SetTableName(Table));
    return T;
  }

  qx::test::ScratchDir Scratch{"qxbde"};
  std::string Db;
  TTestForm* Form = nullptr;
};

std::string ReadFile(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

} // namespace

TEST_F(BDECase, CreatedTableHasDBaseFieldsLevelAndProductionIndex) {
  auto T = CreateCustomers();
  dbase::TDbfTable F;
  F.Open(Db + "/CUSTOMERS.dbf");
  struct Want {
    const char* Name;
    char Type;
    int Size, Decimals;
  } Wants[] = {{"ID", 'N', 5, 0},  {"NAME", 'C', 10, 0}, {"PRICE", 'N', 8, 2},
               {"DAY", 'D', 8, 0}, {"FLAG", 'L', 1, 0},  {"NOTE", 'M', 10, 0}};
  ASSERT_EQ(6u, F.Fields().size());
  for (size_t I = 0; I < 6; ++I) {
    EXPECT_EQ(Wants[I].Name, F.Fields()[I].Name);
    EXPECT_EQ(Wants[I].Type, F.Fields()[I].Type) << Wants[I].Name;
    EXPECT_EQ(Wants[I].Size, F.Fields()[I].Size) << Wants[I].Name;
    EXPECT_EQ(Wants[I].Decimals, F.Fields()[I].Decimals) << Wants[I].Name;
  }
  EXPECT_EQ(4, F.Level());
  ASSERT_EQ(1u, F.Tags().size());
  EXPECT_EQ("NAME", F.Tags()[0].Name);
  F.Close();

  // The driver reports the widths in xBase terms.
  Variant V;
  QXCheck(T->GetFieldDefs(V));
  TQXDataSetDefs D;
  D.LoadFromVariant(V);
  ASSERT_EQ(6, D.GetCount());
  int Widths[] = {5, 10, 8, 8, 1, 10};
  for (int I = 0; I < 6; ++I) EXPECT_EQ(Widths[I], D.GetItem(I)->Width) << D.GetItem(I)->Name;
  EXPECT_EQ(2, D.GetItem(2)->Decimals);
  int32_t Level = 0;
  QXCheck(T->GetTableLevel(Level));
  EXPECT_EQ(4, Level);
  QXCheck(T->SetTableLevel(0));
  std::shared_ptr<IQXDBTable> Fresh = DriverTable("NEW");
  QXCheck(Fresh->SetTableLevel(0));
  QXCheck(Fresh->GetTableLevel(Level));
  EXPECT_EQ(5, Level);
}

TEST_F(BDECase, FamilyDataSetWritesAndReadsRecordsWithMemos) {
  CreateCustomers();
  TTestTable* T = Open("CUSTOMERS");
  EXPECT_TRUE(T->IsEmpty());
  Fill(T, {{1, "anna"}, {2, "bert"}, {3, "carl"}});
  T->Close();
  T->Open();
  EXPECT_EQ(std::vector<int>({1, 2, 3}), Ids(T));
  T->Last();
  EXPECT_EQ("carl", TrimRight(T->FieldByName("NAME")->AsString()));
  EXPECT_EQ("note of carl", T->FieldByName("NOTE")->AsString());
  EXPECT_DOUBLE_EQ(3.75, T->FieldByName("PRICE")->AsFloat());
  T->Prior();
  EXPECT_EQ(2, T->FieldByName("ID")->AsInteger());
  // An edit that leaves the memo alone keeps it; a changed memo is written.
  T->Edit();
  T->FieldByName("NAME")->SetAsString("berta");
  T->Post();
  T->First();
  T->Edit();
  T->FieldByName("NOTE")->SetAsString("rewritten");
  T->Post();
  T->Close();

  dbase::TDbfTable F;
  F.Open(Db + "/CUSTOMERS.dbf");
  std::string R;
  F.ReadRecord(1, R);
  EXPECT_EQ("rewritten", F.GetFieldText(R, 5));
  F.ReadRecord(2, R);
  EXPECT_EQ("berta", F.GetFieldText(R, 1));
  EXPECT_EQ("note of bert", F.GetFieldText(R, 5));
}

TEST_F(BDECase, CursorEdgesFollowFirstLastAndEmptyTables) {
  auto T = CreateCustomers();
  QXCheck(T->SetActive(QXTrue));
  Variant Rec;
  TQXStatus St = 0;
  QXCheck(T->GetRecord(2, Rec, 0, QXFalse, St));
  EXPECT_EQ(QXStatusEOF, St);
  QXCheck(T->GetRecord(0, Rec, 0, QXFalse, St));
  EXPECT_EQ(QXStatusBOF, St);
  QXCheck(T->SetActive(QXFalse));

  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}, {3, "c"}});
  D->Close();
  QXCheck(T->SetActive(QXTrue));
  auto IdOf = [&](const Variant& V) {
    TQXDataSetDefs Defs;
    Variant DV;
    QXCheck(T->GetFieldDefs(DV));
    Defs.LoadFromVariant(DV);
    TQXRecordData R;
    R.Setup(&Defs);
    R.LoadFromVariant(V);
    return R.GetRecordNumber();
  };
  QXCheck(T->GetRecord(2, Rec, 0, QXFalse, St));
  EXPECT_EQ(0, St);
  EXPECT_EQ(1, IdOf(Rec));
  QXCheck(T->GetRecord(1, Rec, 0, QXTrue, St));
  EXPECT_EQ(0, St);
  QXCheck(T->Last());
  QXCheck(T->GetRecord(1, Rec, 0, QXTrue, St));
  EXPECT_EQ(QXStatusEOF, St);
  QXCheck(T->GetRecord(0, Rec, 0, QXFalse, St));
  EXPECT_EQ(0, St);
  EXPECT_EQ(3, IdOf(Rec));
  QXCheck(T->GetRecord(0, Rec, 0, QXFalse, St));
  EXPECT_EQ(2, IdOf(Rec));
  QXCheck(T->First());
  QXCheck(T->GetRecord(1, Rec, 0, QXTrue, St));
  EXPECT_EQ(QXStatusBOF, St);
  TQXBool16 Moved = 0;
  QXCheck(T->SetRecNo(3, Moved));
  EXPECT_TRUE(Moved);
  int32_t RecNo = 0;
  QXCheck(T->GetRecNo(RecNo));
  EXPECT_EQ(3, RecNo);
  QXCheck(T->SetRecNo(99, Moved));
  EXPECT_FALSE(Moved);
}

TEST_F(BDECase, SeeksCutTheKeyByFieldWidths) {
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "mike"}, {2, "ab"}, {3, "abel"}, {4, "zed"}});
  D->Close();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetIndexName("NAME"));
  QXCheck(T->SetActive(QXTrue));
  Variant Names(std::string("NAME"));
  struct Case {
    const char* Key;
    bool Found;
  } Seeks[] = {{"ab", true}, {"abel", true}, {"ab        x", false}, {"abc", false}, {"mike", true}};
  for (const Case& C : Seeks) {
    TQXBool16 F = 0;
    QXCheck(T->SeekKey(Names, Variant(std::string(C.Key)), 0, F));
    EXPECT_EQ(C.Found, F != 0) << C.Key;
  }
  struct Soft {
    const char* Key;
    bool Prefix, Found;
  } Softs[] = {{"ab", true, true}, {"mi", true, true}, {"zz", true, false}, {"n", false, true}, {"zzz", false, false}};
  for (const Soft& C : Softs) {
    TQXBool16 F = 0;
    QXCheck(T->SoftSeek(Names, Variant(std::string(C.Key)), ToBool16(C.Prefix), F));
    EXPECT_EQ(C.Found, F != 0) << C.Key;
  }
  // A soft seek that finds nothing lands on the next key.
  TQXBool16 F = 0;
  QXCheck(T->SoftSeek(Names, Variant(std::string("b")), QXFalse, F));
  int32_t RecNo = 0;
  QXCheck(T->GetRecNo(RecNo));
  EXPECT_EQ(1, RecNo);
  // Without cached updates a field value is the type's blank.
  Variant FV;
  QXCheck(T->GetFieldValue("NAME", 9, FV));
  EXPECT_EQ("", VarToStr(FV));
  QXCheck(T->GetFieldValue("DAY", 9, FV));
  EXPECT_EQ(static_cast<int>(Date()), static_cast<int>(FV.AsDouble()));
}

TEST_F(BDECase, RangeLimitsTheRecordsToTheKeys) {
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "mike"}, {2, "ab"}, {3, "abel"}, {4, "zed"}, {5, "ac"}});
  D->Close();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetIndexName("NAME"));
  QXCheck(T->SetActive(QXTrue));
  QXCheck(T->SetRange(Variant(std::string("NAME")), Variant(std::string("ab")), Variant(std::string("ab")),
                      std::string("\xC3\xBF")));
  std::vector<int> Seen;
  Variant Rec, V;
  TQXStatus St = 0;
  for (;;) {
    QXCheck(T->GetRecord(2, Rec, 0, QXTrue, St));
    if (St) break;
    int32_t RecNo = 0;
    QXCheck(T->GetRecNo(RecNo));
    Seen.push_back(RecNo);
  }
  EXPECT_EQ(std::vector<int>({2, 3}), Seen);
}

TEST_F(BDECase, LockWaitsSleepAboutASecondAndGiveUpAfterTheTimeOut) {
  // RetryLock alone: time-out 0 tries once; a lock freed during the wait is taken.
  std::vector<int> Waits;
  SetBDELockWaiter([&](int Ms) {
    Waits.push_back(Ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
  });
  int Tries = 0;
  EXPECT_FALSE(RetryLock(0, [&] { return ++Tries, false; }));
  EXPECT_EQ(1, Tries);
  EXPECT_TRUE(Waits.empty());
  Tries = 0;
  EXPECT_TRUE(RetryLock(5, [&] { return ++Tries == 2; }));
  EXPECT_EQ(2, Tries);
  ASSERT_EQ(1u, Waits.size());
  EXPECT_GT(Waits[0], 900);

  // A record held by another handle.
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}});
  D->Close();
  dbase::TDbfTable Other;
  Other.Open(Db + "/CUSTOMERS.dbf");
  ASSERT_TRUE(Other.LockRecord(1, 0));
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetActive(QXTrue));
  Variant Rec;
  TQXStatus St;
  QXCheck(T->GetRecord(2, Rec, 0, QXTrue, St));
  Waits.clear();
  TQXBool16 Locked = QXTrue;
  QXCheck(T->LockRecord(0, Locked));
  EXPECT_FALSE(Locked);
  EXPECT_TRUE(Waits.empty());
  auto Start = std::chrono::steady_clock::now();
  QXCheck(T->LockRecord(1, Locked));
  EXPECT_FALSE(Locked);
  EXPECT_GE(std::chrono::steady_clock::now() - Start, std::chrono::milliseconds(1900));
  EXPECT_EQ(2u, Waits.size());
  // Freed while waiting: the next try takes it.
  Waits.clear();
  SetBDELockWaiter([&](int) { Other.UnlockRecord(1); });
  QXCheck(T->LockRecord(3, Locked));
  EXPECT_TRUE(Locked);
  TQXBool16 Held = 0;
  QXCheck(T->IsRecordLocked(Held));
  EXPECT_TRUE(Held);
  QXCheck(T->UnlockRecord(QXTrue));
  QXCheck(T->IsRecordLocked(Held));
  EXPECT_FALSE(Held);
  // Table locks retry the same way.
  ASSERT_TRUE(Other.LockRecord(2, 0));
  SetBDELockWaiter([](int) {});
  QXCheck(T->LockTable(0, Locked));
  EXPECT_FALSE(Locked);
  Other.UnlockRecord(2);
  QXCheck(T->LockTable(0, Locked));
  EXPECT_TRUE(Locked);
  QXCheck(T->UnlockTable());
  EXPECT_TRUE(Other.LockRecord(2, 0));
}

TEST_F(BDECase, TableWritesAreRefusedToAReadOnlyUser) {
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}});
  D->Close();
  std::string Before = ReadFile(Db + "/CUSTOMERS.dbf");
  TTestUserManager Users;
  Users.User = "U1";
  auto Delete = [&](IQXDBTable* T) { return T->DeleteTable(Db, "CUSTOMERS"); };
  auto AddIndex = [](IQXDBTable* T) { return T->AddIndex("ID", "ID", QXFalse, QXFalse, QXFalse); };
  auto Restructure = [](IQXDBTable* T) { return T->Restructure(Variant(), Variant(), Variant(), Variant(), 0, ""); };
  std::vector<std::pair<const char*, std::function<TQXStatus(IQXDBTable*)>>> Ops = {
      {"zap", [](IQXDBTable* T) { return T->Zap(); }},
      {"pack", [](IQXDBTable* T) { return T->Pack(); }},
      {"index", AddIndex},
      {"delete index", [](IQXDBTable* T) { return T->DeleteIndex("NAME"); }},
      {"restructure", Restructure},
      {"delete table", Delete}};
  for (int Level : {2, 4, 5}) {
    Users.Levels["CUSTOMERS"] = Level;
    for (auto& [Name, Op] : Ops) {
      auto T = DriverTable("CUSTOMERS");
      TQXStatus S = Op(T.get());
      EXPECT_NE(0, S) << Name << " level " << Level;
      TQXErrorInfo E;
      GetQXErrorInfo(E);
      EXPECT_EQ(DBMsg(18), E.Description) << Name;
    }
  }
  EXPECT_EQ(Before, ReadFile(Db + "/CUSTOMERS.dbf"));
  // A user with full rights may.
  Users.Levels["CUSTOMERS"] = 1;
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->Zap());
  TTestTable* After = Open("CUSTOMERS");
  EXPECT_TRUE(After->IsEmpty());
}

TEST_F(BDECase, PackDropsDeletedRecordsAndRestoresTheOpenState) {
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}, {3, "c"}});
  D->First();
  D->Next();
  D->Delete();
  D->Close();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetActive(QXTrue));
  QXCheck(T->Pack());
  TQXBool16 Active = 0, Excl = QXTrue;
  QXCheck(T->GetActive(Active));
  QXCheck(T->GetExclusive(Excl));
  EXPECT_TRUE(Active);
  EXPECT_FALSE(Excl);
  QXCheck(T->SetActive(QXFalse));
  dbase::TDbfTable F;
  F.Open(Db + "/CUSTOMERS.dbf");
  EXPECT_EQ(2u, F.RecordCount());
}

TEST_F(BDECase, RestructureAddingAMemoRaisesLevelThreeToFour) {
  CreateCustomers("OLD", 3);
  // Level 3 tables take memos too; drop it, then add one back through a restructure.
  auto T = DriverTable("OLD");
  Variant DV;
  QXCheck(T->GetFieldDefs(DV));
  TQXDataSetDefs D;
  D.LoadFromVariant(DV);
  std::vector<int32_t> Ops(static_cast<size_t>(D.GetCount()), 0);
  Ops.back() = 2; // drop NOTE
  auto Extra = std::make_unique<TQXFieldDef>();
  Extra->Name = "REMARK";
  Extra->Type = ftMemo;
  Extra->Number = 0;
  D.Add(std::move(Extra));
  Ops.push_back(1);
  Variant NewDefs, NewOps;
  D.SaveToVariant(NewDefs);
  ListToVarArray(Ops, NewOps);
  QXCheck(T->Restructure(NewDefs, NewOps, Variant(), Variant(), 0, ""));
  dbase::TDbfTable F;
  F.Open(Db + "/OLD.dbf");
  EXPECT_EQ(4, F.Level());
  ASSERT_EQ(6u, F.Fields().size());
  EXPECT_EQ("REMARK", F.Fields()[5].Name);
  F.Close();
  // Bad parameters are refused with their messages.
  std::vector<int32_t> Short{0};
  Variant ShortOps;
  ListToVarArray(Short, ShortOps);
  EXPECT_NE(0, T->Restructure(NewDefs, ShortOps, Variant(), Variant(), 0, ""));
  TQXErrorInfo E;
  GetQXErrorInfo(E);
  EXPECT_EQ("Error in Restructure parameter count!", E.Description);
  Ops.assign(Ops.size(), 7);
  ListToVarArray(Ops, NewOps);
  EXPECT_NE(0, T->Restructure(NewDefs, NewOps, Variant(), Variant(), 0, ""));
  GetQXErrorInfo(E);
  EXPECT_EQ("UnKNown Restructure Operation Code: 7", E.Description);
}

TEST_F(BDECase, ServerAnswersForKindsAliasesAndTables) {
  std::shared_ptr<IQXDBDataSet> DS;
  EXPECT_EQ(0, Server()->CreateDataSet(3, DS));
  EXPECT_FALSE(DS);
  std::string Current;
  QXCheck(Server()->DeleteAlias("TEMP"));
  QXCheck(Server()->GetCurrentDatabase(Current));
  EXPECT_EQ("", Current);
  QXCheck(Server()->AddStandardAlias("SALES", Db));
  QXCheck(Server()->AddStandardAlias("STOCK", Db));
  QXCheck(Server()->SetCurrentDatabase("STOCK", Current));
  EXPECT_EQ("STOCK", Current);
  QXCheck(Server()->DeleteAlias("STOCK"));
  QXCheck(Server()->GetCurrentDatabase(Current));
  EXPECT_EQ("SALES", Current);
  std::string R = "x";
  QXCheck(Server()->RenameAlias("SALES", "sales", R));
  EXPECT_EQ("", R);
  int16_t SQL = -1;
  QXCheck(Server()->IsSQLAlias("NOSUCH", SQL));
  EXPECT_EQ(0, SQL);
  TQXBool16 Based = QXTrue;
  QXCheck(Server()->IsSQLBased("NOSUCH", Based));
  EXPECT_FALSE(Based);
  std::string Path;
  QXCheck(Server()->GetDatabasePath("SALES", Path));
  EXPECT_EQ(Db + "/", Path);

  CreateCustomers();
  TQXBool16 Exists = 0;
  QXCheck(Server()->TableExists("SALES", "customers.dbf", Exists));
  EXPECT_TRUE(Exists);
  std::string Info;
  QXCheck(Server()->GetTableInfo("SALES", "CUSTOMERS.DBF", Info));
  EXPECT_NE(std::string::npos, Info.find("Number of Field=6")) << Info;
  EXPECT_NE(std::string::npos, Info.find("Number of Record=0")) << Info;
  EXPECT_NE(0, Server()->GetTableInfo("SALES", "NONE.DBF", Info));
  EXPECT_NE(0, Server()->GetTableInfo("UNOPENED", "CUSTOMERS.DBF", Info));

  // A table made after the list was read appears once the database was closed and opened again.
  CreateCustomers("LATER");
  EXPECT_NE(0, Server()->GetTableInfo("SALES", "LATER.DBF", Info));
  TQXBool16 Closed = 0, Connected = 0;
  QXCheck(Server()->Disconnect("SALES", Closed));
  EXPECT_TRUE(Closed);
  QXCheck(Server()->Connect("SALES", "", "", Connected));
  EXPECT_TRUE(Connected);
  QXCheck(Server()->GetTableInfo("SALES", "LATER.DBF", Info));
}

// Table information carries the file's modification time and its format; engine codes have texts.
TEST_F(BDECase, TableInformationHasTheFilesTimeAndStructure) {
  QXCheck(Server()->AddStandardAlias("SALES", Db));
  CreateCustomers("CUST4", 4);
  struct tm When = {};
  When.tm_year = 124, When.tm_mon = 2, When.tm_mday = 5, When.tm_hour = 13, When.tm_min = 7, When.tm_sec = 9;
  When.tm_isdst = -1;
  struct timeval Times[2] = {{mktime(&When), 0}, {mktime(&When), 0}};
  ASSERT_EQ(0, utimes((Db + "/CUST4.dbf").c_str(), Times));
  TQXBool16 Exists = 0;
  QXCheck(Server()->TableExists("SALES", "cust4.dbf", Exists)); // opens the database
  ASSERT_TRUE(Exists);
  std::string Info;
  QXCheck(Server()->GetTableInfo("SALES", "CUST4.DBF", Info));
  EXPECT_NE(std::string::npos, Info.find("\r\nTime=13:07:09\r\n")) << Info;
  EXPECT_NE(std::string::npos, Info.find("\r\nStruct=dBASE IV\r\nVersion=4")) << Info;

  auto T = DriverTable("CUST4");
  struct Code {
    int32_t Code;
    const char* Text;
  } Codes[] = {{QXStatusBOF, "At beginning of table."},
               {QXStatusEOF, "At end of table."},
               {0x2601, "Key violation."},
               {0x2801, "The record is locked by another user."},
               {4711, "Database engine error 4711"}};
  for (const Code& C : Codes) {
    std::string Text;
    QXCheck(T->GetErrorText(C.Code, Text));
    EXPECT_EQ(Text, C.Text);
  }
}

TEST_F(BDECase, AliasParametersNeverStoreOrListAPassword) {
  QXCheck(Server()->AddAlias("PGX", "STANDARD", "PATH=" + Db + "\r\nUSER NAME=sam\r\nPASSWORD=secret99"));
  std::string Params;
  QXCheck(Server()->GetAliasParams("PGX", Params));
  EXPECT_NE(std::string::npos, Params.find("USER NAME=sam"));
  EXPECT_EQ(std::string::npos, Params.find("secret99"));
  QXCheck(Server()->ModifyAlias("PGX", "PGY", "PASSWORD=other77\r\nPATH=" + Db));
  QXCheck(Server()->GetAliasParams("PGY", Params));
  EXPECT_EQ(std::string::npos, Params.find("other77"));
  std::string File = ReadFile(TEngineConfig::ConfigFile());
  EXPECT_NE(std::string::npos, File.find("PGY"));
  EXPECT_EQ(std::string::npos, File.find("secret99"));
  EXPECT_EQ(std::string::npos, File.find("other77"));
}

// A change whose save fails after the alias was renamed puts the alias back under its old
// name with the parameters it had.
TEST_F(BDECase, AFailedAliasChangeRollsBackNameAndParameters) {
  QXCheck(Server()->AddAlias("AX", "STANDARD", "PATH=" + Db + "\r\nUSER NAME=sam"));
  QXCheck(Server()->AddAlias("BX", "STANDARD", "PATH=" + Db + "\r\nUSER NAME=sam"));
  // The operations a whole change takes; its last one is the save of the new parameters.
  qx::fileio::ClearFault();
  QXCheck(Server()->ModifyAlias("AX", "AY", "USER NAME=tom"));
  const long Operations = qx::fileio::Operations();
  qx::fileio::InjectFault(Operations, qx::fileio::Fault::Fail);
  TQXStatus Status = Server()->ModifyAlias("BX", "BY", "USER NAME=tom\r\nOPEN MODE=READ ONLY");
  EXPECT_TRUE(qx::fileio::FaultFired());
  qx::fileio::ClearFault();
  EXPECT_NE(Status, 0);
  std::string Params;
  EXPECT_NE(Server()->GetAliasParams("BY", Params), 0);
  QXCheck(Server()->GetAliasParams("BX", Params));
  EXPECT_NE(std::string::npos, Params.find("USER NAME=sam")) << Params;
  EXPECT_EQ(std::string::npos, Params.find("tom")) << Params;
  EXPECT_EQ(std::string::npos, Params.find("OPEN MODE")) << Params;
  std::string File = ReadFile(TEngineConfig::ConfigFile());
  EXPECT_NE(std::string::npos, File.find("[DATABASES\\BX")) << File;
  EXPECT_EQ(std::string::npos, File.find("[DATABASES\\BY")) << File;
}

TEST(BDESession, FieldTypeNamesAndDriverTypes) {
  EXPECT_EQ(16, FieldTypeFromName("memo"));
  EXPECT_EQ(0, FieldTypeFromName("UNKNOWN"));
  try {
    FieldTypeFromName("Text");
    FAIL();
  } catch (const Exception& E) { EXPECT_EQ("Unknown Field Type name: Text", E.Message); }
  EXPECT_EQ("Memo", std::string(FieldTypeNames[16]));
  EXPECT_EQ(DBMsg(74), FieldTypeCaption(16));
  EXPECT_EQ("FILE", GetDriverType("NODRIVER"));
  TQXBDESession* S = GetBDESession();
  ASSERT_NE(nullptr, S);
  EXPECT_EQ("QXSession", S->SessionName());
  EXPECT_EQ(S, GetBDESession());
}

TEST_F(BDECase, BatchCopyMovesRecordsFromTheCurrentOneInBothDirections) {
  CreateCustomers();
  CreateCustomers("COPY");
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}, {7, "g"}});
  D->Close();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetActive(QXTrue));
  TQXBool16 Moved = 0, Done = 0;
  QXCheck(T->SetRecNo(2, Moved));
  std::vector<int32_t> Map{1, 2, 3, 4, 5, 6};
  Variant FieldMap;
  ListToVarArray(Map, FieldMap);
  struct Case {
    int Count;
    std::vector<int> Want;
  } Cases[] = {{5, {2, 3, 4, 5, 6}}, {0, {2, 3, 4, 5, 6, 7}}};
  for (const Case& C : Cases) {
    dbase::TDbfTable::Create(Db + "/COPY.dbf", 4,
                             {{"ID", 'N', 5, 0},
                              {"NAME", 'C', 10, 0},
                              {"PRICE", 'N', 8, 2},
                              {"DAY", 'D', 8, 0},
                              {"FLAG", 'L', 1, 0},
                              {"NOTE", 'M', 10, 0}},
                             true);
    QXCheck(T->SetRecNo(1, Moved));
    QXCheck(T->SetRecNo(2, Moved));
    QXCheck(T->BatchCopy("COPY", Db, 0, C.Count, FieldMap, QXTrue, Done));
    EXPECT_TRUE(Done);
    TTestTable* Out = Open("COPY");
    EXPECT_EQ(C.Want, Ids(Out));
    Out->Last();
    EXPECT_EQ("note of " + TrimRight(Out->FieldByName("NAME")->AsString()), Out->FieldByName("NOTE")->AsString());
    Out->Free();
  }
  // Import: every record of the other table is appended here.
  auto Into = DriverTable("COPY");
  QXCheck(Into->SetActive(QXTrue));
  QXCheck(Into->BatchCopy("CUSTOMERS", Db, 0, 0, FieldMap, QXFalse, Done));
  int32_t Count = 0;
  QXCheck(Into->GetRecordCount(QXTrue, Count));
  EXPECT_EQ(13, Count);
  // A table that cannot be opened leaves Done false and fails.
  EXPECT_NE(0, T->BatchCopy("NOWHERE", Db, 0, 0, FieldMap, QXTrue, Done));
  EXPECT_FALSE(Done);
}

TEST_F(BDECase, TempAliasLivesInAFolderPrivateToTheUser) {
  const char* Old = std::getenv("XDG_RUNTIME_DIR");
  std::string Saved = Old ? Old : "";
  setenv("XDG_RUNTIME_DIR", Db.c_str(), 1);
  std::string Folder = PrivateTempFolder();
  EXPECT_EQ(Db + "/quorvex-temp-" + std::to_string(getuid()), Folder);
  struct stat St {};
  ASSERT_EQ(0, lstat(Folder.c_str(), &St));
  EXPECT_EQ(0700u, St.st_mode & 0777);
  // A folder others could enter is closed; a link in its place is refused.
  chmod(Folder.c_str(), 0755);
  PrivateTempFolder();
  ASSERT_EQ(0, lstat(Folder.c_str(), &St));
  EXPECT_EQ(0700u, St.st_mode & 0777);
  rmdir(Folder.c_str());
  ASSERT_EQ(0, mkdir((Db + "/elsewhere").c_str(), 0777));
  ASSERT_EQ(0, symlink((Db + "/elsewhere").c_str(), Folder.c_str()));
  EXPECT_THROW(PrivateTempFolder(), Exception);
  unlink(Folder.c_str());
  // The server's TEMP alias names the private folder.
  ::Session()->Config().Load();
  FreeDatabaseManagers();
  std::string Path;
  QXCheck(Server()->GetDatabasePath("TEMP", Path));
  EXPECT_EQ(Folder + "/", Path);
  if (Old)
    setenv("XDG_RUNTIME_DIR", Saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

TEST_F(BDECase, CachedModeTwoWritesADBaseTableThroughGeneratedStatements) {
  CreateCustomers();
  TTestTable* D = Open("CUSTOMERS");
  Fill(D, {{1, "a"}, {2, "b"}});
  D->Close();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->SetCachedUpdateMode(2));
  QXCheck(T->SetGenerateUpdateSQL(QXTrue));
  QXCheck(T->SetActive(QXTrue));
  QXCheck(T->DeleteRecord());
  TQXBool16 Pending = 0;
  QXCheck(T->UpdatesPending(Pending));
  EXPECT_TRUE(Pending);
  QXCheck(T->ApplyUpdates());
  QXCheck(T->CommitUpdates());
  QXCheck(T->SetActive(QXFalse));
  TTestTable* After = Open("CUSTOMERS");
  EXPECT_EQ(std::vector<int>({2}), Ids(After));
}

TEST_F(BDECase, IndexFieldsEngineInfoAndTheProductionIndexFlag) {
  CreateCustomers();
  auto T = DriverTable("CUSTOMERS");
  QXCheck(T->AddIndex("BOTH", "ID;NAME", QXFalse, QXFalse, QXFalse));
  QXCheck(T->AddIndex("UPNAME", "UPPER(NAME)", QXFalse, QXFalse, QXTrue));
  TTestTable* D = Open("CUSTOMERS");
  struct Case {
    const char* Index;
    std::vector<std::string> Fields;
  } Cases[] = {{"NAME", {"NAME"}}, {"BOTH", {"ID", "NAME"}}, {"UPNAME", {}}, {"NONE", {}}};
  for (const Case& C : Cases) {
    std::vector<std::string> L{"stale"};
    GetIndexFieldNames(D, C.Index, L);
    EXPECT_EQ(C.Fields, L) << C.Index;
  }
  D->Close();

  std::string Info;
  QXCheck(Server()->GetEngineInfo(Info));
  EXPECT_TRUE(std::regex_match(Info, std::regex("[^\r\n]+\r\nVersion: \\d+\\.\\d\\d\r\nDate: \\d\\d/\\d\\d/\\d{4}\r\n"
                                                "Time: \\d\\d:\\d\\d:\\d\\d")))
      << Info;

  // The flag without its .mdx: found, and repaired on request.
  std::string Mdx = Db + "/CUSTOMERS.mdx";
  ASSERT_TRUE(FileExists(Mdx));
  TQXBool16 Missing = QXTrue;
  QXCheck(T->CheckProductionIndex(QXFalse, Missing));
  EXPECT_FALSE(Missing);
  DeleteFile(Mdx);
  QXCheck(T->CheckProductionIndex(QXFalse, Missing));
  EXPECT_TRUE(Missing);
  QXCheck(T->CheckProductionIndex(QXTrue, Missing));
  QXCheck(T->CheckProductionIndex(QXFalse, Missing));
  EXPECT_FALSE(Missing);
  QXCheck(T->SetActive(QXTrue));
  TQXBool16 Empty = 0;
  QXCheck(T->IsEmpty(Empty));
  EXPECT_TRUE(Empty);
}

TEST_F(BDECase, EditingLocksTheRecordUntilPostOrCancel) {
  CreateCustomers();
  TTestTable* A = Open("CUSTOMERS");
  Fill(A, {{1, "a"}, {2, "b"}});
  TTestTable* B = Open("CUSTOMERS");
  A->First();
  B->First();
  A->Edit();
  EXPECT_THROW(B->Edit(), Exception);
  EXPECT_EQ(dsBrowse, B->State());
  A->FieldByName("NAME")->SetAsString("first");
  A->Post();
  B->Edit();
  B->FieldByName("NAME")->SetAsString("second");
  EXPECT_THROW(A->Edit(), Exception);
  B->Cancel();
  A->Edit();
  A->Cancel();
  B->Next();
  B->Edit(); // another record stays free while A stands on the first
  B->Post();
}

// Another process waiting for the record's lock gets it only after the edit is
// written: it sees the posted record, and its own change is not overwritten.
TEST_F(BDECase, PostWritesTheRecordBeforeItsLockGoes) {
  CreateCustomers();
  TTestTable* A = Open("CUSTOMERS");
  Fill(A, {{1, "a"}, {2, "b"}});
  A->First();
  A->Edit();
  A->FieldByName("NAME")->SetAsString("posted");
  pid_t Other = fork();
  ASSERT_GE(Other, 0);
  if (Other == 0) {
    dbase::TDbfTable T;
    T.Open(Db + "/CUSTOMERS.dbf");
    if (!T.LockRecord(1, 10000)) _exit(3);
    std::string R;
    T.ReadRecord(1, R);
    bool SawPost = T.GetFieldText(R, T.FieldIndex("NAME")) == "posted";
    T.SetFieldText(R, T.FieldIndex("PRICE"), "99.5");
    T.Update(1, R);
    T.UnlockRecord(1);
    _exit(SawPost ? 0 : 2);
  }
  // The moment our lock goes, the other process makes its change in full.
  int Status = -1;
  SetBDEUnlockObserver([&] {
    if (Other > 0 && waitpid(Other, &Status, 0) == Other) Other = 0;
  });
  A->Post();
  SetBDEUnlockObserver(nullptr);
  if (Other > 0) ASSERT_EQ(Other, waitpid(Other, &Status, 0));
  ASSERT_TRUE(WIFEXITED(Status)) << Status;
  EXPECT_EQ(0, WEXITSTATUS(Status)) << "2: the other process read the record before the post";
  dbase::TDbfTable T;
  T.Open(Db + "/CUSTOMERS.dbf");
  std::string R;
  T.ReadRecord(1, R);
  EXPECT_EQ("posted", T.GetFieldText(R, T.FieldIndex("NAME")));
  EXPECT_EQ("99.50", T.GetFieldText(R, T.FieldIndex("PRICE"))) << "the other process's change was lost";
}

// A write that fails raises its own error and still leaves the record free.
TEST_F(BDECase, FailedPostRaisesTheWriteErrorAndFreesTheRecord) {
  CreateCustomers();
  TTestTable* A = Open("CUSTOMERS");
  Fill(A, {{1, "a"}});
  A->First();
  A->Edit();
  A->FieldByName("ID")->SetAsInteger(1234567); // wider than N(5)
  try {
    A->Post();
    ADD_FAILURE() << "the post passed";
  } catch (const Exception& E) { EXPECT_NE(std::string(E.what()).find("does not fit"), std::string::npos) << E.what(); }
  EXPECT_EQ(dsEdit, A->State());
  dbase::TDbfTable Other;
  Other.Open(Db + "/CUSTOMERS.dbf");
  EXPECT_TRUE(Other.LockRecord(1, 0));
  Other.UnlockRecord(1);
  A->Cancel();
  std::string R;
  Other.ReadRecord(1, R);
  EXPECT_EQ("1", Other.GetFieldText(R, Other.FieldIndex("ID")));
}

TEST_F(BDECase, BookmarksOfATableOpenedEmptyFindTheirRecords) {
  CreateCustomers();
  TTestTable* T = Open("CUSTOMERS");
  Fill(T, {{1, "a"}, {2, "b"}, {3, "c"}});
  T->First();
  T->Next();
  TBookmark Second = T->GetBookmark();
  T->Last();
  TBookmark Third = T->GetBookmark();
  EXPECT_TRUE(T->BookmarkValid(Second));
  EXPECT_LT(T->CompareBookmarks(Second, Third), 0);
  T->GotoBookmark(Second);
  EXPECT_EQ(2, T->FieldByName("ID")->AsInteger());
  T->GotoBookmark(Third);
  EXPECT_EQ(3, T->FieldByName("ID")->AsInteger());
}
