// The table data set on DBF files: indexes, ranges, seeks, locks, table-level
// operations under rights, copies, appends and totals.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "data/qxtable.h"
#include "datatestutil.h"
#include "db/fields.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "ui/forms.h"

#include <QCoreApplication>
#include <QTimer>

using namespace qxdatatest;

namespace {

class TableCase : public DataSetCase {
 protected:
  void AddTag(const std::string& Table, const std::string& Name, const std::string& Expression) {
    std::unique_ptr<TTable> T(new TTable(nullptr));
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    T->SetExclusive(true);
    T->Open();
    dbase::TDbfTagDef Tag;
    Tag.Name = Name;
    Tag.Expression = Expression;
    T->Dbf().AddIndex(Tag);
    T->Close();
  }
  // ORDERS with tags NAME and OWNER+NAME (key widths 3 and 10).
  void MakeIndexedOrders(const std::vector<TOrderRow>& Rows = DefaultOrders()) {
    MakeOrders("ORDERS", Rows);
    AddTag("ORDERS", "NAME", "NAME");
    AddTag("ORDERS", "OWNNAME", "OWNER+NAME");
  }
  TQXTable* Open(const std::string& Table, const std::string& Index = "", const std::string& Name = "") {
    auto* T = NewObject<TQXTable>(Form);
    if (!Name.empty()) T->SetName(Name);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    if (!T->Active()) T->Open();
    if (!Index.empty()) T->SetIndexName(Index);
    return T;
  }
  int Id(TQXDataset* T) { return T->FieldByName("ID")->AsInteger(); }
};

using TableDbf = TableCase;
using TableBde = TableCase;
using TableTestServer = TableCase;

TEST_P(TableDbf, SeeksFindPrefixesAndFallOnTheEndOfFile) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS");
  EXPECT_THROW(T->SeekKey("br"), Exception); // no index yet
  T->SetIndexName("NAME");
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 2, 3, 4, 5}));

  EXPECT_TRUE(T->SeekKey("ch"));
  EXPECT_EQ(Id(T), 3);
  EXPECT_FALSE(T->SeekKey("zz"));
  EXPECT_TRUE(T->IsAtEnd());
  T->Edit(); // an unforced change on the end-of-file position does nothing
  EXPECT_EQ(T->State(), dsBrowse);

  T->Last();
  EXPECT_FALSE(T->SeekKey(""));
  EXPECT_EQ(Id(T), 1);

  EXPECT_TRUE(T->SoftSeekKey("c"));
  EXPECT_EQ(Id(T), 3);
  EXPECT_TRUE(T->SoftSeekKey("cz"));
  EXPECT_EQ(Id(T), 4);
  EXPECT_TRUE(T->SoftSeekKey(""));
  EXPECT_FALSE(T->SoftSeekKey("zz"));
  EXPECT_TRUE(T->IsAtEnd());

  // An exact search wants the whole key; "che" is only a prefix of "cheese".
  EXPECT_FALSE(T->FindKey("che"));
  EXPECT_TRUE(T->IsAtEnd());
  EXPECT_TRUE(T->FindKey("cheese"));
  EXPECT_EQ(Id(T), 3);
}

// Switching the order keeps the record window as wide as its users asked for;
// a seek then fills no rows beyond it.
TEST_P(TableDbf, ChangingTheOrderKeepsTheRecordWindow) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS");
  int Window = T->BufferCount();
  for (const char* Index : {"NAME", "OWNNAME", "NAME", ""}) {
    T->SetIndexName(Index);
    EXPECT_EQ(T->BufferCount(), Window) << Index;
  }
  T->SetIndexName("NAME");
  EXPECT_TRUE(T->SeekKey("ch"));
  EXPECT_EQ(Id(T), 3);
}

TEST_P(TableDbf, RangesCutTheKeyByFieldWidthAndPadTheHighEnd) {
  MakeIndexedOrders({{1, "apple", 1, 1, "AAA"},
                     {2, "bread", 1, 1, "AAB"},
                     {3, "cheese", 1, 1, "AAA"},
                     {4, "apricot", 1, 1, "AAA"},
                     {5, "eggs", 1, 1, "BBB"}});
  TQXTable* T = Open("ORDERS");
  EXPECT_THROW(T->SetTableWhile("AAA", "AAA"), Exception);
  T->SetIndexName("OWNNAME");
  T->SetTableWhile("AAAap", "AAAap");
  // Key fields of widths 3 and 10: "AAA" and "ap" for each bound, then the fill character.
  if (!IsBde()) {
    EXPECT_EQ(DriverLog().RangeLow, "AAA\r\nap\r\n");
    EXPECT_EQ(DriverLog().RangeHigh, "AAA\r\nap\r\n");
    EXPECT_EQ(DriverLog().RangePad, "\xC3\xBF"); // character 255 in UTF-8
  }
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 4}));
  EXPECT_EQ(T->GetWhile(1), "AAAap");
  EXPECT_EQ(T->GetWhile(3), "");

  T->SetTableWhile("AA", "AA"); // one short piece: every owner starting AA
  if (!IsBde()) EXPECT_EQ(DriverLog().RangeLow, "AA\r\n");
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 4, 3, 2}));

  T->SetUseSysWhileChar(false);
  EXPECT_THROW(T->SetWhileChar(256), Exception);
  EXPECT_THROW(T->SetWhileChar(-1), Exception);
  // The table's own fill character ends the range: "AAAa" + "o" lies before "AAAap...", "AAAa" + "q" after it.
  T->SetWhileChar('o');
  T->SetTableWhile("AAAa", "AAAa");
  EXPECT_TRUE(Ids(T).empty());
  T->SetWhileChar('q');
  T->SetTableWhile("AAAa", "AAAa");
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 4}));

  // Saved and restored with the filter state.
  T->SaveFilterState();
  T->ClearTableRange(true);
  EXPECT_EQ(Ids(T).size(), 5u);
  T->RestoreFilterState();
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 4}));

  // A new index clears the range and stands on the first record of the new order.
  T->SetIndexName("NAME");
  EXPECT_EQ(T->GetWhile(1), "");
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 4, 2, 3, 5}));
}

TEST_P(TableDbf, IndexOrderTagsAndKeys) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS");
  int Changes = 0;
  T->OnIndexChange = [&](TObject*) { ++Changes; };
  EXPECT_EQ(GetIndexTag(T, 0), "");
  EXPECT_EQ(T->GetIndexOrder(), 0);
  TStringList Names;
  GetTableIndexNames(T, &Names);
  EXPECT_EQ(Names.Text(), "NAME\r\nOWNNAME\r\n");
  T->SetIndexOrder(2);
  EXPECT_EQ(T->IndexName(), "OWNNAME");
  EXPECT_EQ(T->GetIndexOrder(), 2);
  EXPECT_EQ(T->GetIndexKey(0), "OWNER+NAME");
  EXPECT_EQ(T->GetIndexKey(1), "NAME");
  EXPECT_EQ(T->GetIndexKey(3), "");
  EXPECT_EQ(GetIndexTag(T, 1), "NAME");
  EXPECT_EQ(GetIndexTag(T, 3), "");
  EXPECT_TRUE(T->GetIsIndexField(T->FieldByName("OWNER")));
  EXPECT_FALSE(T->GetIsIndexField(T->FieldByName("ID")));

  std::vector<std::string> Shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& R) {
    Shown.push_back(R.text);
    return qxfw::TDialogAnswer{};
  });
  T->SetIndexOrder(3);
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_EQ(Shown, (std::vector<std::string>{"Invalid Index Order!"}));
  EXPECT_EQ(T->IndexName(), "OWNNAME");

  int Before = Changes;
  T->SetIndexName("OWNNAME"); // the same name is still announced
  EXPECT_EQ(Changes, Before + 1);
  T->SetIndexOrder(0);
  EXPECT_EQ(T->IndexName(), "");
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 2, 3, 4, 5}));
}

// A table named by its path without a database name knows its indexes too
// (through the engine driver; the tests' own driver opens only tables of a
// named database).
TEST_P(TableBde, ATableWithoutADatabaseNameKnowsItsIndexes) {
  MakeIndexedOrders();
  auto* T = NewObject<TQXTable>(Form);
  T->SetDataSetType(ServerName());
  T->SetTableName(Db + "/ORDERS");
  T->Open();
  ASSERT_TRUE(T->Active());
  EXPECT_EQ(T->DatabaseName(), "");
  ASSERT_EQ(T->IndexDefs()->Count(), 2);
  T->SetIndexName("OWNNAME");
  EXPECT_EQ(T->GetIndexKey(0), "OWNER+NAME");
  EXPECT_TRUE(T->GetIsIndexField(T->FieldByName("OWNER")));
}

// A record inserted into a table without an index stands at its end: the top
// is still the first record, in the data set and in the file.
TEST_P(TableDbf, AnInsertedRecordOfAnUnindexedTableGoesToTheEnd) {
  MakeOrders("ORDERS", DefaultOrders());
  TQXTable* T = Open("ORDERS");
  T->First();
  T->Insert(); // before the first record
  T->FieldByName("ID")->SetAsInteger(8);
  T->FieldByName("NAME")->SetAsString("date");
  T->Post();
  T->First();
  EXPECT_EQ(Id(T), 1) << "the top is the file's first record";
  T->Next();
  T->Insert();
  T->FieldByName("ID")->SetAsInteger(9);
  T->FieldByName("NAME")->SetAsString("fig");
  T->Post();
  EXPECT_EQ(Id(T), 9);
  T->First();
  EXPECT_EQ(Id(T), 1);
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 2, 3, 4, 5, 8, 9}));
  EXPECT_EQ(StoredIds("ORDERS"), (std::vector<int>{1, 2, 3, 4, 5, 8, 9}));
  T->Last();
  EXPECT_EQ(Id(T), 9);
}

// Locks between two holders of the same file, through the engine driver.
TEST_P(TableBde, LockWaitsLastTheTimeOutAndKeepEventsRunning) {
  MakeOrders("ORDERS");
  TQXTable* T = Open("ORDERS");
  using Clock = std::chrono::steady_clock;
  dbase::TDbfTable Other;
  Other.Open(Db + "/ORDERS");
  ASSERT_TRUE(Other.LockTable(0));

  EXPECT_FALSE(T->LockTable(0));
  auto Start = Clock::now();
  EXPECT_FALSE(T->LockTable(1));
  auto Ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start).count();
  EXPECT_GE(Ms, 1000);
  EXPECT_LT(Ms, 4000);

  // The application's events are handled while the wait lasts: here one of them ends the other holder's lock.
  static int Argc = 1;
  static char Arg0[] = "data_tests";
  static char* Argv[] = {Arg0, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(Argc, Argv);
  InitApplication();
  bool Fired = false;
  QTimer::singleShot(300, [&] {
    Fired = true;
    Other.UnlockTable();
  });
  EXPECT_TRUE(T->LockTable(5));
  EXPECT_TRUE(Fired);
  T->UnlockAll();

  ASSERT_TRUE(Other.LockRecord(1, 0));
  T->First();
  EXPECT_FALSE(T->LockRecord(0));
  T->Next();
  EXPECT_TRUE(T->LockRecord(0));
  T->UnlockAll();
  T->Close();
  EXPECT_FALSE(T->LockTable(0)); // closed: no lock
}

TEST_P(TableDbf, TableWritesNeedTheRightToChangeTheTable) {
  MakeOrders("ORDERS");
  TQXTable* T = Open("ORDERS");
  T->First();
  T->Delete();
  Users.User = "U1";
  for (int Level : {2, 3, 4}) {
    SCOPED_TRACE(Level);
    Users.Levels["ORDERS"] = Level;
    EXPECT_THROW(T->Zap(), Exception);
    EXPECT_THROW(T->Pack(), Exception);
    EXPECT_THROW(T->AddIndex("NAME", "NAME", false, false, false), Exception);
    EXPECT_THROW(T->DeleteIndex("NAME"), Exception);
    EXPECT_EQ(StoredIds("ORDERS"), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_TRUE(T->Active());
  }
  Users.Levels["ORDERS"] = 1;
  T->Pack();
  EXPECT_TRUE(T->Active());
  EXPECT_FALSE(T->GetExclusive());
  {
    dbase::TDbfTable Raw;
    Raw.Open(Db + "/ORDERS");
    EXPECT_EQ(Raw.RecordCount(), 4u); // the deleted record is gone from the file
  }
  T->AddIndex("NAME", "NAME", false, false, true);
  EXPECT_EQ(T->IndexName(), "NAME");
  EXPECT_TRUE(T->Active());
  EXPECT_FALSE(T->GetExclusive());
  EXPECT_TRUE(T->SeekKey("eg"));
  EXPECT_EQ(Id(T), 5);
  T->DeleteIndex("NAME");
  EXPECT_EQ(T->IndexName(), "");
  EXPECT_EQ(T->IndexDefs()->Count(), 0);
  T->Zap();
  EXPECT_TRUE(T->Active());
  EXPECT_TRUE(T->IsEmpty());
}

// Opened, the table stands on its first record: at the beginning, and at the end
// too when it holds no record.
TEST_P(TableDbf, AnOpenedTableStandsAtTheBeginning) {
  MakeOrders("ORDERS");
  MakeOrders("NONE", {});
  TQXTable* T = Open("ORDERS");
  EXPECT_TRUE(T->Bof());
  EXPECT_FALSE(T->Eof());
  EXPECT_EQ(Id(T), 1);
  T->Next();
  EXPECT_FALSE(T->Bof());
  T->Close();
  T->Open();
  EXPECT_TRUE(T->Bof());
  TQXTable* E = Open("NONE");
  EXPECT_TRUE(E->Bof());
  EXPECT_TRUE(E->Eof());
}

// The same on a table of an SQL database.
TEST_P(TableTestServer, AnOpenedSQLTableStandsAtTheBeginning) {
  MakeOrders("ORDERS");
  MakeOrders("NONE", {});
  SetSQLDatabase(Db, true);
  TQXTable* T = Open("ORDERS");
  ASSERT_TRUE(T->IsSQLBased());
  EXPECT_TRUE(T->Bof());
  EXPECT_FALSE(T->Eof());
  T->Next();
  EXPECT_FALSE(T->Bof());
  TQXTable* E = Open("NONE");
  EXPECT_TRUE(E->Bof());
  EXPECT_TRUE(E->Eof());
  SetSQLDatabase(Db, false);
}

// Only the test server can answer a folder as an SQL database.
TEST_P(TableTestServer, PackLeavesSQLTablesAloneAndZapEmptiesThem) {
  MakeOrders("ORDERS");
  TQXTable* T = Open("ORDERS");
  T->First();
  T->Delete();
  SetSQLDatabase(Db, true);
  T->Pack();
  {
    dbase::TDbfTable Raw;
    Raw.Open(Db + "/ORDERS");
    EXPECT_EQ(Raw.RecordCount(), 5u); // the deleted record is still in the file
  }
  T->Zap();
  EXPECT_TRUE(T->IsEmpty());
  SetSQLDatabase(Db, false);
}

TEST_P(TableDbf, LocateInCopyLeavesTheTableWhereItStands) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS", "NAME");
  Lang.On("QTY*2", [](TQXDataset* C) { return TQXLangResult{'N', IntToStr(C->FieldByName("QTY")->AsInteger() * 2)}; });
  T->Last();
  char Letter = 0;
  std::string Text;
  EXPECT_TRUE(T->LocateInCopy(0, "cheese", Letter, Text, "QTY*2"));
  EXPECT_EQ(Letter, 'N');
  EXPECT_EQ(Text, "10");
  EXPECT_EQ(Id(T), 5);
  EXPECT_FALSE(T->LocateInCopy(0, "nothing", Letter, Text, ""));
  EXPECT_EQ(Letter, 'U');
  EXPECT_EQ(Text, "");
  EXPECT_EQ(Id(T), 5);
}

// The expression runs with the copy as its form's current data set, a data set the form has
// heard of (so field names reach it) and that names the table it stands for; the table keeps
// its position and its unposted edit.
TEST_P(TableDbf, LocateInCopyRunsTheExpressionOnACopyTheFormKnows) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS", "NAME");
  const std::vector<TQXDataset*> Before = Form->Announced;
  TQXDataset* Current = nullptr;
  bool Announced = false;
  TQXTable* StandsFor = nullptr;
  Lang.On("QTY", [&](TQXDataset* C) {
    Current = Form->Current;
    Announced = std::find(Form->Announced.begin(), Form->Announced.end(), C) != Form->Announced.end();
    if (auto* Copy = dynamic_cast<TQXTable*>(C)) StandsFor = Copy->CopyOf();
    return TQXLangResult{'N', IntToStr(C->FieldByName("QTY")->AsInteger())};
  });
  T->First();
  T->Edit();
  T->FieldByName("QTY")->SetAsInteger(99);
  char Letter = 0;
  std::string Text;
  EXPECT_TRUE(T->LocateInCopy(0, "cheese", Letter, Text, "QTY"));
  EXPECT_EQ(Text, "5");
  ASSERT_NE(Current, nullptr);
  EXPECT_NE(Current, T);
  EXPECT_TRUE(Announced);
  EXPECT_EQ(StandsFor, T);
  EXPECT_EQ(T->CopyOf(), nullptr);
  EXPECT_EQ(Form->Announced, Before); // the copy is gone from its form
  EXPECT_EQ(T->State(), dsEdit);
  EXPECT_EQ(T->FieldByName("QTY")->AsInteger(), 99);
  EXPECT_EQ(Id(T), 1);
  T->Cancel();
}

TEST_P(TableDbf, StructureTextListsEveryField) {
  MakeOrders("ORDERS");
  TQXTable* T = Open("ORDERS");
  const std::string S = GetStructureText(T);
  EXPECT_EQ(S.substr(0, S.find("\r\n")), "ID,N," + IntToStr(T->Defs().GetItem(0)->Width) + ",0");
  EXPECT_NE(S.find("NAME,C,10,0\r\n"), std::string::npos);
  EXPECT_NE(S.find("OWNER,C,3,0\r\n"), std::string::npos);
  EXPECT_EQ(T->StructureLines()->Count(), 5);
}

// An appended record is posted at the table's end wherever the table stood;
// a post refused before the record is written leaves the table able to find
// its end again.
TEST_P(TableDbf, AnAppendIsPostedAtTheEndFromAnyPlace) {
  MakeIndexedOrders();
  TQXTable* T = Open("ORDERS");
  T->First();
  T->Append();
  T->FieldByName("ID")->SetAsInteger(6);
  T->FieldByName("NAME")->SetAsString("new");
  T->Post();
  EXPECT_EQ(Id(T), 6);
  EXPECT_EQ(T->RecNo(), 6);
  EXPECT_EQ(Ids(T), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  T->FieldByName("NAME")->SetRequired(true);
  T->First();
  T->Append();
  T->FieldByName("ID")->SetAsInteger(7);
  EXPECT_THROW(T->Post(), Exception);
  T->Cancel();
  T->FieldByName("NAME")->SetRequired(false);
  T->First();
  T->Last();
  EXPECT_EQ(Id(T), 6);
  T->Prior();
  EXPECT_EQ(Id(T), 5);
}

TEST_P(TableDbf, AppendFromCopiesShortRunsOneByOneAndLongRunsInABatch) {
  std::vector<TOrderRow> Rows;
  // ids 1-3 wanted, 4 not, 5-12 wanted, 13 not
  for (int I = 1; I <= 13; ++I) Rows.push_back({I, "n" + IntToStr(I), I, 1.0, I == 4 || I == 13 ? "NO" : "YES"});
  MakeOrders("SRC", Rows);
  MakeTable("DST",
            [](TFieldDefs* D) {
              D->Clear();
              D->Add("ID", ftInteger);
              D->Add("NAME", ftInteger); // another type: not copied
              D->Add("OWNER", ftString, 3);
            },
            {});
  TQXTable* Dst = Open("DST");
  Lang.On("OWNER='YES'", [](TQXDataset* C) { return Logical(Trim(C->FieldByName("OWNER")->AsString()) == "YES"); });
  AppendFromTable(Dst, ServerName(), Db, false, "OWNER='YES'", "SRC");
  EXPECT_EQ(Ids(Dst), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}));
  if (!IsBde()) {
    EXPECT_EQ(DriverLog().BatchCopies, 1);
    EXPECT_EQ(DriverLog().BatchRecords, 8);
  }
  Dst->First();
  EXPECT_TRUE(Dst->FieldByName("NAME")->IsNull());
  EXPECT_EQ(Trim(Dst->FieldByName("OWNER")->AsString()), "YES");

  // Without a condition everything goes through the driver at once.
  DriverLog() = {};
  AppendFromTableDefault(Dst, Db, "SRC", false);
  EXPECT_EQ(Dst->GetRecordCount(), 24);
  if (!IsBde()) {
    EXPECT_EQ(DriverLog().BatchCopies, 1);
    EXPECT_EQ(DriverLog().BatchRecords, 13);
  }
}

TEST_P(TableDbf, TotalsAddNumbersOfEqualKeys) {
  MakeOrders("ORDERS",
             {{1, "a", 1, 1.5, "AAA"}, {2, "b", 2, 2.0, "AAA"}, {3, "c", 4, 0.5, "BBB"}, {4, "d", 8, 1.0, "AAA"}});
  TQXTable* T = Open("ORDERS");
  Lang.On("OWNER", [](TQXDataset* C) { return TQXLangResult{'C', C->FieldByName("OWNER")->AsString()}; });
  TotalToTable(T, -1, Db, false, "OWNER", "TOT");
  TQXTable* Tot = Open("TOT");
  std::vector<std::string> Got;
  for (Tot->First(); !Tot->Eof(); Tot->Next())
    Got.push_back(Tot->FieldByName("OWNER")->AsString() + ":" + Tot->FieldByName("QTY")->AsString() + ":" +
                  Tot->FieldByName("PRICE")->AsString());
  // Keys change from record to record: AAA, BBB, then AAA again.
  EXPECT_EQ(Got, (std::vector<std::string>{"AAA:3:3.5", "BBB:4:0.5", "AAA:8:1"}));
  Tot->Close();

  TotalToTable(T, 0, Db, false, "OWNER", "TOT0");
  EXPECT_TRUE(StoredIds("TOT0").empty());
}

TEST_P(TableDbf, CopiesOfFiveAndSixRecordsAreReadByAnotherProgram) {
  MakeOrders("ORDERS", {{1, "a", 1, 1.5, "AAA"},
                        {2, "b", 2, 2, "B"},
                        {3, "c", 3, 3, "C"},
                        {4, "d", 4, 4, "D"},
                        {5, "e", 5, 5, "E"},
                        {6, "f", 6, 6, "F"},
                        {7, "g", 7, 7, "G"}});
  TQXTable* T = Open("ORDERS");
  for (int Count : {5, 6}) {
    SCOPED_TRACE(Count);
    T->First();
    const std::string Name = "COPY" + IntToStr(Count);
    T->CopyTo(Count, Db, Name);
    const std::string Out = RunShell(
        "/usr/bin/python3 -c \"import dbfread,sys\nfor r in dbfread.DBF(sys.argv[1]): "
        "print(r['ID'], r['NAME'], r['OWNER'])\" " +
        Db + "/" + Name + ".DBF 2>&1");
    std::string Want;
    for (int I = 1; I <= Count; ++I)
      Want += IntToStr(I) + " " + std::string(1, static_cast<char>('a' + I - 1)) + " " +
              (I == 1 ? "AAA" : std::string(1, static_cast<char>('A' + I - 1))) + "\n";
    EXPECT_EQ(Out, Want);
  }
}

TEST_P(TableDbf, TemporaryTablesCarryTheStationSuffix) {
  MakeOrders("ORDERS");
  TQXDataset::SetStationText("07");
  TQXTable* T = Open("ORDERS", "", "TEMPLIST07");
  EXPECT_EQ(T->Name(), "TEMPLIST"); // the component name loses the suffix
  T->CopyTo(-1, Db, "TEMPOUT");
  EXPECT_EQ(StoredIds("TEMPOUT07"), (std::vector<int>{1, 2, 3, 4, 5}));
  TQXDataset::SetStationText("01");
}

TEST_P(TableDbf, SwitchingToACopyAndBackHome) {
  MakeOrders("ORDERS");
  MakeOrders("OTHER", {{9, "zz", 1, 1, "Z"}});
  TQXTable* T = Open("ORDERS");
  T->CopyAndReopenAs(Db, "OTHER", false, "");
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(Ids(T), (std::vector<int>{9}));
  EXPECT_EQ(T->HomeValue(2), "ORDERS");
  EXPECT_THROW(T->CopyAndReopenAs(Db, "MISSING", false, ""), Exception);
  EXPECT_EQ(T->GetTableName(), "ORDERS");
}

TEST_P(TableDbf, AFormLoadedAgainReturnsToTheHomeTable) {
  MakeOrders("ORDERS");
  MakeOrders("OTHER", {{9, "zz", 1, 1, "Z"}});
  TQXTable* T = Open("ORDERS", "", "Orders");
  T->CopyAndReopenAs(Db, "OTHER", false, "");
  ASSERT_EQ(Ids(T), (std::vector<int>{9}));
  TMemoryStream S;
  WriteComponentToStream(&S, T);
  S.SetPosition(0);
  TStringStream Text;
  ObjectBinaryToText(&S, &Text);
  EXPECT_NE(Text.DataString().find("OrgValue"), std::string::npos);

  S.SetPosition(0);
  auto* Back = NewObject<TQXTable>(nullptr);
  ReadComponentFromStream(&S, Back);
  EXPECT_TRUE(SameText(Back->GetTableName(), "ORDERS"));
  EXPECT_TRUE(Back->Active());
  EXPECT_EQ(Ids(Back), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Back->HomeValue(2), "");
  Back->Free();
}

TEST_P(TableDbf, OpenModesDecideTheAutomaticOpen) {
  MakeOrders("ORDERS");
  struct {
    TQXOpenMode Mode;
    bool SQL, Opens;
  } Cases[] = {{omAllAuto, false, true}, {omStandardAuto, false, true}, {omStandardAuto, true, false},
               {omCSAuto, false, false}, {omManual, false, false},      {omClose, false, false}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(static_cast<int>(C.Mode));
    if (C.SQL && IsBde()) continue; // a folder is never an SQL database there
    SetSQLDatabase(Db, C.SQL);
    auto* T = NewObject<TQXTable>(Form);
    T->SetOpenMode(C.Mode);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName("ORDERS");
    EXPECT_EQ(T->Active(), C.Opens);
    T->Free();
  }
  SetSQLDatabase(Db, false);
}

// Read from a form image, the folder named before the table reaches the driver
// made for the table: the table opens there, not in the current folder.
TEST_P(TableDbf, AFormImageOpensItsTableInItsNamedFolder) {
  MakeOrders("ORDERS");
  const std::string Text =
      "object Orders: TQXTable\n  DatabaseName = '" + Db + "'\n  TableName = 'ORDERS'\n  Active = True\nend\n";
  TStringStream In(Text), Image("");
  ObjectTextToBinary(&In, &Image);
  Image.SetPosition(0);
  auto* T = NewObject<TQXTable>(Form);
  ReadComponentFromStream(&Image, T);
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(T->RecordCount(), int(DefaultOrders().size()));
}

INSTANTIATE_TEST_SUITE_P(Dbf, TableDbf, ::testing::Values("dbf", "bde"));
INSTANTIATE_TEST_SUITE_P(Dbf, TableBde, ::testing::Values("bde"));
INSTANTIATE_TEST_SUITE_P(Dbf, TableTestServer, ::testing::Values("dbf"));

} // namespace
