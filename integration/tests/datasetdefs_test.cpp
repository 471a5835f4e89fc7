// A table's field definitions and totals as programs hold them, over the grids
// tests' dBASE table; the sums are compared with what dbfread reads from the
// file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/qxdb.h"
#include "data/qxdbdefs.h"
#include "host/qxmethods.h"
#include "itemstable.h"
#include "membercall.h"

using namespace gridstest;
using membercall::Member;

namespace {

using membercall::ObjectOfValue;
template <class T>
T* ObjectOf(const Variant& V) {
  TObject* o = ObjectOfValue(V);
  return o && o->Is<T>() ? static_cast<T*>(o) : nullptr;
}

// The sum of a numeric column as dbfread reads the file.
double DbfreadSum(const std::string& File, const std::string& Field) {
  const std::string cmd = "/usr/bin/python3 -c \"import dbfread,sys; print(repr(sum((r[sys.argv[2]] or 0) for r in "
                          "dbfread.DBF(sys.argv[1]))))\" '" +
                          File + "' " + Field;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char line[128] = {0};
  const bool read = std::fgets(line, sizeof line, p) != nullptr;
  const int rc = pclose(p);
  EXPECT_TRUE(read && rc == 0) << cmd;
  return read ? std::stod(line) : -1;
}

TEST(DataSetDefsMembers, BothNamesHandOutTheTablesDefinitionsAndItemsAnswerTheirStructureLetter) {
  TItemsGrid t(3);
  // Each name at its level by kind and id.
  const struct {
    const char* Name;
    uint8_t Kind;
    TClass Level;
    int32_t Id;
  } names[] = {{"datasetdefs", qxhost::mkProperty, TQXDataset::StaticClass(), 101},
               {"TOTALDATA", qxhost::mkProperty, TQXDataset::StaticClass(), 104},
               {"QXDataSetDefs", qxhost::mkProperty, TQXDataset::StaticClass(), 105},
               {"GetQxFldType", qxhost::mkMethod, TQXTable::StaticClass(), 14}};
  for (const auto& n : names) {
    qxhost::TQXParamList l;
    const qxhost::TQXFoundMember m = qxhost::FindMember(t.Table, n.Name, n.Kind, false, &l);
    EXPECT_EQ(m.MethodObj, qxhost::FindMethodObjClass(n.Level)) << n.Name;
    EXPECT_EQ(m.Id, n.Id) << n.Name;
  }
  const Variant defs = Member(t.Table, "DataSetDefs");
  auto* d = ObjectOf<TQXDataSetDefs>(defs);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, &t.Table->Defs());
  EXPECT_EQ(Member(t.Table, "qxdatasetdefs"), defs);
  ASSERT_EQ(d->GetCount(), 4);
  const char* letters[] = {"C", "C", "N", "D"};
  for (int i = 0; i < d->GetCount(); ++i)
    EXPECT_EQ(Member(t.Table, "GetQXFldType", {qxhost::ObjectVariant(d->GetItem(i))}).AsString(), letters[i])
        << d->GetItem(i)->Name;
  // Structure letters of the types a dBASE table does not make.
  TQXFieldDef memo, autoinc, blob;
  memo.Type = ftMemo;
  autoinc.Type = ftAutoInc;
  blob.Type = ftBlob;
  EXPECT_EQ(Member(t.Table, "GetQXFldType", {qxhost::ObjectVariant(&memo)}).AsString(), "M");
  EXPECT_EQ(Member(t.Table, "GetQXFldType", {qxhost::ObjectVariant(&autoinc)}).AsString(), "E");
  EXPECT_EQ(Member(t.Table, "GetQXFldType", {qxhost::ObjectVariant(&blob)}).AsString(), "B");
  // Anything but a field definition: invalid type cast; the list itself too.
  EXPECT_THROW(Member(t.Table, "GetQXFldType", {defs}), EInvalidCast);
  EXPECT_THROW(Member(t.Table, "GetQXFldType", {Variant(0)}), EInvalidCast);
  // The definitions go with their table: a held reference then names no object.
  t.Table->Free();
  t.Table = nullptr;
  EXPECT_THROW(ObjectOfValue(defs), qxhost::EQXParameterError);
}

TEST(DataSetDefsMembers, TotalDataSumsTheTableAsDbfreadReadsItAndAWriteTakesTheSums) {
  TItemsGrid t(7);
  // Summed once, then a record changed: the totals follow the file.
  ASSERT_NE(ObjectOf<TQXTotalData>(Member(t.Table, "TotalData")), nullptr);
  t.Table->First();
  t.Table->Edit();
  t.Table->FieldByName("QTY")->SetAsFloat(100.25);
  t.Table->Post();
  auto* totals = ObjectOf<TQXTotalData>(Member(t.Table, "TotalData"));
  ASSERT_NE(totals, nullptr);
  ASSERT_TRUE(totals->IsSetUp());
  const TQXTotalData::Entry* qty = nullptr;
  for (const auto& e : totals->Current)
    if (e.Name == "QTY") qty = &e;
  ASSERT_NE(qty, nullptr);
  const double expected = DbfreadSum(t.Dbf(), "QTY");
  EXPECT_DOUBLE_EQ(expected, 100.25 + 1.5 * (2 + 3 + 4 + 5 + 6 + 7));
  EXPECT_DOUBLE_EQ(qty->FloatValue, expected);
  EXPECT_DOUBLE_EQ(t.Table->GetTotal("QTY").AsDouble(), expected);
  // A table of the same structure with two records takes those sums (its own
  // object stays its own).
  const std::string folder = t.Scratch.Path() + "/other";
  ASSERT_TRUE(ForceDirectories(folder));
  MakeItemsDbf(folder, 2);
  auto* other = new TQXTable(t.Form);
  other->SetDatabaseName(folder);
  other->SetTableName("ITEMS");
  other->Open();
  auto* own = ObjectOf<TQXTotalData>(Member(other, "TotalData"));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, totals);
  EXPECT_DOUBLE_EQ(other->GetTotal("QTY").AsDouble(), DbfreadSum(folder + "/ITEMS.DBF", "QTY"));
  EXPECT_DOUBLE_EQ(other->GetTotal("QTY").AsDouble(), 4.5);
  Member(other, "TotalData", {}, true, qxhost::ObjectVariant(totals));
  EXPECT_EQ(ObjectOf<TQXTotalData>(Member(other, "TotalData")), own);
  EXPECT_DOUBLE_EQ(other->GetTotal("QTY").AsDouble(), expected);
  // Another object: invalid type cast.
  EXPECT_THROW(Member(other, "TotalData", {}, true, qxhost::ObjectVariant(t.Table)), EInvalidCast);
}

} // namespace
