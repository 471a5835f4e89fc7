// Reflection: type information, published properties, events and the class
// builder used by QX_BEGIN_CLASS ... QX_END_CLASS.
#pragma once

#include <climits>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "rtl/system.h"
#include "rtl/variants.h"

// ---- Sets -----------------------------------------------------------------
// A set of up to 32 enumeration elements, kept as bits like the original.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Elems) {
    for (E e : Elems) FBits |= Bit(e);
  }
  static constexpr TSet FromBits(uint32_t Bits) {
    TSet s;
    s.FBits = Bits;
    return s;
  }
  constexpr uint32_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }
  TSet& operator<<(E e) { return Include(e); }
  TSet& operator>>(E e) { return Exclude(e); }
  friend constexpr TSet operator+(TSet a, TSet b) { return FromBits(a.FBits | b.FBits); }
  friend constexpr TSet operator-(TSet a, TSet b) { return FromBits(a.FBits & ~b.FBits); }
  friend constexpr TSet operator*(TSet a, TSet b) { return FromBits(a.FBits & b.FBits); }
  friend constexpr bool operator==(TSet a, TSet b) = default;

 private:
  // Sets hold up to 32 elements, as published sets did.
  static constexpr uint32_t Bit(E e) {
    return static_cast<int>(e) >= 0 && static_cast<int>(e) < 32 ? uint32_t(1) << static_cast<int>(e) : 0;
  }
  uint32_t FBits = 0;
};

// ---- Events -----------------------------------------------------------------
// Thunk per member function: the code half of a method pointer.
template <auto Fn>
struct TMethodThunk;
template <class C, class R, class... A, R (C::*Fn)(A...)>
struct TMethodThunk<Fn> {
  static R Call(void* Data, A... Args) {
    return (static_cast<C*>(static_cast<TObject*>(Data))->*Fn)(std::forward<A>(Args)...);
  }
  using Class = C;
};
template <class C, class R, class... A, R (C::*Fn)(A...) const>
struct TMethodThunk<Fn> {
  static R Call(void* Data, A... Args) {
    return (static_cast<const C*>(static_cast<TObject*>(Data))->*Fn)(std::forward<A>(Args)...);
  }
  using Class = C;
};

template <auto Fn>
void* MethodCode() {
  return reinterpret_cast<void*>(&TMethodThunk<Fn>::Call);
}
template <auto Fn, class C>
TMethod MakeMethod(C* Obj) {
  return TMethod{MethodCode<Fn>(), static_cast<void*>(static_cast<TObject*>(Obj))};
}

// An event property type: a TMethod with a call signature. Tag names the type.
template <class Tag, class Sig>
class TEvent;
template <class Tag, class R, class... A>
class TEvent<Tag, R(A...)> {
 public:
  TMethod Method;
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  explicit TEvent(const TMethod& M) : Method(M) {}
  // Only a method of exactly the event's signature binds: the call goes
  // through a thunk of the method's own signature.
  template <auto Fn, class C>
  requires std::is_same_v<decltype(&TMethodThunk<Fn>::Call), R (*)(void*, A...)>
  static TEvent Bind(C* Obj) { return TEvent(MakeMethod<Fn>(Obj)); }
  bool Assigned() const { return Method.Code != nullptr; }
  explicit operator bool() const { return Assigned(); }
  R operator()(A... Args) const {
    return reinterpret_cast<R (*)(void*, A...)>(Method.Code)(Method.Data, std::forward<A>(Args)...);
  }
  friend bool operator==(const TEvent&, const TEvent&) = default;
};

// QX_EVENT(TNotifyEvent, void(TObject* Sender)) declares an event type; its
// signature, parameter names included, is kept for its type information.
#define QX_EVENT(Name, ...)                                \
  struct Name##_EventTag {                                 \
    static constexpr const char* TypeName = #Name;         \
    static constexpr const char* Signature = #__VA_ARGS__; \
  };                                                       \
  using Name = ::TEvent<Name##_EventTag, __VA_ARGS__>

QX_EVENT(TNotifyEvent, void(TObject* Sender));

// ---- Type information for C++ types ---------------------------------------
template <class T, class = void>
struct TTypeInfoOf; // specialised per type

template <class T>
PTypeInfo TypeInfo() {
  return TTypeInfoOf<std::remove_cv_t<T>>::Get();
}

PTypeInfo MakeOrdinalType(TTypeKind Kind, const char* Name, TOrdType Ord, int64_t Min, int64_t Max);
PTypeInfo MakeEnumType(const char* Name, const char* CommaNames);
PTypeInfo MakeSetType(const char* Name, PTypeInfo (*Comp)());
PTypeInfo MakeFloatType(const char* Name, TFloatType FloatType);
PTypeInfo MakeSimpleType(TTypeKind Kind, const char* Name);
PTypeInfo MakeMethodType(const char* Name, const char* Signature);

// ---- Method types: the parameters and result of an event type ----
enum TParamFlag : uint8_t { pfVar, pfConst, pfArray };
using TParamFlags = TSet<TParamFlag>;
enum TMethodKind : uint8_t { mkProcedure, mkFunction };
struct TMethodParam {
  TParamFlags Flags;
  std::string ParamName;
  std::string TypeName; // the element type for an open array
};
struct TMethodTypeData {
  TMethodKind MethodKind = mkProcedure;
  std::vector<TMethodParam> Params;
  std::string ResultType; // empty for a procedure
};
// Read from the event type's declared signature, with the class library's type
// names: a reference is a var parameter, a const reference a const one, a
// vector an open array. Empty for a type that is not an event type.
TMethodTypeData GetMethodTypeData(PTypeInfo TypeInfo);

#define QX_ORD_TYPEINFO(CType, Kind, Name, Ord, Min, Max)              \
  template <>                                                          \
  struct TTypeInfoOf<CType> {                                          \
    static PTypeInfo Get() {                                           \
      static PTypeInfo T = MakeOrdinalType(Kind, Name, Ord, Min, Max); \
      return T;                                                        \
    }                                                                  \
  }
QX_ORD_TYPEINFO(int32_t, tkInteger, "Integer", otSLong, INT32_MIN, INT32_MAX);
QX_ORD_TYPEINFO(int16_t, tkInteger, "Smallint", otSWord, INT16_MIN, INT16_MAX);
QX_ORD_TYPEINFO(int8_t, tkInteger, "ShortInt", otSByte, INT8_MIN, INT8_MAX);
QX_ORD_TYPEINFO(uint8_t, tkInteger, "Byte", otUByte, 0, UINT8_MAX);
QX_ORD_TYPEINFO(uint16_t, tkInteger, "Word", otUWord, 0, UINT16_MAX);
QX_ORD_TYPEINFO(uint32_t, tkInteger, "Cardinal", otULong, 0, UINT32_MAX);
QX_ORD_TYPEINFO(char, tkChar, "Char", otUByte, 0, 255);
QX_ORD_TYPEINFO(char16_t, tkWChar, "WideChar", otUWord, 0, 65535);
QX_ORD_TYPEINFO(int64_t, tkInt64, "Int64", otSLong, INT64_MIN, INT64_MAX);
QX_ORD_TYPEINFO(uint64_t, tkInt64, "UInt64", otULong, 0, INT64_MAX);
template <>
struct TTypeInfoOf<bool> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeEnumType("Boolean", "False,True");
    return T;
  }
};
template <>
struct TTypeInfoOf<double> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeFloatType("Double", ftDouble);
    return T;
  }
};
template <>
struct TTypeInfoOf<float> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeFloatType("Single", ftSingle);
    return T;
  }
};
template <>
struct TTypeInfoOf<std::string> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeSimpleType(tkLString, "string");
    return T;
  }
};
template <>
struct TTypeInfoOf<Variant> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeSimpleType(tkVariant, "Variant");
    return T;
  }
};
template <class C>
struct TTypeInfoOf<C*, std::enable_if_t<std::is_base_of_v<TObject, C>>> {
  static PTypeInfo Get() { return &C::StaticClass()->TypeInfo; }
};
template <class Tag, class Sig>
struct TTypeInfoOf<TEvent<Tag, Sig>> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeMethodType(Tag::TypeName, Tag::Signature);
    return T;
  }
};
// Enumerations and sets find their type information by argument-dependent
// lookup of functions that QX_ENUM and QX_SET declare beside the type, so they
// may be declared in any namespace.
template <class E>
struct TTypeInfoOf<E, std::enable_if_t<std::is_enum_v<E>>> {
  static PTypeInfo Get() { return QxEnumTypeInfo(static_cast<E*>(nullptr)); }
};
template <class E>
struct TTypeInfoOf<TSet<E>> {
  static PTypeInfo Get() {
    static PTypeInfo T = MakeSetType(QxSetTypeName(static_cast<E*>(nullptr)), &TypeInfo<E>);
    return T;
  }
};

// Date-time values are doubles; their type name differs.
PTypeInfo TypeInfo_TDateTime();
PTypeInfo TypeInfo_TDate();
PTypeInfo TypeInfo_TTime();
PTypeInfo TypeInfo_Currency();

// QX_ENUM(TAlign, alNone, alTop) declares the enumeration and its names.
#define QX_ENUM(Name, ...)                                    \
  enum Name : int { __VA_ARGS__ };                            \
  inline PTypeInfo QxEnumTypeInfo(Name*) {                    \
    static PTypeInfo T = ::MakeEnumType(#Name, #__VA_ARGS__); \
    return T;                                                 \
  }
// Names for an enumeration declared elsewhere: QX_ENUM_NAMES(TFoo, "a, b").
#define QX_ENUM_NAMES(Name, Names)                     \
  inline PTypeInfo QxEnumTypeInfo(Name*) {             \
    static PTypeInfo T = ::MakeEnumType(#Name, Names); \
    return T;                                          \
  }
// QX_SET(TAnchors, TAnchorKind) declares the set type of an enumeration.
#define QX_SET(SetName, Elem)                                  \
  inline const char* QxSetTypeName(Elem*) { return #SetName; } \
  using SetName = ::TSet<Elem>

// ---- Property information ---------------------------------------------------
constexpr int32_t NoDefault = INT32_MIN; // "nodefault"
constexpr int32_t NoIndex = INT32_MIN;

struct TPropInfo {
  std::string Name;
  PTypeInfo (*TypeFn)() = nullptr;
  TClass DeclaringClass = nullptr;
  int32_t Index = NoIndex;
  int64_t Default = NoDefault;
  bool StoredConst = true; // used when StoredFn is empty
  std::function<bool(const TObject*)> StoredFn;
  int NameIndex = 0; // position among all properties of the declaring class
  // Accessors by value category; only those of the property's kind are set.
  std::function<int64_t(const TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<double(const TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<std::string(const TObject*)> GetStr;
  std::function<void(TObject*, const std::string&)> SetStr;
  std::function<TObject*(const TObject*)> GetObj;
  std::function<void(TObject*, TObject*)> SetObj;
  std::function<TMethod(const TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;
  std::function<Variant(const TObject*)> GetVar;
  std::function<void(TObject*, const Variant&)> SetVar;
  bool HasGetter = false;
  bool HasSetter = false;

  PTypeInfo PropType() const { return TypeFn(); }
  TTypeKind Kind() const { return TypeFn()->Kind; }
  bool HasDefault() const { return Default != NoDefault; }
  bool HasIndex() const { return Index != NoIndex; }
};

// ---- Value codecs: a C++ property type to its accessor category -------------
namespace qxrtl_detail {
template <class T>
constexpr bool IsOrdinal = std::is_integral_v<T> || std::is_enum_v<T>;
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {};
template <class T>
struct IsEvent : std::false_type {};
template <class Tag, class Sig>
struct IsEvent<TEvent<Tag, Sig>> : std::true_type {};
template <class T>
constexpr bool IsObjPtr = std::is_pointer_v<T>&& std::is_base_of_v<TObject, std::remove_pointer_t<T>>;

[[noreturn]] void RaiseInvalidPropertyValue();

// Fill the accessors of P from a getter G(const C*) -> T and setter S(C*, T).
template <class C, class T, class G, class S>
void Bind(TPropInfo& P, G Get, S Set, bool HasGet, bool HasSet) {
  P.HasGetter = HasGet;
  P.HasSetter = HasSet;
  if constexpr (IsSet<T>::value) {
    if (HasGet) P.GetOrd = [Get](const TObject* O) { return int64_t(Get(static_cast<const C*>(O)).Bits()); };
    if (HasSet) P.SetOrd = [Set](TObject* O, int64_t V) { Set(static_cast<C*>(O), T::FromBits(uint32_t(V))); };
  } else if constexpr (IsOrdinal<T>) {
    if (HasGet) P.GetOrd = [Get](const TObject* O) { return int64_t(Get(static_cast<const C*>(O))); };
    if (HasSet) P.SetOrd = [Set](TObject* O, int64_t V) { Set(static_cast<C*>(O), static_cast<T>(V)); };
  } else if constexpr (std::is_floating_point_v<T>) {
    if (HasGet) P.GetFloat = [Get](const TObject* O) { return double(Get(static_cast<const C*>(O))); };
    if (HasSet) P.SetFloat = [Set](TObject* O, double V) { Set(static_cast<C*>(O), static_cast<T>(V)); };
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (HasGet) P.GetStr = [Get](const TObject* O) { return std::string(Get(static_cast<const C*>(O))); };
    if (HasSet) P.SetStr = [Set](TObject* O, const std::string& V) { Set(static_cast<C*>(O), V); };
  } else if constexpr (IsObjPtr<T>) {
    if (HasGet) P.GetObj = [Get](const TObject* O) -> TObject* { return Get(static_cast<const C*>(O)); };
    if (HasSet)
      P.SetObj = [Set](TObject* O, TObject* V) {
        T Typed = V ? dynamic_cast<T>(V) : nullptr;
        if (V && !Typed) RaiseInvalidPropertyValue();
        Set(static_cast<C*>(O), Typed);
      };
  } else if constexpr (IsEvent<T>::value) {
    if (HasGet) P.GetMethod = [Get](const TObject* O) { return Get(static_cast<const C*>(O)).Method; };
    if (HasSet) P.SetMethod = [Set](TObject* O, const TMethod& V) { Set(static_cast<C*>(O), T(V)); };
  } else if constexpr (std::is_same_v<T, Variant>) {
    if (HasGet) P.GetVar = [Get](const TObject* O) { return Variant(Get(static_cast<const C*>(O))); };
    if (HasSet) P.SetVar = [Set](TObject* O, const Variant& V) { Set(static_cast<C*>(O), V); };
  } else {
    static_assert(sizeof(T) == 0, "unsupported published property type");
  }
}
void AddOwnProp(TClassRec& Rec, std::unique_ptr<TPropInfo> P);
TClassRec* NewClassRec(const char* Name, const char* Unit, TClass Parent);
void FinishClassRec(TClassRec* Rec);
TComponent* FactoryOwner(TObject* Arg); // checked cast of the factory argument
TCollection* FactoryCollection(TObject* Arg);

template <class C>
TObject* Factory(TObject* Arg) {
  if constexpr (std::is_constructible_v<C, TComponent*>)
    return new C(FactoryOwner(Arg));
  else if constexpr (std::is_constructible_v<C, TCollection*>)
    return new C(FactoryCollection(Arg));
  else
    return new C();
}
// Null for classes that cannot be made by reference (abstract, or no suitable constructor).
template <class C>
constexpr TObject* (*FactoryFor())(TObject*) {
  if constexpr (std::is_abstract_v<C>)
    return nullptr;
  else if constexpr (std::is_constructible_v<C, TComponent*> || std::is_constructible_v<C, TCollection*> ||
                     std::is_default_constructible_v<C>)
    return &Factory<C>;
  else
    return nullptr;
}
} // namespace qxrtl_detail

// The builder handed to the body of QX_BEGIN_CLASS.
template <class C>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassRec& R) : FRec(R) {}

  class TPropRef {
   public:
    explicit TPropRef(TPropInfo& P) : FP(P) {}
    template <class V>
    TPropRef& Default(V Value) {
      if constexpr (qxrtl_detail::IsSet<V>::value)
        FP.Default = Value.Bits();
      else
        FP.Default = static_cast<int64_t>(Value);
      return *this;
    }
    TPropRef& NoDefault() {
      FP.Default = ::NoDefault;
      return *this;
    }
    TPropRef& Stored(bool Value) {
      FP.StoredConst = Value;
      return *this;
    }
    template <class B>
    TPropRef& Stored(bool (B::*Fn)() const) {
      FP.StoredFn = [Fn](const TObject* O) { return (static_cast<const C*>(O)->*Fn)(); };
      return *this;
    }
    // Overrides the type information (e.g. TypeInfo_TDateTime for a double).
    TPropRef& Type(PTypeInfo (*Fn)()) {
      FP.TypeFn = Fn;
      return *this;
    }

   private:
    TPropInfo& FP;
  };

  // Member pointers may name members inherited from a base class B of C.
  // read Field write Field
  template <class T, class B>
  TPropRef Property(const char* Name, T B::*Field) {
    static_assert(std::is_base_of_v<B, C>);
    return Add<T>(
        Name, [Field](const C* O) -> T { return O->*Field; }, [Field](C* O, T V) { O->*Field = std::move(V); }, true,
        true);
  }
  // read Field write Setter
  template <class T, class B, class B2, class S>
  TPropRef Property(const char* Name, T B::*Field, void (B2::*Setter)(S)) {
    static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<B2, C>);
    return Add<T>(
        Name, [Field](const C* O) -> T { return O->*Field; }, [Setter](C* O, T V) { (O->*Setter)(V); }, true, true);
  }
  // read Getter write Setter
  template <class G, class B, class B2, class S>
  TPropRef Property(const char* Name, G (B::*Getter)() const, void (B2::*Setter)(S)) {
    static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<B2, C>);
    using T = std::decay_t<G>;
    return Add<T>(
        Name, [Getter](const C* O) -> T { return (O->*Getter)(); }, [Setter](C* O, T V) { (O->*Setter)(V); }, true,
        true);
  }
  // read Getter (read-only)
  template <class G, class B>
  TPropRef Property(const char* Name, G (B::*Getter)() const) {
    static_assert(std::is_base_of_v<B, C>);
    using T = std::decay_t<G>;
    return Add<T>(
        Name, [Getter](const C* O) -> T { return (O->*Getter)(); }, [](C*, T) {}, true, false);
  }
  // read Field (read-only)
  template <class T, class B>
  TPropRef ReadOnly(const char* Name, T B::*Field) {
    static_assert(std::is_base_of_v<B, C>);
    return Add<T>(
        Name, [Field](const C* O) -> T { return O->*Field; }, [](C*, T) {}, true, false);
  }
  // index N read Getter(N) write Setter(N, V)
  template <class G, class B, class B2, class S>
  TPropRef Property(const char* Name, int Index, G (B::*Getter)(int) const, void (B2::*Setter)(int, S)) {
    static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<B2, C>);
    using T = std::decay_t<G>;
    TPropRef R = Add<T>(
        Name, [Getter, Index](const C* O) -> T { return (O->*Getter)(Index); },
        [Setter, Index](C* O, T V) { (O->*Setter)(Index, V); }, true, true);
    FLast->Index = Index;
    return R;
  }
  // Events are properties of an event type.
  template <class T, class B>
  TPropRef Event(const char* Name, T B::*Field) {
    return Property(Name, Field);
  }

  // Publishes a method of the class under its name (MethodAddress/MethodName).
  template <auto Fn>
  void Method(const char* Name) {
    FRec.Methods.push_back(TPublishedMethod{Name, MethodCode<Fn>()});
  }

 private:
  template <class T, class G, class S>
  TPropRef Add(const char* Name, G Get, S Set, bool HasGet, bool HasSet) {
    auto P = std::make_unique<TPropInfo>();
    P->Name = Name;
    P->TypeFn = &TypeInfo<T>;
    P->DeclaringClass = &FRec;
    qxrtl_detail::Bind<C, T>(*P, Get, Set, HasGet, HasSet);
    FLast = P.get();
    qxrtl_detail::AddOwnProp(FRec, std::move(P));
    return TPropRef(*FLast);
  }
  TClassRec& FRec;
  TPropInfo* FLast = nullptr;
};

struct TClassRegistrar {
  explicit TClassRegistrar(TClass C) { RegisterClass(C); }
};

// In the unit's .cpp:
//   QX_BEGIN_CLASS(TFoo, "QXUnit")
//     b.Property("Left", &TFoo::FLeft, &TFoo::SetLeft).Default(0);
//   QX_END_CLASS(TFoo)
#define QX_BEGIN_CLASS(Self, UnitName) \
  TClass Self::StaticClass() {         \
    static const TClassRec* const Rec = [] {                                                  \
      TClassRec* R = qxrtl_detail::NewClassRec(#Self, UnitName, Self::inherited::StaticClass()); \
      R->Factory = qxrtl_detail::FactoryFor<Self>();                                          \
      TClassBuilder<Self> b(*R);                                                              \
      (void)b;
#define QX_END_CLASS(Self)         \
  qxrtl_detail::FinishClassRec(R); \
  return R;                        \
  }                                \
  ();                              \
  return Rec;                      \
  }                                \
  static TClassRegistrar qx_registrar_##Self(Self::StaticClass());
#define QX_IMPLEMENT_CLASS(Self, UnitName) \
  QX_BEGIN_CLASS(Self, UnitName)           \
  QX_END_CLASS(Self)

// ---- Reflection API -----------------------------------------------------------
using TTypeKinds = TSet<TTypeKind>;
const TTypeKinds tkAny = TTypeKinds::FromBits(0x3FFFF);
const TTypeKinds tkProperties = tkAny - TTypeKinds{tkMethod, tkUnknown, tkArray, tkRecord, tkInterface};
const TTypeKinds tkMethods = TTypeKinds{tkMethod};

PPropInfo GetPropInfo(TClass C, const std::string& Name); // null when absent
PPropInfo GetPropInfo(const TObject* Obj, const std::string& Name);
std::vector<PPropInfo> GetPropList(TClass C, bool Sorted = false);
std::vector<PPropInfo> GetPropList(TClass C, TTypeKinds Kinds, bool Sorted = false);
bool IsPublishedProp(const TObject* Obj, const std::string& Name);
bool PropIsType(const TObject* Obj, const std::string& Name, TTypeKind Kind);
bool IsStoredProp(const TObject* Obj, PPropInfo P);
// True when the property holds its declared default (ordinals with a default,
// empty strings, zero floats, nil objects and methods).
bool IsDefaultPropValue(const TObject* Obj, PPropInfo P);

std::string GetEnumName(PTypeInfo T, int Value);
int GetEnumValue(PTypeInfo T, const std::string& Name); // -1 when absent (case-insensitive)
std::string SetToString(PTypeInfo SetType, uint32_t Bits, bool Brackets = true);
uint32_t StringToSet(PTypeInfo SetType, const std::string& Text); // raises EPropertyConvertError

// Get and set by property (raise EPropertyError for unknown names or an
// access the property does not have, EPropertyConvertError for kind mismatches).
int64_t GetOrdProp(const TObject* Obj, PPropInfo P);
void SetOrdProp(TObject* Obj, PPropInfo P, int64_t Value);
double GetFloatProp(const TObject* Obj, PPropInfo P);
void SetFloatProp(TObject* Obj, PPropInfo P, double Value);
std::string GetStrProp(const TObject* Obj, PPropInfo P);
void SetStrProp(TObject* Obj, PPropInfo P, const std::string& Value);
int64_t GetInt64Prop(const TObject* Obj, PPropInfo P);
void SetInt64Prop(TObject* Obj, PPropInfo P, int64_t Value);
std::string GetEnumProp(const TObject* Obj, PPropInfo P);
void SetEnumProp(TObject* Obj, PPropInfo P, const std::string& Value);
std::string GetSetProp(const TObject* Obj, PPropInfo P, bool Brackets = true);
void SetSetProp(TObject* Obj, PPropInfo P, const std::string& Value);
TObject* GetObjectProp(const TObject* Obj, PPropInfo P);
void SetObjectProp(TObject* Obj, PPropInfo P, TObject* Value);
TMethod GetMethodProp(const TObject* Obj, PPropInfo P);
void SetMethodProp(TObject* Obj, PPropInfo P, const TMethod& Value);
Variant GetVariantProp(const TObject* Obj, PPropInfo P);
void SetVariantProp(TObject* Obj, PPropInfo P, const Variant& Value);
// Any kind through a variant (enumerations and sets as their names).
Variant GetPropValue(const TObject* Obj, PPropInfo P, bool PreferStrings = true);
void SetPropValue(TObject* Obj, PPropInfo P, const Variant& Value);

// The same by name.
int64_t GetOrdProp(const TObject* Obj, const std::string& Name);
void SetOrdProp(TObject* Obj, const std::string& Name, int64_t Value);
double GetFloatProp(const TObject* Obj, const std::string& Name);
void SetFloatProp(TObject* Obj, const std::string& Name, double Value);
std::string GetStrProp(const TObject* Obj, const std::string& Name);
void SetStrProp(TObject* Obj, const std::string& Name, const std::string& Value);
int64_t GetInt64Prop(const TObject* Obj, const std::string& Name);
void SetInt64Prop(TObject* Obj, const std::string& Name, int64_t Value);
std::string GetEnumProp(const TObject* Obj, const std::string& Name);
void SetEnumProp(TObject* Obj, const std::string& Name, const std::string& Value);
std::string GetSetProp(const TObject* Obj, const std::string& Name, bool Brackets = true);
void SetSetProp(TObject* Obj, const std::string& Name, const std::string& Value);
TObject* GetObjectProp(const TObject* Obj, const std::string& Name);
void SetObjectProp(TObject* Obj, const std::string& Name, TObject* Value);
TMethod GetMethodProp(const TObject* Obj, const std::string& Name);
void SetMethodProp(TObject* Obj, const std::string& Name, const TMethod& Value);
Variant GetVariantProp(const TObject* Obj, const std::string& Name);
void SetVariantProp(TObject* Obj, const std::string& Name, const Variant& Value);
Variant GetPropValue(const TObject* Obj, const std::string& Name, bool PreferStrings = true);
void SetPropValue(TObject* Obj, const std::string& Name, const Variant& Value);
