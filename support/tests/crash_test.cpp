// A failing file operation at every step of a record update and of a pack:
// the store must still open and hold old or new data, and stay usable.
#include "storefixture.h"

#include "qx/fileio.h"

#include <map>

namespace {

namespace fio = qx::fileio;
using State = std::map<std::string, std::string>;
const char* const kAbsent = "<absent>";

class CrashSafety : public StoreTest {
 protected:
  void TearDown() override {
    fio::ClearFault();
    StoreTest::TearDown();
  }

  State Read() {
    State s;
    if (!Open()) return s;
    for (auto& k : h.List("*")) s[k] = h.Get(k);
    h.CloseCIO();
    return s;
  }

  // The store after a fault: it opens, each record is old or new (or, when
  // the fault stops everything from then on, the whole store is one or the
  // other), and more records can be written and read back.
  void Check(const State& before, const State& after, bool wholeSession, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Close());
    State now = Read();
    if (wholeSession) {
      EXPECT_TRUE(now == before || now == after);
    } else {
      std::map<std::string, int> keys;
      for (const State* s : {&before, &after, static_cast<const State*>(&now)})
        for (auto& kv : *s) keys[kv.first];
      for (auto& kv : keys) {
        auto get = [&](const State& s) {
          auto it = s.find(kv.first);
          return it == s.end() ? kAbsent : it->second;
        };
        std::string got = get(now);
        EXPECT_TRUE(got == get(before) || got == get(after)) << kv.first;
      }
    }
    // Space handed out after the fault must not overlap live records.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Put("ZNEW", Data(3000, 'Z')));
    ASSERT_TRUE(h.Put("ZNEW2", Data(700, 'Y')));
    ASSERT_TRUE(Close());
    State again = Read();
    now["ZNEW"] = Data(3000, 'Z');
    now["ZNEW2"] = Data(700, 'Y');
    EXPECT_EQ(again, now);
  }

  // Runs op once cleanly to count its file operations, then once per
  // operation index and fault kind on a fresh copy of the store.
  void AtEveryStep(const std::function<void()>& op, bool sessionIsAtomic, const std::function<void()>& afterEach = {}) {
    const auto original = Bytes(path);
    const State before = Read();
    SetBytes(path, original);
    fio::ClearFault();
    op();
    const long steps = fio::Operations();
    const State after = Read();
    ASSERT_NE(before, after);
    ASSERT_GT(steps, 10);
    for (fio::Fault kind : {fio::Fault::Fail, fio::Fault::Short, fio::Fault::FailOnward}) {
      for (long n = 1; n <= steps; ++n) {
        SetBytes(path, original);
        fio::InjectFault(n, kind);
        op();
        ASSERT_TRUE(fio::FaultFired());
        fio::ClearFault();
        h.CloseCIO();
        if (afterEach) afterEach();
        Check(before, after, kind == fio::Fault::FailOnward && sessionIsAtomic,
              "fault " + std::to_string(static_cast<int>(kind)) + " at step " + std::to_string(n));
        if (HasFatalFailure()) return;
      }
    }
  }

  void MakeBase() {
    Make({{"A", Data(600, 'a')}, {"B", Data(3000, 'b')}, {"C", Data(10, 'c')}, {"OLD", Data(5000, 'o')}});
    // Leave some free blocks behind.
    ASSERT_TRUE(Open());
    ASSERT_TRUE(h.Put("OLD", Data(100, 'O')));
    ASSERT_TRUE(Close());
  }
};

TEST_F(CrashSafety, RecordUpdatesSurviveAFaultAtEveryStep) {
  MakeBase();
  AtEveryStep(
      [&] {
        if (!Open()) return;
        h.Put("B", Data(1500, 'B')); // shorter
        h.Put("A", Data(2600, 'A')); // longer
        h.Put("D", Data(700, 'd'));  // new key
        h.DeleteRecordByKey("C");
        h.CloseCIO();
      },
      true);
}

TEST_F(CrashSafety, ACreationCutShortIsCompletedByTheNextOne) {
  fio::ClearFault();
  ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
  const long steps = fio::Operations();
  const auto fresh = Bytes(path);
  for (fio::Fault kind : {fio::Fault::Fail, fio::Fault::Short, fio::Fault::FailOnward}) {
    for (long n = 1; n <= steps; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(kind)) + " at step " + std::to_string(n));
      fs::remove(path);
      fio::InjectFault(n, kind);
      EXPECT_EQ(h.InitialCIO(path.c_str()), 1);
      fio::ClearFault();
      ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
      EXPECT_EQ(Bytes(path), fresh);
      ASSERT_TRUE(Open());
      ASSERT_TRUE(Close());
    }
  }
  // A short file that is no cut-short store is left alone.
  SetBytes(path, {'a', 'b', 'c'});
  EXPECT_EQ(h.InitialCIO(path.c_str()), 1);
  EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(CrashSafety, AFailedReadAnswersZeroNeverWrongData) {
  const std::string big = Data(5000, 'r');
  Make({{"A", Data(40, 'a')}, {"BIG", big}});
  auto session = [&](std::string& got) {
    got = "<not read>";
    if (!Open()) return;
    int len = h.GetRecordLength("BIG");
    std::string buf(static_cast<size_t>(len), '\0');
    int n = -1;
    if (h.ReadRecordByKey("BIG", buf.data(), &n) == 1) got = buf.substr(0, static_cast<size_t>(n));
    h.CloseCIO();
  };
  std::string got;
  fio::ClearFault();
  session(got);
  const long steps = fio::Operations();
  ASSERT_EQ(got, big);
  for (fio::Fault kind : {fio::Fault::Fail, fio::Fault::Short}) {
    for (long n = 1; n <= steps; ++n) {
      fio::InjectFault(n, kind);
      session(got);
      fio::ClearFault();
      EXPECT_TRUE(got == big || got == "<not read>") << "step " << n;
    }
  }
  EXPECT_EQ(Read()["BIG"], big);
}

TEST_F(CrashSafety, PackSurvivesAFaultAtEveryStep) {
  MakeBase();
  // Packing changes no record, so "before" and "after" differ only in the
  // file; a marker record written first tells the two runs apart.
  ASSERT_TRUE(Open());
  ASSERT_TRUE(h.Put("MARK", "x"));
  ASSERT_TRUE(Close());
  const auto original = Bytes(path);
  const State before = Read();
  SetBytes(path, original);
  fio::ClearFault();
  ASSERT_EQ(h.PackFile(path.c_str()), 1);
  const long steps = fio::Operations();
  ASSERT_LT(Bytes(path).size(), original.size());
  ASSERT_GT(steps, 10);
  for (fio::Fault kind : {fio::Fault::Fail, fio::Fault::Short, fio::Fault::FailOnward}) {
    for (long n = 1; n <= steps; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(kind)) + " at step " + std::to_string(n));
      SetBytes(path, original);
      fio::InjectFault(n, kind);
      int packed = h.PackFile(path.c_str());
      fio::ClearFault();
      if (packed == 1) {
        EXPECT_LT(Bytes(path).size(), original.size());
      } else {
        EXPECT_EQ(Bytes(path), original);
      }
      // At most the temporary file whose removal was the failing step remains.
      auto temps = Temps();
      EXPECT_LE(temps.size(), kind == fio::Fault::Fail || packed ? 1u : 99u);
      for (auto& t : temps) fs::remove(dir / t);
      EXPECT_EQ(Read(), before);
      if (HasFailure()) return;
    }
  }
}

} // namespace
