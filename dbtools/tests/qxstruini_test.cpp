// Table structure files: export read back by crudini, import read back by
// dbfread, the round trip, restructures from a file and the names it may use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbtoolstest.h"
#include "dbtools/qxstruini.h"
#include "db/dbf.h"
#include "qxfw/cinis.h"

using namespace dbtoolstest;

namespace {

// Binary mode keeps the bytes as they are for comparing two files. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const std::string& Path) {
  std::ifstream F(Path, std::ios::binary);
  std::stringstream S;
  S << F.rdbuf();
  return S.str();
}

std::string Crudini(const std::string& File, const std::string& Section, const std::string& Key) {
  // The error stream is joined to the output, so the message for a missing key comes back as text
  // that a test can look at.
  std::string Out = RunShell("crudini --get '" + File + "' '" + Section + "' '" + Key + "' 2>&1");
  while (!Out.empty() && Out.back() == '\n') Out.pop_back();
  return Out;
}

// What another program sees of a table: name, type, length and decimals of each field.
std::string DbfreadStructure(const std::string& Path) {
  // An unreadable table gives an empty string, because the error text is not captured here.
  return RunShell(
      "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1], load=False); "
      "print(';'.join('%s %s %d %d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))\" '" +
      Path + "'");
}

// Exports and imports go through one file in the scratch folder. The results are read by other
// programs or straight from the DBF, so a mistake made alike in writing and reading would still
// show.
class StructureFiles : public DbToolsCase {
 protected:
  // The sample database: CUSTOMER with a unique expression index and a memo, ORDERS with a plain index.
  void MakeSample(const std::string& Database) {
    // The index NAME shares its name with a field on purpose: a section then has two lines with
    // the same key, which an ordinary ini reader would merge.
    TIndexOptions UE;
    UE.Include(ixUnique);
    UE.Include(ixExpression);
    TIndexOptions Desc;
    Desc.Include(ixDescending);
    MakeTable(
        Database, "CUSTOMER",
        {{"NAME", ftString, 30}, {"PRICE", ftFloat, 10, 2}, {"DAY", ftDate}, {"PAID", ftBoolean}, {"NOTE", ftMemo}},
        {{"NAME", "UPPER(NAME)", UE}, {"BYPRICE", "PRICE", Desc}},
        {{Variant("Ann"), Variant(12.5)}, {Variant("Bob"), Variant(3.25)}});
    MakeTable(Database, "ORDERS", {{"ID", ftInteger, 6}, {"CUST", ftString, 30}}, {{"CUST", "CUST", {}}});
  }
  std::string File() const { return Scratch.Path() + "/shop.ini"; }
};

} // namespace

TEST_F(StructureFiles, ExportWritesOneSectionPerTableWithFieldIndexAndLevelLines) {
  MakeSample(Db);
  ExportDatabaseStructure(Db, File(), false);
  EXPECT_TRUE(Errors.empty());
  // The leading digit tells the lines apart: 0 is a field with type, width and decimals, 1 is an
  // index with its flags in brackets and its key.
  EXPECT_EQ("1,[U,E],UPPER(NAME)", Crudini(File(), "CUSTOMER.dbf", "NAME"));
  EXPECT_EQ("0,Float,10,2", Crudini(File(), "CUSTOMER.dbf", "PRICE"));
  EXPECT_EQ("4", Crudini(File(), "CUSTOMER.dbf", "Level"));
  EXPECT_EQ("1,[D],PRICE", Crudini(File(), "CUSTOMER.dbf", "BYPRICE"));
  EXPECT_EQ("1,[],CUST", Crudini(File(), "ORDERS.dbf", "CUST"));
  // The field and index of one name are two lines (crudini answers the last).
  std::vector<std::string> Lines;
  // This reader keeps repeated keys and their order, so both NAME lines can be seen, with the
  // fields first and the level last.
  qxfw::TBiggerIniFile Ini(File());
  Ini.ReadSectionValues("CUSTOMER.dbf", Lines);
  ASSERT_FALSE(Lines.empty());
  EXPECT_EQ("NAME=0,String,30,0", Lines.front());
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), "NAME=1,[U,E],UPPER(NAME)"), Lines.end());
  EXPECT_EQ("Level=4", Lines.back());

  // A second database into the same file keeps the first one's sections and
  // replaces a section of the same name.
  MakeTable(Db2, "ORDERS", {{"NO", ftInteger, 4}});
  MakeTable(Db2, "STOCK", {{"ITEM", ftString, 8}});
  ExportDatabaseStructure(Db2, File(), false);
  EXPECT_EQ("0,Float,10,2", Crudini(File(), "CUSTOMER.dbf", "PRICE"));
  EXPECT_EQ("0,String,8,0", Crudini(File(), "STOCK.dbf", "ITEM"));
  // The field was created as ftInteger, but the type is judged again from the file, where a number
  // 4 digits wide without decimals reads as Smallint.
  EXPECT_EQ("0,Smallint,4,0", Crudini(File(), "ORDERS.dbf", "NO"));
  EXPECT_NE(0u, Crudini(File(), "ORDERS.dbf", "ID").find("not found"));
}

TEST_F(StructureFiles, ImportIntoAnEmptyDatabaseMakesTablesOfTheSameStructure) {
  MakeSample(Db);
  ExportDatabaseStructure(Db, File(), false);
  ImportDatabaseStructure(Db2, File(), false);
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  for (const char* Table : {"CUSTOMER.dbf", "ORDERS.dbf"}) {
    std::string Original = DbfreadStructure(Db + "/" + Table);
    // Without this check two failed reads would compare as equal.
    ASSERT_FALSE(Original.empty());
    EXPECT_EQ(Original, DbfreadStructure(Db2 + "/" + Table)) << Table;
  }
  // Export, import and export again give the same file.
  std::string Again = Scratch.Path() + "/again.ini";
  ExportDatabaseStructure(Db2, Again, false);
  // The comparison is by bytes, so the order of the sections and lines has to be the same as well.
  EXPECT_EQ(ReadAll(File()), ReadAll(Again));
}

TEST_F(StructureFiles, ImportRestructuresChangedFieldsKeepsDataAndRebuildsOnlyChangedIndexes) {
  MakeSample(Db);
  // The file widens NAME, drops DAY, adds CITY; the expression index gets a new
  // key and the descending one is not listed any more, a new one appears.
  std::ofstream(File()) << "[CUSTOMER.DBF]\n"
                           "NAME=0,String,40,0\nPRICE=0,Float,10,2\nPAID=0,Boolean,1,0\nNOTE=0,Memo,10,0\n"
                           "CITY=0,String,12,0\n"
                           "NAME=1,[U,E],UPPER(LEFT(NAME, 5))\nCITY=1,[],CITY\nLevel=4\n";
  // The section is written with .DBF in capitals and still finds CUSTOMER.dbf, which is
  // restructured in place.
  ImportDatabaseStructure(Db, File(), false);
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  dbase::TDbfTable T;
  T.Open(Db + "/CUSTOMER.dbf");
  std::vector<std::string> Names;
  for (const auto& F : T.Fields()) Names.push_back(F.Name + ":" + std::to_string(F.Size));
  EXPECT_EQ((std::vector<std::string>{"NAME:40", "PRICE:10", "PAID:1", "NOTE:10", "CITY:12"}), Names);
  // Both records survive although one field is widened, one dropped and one added.
  ASSERT_EQ(2u, T.RecordCount());
  std::vector<std::string> Tags;
  for (const auto& Tag : T.Tags()) Tags.push_back(Tag.Name + "=" + Tag.Expression);
  // The key keeps its blank as written.
  EXPECT_EQ((std::vector<std::string>{"NAME=UPPER(LEFT(NAME, 5))", "CITY=CITY"}), Tags);
  T.Close();
  std::string Again = Scratch.Path() + "/again.ini";
  ExportDatabaseStructure(Db, Again, false);
  EXPECT_EQ("1,[U,E],UPPER(LEFT(NAME, 5))", Crudini(Again, "CUSTOMER.dbf", "NAME"));
}

TEST_F(StructureFiles, ASectionNamedWithoutExtensionRestructuresTheTableItNames) {
  MakeTable(Db, "ORDERS", {{"ID", ftInteger, 6}, {"CUST", ftString, 30}}, {{"CUST", "CUST", {}}},
            {{Variant(7), Variant("kept")}});
  // Only CUST differs from the table, 40 instead of 30. Had the name not led to ORDERS.dbf, the
  // record would be lost or a second table made.
  std::ofstream(File()) << "[ORDERS]\nID=0,Integer,6,0\nCUST=0,String,40,0\nCUST=1,[],CUST\n";
  ImportDatabaseStructure(Db, File(), false);
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors[0]);
  dbase::TDbfTable T;
  T.Open(Db + "/ORDERS.dbf");
  ASSERT_EQ(2u, T.Fields().size());
  EXPECT_EQ(40, T.Fields()[1].Size);
  EXPECT_EQ(1u, T.Tags().size());
  EXPECT_EQ(1u, T.RecordCount()); // not created over
}

TEST_F(StructureFiles, AnIndexThatCannotBeBuiltLeavesTheOldOneInPlace) {
  MakeSample(Db);
  std::ofstream(File()) << "[CUSTOMER.DBF]\nNAME=1,[U,E],NOSUCHFIELD+1\nBYPRICE=1,[D],PRICE\n";
  ImportDatabaseStructure(Db, File(), false);
  // The failure reaches the application's exception handler; the import itself returns normally.
  EXPECT_EQ(1u, Errors.size());
  dbase::TDbfTable T;
  T.Open(Db + "/CUSTOMER.dbf");
  std::vector<std::string> Tags;
  for (const auto& Tag : T.Tags()) Tags.push_back(Tag.Name + "=" + Tag.Expression);
  // A key that cannot be evaluated must not cost the table its working index, so UPPER(NAME) is
  // still there, in its old place.
  EXPECT_EQ((std::vector<std::string>{"NAME=UPPER(NAME)", "BYPRICE=PRICE"}), Tags);
}

TEST_F(StructureFiles, TableNamesMustBePlainFileNamesOfTheDatabase) {
  // The folder exists, so the names below it are refused for their form and not because the path
  // is missing.
  std::filesystem::create_directories(Db + "/sub");
  std::ofstream(File()) << "[../ESCAPE.DBF]\nA=0,String,5,0\n"
                           "[sub/INNER.DBF]\nA=0,String,5,0\n"
                           "[sub\\INNER2.DBF]\nA=0,String,5,0\n"
                           "[C:EVIL.DBF]\nA=0,String,5,0\n"
                           "[..]\nA=0,String,5,0\n"
                           "[GOOD.DBF]\nA=0,String,5,0\n"
                           "[EMPTY.DBF]\nLevel=4\n";
  ImportDatabaseStructure(Db, File(), false);
  // One error for each of the first five sections. GOOD comes after them and is still created, so
  // a refused name does not end the import, and EMPTY adds no error.
  EXPECT_EQ(5u, Errors.size());
  // Both spellings are looked for, since the import may change the case of the extension and file
  // names can be case-sensitive.
  EXPECT_FALSE(std::filesystem::exists(Scratch.Path() + "/ESCAPE.DBF"));
  EXPECT_FALSE(std::filesystem::exists(Scratch.Path() + "/ESCAPE.dbf"));
  EXPECT_TRUE(std::filesystem::is_empty(Db + "/sub"));
  EXPECT_TRUE(std::filesystem::exists(Db + "/GOOD.dbf") || std::filesystem::exists(Db + "/GOOD.DBF"));
  // A section without field lines creates nothing.
  EXPECT_FALSE(std::filesystem::exists(Db + "/EMPTY.dbf") || std::filesystem::exists(Db + "/EMPTY.DBF"));
}

TEST(StructureLines, IndexLinesReadBackEveryFlagAndTheKeyAsWritten) {
  struct Case {
    const char* Line;
    const char* Name;
    const char* Key;
    std::vector<TIndexOption> Options;
  } Cases[] = {
      {"IDX=1, [ P , U ] , A + B", "IDX", "A + B", {ixPrimary, ixUnique}},
      {"K=1,[U,D,E,C],UPPER(NAME)", "K", "UPPER(NAME)", {ixUnique, ixDescending, ixExpression, ixCaseInsensitive}},
      {"K=1,[],CUST", "K", "CUST", {}},
      {"K=1,[E],NAME+\"  X\"", "K", "NAME+\"  X\"", {ixExpression}},
  };
  for (const Case& C : Cases) {
    TIndexDefs D(nullptr);
    // The field and level lines are passed over, which leaves a count of 1.
    ReadStructureIndexes({C.Line, "F=0,String,5,0", "Level=5"}, D);
    ASSERT_EQ(1, D.Count()) << C.Line;
    EXPECT_EQ(C.Name, D.Items(0)->Name());
    EXPECT_EQ(C.Key, D.Items(0)->Fields()) << C.Line;
    TIndexOptions Want;
    for (TIndexOption O : C.Options) Want.Include(O);
    EXPECT_TRUE(Want == D.Items(0)->Options()) << C.Line;
    // Written again, the line reads back the same.
    TQXDataSetDefs NoFields;
    // With no field definitions the section holds just the index line and the level, enough for
    // the second reading.
    std::vector<std::string> Lines = StructureSectionLines(NoFields, D, 5);
    TIndexDefs Again(nullptr);
    ReadStructureIndexes(Lines, Again);
    EXPECT_TRUE(Again.Items(0)->Options() == D.Items(0)->Options());
    EXPECT_EQ(D.Items(0)->Fields(), Again.Items(0)->Fields());
  }
}

TEST(StructureLines, FieldLinesAndTheirRestructureCodes) {
  TINIFieldDefs F;
  ReadStructureFields(
      {"b=0,String,12,0", "A = 0 , Float , 8 , 2", "NEW=0,Date,8,0", "IDX=1,[],A", "Level=5", "W=0,String,abc,0"}, F);
  // Four lines start with 0. The index and level lines are skipped, and the blanks around A and
  // its values do no harm.
  ASSERT_EQ(4, F.Count());
  EXPECT_EQ(0, F.Items(3).Width); // not a number
  // An unknown type name is an error, unlike the unreadable width above, which becomes 0.
  EXPECT_THROW(ReadStructureFields({"X=0,NoType,1,0"}, F), Exception);

  // The table has A (Float 8,2), B (String 10) and GONE; the file lists B wider, A unchanged.
  TQXDataSetDefs D;
  auto Add = [&](const char* Name, int Type, int Width, int Dec) {
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Name = Name;
    Def->Type = Type;
    Def->Width = Width;
    Def->Decimals = Dec;
    D.Add(std::move(Def));
  };
  Add("A", ftFloat, 8, 2);
  Add("B", ftString, 10, 0);
  Add("GONE", ftInteger, 4, 0);
  TINIFieldDefs File;
  ReadStructureFields({"b=0,String,12,0", "A=0,Float,8,2", "NEW=0,Date,8,0"}, File);
  std::vector<int32_t> Codes;
  // Fields are matched by name without case, so b finds B. The definitions in D are updated in
  // place and get one code per entry.
  CompareStructureFields(D, File, Codes);
  // A is unchanged (0), B changed (3) and GONE deleted (2); NEW is added at the end (1). A deleted
  // field keeps its entry so that the codes stay in step with D.
  EXPECT_EQ((std::vector<int32_t>{0, 3, 2, 1}), Codes);
  ASSERT_EQ(4, D.GetCount());
  EXPECT_EQ(12, D.GetItem(1)->Width);
  EXPECT_EQ("NEW", D.GetItem(3)->Name);
}

TEST(StructureLines, NewTablesTakeWidthsByTypeLetter) {
  TINIFieldDefs F;
  ReadStructureFields({"C=0,String,20,3", "N=0,Float,9,2", "D=0,Date,8,0", "M=0,Memo,10,0", "B=0,Blob,10,0"}, F);
  TQXDataSetDefs D;
  BuildStructureFieldDefs(F, D);
  struct Want {
    // The letter decides what is used. The string drops its 3 decimals, the number keeps width 9
    // and decimals 2 but has Size 0, the date takes width 1 instead of 8, and the blob 1 instead
    // of 10.
    int Size, Width, Decimals;
  } W[] = {{20, 20, 0}, {0, 9, 2}, {0, 1, 0}, {10, 10, 0}, {1, 1, 0}};
  for (int I = 0; I < 5; ++I) {
    EXPECT_EQ(W[I].Size, D.GetItem(I)->Size) << I;
    EXPECT_EQ(W[I].Width, D.GetItem(I)->Width) << I;
    EXPECT_EQ(W[I].Decimals, D.GetItem(I)->Decimals) << I;
    // Numbers count from 1 while positions count from 0.
    EXPECT_EQ(I + 1, D.GetItem(I)->Number);
  }
  TINIFieldDefs Bad;
  // The type name Unknown is accepted when the line is read; it is refused when a table field has
  // to be built from it.
  ReadStructureFields({"X=0,Unknown,1,0"}, Bad);
  EXPECT_THROW(BuildStructureFieldDefs(Bad, D), Exception);
}

TEST_F(StructureFiles, FileNamesWithoutFolderLiveBesideTheProject) {
  TQXStruINIMan M;
  // The blanks are trimmed, .ini is added and the folder comes from the project file opened in
  // SetUp.
  M.SetFileName(" SHOP ");
  EXPECT_EQ(Scratch.Path() + "/SHOP.ini", M.FileName());
  // A name with a folder is taken as it stands, and its own extension is not replaced.
  M.SetFileName("/x/SHOP.TXT");
  EXPECT_EQ("/x/SHOP.TXT", M.FileName());
}
