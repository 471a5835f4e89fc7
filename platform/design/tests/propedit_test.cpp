// Property editors over a small component with one published property of each kind.
#include <gtest/gtest.h>

#include <map>

#include "design/propedit.h"
#include "rtl/sysutils.h"

namespace {

QX_ENUM(TShade, shLight, shMedium, shDark);
QX_ENUM(TMark, mkBold, mkItalic, mkUnder);
QX_SET(TMarks, TMark);

class TLook : public TPersistent {
  QX_CLASS(TLook, TPersistent)
  TLook() = default;
  std::string FName = "Arial";
  int32_t FSize = 9;
  TMarks FMarks;
};

class TGadget : public TComponent {
  QX_CLASS(TGadget, TComponent)
  explicit TGadget(TComponent* AOwner) : TComponent(AOwner) {}
  // Sixteen bits wide so that 40000 is out of range, and so that the type differs from
  // TOtherGadget's Left.
  int16_t FLeft = 0;
  double FRatio = 0.5;
  // A float cannot hold 0.1 exactly, which makes it the test that text is rounded to the field's
  // own precision.
  float FScale = 1.25f;
  std::string FCaption;
  char FKey = 'A';
  TShade FShade = shLight;
  // Hands out the embedded object itself, so edits of its properties land in FLook. The cast is
  // needed because the getter is const.
  TLook* Look() const { return const_cast<TLook*>(&FLook); }
  TGadget* FBuddy = nullptr;
  // A getter with no setter or field behind it makes Count a read-only property.
  int32_t ReadOnlyCount() const { return 7; }
  TLook FLook;
  TNotifyEvent OnPoke;
};

// A designed root that publishes two handlers.
class TGadgetRoot : public TComponent {
  QX_CLASS(TGadgetRoot, TComponent)
  explicit TGadgetRoot(TComponent* AOwner) : TComponent(AOwner) {}
  // The handlers do nothing because the tests look only at their published names and code
  // addresses.
  void PokeA(TObject*) {}
  void PokeB(TObject*) {}
};

// Shares TGadget's property names but descends straight from TComponent, so what is registered for
// TGadget must not apply to it.
class TOtherGadget : public TComponent {
  QX_CLASS(TOtherGadget, TComponent)
  explicit TOtherGadget(TComponent* AOwner) : TComponent(AOwner) {}
  std::string FCaption; // same name and type as TGadget's
  int32_t FLeft = 0;    // same name, other type
};

} // namespace

QX_BEGIN_CLASS(TLook, "LookUnit")
b.Property("Name", &TLook::FName);
b.Property("Size", &TLook::FSize);
b.Property("Marks", &TLook::FMarks);
QX_END_CLASS(TLook)

QX_BEGIN_CLASS(TGadgetRoot, "GadgetUnit")
b.Method<&TGadgetRoot::PokeA>("PokeA");
b.Method<&TGadgetRoot::PokeB>("PokeB");
QX_END_CLASS(TGadgetRoot)

QX_BEGIN_CLASS(TGadget, "GadgetUnit")
b.Event("OnPoke", &TGadget::OnPoke);
b.Property("Left", &TGadget::FLeft);
b.Property("Ratio", &TGadget::FRatio);
b.Property("Scale", &TGadget::FScale);
b.Property("Caption", &TGadget::FCaption);
b.Property("Key", &TGadget::FKey);
b.Property("Shade", &TGadget::FShade);
b.Property("Look", &TGadget::Look);
b.Property("Buddy", &TGadget::FBuddy);
b.Property("Count", &TGadget::ReadOnlyCount);
QX_END_CLASS(TGadget)

QX_BEGIN_CLASS(TOtherGadget, "GadgetUnit")
b.Property("Caption", &TOtherGadget::FCaption);
b.Property("Left", &TOtherGadget::FLeft);
QX_END_CLASS(TOtherGadget)

namespace {

using TEditors = std::map<std::string, TPropertyEditorPtr>;

// Collects the editors by property name, leaving events out. GetName still sees a valid editor in
// the callback: std::move is only a cast, and the pointer changes hands in the assignment, after
// the key has been computed.
TEditors EditorsOf(const std::vector<TPersistent*>& Components, const TPropertyEditor* Parent = nullptr) {
  TEditors Out;
  GetComponentProperties(
      Components, tkProperties, [&](TPropertyEditorPtr E) { Out[E->GetName()] = std::move(E); }, Parent);
  return Out;
}

// The editors returned refer to E as their parent, so E has to outlive them.
TEditors SubEditors(const TPropertyEditor& E) {
  TEditors Out;
  E.GetProperties([&](TPropertyEditorPtr S) { Out[S->GetName()] = std::move(S); });
  return Out;
}

// Root is declared first because the initialisers of A and B pass it as owner, and it later frees
// both.
struct PropertyEditors : ::testing::Test {
  TComponent Root{nullptr};
  TGadget* A = new TGadget(&Root);
  TGadget* B = new TGadget(&Root);
  void SetUp() override {
    // The names matter: the Buddy property is read, written and listed by component name.
    Root.SetName("Form1");
    A->SetName("GadgetA");
    B->SetName("GadgetB");
  }
};

TEST_F(PropertyEditors, EntriesAndNames) {
  TEditors E = EditorsOf({A});
  ASSERT_TRUE(E.count("Left"));
  const TPropertyEditor& L = *E["Left"];
  EXPECT_EQ(L.PropCount(), 1);
  EXPECT_EQ(L.GetComponent(0), A);
  EXPECT_EQ(L.GetPropInfo(), GetPropInfo(A, "Left"));
  EXPECT_EQ(L.GetName(), "Left");
  EXPECT_EQ(L.Parent(), nullptr);
  // An index past the last entry throws instead of returning null.
  EXPECT_THROW(L.GetComponent(1), EListError);
  // An editor with no entries must still answer, with a null property and an empty name.
  TIntegerProperty Empty(0);
  EXPECT_EQ(Empty.GetPropInfo(), nullptr);
  EXPECT_EQ(Empty.GetName(), "");
}

// Each kind round-trips through its text, and what is written is what the component holds.
TEST_F(PropertyEditors, ValuesAsText) {
  // The rows run in order against the same gadget, so Before must equal the previous After of that
  // property: Ratio goes 0.5, 2.75, 0.1. Moving a row means adjusting its neighbours. Look accepts
  // any text and ignores it, while an empty Buddy stores null.
  struct Case {
    const char* Prop;
    const char* Before;
    const char* Set;
    const char* After;
  };
  const Case Cases[] = {
      {"Left", "0", "-120", "-120"},
      {"Ratio", "0.5", "2.75", "2.75"},
      {"Ratio", "2.75", "0.1", "0.1"},
      {"Scale", "1.25", "0.1", "0.1"},
      {"Caption", "", " hello ", " hello "},
      {"Key", "A", "#9", "#9"},
      {"Key", "#9", "z", "z"},
      {"Shade", "shLight", "SHDARK", "shDark"},
      {"Look", "(TLook)", "anything", "(TLook)"},
      {"Buddy", "", "GadgetB", "GadgetB"},
      {"Buddy", "GadgetB", "gadgeta", "GadgetA"},
      {"Buddy", "GadgetA", "", ""},
  };
  TEditors E = EditorsOf({A});
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Prop) + " := " + C.Set);
    // With at() a misspelt property name throws; operator[] would insert a null editor and crash
    // on the next use.
    TPropertyEditor& P = *E.at(C.Prop);
    EXPECT_EQ(P.GetValue(), C.Before);
    P.SetValue(C.Set);
    EXPECT_EQ(P.GetValue(), C.After);
  }
  // Reads the fields directly, since text that round-trips could still come from an editor that
  // never wrote to the component.
  EXPECT_EQ(A->FLeft, -120);
  EXPECT_DOUBLE_EQ(A->FRatio, 0.1);
  EXPECT_FLOAT_EQ(A->FScale, 0.1f);
  EXPECT_EQ(A->FKey, 'z');
  EXPECT_EQ(A->FShade, shDark);
  EXPECT_EQ(A->FBuddy, nullptr);
}

TEST_F(PropertyEditors, BadTextChangesNothing) {
  // Values other than the defaults, so that a failed write which reset the field would be noticed.
  A->FLeft = 5;
  A->FShade = shMedium;
  TEditors E = EditorsOf({A});
  EXPECT_THROW(E["Left"]->SetValue("40000"), EPropertyError); // beyond a 16-bit integer
  // Text that is no number raises EConvertError, whereas a number outside the type's range raises
  // EPropertyError.
  EXPECT_THROW(E["Left"]->SetValue("12x"), EConvertError);
  EXPECT_THROW(E["Shade"]->SetValue("shPurple"), EPropertyError);
  EXPECT_THROW(E["Ratio"]->SetValue("half"), EConvertError);
  EXPECT_THROW(E["Key"]->SetValue("ab"), EPropertyError);
  EXPECT_THROW(E["Buddy"]->SetValue("NoSuchGadget"), EPropertyError);
  EXPECT_THROW(E["Buddy"]->SetValue("Form1"), EPropertyError); // the root is no TGadget
  EXPECT_THROW(E["Count"]->SetValue("8"), EPropertyError);     // read-only
  EXPECT_EQ(A->FLeft, 5);
  EXPECT_EQ(A->FShade, shMedium);
  EXPECT_DOUBLE_EQ(A->FRatio, 0.5);
  EXPECT_EQ(E["Count"]->GetValue(), "7");
}

TEST_F(PropertyEditors, SetsAndTheirElements) {
  TEditors E = EditorsOf({A});
  TEditors Look = SubEditors(*E["Look"]);
  ASSERT_TRUE(Look.count("Marks"));
  TPropertyEditor& M = *Look["Marks"];
  EXPECT_EQ(M.GetValue(), "[]");
  M.SetValue("[mkBold,mkUnder]");
  EXPECT_EQ(A->FLook.FMarks, (TMarks{mkBold, mkUnder}));
  EXPECT_EQ(M.GetValue(), "[mkBold,mkUnder]");
  // The first element is valid and the second is not. The whole text must be refused, with no
  // partial write.
  EXPECT_THROW(M.SetValue("[mkBold,mkNone]"), EPropertyError);
  EXPECT_EQ(A->FLook.FMarks, (TMarks{mkBold, mkUnder}));

  // A set offers one Boolean editor for each element of its enumeration, three for TMark.
  TEditors Elems = SubEditors(M);
  ASSERT_EQ(Elems.size(), 3u);
  EXPECT_EQ(Elems["mkBold"]->GetValue(), "True");
  EXPECT_EQ(Elems["mkItalic"]->GetValue(), "False");
  EXPECT_EQ(Elems["mkItalic"]->Parent(), &M);
  // Each element changes its own bit and keeps the rest: bold and under become bold, italic and
  // under, then italic and under.
  Elems["mkItalic"]->SetValue("True");
  Elems["mkBold"]->SetValue("false");
  EXPECT_EQ(A->FLook.FMarks, (TMarks{mkItalic, mkUnder}));
  EXPECT_THROW(Elems["mkBold"]->SetValue("maybe"), EPropertyError);
}

// Sub-property editors of an object property edit the object and know their parent.
TEST_F(PropertyEditors, SubPropertiesChain) {
  TEditors E = EditorsOf({A});
  const TPropertyEditor& LookEd = *E["Look"];
  EXPECT_TRUE(LookEd.GetAttributes().Contains(paSubProperties));
  TEditors Sub = SubEditors(LookEd);
  ASSERT_TRUE(Sub.count("Name"));
  TPropertyEditor& Name = *Sub["Name"];
  EXPECT_EQ(Name.Parent(), &LookEd);
  // One level down, the component being edited is the TLook inside the gadget, not the gadget.
  EXPECT_EQ(Name.GetComponent(0), &A->FLook);
  EXPECT_EQ(Name.GetValue(), "Arial");
  Name.SetValue("Courier");
  EXPECT_EQ(A->FLook.FName, "Courier");
  EXPECT_EQ(Sub["Size"]->GetValue(), "9");
}

// Several components: the first is read, all are written; only shared properties are offered.
TEST_F(PropertyEditors, SeveralComponents) {
  A->FCaption = "one";
  B->FCaption = "two";
  TEditors E = EditorsOf({A, B});
  TPropertyEditor& Cap = *E["Caption"];
  EXPECT_EQ(Cap.PropCount(), 2);
  EXPECT_EQ(Cap.GetValue(), "one");
  EXPECT_FALSE(Cap.AllEqual());
  Cap.SetValue("same");
  // The second component is checked because GetValue reads only the first and would hide a missed
  // write.
  EXPECT_EQ(B->FCaption, "same");
  EXPECT_TRUE(Cap.AllEqual());
  // The sub-editors cover both gadgets' TLook objects, so a single SetValue reaches both. They
  // live only as long as the callback.
  E["Look"]->GetProperties([&](TPropertyEditorPtr S) {
    if (S->GetName() == "Size") S->SetValue("12");
  });
  EXPECT_EQ(A->FLook.FSize, 12);
  EXPECT_EQ(B->FLook.FSize, 12);

  TOtherGadget Other(&Root);
  TEditors Mixed = EditorsOf({A, &Other});
  EXPECT_TRUE(Mixed.count("Caption"));
  EXPECT_FALSE(Mixed.count("Left")); // Smallint against Integer
  EXPECT_FALSE(Mixed.count("Shade"));
}

TEST_F(PropertyEditors, ValueLists) {
  TEditors E = EditorsOf({A});
  std::vector<std::string> Shades, Buddies;
  E["Shade"]->GetValues([&](const std::string& S) { Shades.push_back(S); });
  E["Buddy"]->GetValues([&](const std::string& S) { Buddies.push_back(S); });
  EXPECT_EQ(Shades, (std::vector<std::string>{"shLight", "shMedium", "shDark"}));
  // The gadget being edited is itself among the choices.
  EXPECT_EQ(Buddies, (std::vector<std::string>{"GadgetA", "GadgetB"})); // the root is no TGadget
}

} // namespace

// Uses its own root instead of the fixture, because the handlers on offer are those that the
// root's class publishes.
TEST(MethodProperty, EventsAreSetByTheNamesOfTheRootsHandlers) {
  TGadgetRoot Root(nullptr);
  auto* A = new TGadget(&Root);
  auto* B = new TGadget(&Root);
  std::map<std::string, TPropertyEditorPtr> E;
  GetComponentProperties({A, B}, tkMethods, [&](TPropertyEditorPtr P) { E[P->GetName()] = std::move(P); });
  ASSERT_TRUE(E.count("OnPoke"));
  TPropertyEditor& Poke = *E["OnPoke"];
  EXPECT_TRUE(Poke.GetAttributes().Contains(paValueList));
  std::vector<std::string> Names;
  Poke.GetValues([&](const std::string& N) { Names.push_back(N); });
  EXPECT_EQ(Names, (std::vector<std::string>{"PokeA", "PokeB"}));
  EXPECT_EQ(Poke.GetValue(), "");
  // Handler names match without regard to case, and reading returns the published spelling.
  Poke.SetValue("pokeb");
  EXPECT_EQ(A->OnPoke.Method.Code, MethodCode<&TGadgetRoot::PokeB>());
  // An event is a code address plus an object. The object must be the root, stored as a TObject
  // pointer, so the expected value takes the same cast before it becomes void*.
  EXPECT_EQ(B->OnPoke.Method.Data, static_cast<void*>(static_cast<TObject*>(&Root)));
  EXPECT_TRUE(Poke.AllEqual());
  EXPECT_EQ(Poke.GetValue(), "PokeB");
  EXPECT_THROW(Poke.SetValue("Missing"), EPropertyError);
  EXPECT_EQ(Poke.GetValue(), "PokeB");
  // Clearing A alone makes the two events differ. The empty text must then clear both, and B is
  // checked because A was clear already.
  A->OnPoke = TNotifyEvent();
  EXPECT_FALSE(Poke.AllEqual());
  Poke.SetValue("");
  EXPECT_FALSE(B->OnPoke.Assigned());
}

namespace {
// A string editor that says which registration made it.
class TTaggedProperty : public TStringProperty {
 public:
  TTaggedProperty(int Count, const TPropertyEditor* Parent, std::string Tag)
      : TStringProperty(Count, Parent), Tag(std::move(Tag)) {}
  std::string Tag;
};
TPropertyEditorFactory Tagged(const std::string& Tag) {
  return
      [Tag](int Count, const TPropertyEditor* Parent) { return std::make_unique<TTaggedProperty>(Count, Parent, Tag); };
}
// Walks properties and events alike and answers with the tag of the registration that won.
// "default" means no tagged editor was made for that name, which is also the answer when the
// component has no such property.
std::string TagOf(TComponent* C, const std::string& Name) {
  std::string Tag = "default";
  GetComponentProperties({C}, tkAny, [&](TPropertyEditorPtr E) {
    if (E->GetName() != Name) return;
    if (auto* T = dynamic_cast<TTaggedProperty*>(E.get())) Tag = T->Tag;
  });
  return Tag;
}
} // namespace

// The registrations pile up on purpose: each step adds a rival to those already in force, so the
// order of the calls is part of the test.
TEST(RegisteredEditors, TheMostSpecificMatchingRegistrationMakesTheEditor) {
  TGadgetRoot Root(nullptr);
  auto* G = new TGadget(&Root);
  auto* O = new TOtherGadget(&Root);
  PTypeInfo Str = TypeInfo<std::string>();
  RegisterPropertyEditor(Str, "", "", Tagged("any string"));
  EXPECT_EQ(TagOf(G, "Caption"), "any string");
  RegisterPropertyEditor(Str, "", "caption", Tagged("any Caption"));
  RegisterPropertyEditor(Str, "TComponent", "", Tagged("component strings"));
  EXPECT_EQ(TagOf(G, "Caption"), "component strings"); // a class beats a name
  RegisterPropertyEditor(Str, "TGadget", "Caption", Tagged("gadget Caption"));
  EXPECT_EQ(TagOf(G, "Caption"), "gadget Caption");
  // TOtherGadget is no TGadget, so the newer registration passes it by and the one for TComponent
  // still holds.
  EXPECT_EQ(TagOf(O, "Caption"), "component strings");
  RegisterPropertyEditor(Str, "TOtherGadget", "Caption", Tagged("later"));
  RegisterPropertyEditor(Str, "TOtherGadget", "Caption", Tagged("latest"));
  // Between registrations equally specific the later one wins.
  EXPECT_EQ(TagOf(O, "Caption"), "latest");
  // Class types match descendants; the nearer registered class wins.
  RegisterPropertyEditor(&TPersistent::StaticClass()->TypeInfo, "", "", Tagged("persistent"));
  EXPECT_EQ(TagOf(G, "Look"), "persistent"); // a TLook is a TPersistent
  RegisterPropertyEditor(&TLook::StaticClass()->TypeInfo, "", "", Tagged("look"));
  RegisterPropertyEditor(&TPersistent::StaticClass()->TypeInfo, "", "", Tagged("persistent again"));
  EXPECT_EQ(TagOf(G, "Look"), "look"); // the exact type beats a later ancestor
  // The type does match O's Left, so only the unknown class name keeps this from applying. It must
  // match nothing rather than everything.
  RegisterPropertyEditor(TypeInfo<int32_t>(), "TNoSuchClass", "", Tagged("unknown class"));
  EXPECT_EQ(TagOf(O, "Left"), "default");
  ClearPropertyEditorRegistrations();
  EXPECT_EQ(TagOf(G, "Caption"), "default");
}

TEST(RegisteredEditors, AKindRegistrationCoversEveryTypeOfThatKind) {
  TGadgetRoot Root(nullptr);
  auto* G = new TGadget(&Root);
  EXPECT_EQ(TagOf(G, "OnPoke"), "default");
  RegisterPropertyEditor(tkMethod, "", "", Tagged("any event"));
  EXPECT_EQ(TagOf(G, "OnPoke"), "any event");
  EXPECT_EQ(TagOf(G, "Caption"), "default"); // other kinds are untouched
  // Followed by a second registration for the whole kind, so that precision and recency pull in
  // opposite directions.
  RegisterPropertyEditor(TypeInfo<TNotifyEvent>(), "", "", Tagged("notify"));
  RegisterPropertyEditor(tkMethod, "", "", Tagged("later kind"));
  EXPECT_EQ(TagOf(G, "OnPoke"), "notify"); // the exact type beats a later kind
  // A kind with a class now beats the exact type without one: the class is weighed before the
  // type.
  RegisterPropertyEditor(tkMethod, "TGadget", "", Tagged("gadget events"));
  EXPECT_EQ(TagOf(G, "OnPoke"), "gadget events"); // a class beats no class
  // Leaves the global registry empty for the tests that follow.
  ClearPropertyEditorRegistrations();
}
