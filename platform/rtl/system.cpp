// TObject, class records and the class registry.
#include "rtl/system.h"

#include <algorithm>
#include <map>
#include <vector>

#include "rtl/classes.h"
#include "rtl/handles.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"

// Describes classes at run time: records linked through Parent answer questions about ancestry,
// methods and properties, and a registry finds the records by name. Creating an object through a
// record goes through BeginConstruction, the record's factory and EndConstruction. These share a
// per-thread stack of frames, so that a component's insert message can wait until its constructor
// has returned. Property lists are merged from the ancestors on first use and then cached, so a
// class must have its properties added before that.
TClassRec::TClassRec() = default;
TClassRec::~TClassRec() = default;

bool TClassRec::InheritsFrom(TClass Other) const {
  for (TClass C = this; C; C = C->Parent)
    if (C == Other) return true;
  return false;
}

TObject* TClassRec::Create(TObject* Arg) const {
  // A record without a factory stands for an abstract class and is refused before any frame is
  // pushed.
  if (!Factory) throw EInvalidOperation("Cannot create an instance of abstract class %s", {Name});
  qxrtl_detail::BeginConstruction();
  TObject* O;
  try {
    O = Factory(Arg);
  } catch (...) {
    // The frame has to go on the failing path too, or the next component constructor would take a
    // stale one.
    qxrtl_detail::AbortConstruction();
    throw;
  }
  return qxrtl_detail::EndConstruction(O);
}

void* TClassRec::MethodAddress(const std::string& MethodName) const {
  // Walking from the class up to its ancestors lets a derived method hide an inherited one of the
  // same name.
  for (TClass C = this; C; C = C->Parent)
    for (const auto& M : C->Methods)
      if (SameText(M.Name, MethodName)) return M.Code;
  return nullptr;
}

std::string TClassRec::MethodName(void* Code) const {
  if (!Code) return "";
  for (TClass C = this; C; C = C->Parent)
    for (const auto& M : C->Methods)
      if (M.Code == Code) return M.Name;
  return "";
}

void TClassRec::AddMethod(const std::string& MethodName, void* Code) const {
  auto* Self = const_cast<TClassRec*>(this);
  // Only the class's own list is searched, so adding a method with an inherited name hides the
  // ancestor's entry and does not change it.
  for (auto& M : Self->Methods)
    if (SameText(M.Name, MethodName)) {
      M.Code = Code;
      return;
    }
  Self->Methods.push_back(TPublishedMethod{MethodName, Code});
}

const std::vector<PPropInfo>& TClassRec::Properties() const {
  if (FAllPropsReady) return FAllProps;
  std::vector<PPropInfo> All;
  if (Parent) All = Parent->Properties();
  for (const auto& P : OwnProps) {
    // A redeclared property takes over the inherited slot. With A and B in the parent and b and C
    // here, the list becomes A, b, C, and b keeps index 1.
    auto It = std::find_if(All.begin(), All.end(), [&](PPropInfo Q) { return SameText(Q->Name, P->Name); });
    if (It != All.end())
      *It = P.get();
    else
      All.push_back(P.get());
  }
  // Inherited entries need no new index, because the parent's slots come first and keep their
  // positions.
  for (size_t I = 0; I < All.size(); ++I)
    if (All[I]->DeclaringClass == this) const_cast<TPropInfo*>(All[I])->NameIndex = static_cast<int>(I);
  FAllProps = std::move(All);
  FAllPropsReady = true;
  return FAllProps;
}

TObject::~TObject() {
  if (FHasHandle) THandleTable::Instance().ObjectDestroyed(this);
}

TClass TObject::StaticClass() {
  static const TClassRec* const Rec = [] {
    TClassRec* R = qxrtl_detail::NewClassRec("TObject", "System", nullptr);
    R->Factory = &qxrtl_detail::Factory<TObject>;
    qxrtl_detail::FinishClassRec(R);
    return R;
  }();
  return Rec;
}
static TClassRegistrar qx_registrar_TObject(TObject::StaticClass());

void TObject::Free() {
  // Runs before delete, while the derived parts of the object still exist.
  BeforeDestruction();
  delete this;
}

namespace qxrtl_detail {
TClassRec* NewClassRec(const char* Name, const char* Unit, TClass Parent) {
  auto* R = new TClassRec(); // lives for the whole run
  R->Name = Name;
  R->Unit = Unit;
  R->Parent = Parent;
  R->TypeInfo.Kind = tkClass;
  R->TypeInfo.Name = Name;
  R->TypeInfo.ClassType = R;
  return R;
}
void FinishClassRec(TClassRec*) {}

namespace {
// One frame per class-reference creation in progress (they may nest).
struct TConstructionFrame {
  bool Open = true;               // the next component constructor takes the frame
  TComponent* Deferred = nullptr; // the component whose opInsert waits
};
thread_local std::vector<TConstructionFrame> GFrames;
} // namespace
void BeginConstruction() { GFrames.push_back({}); }
void AbortConstruction() {
  if (!GFrames.empty()) GFrames.pop_back();
}
bool TakeDeferInsert(TComponent* C) {
  // The first component to ask closes the frame, so components created inside its constructor get
  // false and do not wait.
  if (GFrames.empty() || !GFrames.back().Open) return false;
  GFrames.back().Open = false;
  GFrames.back().Deferred = C;
  return true;
}
void ForgetDeferred(TComponent* C) {
  // Nested frames are cleared as well, so that EndConstruction does not call SendDeferredInsert on
  // this component.
  for (auto& F : GFrames)
    if (F.Deferred == C) F.Deferred = nullptr;
}
TObject* EndConstruction(TObject* O) {
  TComponent* Deferred = nullptr;
  if (!GFrames.empty()) {
    Deferred = GFrames.back().Deferred;
    // Popped before the calls below, which may create further objects with frames of their own.
    GFrames.pop_back();
  }
  try {
    if (Deferred) Deferred->SendDeferredInsert();
    O->AfterConstruction();
  } catch (...) {
    // The caller never receives the object when a late step throws, so it is freed here.
    O->Free();
    throw;
  }
  return O;
}
void AddOwnProp(TClassRec& Rec, std::unique_ptr<TPropInfo> P) {
  for (auto& Q : Rec.OwnProps)
    if (SameText(Q->Name, P->Name)) {
      // Destroys the replaced TPropInfo; pointers to it taken earlier become invalid.
      Q = std::move(P);
      return;
    }
  Rec.OwnProps.push_back(std::move(P));
}
TComponent* FactoryOwner(TObject* Arg) {
  // Null passes through as "no owner", while an object of another type raises an error.
  if (!Arg) return nullptr;
  auto* C = dynamic_cast<TComponent*>(Arg);
  if (!C) throw EInvalidCast("Invalid class typecast");
  return C;
}
TCollection* FactoryCollection(TObject* Arg) {
  if (!Arg) return nullptr;
  auto* C = dynamic_cast<TCollection*>(Arg);
  if (!C) throw EInvalidCast("Invalid class typecast");
  return C;
}
} // namespace qxrtl_detail

// ---- Registry ----------------------------------------------------------------------
namespace {
struct Registry {
  std::vector<TClass> Order;
  std::map<std::string, TClass> ByName;      // upper-cased class name
  std::map<std::string, TClass> ByQualified; // upper-cased "Class::Unit"
};
Registry& Reg() {
  // Built on first use, so static registrars can run in whatever order the files are initialised.
  static Registry R;
  return R;
}
} // namespace

void RegisterClass(TClass C) {
  if (!C) return;
  auto& R = Reg();
  std::string Key = UpperCase(C->Name);
  if (R.ByName.count(Key)) return; // first registration wins
  R.ByName[Key] = C;
  R.ByQualified.emplace(UpperCase(C->QualifiedName()), C);
  R.Order.push_back(C);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass C : Classes) RegisterClass(C);
}

void UnRegisterClass(TClass C) {
  auto& R = Reg();
  auto It = R.ByName.find(UpperCase(C->Name));
  // Another class registered under the same name stays in place.
  if (It == R.ByName.end() || It->second != C) return;
  R.ByName.erase(It);
  R.ByQualified.erase(UpperCase(C->QualifiedName()));
  R.Order.erase(std::remove(R.Order.begin(), R.Order.end(), C), R.Order.end());
}

TClass GetClass(const std::string& Name) {
  auto& R = Reg();
  auto It = R.ByName.find(UpperCase(Name));
  return It == R.ByName.end() ? nullptr : It->second;
}

TClass FindClass(const std::string& Name) {
  // Same lookup as GetClass, but an unknown name raises an exception and does not give null.
  TClass C = GetClass(Name);
  if (!C) throw EClassNotFound("Class %s not found", {Name});
  return C;
}

TClass FindClassByQualifiedName(const std::string& ClassAndUnit) {
  auto& R = Reg();
  auto It = R.ByQualified.find(UpperCase(ClassAndUnit));
  return It == R.ByQualified.end() ? nullptr : It->second;
}

std::vector<TClass> GetRegisteredClasses() { return Reg().Order; }

std::vector<TClass> GetComponentClasses() {
  std::vector<TClass> Out;
  TClass Comp = TComponent::StaticClass();
  for (TClass C : Reg().Order)
    if (C->InheritsFrom(Comp)) Out.push_back(C);
  return Out;
}
