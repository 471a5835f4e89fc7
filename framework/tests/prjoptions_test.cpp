/*
 * Checks how project options are serialised, applied and kept in the project file, and how window
 * positions are recorded and restored. Small helpers turn options into byte strings and build
 * expected records by hand, so the stored layout is pinned down byte by byte. Options and hooks
 * are process-wide, so the tests that apply options hold an OptionsScope that puts both back. The
 * window tests write to a temporary system store and call FinishWindowPositions to imitate the end
 * of one run and the start of another.
 */
#include "qxfw/qxprjoptions.h"

#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/workarea.h"
#include "qxfw/qxdialogform.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

// Copies by size rather than up to a terminator, since records contain zero bytes.
std::string Bytes(TMemoryStream& m) { return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size())); }

// Two option objects with equal results agree in every stored setting, so tests can compare whole
// records instead of single fields.
std::string Record(const TPrjOptionsMan& o) {
  TMemoryStream m;
  o.SaveToStream(&m);
  return Bytes(m);
}

// The position is set back to 0 because writing leaves it at the end, where a load would find
// nothing to read.
void LoadBytes(TPrjOptionsMan& o, const std::string& bytes) {
  TMemoryStream m;
  m.Write(bytes.data(), int32_t(bytes.size()));
  m.SetPosition(0);
  o.LoadFromStream(&m);
}

// Returns false and leaves data untouched when there is no such record, so a caller reusing the
// string must check the result.
bool ReadRecord(const std::string& file, const std::string& name, std::string& data) {
  TMemoryStream m;
  if (!ReadStoreStream(file, name, 'S', &m)) return false;
  data = Bytes(m);
  return true;
}

// Plants a record with arbitrary content, which lets a test present outdated or cut-off data to
// the code that reads it.
bool WriteRecord(const std::string& file, const std::string& name, const std::string& data) {
  TMemoryStream m;
  m.Write(data.data(), int32_t(data.size()));
  m.SetPosition(0);
  return WriteStoreStream(file, name, 'S', &m);
}

// Gives the four bytes in the machine's own order; on a little-endian machine 113 becomes 71 00 00
// 00 in hex.
std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
// A length prefix followed by the characters, without a terminator: Text("Old") is 4 + 3 = 7
// bytes.
std::string Text(const std::string& s) { return Int(int32_t(s.size())) + s; }

class TOptionsMainForm : public TNewRootForm {
  QX_CLASS(TOptionsMainForm, TNewRootForm)
  using TNewRootForm::TNewRootForm;
};

// Restores the process-wide pieces a test changes.
struct OptionsScope {
  // Copied by the member initialiser, so the hooks are saved before the constructor body calls
  // InitApplication.
  TSystemHooks hooks = SystemHooks();
  TPrjOptionsMan saved;
  OptionsScope() {
    InitApplication();
    saved.Assign(GetProjectOptions());
  }
  ~OptionsScope() {
    GetProjectOptions()->Assign(&saved);
    // Putting the old hooks back also drops the test's lambdas, which hold references to its local
    // variables.
    SystemHooks() = hooks;
  }
};

} // namespace

QX_IMPLEMENT_CLASS(TOptionsMainForm, "OptionsTest")

TEST(ProjectOptions, RecordRoundTripsByteExact) {
  TPrjOptionsMan o;
  const std::string header = Text("\001QX20 PrjOptions Setting\002") + Int(0x20000);
  const std::string defaults = Record(o);
  // An entry is its name, the size of its payload and the payload. The default title has 19
  // characters plus a 4-byte length, so its size is 23. The substring covers the header, the name
  // (4 + 8 bytes) and that size.
  EXPECT_EQ(defaults.substr(0, header.size() + 4 + 8 + 4), header + Text("AppTitle") + Int(4 + 19))
      << "the first entry is the title";
  // An integer setting has a payload of 4 bytes, here the default value 113.
  EXPECT_NE(defaults.find(Text("DefaultShortCut") + Int(4) + Int(113)), std::string::npos);

  o.AppTitle = "Shop";
  o.TrayDefineText = "In the tray";
  o.HintSecond = 1200;
  o.EnableLog = true;
  o.DefaultShortCut = 0x2071;
  o.MsgFont().SetName("Liberation Sans");
  TBitmap bmp(16, 16);
  bmp.Canvas()->Brush().SetColor(clRed);
  bmp.Canvas()->FillRect(TRect(0, 0, 16, 16));
  TIcon icon;
  icon.SetImage(bmp);
  o.SetTrayIcon(icon);
  const std::string changed = Record(o);

  TPrjOptionsMan back;
  LoadBytes(back, changed);
  EXPECT_EQ(back.LoadedVersion, 0x20000);
  EXPECT_EQ(back.AppTitle, "Shop");
  EXPECT_EQ(back.HintSecond, 1200);
  EXPECT_TRUE(back.EnableLog);
  EXPECT_EQ(back.DefaultShortCut, 0x2071);
  EXPECT_EQ(back.MsgFont().GetName(), "Liberation Sans");
  EXPECT_FALSE(back.TrayIcon().GetEmpty());
  EXPECT_EQ(back.TrayIcon().GetWidth(), 16);
  // Saving the loaded object again must give the same bytes, which also covers settings that have
  // no check of their own.
  EXPECT_EQ(Record(back), changed);

  // Another version leaves the defaults; a damaged record changes nothing.
  TPrjOptionsMan other;
  // The header text is right but the version is 0x10000. The title entry is well formed, with
  // payload size 4 + 3 = 7, and is still not taken over; the version that was found can be read
  // from LoadedVersion.
  LoadBytes(other, Text("\001QX20 PrjOptions Setting\002") + Int(0x10000) + Text("AppTitle") + Int(7) + Text("Old"));
  EXPECT_EQ(other.AppTitle, "Quorvex Version 2.2");
  EXPECT_EQ(other.LoadedVersion, 0x10000);
  TPrjOptionsMan damaged;
  // Loses the last two bytes. The title at the front of the record is intact, yet the object must
  // keep its defaults throughout, so a load takes effect completely or not at all.
  EXPECT_THROW(LoadBytes(damaged, changed.substr(0, changed.size() - 2)), Exception);
  EXPECT_EQ(Record(damaged), defaults);
  EXPECT_EQ(damaged.LoadedVersion, 0);
}

TEST(ProjectOptions, TrayCaptionAndApply) {
  OptionsScope scope;
  fwtest::TempDir dir;
  SystemHooks().ProjectFileName = [&] { return dir / "SHOP.QXS"; };
  TPrjOptionsMan& o = *GetProjectOptions();
  o.SetDefaults();
  // The hook already supplies a file name, but without a main form the caption still says that no
  // project is open.
  EXPECT_EQ(o.GetTrayCaption(), "Quorvex Version 2.2 - No Project Opened!");
  auto* main = new TOptionsMainForm(Application);
  Application->SetMainForm(main);
  EXPECT_EQ(o.GetTrayCaption(), "Quorvex Version 2.2 - " + dir / "SHOP.QXS");
  o.TrayShowAppTitle = false;
  EXPECT_EQ(o.GetTrayCaption(), dir / "SHOP.QXS") << "no separator without the title";
  o.TrayShowDefine = true;
  o.TrayDefineText = "Mine";
  EXPECT_EQ(o.GetTrayCaption(), "Mine");
  o.TrayShowDefine = false;
  o.TrayShowAppTitle = true;

  std::vector<std::string> seen;
  SystemHooks().TrayCaption = [&](const std::string& c) { seen.push_back("tray " + c); };
  // Compares addresses: the hook must receive the icon object owned by the options, not a copy of
  // it.
  SystemHooks().TrayIcon = [&](TIcon* i) { seen.push_back(i == &o.TrayIcon() ? "icon" : "other icon"); };
  SystemHooks().ClearGlobalObjects = [&] { seen.push_back("clear"); };
  std::vector<std::pair<std::string, std::function<TObject*()>>> objects;
  // Keeps the getters without calling them; the checks below call each one to see which object it
  // yields.
  SystemHooks().RegisterGlobalObject = [&](const std::string& n, std::function<TObject*()> g) {
    objects.emplace_back(n, g);
  };
  // Static because the registered proc has no capture and is not unregistered here, so the counter
  // has to outlive the test.
  static int procs = 0;
  RegisterProjectOptionsProc([](TPrjOptionsMan*) { ++procs; });
  // Reset after registration, so the count covers Apply alone.
  procs = 0;
  o.AppTitle = "Shop";
  o.DataBaseSetting = false;
  o.Apply();
  EXPECT_EQ(Application->Title(), "Shop");
  EXPECT_FALSE(DatabaseDefaultsFromProject());
  EXPECT_EQ(procs, 1);
  // Fixes the order within Apply: icon first, then the caption with the new title, then the
  // clearing of global objects.
  EXPECT_EQ(seen, (std::vector<std::string>{"icon", "tray Shop - " + dir / "SHOP.QXS", "clear"}));
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].first, "_Sys_Env_Obj");
  EXPECT_EQ(objects[0].second(), GetEnvironment());
  EXPECT_EQ(objects[1].first, "_Sys_Prj_Obj");
  EXPECT_EQ(objects[1].second(), GetProjectOptions());
  EXPECT_EQ(objects[2].first, "_Sys_User_Info");
  EXPECT_EQ(objects[2].second(), nullptr) << "no user manager yet";
  EXPECT_EQ(objects[3].first, "_Sys_Qx20_Api");

  // The switches answer the hub; the message font is the dialogs'.
  o.EnableMultiUser = true;
  // These switches are changed after Apply and are answered at once, so the hooks read the current
  // options rather than values copied when they were applied.
  o.PrjPath = true;
  EXPECT_TRUE(SystemHooks().MultiUserSwitch());
  EXPECT_TRUE(SystemHooks().ProjectFolderSwitch());
  EXPECT_EQ(GetProjectFolder(), dir.Path() + "/");
  o.MsgFont().SetName("Liberation Serif");
  TFont f;
  GetDialogFont(f);
  EXPECT_EQ(f.GetName(), "Liberation Serif");
  Application->SetMainForm(nullptr);
  main->Free();
}

TEST(ProjectOptions, StoredInTheProjectFile) {
  OptionsScope scope;
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  const std::string file = dir / "SHOP.QXS";
  SystemHooks().ProjectFileName = [&] { return file; };
  // A marker value: finding it in the project options shows that the database defaults were taken
  // from the environment.
  GetEnvironment()->DatabaseName = "EnvDb";
  LoadProjectOptions(false);
  EXPECT_EQ(Application->Title(), "Quorvex Version 2.2") << "no record: the defaults, applied";
  EXPECT_EQ(GetProjectOptions()->DatabaseName, "EnvDb") << "database defaults come from the environment";
  GetProjectOptions()->AppTitle = "Saved title";
  GetProjectOptions()->SaveToProjectFile();
  EXPECT_TRUE(StoreNameExists(file, "PrjOptionsCheck", 'S'));
  GetProjectOptions()->AppTitle = "changed";
  LoadProjectOptions(true);
  EXPECT_EQ(Application->Title(), "Saved title");
  EXPECT_FALSE(GetProjectOptions()->DataBaseSetting);
  // A blank file name stands for the current project file, as the check after it shows.
  DeleteProjectOptions("  ");
  EXPECT_FALSE(StoreNameExists(file, "PrjOptionsCheck", 'S'));
  ResetProjectOptions();
  EXPECT_EQ(Application->Title(), "Quorvex Version 2.2");
  // The environment is not covered by OptionsScope, so the marker is removed by hand.
  GetEnvironment()->DatabaseName.clear();
}

// A recorded place off the screen (a record of a larger screen, or of a window that
// stood above the screen's top) is brought back within the work area on restore.
TEST(WindowPositions, ARestoredWindowStaysWithinTheWorkArea) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  SetSystemStoreFile(dir / "SYSTEM.QXS");
  FinishWindowPositions(false);
  SetWindowPositionsEnabled(true);
  InitApplication();
  const TRect area = ScreenWorkArea();
  // The cases use windows of 300 by 80 at small offsets; on a smaller work area the expected
  // places would not hold.
  ASSERT_GT(area.Width(), 400);
  ASSERT_GT(area.Height(), 200);
  struct Case {
    const char* what;
    TRect recorded, restored;
  };
  // All places are relative to the work area, so the table fits any screen. With a right edge at
  // 1280, a window recorded at left 1180 and 300 wide would end at 1480 and is moved to 980. The
  // size is kept even when it does not fit; then the left and top edges win.
  const Case cases[] = {
      {"above the top", Bounds(area.Left + 10, area.Top - 63, 300, 80), Bounds(area.Left + 10, area.Top, 300, 80)},
      {"left of the screen", Bounds(area.Left - 500, area.Top + 20, 300, 80),
       Bounds(area.Left, area.Top + 20, 300, 80)},
      {"past the right", Bounds(area.Right - 100, area.Top + 20, 300, 80),
       Bounds(area.Right - 300, area.Top + 20, 300, 80)},
      {"below the bottom", Bounds(area.Left + 10, area.Bottom + 40, 300, 80),
       Bounds(area.Left + 10, area.Bottom - 80, 300, 80)},
      {"wider than the screen", Bounds(area.Left - 40, area.Top - 30, area.Width() + 200, 80),
       Bounds(area.Left, area.Top, area.Width() + 200, 80)},
      {"within", Bounds(area.Left + 30, area.Top + 40, 300, 80), Bounds(area.Left + 30, area.Top + 40, 300, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* recorded = new TForm(nullptr, 0);
    recorded->HandleNeeded();
    recorded->SetBounds(c.recorded.Left, c.recorded.Top, c.recorded.Width(), c.recorded.Height());
    DeleteWindowPositions();
    SaveWindowPosition(wpSystemWindow, recorded);
    // Ends the recording run, so the restore below starts a new one from the stored record.
    FinishWindowPositions(false);
    auto* restored = new TForm(nullptr, 0);
    restored->HandleNeeded();
    // Differs in size from every expected result, so a restore that did nothing would fail in each
    // case.
    restored->SetBounds(0, 0, 100, 80);
    RestoreWindowPosition(wpSystemWindow, restored, false, 15);
    EXPECT_EQ(restored->BoundsRect(), c.restored);
    recorded->Free();
    restored->Free();
  }
  DeleteWindowPositions();
  SetSystemStoreFile("");
}

TEST(WindowPositions, RecordRestoreAndTheSwitch) {
  fwtest::TempDir dir;
  SetSupportLibraryPath(HOLMIRD_SO);
  SetSystemStoreFile(dir / "SYSTEM.QXS");
  FinishWindowPositions(false);
  SetWindowPositionsEnabled(true);
  InitApplication();
  auto* a = new TForm(nullptr, 0);
  auto* b = new TForm(nullptr, 0);
  a->HandleNeeded();
  b->HandleNeeded();
  a->SetBounds(10, 20, 300, 200);
  b->SetBounds(50, 60, 400, 250);
  SaveWindowPosition(wpObjectInspector, a);
  SaveWindowPosition(wpSystemWindow, b);
  std::string record;
  ASSERT_TRUE(ReadRecord(dir / "SYSTEM.QXS", "QXSystemFormPosition", record));
  ASSERT_EQ(record.size(), 50u) << "8 + 2 x 21";
  // Two little-endian integers: the version 0x00010001 and the count 2. The length 8 is passed
  // because the literal contains zero bytes and would otherwise end after the first byte.
  EXPECT_EQ(record.substr(0, 8), std::string("\x01\x00\x01\x00\x02\x00\x00\x00", 8));

  // A new run: known windows are not recorded before they were restored once.
  FinishWindowPositions(false);
  b->SetBounds(0, 0, 100, 100);
  SaveWindowPosition(wpSystemWindow, b);
  ASSERT_TRUE(ReadRecord(dir / "SYSTEM.QXS", "QXSystemFormPosition", record));
  EXPECT_EQ(record.size(), 50u);
  // The system window (flags 7) takes left, top and width, keeping its height.
  RestoreWindowPosition(wpSystemWindow, b, false, 7);
  // Left 50 plus recorded width 400 gives 450, while the bottom is top 60 plus the window's own
  // height of 100. Left and top also prove that the save just before was ignored.
  EXPECT_EQ(b->BoundsRect(), TRect(50, 60, 450, 160));
  b->SetLeft(70);
  SaveWindowPosition(wpSystemWindow, b);
  FinishWindowPositions(false);
  RestoreWindowPosition(wpSystemWindow, a, false, 15);
  // Flags 15 include the height as well, so this form, 200 high until now, takes the recorded 100.
  EXPECT_EQ(a->BoundsRect(), TRect(70, 60, 470, 160)) << "recorded after the restore";

  // Unknown windows are centred when asked.
  auto* c = new TForm(nullptr, 0);
  c->SetBounds(0, 0, 200, 100);
  RestoreWindowPosition(wpSqlWindow, c, true, 15);
  EXPECT_NE(c->Left(), 0);

  // Switching SaveFormPos off deletes the record at once.
  TQXEnvironment* env = GetEnvironment();
  env->SaveFormPos = false;
  NotifyEnvironmentChange();
  EXPECT_FALSE(StoreNameExists(dir / "SYSTEM.QXS", "QXSystemFormPosition", 'S'));
  SaveWindowPosition(wpObjectInspector, a);
  EXPECT_FALSE(StoreNameExists(dir / "SYSTEM.QXS", "QXSystemFormPosition", 'S'));
  env->SaveFormPos = true;
  NotifyEnvironmentChange();
  RestoreWindowPosition(wpSystemWindow, a, false, 15);
  EXPECT_EQ(a->BoundsRect(), TRect(70, 60, 470, 160)) << "an empty store changes nothing";

  // An older record is deleted; a damaged one is refused with its message.
  FinishWindowPositions(false);
  // Version 0x00010000, one below the current 0x00010001, with a count of 0.
  ASSERT_TRUE(WriteRecord(dir / "SYSTEM.QXS", "QXSystemFormPosition", std::string("\0\0\1\0\0\0\0\0", 8)));
  SaveWindowPosition(wpObjectInspector, a);
  ASSERT_TRUE(ReadRecord(dir / "SYSTEM.QXS", "QXSystemFormPosition", record));
  // One header and one entry: 8 + 21 bytes.
  EXPECT_EQ(record.size(), 29u) << "started again from empty";
  FinishWindowPositions(false);
  // Cuts the record inside its only entry, 12 bytes after the header, so the count promises more
  // than the data holds.
  ASSERT_TRUE(WriteRecord(dir / "SYSTEM.QXS", "QXSystemFormPosition", record.substr(0, 20)));
  std::vector<std::string> shown;
  // Answers the error message in place of a user and keeps its text, so the test can check that
  // exactly one was shown.
  SetDialogTestHook([&](const TDialogRequest& r) {
    shown.push_back(r.text);
    return TDialogAnswer{1, false, ""};
  });
  RestoreWindowPosition(wpObjectInspector, c, false, 15);
  SetDialogTestHook(nullptr);
  EXPECT_EQ(shown.size(), 1u);

  FinishWindowPositions(true);
  SaveWindowPosition(wpObjectInspector, a);
  FinishWindowPositions(false);
  a->Free();
  b->Free();
  c->Free();
  SetSystemStoreFile("");
}
