// Fixed-width text copy and append, on in-memory tables and on DBF files.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/qxtable.h"
#include "data/qxtextcopy.h"
#include "datatestutil.h"
#include "db/fields.h"
#include "qx/testsupport.h"

using namespace qxdatatest;

namespace {

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

class TextCopyCase : public DataSetCase {
 protected:
  // NAME C(6), QTY N (width 10 on this driver), OK L, DAY D
  void MakeMixed(const std::string& Table, const std::vector<std::vector<Variant>>& Rows) {
    MakeTable(
        Table,
        [](TFieldDefs* D) {
          D->Clear();
          D->Add("NAME", ftString, 6);
          D->Add("QTY", ftInteger);
          D->Add("OK", ftBoolean);
          D->Add("DAY", ftDate);
        },
        Rows);
  }
  TQXTable* Open(const std::string& Table) {
    auto* T = NewObject<TQXTable>(Form);
    T->SetDataSetType(ServerName());
    T->SetDatabaseName(Db);
    T->SetTableName(Table);
    if (!T->Active()) T->Open();
    return T;
  }
  std::string File(const std::string& Name) { return Scratch.Path() + "/" + Name; }
};

TEST_P(TextCopyCase, CopiedColumnsAreFixedWidthAndReadBackTheSameRecords) {
  const TDateTime Day = EncodeDate(2024, 2, 29);
  MakeMixed("SRC", {{Variant("ab"), Variant(42), Variant(true), Variant(Day)},
                    {Variant("cdefgh"), Variant(-7), Variant(false), Variant(Day + 1)},
                    {Variant("x"), Variant(0), Variant(), Variant()}});
  MakeMixed("DST", {});
  TQXTable* Src = Open("SRC");
  const std::string Sdf = File("out.txt");
  CopyToTextFile(Src, -1, Sdf);
  const std::string Text = ReadAll(Sdf);
  // NAME 6, QTY as wide as the driver makes an integer, OK 1, DAY 8, and CR LF on every line.
  const int W = Src->Defs().GetItem(1)->Width;
  auto Qty = [&](const std::string& V) { return std::string(static_cast<size_t>(W) - V.size(), ' ') + V; };
  EXPECT_EQ(Text, "ab    " + Qty("42") + "T20240229\r\n" + "cdefgh" + Qty("-7") + "F20240301\r\n" + "x     " +
                      Qty("0") + "         \r\n");
  // Another program reads the columns by position.
  EXPECT_EQ(RunShell("cut -c1-6 " + Sdf + " | tr -d '\\r'"), "ab    \ncdefgh\nx     \n");
  EXPECT_EQ(RunShell("cut -c7-" + IntToStr(W + 6) + " " + Sdf + " | tr -d ' '"), "42\n-7\n0\n");
  EXPECT_EQ(RunShell("cut -c" + IntToStr(W + 8) + "-" + IntToStr(W + 15) + " " + Sdf),
            "20240229\n20240301\n        \n");

  TQXTable* Dst = Open("DST");
  AppendFromTextFile(Dst, Sdf);
  Dst->First();
  std::vector<std::string> Got;
  while (!Dst->Eof()) {
    Got.push_back(TrimRight(Dst->FieldByName("NAME")->AsString()) + "|" + Dst->FieldByName("QTY")->AsString() + "|" +
                  (Dst->FieldByName("OK")->IsNull()      ? "null"
                   : Dst->FieldByName("OK")->AsBoolean() ? "T"
                                                         : "F") +
                  "|" +
                  (Dst->FieldByName("DAY")->IsNull()
                       ? "null"
                       : FormatDateTime("yyyymmdd", Dst->FieldByName("DAY")->AsDateTime())));
    Dst->Next();
  }
  // The blank logical column of the third line is no value, not true.
  EXPECT_EQ(Got, (std::vector<std::string>{"ab|42|T|20240229", "cdefgh|-7|F|20240301", "x|0|null|null"}));
}

TEST_P(TextCopyCase, CountDecidesWhichRecordsAreWrittenAndThePositionStays) {
  MakeMixed("SRC", {{Variant("a"), Variant(1), Variant(true), Variant()},
                    {Variant("b"), Variant(2), Variant(true), Variant()},
                    {Variant("c"), Variant(3), Variant(true), Variant()},
                    {Variant("d"), Variant(4), Variant(true), Variant()}});
  TQXTable* Src = Open("SRC");
  struct {
    int Start, Count;
    std::string Names;
  } Cases[] = {{1, 0, ""}, {2, 2, "bc"}, {3, 5, "cd"}, {4, -1, "abcd"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Count);
    Src->First();
    Src->MoveBy(C.Start - 1);
    CopyToTextFile(Src, C.Count, File("n.txt"));
    std::string Names;
    std::istringstream In(ReadAll(File("n.txt")));
    for (std::string L; std::getline(In, L);) Names += L.substr(0, 1);
    EXPECT_EQ(Names, C.Names);
    EXPECT_EQ(TrimRight(Src->FieldByName("NAME")->AsString()), std::string(1, static_cast<char>('a' + C.Start - 1)));
  }
}

TEST_P(TextCopyCase, LinesOfOtherProgramsReadByTheirLetters) {
  MakeMixed("DST", {});
  TQXTable* Dst = Open("DST");
  // Logical letters, a short date column (left alone), a number that is none, and an empty line.
  const int W = Dst->Defs().GetItem(1)->Width;
  auto Qty = [&](const std::string& V) { return std::string(static_cast<size_t>(W) - V.size(), ' ') + V; };
  std::ofstream(File("in.txt"), std::ios::binary) << "aa    " + Qty("12") + "n" + "20230115\r\n"
                                                  << "\r\n"
                                                  << "bb    " + Qty("zzz") + "Y" + "2023011\n"
                                                  << "cc    " + Qty("3") + " \r\n";
  AppendFromTextFile(Dst, File("in.txt"));
  EXPECT_EQ(Dst->GetRecordCount(), 3);
  Dst->First();
  EXPECT_FALSE(Dst->FieldByName("OK")->AsBoolean());
  EXPECT_EQ(FormatDateTime("yyyymmdd", Dst->FieldByName("DAY")->AsDateTime()), "20230115");
  Dst->Next();
  EXPECT_EQ(Dst->FieldByName("QTY")->AsInteger(), 0);
  EXPECT_TRUE(Dst->FieldByName("OK")->AsBoolean());
  EXPECT_TRUE(Dst->FieldByName("DAY")->IsNull());
  Dst->Next();
  EXPECT_EQ(Dst->FieldByName("QTY")->AsInteger(), 3);
  EXPECT_TRUE(Dst->FieldByName("OK")->IsNull());
}

TEST_P(TextCopyCase, FilesThatCannotBeMadeOrReadRaise) {
  MakeMixed("SRC", {{Variant("a"), Variant(1), Variant(true), Variant()}});
  TQXTable* Src = Open("SRC");
  EXPECT_THROW(CopyToTextFile(Src, -1, File("no/such/folder/out.txt")), Exception);
  EXPECT_THROW(AppendFromTextFile(Src, File("missing.txt")), Exception);
  EXPECT_EQ(Src->GetRecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TextCopyCase, ::testing::Values("memory", "dbf", "bde"));

// The sweep fails every file operation in turn; on a DBF table the table's own
// reads would fail with them, so an in-memory table sources these exports.
class TextExportCase : public TextCopyCase {};

// An export over an earlier one is written whole or not at all: a write that
// fails anywhere (a full disk) leaves the earlier file byte for byte.
TEST_P(TextExportCase, AFailedExportLeavesThePreviousFileWhole) {
  MakeMixed("SRC", {{Variant("ab"), Variant(1), Variant(true), Variant()},
                    {Variant("cd"), Variant(2), Variant(false), Variant()},
                    {Variant("ef"), Variant(3), Variant(true), Variant()}});
  TQXTable* Src = Open("SRC");
  Src->Next();
  qx::test::ExpectSaveIsCrashSafe(File("old.txt"), "the previous export\r\n", [&] {
    CopyToTextFile(Src, -1, File("old.txt"));
    return true;
  });
  // The data set is back on its record after every attempt.
  EXPECT_EQ(TrimRight(Src->FieldByName("NAME")->AsString()), "cd");
}

INSTANTIATE_TEST_SUITE_P(Memory, TextExportCase, ::testing::Values("memory"));

// Column forms, on an in-memory data set's fields.
TEST(TextFileColumn, FormsByTypeAndWidth) {
  std::unique_ptr<TMemDataSet> M(new TMemDataSet(nullptr));
  M->FieldDefs()->Add("I", ftInteger);
  M->FieldDefs()->Add("S", ftString, 8);
  M->FieldDefs()->Add("F", ftFloat);
  M->FieldDefs()->Add("T", ftTime);
  M->FieldDefs()->Add("B", ftBoolean);
  M->CreateDataSet();
  M->Append();
  M->FieldByName("I")->SetAsInteger(123456);
  M->FieldByName("S")->SetAsString("abc");
  M->FieldByName("F")->SetAsFloat(2.5);
  M->FieldByName("T")->SetAsDateTime(EncodeTime(7, 5, 9, 0));
  M->FieldByName("B")->SetAsBoolean(false);
  M->Post();
  struct {
    const char* Field;
    int Width, Decimals;
    std::string Want;
  } Cases[] = {
      {"I", 5, 0, "*****"},  {"I", 8, 0, "  123456"}, {"S", 5, 0, "abc  "}, {"S", 2, 0, "**"},
      {"F", 6, 2, "   2.5"}, {"T", 6, 0, "070509"},   {"B", 1, 0, "F"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Field) + " " + std::to_string(C.Width));
    EXPECT_EQ(TextFileColumn(M->FieldByName(C.Field), C.Width, C.Decimals), C.Want);
  }
  M->Edit();
  M->FieldByName("I")->Clear();
  M->Post();
  EXPECT_EQ(TextFileColumn(M->FieldByName("I"), 4, 0), "    ");
}

} // namespace
