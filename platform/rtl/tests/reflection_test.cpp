// Class references, the class registry and published property reflection.
#include <gtest/gtest.h>

#include "rtl/classes.h"
#include "rtl/typinfo.h"

// Declares sample types through the QX_ macros and reads them back through class references, the
// registry, property lists and type records. The registration blocks tie property names to fields
// or accessors, and the tests then write by name and check the fields of the object directly.
// TSampleWide shows what a descendant inherits and overrides, and TPlainThing serves as the class
// that is no component. Class records are shared by the whole program, so a method added to one in
// a test stays there for the tests that follow.
QX_ENUM(TSampleAlign, saNone, saTop, saBottom, saClient);
namespace sample_ns {
// Declared in a namespace to show that the macros work there; the recorded type name, such as
// TInnerKinds, carries no qualifier.
QX_ENUM(TInnerKind, ikOne, ikTwo);
QX_SET(TInnerKinds, TInnerKind);
QX_EVENT(TInnerEvent, void(TObject* Sender));
} // namespace sample_ns
QX_SET(TSampleAligns, TSampleAlign);
// Key is passed by reference, so a handler can hand a changed value back; reflection reports it as
// a var parameter.
QX_EVENT(TSampleKeyEvent, void(TObject* Sender, int& Key));

// Carries a field for each kind of property. Several initial values, such as FWidth 75 and
// FAnchors with saTop, must equal the defaults given at registration, or a fresh object would not
// count as being at its defaults.
class TSampleThing : public TComponent {
  QX_CLASS(TSampleThing, TComponent)
  explicit TSampleThing(TComponent* AOwner) : TComponent(AOwner) {}
  ~TSampleThing() override { delete FFont; }

  int FLeft = 0;
  int FWidth = 75;
  bool FVisible = true;
  char FAccel = 'A';
  int64_t FBig = 0;
  double FRatio = 1.5;
  double FStamp = 0;
  std::string FCaption;
  TSampleAlign FAlign = saNone;
  TSampleAligns FAnchors{saTop};
  // Only a reference: the destructor does not free it, unlike FFont.
  TComponent* FLink = nullptr;
  TStringList* FFont = new TStringList();
  Variant FValue;
  TNotifyEvent FOnClick;
  TSampleKeyEvent FOnKey;
  // Shows whether a write went through SetWidth or straight into the field.
  int SetWidthCalls = 0;

  int GetWidth() const { return FWidth; }
  void SetWidth(int V) {
    ++SetWidthCalls;
    FWidth = V;
  }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  // Decides at run time whether Caption is to be stored; only the text "default" is left out.
  bool IsCaptionStored() const { return FCaption != "default"; }
  // One accessor pair serves both SideA and SideB, told apart by Index. The index is not checked,
  // so registrations may pass only 0 or 1.
  int GetSide(int Index) const { return FSides[Index]; }
  void SetSide(int Index, int V) { FSides[Index] = V; }
  std::string GetReadOnly() const { return "fixed"; }
  void SetLink(TComponent* V) { FLink = V; }

  // Adds 1 when the sender is the object itself and 100 otherwise, so the total shows both the
  // number of calls and whether Sender arrived intact.
  void Clicked(TObject* Sender) { Clicks += Sender == this ? 1 : 100; }
  // Doubling the key makes it visible that the caller's variable was reached.
  void KeyDown(TObject*, int& Key) { Key *= 2; }
  int Clicks = 0;
  int FSides[2] = {0, 0};
  std::string ConstructedAs;
  // Keeps the class name seen at this point. A call made too early, from the base constructor,
  // could not yet see the descendant.
  void AfterConstruction() override { ConstructedAs = ClassName(); }
};

// The order of these lines is the order in which GetPropList returns the properties, so moving one
// breaks the declaration order test.
QX_BEGIN_CLASS(TSampleThing, "SampleUnit")
b.Property("Left", &TSampleThing::FLeft).Default(0);
b.Property("Width", &TSampleThing::GetWidth, &TSampleThing::SetWidth).Default(75);
b.Property("Visible", &TSampleThing::FVisible).Default(true);
// No default is given, so this property never counts as being at its default.
b.Property("Accel", &TSampleThing::FAccel);
b.Property("Big", &TSampleThing::FBig);
b.Property("Ratio", &TSampleThing::FRatio);
// The field is a plain double; without the explicit type it would be reported as Double, as Ratio
// is.
b.Property("Stamp", &TSampleThing::FStamp).Type(&TypeInfo_TDateTime);
b.Property("Caption", &TSampleThing::GetCaption, &TSampleThing::SetCaption).Stored(&TSampleThing::IsCaptionStored);
b.Property("Align", &TSampleThing::FAlign).Default(saNone);
b.Property("Anchors", &TSampleThing::FAnchors).Default(TSampleAligns{saTop});
// Reads come straight from the field, but writes go through SetLink.
b.Property("Link", &TSampleThing::FLink, &TSampleThing::SetLink);
b.Property("Font", &TSampleThing::FFont).Stored(false);
b.Property("Value", &TSampleThing::FValue);
// The number is handed to the accessors as Index, so this line and the next reach different
// elements of FSides.
b.Property("SideA", 0, &TSampleThing::GetSide, &TSampleThing::SetSide);
b.Property("SideB", 1, &TSampleThing::GetSide, &TSampleThing::SetSide);
// With no setter the property is read-only, and setting it by name raises EPropertyError.
b.Property("Fixed", &TSampleThing::GetReadOnly);
b.Event("OnClick", &TSampleThing::FOnClick);
b.Event("OnKey", &TSampleThing::FOnKey);
// Publishing a method under a name is what lets MethodAddress and MethodName translate between
// name and code address.
b.Method<&TSampleThing::Clicked>("Clicked");
b.Method<&TSampleThing::KeyDown>("KeyDown");
QX_END_CLASS(TSampleThing)

// A descendant that redeclares one property with another default.
class TSampleWide : public TSampleThing {
  // The constructor writes FWidth directly, which leaves SetWidthCalls at 0, and its value must
  // match the default of 200 registered for this class.
  QX_CLASS(TSampleWide, TSampleThing)
  explicit TSampleWide(TComponent* AOwner) : TSampleThing(AOwner) { FWidth = 200; }
  int FExtra = 0;
};
QX_BEGIN_CLASS(TSampleWide, "SampleUnit")
b.Property("Width", &TSampleWide::GetWidth, &TSampleWide::SetWidth).Default(200);
b.Property("Extra", &TSampleWide::FExtra).Default(0);
QX_END_CLASS(TSampleWide)

class TPlainThing : public TPersistent {
  // Descends from TPersistent and not from TComponent, and has a unit name of its own, for the
  // checks that must not find it.
  QX_CLASS(TPlainThing, TPersistent)
};
QX_IMPLEMENT_CLASS(TPlainThing, "OtherUnit")

TEST(ObjectModel, ClassReferences) {
  TSampleWide W(nullptr);
  EXPECT_EQ(W.ClassName(), "TSampleWide");
  EXPECT_EQ(W.ClassType(), TSampleWide::StaticClass());
  EXPECT_EQ(W.ClassParent(), TSampleThing::StaticClass());
  EXPECT_EQ(W.UnitName(), "SampleUnit");
  EXPECT_TRUE(W.InheritsFrom(TComponent::StaticClass()));
  EXPECT_TRUE(W.Is<TPersistent>());
  EXPECT_FALSE(W.InheritsFrom(TPlainThing::StaticClass()));
  EXPECT_EQ(W.ClassInfo()->Kind, tkClass);
  EXPECT_EQ(W.ClassInfo()->ClassType, TSampleWide::StaticClass());
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  EXPECT_EQ(TComponent::StaticClass()->UnitName(), "Classes");
  // The class name comes first and the unit second.
  EXPECT_EQ(TSampleWide::StaticClass()->QualifiedName(), "TSampleWide::SampleUnit");
}

TEST(ObjectModel, RegistryFindsAndCreates) {
  EXPECT_EQ(GetClass("tsamplething"), TSampleThing::StaticClass());
  EXPECT_EQ(FindClass("TStringList"), TStringList::StaticClass());
  // GetClass answers an unknown name with null, while FindClass raises an exception. Both ignore
  // letter case.
  EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
  EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
  EXPECT_EQ(FindClassByQualifiedName("TSampleWide::SAMPLEUNIT"), TSampleWide::StaticClass());
  // Both halves must match: the class exists, but in another unit.
  EXPECT_EQ(FindClassByQualifiedName("TSampleWide::OtherUnit"), nullptr);

  auto Comps = GetComponentClasses();
  EXPECT_NE(std::find(Comps.begin(), Comps.end(), TSampleWide::StaticClass()), Comps.end());
  // The component list leaves out TPlainThing, which the list of all registered classes below does
  // contain.
  EXPECT_EQ(std::find(Comps.begin(), Comps.end(), TPlainThing::StaticClass()), Comps.end());
  auto All = GetRegisteredClasses();
  EXPECT_NE(std::find(All.begin(), All.end(), TPlainThing::StaticClass()), All.end());

  // Creating by reference runs the most derived constructor with the owner.
  TComponent Owner(nullptr);
  TObject* O = FindClass("TSampleWide")->Create(&Owner);
  // Create returns a plain TObject pointer, so the cast proves which class was really built.
  auto* W = dynamic_cast<TSampleWide*>(O);
  ASSERT_NE(W, nullptr);
  EXPECT_EQ(W->Owner(), &Owner);
  EXPECT_EQ(W->FWidth, 200);
  EXPECT_EQ(W->ConstructedAs, "TSampleWide"); // AfterConstruction sees the whole object
  // ConstructedAs is empty until AfterConstruction runs, so NewObject has to call it as well.
  auto* N = NewObject<TSampleWide>(&Owner);
  EXPECT_EQ(N->ConstructedAs, "TSampleWide");
  // Abstract classes cannot be created.
  EXPECT_TRUE(TStrings::StaticClass()->IsAbstract());
  EXPECT_THROW(TStrings::StaticClass()->Create(), EInvalidOperation);
}

TEST(ObjectModel, FirstRegistrationWins) {
  TClassRec Fake;
  Fake.Name = "TSampleThing";
  Fake.Unit = "Elsewhere";
  // The name is already taken, so a lookup must still return the record that the macro registered,
  // not Fake.
  RegisterClass(&Fake);
  EXPECT_EQ(GetClass("TSampleThing"), TSampleThing::StaticClass());
}

TEST(Reflection, PropertyListsInDeclarationAndSortedOrder) {
  std::vector<std::string> Names;
  for (PPropInfo P : GetPropList(TSampleWide::StaticClass())) Names.push_back(P->Name);
  // Ancestors come first: Name and Tag from TComponent, then the properties of TSampleThing, and
  // last what TSampleWide adds.
  std::vector<std::string> Expected = {"Name",  "Tag",   "Left",    "Width", "Visible", "Accel", "Big",
                                       "Ratio", "Stamp", "Caption", "Align", "Anchors", "Link",  "Font",
                                       "Value", "SideA", "SideB",   "Fixed", "OnClick", "OnKey", "Extra"};
  EXPECT_EQ(Names, Expected);
  // The redeclared Width keeps its place but carries the new default.
  EXPECT_EQ(GetPropInfo(TSampleWide::StaticClass(), "width")->Default, 200);
  // Overriding the default in the descendant must leave the ancestor's record as it was.
  EXPECT_EQ(GetPropInfo(TSampleThing::StaticClass(), "Width")->Default, 75);

  auto Sorted = GetPropList(TSampleThing::StaticClass(), true);
  // Strictly less than, so no two names may be equal when letter case is ignored.
  for (size_t I = 1; I < Sorted.size(); ++I) EXPECT_LT(CompareText(Sorted[I - 1]->Name, Sorted[I]->Name), 0);
  // The filter by kind keeps just the two events, OnClick and OnKey.
  EXPECT_EQ(GetPropList(TSampleThing::StaticClass(), tkMethods).size(), 2u);
}

TEST(Reflection, TypeInformation) {
  // Kind is the broad group and TypeName the exact type: Ratio and Stamp are both tkFloat and
  // differ only by name, and Boolean counts as an enumeration.
  struct Case {
    const char* Prop;
    TTypeKind Kind;
    const char* TypeName;
  } Cases[] = {
      {"Left", tkInteger, "Integer"},
      {"Visible", tkEnumeration, "Boolean"},
      {"Accel", tkChar, "Char"},
      {"Big", tkInt64, "Int64"},
      {"Ratio", tkFloat, "Double"},
      {"Stamp", tkFloat, "TDateTime"},
      {"Caption", tkLString, "string"},
      {"Align", tkEnumeration, "TSampleAlign"},
      {"Anchors", tkSet, "TSampleAligns"},
      {"Font", tkClass, "TStringList"},
      {"Value", tkVariant, "Variant"},
      {"OnClick", tkMethod, "TNotifyEvent"},
      {"OnKey", tkMethod, "TSampleKeyEvent"},
      {"Link", tkClass, "TComponent"},
  };
  for (const auto& C : Cases) {
    PPropInfo P = GetPropInfo(TSampleThing::StaticClass(), C.Prop);
    // Must stop the test here, because P is dereferenced next.
    ASSERT_NE(P, nullptr) << C.Prop;
    EXPECT_EQ(P->Kind(), C.Kind) << C.Prop;
    EXPECT_EQ(P->PropType()->Name, C.TypeName) << C.Prop;
  }
  // Types declared inside a namespace.
  EXPECT_EQ(TypeInfo<sample_ns::TInnerKind>()->EnumNames, (std::vector<std::string>{"ikOne", "ikTwo"}));
  EXPECT_EQ(TypeInfo<sample_ns::TInnerKinds>()->Name, "TInnerKinds");
  EXPECT_EQ(TypeInfo<sample_ns::TInnerEvent>()->Kind, tkMethod);
  // The numeric values of the kinds are fixed, so inserting a kind in the middle would break these
  // checks.
  EXPECT_EQ(tkInteger, 1);
  EXPECT_EQ(tkLString, 10);
  EXPECT_EQ(tkInt64, 16);
  PTypeInfo Align = GetPropInfo(TSampleThing::StaticClass(), "Align")->PropType();
  EXPECT_EQ(Align->EnumNames, (std::vector<std::string>{"saNone", "saTop", "saBottom", "saClient"}));
  EXPECT_EQ(Align->MinValue, 0);
  EXPECT_EQ(Align->MaxValue, 3);
  // The values 0 to 3 fit in one unsigned byte.
  EXPECT_EQ(Align->OrdType, otUByte);
  EXPECT_EQ(GetEnumValue(Align, "SACLIENT"), 3);
  EXPECT_EQ(GetEnumValue(Align, "nope"), -1);
  PTypeInfo Anchors = GetPropInfo(TSampleThing::StaticClass(), "Anchors")->PropType();
  // Pointers are compared, so the set must refer to the very record that Align uses and not to a
  // copy.
  EXPECT_EQ(Anchors->CompType(), Align);
  PPropInfo Font = GetPropInfo(TSampleThing::StaticClass(), "Font");
  EXPECT_EQ(Font->PropType()->ClassType, TStringList::StaticClass());
  PPropInfo Fixed = GetPropInfo(TSampleThing::StaticClass(), "Fixed");
  EXPECT_TRUE(Fixed->HasGetter);
  EXPECT_FALSE(Fixed->HasSetter);
  EXPECT_EQ(GetPropInfo(TSampleThing::StaticClass(), "SideB")->Index, 1);
  EXPECT_FALSE(GetPropInfo(TSampleThing::StaticClass(), "Left")->HasIndex());
}

TEST(Reflection, GetAndSetByNameOverEveryKind) {
  TSampleThing T(nullptr);
  SetOrdProp(&T, "Left", 12);
  EXPECT_EQ(T.FLeft, 12);
  SetOrdProp(&T, "Width", 300);
  // The count proves that the write went through the setter.
  EXPECT_EQ(T.SetWidthCalls, 1);
  EXPECT_EQ(GetOrdProp(&T, "Width"), 300);
  SetOrdProp(&T, "Visible", 0);
  EXPECT_FALSE(T.FVisible);
  SetOrdProp(&T, "Accel", 'Q');
  EXPECT_EQ(T.FAccel, 'Q');
  SetInt64Prop(&T, "Big", INT64_C(1) << 40);
  EXPECT_EQ(GetInt64Prop(&T, "Big"), INT64_C(1) << 40);
  SetFloatProp(&T, "Ratio", 2.25);
  EXPECT_DOUBLE_EQ(GetFloatProp(&T, "Ratio"), 2.25);
  SetStrProp(&T, "Caption", "Hello");
  EXPECT_EQ(GetStrProp(&T, "caption"), "Hello");
  SetEnumProp(&T, "Align", "saClient");
  EXPECT_EQ(T.FAlign, saClient);
  EXPECT_EQ(GetEnumProp(&T, "Align"), "saClient");
  EXPECT_THROW(SetEnumProp(&T, "Align", "saNowhere"), EPropertyConvertError);
  // Blanks after a comma are accepted on input but not written on output.
  SetSetProp(&T, "Anchors", "[saTop, saBottom]");
  EXPECT_EQ(T.FAnchors, (TSampleAligns{saTop, saBottom}));
  EXPECT_EQ(GetSetProp(&T, "Anchors"), "[saTop,saBottom]");
  EXPECT_EQ(GetSetProp(&T, "Anchors", false), "saTop,saBottom");
  // Each member is the bit of its ordinal: saTop is 1 and saBottom is 2, so the value is 2 + 4 =
  // 6. Likewise 9 is 1 + 8, which is saNone and saClient.
  EXPECT_EQ(GetOrdProp(&T, "Anchors"), 6);
  SetOrdProp(&T, "Anchors", 9);
  EXPECT_EQ(GetSetProp(&T, "Anchors"), "[saNone,saClient]");
  SetSetProp(&T, "Anchors", "[]");
  EXPECT_TRUE(T.FAnchors.Empty());
  EXPECT_THROW(SetSetProp(&T, "Anchors", "[saTop,bogus]"), EPropertyConvertError);

  TComponent Other(nullptr);
  SetObjectProp(&T, "Link", &Other);
  EXPECT_EQ(T.FLink, &Other);
  EXPECT_EQ(GetObjectProp(&T, "Link"), &Other);
  // An object of the wrong class is refused.
  TStringList L;
  EXPECT_THROW(SetObjectProp(&T, "Link", &L), EPropertyConvertError);
  // Null is accepted whatever the declared class and clears the link.
  SetObjectProp(&T, "Link", nullptr);
  EXPECT_EQ(T.FLink, nullptr);

  SetVariantProp(&T, "Value", Variant(42));
  EXPECT_EQ(T.FValue.VarType(), varInteger);
  EXPECT_EQ(GetVariantProp(&T, "Value").AsInteger(), 42);

  SetOrdProp(&T, "SideB", 7);
  EXPECT_EQ(T.FSides[1], 7);
  EXPECT_EQ(T.FSides[0], 0);

  EXPECT_EQ(GetStrProp(&T, "Fixed"), "fixed");
  // A missing or read-only property raises EPropertyError, while a value of the wrong kind raises
  // EPropertyConvertError.
  EXPECT_THROW(SetStrProp(&T, "Fixed", "x"), EPropertyError);
  EXPECT_THROW(GetOrdProp(&T, "NoSuchProp"), EPropertyError);
  EXPECT_THROW(GetStrProp(&T, "Left"), EPropertyConvertError);
  EXPECT_THROW(SetFloatProp(&T, "Caption", 1.0), EPropertyConvertError);

  // Through variants: enumerations and sets as names.
  SetPropValue(&T, "Align", Variant("saTop"));
  EXPECT_EQ(GetPropValue(&T, "Align").AsString(), "saTop");
  SetPropValue(&T, "Visible", Variant(true));
  // Booleans come back as varBoolean and not as a name, although their kind is tkEnumeration.
  EXPECT_EQ(GetPropValue(&T, "Visible").VarType(), varBoolean);
  // The text is converted to a number on the way in; "abc" further down cannot be and raises
  // EVariantError.
  SetPropValue(&T, "Left", Variant("33"));
  EXPECT_EQ(T.FLeft, 33);
  SetPropValue(&T, "Stamp", Variant(2.5));
  EXPECT_EQ(GetPropValue(&T, "Stamp").VarType(), varDate);
  EXPECT_THROW(SetPropValue(&T, "Left", Variant("abc")), EVariantError);
}

TEST(Reflection, DefaultsAndStoredRules) {
  TSampleThing T(nullptr);
  auto Prop = [](const char* N) { return GetPropInfo(TSampleThing::StaticClass(), N); };
  EXPECT_TRUE(IsDefaultPropValue(&T, Prop("Left")));
  EXPECT_TRUE(IsDefaultPropValue(&T, Prop("Width")));
  EXPECT_TRUE(IsDefaultPropValue(&T, Prop("Anchors")));
  EXPECT_TRUE(IsDefaultPropValue(&T, Prop("Visible")));
  // The check compares the current value with the default, so plain writes to the fields are
  // enough to change its answer.
  T.FWidth = 10;
  T.FVisible = false;
  T.FAnchors = {};
  EXPECT_FALSE(IsDefaultPropValue(&T, Prop("Width")));
  EXPECT_FALSE(IsDefaultPropValue(&T, Prop("Visible")));
  EXPECT_FALSE(IsDefaultPropValue(&T, Prop("Anchors")));
  // A property without a default is never "at default" (always written).
  EXPECT_FALSE(Prop("Accel")->HasDefault());
  EXPECT_FALSE(IsDefaultPropValue(&T, Prop("Accel")));

  // FCaption is still empty here, which differs from "default", so it is stored.
  EXPECT_TRUE(IsStoredProp(&T, Prop("Caption")));
  T.FCaption = "default";
  EXPECT_FALSE(IsStoredProp(&T, Prop("Caption")));
  EXPECT_FALSE(IsStoredProp(&T, Prop("Font")));
  EXPECT_FALSE(IsStoredProp(&T, Prop("Name"))); // the filer writes Name itself
  // Left is at its default and still counts as stored: the two questions are separate, and a
  // writer has to ask both.
  EXPECT_TRUE(IsStoredProp(&T, Prop("Left")));
}

TEST(Reflection, MethodPointersAndPublishedMethods) {
  TSampleThing A(nullptr), B(nullptr);
  // A TMethod pairs a code address with the object it is called on. The address is the one
  // MethodAddress returns, so a bound method can be traced back to its published name.
  TMethod M = MakeMethod<&TSampleThing::Clicked>(&A);
  EXPECT_EQ(M.Code, A.MethodAddress("clicked"));
  EXPECT_EQ(A.MethodName(M.Code), "Clicked");
  EXPECT_EQ(A.MethodAddress("Missing"), nullptr);
  EXPECT_EQ(A.MethodName(nullptr), "");

  // Equal only when both halves are equal.
  EXPECT_EQ(M, MakeMethod<&TSampleThing::Clicked>(&A));
  EXPECT_NE(M, MakeMethod<&TSampleThing::Clicked>(&B));
  // Same object but other code, so the two are not equal.
  EXPECT_NE(M, (TMethod{A.MethodAddress("KeyDown"), static_cast<TObject*>(&A)}));

  // An event set by name through reflection calls the bound object.
  SetMethodProp(&B, "OnClick", M);
  ASSERT_TRUE(B.FOnClick.Assigned());
  // The event sits on B but is bound to A, so A does the counting; A is also the sender, which
  // adds 1 and not 100.
  B.FOnClick(&A);
  EXPECT_EQ(A.Clicks, 1);
  EXPECT_EQ(GetMethodProp(&B, "OnClick"), M);

  B.FOnKey = TSampleKeyEvent::Bind<&TSampleThing::KeyDown>(&B);
  int Key = 21;
  B.FOnKey(&B, Key);
  EXPECT_EQ(Key, 42);

  // Assigning an empty TMethod clears the event.
  SetMethodProp(&B, "OnClick", TMethod{});
  EXPECT_FALSE(B.FOnClick.Assigned());
  EXPECT_FALSE(GetMethodProp(&B, "OnClick").Assigned());

  // Method names can be added to a class at run time.
  TSampleWide::StaticClass()->AddMethod("DesignedHandler", M.Code);
  TSampleWide W(nullptr);
  EXPECT_EQ(W.MethodAddress("designedhandler"), M.Code);
  EXPECT_EQ(A.MethodAddress("DesignedHandler"), nullptr);
}

// Bind takes only a method of the event's own signature: a key handler
// bound to a notify event (or the other way round) would be called with the
// wrong arguments.
template <class Event, auto Fn>
concept Binds = requires(TSampleThing* O) {
  // The expression is only checked, never run. A call that does not fit makes the concept false
  // and does not stop the build, so the asserts below can test refusals too. For that, Bind has to
  // reject a wrong method in its declaration, not in its body.
  Event::template Bind<Fn>(O);
};
static_assert(Binds<TNotifyEvent, &TSampleThing::Clicked>);
static_assert(Binds<TSampleKeyEvent, &TSampleThing::KeyDown>);
static_assert(!Binds<TNotifyEvent, &TSampleThing::KeyDown>);
static_assert(!Binds<TSampleKeyEvent, &TSampleThing::Clicked>);

namespace sample_ns {
// Covers the remaining parameter forms: const references become const, the vector becomes an open
// array, a plain reference becomes var, and the leading colons of TComponent are dropped.
QX_EVENT(TSampleLookupEvent, bool(TObject* Sender, const std::string& Key, const std::vector<int32_t>& Values,
                                  ::TComponent* Thing, uint16_t& Code));
} // namespace sample_ns

TEST(Reflection, EventTypesKnowTheirParametersAndResult) {
  // Writes a signature out as one line of text, so a single comparison covers the flags, names,
  // types and result of all parameters in order.
  auto text = [](PTypeInfo T) {
    TMethodTypeData M = GetMethodTypeData(T);
    std::string s = M.MethodKind == mkFunction ? "function" : "procedure";
    for (const TMethodParam& p : M.Params)
      s += std::string(" ") + (p.Flags.Contains(pfVar) ? "var " : "") + (p.Flags.Contains(pfConst) ? "const " : "") +
           p.ParamName + ":" + (p.Flags.Contains(pfArray) ? "array of " : "") + p.TypeName;
    // A procedure has an empty result type and gets no arrow.
    return M.ResultType.empty() ? s : s + " -> " + M.ResultType;
  };
  EXPECT_EQ(text(TypeInfo<TNotifyEvent>()), "procedure Sender:TObject");
  EXPECT_EQ(text(TypeInfo<TSampleKeyEvent>()), "procedure Sender:TObject var Key:Integer");
  EXPECT_EQ(text(TypeInfo<sample_ns::TSampleLookupEvent>()),
            "function Sender:TObject const Key:string const Values:array of Integer Thing:TComponent var Code:Word "
            "-> Boolean");
  // Asking about a type that is no event gives an empty parameter list and not an error.
  EXPECT_EQ(GetMethodTypeData(TypeInfo<int>()).Params.size(), 0u) << "not an event type";
}
