/*
 * Checks how TQXEnvironment is turned into a record and back, first in memory and then through the
 * system store file. A record is a header text, a version number and a run of keyed entries, and
 * the helpers build the same bytes by hand so that the tests can compare, extend or damage them.
 * Comparing whole records stands in for comparing field by field. The last test works on the
 * single object from GetEnvironment, so it copies the settings first and puts them back at the
 * end.
 */
#include "qxfw/qxenvset.h"

#include <gtest/gtest.h>

#include "ui/graphics.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

// The size is passed explicitly because the bytes contain zeros, at which a plain C string would
// end.
std::string Bytes(TMemoryStream& m) { return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size())); }

std::string Record(const TQXEnvironment& e) {
  TMemoryStream m;
  e.SaveToStream(&m);
  return Bytes(m);
}

// Writing leaves the position at the end, so the stream is rewound before the load.
void LoadBytes(TQXEnvironment& e, const std::string& bytes) {
  TMemoryStream m;
  m.Write(bytes.data(), int32_t(bytes.size()));
  m.SetPosition(0);
  e.LoadFromStream(&m);
}

// A keyed entry as the record holds it.
std::string Entry(const std::string& key, const std::string& value) {
  // The value's size stands before the value, which lets a reader step over a key it doesn't know.
  // Entry("GridSizeX", Int(16)) takes 4 + 9 + 4 + 4 = 21 bytes.
  TMemoryStream m;
  StreamWriteString(&m, key);
  StreamWriteInteger(&m, int32_t(value.size()));
  m.Write(value.data(), int32_t(value.size()));
  return Bytes(m);
}

// Copies the integer's own memory, so the bytes come in the order of the machine that runs the
// test.
std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string Text(const std::string& s) { return Int(int32_t(s.size())) + s; }

} // namespace

TEST(Environment, RecordRoundTripsByteExact) {
  TQXEnvironment e;
  const std::string defaults = Record(e);
  const std::string header = Text("\001QX20 Environment Setting\002") + Int(0x20000);
  EXPECT_EQ(defaults.substr(0, header.size()), header);
  // The first entry: key length, nine letters, value size and the value 8, which is the default
  // grid size.
  EXPECT_EQ(defaults.substr(header.size(), 4 + 9 + 4 + 4), Text("GridSizeX") + Int(4) + Int(8));

  e.GridSizeX = 12;
  e.DisplayGrid = false;
  e.ComputerName = "Local Machine";
  e.DatabaseName = "Shop";
  e.WhileChar = 200;
  e.HelpFile = "help/qx.html";
  e.EditFont().SetName("Liberation Mono");
  e.EditFont().SetSize(12);
  e.SysFontCharset = 136;
  e.SysFont().SetCharset(136);
  e.EditorTreeViewWidth = 240;
  e.TableLevel = 7;
  const std::string changed = Record(e);

  TQXEnvironment back;
  // These two differ from what `e` holds or might hold, so the checks below show that loading
  // leaves them alone: TableLevel was 7 in `e` and stays 4 here.
  back.TableLevel = 4;
  back.TableLanguage = "ascii";
  LoadBytes(back, changed);
  EXPECT_EQ(back.LoadedVersion, 0x20000);
  EXPECT_EQ(back.GridSizeX, 12);
  EXPECT_FALSE(back.DisplayGrid);
  EXPECT_EQ(back.DatabaseName, "Shop");
  EXPECT_EQ(back.HelpFile, "help/qx.html");
  EXPECT_EQ(back.EditFont().GetName(), "Liberation Mono");
  EXPECT_EQ(back.EditFont().GetSize(), 12);
  EXPECT_EQ(back.SysFont().GetCharset(), 136);
  EXPECT_EQ(back.TableLevel, 4) << "not stored";
  EXPECT_EQ(back.TableLanguage, "ascii");
  EXPECT_EQ(Record(back), changed) << "written again byte for byte";
}

TEST(Environment, ForeignEntriesOldLayoutsAndTheSystemCharset) {
  const std::string header = Text("\001QX20 Environment Setting\002") + Int(0x20000);
  TQXEnvironment e;
  // The foreign entry sits between two known ones. Its seven bytes must be skipped exactly, or
  // GridSizeY would be read from the wrong place. The misspelt computer name is turned into the
  // current one on loading.
  LoadBytes(e, header + Entry("GridSizeX", Int(16)) + Entry("FutureThing", "abcdefg") +
                   Entry("ComputerName", Text("Local Mechine")) + Entry("GridSizeY", Int(4)));
  EXPECT_EQ(e.GridSizeX, 16);
  EXPECT_EQ(e.GridSizeY, 4) << "read past the foreign entry";
  EXPECT_EQ(e.ComputerName, "Local Machine");

  // Older layouts: no header (version 0), 0x10000 with SaveFormPos, 0x10001
  // with the editor font as well.
  TFont arial;
  arial.SetName("Arial");
  arial.SetSize(14);
  TMemoryStream fontBytes;
  StreamWriteFont(&fontBytes, arial);
  // Two grid sizes, three one-byte flags (the first two are DisplayGrid and SnapToGrid), three
  // texts and a last byte for SaveFormPos. The lengths 3 and 1 are given because the literals
  // contain zero bytes. The headerless case carries the last byte too, yet SaveFormPos comes out
  // true there.
  const std::string fixed = Int(10) + Int(20) + std::string("\x01\x00\x01", 3) + Text("PC") + Text("Server") +
                            Text("Db") + std::string("\x00", 1);
  struct Case {
    std::string bytes;
    int32_t version;
    bool saveFormPos;
    std::string editFont;
  } cases[] = {
      {fixed, 0, true, "MS Sans Serif"},
      {Text("\001QX20 Environment Setting\002") + Int(0x10000) + fixed, 0x10000, false, "MS Sans Serif"},
      {Text("\001QX20 Environment Setting\002") + Int(0x10001) + fixed + Bytes(fontBytes), 0x10001, false, "Arial"}};
  for (const Case& c : cases) {
    TQXEnvironment old;
    LoadBytes(old, c.bytes);
    EXPECT_EQ(old.LoadedVersion, c.version);
    EXPECT_EQ(old.GridSizeX, 10);
    EXPECT_EQ(old.GridSizeY, 20);
    EXPECT_TRUE(old.DisplayGrid);
    EXPECT_FALSE(old.SnapToGrid);
    EXPECT_EQ(old.DatabaseName, "Db");
    EXPECT_EQ(old.SaveFormPos, c.saveFormPos) << c.version;
    EXPECT_EQ(old.EditFont().GetName(), c.editFont) << c.version;
    // Rewritten in the current layout, it reads back the same.
    TQXEnvironment again;
    LoadBytes(again, Record(old));
    EXPECT_EQ(again.LoadedVersion, 0x20000);
    EXPECT_EQ(Record(again), Record(old));
  }

  // A stored character set of the system default gives the system's set.
  TQXEnvironment stored;
  // The font is given 136 first, so that the result shows the set being chosen by SysFontCharset
  // and not by the font's own value.
  stored.SysFont().SetCharset(136);
  stored.SysFontCharset = kSystemDefaultCharset;
  TQXEnvironment loaded;
  LoadBytes(loaded, Record(stored));
  EXPECT_EQ(loaded.SysFont().GetCharset(), DEFAULT_CHARSET);
}

TEST(Environment, DamagedRecordsAreRefusedWhole) {
  const std::string header = Text("\001QX20 Environment Setting\002") + Int(0x20000);
  TQXEnvironment good;
  good.GridSizeX = 24;
  const std::string full = Record(good);
  // Four kinds of damage: the last 3 bytes cut off, a value size of 400 with 4 bytes behind it, a
  // key with no value after it, and a text length of 5 with one byte following. The middle two
  // begin with a good GridSizeX of 16, so a loader that applied entries while reading would leave
  // 16 in place of 3.
  for (const std::string& bad :
       {full.substr(0, full.size() - 3), header + Entry("GridSizeX", Int(16)) + Text("GridSizeY") + Int(400) + Int(1),
        header + Entry("GridSizeX", Int(16)) + Text("Grid"), std::string("\x05\x00\x00\x00\x06\x00", 6)}) {
    TQXEnvironment e;
    e.GridSizeX = 3;
    const std::string before = Record(e);
    EXPECT_THROW(LoadBytes(e, bad), Exception);
    EXPECT_EQ(Record(e), before) << "nothing applied";
  }
}

TEST(Environment, StoreChangesAndNotification) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  SetSystemStoreFile(dir / "SYSTEM.QXS");
  // Static, because the registered procedure captures nothing and stays registered after the test
  // returns.
  static int notified = 0;
  RegisterEnvironmentChangeProc([](TQXEnvironment*) { ++notified; });
  TQXEnvironment* env = GetEnvironment();
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(GetEnvironment(), env) << "one per process";
  TQXEnvironment saved;
  saved.Assign(env);

  EXPECT_TRUE(env->Load()) << "no record: defaults stay";
  EXPECT_FALSE(StoreNameExists(dir / "SYSTEM.QXS", "EnvironmentSettingInfo", 'S'));

  // The system window's change saves at once and tells; the dialog's saves on OK.
  notified = 0;
  env->SetStayOnTop(!env->StayOnTop);
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(StoreNameExists(dir / "SYSTEM.QXS", "EnvironmentSettingInfo", 'S'));
  // With SaveOnChange off the setter changes the value but tells nobody, so the count stays at 1.
  env->SaveOnChange = false;
  env->SetMenuAutoDrop(!env->MenuAutoDrop);
  EXPECT_EQ(notified, 1);
  env->SaveOnChange = true;
  env->SetMenuAutoDrop(env->MenuAutoDrop);
  EXPECT_EQ(notified, 1) << "an unchanged value does nothing";

  env->GridSizeX = 40;
  env->Save();
  // 40 is in the store and 8 in memory; the load must bring 40 back.
  env->GridSizeX = 8;
  EXPECT_TRUE(env->Load());
  EXPECT_EQ(env->GridSizeX, 40);

  // A damaged stored record is refused with its message.
  std::vector<std::string> shown;
  SetDialogTestHook([&](const TDialogRequest& r) {
    shown.push_back(r.text);
    return TDialogAnswer{1, false, ""};
  });
  TMemoryStream damaged;
  // Three bytes can't fill the four-byte integer a record begins with, so the very first read
  // fails and its message is the one shown.
  damaged.Write("\x09\x00\x00", 3);
  damaged.SetPosition(0);
  ASSERT_TRUE(WriteStoreStream(dir / "SYSTEM.QXS", "EnvironmentSettingInfo", 'S', &damaged));
  EXPECT_FALSE(env->Load());
  SetDialogTestHook(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "TStream Read Integer Error !");
  // The refused load leaves the value from the last good one.
  EXPECT_EQ(env->GridSizeX, 40);

  env->Assign(&saved);
  SetSystemStoreFile("");
}
