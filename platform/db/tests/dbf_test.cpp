// The dBASE driver's file layer: records and fields per level, code pages, header
// repair, memo blocks, index upkeep against a model, expressions, table
// operations and crash safety through the file seam.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "db/dbexpr.h"
#include "db/dbf.h"
#include "db/mdx.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"
#include "qx/fileio.h"

using namespace dbase;
namespace fio = qx::fileio;

namespace {

uint32_t AddRow(TDbfTable& T, const std::vector<std::string>& Values) {
  std::string Buf = T.BlankRecord();
  for (size_t I = 0; I < Values.size(); ++I) T.SetFieldText(Buf, (int)I, Values[I]);
  return T.Append(Buf);
}

std::vector<std::string> Row(TDbfTable& T, uint32_t R) {
  std::string Buf;
  T.ReadRecord(R, Buf);
  std::vector<std::string> Out{T.IsDeleted(Buf) ? "*" : " "};
  for (size_t I = 0; I < T.Fields().size(); ++I) Out.push_back(T.GetFieldText(Buf, (int)I));
  return Out;
}

std::vector<std::vector<std::string>> Rows(TDbfTable& T) {
  std::vector<std::vector<std::string>> Out;
  for (uint32_t R = 1; R <= T.RecordCount(); ++R) Out.push_back(Row(T, R));
  return Out;
}

// Every tag holds exactly one entry per record (the first per key for unique
// tags), in key order.
void ExpectTagsConsistent(TDbfTable& T) {
  auto Tags = T.Tags();
  for (int G = 0; G < (int)Tags.size(); ++G) {
    std::multiset<std::pair<std::string, uint32_t>> Want, Have;
    std::set<std::string> Seen;
    std::string Buf;
    for (uint32_t R = 1; R <= T.RecordCount(); ++R) {
      T.ReadRecord(R, Buf);
      std::string K = T.KeyOf(G, Buf, R);
      if (Tags[G].Unique && !Seen.insert(K).second) continue;
      Want.insert({K, R});
    }
    std::string Prev;
    for (uint32_t R = T.TagFirst(G); R; R = T.TagNext(G)) {
      std::string K = T.TagCurrentKey(G);
      if (!Prev.empty()) EXPECT_LE(T.CompareKeys(G, Prev, K, K.size()), 0) << "tag " << Tags[G].Name << " out of order";
      Prev = K;
      Have.insert({K, R});
    }
    if (Tags[G].Unique) {
      std::set<std::string> WantKeys, HaveKeys;
      for (auto& E : Want) WantKeys.insert(E.first);
      for (auto& E : Have) HaveKeys.insert(E.first);
      EXPECT_EQ(WantKeys, HaveKeys) << "tag " << Tags[G].Name;
    } else {
      EXPECT_EQ(Want, Have) << "tag " << Tags[G].Name;
    }
  }
}

const std::vector<TDbfFieldDef> kPeople = {
    {"NAME", 'C', 12, 0}, {"AGE", 'N', 6, 1}, {"BORN", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};

} // namespace

TEST(DbfTable, FieldsRoundTripAtEveryLevel) {
  struct Case {
    int Level;
    uint8_t Version;
    std::vector<TDbfFieldDef> Fields;
    std::vector<std::string> Values;
  };
  const Case Cases[] = {
      {3,
       0x03,
       {{"NAME", 'C', 10, 0}, {"QTY", 'N', 5, 0}, {"D", 'D', 8, 0}, {"L", 'L', 1, 0}},
       {"Widget", "-42", "20240229", "T"}},
      {3, 0x83, {{"NAME", 'C', 10, 0}, {"MEMO", 'M', 10, 0}}, {"Gear", "two\nlines"}},
      {4, 0x8B, {{"NAME", 'C', 254, 0}, {"PRICE", 'F', 12, 3}, {"NOTE", 'M', 10, 0}}, {"Long", "3.125", "memo text"}},
      {5,
       0x8B,
       {{"ID", 'N', 4, 0}, {"PIC", 'B', 10, 0}, {"OLE", 'G', 10, 0}},
       {"7", std::string("\x00\x01\xFF", 3), "ole"}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Level);
    qx::test::ScratchDir S;
    TDbfTable::Create((S / "T"), C.Level, C.Fields, false);
    {
      TDbfTable T;
      T.Open((S / "t.DBF"), true);
      AddRow(T, C.Values);
      AddRow(T, std::vector<std::string>(C.Values.size()));
    }
    std::string Bytes = qx::test::ReadBytes(S / "T.dbf");
    EXPECT_EQ((uint8_t)Bytes[0], C.Version);
    EXPECT_EQ(Bytes.back(), '\x1A');
    TDbfTable T;
    T.Open(S / "t");
    EXPECT_EQ(T.Level(), C.Level);
    ASSERT_EQ(T.RecordCount(), 2u);
    std::vector<std::string> Got = Row(T, 1);
    Got.erase(Got.begin());
    EXPECT_EQ(Got, C.Values);
    Got = Row(T, 2);
    for (size_t I = 1; I < Got.size(); ++I) EXPECT_EQ(Got[I], "") << I;
    EXPECT_EQ((uint8_t)Bytes[8] | ((uint8_t)Bytes[9] << 8), (int)(32 * C.Fields.size() + 33));
  }
}

TEST(DbfTable, RejectsBadDefinitionsAndValues) {
  qx::test::ScratchDir S;
  const std::vector<std::pair<int, std::vector<TDbfFieldDef>>> Bad = {
      {3, {{"PRICE", 'F', 10, 2}}},      {4, {{"PIC", 'B', 10, 0}}},
      {4, {{"TOOLONGNAME", 'C', 5, 0}}}, {4, {{"A", 'C', 5, 0}, {"a", 'N', 3, 0}}},
      {4, {{"N", 'N', 25, 0}}},          {4, {{"D", 'D', 6, 0}}},
      {6, {{"A", 'C', 5, 0}}},           {4, {{"1A", 'C', 5, 0}}},
  };
  for (const auto& [Level, Fields] : Bad) EXPECT_THROW(TDbfTable::Create((S / "bad"), Level, Fields, false), EDbfError);
  TDbfTable::Create((S / "ok"), 4, kPeople, false);
  EXPECT_THROW(TDbfTable::Create((S / "OK.DBF"), 4, kPeople, false), EDbfError);
  TDbfTable T;
  T.Open(S / "ok");
  std::string Buf = T.BlankRecord();
  EXPECT_THROW(T.SetFieldText(Buf, 1, "12345678"), EDbfError); // too wide for N(6,1)
  EXPECT_THROW(T.SetFieldText(Buf, 1, "abc"), EDbfError);
  EXPECT_THROW(T.SetFieldText(Buf, 2, "20230230"), EDbfError);
  EXPECT_THROW(T.SetFieldText(Buf, 3, "maybe"), EDbfError);
  // An open table is never replaced.
  EXPECT_THROW(TDbfTable::Create((S / "ok"), 4, kPeople, true), EDbfError);
  T.Close();
  TDbfTable::Create((S / "ok"), 3, {{"X", 'C', 3, 0}}, true);
  T.Open(S / "ok");
  EXPECT_EQ(T.Fields().size(), 1u);
}

TEST(DbfTable, CodePagesFollowTheLanguageDriver) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "w"), 4, {{"NAME", 'C', 6, 0}}, false, "CP1252");
  TDbfTable::Create((S / "b"), 4, {{"NAME", 'C', 6, 0}}, false, "CP950");
  for (auto [Name, Text] : {std::pair{"w", "café"}, std::pair{"b", "中文字"}}) {
    TDbfTable T;
    T.Open((S / Name), true);
    AddRow(T, {Text});
    EXPECT_EQ(Row(T, 1)[1], Text);
  }
  std::string W = qx::test::ReadBytes(S / "w.dbf"), B = qx::test::ReadBytes(S / "b.dbf");
  EXPECT_EQ((uint8_t)W[29], 0x57);
  EXPECT_EQ((uint8_t)B[29], 0x78);
  size_t Rec = (uint8_t)W[8] | ((uint8_t)W[9] << 8);
  EXPECT_EQ(W.substr(Rec + 1, 6), "caf\xE9  ");
  // Six bytes hold three Big5 characters; a fourth is cut whole.
  TDbfTable T;
  T.Open((S / "b"), true);
  AddRow(T, {"中文字四"});
  EXPECT_EQ(Row(T, 2)[1], "中文字");
}

TEST(DbfTable, HeaderCountIsRepairedFromTheFileSize) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "t"), 3, {{"A", 'C', 4, 0}}, false);
  {
    TDbfTable T;
    T.Open((S / "t"), true);
    for (const char* V : {"one", "two", "thr"}) AddRow(T, {V});
  }
  std::string Good = qx::test::ReadBytes(S / "t.dbf");
  struct Case {
    const char* What;
    std::string Bytes;
    uint32_t Count;
  };
  std::string Big = Good, Stale = Good, Torn = Good;
  Big[4] = 100;                                        // more than the file holds
  Stale[4] = 2;                                        // a writer stopped before the header
  Torn[4] = 2, Torn.resize(Torn.size() - 3);           // last record torn
  std::string NoEof = Good.substr(0, Good.size() - 1); // end byte missing
  const Case Cases[] = {{"big", Big, 3}, {"stale", Stale, 3}, {"torn", Torn, 2}, {"noeof", NoEof, 3}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    qx::test::WriteBytes((S / "t.dbf"), C.Bytes);
    TDbfTable T;
    T.Open((S / "t"), false, true);
    EXPECT_EQ(T.RecordCount(), C.Count);
    EXPECT_EQ(Row(T, C.Count)[1], C.Count == 3 ? "thr" : "two");
  }
  qx::test::WriteBytes((S / "t.dbf"), "\x03garbage");
  TDbfTable T;
  EXPECT_THROW(T.Open(S / "t"), EDbfError);
}

TEST(DbfTable, MemoBlocksAreReusedAfterARewrite) {
  for (int Level : {3, 4}) {
    SCOPED_TRACE(Level);
    qx::test::ScratchDir S;
    TDbfTable::Create((S / "m"), Level, {{"ID", 'N', 3, 0}, {"NOTE", 'M', 10, 0}}, false);
    TDbfTable T;
    T.Open((S / "m"), true);
    std::string Long(1500, 'x');
    AddRow(T, {"1", Long});
    AddRow(T, {"2", "short"});
    struct stat St;
    stat((S / "m.dbt").c_str(), &St);
    off_t Before = St.st_size;
    std::string Buf;
    T.ReadRecord(1, Buf);
    T.SetFieldText(Buf, 1, "replaced");
    T.Update(1, Buf);
    T.ReadRecord(2, Buf);
    T.SetFieldText(Buf, 1, std::string(900, 'y')); // fits the blocks freed above
    T.Update(2, Buf);
    stat((S / "m.dbt").c_str(), &St);
    EXPECT_EQ(St.st_size, Before + 512); // only "replaced" took a new block
    EXPECT_EQ(Row(T, 1)[2], "replaced");
    EXPECT_EQ(Row(T, 2)[2], std::string(900, 'y'));
  }
}

TEST(DbfExpression, EvaluatesKeyExpressions) {
  std::vector<TDbfFieldDef> F = {{"NAME", 'C', 8, 0}, {"QTY", 'N', 5, 1}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}};
  int Off = 0;
  for (auto& X : F) X.Offset = Off, Off += X.Size;
  std::string Rec = std::string(" ") + "Smith   " + " 12.5" + "20240305" + "T";
  struct Case {
    const char* Expr;
    char Type;
    std::string Text; // characters, or the number/date as text
  };
  const Case Cases[] = {
      {"NAME", 'C', "Smith   "},
      {"UPPER(NAME)", 'C', "SMITH   "},
      {"lower(name)+'x'", 'C', "smith   x"},
      {"TRIM(NAME)+'x'", 'C', "Smithx   "},
      {"NAME-'x'", 'C', "Smithx   "},
      {"LTRIM('  ab')", 'C', "ab  "},
      {"DTOS(DAY)", 'C', "20240305"},
      {"DTOS(DAY+30)", 'C', "20240404"},
      {"STR(QTY,6,2)", 'C', " 12.50"},
      {"STR(QTY)", 'C', "        13"},
      {"SUBSTR(NAME,2,3)", 'C', "mit"},
      {"LEFT(NAME,2)+RIGHT(NAME,4)", 'C', "Smh   "},
      {"IIF(OK,'Y','N')", 'C', "Y"},
      {"IIF(QTY>20,'big','sml')", 'C', "sml"},
      {"VAL('42.5')+QTY", 'N', "55"},
      {"QTY*2-1", 'N', "24"},
      {"RECNO()", 'N', "7"},
      {"IIF(DELETED(),1,0)", 'N', "0"},
      {"DAY", 'D', "20240305"},
      {"STR(QTY,5,1)+DTOS(DAY)", 'C', " 12.520240305"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Expr);
    TDbfExpression E(C.Expr, F);
    ASSERT_EQ(E.ResultType(), C.Type);
    TExprValue V = E.Evaluate(Rec.data(), 7);
    if (C.Type == 'C')
      EXPECT_EQ(V.S, C.Text);
    else if (C.Type == 'D')
      EXPECT_EQ(JulianToDate((long)V.N), C.Text);
    else
      EXPECT_DOUBLE_EQ(V.N, std::stod(C.Text));
  }
  for (const char* Bad : {"NOPE", "UPPER(QTY)", "NAME+QTY", "SUBSTR(NAME,1", "FOO(NAME)", "'open", "DTOS(NAME)"})
    EXPECT_THROW(TDbfExpression(Bad, F), EDbfError) << Bad;
}

TEST(MdxKeys, NumericKeysKeepTheirOrderAndValue) {
  const double Values[] = {-1e6, -12.5, -1, -0.25, 0, 0.001, 0.5, 1, 9.99, 10, 123.456, 1e9};
  for (size_t I = 0; I < std::size(Values); ++I) {
    EXPECT_DOUBLE_EQ(MdxNumericValue(MdxNumericKey(Values[I])), Values[I]);
  }
  // Known bytes: 123.45 is digits 12345, three before the point.
  std::string K = MdxNumericKey(123.45);
  EXPECT_EQ(K.substr(0, 5), std::string("\x37\x19\x12\x34\x50", 5));
  EXPECT_EQ((uint8_t)MdxNumericKey(-5)[1] & 0x80, 0x80);
}

TEST(MdxIndex, FollowsAppendsEditsAndDeletesLikeAModel) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "idx"), 4, {{"K", 'C', 3, 0}, {"N", 'N', 6, 0}, {"D", 'D', 8, 0}}, false);
  TDbfTable T;
  T.Open((S / "idx"), true);
  T.AddIndex({"K", "K"});
  T.AddIndex({"ND", "N", true});
  T.AddIndex({"D", "D"});
  T.AddIndex({"KU", "UPPER(K)", false, true});
  T.AddIndex({"MIX", "K+STR(N,6)"});
  std::mt19937 Rng(7);
  auto RandomRow = [&]() -> std::vector<std::string> {
    char K[4] = {char('a' + Rng() % 5), char('A' + Rng() % 26), char('0' + Rng() % 10), 0};
    char D[16];
    snprintf(D, sizeof D, "19%02d%02d%02d", (int)(Rng() % 100), (int)(Rng() % 12 + 1), (int)(Rng() % 28 + 1));
    return {K, std::to_string((int)(Rng() % 2000) - 1000), D};
  };
  for (int Op = 0; Op < 4000; ++Op) {
    uint32_t Count = T.RecordCount();
    int Kind = Count < 50 ? 0 : (int)(Rng() % 4);
    if (Kind <= 1) {
      AddRow(T, RandomRow());
    } else {
      uint32_t R = 1 + Rng() % Count;
      std::string Buf;
      T.ReadRecord(R, Buf);
      if (Kind == 2) {
        auto V = RandomRow();
        for (int I = 0; I < 3; ++I) T.SetFieldText(Buf, I, V[I]);
      } else {
        Buf[0] = Buf[0] == '*' ? ' ' : '*';
      }
      T.Update(R, Buf);
    }
  }
  ExpectTagsConsistent(T);
  T.Close();
  T.Open(S / "idx");
  ExpectTagsConsistent(T);
  // Descending numeric order walks from the largest.
  int G = T.TagIndex("nd");
  std::string Buf;
  T.ReadRecord(T.TagFirst(G), Buf);
  double First = std::stod(T.GetFieldText(Buf, 1));
  T.ReadRecord(T.TagLast(G), Buf);
  EXPECT_GT(First, std::stod(T.GetFieldText(Buf, 1)));
}

TEST(MdxIndex, EmptiedTreeStaysUsable) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "e"), 4, {{"K", 'C', 40, 0}}, false);
  TDbfTable T;
  T.Open((S / "e"), true);
  T.AddIndex({"K", "K"});
  // Wide keys make a deep tree; deleting every key by its change empties it.
  for (int I = 0; I < 600; ++I) AddRow(T, {"key" + std::to_string(I * 7919 % 600)});
  ExpectTagsConsistent(T);
  T.Flush();
  std::string Buf;
  for (uint32_t R = 1; R <= 600; ++R) {
    T.ReadRecord(R, Buf);
    T.SetFieldText(Buf, 0, "zzz");
    T.Update(R, Buf);
  }
  ExpectTagsConsistent(T);
  for (uint32_t R = 1; R <= 600; R += 2) {
    T.ReadRecord(R, Buf);
    T.SetFieldText(Buf, 0, "a" + std::to_string(R));
    T.Update(R, Buf);
  }
  ExpectTagsConsistent(T);
}

// A page whose entry count runs past the page: every walk reports the damage
// instead of reading keys and record numbers from beyond the page.
TEST(MdxIndex, EntryCountPastThePageIsDamage) {
  qx::test::ScratchDir S;
  std::string Bytes = qx::test::ReadBytes(std::string(QX_SOURCE_DIR) + "/fuzz/dbase/corpus/mdx-page-count-past-page");
  ASSERT_GT(Bytes.size(), 1u);
  qx::test::WriteBytes(S / "t.mdx", Bytes.substr(1)); // the first byte picks the fuzz target's reader
  TMdxFile X;
  X.Open(S / "t.mdx", true);
  ASSERT_GT(X.TagCount(), 0);
  EXPECT_THROW(X.Last(0), EDbfError); // the last entry the count names lies far past the page
}

TEST(MdxIndex, SeeksPartialKeysAndSoftly) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "s"), 4, {{"NAME", 'C', 10, 0}, {"N", 'N', 5, 0}}, false);
  TDbfTable T;
  T.Open((S / "s"), true);
  for (auto [Name, N] : {std::pair{"BAKER", "5"}, {"ADAMS", "9"}, {"CLARK", "1"}, {"ADAMSON", "7"}})
    AddRow(T, {Name, N});
  T.AddIndex({"NAME", "NAME"});
  T.AddIndex({"N", "N", true});
  struct Case {
    const char* Tag;
    const char* Key;
    bool Found;
    uint32_t Rec; // where the cursor stands, 0 past the end
  };
  const Case Cases[] = {
      {"NAME", "ADAMS", true, 2}, {"NAME", "ADAMSO", true, 4}, {"NAME", "B", true, 1},
      {"NAME", "BZ", false, 3},   {"NAME", "ZED", false, 0},   {"NAME", "ADAMS     ", true, 2},
      {"N", "7", true, 4},        {"N", "8", false, 4},        {"N", "0", false, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Tag) + " " + C.Key);
    uint32_t R = 99;
    EXPECT_EQ(T.TagSeek(T.TagIndex(C.Tag), C.Key, R), C.Found);
    EXPECT_EQ(R, C.Rec);
  }
}

TEST(DbfTable, PackZapAndRestructureKeepWhatTheyShould) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "p"), 3, {{"NAME", 'C', 8, 0}, {"QTY", 'N', 4, 0}, {"OLD", 'C', 2, 0}}, false);
  TDbfTable T;
  T.Open((S / "p"), true);
  for (int I = 1; I <= 10; ++I) AddRow(T, {"n" + std::to_string(I), std::to_string(I * 3), "x"});
  T.AddIndex({"NAME", "NAME"});
  T.AddIndex({"OLD", "OLD+NAME"});
  for (uint32_t R : {2u, 5u, 9u}) T.Delete(R);
  T.Pack();
  ASSERT_EQ(T.RecordCount(), 7u);
  EXPECT_EQ(Row(T, 2)[1], "n3");
  ExpectTagsConsistent(T);
  // QTY becomes characters, OLD goes, a memo arrives: level 3 grows to 4.
  std::vector<TDbfFieldDef> New = {{"NAME", 'C', 8, 0}, {"QTYTEXT", 'C', 5, 0}, {"NOTE", 'M', 10, 0}};
  T.Restructure(New, {"", "QTY", ""}, 3);
  EXPECT_EQ(T.Level(), 4);
  ASSERT_EQ(T.RecordCount(), 7u);
  EXPECT_EQ(Row(T, 7), (std::vector<std::string>{" ", "n10", "30", ""}));
  ASSERT_EQ(T.Tags().size(), 1u); // the tag over OLD went with the field
  ExpectTagsConsistent(T);
  std::string Buf;
  T.ReadRecord(1, Buf);
  T.SetFieldText(Buf, 2, "a memo");
  T.Update(1, Buf);
  T.Zap();
  EXPECT_EQ(T.RecordCount(), 0u);
  AddRow(T, {"z", "1", "after zap"});
  EXPECT_EQ(Row(T, 1)[3], "after zap");
  ExpectTagsConsistent(T);
}

TEST(DbfTable, ProductionIndexFlagAndNames) {
  qx::test::ScratchDir S;
  TDbfTable::Create((S / "Orders.DBF"), 4, {{"K", 'C', 4, 0}}, false);
  {
    TDbfTable T;
    T.Open((S / "ORDERS"), true);
    T.AddIndex({"K", "K"});
  }
  EXPECT_TRUE(std::ifstream(S / "Orders.MDX").good());
  EXPECT_FALSE(TDbfTable::IsProductionIndexMissing(S / "orders"));
  std::remove((S / "Orders.MDX").c_str());
  EXPECT_TRUE(TDbfTable::IsProductionIndexMissing(S / "orders"));
  TDbfTable T;
  EXPECT_THROW(T.Open(S / "orders"), EDbfError);
  EXPECT_TRUE(TDbfTable::ClearProductionIndex(S / "orders"));
  T.Open(S / "orders");
  EXPECT_TRUE(T.Tags().empty());
  T.Close();
  TDbfTable::RenameTable((S / "orders"), (S / "sales"));
  T.Open(S / "SALES.dbf");
  T.Close();
  TDbfTable::DeleteTable(S / "sales");
  EXPECT_FALSE(std::ifstream(S / "sales.DBF").good());
}

// ---- crash safety through the file seam ------------------------------------------------------

namespace {

struct TSnapshot {
  std::vector<std::vector<std::string>> Rows;
  size_t Tags = 0;
};

TSnapshot Snap(const std::string& Path) {
  TDbfTable T;
  T.Open(Path, true);
  return {Rows(T), T.Tags().size()};
}

void CopyTable(const std::string& FromDir, const std::string& ToDir) {
  std::filesystem::remove_all(ToDir);
  std::filesystem::copy(FromDir, ToDir);
}

struct TCrashOptions {
  bool Shared = false;    // the table opened shared rather than exclusively
  bool Abandon = false;   // the fault stays armed until the table object is gone, as when the process dies
  bool Unchanged = false; // the operation leaves the table as it was
};

// Log files a transaction leaves beside the table.
int TransactionLogs(const std::string& Dir) {
  int N = 0;
  for (const auto& E : std::filesystem::directory_iterator(Dir))
    N += E.path().filename().string().find("-tx-") != std::string::npos;
  return N;
}

// Runs Op on a fresh copy of the table with a fault at every operation in turn,
// for each kind of fault; after each, the table opens with the old or the new
// content and consistent tags.
void ExpectCrashSafe(const std::string& Name, const std::function<void(TDbfTable&)>& Op, TCrashOptions Opts = {}) {
  SCOPED_TRACE(Name);
  qx::test::ScratchDir S;
  std::string Base = (S / "base"), Work = (S / "work");
  mkdir(Base.c_str(), 0755);
  TDbfTable::Create(Base + "/t", 4, kPeople, false);
  {
    TDbfTable T;
    T.Open(Base + "/t", true);
    for (int I = 0; I < 30; ++I)
      AddRow(T, {"p" + std::to_string(I * 7 % 30), std::to_string(I), "20200101", I % 2 ? "T" : "F",
                 I % 3 ? "memo " + std::to_string(I) : ""});
    T.Delete(3);
    T.Delete(17);
    T.AddIndex({"NAME", "NAME"});
    T.AddIndex({"AGE", "AGE", true});
  }
  TSnapshot Old = Snap(Base + "/t");
  CopyTable(Base, Work);
  {
    TDbfTable T;
    T.Open(Work + "/t", !Opts.Shared);
    Op(T);
  }
  TSnapshot New = Snap(Work + "/t");
  ASSERT_NE(Old.Rows == New.Rows && Old.Tags == New.Tags, !Opts.Unchanged) << "the operation's effect";
  // A death is a fault from which nothing more reaches the disk.
  std::vector<fio::Fault> Kinds{fio::Fault::FailOnward};
  if (!Opts.Abandon) Kinds = {fio::Fault::FailOnward, fio::Fault::Fail, fio::Fault::Short};
  for (fio::Fault Kind : Kinds) {
    for (long N = 1;; ++N) {
      SCOPED_TRACE("fault kind " + std::to_string((int)Kind) + " at operation " + std::to_string(N));
      CopyTable(Base, Work);
      bool Fired;
      {
        TDbfTable T;
        T.Open(Work + "/t", !Opts.Shared);
        fio::InjectFault(N, Kind);
        try {
          Op(T);
          T.Close();
        } catch (const std::exception& E) {
          if (getenv("DBF_CRASH_TRACE")) fprintf(stderr, "%ld: %s\n", N, E.what());
        }
        Fired = fio::FaultFired();
        if (!Opts.Abandon) fio::ClearFault();
      }
      fio::ClearFault();
      if (getenv("DBF_CRASH_TRACE")) fprintf(stderr, "reopen after %ld\n", N);
      TDbfTable T;
      try {
        T.Open(Work + "/t", true);
      } catch (const std::exception& E) {
        ADD_FAILURE() << "reopen: " << E.what();
        break;
      }
      auto Now = Rows(T);
      if (Now != Old.Rows && Now != New.Rows) {
        std::string Diff;
        for (size_t R = 0; R < Now.size() && R < Old.Rows.size(); ++R)
          if (Now[R] != Old.Rows[R])
            for (size_t C = 0; C < Now[R].size(); ++C) Diff += "[" + Now[R][C] + "|" + Old.Rows[R][C] + "]";
        for (size_t R = Old.Rows.size(); R < Now.size(); ++R)
          for (size_t C = 0; C < Now[R].size(); ++C) Diff += "{" + Now[R][C] + "}";
        ADD_FAILURE() << "neither old nor new content; rows " << Now.size() << " vs " << Old.Rows.size() << " " << Diff;
      }
      ExpectTagsConsistent(T);
      EXPECT_EQ(TransactionLogs(Work), 0);
      if (!Fired || N > 400) break;
    }
  }
}

} // namespace

TEST(DbfCrashSafety, Append) {
  ExpectCrashSafe("append", [](TDbfTable& T) { AddRow(T, {"new", "99", "20210101", "T", "new memo"}); });
}

// Records appended in exclusive use wait to be written; edits of them, also of
// their tag keys and memos, change them where they wait and read back so, and
// a writer that dies leaves the file with all of them or none.
TEST(DbfCrashSafety, EditsOfRecordsJustAppended) {
  auto AppendAndEdit = [](TDbfTable& T) {
    uint32_t A = AddRow(T, {"first", "1", "20210101", "T", "memo a"});
    uint32_t B = AddRow(T, {"second", "2", "", "F", ""});
    std::string Buf;
    for (uint32_t R : {A, B, A}) {
      T.ReadRecord(R, Buf);
      T.SetFieldText(Buf, 0, "zz" + std::to_string(R));
      T.SetFieldText(Buf, 1, std::to_string(R * 3));
      T.SetFieldText(Buf, 4, "memo of " + std::to_string(R));
      T.Update(R, Buf);
    }
    T.ReadRecord(A, Buf);
    if (T.GetFieldText(Buf, 0) != "zz" + std::to_string(A) || T.GetFieldText(Buf, 4) != "memo of " + std::to_string(A))
      throw std::runtime_error("an edit of a record waiting to be written was not read back");
  };
  ExpectCrashSafe("exclusive, died", AppendAndEdit, {.Abandon = true});
}

TEST(DbfCrashSafety, Edit) {
  auto Edit = [](TDbfTable& T) {
    std::string Buf;
    T.ReadRecord(4, Buf);
    T.SetFieldText(Buf, 0, "edited");
    T.SetFieldText(Buf, 1, "-5");
    T.SetFieldText(Buf, 4, "edited memo");
    T.Update(4, Buf);
  };
  ExpectCrashSafe("edit", Edit);
  ExpectCrashSafe("shared edit", Edit, {.Shared = true});
  ExpectCrashSafe("shared edit, died", Edit, {.Shared = true, .Abandon = true});
}

// Edits keep one journal beside the table while it is open; it goes with the
// last process that had it open, and what it holds from a writer that died
// mid-edit is put back by the next one to open or edit the table.
TEST(DbfTable, EditJournalLivesAsLongAsItsUsers) {
  qx::test::ScratchDir S;
  std::string Path = S / "j.dbf", Journal = Path + "-journal";
  TDbfTable::Create(Path, 4, kPeople, false);
  {
    TDbfTable T;
    T.Open(Path, true);
    for (int I = 0; I < 5; ++I) AddRow(T, {"p" + std::to_string(I), std::to_string(I), "", "T", ""});
  }
  auto Edit = [](TDbfTable& T, uint32_t R, const std::string& Name) {
    std::string Buf;
    T.ReadRecord(R, Buf);
    T.SetFieldText(Buf, 0, Name);
    T.Update(R, Buf);
  };
  {
    TDbfTable A, B;
    A.Open(Path);
    B.Open(Path);
    Edit(A, 1, "a1");
    EXPECT_TRUE(std::filesystem::exists(Journal));
    Edit(B, 2, "b2");
    Edit(A, 3, "a3");
    A.Close();
    EXPECT_TRUE(std::filesystem::exists(Journal)) << "B still writes through it";
    Edit(B, 4, "b4");
    B.Close();
    EXPECT_FALSE(std::filesystem::exists(Journal));
  }
  // A complete entry left by a writer that died holds record 2's old bytes.
  std::string Old;
  {
    TDbfTable T;
    T.Open(Path, false, true);
    T.ReadRecord(2, Old);
    EXPECT_EQ(T.GetFieldText(Old, 0), "b2");
  }
  auto Plant = [&](const std::string& Torn) {
    std::string Entry = "QXBI";
    uint32_t R = 2, N = (uint32_t)Old.size();
    Entry.append(reinterpret_cast<const char*>(&R), 4);
    Entry.append(reinterpret_cast<const char*>(&N), 4);
    Entry += Old + "END!";
    std::ofstream(Journal, std::ios::binary) << Entry.substr(0, Entry.size() - Torn.size()) << Torn;
  };
  for (bool Shared : {false, true}) {
    SCOPED_TRACE(Shared ? "shared" : "exclusive");
    {
      TDbfTable T;
      T.Open(Path, !Shared);
      Edit(T, 2, "torn");
    }
    // A torn entry (no end mark) is ignored; a whole one puts the record back.
    Plant("END?");
    {
      TDbfTable T;
      T.Open(Path, !Shared);
      EXPECT_EQ(Row(T, 2)[1], "torn");
    }
    EXPECT_FALSE(std::filesystem::exists(Journal));
    Plant("");
    {
      TDbfTable T;
      T.Open(Path, !Shared);
      EXPECT_EQ(Row(T, 2)[1], "b2");
      Edit(T, 5, "later");
      EXPECT_EQ(Row(T, 2)[1], "b2");
    }
    EXPECT_FALSE(std::filesystem::exists(Journal));
  }
}

TEST(DbfCrashSafety, Pack) {
  ExpectCrashSafe("pack", [](TDbfTable& T) { T.Pack(); });
}

TEST(DbfCrashSafety, Restructure) {
  ExpectCrashSafe("restructure", [](TDbfTable& T) {
    T.Restructure({{"NAME", 'C', 15, 0}, {"AGE", 'N', 8, 2}, {"NOTE", 'M', 10, 0}}, {}, 4);
  });
}

TEST(DbfCrashSafety, IndexCreation) {
  ExpectCrashSafe("index", [](TDbfTable& T) { T.AddIndex({"BORNNAME", "DTOS(BORN)+NAME"}); });
}

// ---- local transactions -----------------------------------------------------------------------

namespace {

// The changes every transaction test makes: an edit with a new memo, a delete,
// a recall, memo text moved between records, and two appends (one edited again).
void TransactionChanges(TDbfTable& T) {
  std::string Buf;
  T.ReadRecord(2, Buf);
  T.SetFieldText(Buf, 0, "zed");
  T.SetFieldText(Buf, 4, "a new note for two");
  T.Update(2, Buf);
  T.Delete(5);
  T.Recall(4);
  // The block record 7 frees must not go to record 8: record 7 gets it back on rollback.
  T.ReadRecord(7, Buf);
  T.SetFieldText(Buf, 4, "");
  T.Update(7, Buf);
  T.ReadRecord(8, Buf);
  T.SetFieldText(Buf, 4, "memo that fits a freed block");
  T.Update(8, Buf);
  uint32_t R = AddRow(T, {"appended", "1", "20240229", "T", "appended memo"});
  AddRow(T, {"Another", "2", "", "F", ""});
  T.ReadRecord(R, Buf);
  T.SetFieldText(Buf, 0, "AAA first");
  T.Update(R, Buf);
}

void MakeTransactionTable(const std::string& Path) {
  TDbfTable::Create(Path, 4, kPeople, true);
  TDbfTable T;
  T.Open(Path, true);
  for (int I = 0; I < 12; ++I)
    AddRow(T, {"p" + std::to_string(I * 5 % 12), std::to_string(I), "20200102", I % 2 ? "T" : "F",
               "memo " + std::to_string(I)});
  T.Delete(4);
  T.AddIndex({"UNAME", "UPPER(NAME)"});
  T.AddIndex({"AGE", "AGE", true});
  T.AddIndex({"GONE", "IIF(DELETED(), \"D\", \"L\")+NAME"});
}

int64_t FileSize(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0 ? St.st_size : -1;
}

} // namespace

TEST(DbfTransaction, RollbackRestoresAndCommitKeeps) {
  for (bool Shared : {false, true})
    for (bool Commit : {false, true}) {
      SCOPED_TRACE(std::string(Shared ? "shared" : "exclusive") + (Commit ? " commit" : " rollback"));
      qx::test::ScratchDir S;
      MakeTransactionTable(S / "t");
      TDbfTable T;
      T.Open(S / "t", !Shared);
      auto Old = Rows(T);
      int64_t OldSize = FileSize(S / "t.dbf");
      T.StartTransaction();
      EXPECT_TRUE(T.InTransaction());
      EXPECT_THROW(T.StartTransaction(), EDbfError);
      EXPECT_EQ(TransactionLogs(S.Path()), 1);
      TransactionChanges(T);
      auto Changed = Rows(T);
      ASSERT_NE(Changed, Old);
      if (Shared) EXPECT_THROW(T.Pack(), EDbfError); // needs exclusive use anyway
      if (Commit)
        T.Commit();
      else
        T.Rollback();
      EXPECT_FALSE(T.InTransaction());
      EXPECT_THROW(T.Commit(), EDbfError);
      EXPECT_EQ(TransactionLogs(S.Path()), 0);
      EXPECT_EQ(Rows(T), Commit ? Changed : Old);
      ExpectTagsConsistent(T);
      T.Close();
      // The index is left whole: its busy mark (byte 47) is clear.
      EXPECT_EQ(qx::test::ReadBytes(S / "t.mdx").at(47), '\0');
      T.Open(S / "t", true);
      EXPECT_EQ(Rows(T), Commit ? Changed : Old);
      ExpectTagsConsistent(T);
      if (!Commit) EXPECT_EQ(FileSize(S / "t.dbf"), OldSize); // appended records are cut off
    }
}

TEST(DbfTransaction, ExclusiveOperationsWaitForTheEnd) {
  qx::test::ScratchDir S;
  MakeTransactionTable(S / "t");
  TDbfTable T;
  T.Open(S / "t", true);
  T.StartTransaction();
  EXPECT_THROW(T.Pack(), EDbfError);
  EXPECT_THROW(T.Zap(), EDbfError);
  EXPECT_THROW(T.AddIndex({"AGE2", "AGE"}), EDbfError);
  T.Rollback();
  T.AddIndex({"AGE2", "AGE"});
  // Closing with a transaction open undoes it.
  T.StartTransaction();
  auto Old = Rows(T);
  TransactionChanges(T);
  T.Close();
  T.Open(S / "t", true);
  EXPECT_EQ(Rows(T), Old);
}

TEST(DbfTransaction, ChangedRecordsStayLockedAndOthersReadThemDirty) {
  qx::test::ScratchDir S;
  MakeTransactionTable(S / "t");
  TDbfTable A, B;
  A.Open(S / "t");
  B.Open(S / "t");
  A.StartTransaction();
  std::string Buf;
  A.ReadRecord(2, Buf);
  A.SetFieldText(Buf, 0, "dirty");
  A.Update(2, Buf);
  A.UnlockRecord(2); // kept until the transaction ends
  EXPECT_FALSE(B.LockRecord(2, 0));
  EXPECT_TRUE(B.LockRecord(3, 0));
  EXPECT_EQ(Row(B, 2)[1], "dirty");
  // Another writer's edit of a record the transaction holds is refused.
  ASSERT_TRUE(B.LockRecord(6, 0));
  A.ReadRecord(6, Buf);
  EXPECT_THROW(A.Update(6, Buf), EDbfLockError);
  EXPECT_EQ(Row(A, 2)[1], "dirty"); // the table stays usable
  // A third opener finds the log in use and leaves it alone.
  {
    TDbfTable C;
    C.Open(S / "t");
    EXPECT_EQ(Row(C, 2)[1], "dirty");
  }
  EXPECT_TRUE(A.LockTable(0) == false); // B holds records 3 and 6
  B.UnlockRecord(3);
  B.UnlockRecord(6);
  ASSERT_TRUE(A.LockTable(0));
  A.UnlockTable();
  EXPECT_FALSE(B.LockRecord(2, 0)); // still the transaction's
  // Another writer appends after the transaction's own append: rollback cannot
  // cut the file, so the transaction's record is marked deleted instead.
  uint32_t Mine = AddRow(A, {"mine", "1", "", "", ""});
  uint32_t Theirs = AddRow(B, {"theirs", "2", "", "", ""});
  EXPECT_EQ(Theirs, Mine + 1);
  A.Rollback();
  EXPECT_TRUE(B.LockRecord(2, 0));
  EXPECT_NE(Row(B, 2)[1], "dirty");
  EXPECT_EQ(B.RecordCount(), Theirs);
  EXPECT_EQ(Row(B, Mine)[0], "*");
  EXPECT_EQ(Row(B, Theirs)[0], " ");
  EXPECT_EQ(Row(B, Theirs)[1], "theirs");
  TDbfTable C; // walks the index as it is on disk now
  C.Open(S / "t");
  ExpectTagsConsistent(C);
}

TEST(DbfTransaction, AProcessDyingMidTransactionIsUndoneOnTheNextOpen) {
  qx::test::ScratchDir S;
  MakeTransactionTable(S / "t");
  std::vector<std::vector<std::string>> Old;
  {
    TDbfTable T;
    T.Open(S / "t");
    Old = Rows(T);
  }
  int Ready[2], Hold[2];
  ASSERT_EQ(pipe(Ready), 0);
  ASSERT_EQ(pipe(Hold), 0);
  pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    close(Ready[0]);
    close(Hold[1]);
    int Status = 0;
    try {
      // Never closed: the process dies with the transaction open.
      auto* T = new TDbfTable;
      T->Open(S / "t");
      T->StartTransaction();
      TransactionChanges(*T);
    } catch (...) { Status = 1; }
    (void)!write(Ready[1], Status ? "F" : "K", 1);
    char C;
    (void)!read(Hold[0], &C, 1);
    _exit(0);
  }
  close(Ready[1]);
  close(Hold[0]);
  char C = 0;
  ASSERT_EQ(read(Ready[0], &C, 1), 1);
  kill(Child, SIGKILL);
  int Status;
  waitpid(Child, &Status, 0);
  close(Ready[0]);
  close(Hold[1]);
  ASSERT_EQ(C, 'K');
  TDbfTable T;
  T.Open(S / "t");
  EXPECT_EQ(Rows(T), Old);
  ExpectTagsConsistent(T);
  EXPECT_EQ(TransactionLogs(S.Path()), 0);
}

TEST(DbfCrashSafety, TransactionCommit) {
  for (bool Shared : {false, true})
    ExpectCrashSafe(Shared ? "shared commit" : "exclusive commit",
                    [](TDbfTable& T) {
                      T.StartTransaction();
                      TransactionChanges(T);
                      T.Commit();
                    },
                    {.Shared = Shared, .Abandon = true});
}

namespace {
// In shared use only a death differs from exclusive use (a failure in the process
// rolls back alike).
void ExpectUncommittedUndone(bool Shared) {
  for (bool Abandon : {false, true})
    if (!Shared || Abandon)
      ExpectCrashSafe(std::string(Shared ? "shared" : "exclusive") + (Abandon ? " died" : " failed"),
                      [](TDbfTable& T) {
                        T.StartTransaction();
                        TransactionChanges(T);
                      },
                      {.Shared = Shared, .Abandon = Abandon, .Unchanged = true});
}
} // namespace

TEST(DbfCrashSafety, TransactionNotCommittedExclusive) { ExpectUncommittedUndone(false); }
TEST(DbfCrashSafety, TransactionNotCommittedShared) { ExpectUncommittedUndone(true); }

// Index builds sort by the bytes after those every key shares: keys that differ
// only far behind a long shared start, duplicates among them, every tag option.
TEST(MdxIndex, BuildOrdersKeysThatDifferLate) {
  qx::test::ScratchDir S;
  TDbfTable::Create(S / "late", 4, {{"CODE", 'C', 40, 0}}, false);
  TDbfTable T;
  T.Open(S / "late", true);
  std::mt19937 Rng(7);
  for (int I = 0; I < 3000; ++I) {
    // One early byte of two values, then 15 alike, then three that decide (or a duplicate).
    std::string Code = "same start " + std::string(1, (char)('a' + Rng() % 2)) + std::string(15, 'x');
    for (int J = 0; J < 3; ++J) Code += I % 5 ? (char)('a' + Rng() % 3) : 'a';
    AddRow(T, {Code});
  }
  T.AddIndex({"UP", "CODE"});
  T.AddIndex({"DOWN", "CODE", true});
  T.AddIndex({"ONCE", "CODE", false, true});
  T.AddIndex({"ONCEDOWN", "CODE", true, true});
  ExpectTagsConsistent(T);
}

// Index builds over short keys: every byte of them decides somewhere, many
// repeat; each tag lists exactly the entries a stable sort gives, equal keys in
// record order, a unique tag the first record of each key.
TEST(MdxIndex, BuildListsShortKeysInKeyThenRecordOrder) {
  qx::test::ScratchDir S;
  TDbfTable::Create(S / "short", 4, {{"CODE", 'C', 6, 0}}, false);
  TDbfTable T;
  T.Open(S / "short", true);
  std::mt19937 Rng(11);
  std::vector<std::string> Codes;
  for (int I = 0; I < 5000; ++I) {
    std::string Code(6, ' ');
    // Bytes drawn from few values (many keys alike), some keys shorter.
    size_t Length = Code.size() - Rng() % 3;
    for (size_t J = 0; J < Length; ++J) Code[J] = "aAz~! "[Rng() % 6];
    Codes.push_back(Code);
    AddRow(T, {Code});
  }
  T.AddIndex({"UP", "CODE"});
  T.AddIndex({"DOWN", "CODE", true});
  T.AddIndex({"ONCE", "CODE", false, true});
  for (int G = 0; G < 3; ++G) {
    std::vector<std::pair<std::string, uint32_t>> Want, Have;
    std::set<std::string> Seen;
    for (uint32_t R = 1; R <= Codes.size(); ++R) {
      std::string Buf;
      T.ReadRecord(R, Buf);
      std::string K = T.KeyOf(G, Buf, R);
      if (G == 2 && !Seen.insert(K).second) continue;
      Want.push_back({K, R});
    }
    std::stable_sort(Want.begin(), Want.end(),
                     [&](const auto& A, const auto& B) { return G == 1 ? A.first > B.first : A.first < B.first; });
    for (uint32_t R = T.TagFirst(G); R; R = T.TagNext(G)) Have.push_back({T.TagCurrentKey(G), R});
    EXPECT_EQ(Have, Want) << G;
  }
}

namespace {

// Runs Body in a child process with its own opening of the table; true when it
// finished without an error.
template <typename Fn>
bool InChild(Fn&& Body) {
  pid_t Child = fork();
  if (Child == 0) {
    int Status = 0;
    try {
      Body();
    } catch (...) { Status = 1; }
    _exit(Status);
  }
  int Status = -1;
  if (Child < 0 || waitpid(Child, &Status, 0) != Child) return false;
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

std::string NameOf(TDbfTable& T, uint32_t R) {
  std::string Buf;
  T.ReadRecord(R, Buf);
  return T.GetFieldText(Buf, 0);
}

} // namespace

// A shared reader keeps its records and index pages cached between reads, yet
// sees another opening's and another process's appends, changed records and
// changed keys, also after the index pages split.
TEST(DbfShared, ReaderSeesOtherWritersAfterItsCaches) {
  qx::test::ScratchDir S;
  std::string Path = S / "t";
  TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}}, false);
  {
    TDbfTable T;
    T.Open(Path, true);
    AddRow(T, {"alpha"});
    AddRow(T, {"bravo"});
    T.AddIndex({"NAME", "NAME"});
  }
  TDbfTable W, R;
  W.Open(Path, false);
  R.Open(Path, false, true);
  int G = R.TagIndex("NAME");
  uint32_t Rec = 0;
  ASSERT_TRUE(R.TagSeek(G, "bravo", Rec));
  EXPECT_EQ(Rec, 2u);
  EXPECT_EQ(NameOf(R, 1), "alpha");

  // Another opening in this process.
  std::string Buf = W.BlankRecord();
  W.SetFieldText(Buf, 0, "zulu");
  W.Update(1, Buf);
  AddRow(W, {"charlie"});
  EXPECT_EQ(R.RecordCount(), 3u);
  EXPECT_EQ(NameOf(R, 1), "zulu");
  EXPECT_EQ(NameOf(R, 3), "charlie");
  EXPECT_FALSE(R.TagSeek(G, "alpha", Rec));
  ASSERT_TRUE(R.TagSeek(G, "zulu", Rec));
  EXPECT_EQ(Rec, 1u);
  ASSERT_TRUE(R.TagSeek(G, "charlie", Rec));
  EXPECT_EQ(Rec, 3u);

  // Another process: enough appends to split the index pages, and a change.
  ASSERT_TRUE(InChild([&] {
    TDbfTable C;
    C.Open(Path, false);
    for (int I = 0; I < 500; ++I) AddRow(C, {"k" + std::to_string(100000 + I * 7 % 500)});
    std::string B = C.BlankRecord();
    C.SetFieldText(B, 0, "yankee");
    C.Update(3, B);
  }));
  EXPECT_EQ(R.RecordCount(), 503u);
  EXPECT_EQ(NameOf(R, 3), "yankee");
  EXPECT_EQ(NameOf(R, 503), "k" + std::to_string(100000 + 499 * 7 % 500));
  EXPECT_FALSE(R.TagSeek(G, "charlie", Rec));
  ASSERT_TRUE(R.TagSeek(G, "yankee", Rec));
  EXPECT_EQ(Rec, 3u);
  for (int I : {0, 1, 250, 499}) {
    ASSERT_TRUE(R.TagSeek(G, "k" + std::to_string(100000 + I), Rec)) << I;
    EXPECT_EQ(NameOf(R, Rec), "k" + std::to_string(100000 + I));
  }
  ExpectTagsConsistent(R);
}

// A shared walk's step after another process changed the index goes on from
// the entry it stood on in the index as it now is: it meets what was added after
// that entry, and when that entry itself went, the one now in its place.
TEST(DbfShared, AWalkStepsOnFromItsEntryAfterAnotherProcessChangedTheIndex) {
  qx::test::ScratchDir S;
  std::string Path = S / "walk";
  TDbfTable::Create(Path, 4, {{"NAME", 'C', 10, 0}}, false);
  {
    TDbfTable T;
    T.Open(Path, true);
    for (const char* Name : {"b", "d", "f", "h", "j"}) AddRow(T, {Name});
    T.AddIndex({"NAME", "NAME"});
  }
  auto Other = [&](const std::function<void(TDbfTable&)>& Change) {
    return InChild([&] {
      TDbfTable C;
      C.Open(Path, false);
      Change(C);
    });
  };
  auto Rename = [](TDbfTable& C, uint32_t R, const std::string& Name) {
    std::string B = C.BlankRecord();
    C.SetFieldText(B, 0, Name);
    C.Update(R, B);
  };
  TDbfTable T;
  T.Open(Path, false, true);
  int G = T.TagIndex("NAME");
  ASSERT_EQ(T.TagFirst(G), 1u);
  ASSERT_EQ(T.TagNext(G), 2u); // d
  // Added after the entry stood on, and before it.
  ASSERT_TRUE(Other([](TDbfTable& C) { AddRow(C, {"e"}), AddRow(C, {"c"}); }));
  EXPECT_EQ(NameOf(T, T.TagNext(G)), "e");
  EXPECT_EQ(NameOf(T, T.TagPrior(G)), "d");
  EXPECT_EQ(NameOf(T, T.TagPrior(G)), "c");
  // The entry stood on goes (its key changes): the step meets the one after
  // its place going forward, the one before it going back.
  ASSERT_EQ(NameOf(T, T.TagNext(G)), "d");
  ASSERT_TRUE(Other([&](TDbfTable& C) { Rename(C, 2, "z"); }));
  EXPECT_EQ(NameOf(T, T.TagNext(G)), "e");
  ASSERT_TRUE(Other([&](TDbfTable& C) { Rename(C, 6, "y"); }));
  EXPECT_EQ(NameOf(T, T.TagPrior(G)), "c");
  EXPECT_EQ(T.TagCurrentKey(G), std::string("c") + std::string(9, ' '));
  // Past the last entry the cursor stays there after a change.
  ASSERT_EQ(NameOf(T, T.TagLast(G)), "z");
  EXPECT_EQ(T.TagNext(G), 0u);
  ASSERT_TRUE(Other([](TDbfTable& C) { AddRow(C, {"a"}); }));
  EXPECT_EQ(T.TagNext(G), 0u);
}

// A seek in shared use on a large table reads the few pages it descends through
// and its record, with no look at the file otherwise.
TEST(DbfShared, ASeekOnALargeTableReadsAHandful) {
  qx::test::ScratchDir S;
  std::string Path = S / "big";
  TDbfTable::Create(Path, 4, {{"ID", 'N', 8, 0}, {"NAME", 'C', 10, 0}}, false);
  auto Name = [](int I) { return std::to_string(1000000 + (int64_t)I * 7919 % 100000); };
  {
    TDbfTable T;
    T.Open(Path, true);
    for (int I = 1; I <= 100000; ++I) AddRow(T, {std::to_string(I), Name(I)});
    T.AddIndex({"NAME", "NAME"});
  }
  TDbfTable T;
  T.Open(Path, false, true);
  int G = T.TagIndex("NAME");
  uint32_t Rec = 0;
  ASSERT_TRUE(T.TagSeek(G, Name(1), Rec));
  std::string Buf;
  for (int I : {2, 50000, 99999, 31337}) {
    fio::ClearFault();
    ASSERT_TRUE(T.TagSeek(G, Name(I), Rec));
    T.ReadRecord(Rec, Buf);
    EXPECT_LE(fio::Operations(), 6) << I;
    EXPECT_EQ(T.GetFieldText(Buf, 0), std::to_string(I));
  }
}

namespace {

// Runs each body in a child process of its own, all at once; the message of
// every one that failed (empty when all finished).
std::string InChildrenAtOnce(const std::vector<std::function<void()>>& Bodies) {
  std::vector<std::pair<pid_t, int>> Children;
  for (const auto& Body : Bodies) {
    int Out[2];
    if (pipe(Out) != 0) return "no pipe";
    pid_t Child = fork();
    if (Child == 0) {
      close(Out[0]);
      std::string Failure;
      try {
        Body();
      } catch (const std::exception& E) { Failure = E.what(); } catch (...) {
        Failure = "unknown failure";
      }
      if (!Failure.empty()) (void)!write(Out[1], Failure.data(), Failure.size());
      _exit(Failure.empty() ? 0 : 1);
    }
    close(Out[1]);
    Children.push_back({Child, Out[0]});
  }
  std::string Failures;
  for (auto [Child, Out] : Children) {
    std::string Text;
    char Buf[512];
    for (ssize_t N; (N = read(Out, Buf, sizeof Buf)) > 0;) Text.append(Buf, N);
    close(Out);
    int Status = -1;
    if (Child < 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
      Failures += "child failed: " + (Text.empty() ? std::string("died") : Text) + "\n";
  }
  return Failures;
}

[[noreturn]] void Fail(const std::string& What) { throw std::runtime_error(What); }

// Walks a tag whole: keys in order, no record twice; answers the records met.
std::set<uint32_t> WalkWhole(TDbfTable& T, int G) {
  std::set<uint32_t> Met;
  std::string Prev;
  for (uint32_t R = T.TagFirst(G); R; R = T.TagNext(G)) {
    std::string K = T.TagCurrentKey(G);
    if (!Prev.empty() && T.CompareKeys(G, Prev, K, K.size()) > 0)
      Fail("keys out of order at record " + std::to_string(R));
    if (!Met.insert(R).second) Fail("record " + std::to_string(R) + " met twice");
    Prev = K;
  }
  return Met;
}

} // namespace

// Processes that open a shared table, append, seek what they appended and
// walk its tags while others do the same all see one whole index: each finds
// every record it appended, walks meet every record there before they began
// once and in order, openings never meet a half-changed index, and nothing is
// lost. Wide keys make small fan-outs, so pages split everywhere and the roots
// move while the others open, read and cache them.
TEST(DbfShared, WritersSeekAndWalkWhileOthersAppend) {
  qx::test::ScratchDir S;
  const int Rounds = 6, Writers = 2, Each = 250;
  for (int Round = 0; Round < Rounds; ++Round) {
    std::string Path = S / ("busy" + std::to_string(Round));
    TDbfTable::Create(Path, 4, {{"NAME", 'C', 60, 0}, {"N", 'N', 6, 0}}, false);
    {
      TDbfTable T;
      T.Open(Path, true);
      AddRow(T, {"a", "1"});
      T.AddIndex({"NAME", "NAME"});
      T.AddIndex({"N", "N", true});
      T.AddIndex({"REVERSE", "NAME", true});
    }
    auto Writer = [&](int W) {
      return [=] {
        TDbfTable T;
        T.Open(Path, false);
        int Name = T.TagIndex("NAME"), Num = T.TagIndex("N");
        std::vector<uint32_t> Mine;
        for (int I = 0; I < Each; ++I) {
          int N = 1000 + W * Each + I;
          std::string Key = "k" + std::to_string(100000 + N * 7919 % 100000);
          uint32_t R = AddRow(T, {Key, std::to_string(N)});
          Mine.push_back(R);
          // Its own key is found, from the seek on through equal keys.
          uint32_t At = 0;
          bool Found = T.TagSeek(Name, Key, At);
          while (Found && At != R) {
            At = T.TagNext(Name);
            Found = At && T.TagCurrentMatches(Name, Key);
          }
          if (!Found) Fail("record " + std::to_string(R) + " not found by its key " + Key);
          if (!T.TagSeek(Num, std::to_string(N), At) || At != R)
            Fail("record " + std::to_string(R) + " not found by N");
          if (I % 25 != 24) continue;
          for (int G : {Name, Num}) {
            auto Met = WalkWhole(T, G);
            for (uint32_t M : Mine)
              if (!Met.count(M)) Fail("walk missed record " + std::to_string(M));
          }
        }
      };
    };
    // A reader that walks as the writers change the tree under it.
    auto Walker = [&] {
      TDbfTable T;
      T.Open(Path, false, true);
      int Name = T.TagIndex("NAME");
      for (int I = 0; I < 20; ++I) {
        uint32_t Before = T.RecordCount();
        auto Met = WalkWhole(T, Name);
        for (uint32_t R = 1; R <= Before; ++R)
          if (!Met.count(R)) Fail("walk missed record " + std::to_string(R) + " of those before it");
      }
    };
    // Openings one after the other, each with a seek, while the roots move,
    // until the writers are done.
    auto Opener = [&] {
      for (int I = 0;; ++I) {
        TDbfTable T;
        T.Open(Path, false, I % 2);
        uint32_t At = 0;
        if (!T.TagSeek(T.TagIndex("NAME"), "a", At) || At != 1) Fail("record 1 not found");
        if (T.RecordCount() == 1u + Writers * Each) return;
      }
    };
    std::vector<std::function<void()>> Bodies{Walker, Opener, Opener};
    for (int W = 0; W < Writers; ++W) Bodies.push_back(Writer(W));
    ASSERT_EQ(InChildrenAtOnce(Bodies), "") << "round " << Round;
    TDbfTable T;
    T.Open(Path, true);
    EXPECT_EQ(T.RecordCount(), 1u + Writers * Each);
    ExpectTagsConsistent(T);
  }
}
