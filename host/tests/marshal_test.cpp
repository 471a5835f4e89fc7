// Property values to and from tagged values by the property's kind, the
// host's result buffer and the key-to-text map.
#include "host/marshal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <memory>

#include "host/keymap.h"
#include "host/parameterstore.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"

using namespace qxhost;

// The ordinals matter to the expected values: taClient is 5, the highest one an Align property
// accepts.
QX_ENUM(TTestAlign, taNone, taTop, taBottom, taLeft, taRight, taClient);
QX_SET(TTestSides, TTestAlign);

// Offers a property for each kind of value the conversion has to tell apart. The initial values
// are also what a refused write must leave behind, such as "N 0" for Count or "p nil" for Link.
class TMarshalled : public TComponent {
  QX_CLASS(TMarshalled, TComponent)
  explicit TMarshalled(TComponent* owner) : TComponent(owner) {}
  TTestAlign FAlign = taNone;
  int32_t FCount = 0;
  uint8_t FSmall = 0;
  double FRatio = 0;
  std::string FCaption;
  bool FEnabled = false;
  char FKey = 'a';
  TTestSides FSides;
  int64_t FBig = 0;
  Variant FTag;
  // Not owned: the fixture points it at its own string list, so replacing or clearing it frees
  // nothing.
  TStrings* FLines = nullptr;
  TComponent* FLink = nullptr;
  TNotifyEvent FOnClick;
};

QX_BEGIN_CLASS(TMarshalled, "HostTest")
b.Property("Align", &TMarshalled::FAlign);
b.Property("Count", &TMarshalled::FCount);
b.Property("Small", &TMarshalled::FSmall);
b.Property("Ratio", &TMarshalled::FRatio);
b.Property("Caption", &TMarshalled::FCaption);
b.Property("Enabled", &TMarshalled::FEnabled);
b.Property("Key", &TMarshalled::FKey);
b.Property("Sides", &TMarshalled::FSides);
b.Property("Big", &TMarshalled::FBig);
b.Property("Tag", &TMarshalled::FTag);
b.Property("Lines", &TMarshalled::FLines);
b.Property("Link", &TMarshalled::FLink);
b.Event("OnClick", &TMarshalled::FOnClick);
QX_END_CLASS(TMarshalled)

namespace {

// The buffer as "letter value": numbers with %g, texts as they are, object
// references as "=" when they are the given object.
std::string Shown(const TParameterStore& b, const void* object = nullptr) {
  std::string out(1, b.Letter());
  switch (b.Letter()) {
    case 'N': {
      double d;
      // The value is a run of raw bytes, so it is copied out instead of being read through a
      // double pointer that would assume alignment.
      std::memcpy(&d, b.Value(), sizeof d);
      char buf[32];
      std::snprintf(buf, sizeof buf, " %g", d);
      return out + buf;
    }
    case 'C':
    case 'L': return out + " " + b.Value();
    case 'p':
    case 'a':
    case 'P': {
      const void* p;
      std::memcpy(&p, b.Value(), sizeof p);
      // The buffer holds a reference, not an address, so it is resolved before comparing. Null is
      // tested first, so that a nil shows as nil whatever object was passed.
      return out + (p == nullptr ? " nil" : ReferencedObject(p) == object ? " =" : " other");
    }
    default: return out;
  }
}

// Builds a letter followed by the eight raw bytes of the double. Zero bytes among them do no harm,
// since the string is filled by length.
std::string Tagged(char letter, double d) {
  std::string s(1, letter);
  s.append(reinterpret_cast<const char*>(&d), sizeof d);
  return s;
}
// The same layout with a pointer as the value. Object writes expect it under the letter N,
// although reading an object answers p or a.
std::string Tagged(char letter, const void* p) {
  std::string s(1, letter);
  s.append(reinterpret_cast<const char*>(&p), sizeof p);
  return s;
}
std::string TaggedText(char letter, const std::string& text) { return std::string(1, letter) + text + '\0'; }

// Replaces the event binding unit: keys are the component name, a dot and the event name. Reading
// an unknown key gives an empty text, which counts as no binding.
std::map<std::string, std::string> gEventTexts;

class Marshal : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new object on each call gives back the initial property values, which the write cases rely
    // on.
    obj = std::make_unique<TMarshalled>(nullptr);
    obj->SetName("Button1");
    obj->FLines = &lines;
    gEventTexts.clear();
    TEventTextHooks previous = SetEventTextHooks(
        {[](TComponent* c, const std::string& e) { return gEventTexts[c->Name() + "." + e]; },
         [](TComponent* c, const std::string& e, const std::string& t) { gEventTexts[c->Name() + "." + e] = t; }});
    // Cases call SetUp again: the hooks of the program are those found first.
    if (!savedHooksTaken) savedHooks = previous;
    savedHooksTaken = true;
  }
  void TearDown() override { SetEventTextHooks(savedHooks); }
  TEventTextHooks savedHooks;
  bool savedHooksTaken = false;
  PPropInfo Prop(const char* name) { return GetPropInfo(obj.get(), name); }
  std::string Read(const char* name) {
    // A null name stands for the object itself instead of one of its properties; Write follows the
    // same rule.
    GetPropToStore(obj.get(), name ? Prop(name) : nullptr, buffer);
    return Shown(buffer, name ? nullptr : obj.get());
  }
  bool Write(const char* name, const std::string& tagged) {
    return SetPropFromTagged(obj.get(), name ? Prop(name) : nullptr, tagged.c_str());
  }
  TStringList lines;
  std::unique_ptr<TMarshalled> obj;
  TParameterStore buffer{256};
};

TEST_F(Marshal, ReadByKind) {
  obj->FAlign = taClient;
  obj->FCount = -7;
  obj->FSmall = 200;
  obj->FRatio = 2.5;
  obj->FCaption = "Größe";
  obj->FEnabled = true;
  obj->FKey = 'A';
  // A set is read as a number with one bit for each ordinal: taTop is 1 and taLeft is 3, so 2 + 8
  // gives 10.
  obj->FSides = TTestSides{taTop, taLeft};
  // This is 1099511627776, which Shown prints with six significant digits as 1.09951e+12.
  obj->FBig = int64_t(1) << 40;
  gEventTexts["Button1.OnClick"] = "DO Save";
  struct Case {
    const char* prop;
    const char* shown;
  };
  // Enumerations, characters, sets and booleans all come out as numbers. A string list has the
  // letter a, other objects have p, and an unassigned variant has the letter U with no value.
  const Case cases[] = {
      {"Align", "N 5"},     {"Count", "N -7"},      {"Small", "N 200"},
      {"Ratio", "N 2.5"},   {"Caption", "C Größe"}, {"Enabled", "N 1"},
      {"Key", "N 65"},      {"Sides", "N 10"},      {"Big", "N 1.09951e+12"},
      {"Lines", "a other"}, {"Link", "p nil"},      {"OnClick", "C DO Save"},
      {"Tag", "U"},         {nullptr, "p ="},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.prop), c.shown) << (c.prop ? c.prop : "(nil)");

  TMarshalled other(nullptr);
  obj->FLink = &other;
  // Read can't be used here, because it compares with the tested object only when no property is
  // named.
  GetPropToStore(obj.get(), Prop("Link"), buffer);
  EXPECT_EQ(Shown(buffer, &other), "p =");
  const void* handedOut;
  std::memcpy(&handedOut, buffer.Value(), sizeof handedOut);
  EXPECT_NE(handedOut, static_cast<const void*>(&other)) << "an object crosses as its reference, not its address";
  EXPECT_EQ(ReferencedObject(handedOut), &other) << "an object read out can be handed back";
  obj->FLines = nullptr;
  EXPECT_EQ(Read("Lines"), "p nil") << "a nil string list is an object like any other";

  // Variants count by the value they hold.
  struct VariantCase {
    Variant value;
    const char* shown;
  };
  // A true variant reads as -1, whereas the boolean property above reads as 1. Unassigned and Null
  // can't be told apart afterwards; both give U.
  const VariantCase variants[] = {
      {Variant(42), "N 42"},     {Variant(int16_t(-3)), "N -3"},    {Variant(uint8_t(9)), "N 9"},
      {Variant(true), "N -1"},   {Variant(1.25), "N 1.25"},         {Variant::FromCurrency(3.5), "N 3.5"},
      {Variant("abc"), "C abc"}, {Variant::FromOleStr("w"), "C w"}, {Variant(), "U"},
      {Variant::Null(), "U"},
  };
  for (const VariantCase& v : variants) {
    obj->FTag = v.value;
    EXPECT_EQ(Read("Tag"), v.shown) << v.shown;
  }
}

TEST_F(Marshal, WriteByKind) {
  TMarshalled other(nullptr);
  TStringList otherLines;
  struct Case {
    const char* prop;
    std::string tagged;
    bool accepted;
    const char* readBack; // the property afterwards
  };
  // Numbers are rounded to the nearest whole, so 2.6 becomes 3 and -41.4 becomes -41. A value
  // outside the range of the property is refused, not clipped: 6 for Align, 300 for the one-byte
  // Small, 1e300 for Count. Text is not converted for a numeric property, nor a number for a text
  // one.
  const Case cases[] = {
      {"Align", Tagged('N', 3.0), true, "N 3"},
      {"Align", Tagged('N', 2.6), true, "N 3"},
      {"Align", Tagged('N', 6.0), false, "N 0"},
      {"Align", TaggedText('C', "alClient"), false, "N 0"},
      {"Count", Tagged('N', -41.4), true, "N -41"},
      {"Count", TaggedText('C', "12"), false, "N 0"},
      {"Count", Tagged('N', 1e300), false, "N 0"},
      {"Small", Tagged('N', 300.0), false, "N 0"},
      {"Ratio", Tagged('N', 0.125), true, "N 0.125"},
      {"Ratio", TaggedText('C', "1.5"), false, "N 0"},
      {"Caption", TaggedText('C', "Hello"), true, "C Hello"},
      {"Caption", Tagged('N', 1.0), false, "C "},
      {"Enabled", Tagged('N', 1.0), true, "N 1"},
      {"Sides", Tagged('N', 5.0), true, "N 5"},
      {"Big", Tagged('N', 1e12), true, "N 1e+12"},
      {"Tag", TaggedText('C', "text"), true, "C text"},
      {"Tag", Tagged('N', 7.5), true, "N 7.5"},
      {"Tag", TaggedText('L', "T"), false, "U"},
      {"OnClick", TaggedText('C', "RETURN"), true, "C RETURN"},
      {"OnClick", Tagged('N', 1.0), false, "C "},
      {"Link", Tagged('N', ObjectReference(&other)), true, "p other"},
      {"Link", Tagged('N', static_cast<const void*>(nullptr)), true, "p nil"},
      {"Link", Tagged('p', ObjectReference(&other)), false, "p nil"},
      // Not an object handed out, or of another class than the property's.
      {"Link", Tagged('N', static_cast<const void*>(&otherLines)), false, "p nil"},
      {"Lines", Tagged('N', ObjectReference(&other)), false, "a other"},
  };
  for (const Case& c : cases) {
    // Starts each case from a fresh object, so a refused write reads back as the initial value and
    // not as what an earlier case stored.
    SetUp();
    EXPECT_EQ(Write(c.prop, c.tagged), c.accepted) << c.prop << " " << c.readBack;
    EXPECT_EQ(Read(c.prop), c.readBack) << c.prop;
  }
  EXPECT_EQ(gEventTexts["Button1.OnClick"], "");
  // Without the event binding unit events cannot be written.
  SetEventTextHooks({});
  EXPECT_FALSE(Write("OnClick", TaggedText('C', "RETURN")));
  EXPECT_EQ(Read("OnClick"), "C ");
}

// With no property given, the target is the object itself: its contents are replaced by those of
// the source, provided the classes fit.
TEST_F(Marshal, WholeObjectAssignment) {
  TStringList source;
  source.Add("one");
  source.Add("two");
  EXPECT_FALSE(SetPropFromTagged(&lines, nullptr, Tagged('N', static_cast<const void*>(&source)).c_str()))
      << "an object that was never handed out is refused";
  const void* ref = ObjectReference(&source);
  // A valid reference is still refused under the letter p; the same one under N is accepted next.
  EXPECT_FALSE(SetPropFromTagged(&lines, nullptr, Tagged('p', ref).c_str()));
  ASSERT_TRUE(SetPropFromTagged(&lines, nullptr, Tagged('N', ref).c_str()));
  EXPECT_EQ(lines.Count(), 2);
  EXPECT_EQ(lines.Get(1), "two");
  EXPECT_FALSE(Write(nullptr, Tagged('N', ref))) << "a string list is no TMarshalled";
  // A freed object is no object any more.
  auto* gone = new TStringList;
  // Taken while the list is alive. After Free the reference resolves to null, so a program that
  // kept it can't reach the released memory.
  const void* goneRef = ObjectReference(gone);
  gone->Free();
  EXPECT_EQ(ReferencedObject(goneRef), nullptr);
  EXPECT_FALSE(SetPropFromTagged(&lines, nullptr, Tagged('N', goneRef).c_str()));
}

TEST_F(Marshal, TextToStore) {
  struct Case {
    char letter;
    const char* text;
    const char* shown;
  };
  // For L, "True" and "t" count as true, but the engine's own spelling .T. does not, nor does an
  // empty text. D has no conversion from text and leaves U.
  const Case cases[] = {
      {'C', "abc", "C abc"}, {'C', "", "C "},         {'L', "True", "L T"}, {'L', "t", "L T"},      {'L', ".T.", "L F"},
      {'L', "", "L F"},      {'N', "12.5", "N 12.5"}, {'N', " -3", "N -3"}, {'D', "20240101", "U"},
  };
  for (const Case& c : cases) {
    TextToStore(c.letter, c.text, buffer);
    EXPECT_EQ(Shown(buffer), c.shown) << c.letter << c.text;
  }
  EXPECT_THROW(TextToStore('N', "twelve", buffer), EConvertError);
}

TEST(ParameterStore, SizesAndTexts) {
  // The size counts the text without its closing zero: of ten letters, eight fit.
  TParameterStore store(8);
  store.PutText('C', "abcdefghij");
  EXPECT_STREQ(store.Value(), "abcdefgh");
  // In UTF-8 the last character takes two bytes, making 7 + 2 = 9. It is dropped whole, because
  // cutting at the eighth byte would leave half a character.
  store.PutText('C', "abcdefgä"); // the last character would need a ninth byte
  EXPECT_STREQ(store.Value(), "abcdefg");
  // A negative size is taken as 0; after that, texts are stored as empty.
  store.SetSize(-5);
  EXPECT_EQ(store.Size(), 0);
  store.PutText('C', "x");
  EXPECT_STREQ(store.Value(), "");
  store.PutDouble('N', 1.0);
  EXPECT_EQ(store.Letter(), 'N') << "the letter is kept even when the value does not fit";
  store.SetSize(TParameterStore::kDefaultSize);
  // The function hands out one shared buffer, so a value in it lasts only until the next one is
  // put there.
  EXPECT_EQ(&ParameterStore(), &ParameterStore());
  EXPECT_EQ(ParameterStore().Size(), 65530);
}

TEST(KeyTextMap, SetReplaceDeleteAndTheDate) {
  char today[16];
  std::time_t t = std::time(nullptr);
  std::strftime(today, sizeof today, "%Y%m%d", std::localtime(&t));

  // The program's map: the first set after start is kept.
  SetObjectText(200, "first");
  EXPECT_EQ(GetObjectText(200), "first");
  EXPECT_EQ(GetObjectText(3), today) << "key 3 without a text is today's date";
  SetObjectText(3, "19991231");
  EXPECT_EQ(GetObjectText(3), "19991231");
  // An empty text removes the entry, which for key 3 brings the date back instead of an empty
  // answer.
  SetObjectText(3, "");
  EXPECT_EQ(GetObjectText(3), today);
  SetObjectText(200, "second");
  EXPECT_EQ(GetObjectText(200), "second");
  SetObjectText(200, "");
  EXPECT_EQ(GetObjectText(200), "");
  // Removing a key that was never set is allowed and changes nothing.
  SetObjectText(201, "");
  EXPECT_EQ(GetObjectText(201), "");

  // Through the host services: the key is one byte; a nil text removes.
  HostSetObjectText(nullptr, 256 + 5, "five");
  // Key 261 is cut to its low byte, 261 - 256 = 5, so both keys name the same entry.
  EXPECT_STREQ(HostGetObjectText(nullptr, 5), "five");
  // The letter sits in the byte just before the returned text, so callers get a plain C string and
  // can still find its type.
  EXPECT_EQ(HostGetObjectText(nullptr, 5)[-1], 'C');
  HostSetObjectText(nullptr, 5, nullptr);
  EXPECT_STREQ(HostGetObjectText(nullptr, 5), "");

  TKeyTextMap map;
  map.Set(1, "a");
  map.Set(2, "b");
  // Setting a known key replaces its text, so the count stays at 2.
  map.Set(1, "c");
  EXPECT_EQ(map.Count(), 2u);
  EXPECT_EQ(map.Get(1), "c");
  map.Set(1, "");
  EXPECT_EQ(map.Count(), 1u);
  EXPECT_EQ(map.Get(1), "");
  EXPECT_EQ(map.Get(2), "b");
}

} // namespace
