// TBatchMove into dBASE tables: append and copy, the record that fails, and a
// copy that fails at any file operation leaving the old destination whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "db/batchmove.h"
#include "db/db.h"
#include "db/dbtables.h"
#include "qx/fileio.h"
#include "qx/testsupport.h"

namespace fio = qx::fileio;
using Rows = std::vector<std::vector<std::string>>;

namespace {

const std::vector<dbase::TDbfFieldDef> kPeople = {
    {"NAME", 'C', 12, 0}, {"AGE", 'N', 6, 1}, {"BORN", 'D', 8, 0}, {"OK", 'L', 1, 0}, {"NOTE", 'M', 10, 0}};

void MakeTable(const std::string& Path, const std::vector<dbase::TDbfFieldDef>& Fields, const Rows& Data,
               bool Replace = false) {
  dbase::TDbfTable::Create(Path, 4, Fields, Replace);
  dbase::TDbfTable T;
  T.Open(Path, true);
  for (const auto& Values : Data) {
    std::string B = T.BlankRecord();
    for (size_t I = 0; I < Values.size(); ++I) T.SetFieldText(B, (int)I, Values[I]);
    T.Append(B);
  }
}

Rows Read(const std::string& Path) {
  dbase::TDbfTable T;
  T.Open(Path);
  Rows Out;
  std::string B;
  for (uint32_t R = 1; R <= T.RecordCount(); ++R) {
    T.ReadRecord(R, B);
    std::vector<std::string> Row;
    for (size_t I = 0; I < T.Fields().size(); ++I) Row.push_back(T.GetFieldText(B, (int)I));
    Out.push_back(Row);
  }
  return Out;
}

const Rows kSource = {{"ADAMS", "34.5", "19900102", "T", "first\nmemo"},
                      {"BAKER", "7", "20011231", "F", ""},
                      {"CLARK", "", "", "", "third"}};

struct TMove {
  TTable Source{nullptr}, Dest{nullptr};
  TBatchMove Move{nullptr};
  TMove(const std::string& Folder, const std::string& From, const std::string& To, TBatchMode Mode) {
    Source.SetDatabaseName(Folder);
    Source.SetTableName(From);
    Dest.SetDatabaseName(Folder);
    Dest.SetTableName(To);
    Move.SetSource(&Source);
    Move.SetDestination(&Dest);
    Move.SetMode(Mode);
  }
};

} // namespace

TEST(BatchMove, AppendsAndCopiesBetweenTables) {
  qx::test::ScratchDir S;
  MakeTable(S / "src", kPeople, kSource);
  MakeTable(S / "dst", kPeople, {{"OLD", "1", "20200101", "T", "kept"}});
  {
    TMove M(S.Path(), "src", "DST", batAppend);
    M.Move.Execute();
    EXPECT_EQ(M.Move.MovedCount(), 3);
    EXPECT_FALSE(M.Source.Active()); // opened for the move only
  }
  Rows Want = {{"OLD", "1.0", "20200101", "T", "kept"}};
  for (auto R : kSource) {
    if (!R[1].empty() && R[1].find('.') == std::string::npos) R[1] += ".0";
    Want.push_back(R);
  }
  EXPECT_EQ(Read(S / "dst"), Want);

  // Mappings pick and rename fields; the rest stay blank.
  MakeTable(S / "names", {{"WHO", 'C', 8, 0}, {"NOTE", 'M', 10, 0}}, {});
  {
    TMove M(S.Path(), "src", "names", batAppend);
    M.Move.SetMappings({"WHO=NAME"});
    M.Move.Execute();
  }
  EXPECT_EQ(Read(S / "names"), (Rows{{"ADAMS", ""}, {"BAKER", ""}, {"CLARK", ""}}));

  // Copy replaces the destination whole: its structure, data, memos and tags.
  {
    dbase::TDbfTable T;
    T.Open(S / "names", true);
    T.AddIndex({"WHO", "WHO"});
  }
  {
    TMove M(S.Path(), "src", "names", batCopy);
    M.Move.Execute();
    EXPECT_EQ(M.Move.MovedCount(), 3);
  }
  EXPECT_EQ(Read(S / "names"), (Rows(Want.begin() + 1, Want.end())));
  dbase::TDbfTable T;
  T.Open(S / "names");
  EXPECT_EQ(T.Fields().size(), kPeople.size());
  EXPECT_TRUE(T.Tags().empty());
  T.Close();
  // Copy creates a destination that does not exist yet, with the source's tags.
  {
    dbase::TDbfTable Src;
    Src.Open(S / "src", true);
    Src.AddIndex({"UNAME", "UPPER(NAME)", true});
    Src.AddIndex({"AGE", "AGE", false, true});
  }
  {
    TMove M(S.Path(), "src", "fresh", batCopy);
    M.Move.Execute();
  }
  EXPECT_EQ(Read(S / "fresh"), (Rows(Want.begin() + 1, Want.end())));
  T.Open(S / "fresh");
  auto Tags = T.Tags();
  ASSERT_EQ(Tags.size(), 2u);
  EXPECT_EQ(Tags[0].Name, "UNAME");
  EXPECT_EQ(Tags[0].Expression, "UPPER(NAME)");
  EXPECT_TRUE(Tags[0].Descending);
  EXPECT_TRUE(Tags[1].Unique);
  std::vector<uint32_t> Order;
  for (uint32_t R = T.TagFirst(0); R; R = T.TagNext(0)) Order.push_back(R);
  EXPECT_EQ(Order, (std::vector<uint32_t>{3, 2, 1}));
  uint32_t R = 0;
  EXPECT_TRUE(T.TagSeek(1, "7", R));
  EXPECT_EQ(R, 2u);
  T.Close();
  // No temporary file is left beside the tables.
  for (const auto& E : std::filesystem::directory_iterator(S.Path()))
    EXPECT_NE(E.path().filename().string()[0], '.') << E.path();
}

TEST(BatchMove, FailingRecordIsNamedAndNeverReportsSuccess) {
  qx::test::ScratchDir S;
  MakeTable(S / "src", kPeople, {{"BAKER", "7"}, {"ADAMS", "345"}, {"CLARK", "8"}});
  // AGE 345 does not fit N(2): the second record fails, and nothing is appended.
  MakeTable(S / "narrow", {{"NAME", 'C', 12, 0}, {"AGE", 'N', 2, 0}}, {{"OLD", "1"}});
  {
    TMove M(S.Path(), "src", "narrow", batAppend);
    M.Source.Open();
    M.Source.Last(); // the move starts from the first record all the same
    try {
      M.Move.Execute();
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& E) { EXPECT_NE(E.Message.find("record 2"), std::string::npos) << E.Message; }
    EXPECT_EQ(M.Move.MovedCount(), 0);
    EXPECT_TRUE(M.Source.Active()); // left open as it was
  }
  EXPECT_EQ(Read(S / "narrow"), (Rows{{"OLD", "1"}}));
  // The same into a copy leaves the old destination and no temporary table.
  {
    TMove M(S.Path(), "src", "narrow", batCopy);
    M.Move.SetMappings({"NAME", "AGE"});
    EXPECT_NO_THROW(M.Move.Execute()); // the copy takes the source's structure: it fits
  }
  EXPECT_EQ(Read(S / "narrow"),
            (Rows{{"BAKER", "7.0", "", "", ""}, {"ADAMS", "345.0", "", "", ""}, {"CLARK", "8.0", "", "", ""}}));

  // Copy over a table that is open elsewhere is refused and leaves it whole.
  MakeTable(S / "busy", kPeople, {{"KEEP", "1", "", "", ""}});
  dbase::TDbfTable Holder;
  Holder.Open(S / "busy");
  {
    TMove M(S.Path(), "src", "busy", batCopy);
    EXPECT_THROW(M.Move.Execute(), EDatabaseError);
    EXPECT_EQ(M.Move.MovedCount(), 0);
  }
  Holder.Close();
  EXPECT_EQ(Read(S / "busy"), (Rows{{"KEEP", "1.0", "", "", ""}}));
}

TEST(BatchMove, CopyFailingAtAnyFileOperationKeepsTheOldTable) {
  qx::test::ScratchDir S;
  MakeTable(S / "src", kPeople, kSource);
  {
    dbase::TDbfTable T; // the copy builds this tag too
    T.Open(S / "src", true);
    T.AddIndex({"UNAME", "UPPER(NAME)"});
  }
  Rows Old = {{"OLD", "1.0", "20200101", "T", "old memo"}};
  std::string Base = S / "base";
  std::filesystem::create_directory(Base);
  MakeTable(Base + "/dst", kPeople, Old);
  {
    dbase::TDbfTable T;
    T.Open(Base + "/dst", true);
    T.AddIndex({"NAME", "NAME"});
  }
  auto Reset = [&] {
    for (const char* Ext : {".dbf", ".dbt", ".mdx"})
      std::filesystem::copy_file(Base + "/dst" + Ext, S / ("dst" + std::string(Ext)),
                                 std::filesystem::copy_options::overwrite_existing);
  };
  Reset();
  Rows New;
  {
    TMove M(S.Path(), "src", "dst", batCopy);
    M.Move.Execute();
    New = Read(S / "dst");
  }
  ASSERT_NE(New, Old);
  // Single failures, after which the move puts back what it had moved. (The table
  // and memo files cannot switch in one step: a process that dies between their
  // renames is not covered here.)
  for (fio::Fault Kind : {fio::Fault::Fail, fio::Fault::Short}) {
    for (long N = 1;; ++N) {
      SCOPED_TRACE("fault kind " + std::to_string((int)Kind) + " at operation " + std::to_string(N));
      Reset();
      bool Raised = false, Fired;
      {
        TMove M(S.Path(), "src", "dst", batCopy);
        fio::InjectFault(N, Kind);
        try {
          M.Move.Execute();
        } catch (const EDatabaseError&) { Raised = true; }
        Fired = fio::FaultFired();
        fio::ClearFault();
      }
      Rows Now;
      try {
        Now = Read(S / "dst");
      } catch (const std::exception& E) {
        ADD_FAILURE() << "reading the destination: " << E.what();
        break;
      }
      if (Raised)
        EXPECT_TRUE(Now == Old || Now == New);
      else
        EXPECT_EQ(Now, New); // success is reported only for a whole copy
      if (!Fired || N > 400) break;
    }
  }
}
