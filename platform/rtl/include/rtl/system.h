// Root of the object model: TObject, class references and the class registry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TObject;
class TComponent;
class TCollection;
struct TClassRec;
struct TPropInfo;
struct TTypeInfo;

// A class reference: one metadata record per class, alive for the whole run.
using TClass = const TClassRec*;
using PTypeInfo = const TTypeInfo*;
using PPropInfo = const TPropInfo*;

// A method pointer: code (a thunk made per member function) and data (the
// object, always stored as its TObject*). Equal when both halves are equal.
struct TMethod {
  void* Code = nullptr;
  void* Data = nullptr;
  bool Assigned() const { return Code != nullptr; }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

enum TTypeKind : uint8_t {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray
};
enum TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Type information of one type (the shape of the original run-time type info).
struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  std::string Name;
  TOrdType OrdType = otSLong;
  int64_t MinValue = 0;
  int64_t MaxValue = 0;
  std::vector<std::string> EnumNames; // tkEnumeration
  PTypeInfo (*CompType)() = nullptr;  // tkSet: the element type
  TFloatType FloatType = ftDouble;    // tkFloat
  TClass ClassType = nullptr;         // tkClass
  const char* Signature = nullptr;    // tkMethod: the declared call signature, as written
};

struct TPublishedMethod {
  std::string Name;
  void* Code = nullptr;
};

// The metadata record of a class.
struct TClassRec {
  std::string Name;
  std::string Unit;
  TClass Parent = nullptr;
  // Creates an instance; the argument is the owner (components) or the
  // collection (collection items). Null for abstract classes.
  TObject* (*Factory)(TObject* Arg) = nullptr;
  std::vector<std::unique_ptr<TPropInfo>> OwnProps; // declaration order
  std::vector<TPublishedMethod> Methods;
  TTypeInfo TypeInfo; // tkClass info for this class

  TClassRec();
  ~TClassRec();
  const std::string& ClassName() const { return Name; }
  const std::string& UnitName() const { return Unit; }
  TClass ClassParent() const { return Parent; }
  bool InheritsFrom(TClass Other) const;
  // "TButton::StdCtrls", the key under which stored records name a class.
  std::string QualifiedName() const { return Name + "::" + Unit; }
  // Virtual-constructor emulation (then AfterConstruction); raises
  // EInvalidOperation for abstract classes.
  TObject* Create(TObject* Arg = nullptr) const;
  bool IsAbstract() const { return Factory == nullptr; }
  // Published methods along the parent chain (names compare ignoring case).
  void* MethodAddress(const std::string& MethodName) const;
  std::string MethodName(void* Code) const;
  // Adds a method name at run time (name tables of root classes).
  void AddMethod(const std::string& MethodName, void* Code) const;
  // All published properties: parents first, declaration order; a property
  // redeclared by a descendant takes its ancestor's place.
  const std::vector<PPropInfo>& Properties() const;

 private:
  mutable std::vector<PPropInfo> FAllProps;
  mutable bool FAllPropsReady = false;
};

class TObject {
 public:
  TObject() = default;
  // A copy is a new object: it has no handle of its own.
  TObject(const TObject&) {}
  TObject& operator=(const TObject&) { return *this; }
  virtual ~TObject();

  static TClass StaticClass();
  virtual TClass ClassType() const { return StaticClass(); }
  const std::string& ClassName() const { return ClassType()->Name; }
  TClass ClassParent() const { return ClassType()->Parent; }
  const std::string& UnitName() const { return ClassType()->Unit; }
  bool InheritsFrom(TClass C) const { return ClassType()->InheritsFrom(C); }
  template <class T>
  bool Is() const {
    return InheritsFrom(T::StaticClass());
  }
  PTypeInfo ClassInfo() const { return &ClassType()->TypeInfo; }
  void* MethodAddress(const std::string& Name) const { return ClassType()->MethodAddress(Name); }
  std::string MethodName(void* Code) const { return ClassType()->MethodName(Code); }

  // Called once the most derived constructor has finished: by class-reference
  // creation (TClassRec::Create) and NewObject. The place for work that needs
  // the whole object, such as reading a form's stored image. Components made
  // this way announce themselves to their owner (opInsert) just before it.
  virtual void AfterConstruction() {}
  // Called by Free before the destructor chain runs, while the object is whole.
  virtual void BeforeDestruction() {}
  // BeforeDestruction, then delete. Objects of the model are freed this way.
  void Free();

 private:
  friend class THandleTable;
  bool FHasHandle = false;
};

// new T(Args...) followed by AfterConstruction.
namespace qxrtl_detail {
// Construction through NewObject or a class reference: the outermost
// component defers its owner's opInsert notification until it is whole.
void BeginConstruction();
TObject* EndConstruction(TObject* O); // sends deferred notifications, runs AfterConstruction
void AbortConstruction();
} // namespace qxrtl_detail

template <class T, class... A>
T* NewObject(A&&... Args) {
  qxrtl_detail::BeginConstruction();
  T* O;
  try {
    O = new T(std::forward<A>(Args)...);
  } catch (...) {
    qxrtl_detail::AbortConstruction();
    throw;
  }
  return static_cast<T*>(qxrtl_detail::EndConstruction(O));
}

// Frees Obj (if any) and sets the pointer to null.
template <class T>
void FreeAndNil(T*& Obj) {
  T* O = Obj;
  Obj = nullptr;
  if (O) O->Free();
}

// Class registry. Every class declared with QX_BEGIN_CLASS is registered at
// start-up; the first registration of a name wins. Names compare ignoring case.
void RegisterClass(TClass C);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass C);
TClass GetClass(const std::string& Name);                         // null when unknown
TClass FindClass(const std::string& Name);                        // raises EClassNotFound
TClass FindClassByQualifiedName(const std::string& ClassAndUnit); // "Class::Unit"
std::vector<TClass> GetRegisteredClasses();                       // registration order
std::vector<TClass> GetComponentClasses();                        // registered descendants of TComponent

// Declares the class-reference members of a class. Put it first in the class
// body; it leaves the access at public.
#define QX_CLASS(Self, Parent)                                      \
 public:                                                            \
  using inherited = Parent;                                         \
  static TClass StaticClass();                                      \
  TClass ClassType() const override { return Self::StaticClass(); } \
                                                                    \
 public:
