/*
 * Checks the store of additional form properties through its calls and through the exact bytes of
 * the sections it writes. Int, Text and Put build sections by hand, while Section and Bytes return
 * what the store wrote, so a layout change fails a comparison. The store is shared by the whole
 * program, so the fixture empties it around each test. The last test goes through the form record
 * and project change hooks of qxfw instead of calling the section reader directly.
 */
#include "forms/naddprop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "qxfw/qxformrec.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"

using namespace qxforms;
using namespace std::string_literals;

namespace {

// Copies the four bytes in the machine's own order: on a little-endian machine Int(3) is 03 00 00
// 00. The result may hold zero bytes, so it must stay a std::string and not pass through a C
// string.
std::string Int(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
// A length, then the characters without a terminator: Text("MAIN") is Int(4) and four letters,
// eight bytes in all, and Text("") is just Int(0).
std::string Text(const std::string& t) { return Int(int32_t(t.size())) + t; }
std::string Bytes(TMemoryStream& m) { return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size())); }
// Replaces the whole content. Without the SetSize a shorter text would leave the tail of the
// earlier one behind. The stream ends at position 0, ready to be read.
void Put(TMemoryStream& m, const std::string& s) {
  m.SetSize(0);
  m.SetPosition(0);
  if (!s.empty()) m.Write(s.data(), int32_t(s.size()));
  m.SetPosition(0);
}

// Saving is not a pure read: it also prunes unwritten entries from the store, so calling this in
// the middle of a test changes what later checks find.
std::string Section(const std::string& form, char kind, const std::string& newName = "") {
  TMemoryStream m;
  WriteAdditionalPropertySection(form, kind, &m, newName);
  return Bytes(m);
}

// Returns a fixed text when nothing is raised, so a missing exception shows as an ordinary
// mismatch of texts.
std::string Message(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) { return e.Message; }
  return "(no exception)";
}

Variant Strings(int low, std::initializer_list<const char*> items) {
  // Both bounds are inclusive, hence the -1: low 2 with three items gives 2 to 4.
  Variant v = VarArrayCreate(low, low + int(items.size()) - 1, varOleStr);
  int i = low;
  for (const char* s : items) v.PutElement(i++, Variant::FromOleStr(s));
  return v;
}

class AddPropTest : public ::testing::Test {
 protected:
  void SetUp() override { AdditionalProperties().Clear(); }
  void TearDown() override {
    AdditionalProperties().Clear();
    // The form record test marks a form as being opened; resetting that here keeps it from
    // reaching the next test.
    qxfw::FormOpenInProgress() = qxfw::TFormOpen{};
  }
  // Reads from form MAIN, kind V, with an empty path. A read of an entry that does not exist
  // creates it with the default or the initial value of its type.
  static Variant Read(const std::string& comp, const std::string& prop, int32_t type, const Variant* def = nullptr) {
    Variant v;
    if (def)
      ReadAdditionalPropertyDef("MAIN", 'V', comp, prop, "", type, *def, v);
    else
      ReadAdditionalProperty("MAIN", 'V', comp, prop, "", type, v);
    return v;
  }
};

} // namespace

TEST_F(AddPropTest, ReadsCreateEntriesWithInitialValuesAndSavesDropThemAgain) {
  EXPECT_EQ(Read("Button1", "Layer", varInteger).AsInteger(), 0);
  EXPECT_TRUE(AdditionalPropertyExists("main", 'V', "BUTTON1", "layer", "", varInteger)) << "keys ignore case";
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Button1", "Layer", "", varBoolean)) << "the type must match";
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'R', "Button1", "Layer", "", varInteger)) << "kind is part of the key";

  EXPECT_TRUE(Read("Button1", "Visible", varBoolean).AsBoolean()) << "a boolean starts true";
  Variant no(false);
  // The default passed in wins over the initial value true.
  EXPECT_FALSE(Read("Button2", "Visible", varBoolean, &no).AsBoolean());
  EXPECT_EQ(Read("#Self", "Caption", varString).AsString(), "");

  // Unwritten entries are pruned; components stay with a count of 0.
  EXPECT_EQ(Section("MAIN", 'V'),
            Text("MAIN") + Int(3) + Text("Button1") + Int(0) + Text("Button2") + Int(0) + Text("#Self") + Int(0));
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Button1", "Layer", "", varInteger))
      << "pruning changes the store";
  EXPECT_EQ(Section("NONE", 'V'), "") << "no entry, empty section";
}

TEST_F(AddPropTest, WritesAreKeptOnlyWhenTheyDifferFromTheDefault) {
  // Each case: what is written, and whether the save keeps it.
  WriteAdditionalProperty("MAIN", 'V', "A", "Layer", "", varInteger, Variant(0)); // equal to the initial value
  // B differs from the initial 0 and is saved. C below is saved as well, with value 0: having been
  // changed once is enough, and going back to 0 does not drop it.
  WriteAdditionalProperty("MAIN", 'V', "B", "Layer", "", varInteger, Variant(1)); // changed
  WriteAdditionalProperty("MAIN", 'V', "C", "Layer", "", varInteger, Variant(1)); // changed, then back to 0
  WriteAdditionalProperty("MAIN", 'V', "C", "Layer", "", varInteger, Variant(0));
  WriteAdditionalPropertyDef("MAIN", 'V', "D", "Layer", "", varInteger, Variant(5), Variant(5)); // equals default
  // The value comes before the default: 6 against 5 is kept, while D with 5 against 5 is not.
  WriteAdditionalPropertyDef("MAIN", 'V', "E", "Layer", "", varInteger, Variant(6), Variant(5));
  // False is a change here, because a boolean starts as true.
  WriteAdditionalProperty("MAIN", 'V', "F", "QxLocked", "", varBoolean, Variant(false));
  // Components follow in the order they were first written, each with its count of kept entries. A
  // boolean takes one byte, and the s suffix on the last literal is needed to keep its zero byte.
  std::string expected = Text("MAIN") + Int(6) + Text("A") + Int(0) +                               //
                         Text("B") + Int(1) + Text("Layer") + Text("") + Int(varInteger) + Int(1) + //
                         Text("C") + Int(1) + Text("Layer") + Text("") + Int(varInteger) + Int(0) + //
                         Text("D") + Int(0) +                                                       //
                         Text("E") + Int(1) + Text("Layer") + Text("") + Int(varInteger) + Int(6) + //
                         Text("F") + Int(1) + Text("QxLocked") + Text("") + Int(varBoolean) + "\0"s;
  EXPECT_EQ(Section("MAIN", 'V'), expected);
}

TEST_F(AddPropTest, FormKeysIgnoreCaseButNotKind) {
  WriteAdditionalProperty("Main", 'V', "#Self", "Caption", "", varString, Variant("one"));
  WriteAdditionalProperty("MAIN", 'V', "#Self", "Caption", "", varString, Variant("two"));
  WriteAdditionalProperty("MAIN", 'R', "#Self", "Caption", "", varString, Variant("report"));
  // "Main" and "MAIN" share one entry, and kind R makes the second.
  EXPECT_EQ(AdditionalProperties().FormCount(), 2);
  EXPECT_EQ(Read("#Self", "Caption", varString).AsString(), "two");
  // As a template the new name replaces the form name in the section.
  EXPECT_EQ(Section("MAIN", 'R', "TPL"), Text("TPL") + Int(1) + Text("#Self") + Int(1) + Text("Caption") + Text("") +
                                             Int(varString) + Text("report"));
}

TEST_F(AddPropTest, FailuresRaiseTheirTexts) {
  // Creates Layer as an integer, which the mismatch cases below rely on. In their texts the two
  // dots enclose the empty path between component and property.
  Read("Edit1", "Layer", varInteger);
  struct Case {
    std::function<void()> call;
    std::string text;
  } cases[] = {
      {[] { Read("Edit1", "Layer", varBoolean); }, "Data type mismatch when reading component property: Edit1..Layer"},
      {[] { WriteAdditionalProperty("MAIN", 'V', "Edit1", "Layer", "", varInteger, Variant(true)); },
       "Datatype mismatch when writing component property: Edit1..Layer"},
      {[] { WriteAdditionalProperty("MAIN", 'V', "Edit1", "Layer", "", varBoolean, Variant(true)); },
       "Type mismatch when Additional Property: Layer setting value!"},
      {[] { Read("Edit1", "Width", varDouble); }, "Unsupported Type in Additional Property!"},
      {[] { Read("Edit1", "Sizes", varArray | varDouble); }, "Unsupported Type in Additional Array Property!"},
  };
  // The three mismatches differ in what disagrees: the type asked for on a read, the value against
  // the type given, and the type given against the stored entry.
  for (const Case& c : cases) EXPECT_EQ(Message(c.call), c.text);
  EXPECT_EQ(Read("Edit1", "Layer", varInteger).AsInteger(), 0) << "failures leave the value alone";
}

TEST_F(AddPropTest, ArraysSurviveASaveAndLoadWithTheirBounds) {
  // The type of an array is varArray combined with its element type. The low bound 2 shows that
  // bounds are stored and not assumed to start at 0.
  WriteAdditionalProperty("MAIN", 'V', kLayerListComponent, "#LayerName", "", varArray | varOleStr,
                          Strings(2, {"Back", "Front", ""}));
  Variant locks = VarArrayCreate(0, 1, varBoolean);
  locks.PutElement(0, Variant(false));
  locks.PutElement(1, Variant(true));
  WriteAdditionalProperty("MAIN", 'V', kLayerListComponent, "#LayerLockList", "", varArray | varBoolean, locks);
  std::string section = Section("MAIN", 'V');
  // An array is written as type, low bound, high bound and then its elements: 2, 4 and three
  // texts, then 0, 1 and two single bytes. The last string needs its explicit length, as it begins
  // with a zero byte.
  EXPECT_EQ(section, Text("MAIN") + Int(1) + Text("#LayerListObj") + Int(2) +                          //
                         Text("#LayerName") + Text("") + Int(varArray | varOleStr) + Int(2) + Int(4) + //
                         Text("Back") + Text("Front") + Text("") +                                     //
                         Text("#LayerLockList") + Text("") + Int(varArray | varBoolean) + Int(0) + Int(1) +
                         std::string("\0\1", 2));

  // Emptied, so that whatever is found afterwards can only come from the stream.
  AdditionalProperties().Clear();
  TMemoryStream m;
  Put(m, section);
  ReadAdditionalPropertySection("MAIN", 'V', &m);
  Variant names;
  ReadAdditionalProperty("MAIN", 'V', kLayerListComponent, "#LayerName", "", varArray | varOleStr, names);
  ASSERT_EQ(names.ArrayLowBound(), 2);
  ASSERT_EQ(names.ArrayHighBound(), 4);
  EXPECT_EQ(names.GetElement(3).AsString(), "Front");
  EXPECT_EQ(Section("MAIN", 'V'), section) << "a loaded record saves back byte for byte";

  // A damaged count never allocates past the stream.
  std::string damaged = Text("MAIN") + Int(1) + Text("X") + Int(1) + Text("P") + Text("") + Int(varArray | varInteger) +
                        Int(0) + Int(0x7ffffff0);
  // The bounds 0 to 0x7ffffff0 promise more than two billion elements, yet the stream ends right
  // after them, so the read has to raise.
  Put(m, damaged);
  EXPECT_THROW(ReadAdditionalPropertySection("MAIN", 'V', &m), Exception);
}

TEST_F(AddPropTest, CopyPasteRenameAndDeleteOfOneComponent) {
  WriteAdditionalProperty("MAIN", 'V', "Edit1", "Layer", "", varInteger, Variant(3));
  WriteAdditionalProperty("MAIN", 'V', "Edit1", "Note", "Path", varString, Variant("x"));
  TMemoryStream clip;
  SaveAdditionalComponent("MAIN", 'V', "Edit1", &clip);
  // Saving rewinds the stream, so it can be handed straight to the load.
  EXPECT_EQ(clip.Position(), 0);
  // The component is loaded under another name than it was saved from, as a paste does.
  LoadAdditionalComponent("MAIN", 'V', "Edit2", &clip);
  Variant v;
  ReadAdditionalProperty("MAIN", 'V', "Edit2", "Note", "Path", varString, v);
  EXPECT_EQ(v.AsString(), "x");

  // A component without entries gives an empty stream, which deletes the target.
  SaveAdditionalComponent("MAIN", 'V', "Nothing", &clip);
  // The stream still held Edit1 before this save, so a size of 0 shows that old content is
  // dropped.
  EXPECT_EQ(clip.Size(), 0);
  LoadAdditionalComponent("MAIN", 'V', "Edit2", &clip);
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Edit2", "Note", "Path", varString));
  // Nothing is created for a form without an entry.
  LoadAdditionalComponent("OTHER", 'V', "Edit1", &clip);
  EXPECT_FALSE(AdditionalProperties().FormExists("OTHER", 'V'));

  RenameAdditionalComponent("MAIN", 'V', "Edit1", "Name1");
  EXPECT_TRUE(AdditionalPropertyExists("MAIN", 'V', "Name1", "Layer", "", varInteger));
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Edit1", "Layer", "", varInteger));
  RenameAdditionalComponent("MAIN", 'V', "Name1", "");
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Name1", "Layer", "", varInteger)) << "empty name deletes";
  WriteAdditionalProperty("MAIN", 'V', "Edit3", "Layer", "", varInteger, Variant(1));
  // The name is given in other capitals than it was written with, and still matches.
  DeleteAdditionalComponent("MAIN", 'V', "EDIT3");
  EXPECT_FALSE(AdditionalPropertyExists("MAIN", 'V', "Edit3", "Layer", "", varInteger));
}

// A form record read while a form opens: the registered section fills the
// store, and a record without the section (or another project) never
// inherits what an earlier form left behind.
TEST_F(AddPropTest, TheSectionTravelsInTheFormRecordAndNothingCarriesOver) {
  auto open = [](const std::string& name) {
    qxfw::TFormOpen& o = qxfw::FormOpenInProgress();
    o.active = true;
    o.formName = o.readName = name;
    o.formKind = o.readKind = 'V';
  };
  // The record starts with the length of the image and the image itself, here three bytes, and the
  // sections follow it.
  auto record = [](const std::string& sections) { return Int(3) + "IMG" + sections; };
  // The body's length stands before it, after the tag.
  auto section = [](const std::string& tag, const std::string& body) {
    return Text(tag) + Int(int32_t(body.size())) + body;
  };
  std::string body =
      Text("MAIN") + Int(1) + Text("#Self") + Int(1) + Text("Caption") + Text("") + Int(varString) + Text("Orders");

  TMemoryStream m;
  open("MAIN");
  Put(m, record(section(kAdditionalPropertyTag, body)));
  qxfw::FormRecordLoaded("MAIN", 'V', &m);
  Variant caption;
  ReadAdditionalProperty("MAIN", 'V', "#Self", "Caption", "", varString, caption);
  EXPECT_EQ(caption.AsString(), "Orders");

  // The same form read again from a record without the section.
  Put(m, record(""));
  // The open state still names MAIN. Reading the record again must drop the caption loaded before,
  // so the next read creates a fresh, empty one.
  qxfw::FormRecordLoaded("MAIN", 'V', &m);
  ReadAdditionalProperty("MAIN", 'V', "#Self", "Caption", "", varString, caption);
  EXPECT_EQ(caption.AsString(), "");

  // Another project opens: nothing of this one is left.
  WriteAdditionalProperty("MAIN", 'V', "Button1", "Visible", "", varBoolean, Variant(false));
  qxfw::RunProjectChangeProcs();
  EXPECT_EQ(AdditionalProperties().FormCount(), 0);
}
