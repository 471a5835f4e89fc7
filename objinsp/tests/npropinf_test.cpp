// Property setting information: settings made on first use, what the
// inspector is handed, value aliases, deletion, the store record (current and
// old formats) and the INI exchange read back by crudini.
#include "objinsp/npropinf.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "forms/naddprop.h"
#include "forms/nvirprop.h"
#include "objinsptest.h"
#include "qx/fileio.h"
#include "qx/testsupport.h"
#include "qxfw/qxfiles.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/sysutils.h"

using namespace qxinsp;

namespace {

// Checks the inspector's per-class settings from creation through filtering, aliases and deletion
// to their storage and exchange as INI text. The settings are global to the process, so the
// fixture empties them before and after each test and points the store at a scratch file. Tests
// obtain settings from the components of a designed form, change them, and look at what the
// inspector functions return. For storage, Bytes gives the whole state as one string, so a round
// trip is right when that string is the same again. The INI text is read back by the external
// crudini tool, independently of the import code.
class SettingInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    // Settings and virtual properties left by an earlier test would otherwise show up in this one.
    FreePropertySettingInfo();
    qxforms::ClearVirtualProperties();
    store = dir / "SYSTEM.QXS";
    SetPropertySettingFile(store, true);
  }
  // Runs before the fixture's members are destroyed, so the settings go while the designed form
  // still exists.
  void TearDown() override {
    FreePropertySettingInfo();
    qxforms::ClearVirtualProperties();
    qxforms::AdditionalProperties().Clear();
  }
  // The record as it would be stored, covering order, aliases and flags, so comparing two of these
  // strings compares the entire information.
  static std::string Bytes() {
    TMemoryStream s;
    PropertySettingInfo().SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
  }
  // The editors of one component's properties, by name.
  std::vector<TPropertyEditorPtr> EditorsOf(TComponent* C) {
    std::vector<TPropertyEditorPtr> out;
    GetComponentProperties({C}, tkAny, [&](TPropertyEditorPtr E) { out.push_back(std::move(E)); });
    return out;
  }
  // The list holds plain pointers into Editors, which must therefore outlive it. Keep the result
  // of EditorsOf in a variable rather than passing a temporary.
  static TPropList Pairs(const std::vector<TPropertyEditorPtr>& Editors) {
    TPropList l;
    for (const auto& e : Editors) l.emplace_back(e->GetName(), e.get());
    return l;
  }
  static std::vector<std::string> Names(const TPropList& L) {
    std::vector<std::string> n;
    for (const auto& [name, e] : L) n.push_back(name);
    return n;
  }
  // Compares names exactly, including case, and returns null if there is no such editor.
  static TPropertyEditor* Find(const std::vector<TPropertyEditorPtr>& Editors, const std::string& Name) {
    for (const auto& e : Editors)
      if (e->GetName() == Name) return e.get();
    return nullptr;
  }
  qx::test::ScratchDir dir{"npropinf"};
  std::string store;
  insptest::TDesignedForm designed;
};

// Returns what the command prints. If it cannot be started the result is empty, and the test
// notices through the missing section.
std::string Run(const std::string& Command) {
  std::string out;
  FILE* p = ::popen(Command.c_str(), "r");
  if (!p) return out;
  std::array<char, 512> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// "[ section ] key = value" lines of crudini, by section and key.
std::map<std::string, std::map<std::string, std::string>> ReadIni(const std::string& File) {
  std::map<std::string, std::map<std::string, std::string>> ini;
  std::string text = Run("crudini --get --format=lines '" + File + "'");
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // A last line without a line feed moves the position to the end of the text, which finishes
    // the loop.
    at = end == std::string::npos ? text.size() : end + 1;
    size_t close = line.find(" ] ");
    // Lines without a section and key, such as a bare section header, are skipped.
    if (line.rfind("[ ", 0) != 0 || close == std::string::npos) continue;
    // For "[ A ] k = v", close is 3, so the section is the one character from 2, "A", and the rest
    // starts at 6 with "k = v".
    std::string section = line.substr(2, close - 2), rest = line.substr(close + 3);
    // Splits at the first " = " only, so a value may contain another one. A line without it is
    // recorded as a key with an empty value.
    size_t eq = rest.find(" = ");
    if (eq == std::string::npos)
      ini[section][Trim(rest)] = "";
    else
      ini[section][rest.substr(0, eq)] = rest.substr(eq + 3);
  }
  return ini;
}

} // namespace

TEST_F(SettingInfoTest, AClassMetFirstListsItsPropertiesByNameWithVirtualOnesLastAndInTheirPlace) {
  // Layer is registered for all components, while Caption has the name of a property the button
  // already has, so that the virtual one must take its place.
  qxforms::RegisterVirtualProperty("Layer", qxforms::vkInteger, TComponent::StaticClass(), nullptr, ".", true, nullptr,
                                   nullptr);
  qxforms::RegisterVirtualProperty("Caption", qxforms::vkString, qxforms::TQXButton::StaticClass(), nullptr, ".", true,
                                   nullptr, nullptr);
  TClassSettingInfo* s = GetClassSetting(designed.Button);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->TypeKey(), "TQXButton::QXButton");
  EXPECT_TRUE(s->IsComponent);
  // Two virtual properties and at least one ordinary one; this also makes the index size() - 2
  // below valid.
  ASSERT_GE(s->Props.size(), 3u);
  size_t virtuals = 0;
  for (size_t i = 0; i < s->Props.size(); ++i) {
    const TPropSettingInfo& p = *s->Props[i];
    EXPECT_EQ(p.Visible, 1) << p.Name;
    if (p.IsVirtual) {
      ++virtuals;
      continue;
    }
    // Once a virtual property has been counted, an ordinary one may no longer follow.
    EXPECT_EQ(virtuals, 0u) << p.Name << " after a virtual property";
    // Strictly less, so the ordinary names rise without regard to case and none occurs twice.
    if (i > 0 && !s->Props[i - 1]->IsVirtual) EXPECT_LT(CompareText(s->Props[i - 1]->Name, p.Name), 0);
  }
  EXPECT_EQ(virtuals, 2u);
  // Compared as a set, because the order of the two virtual properties between themselves is not
  // part of the check.
  std::set<std::string> last{s->Props[s->Props.size() - 2]->Name, s->Props.back()->Name};
  EXPECT_EQ(last, (std::set<std::string>{"Caption", "Layer"}));
  // The Font's own setting exists for the whole tree, the Kind values too.
  EXPECT_TRUE(FindClassSetting("TFont::Graphics", "TQXButton::QXButton.Font"));
  // Meeting the button alone was enough to make this: settings of sub-objects and value lists are
  // found under the class and property that refer to them.
  TValuesSettingInfo* kind = FindValuesSetting("TBitBtnKind::", "TQXButton::QXButton.Kind");
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->Values.front(), "bkCustom");

  // The inspector gets the virtual Caption, once, and the setting's order.
  auto editors = EditorsOf(designed.Button);
  std::vector<std::string> seen;
  std::vector<bool> virt;
  ListInspectorProperties(
      {designed.Button}, nullptr, Pairs(editors),
      [&](const std::string& Alias, TPropertyEditor* E, uint32_t, bool IsVirtual, TPropSettingInfo*) {
        seen.push_back(Alias);
        virt.push_back(IsVirtual);
        // The editor handed over for Caption must not be the component's own one, but that of the
        // virtual property.
        if (Alias == "Caption") EXPECT_FALSE(Find(editors, "Caption") == E);
      });
  // As many calls as properties in the setting: nothing dropped, nothing reported twice.
  ASSERT_EQ(seen.size(), s->Props.size());
  EXPECT_TRUE(virt.back());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Caption"), 1);
}

TEST_F(SettingInfoTest, TheSettingDecidesWhatEveryComponentOfTheClassShowsAndHow) {
  // The setting is made from one button and changed here; the checks then use another button,
  // which shows that it applies to the class and not to the component.
  TClassSettingInfo* s = GetClassSetting(designed.Button);
  s->FindProp("Hint")->Visible = 0;
  s->FindProp("Caption")->Alias = "Text";
  s->FindProp("Width")->PageFlag = 1;
  s->FindProp("Width")->MoveFlag = 1;
  s->MoveProp(s->IndexOfProp("Width"), 0);

  auto* other = new qxforms::TQXButton(designed.Form);
  auto editors = EditorsOf(other);
  TPropList shown = Pairs(editors);
  // Changes the list in place: hidden properties go, names become aliases and the order becomes
  // that of the setting.
  FilterPropertyList({other}, nullptr, shown, nullptr);
  std::vector<std::string> names = Names(shown);
  EXPECT_EQ(names.front(), "Width");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Hint"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Text"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Caption"), 0);
  // Only Hint was hidden, so exactly one entry is missing.
  EXPECT_EQ(shown.size(), s->Props.size() - 1);
  uint32_t flags = 0;
  ListInspectorProperties({other}, nullptr, Pairs(editors),
                          [&](const std::string& Alias, TPropertyEditor*, uint32_t F, bool, TPropSettingInfo*) {
                            if (Alias == "Width") flags = F;
                          });
  // Both flags travel in one number, MoveFlag in the upper 16 bits and PageFlag in the lower: 1
  // and 1 give 0x00010001.
  EXPECT_EQ(flags, 0x00010001u);

  // A property the stored setting does not know stays hidden.
  s->Props.erase(s->Props.begin() + s->IndexOfProp("Tag"));
  shown = Pairs(editors);
  FilterPropertyList({other}, nullptr, shown, nullptr);
  names = Names(shown);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Tag"), 0);
}

TEST_F(SettingInfoTest, ValueAliasesAndShowSetOnly) {
  // Meeting the class also makes the value settings of its properties, which the rest of the test
  // uses.
  GetClassSetting(designed.Button);
  auto editors = EditorsOf(designed.Button);
  TItemRec node;
  node.Editor = Find(editors, "Kind");
  TValuesSettingInfo* v = GetValuesSetting(&node);
  ASSERT_TRUE(v);
  // Aliases runs parallel to Values, so the same index names the value and its alias.
  v->Aliases[1] = "OK button";
  EXPECT_EQ(GetValueAlias(&node, v->Values[1]), "OK button");
  EXPECT_EQ(GetValueFromAlias(&node, "OK button"), v->Values[1]);
  // A value the setting does not know, or a blank one, comes back unchanged.
  EXPECT_EQ(GetValueAlias(&node, "bkNotListed"), "bkNotListed");
  EXPECT_EQ(GetValueAlias(&node, "  "), "  ");
  std::vector<std::string> values{v->Values[0], v->Values[1], "bkNotListed"};
  std::vector<std::string> out;
  // With an output list the aliased values are delivered there; the call further down passes null
  // and gets its result in the input list itself.
  AliasValueList(&node, values, &out);
  EXPECT_EQ(out, (std::vector<std::string>{v->Values[0], "OK button", "bkNotListed"}));
  v->ShowSetOnly = 1;
  AliasValueList(&node, values, nullptr);
  // ShowSetOnly removes the value missing from the setting. The first value, given no alias of its
  // own in this test, stays.
  EXPECT_EQ(values, (std::vector<std::string>{v->Values[0], "OK button"}));
}

TEST_F(SettingInfoTest, DeletingAClassSettingFreesSubSettingsNoOtherClassUses) {
  TClassSettingInfo* button = GetClassSetting(designed.Button);
  TClassSettingInfo* label = GetClassSetting(designed.Label);
  TClassSettingInfo* font = FindClassSetting("TFont::Graphics", "TQXLabel::QXLabel.Font");
  ASSERT_TRUE(font);
  // Both classes lead to one and the same Font setting, so it may go only with its last user.
  EXPECT_EQ(font, FindClassSetting("TFont::Graphics", "TQXButton::QXButton.Font"));
  ASSERT_TRUE(FindValuesSetting("TBitBtnKind::", "TQXButton::QXButton.Kind"));

  DeleteClassSetting(button);
  EXPECT_FALSE(FindClassSetting("TQXButton::QXButton", ""));
  // The Kind values were used by the button alone and disappear with it.
  EXPECT_FALSE(FindValuesSetting("TBitBtnKind::", "TQXButton::QXButton.Kind"));
  ASSERT_EQ(font, FindClassSetting("TFont::Graphics", "TQXLabel::QXLabel.Font"));
  // The shared setting survives at the same address, with the button's reference taken off its
  // list.
  EXPECT_EQ(font->References, std::vector<std::string>{"TQXLabel::QXLabel.Font"});

  DeleteClassSetting(label);
  // The label held the last reference, so this time the Font setting goes as well.
  EXPECT_FALSE(FindClassSetting("TFont::Graphics", "TQXLabel::QXLabel.Font"));
  // Settings made from properties are never deleted this way.
  int count = GetClassSettingCount();
  GetClassSetting(designed.Label);
  // This setting exists because of a property, not because a component was met; asking to delete
  // it directly must leave the count as it was.
  TClassSettingInfo* sub = FindClassSetting("TFont::Graphics", "TQXLabel::QXLabel.Font");
  count = GetClassSettingCount();
  DeleteClassSetting(sub);
  EXPECT_EQ(GetClassSettingCount(), count);
}

TEST_F(SettingInfoTest, SavedLoadedExportedAndImportedInformationIsTheSame) {
  TClassSettingInfo* button = GetClassSetting(designed.Button);
  GetClassSetting(designed.Label);
  button->Alias = "Push button";
  button->Title = "Buttons";
  button->Remark = "family";
  button->FindProp("Hint")->Visible = 0;
  button->FindProp("Caption")->Alias = "Text";
  button->FindProp("Width")->PageFlag = 1;
  button->FindProp("Left")->MoveFlag = 1;
  button->MoveProp(button->IndexOfProp("Width"), 0);
  // A second entry of the same class key, as a class whose properties changed leaves.
  auto second = PropertySettingInfo().ClassSettings.NewEntry();
  auto* s2 = static_cast<TClassSettingInfo*>(second.get());
  // Type and unit are the same as in the first entry, so both have the key "TQXButton::QXButton"
  // and differ by their properties and references.
  s2->TypeName = s2->Alias = "TQXButton";
  s2->UnitName = "QXButton";
  s2->IsComponent = 1;
  s2->References = {"TQXButton::QXButton.Old"};
  // These names are not in alphabetical order, so the byte comparisons also show that the stored
  // order is kept.
  for (const char* name : {"Top", "Caption"}) {
    auto p = std::make_unique<TPropSettingInfo>(s2);
    p->Name = name;
    p->Alias = std::string("Old ") + name;
    p->TypeName = "Integer";
    p->Kind = tkInteger;
    s2->Props.push_back(std::move(p));
  }
  // Both entries carry the size of their group, here two. It must be set before Append, which
  // takes over the entry.
  button->GroupCount = s2->GroupCount = 2;
  PropertySettingInfo().ClassSettings.Append(std::move(second));
  TValuesSettingInfo* kind = FindValuesSetting("TBitBtnKind::", "TQXButton::QXButton.Kind");
  kind->Aliases[1] = "OK button";
  kind->ShowSetOnly = 1;
  // Copied as strings, because kind points into the information that is freed a few lines further
  // on, while the names are still needed for the INI checks.
  const std::string ok = kind->Values[1], custom = kind->Values[0];
  const std::string original = Bytes();

  SavePropertySettingInfo("");
  FreePropertySettingInfo();
  LoadPropertySettingInfo(store);
  // State 0 stands for the current format; the test of old records expects 1 and 2.
  EXPECT_EQ(PropertySettingInfo().FormatState, 0);
  EXPECT_EQ(Bytes(), original);

  std::string ini = dir / "props.ini";
  ExportPropertySettingInfo(ini);
  auto read = ReadIni(ini);
  // Stops here if the section is missing, for instance because crudini could not be run, instead
  // of failing on every value below.
  ASSERT_TRUE(read.count("Class-0-TQXButton")) << "crudini read nothing";
  // The reference stays valid while further sections are looked up, since a std::map does not move
  // its elements when it grows.
  auto& first = read["Class-0-TQXButton"];
  EXPECT_EQ(first["-AliasName"], "Push button");
  EXPECT_EQ(first["-UnitName"], "QXButton");
  EXPECT_EQ(first["-GroupCount"], "2");
  EXPECT_EQ(first["-RefCount"], "1");
  EXPECT_EQ(first["-IsComponent"], "1");
  EXPECT_EQ(first["-Title"], "Buttons");
  // Keys with a leading hyphen describe the setting itself; a property's display data is stored
  // under its plain name.
  EXPECT_EQ(first["Caption"], "Alias:Text, Visible:1, Flag:0, Moved:0");
  EXPECT_EQ(first["Hint"], "Alias:Hint, Visible:0, Flag:0, Moved:0");
  EXPECT_EQ(first["-Prop-Font"], "TypeName:TFont,UnitName:Graphics,Kind:7,HasSubProp:1,HasValueList:0,IsVirtual:0");
  // The number in the section name tells entries of the same class apart: the entry appended last
  // is 1 although other classes lie between.
  EXPECT_EQ(read["Class-1-TQXButton"]["Top"], "Alias:Old Top, Visible:1, Flag:0, Moved:0");
  EXPECT_EQ(read["Class-1-TQXButton"]["-Ref0"], "TQXButton::QXButton.Old");
  auto& values = read["Value-0-TBitBtnKind"];
  EXPECT_EQ(values["-ShowSetOnly"], "1");
  EXPECT_EQ(values[ok], "OK button");
  // Has to come before the lookup in the next check, because operator[] would itself insert the
  // missing key.
  EXPECT_EQ(values.count(custom), 1u);
  EXPECT_EQ(values[custom], "");

  FreePropertySettingInfo();
  // Starts from empty information, so everything compared next can only come from the INI file.
  ImportPropertySettingInfo(ini);
  EXPECT_TRUE(PropertySettingInfoLoaded());
  EXPECT_EQ(Bytes(), original);

  // A new export replaces the file as a whole: an entry the old file held
  // goes, and an export that fails at any file operation leaves either the
  // old file or the new one, never none or a part.
  std::string exported;
  qxfw::ReadWholeFile(ini, exported);
  // The extra section makes the old file differ from the new one and would remain visible if an
  // export merged instead of replacing.
  const std::string old = exported + "[Stale]\nKey=1\n";
  bool done = false;
  // Each round makes a later file operation fail. Once nth is beyond the last operation of an
  // export, no fault fires and the loop ends; the limit of 100 only guards against running on.
  for (long nth = 1; !done && nth < 100; ++nth) {
    SCOPED_TRACE("failing operation " + std::to_string(nth));
    // Restores the old content before the fault is set, so that this write is not among the
    // operations counted.
    qxfw::WriteFileReplacing(ini, old);
    qx::fileio::InjectFault(nth, qx::fileio::Fault::Fail);
    try {
      ExportPropertySettingInfo(ini);
      done = !qx::fileio::FaultFired();
    } catch (const Exception&) { EXPECT_TRUE(qx::fileio::FaultFired()); }
    // Cleared before the file is read, or the check itself could meet the fault.
    qx::fileio::ClearFault();
    std::string now;
    ASSERT_NO_THROW(qxfw::ReadWholeFile(ini, now));
    EXPECT_TRUE(now == old || now == exported) << now;
    if (done) EXPECT_EQ(now, exported);
  }
  // Shows that the loop ended with an undisturbed export and not at its limit.
  EXPECT_TRUE(done);
}

TEST_F(SettingInfoTest, AnOldRecordIsReadFieldByFieldAndTheUserIsToldToSaveItAgain) {
  using namespace qxfw;
  struct TCase {
    bool Header;
    const char* Date;
    int State;
    bool ShowSetOnlyStored;
  };
  // Two older layouts: one without a header, reported as state 2 and lacking the ShowSetOnly
  // field, and one with a header, reported as state 1 and containing it.
  for (const TCase& c : {TCase{false, "", 2, false}, TCase{true, "02/18/1998", 1, true}}) {
    TMemoryStream s;
    if (c.Header) {
      StreamWriteString(&s, "Property Setting Information");
      StreamWriteString(&s, c.Date);
    }
    StreamWriteInteger(&s, 1); // one class setting, without an alias field
    StreamWriteString(&s, "TOld");
    StreamWriteString(&s, "OldUnit");
    StreamWriteInteger(&s, 1);
    StreamWriteInteger(&s, 1);
    StreamWriteString(&s, "");
    StreamWriteBoolean(&s, true);
    StreamWriteString(&s, "title");
    StreamWriteString(&s, "");
    StreamWriteInteger(&s, 1);
    for (const char* t : {"Align", "TAlign", ""}) StreamWriteString(&s, t);
    StreamWriteInteger(&s, tkEnumeration);
    StreamWriteBoolean(&s, true);
    StreamWriteString(&s, "");
    // The property's flags in one number: the upper half is 1, which must come back as a MoveFlag
    // of 1.
    StreamWriteInteger(&s, 0x10000);
    for (bool b : {false, true, false}) StreamWriteBoolean(&s, b);
    StreamWriteInteger(&s, 1); // one value setting
    StreamWriteString(&s, "TAlign");
    StreamWriteString(&s, "");
    StreamWriteInteger(&s, 1);
    StreamWriteInteger(&s, 1);
    StreamWriteString(&s, "TOld::OldUnit.Align");
    if (c.ShowSetOnlyStored) StreamWriteBoolean(&s, true);
    // Two values, each written as a name followed by its alias. They must load as the aliases
    // "alNone" and "Top", so the first value serves as its own alias.
    StreamWriteInteger(&s, 2);
    for (const char* t : {"alNone", "", "alTop", "Top"}) StreamWriteString(&s, t);
    // Writing left the position at the end, so the stream is rewound before it goes into the
    // store.
    s.SetPosition(0);
    ASSERT_TRUE(WriteStoreStream(store, "PropertySettingInfo", 'S', &s));

    FreePropertySettingInfo();
    insptest::TDialogLog dialogs;
    LoadPropertySettingInfo(store);
    EXPECT_EQ(PropertySettingInfo().FormatState, c.State);
    // Exactly one message per load, not one per entry.
    ASSERT_EQ(dialogs.Texts.size(), 1u);
    EXPECT_NE(dialogs.Texts[0].find("old format"), std::string::npos);
    TClassSettingInfo* cls = FindClassSetting("TOld::OldUnit", "");
    ASSERT_TRUE(cls) << c.State;
    // The record has no alias for the class, so the type name takes its place.
    EXPECT_EQ(cls->Alias, "TOld");
    EXPECT_EQ(cls->Title, "title");
    ASSERT_EQ(cls->Props.size(), 1u);
    EXPECT_EQ(cls->Props[0]->Alias, "Align");
    EXPECT_EQ(cls->Props[0]->MoveFlag, 1);
    TValuesSettingInfo* v = FindValuesSetting("TAlign::", "TOld::OldUnit.Align");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Aliases, (std::vector<std::string>{"alNone", "Top"}));
    EXPECT_EQ(v->ShowSetOnly, c.ShowSetOnlyStored ? 1 : 0);

    // Saving once more writes the current format.
    SavePropertySettingInfo(store);
    FreePropertySettingInfo();
    LoadPropertySettingInfo(store);
    // After saving, the same information loads as state 0, with the class still present.
    EXPECT_EQ(PropertySettingInfo().FormatState, 0);
    EXPECT_TRUE(FindClassSetting("TOld::OldUnit", ""));
  }
}

TEST_F(SettingInfoTest, ACutRecordKeepsTheEntriesReadBeforeTheCut) {
  GetClassSetting(designed.Button);
  GetClassSetting(designed.Label);
  // The count for the full record, against which every shortened one is measured.
  int classes = GetClassSettingCount();
  std::string bytes = Bytes();
  // The class records come first; the value lists of colours, cursors and the
  // other named values follow them, so the cuts fall in the first part.
  for (size_t keep : {bytes.size() / 5, bytes.size() * 2 / 5, size_t(40), size_t(3)}) {
    TMemoryStream s;
    // Only the first keep bytes are stored, so the record breaks off wherever that falls, possibly
    // in the middle of a field.
    s.Write(bytes.data(), int32_t(keep));
    s.SetPosition(0);
    ASSERT_TRUE(qxfw::WriteStoreStream(store, "PropertySettingInfo", 'S', &s));
    FreePropertySettingInfo();
    insptest::TDialogLog dialogs;
    LoadPropertySettingInfo(store);
    // A damaged record still counts as loaded; reading does not fail as a whole.
    EXPECT_TRUE(PropertySettingInfoLoaded());
    EXPECT_LT(GetClassSettingCount(), classes) << keep;
    // No half-read entry without a type name may be left in the list. With a very short record the
    // list can be empty, and then there is nothing to check.
    for (int i = 0; i < GetClassSettingCount(); ++i) EXPECT_FALSE(GetClassSettingByIndex(i)->TypeName.empty());
  }
}
