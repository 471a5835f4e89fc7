#include "storefixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// ---- layout on disk ----------------------------------------------------------

class Layout : public StoreTest {};

TEST_F(Layout, BlocksLinksKeyTableAndFreeListThroughTheScramble) {
  Learn();
  ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
  auto p = Plain(path);
  ASSERT_EQ(p.size(), 28u);
  EXPECT_NE(Bytes(path), p) << "bytes on disk are scrambled";
  EXPECT_EQ(I32(p, 0), 0);   // free-list head
  EXPECT_EQ(I32(p, 4), 0);   // free blocks
  EXPECT_EQ(I32(p, 8), 512); // next new block
  EXPECT_EQ(p[12] | p[13] << 8, 512);
  for (int i = 14; i < 24; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(I32(p, 24), 0); // key-table root

  // An open and close without changes keeps a new file as it is.
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Close());
  EXPECT_EQ(Plain(path).size(), 28u);

  std::string a = Data(600, 'a'), b = Data(508, 'b'), c = Data(509, 'c');
  ASSERT_TRUE(Open());
  ASSERT_TRUE(h.Put("B", b));  // one block, link -508, at 512
  ASSERT_TRUE(h.Put("A", a));  // 1024 -> 1536
  ASSERT_TRUE(h.Put("C", c));  // 2048 -> 2560
  ASSERT_TRUE(h.Put("E", "")); // no chain
  ASSERT_TRUE(Close());        // key table at 3072

  p = Plain(path);
  ASSERT_EQ(p.size(), 3584u);
  EXPECT_EQ(I32(p, 0), 0);
  EXPECT_EQ(I32(p, 4), 0);
  EXPECT_EQ(I32(p, 8), 3584);
  EXPECT_EQ(I32(p, 24), 3072);
  EXPECT_EQ(I32(p, 512), -508);
  EXPECT_EQ(std::string(p.begin() + 516, p.begin() + 1024), b);
  EXPECT_EQ(I32(p, 1024), 1536);
  EXPECT_EQ(I32(p, 1536), -600);
  EXPECT_EQ(std::string(p.begin() + 1028, p.begin() + 1536) + std::string(p.begin() + 1540, p.begin() + 1540 + 92), a);
  EXPECT_EQ(I32(p, 2048), 2560);
  EXPECT_EQ(I32(p, 2560), -509);
  EXPECT_EQ(I32(p, 3072), -128); // four entries of 32 bytes
  struct Expect {
    const char* key;
    int32_t first, length;
  };
  const Expect entries[] = {{"A", 1024, 600}, {"B", 512, 508}, {"C", 2048, 509}, {"E", 0, 0}};
  for (int i = 0; i < 4; ++i) {
    size_t at = 3076 + 32 * i;
    std::string key(p.begin() + at, p.begin() + at + 24);
    EXPECT_EQ(key, std::string(entries[i].key) + std::string(23, '\0'));
    EXPECT_EQ(I32(p, at + 24), entries[i].first);
    EXPECT_EQ(I32(p, at + 28), entries[i].length);
  }

  // Rewriting A shorter and deleting C free their blocks, in chain order,
  // once the new key table is in place; the old table's block follows.
  ASSERT_TRUE(Open());
  ASSERT_TRUE(h.Put("A", Data(100, 'A'))); // appended at 3584
  ASSERT_EQ(h.DeleteRecordByKey("C"), 1);
  ASSERT_TRUE(Close()); // key table at 4096
  p = Plain(path);
  EXPECT_EQ(I32(p, 24), 4096);
  EXPECT_EQ(I32(p, 4096), -96);
  EXPECT_EQ(I32(p, 3584), -100);
  EXPECT_EQ(I32(p, 8), 4608);
  EXPECT_EQ(I32(p, 4), 5);
  std::vector<int32_t> freeList;
  for (int32_t at = I32(p, 0); at != 0 && freeList.size() < 10; at = I32(p, at)) freeList.push_back(at);
  EXPECT_EQ(freeList, (std::vector<int32_t>{3072, 2560, 2048, 1536, 1024}));

  // The next growth takes the most recently freed blocks first.
  ASSERT_TRUE(Open());
  ASSERT_TRUE(h.Put("F", Data(1017, 'F')));
  ASSERT_TRUE(Close());
  p = Plain(path);
  EXPECT_EQ(I32(p, 3072), 2560);
  EXPECT_EQ(I32(p, 2560), 2048);
  EXPECT_EQ(I32(p, 2048), -1017);
  EXPECT_EQ(I32(p, 24), 1536); // the table took the next free block
  EXPECT_EQ(I32(p, 0), 4096);  // and its old block went on the list
  EXPECT_EQ(I32(p, 4096), 1024);
  EXPECT_EQ(I32(p, 1024), 0);
  EXPECT_EQ(I32(p, 4), 2);
  EXPECT_EQ(I32(p, 8), 4608);

  ASSERT_TRUE(Open());
  EXPECT_EQ(h.Get("F"), Data(1017, 'F'));
  EXPECT_EQ(h.Get("A"), Data(100, 'A'));
  EXPECT_EQ(h.Get("B"), b);
  EXPECT_EQ(h.Get("C"), "<absent>");
}

// ---- records ------------------------------------------------------------------

class Records_ : public StoreTest {};

TEST_F(Records_, LengthsAroundBlockBoundariesRoundTrip) {
  const size_t sizes[] = {0, 1, 507, 508, 509, 1016, 1017, 5000, 70001};
  Records recs;
  for (size_t n : sizes) recs.emplace_back("R" + std::to_string(n), Data(n, static_cast<char>(n)));
  Make(recs);
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.GetRecords(), static_cast<int>(recs.size()));
  for (auto& [k, v] : recs) {
    EXPECT_EQ(h.GetRecordLength(k.c_str()), static_cast<int>(v.size())) << k;
    EXPECT_EQ(h.Get(k), v) << k;
  }
  // A record emptied keeps its key and reads back with length 0.
  ASSERT_TRUE(h.Put("R5000", ""));
  int len = -1;
  EXPECT_EQ(h.ReadRecordByKey("R5000", nullptr, &len), 1);
  EXPECT_EQ(len, 0);
  ASSERT_TRUE(Close());
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.GetRecords(), static_cast<int>(recs.size()));
  EXPECT_EQ(h.GetRecordLength("R5000"), 0);
  EXPECT_EQ(h.Get("R70001"), recs.back().second);
}

TEST_F(Records_, RepeatedRewritesReuseTheirSpace) {
  Make({{"A", Data(3000, 'a')}, {"B", Data(700, 'b')}});
  std::vector<uintmax_t> sizes;
  for (int session = 0; session < 20; ++session) {
    ASSERT_TRUE(Open());
    // Twice in one session: the first new chain is released again.
    ASSERT_TRUE(h.Put("A", Data(3000 + session, 'x')));
    ASSERT_TRUE(h.Put("A", Data(2000 + session, 'y')));
    ASSERT_TRUE(h.Put("C", Data(600, 'c')));
    ASSERT_EQ(h.DeleteRecordByKey("C"), 1);
    ASSERT_TRUE(Close());
    sizes.push_back(fs::file_size(path));
  }
  EXPECT_EQ(sizes[19], sizes[4]) << "the file stops growing";
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.Get("A"), Data(2019, 'y'));
  EXPECT_EQ(h.Get("B"), Data(700, 'b'));
}

TEST_F(Records_, KeysOfTwentyFourBytesWorkAndLongerOnesAreRefused) {
  const std::string k24 = "ABCDEFGHIJKLMNOPQRSTUVWX", k25 = k24 + "Y";
  Make({{k24, "twenty-four"}, {"ABCDEFGHIJKLMNOPQRSTUVWZ", "other"}});
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.Get(k24), "twenty-four");
  EXPECT_EQ(h.List("ABCDEFGHIJKLMNOPQRSTUVW?"), (std::vector<std::string>{k24, "ABCDEFGHIJKLMNOPQRSTUVWZ"}));
  EXPECT_EQ(h.List("*X"), (std::vector<std::string>{k24}));
  EXPECT_FALSE(h.Put(k25, "x"));
  EXPECT_EQ(h.GetRecordLength(k25.c_str()), 0);
  char buf[8];
  int len;
  EXPECT_EQ(h.ReadRecordByKey(k25.c_str(), buf, &len), 0);
  EXPECT_EQ(h.DeleteRecordByKey(k25.c_str()), 0);
  EXPECT_EQ(h.GetRecords(), 2);
  EXPECT_EQ(h.UpdateRecordByKey("NEG", "x", -1), 0);
}

TEST_F(Records_, TheTableHoldsAtMost1024Keys) {
  ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
  ASSERT_TRUE(Open());
  char key[16];
  for (int i = 0; i < 1024; ++i) {
    std::snprintf(key, sizeof key, "K%04d", i);
    ASSERT_TRUE(h.Put(key, "")) << key;
  }
  EXPECT_FALSE(h.Put("ZZZ", "x"));
  EXPECT_TRUE(h.Put("K0005", "rewritten"));
  ASSERT_TRUE(Close());
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.GetRecords(), 1024);
  EXPECT_EQ(h.Get("K0005"), "rewritten");
  EXPECT_EQ(h.DeleteRecordByKey("K0000"), 1);
  EXPECT_TRUE(h.Put("ZZZ", "x"));
}

TEST_F(Records_, WithoutAnOpenFileEverythingAnswersZero) {
  char buf[32] = "*";
  int len;
  auto allZero = [&] {
    EXPECT_EQ(h.GetRecords(), 0);
    EXPECT_EQ(h.KeySearch(buf), 0);
    EXPECT_EQ(h.KeyNext(buf), 0);
    EXPECT_EQ(h.UpdateRecordByKey("A", "x", 1), 0);
    EXPECT_EQ(h.GetRecordLength("A"), 0);
    EXPECT_EQ(h.ReadRecordByKey("A", buf, &len), 0);
    EXPECT_EQ(h.DeleteRecordByKey("A"), 0);
    EXPECT_EQ(h.CloseCIO(), 0);
  };
  allZero();
  // A missing file, or one that cannot be created, opens as nothing.
  EXPECT_EQ(h.OpenCIO((dir / "missing.qxs").c_str()), 0);
  allZero();
  std::string impossible = (dir / "no" / "such" / "folder.qxs").string();
  EXPECT_EQ(h.InitialCIO(impossible.c_str()), 1);
  EXPECT_EQ(h.OpenCIO(impossible.c_str()), 0);
  allZero();
  // InitialCIO leaves an existing store alone.
  Make({{"A", "kept"}});
  ASSERT_EQ(h.InitialCIO(path.c_str()), 1);
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.Get("A"), "kept");
  // Backslashes name the same file.
  ASSERT_TRUE(Close());
  std::string back = path;
  std::replace(back.begin(), back.end(), '/', '\\');
  EXPECT_EQ(h.OpenCIO(back.c_str()), 1);
  EXPECT_EQ(h.Get("A"), "kept");
}

// ---- key search ----------------------------------------------------------------

class Search : public StoreTest {};

TEST_F(Search, PatternsListTheMatchingKeysInKeyOrder) {
  const std::vector<std::string> keys = {"AB1",     "AB2", "ABC", "ABCD", "ABV",    "CUSTOMERV", "CUSTOMERR",
                                         "ORDERSV", "X",   "XV",  "A B",  "AB\x81", "AB\x81Q"};
  Records recs;
  for (auto& k : keys) recs.emplace_back(k, k);
  Make(recs);
  ASSERT_TRUE(Open());
  using L = std::vector<std::string>;
  struct Case {
    std::string pattern;
    L expect;
  };
  const Case cases[] = {
      {"*",
       {"A B", "AB1", "AB2", "ABC", "ABCD", "ABV", "AB\x81", "AB\x81Q", "CUSTOMERR", "CUSTOMERV", "ORDERSV", "X",
        "XV"}},
      {"*V", {"ABV", "CUSTOMERV", "ORDERSV", "XV"}},
      {"AB?", {"AB1", "AB2", "ABC", "ABV"}},
      {"A", {"A B"}},                // a space ends the key for matching
      {"A?", {"AB\x81", "AB\x81Q"}}, // so does a byte from 0x80 up
      {"*Q", {}},
      {"AB", {}}, // no wildcard: the first key past "AB" ends the search
      {"C*R", {"CUSTOMERR"}},
      {"*ER?", {"CUSTOMERR", "CUSTOMERV"}},
      {"A*C*", {"ABC", "ABCD"}},
      {"?V", {"XV"}},
      {"X", {"X"}},
      {"ZZ", {}},
      {"**",
       {"A B", "AB1", "AB2", "ABC", "ABCD", "ABV", "AB\x81", "AB\x81Q", "CUSTOMERR", "CUSTOMERV", "ORDERSV", "X",
        "XV"}},
      {std::string(83, '*'),
       {"A B", "AB1", "AB2", "ABC", "ABCD", "ABV", "AB\x81", "AB\x81Q", "CUSTOMERR", "CUSTOMERV", "ORDERSV", "X",
        "XV"}},
      {std::string(84, '*'), {}},
      {"*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*?*Z", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(h.List(c.pattern), c.expect) << "pattern " << c.pattern;
}

TEST_F(Search, KeyNextContinuesFromTheLastLookup) {
  Make({{"AV", ""}, {"BV", ""}, {"CV", ""}, {"DR", ""}, {"EV", ""}});
  ASSERT_TRUE(Open());
  char buf[32] = "*V";
  ASSERT_EQ(h.KeySearch(buf), 1);
  EXPECT_STREQ(buf, "AV");
  EXPECT_EQ(h.GetRecordLength("CV"), 0);
  ASSERT_EQ(h.KeyNext(buf), 1);
  EXPECT_STREQ(buf, "EV");
  EXPECT_EQ(h.KeyNext(buf), 0);
  // A failed search leaves the caller's buffer alone.
  char none[32] = "Q*";
  EXPECT_EQ(h.KeySearch(none), 0);
  EXPECT_STREQ(none, "Q*");
}

// ---- damaged files -------------------------------------------------------------

class Damaged : public StoreTest {};

// Store A (600 bytes, blocks 1024 and 1536), B (508, block 512), C (509,
// 2048 and 2560), E (empty); key table at 3072; next new block 3584.
TEST_F(Damaged, AreRefusedWithoutHarm) {
  Learn();
  const std::string a = Data(600, 'a'), b = Data(508, 'b');
  Make({{"B", b}, {"A", a}, {"C", Data(509, 'c')}, {"E", ""}});
  const auto good = Plain(path);
  ASSERT_EQ(I32(good, 24), 3072);
  const size_t table = 3072, entryA = 3076;
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool opens;
  };
  const Case cases[] = {
      {"short header", [](auto& p) { p.resize(20); }, false},
      {"block size", [](auto& p) { p[13] = 4; }, false},
      {"root inside a block", [](auto& p) { SetI32(p, 24, 3073); }, false},
      {"root past the last block", [](auto& p) { SetI32(p, 24, 8192); }, false},
      {"next block unaligned", [](auto& p) { SetI32(p, 8, 3585); }, false},
      {"free head outside", [](auto& p) { SetI32(p, 0, 1 << 20); }, false},
      {"table over 32768 bytes", [&](auto& p) { SetI32(p, table, -32800); }, false},
      {"table not whole entries", [&](auto& p) { SetI32(p, table, -120); }, false},
      {"table links to itself", [&](auto& p) { SetI32(p, table, 3072); }, false},
      {"table links outside", [&](auto& p) { SetI32(p, table, 1 << 30); }, false},
      {"table chain longer than its length", [&](auto& p) { SetI32(p, table, 512); }, false},
      {"table link zero", [&](auto& p) { SetI32(p, table, 0); }, false},
      {"keys out of order",
       [&](auto& p) { std::swap_ranges(p.begin() + entryA, p.begin() + entryA + 32, p.begin() + entryA + 32); }, false},
      {"entry block outside", [&](auto& p) { SetI32(p, entryA + 24, 1 << 20); }, false},
      {"entry length negative", [&](auto& p) { SetI32(p, entryA + 28, -5); }, false},
      {"entry longer than the file", [&](auto& p) { SetI32(p, entryA + 28, 1600000000); }, false},
      {"empty entry with a block", [&](auto& p) { SetI32(p, table + 4 + 3 * 32 + 24, 512); }, false},
      {"record chain ends early", [](auto& p) { SetI32(p, 1024, -600); }, true},
      {"record length disagrees", [](auto& p) { SetI32(p, 1536, -599); }, true},
      {"record chain leaves the file", [](auto& p) { SetI32(p, 1024, 1 << 20); }, true},
      {"record chain loops", [](auto& p) { SetI32(p, 1024, 1024); }, true},
      {"cut inside the table", [](auto& p) { p.resize(3300); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = good;
    c.damage(p);
    SetPlain(path, p);
    ASSERT_EQ(Open(), c.opens);
    if (!c.opens) {
      char buf[32] = "*";
      EXPECT_EQ(h.GetRecords(), 0);
      EXPECT_EQ(h.KeySearch(buf), 0);
      EXPECT_EQ(h.UpdateRecordByKey("A", "x", 1), 0);
      EXPECT_EQ(Bytes(path), [&] {
        auto e = p;
        for (auto& x : e) x = Learn().enc[x];
        return e;
      }());
      continue;
    }
    // The damaged record is refused, the others read, and it can be replaced.
    EXPECT_EQ(h.Get("A"), "<absent>");
    EXPECT_EQ(h.Get("B"), b);
    EXPECT_TRUE(h.Put("A", "mended"));
    EXPECT_TRUE(Close());
    ASSERT_TRUE(Open());
    EXPECT_EQ(h.Get("A"), "mended");
    ASSERT_TRUE(Close());
  }
}

// ---- pack ----------------------------------------------------------------------

class Pack : public StoreTest {
 protected:
  // A store with free blocks: records rewritten shorter and deleted, one of
  // them larger than a megabyte.
  Records MakeFragmented() {
    Records keep = {{"BIG", Data(1536 * 1024 + 3, 'g')},
                    {"FORM1V", Data(3000, 'f')},
                    {"MAINV", Data(20, 'm')},
                    {"EMPTY", ""},
                    {"SETTINGS", Data(509, 's')}};
    Make({{"FORM1V", Data(9000, 'x')}, {"GONE", Data(4000, 'y')}, {"MAINV", Data(2000, 'z')}});
    EXPECT_TRUE(Open());
    for (auto& [k, v] : keep) EXPECT_TRUE(h.Put(k, v));
    EXPECT_EQ(h.DeleteRecordByKey("GONE"), 1);
    EXPECT_TRUE(Close());
    std::sort(keep.begin(), keep.end());
    return keep;
  }
  Records Contents() {
    Records r;
    if (!Open()) return r;
    for (auto& k : h.List("*")) r.emplace_back(k, h.Get(k));
    h.CloseCIO();
    return r;
  }
};

TEST_F(Pack, RebuildsWithoutFreeSpaceAndReplacesTheFile) {
  Learn();
  auto keep = MakeFragmented();
  ::chmod(path.c_str(), 0640);
  auto before = Plain(path);
  ASSERT_GT(I32(before, 4), 0);
  ASSERT_EQ(h.PackFile(path.c_str()), 1);
  EXPECT_TRUE(Temps().empty());
  auto p = Plain(path);
  EXPECT_EQ(I32(p, 0), 0);
  EXPECT_EQ(I32(p, 4), 0);
  // Chains are contiguous from 512 in key order, then the key table.
  int64_t at = 512;
  for (size_t i = 0; i < keep.size(); ++i) {
    size_t entry = static_cast<size_t>(I32(p, 24)) + 4 + 32 * i;
    int32_t len = I32(p, entry + 28);
    EXPECT_EQ(len, static_cast<int32_t>(keep[i].second.size()));
    EXPECT_EQ(I32(p, entry + 24), len ? at : 0) << keep[i].first;
    at += (len + 507) / 508 * 512;
  }
  EXPECT_EQ(I32(p, 24), at);
  EXPECT_EQ(static_cast<int64_t>(p.size()), at + 512);
  EXPECT_EQ(I32(p, 8), at + 512);
  EXPECT_EQ(Contents(), keep);
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(Pack, RefusesWhatItCannotPackAndLeavesItAlone) {
  EXPECT_EQ(h.PackFile((dir / "missing.qxs").c_str()), 0);
  Make({{"A", "a"}});
  ASSERT_TRUE(Open());
  EXPECT_EQ(h.PackFile(path.c_str()), 0); // not while a file is open
  ASSERT_TRUE(Close());
  auto bytes = Bytes(path);
  bytes.resize(20);
  SetBytes(path, bytes);
  EXPECT_EQ(h.PackFile(path.c_str()), 0);
  EXPECT_EQ(Bytes(path), bytes);
  EXPECT_TRUE(Temps().empty());
}

} // namespace
