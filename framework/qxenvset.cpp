/*
 * Holds the shared environment settings, stores them as a versioned record in the system store and
 * tells registered procedures about changes. A static object registers the start-up procedure,
 * which loads the record and then notifies. Fields ties each stored key to a member for both
 * reading and writing. Loading fills a temporary copy and hands it over with Assign, so a stored
 * setting has to appear in both places. After FinalizeEnvironment, GetEnvironment returns null for
 * good.
 */
#include "qxfw/qxenvset.h"

#include <vector>

#include "ui/graphics.h" // platform/ui
#include "qxfw/qxdialogs.h"
#include "qxfw/qxhelp.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"

#include "fwsettings.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TQXEnvironment, "QXEnvSet")

namespace {

struct EnvState {
  TQXEnvironment* env = nullptr;
  // Tells an object that was already destroyed from one not created yet; both have a null env.
  bool ended = false;
  std::vector<TEnvironmentChangeProc> procs;
};

// Static initializers may call in here, so the state is created on first use.
EnvState& S() {
  static EnvState s;
  return s;
}

// The functions in the list hold references to members of e, so the list must not outlive e. A
// setting added here also needs a line in Assign, or its loaded value is lost with the temporary
// copy.
std::vector<TSettingsField> Fields(TQXEnvironment& e) {
  auto integer = [](const char* key, int32_t& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteInteger(s, v); },
                          [&v](TStream* s) { v = StreamReadInteger(s); }};
  };
  auto boolean = [](const char* key, bool& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteBoolean(s, v); },
                          [&v](TStream* s) { v = StreamReadBoolean(s); }};
  };
  auto text = [](const char* key, std::string& v) {
    return TSettingsField{key, [&v](TStream* s) { return StreamWriteString(s, v); },
                          [&v](TStream* s) { v = StreamReadString(s); }};
  };
  auto font = [](const char* key, TFont& f) {
    return TSettingsField{key, [&f](TStream* s) { return StreamWriteFont(s, f); },
                          [&f](TStream* s) { StreamReadFont(s, f); }};
  };
  // The strings name the stored entries, so renaming a member must leave its string as it is.
  return {integer("GridSizeX", e.GridSizeX),
          integer("GridSizeY", e.GridSizeY),
          boolean("DisplayGrid", e.DisplayGrid),
          boolean("SnapToGrid", e.SnapToGrid),
          boolean("ShowComponentCaption", e.ShowComponentCaption),
          text("ComputerName", e.ComputerName),
          text("ServerName", e.ServerName),
          text("DatabaseName", e.DatabaseName),
          integer("WhileChar", e.WhileChar),
          integer("WhileCharCS", e.WhileCharCS),
          boolean("SaveFormPos", e.SaveFormPos),
          font("EditFont", e.EditFont()),
          boolean("StayOnTop", e.StayOnTop),
          boolean("MenuAutoDrop", e.MenuAutoDrop),
          text("HelpFile", e.HelpFile),
          boolean("CompleteProp", e.CompleteProp),
          font("SysFont", e.SysFont()),
          integer("SysFontCharset", e.SysFontCharset),
          integer("EditorTreeViewWidth", e.EditorTreeViewWidth)};
}

// The layout of records before the keyed entries.
void ReadOldLayout(TQXEnvironment& e, TStream* s) {
  // The old records carry no keys, so the order of these reads is the format itself.
  e.GridSizeX = StreamReadInteger(s);
  e.GridSizeY = StreamReadInteger(s);
  e.DisplayGrid = StreamReadBoolean(s);
  e.SnapToGrid = StreamReadBoolean(s);
  e.ShowComponentCaption = StreamReadBoolean(s);
  e.ComputerName = StreamReadString(s);
  e.ServerName = StreamReadString(s);
  e.DatabaseName = StreamReadString(s);
  // Two fields came with later versions: 0x10000 has SaveFormPos but no EditFont, 0x10001 has
  // both. The position test covers a record that ends early; a field not read keeps its value.
  if (s->Position() < s->Size() && e.LoadedVersion > 0xFFFF) e.SaveFormPos = StreamReadBoolean(s);
  if (s->Position() < s->Size() && e.LoadedVersion > 0x10000) StreamReadFont(s, e.EditFont());
}

void EnvironmentStartUp() {
  if (TQXEnvironment* e = GetEnvironment()) {
    e->Load();
    // Sent whether or not Load succeeded, so the listeners also get to work with the defaults.
    NotifyEnvironmentChange();
  }
}

// The environment's help file serves help by keyword; its start-up loads it.
const struct EnvironmentInit {
  EnvironmentInit() {
    // Asks for the name at each call, so a help file changed later is picked up; after
    // FinalizeEnvironment the name is empty.
    SetHelpFileNameProvider([] { return GetEnvironment() ? GetEnvironment()->HelpFile : std::string(); });
    RegisterStartUpProc(&EnvironmentStartUp);
  }
} environmentInit;

} // namespace

TQXEnvironment::TQXEnvironment() : FEditFont(std::make_unique<TFont>()), FSysFont(std::make_unique<TFont>()) {
  FEditFont->SetName("MS Sans Serif");
  FEditFont->SetSize(10);
  FEditFont->SetStyle(TFontStyles{fsBold});
  FSysFont->SetName("Times New Roman");
  FSysFont->SetCharset(DEFAULT_CHARSET);
}

TQXEnvironment::~TQXEnvironment() = default;

// LoadFromStream passes its result through here. The fonts are copied by content, so each object
// keeps its own TFont; a source of another class is left to TPersistent.
void TQXEnvironment::Assign(TPersistent* Source) {
  auto* e = dynamic_cast<TQXEnvironment*>(Source);
  if (!e) {
    TPersistent::Assign(Source);
    return;
  }
  if (e == this) return;
  LoadedVersion = e->LoadedVersion;
  SaveOnChange = e->SaveOnChange;
  GridSizeX = e->GridSizeX;
  GridSizeY = e->GridSizeY;
  DisplayGrid = e->DisplayGrid;
  SnapToGrid = e->SnapToGrid;
  ShowComponentCaption = e->ShowComponentCaption;
  SaveFormPos = e->SaveFormPos;
  StayOnTop = e->StayOnTop;
  MenuAutoDrop = e->MenuAutoDrop;
  ComputerName = e->ComputerName;
  ServerName = e->ServerName;
  DatabaseName = e->DatabaseName;
  WhileChar = e->WhileChar;
  WhileCharCS = e->WhileCharCS;
  TableLevel = e->TableLevel;
  TableLanguage = e->TableLanguage;
  HelpFile = e->HelpFile;
  CompleteProp = e->CompleteProp;
  SysFontCharset = e->SysFontCharset;
  EditorTreeViewWidth = e->EditorTreeViewWidth;
  FEditFont->Assign(*e->FEditFont);
  FSysFont->Assign(*e->FSysFont);
}

// Unlike SetStayOnTop, this neither saves nor notifies.
void TQXEnvironment::SetEditFont(const TFont& Font) { FEditFont->Assign(Font); }

void TQXEnvironment::SetStayOnTop(bool Value) {
  if (Value == StayOnTop) return;
  StayOnTop = Value;
  // With SaveOnChange off, several settings can be changed and then stored with a single Save.
  // When it is on, saving comes first, so a listener that reads the store finds the new value.
  if (!SaveOnChange) return;
  Save();
  NotifyEnvironmentChange();
}

void TQXEnvironment::SetMenuAutoDrop(bool Value) {
  if (Value == MenuAutoDrop) return;
  MenuAutoDrop = Value;
  if (!SaveOnChange) return;
  Save();
  NotifyEnvironmentChange();
}

// Saves regardless of SaveOnChange and does not notify.
void TQXEnvironment::SetEditorTreeViewWidth(int32_t Value) {
  if (Value == EditorTreeViewWidth) return;
  EditorTreeViewWidth = Value;
  Save();
}

void TQXEnvironment::SaveToStream(TStream* Stream) const {
  // Fields needs a non-const object for its reading half; saving needs only the writers.
  WriteSettingsRecord(Stream, kEnvironmentHeader, kEnvironmentVersion, Fields(const_cast<TQXEnvironment&>(*this)));
}

void TQXEnvironment::LoadFromStream(TStream* Stream) {
  // Read into a copy so that a damaged record changes nothing.
  TQXEnvironment read;
  // Starting from the current values lets settings that the record does not contain stay as they
  // are.
  read.Assign(this);
  read.LoadedVersion = ReadSettingsHeader(Stream, kEnvironmentHeader);
  // Versions up to 0x1FFFF have the old fixed layout; from 0x20000 on the entries carry keys.
  if (read.LoadedVersion > 0x1FFFF)
    ReadSettingsEntries(Stream, Fields(read));
  else
    ReadOldLayout(read, Stream);
  if (read.ComputerName == "Local Mechine") read.ComputerName = "Local Machine";
  // SysFontCharset decides here, whatever charset the stored font came with.
  read.SysFont().SetCharset(read.SysFontCharset == kSystemDefaultCharset ? uint8_t(DEFAULT_CHARSET)
                                                                         : uint8_t(read.SysFontCharset));
  Assign(&read);
}

bool TQXEnvironment::Load() {
  return LoadSettingsFromStore(GetSystemStoreFile(), kEnvironmentRecord, [this](TStream* m) { LoadFromStream(m); });
}

void TQXEnvironment::Save() {
  SaveSettingsToStore(GetSystemStoreFile(), kEnvironmentRecord, [this](TStream* m) { SaveToStream(m); });
}

// Creates the object with its defaults on first use. The result can be null, so callers have to
// test it; the object stays owned by the state.
TQXEnvironment* GetEnvironment() {
  EnvState& s = S();
  if (!s.env && !s.ended) s.env = new TQXEnvironment;
  return s.env;
}

// The ended flag keeps a late GetEnvironment from creating a second object. A repeated call
// deletes a null pointer, which does nothing.
void FinalizeEnvironment() {
  EnvState& s = S();
  s.ended = true;
  delete s.env;
  s.env = nullptr;
}

// Null is ignored, and a procedure registered twice is still called once per change.
void RegisterEnvironmentChangeProc(TEnvironmentChangeProc Proc) {
  if (!Proc) return;
  for (auto p : S().procs)
    if (p == Proc) return;
  S().procs.push_back(Proc);
}

void NotifyEnvironmentChange() {
  TQXEnvironment* e = GetEnvironment();
  if (!e) return;
  // Loops over a copy, so a procedure may register another one meanwhile; the new one is first
  // called at the next change.
  for (auto p : std::vector<TEnvironmentChangeProc>(S().procs)) p(e);
}

} // namespace qxfw
