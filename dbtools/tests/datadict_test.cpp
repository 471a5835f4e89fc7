// The data dictionary: its record, table keys, lookups with their fallbacks,
// SyncTable over a real table, the project store and the copy of one database.
#include <gtest/gtest.h>

#include "dbtoolstest.h"
#include "dbtools/datadict.h"
#include "host/qxsysapi.h"
#include "qxfw/qxstreams.h"

using namespace dbtoolstest;
using qxfw::StreamWriteInteger;
using qxfw::StreamWriteString;

namespace {

std::string Bytes(TMemoryStream& S) {
  std::string B(static_cast<size_t>(S.Size()), '\0');
  S.SetPosition(0);
  S.Read(B.data(), static_cast<int32_t>(B.size()));
  return B;
}

void WriteEntry(TStream* S, const std::string& Name, const std::vector<std::string>& Values) {
  StreamWriteString(S, Name);
  StreamWriteInteger(S, static_cast<int32_t>(Values.size()));
  for (const std::string& V : Values) StreamWriteString(S, V);
}

std::vector<std::string> Field(const std::string& Alias) { return {Alias, "", "", "", "", "", "False", ""}; }

// A record written value by value: databases SHOP (tables ORDERS, ITEMS) and "" (a default table).
void WriteSample(TStream* S) {
  StreamWriteInteger(S, 2);
  StreamWriteString(S, "SHOP");
  StreamWriteInteger(S, 2);
  StreamWriteString(S, "ORDERS");
  StreamWriteInteger(S, 4);
  WriteEntry(S, TableSettingName, {"Orders", "", "", "", "", "", "False", "2026-01-02\nchecked"});
  WriteEntry(S, "QTY", {"Quantity", "999", "1", "QTY>0", "Must be positive", "How many", "True", "note"});
  WriteEntry(S, "QTY", {"Quantity index"});
  WriteEntry(S, "PRICE", Field(""));
  StreamWriteString(S, "ITEMS");
  StreamWriteInteger(S, 2);
  WriteEntry(S, TableSettingName, Field(""));
  WriteEntry(S, "PRICE", Field("Unit price"));
  StreamWriteString(S, "");
  StreamWriteInteger(S, 1);
  StreamWriteString(S, "");
  StreamWriteInteger(S, 2);
  WriteEntry(S, TableSettingName, Field("Any table"));
  WriteEntry(S, "NOTE", Field("Remark"));
}

class DictionaryCase : public DbToolsCase {
 protected:
  void SetUp() override {
    DbToolsCase::SetUp();
    FreeDataDictionary();
    TMemoryStream S;
    WriteSample(&S);
    S.SetPosition(0);
    GetDataDictionary()->LoadFromStream(&S);
  }
  void TearDown() override {
    FreeDataDictionary();
    DbToolsCase::TearDown();
  }
};

std::vector<std::string> Lines(TStrings* L) {
  std::vector<std::string> Out;
  for (int I = 0; I < L->Count(); ++I) Out.push_back(L->Strings(I));
  return Out;
}

} // namespace

TEST(DictionaryRecord, RoundTripsByteForByte) {
  TMemoryStream In;
  WriteSample(&In);
  TQXDataDictionary D;
  In.SetPosition(0);
  D.LoadFromStream(&In);
  TMemoryStream Out;
  D.SaveToStream(&Out);
  EXPECT_EQ(Bytes(In), Bytes(Out));
  // The field and the index entry of one name live side by side.
  TQXDictField* F = D.FindItem("SHOP", "ORDERS", "QTY", false, false, false);
  TQXDictField* I = D.FindItem("SHOP", "ORDERS", "QTY", false, true, false);
  ASSERT_TRUE(F && I);
  EXPECT_EQ("Quantity", GetDictValue(F, 0));
  EXPECT_TRUE(IsDictCE(F));
  EXPECT_EQ("Quantity index", GetDictValue(I, 0));
  EXPECT_EQ("", GetDictValue(I, 7)); // outside an index entry's values
}

TEST(DictionaryRecord, TableSettingIsAddedOrMovedToTheFirstLine) {
  TMemoryStream S;
  StreamWriteInteger(&S, 1);
  StreamWriteString(&S, "DB");
  StreamWriteInteger(&S, 2);
  StreamWriteString(&S, "A");
  StreamWriteInteger(&S, 1);
  WriteEntry(&S, "X", Field("x"));
  StreamWriteString(&S, "B");
  StreamWriteInteger(&S, 4);
  WriteEntry(&S, "X", Field("x"));
  WriteEntry(&S, "Y", Field("y"));
  WriteEntry(&S, "Z", Field("z"));
  WriteEntry(&S, TableSettingName, Field("Table B"));
  S.SetPosition(0);
  TQXDataDictionary D;
  D.LoadFromStream(&S);
  TQXDictTable* A = D.FindTable("DB", "A", false, false);
  TQXDictTable* B = D.FindTable("DB", "B", false, false);
  ASSERT_TRUE(A && B);
  EXPECT_EQ((std::vector<std::string>{TableSettingName, "X"}), Lines(A));
  EXPECT_EQ((std::vector<std::string>{TableSettingName, "X", "Y", "Z"}), Lines(B));
  EXPECT_EQ("Table B", GetDictValue(B->TableSetting, 0));
  EXPECT_EQ("False", GetDictValue(A->TableSetting, 6));
  // A record that ends early raises; a new table has only its setting line.
  TMemoryStream Short;
  StreamWriteInteger(&Short, 3);
  StreamWriteString(&Short, "DB");
  Short.SetPosition(0);
  EXPECT_THROW(D.LoadFromStream(&Short), Exception);
  TQXDictTable* New = D.GetOrAddTable("NEW", "T", false);
  EXPECT_EQ(1, New->Count());
  EXPECT_EQ(8, New->TableSetting->Count());
}

TEST(DictionaryRecord, TableKeys) {
  struct Case {
    const char* Name;
    bool SQL;
    const char* Key;
  } Cases[] = {{"dbo.ORDERS", true, "ORDERS"}, {"C:\\DATA\\ORDERS.DBF", false, "ORDERS"},
               {"ORD.2024.DBF", false, "ORD"}, {"/data/Items.dbf", false, "Items"},
               {"ORDERS", true, "ORDERS"},     {"C:ORDERS.DBF", false, "ORDERS"}};
  for (const Case& C : Cases) EXPECT_EQ(C.Key, DictTableKey(C.Name, C.SQL)) << C.Name;
}

TEST_F(DictionaryCase, LookupsAndTheirFallbacks) {
  // The table key makes the file name match; the alias is trimmed, the default is the name.
  EXPECT_EQ("Orders", GetDictTableAlias("SHOP", "/x/ORDERS.DBF", false));
  // The empty-named database stands for unknown databases, its empty-named table for unknown tables.
  EXPECT_EQ("", GetDictTableAlias("SHOP", "OTHER.DBF", false));
  EXPECT_EQ("Any table", GetDictTableAlias("NOWHERE", "OTHER.DBF", false));
  EXPECT_EQ("Quantity", GetDictFieldAlias("SHOP", "ORDERS", "qty", false));
  EXPECT_EQ("NAME", GetDictFieldAlias("SHOP", "ORDERS", " NAME ", false));
  EXPECT_EQ("", GetDictFieldAliasOnly("SHOP", "ORDERS", "NAME", false));
  // A named table never widens the search: ORDERS' PRICE has no alias, ITEMS' has.
  EXPECT_EQ("", GetDictFieldAliasOnly("SHOP", "ORDERS", "PRICE", false));
  EXPECT_EQ(nullptr, FindDictItemWithFallback("SHOP", "ORDERS", "NOTE", false, false));
  // An empty table name searches the database's tables, then the other databases.
  TQXDictField* P = FindDictItemWithFallback("SHOP", "", "PRICE", false, false);
  ASSERT_NE(nullptr, P);
  EXPECT_EQ("Unit price", GetDictValue(P, 0));
  EXPECT_EQ("Remark", GetDictItemAlias("SHOP", "", "NOTE", false, false, false));
  EXPECT_EQ("Quantity index", GetDictIndexAlias("OTHER", "", "QTY", false));
  EXPECT_EQ("Quantity", GetDictFieldAlias("OTHER", "", "QTY", false));
  EXPECT_EQ("", GetDictIndexAliasOnly("SHOP", "ORDERS", "PRICE", false));

  // Setting aliases: blank names change nothing; an index alias leaves the field alone.
  TMemoryStream Before, After;
  GetDataDictionary()->SaveToStream(&Before);
  SetDictFieldAlias("SHOP", "ORDERS", "  ", "x", false);
  SetDictTableAlias(" ", "ORDERS", "x", false);
  GetDataDictionary()->SaveToStream(&After);
  EXPECT_EQ(Bytes(Before), Bytes(After));
  SetDictIndexAlias(" SHOP ", "ORDERS", "PRICE", "By price", false);
  SetDictFieldAlias("SHOP", "NEWTAB.DBF", "CITY", " City ", false);
  EXPECT_EQ("By price", GetDictIndexAliasOnly("SHOP", "ORDERS", "PRICE", false));
  EXPECT_EQ("", GetDictFieldAliasOnly("SHOP", "ORDERS", "PRICE", false));
  EXPECT_EQ(" City ", GetDictValue(FindDictItem("SHOP", "NEWTAB", "CITY", false, false), 0));
  EXPECT_EQ("City", GetDictFieldAlias("SHOP", "NEWTAB", "CITY", false));
}

TEST_F(DictionaryCase, TheSystemApiObjectSetsCaptionsInTheLoadedDictionary) {
  qxhost::TQX20Api* Api = qxhost::GetQX20Api();
  Api->SetDictTableCaption(" SALES ", "C:\\DATA\\PARTS.DBF", "Parts list", false);
  Api->SetDictFieldCaption("SALES", "PARTS", "PNO", "Part number", false);
  Api->SetDictIndexCaption("SALES", "PARTS", "BYNO", "By number", false);
  EXPECT_EQ(GetDictTableAlias("SALES", "PARTS", false), "Parts list");
  EXPECT_EQ(GetDictFieldAliasOnly("SALES", "PARTS", "PNO", false), "Part number");
  EXPECT_EQ(GetDictIndexAliasOnly("SALES", "PARTS", "BYNO", false), "By number");
  // Saved through the API object, the caption is in the project's record.
  Api->SaveDataDictToFile();
  ReloadDataDictionary("");
  EXPECT_EQ(GetDictFieldAliasOnly("SALES", "PARTS", "PNO", false), "Part number");
  // Once the dictionary is gone the API object has none to write to.
  FreeDataDictionary();
  EXPECT_THROW(Api->SetDictTableCaption("SALES", "PARTS", "x", false), Exception);
}

TEST_F(DictionaryCase, StoredInTheProjectAndReloaded) {
  TMemoryStream Before;
  GetDataDictionary()->SaveToStream(&Before);
  SaveDataDictionary();
  ReloadDataDictionary("");
  TMemoryStream After;
  GetDataDictionary()->SaveToStream(&After);
  EXPECT_EQ(Bytes(Before), Bytes(After));
  // A project without the record gives an empty dictionary.
  std::string Other = Scratch.Path() + "/OTHER.qxp";
  ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(Other));
  EXPECT_FALSE(GetDataDictionary()->LoadFromStore(""));
  EXPECT_EQ(0, GetDataDictionary()->Databases->Count());
}

TEST_F(DictionaryCase, SyncTableFollowsTheRealTableAndCopiesModels) {
  MakeTable(Db, "ORDERS", {{"A", ftString, 5}, {"B", ftString, 5}, {"PRICE", ftFloat, 8, 2}}, {{"BYA", "A", {}}});
  TQXDataDictionary* D = GetDataDictionary();
  // The dictionary holds B, X, A (in this order) for the table.
  TQXDictTable* T = D->GetOrAddTable(Db, "ORDERS.dbf", false);
  for (const char* N : {"B", "X", "A"}) AddDictNodeItem(T, N);
  SetDictValue(D->FindItem(Db, "ORDERS", "B", false, false, false), 0, "Bee");
  // Another table of another database describes PRICE fully.
  TQXDictField* Model = D->GetOrAddItem("SHOP", "ITEMS", "PRICE", false, false);
  SetDictValue(Model, 3, "PRICE>=0");
  SetDictCE(Model, true);

  TQXDictTable* Synced = D->SyncTable(Db, "ORDERS.dbf");
  EXPECT_EQ(T, Synced);
  EXPECT_EQ((std::vector<std::string>{TableSettingName, "A", "B", "PRICE", "BYA"}), Lines(T));
  EXPECT_EQ("Bee", GetDictValue(D->FindItem(Db, "ORDERS", "B", false, false, false), 0));
  TQXDictField* Price = D->FindItem(Db, "ORDERS", "PRICE", false, false, false);
  ASSERT_NE(nullptr, Price);
  EXPECT_EQ("Unit price", GetDictValue(Price, 0));
  EXPECT_EQ("PRICE>=0", GetDictValue(Price, 3));
  EXPECT_TRUE(IsDictCE(Price));
  EXPECT_NE(nullptr, D->FindItem(Db, "ORDERS", "BYA", false, true, false));
}

TEST_F(DictionaryCase, CopyingOneDatabaseKeepsTheTargetsOthers) {
  TMemoryStream Source;
  GetDataDictionary()->SaveToStream(&Source);
  TQXDataDictionary TargetDict;
  TargetDict.GetOrAddTable("KEEP", "T", false);
  TargetDict.GetOrAddTable("SHOP", "OLD", false);
  TMemoryStream Target;
  TargetDict.SaveToStream(&Target);

  // Nothing of that name in the source: the target keeps all it had.
  std::string Kept = Bytes(Target);
  CopyDictionaryDatabase(&Source, &Target, "MISSING");
  EXPECT_EQ(Kept, Bytes(Target));

  CopyDictionaryDatabase(&Source, &Target, "SHOP");
  TQXDataDictionary Result;
  Target.SetPosition(0);
  Result.LoadFromStream(&Target);
  EXPECT_EQ((std::vector<std::string>{"KEEP", "SHOP"}), Lines(Result.Databases));
  EXPECT_EQ(nullptr, Result.FindTable("SHOP", "OLD", false, false));
  EXPECT_EQ("Orders", GetDictValue(Result.FindTable("SHOP", "ORDERS", false, false)->TableSetting, 0));
  // From an empty source: nothing is lost.
  TMemoryStream NoSource;
  CopyDictionaryDatabase(&NoSource, &Target, "SHOP");
  Result.Databases->Clear();
  Target.SetPosition(0);
  Result.LoadFromStream(&Target);
  EXPECT_EQ((std::vector<std::string>{"KEEP", "SHOP"}), Lines(Result.Databases));
  // Into an empty target.
  TMemoryStream Empty;
  CopyDictionaryDatabase(&Source, &Empty, "SHOP");
  Result.Databases->Clear();
  Empty.SetPosition(0);
  Result.LoadFromStream(&Empty);
  EXPECT_EQ((std::vector<std::string>{"SHOP"}), Lines(Result.Databases));
}
