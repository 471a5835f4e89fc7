// Event objects, their holders per designed form, the "Event Data" section and
// the event parameter stack.
#include "host/qxevents.h"

#include <algorithm>
#include <map>
#include <memory>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxmacobj.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "rtl/sysutils.h"
#include "ui/forms.h"

namespace qxhost {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TQXEventObj, "QXEventCal")
QX_IMPLEMENT_CLASS(TQXCompEventObj, "QXEventCal")

namespace {

// Set by the destructor of gEventUnitInit at program end. From then on GetEventObjMan creates no
// manager and RegisterEventObjClass ignores its call.
bool gFinalizing = false;

std::string Fmt(const char* Pattern, const std::string& Arg) { return FormatText(Pattern, {Arg}); }

// The designed form a component belongs to for bindings: itself or its owner.
TNewRootForm* BindingForm(TComponent* Component) {
  if (!Component) return nullptr;
  if (auto* f = dynamic_cast<TNewRootForm*>(Component)) return f;
  return dynamic_cast<TNewRootForm*>(Component->Owner());
}

// A function-local static is built on first use, so units that register classes from their own
// static initialisers do not depend on initialisation order.
std::vector<std::pair<TClass, TEventObjFactory>>& EventRegistry() {
  static std::vector<std::pair<TClass, TEventObjFactory>> registry;
  return registry;
}

// The bindings of one designed form.
class TQXEventObjForm : public TComponent {
 public:
  TQXEventObjForm(TComponent* Owner, TComponent* Form) : TComponent(Owner), FForm(Form) {}
  ~TQXEventObjForm() override {
    FreeObjects();
    FreePending();
    FreeWaiting();
  }
  TComponent* Form() const { return FForm; }
  // Components and EventObjs run in parallel: EventObjs[i] belongs to Components[i]. Each
  // insertion and removal must touch both at the same index. The holder owns the event objects but
  // not the components.
  std::vector<TComponent*> Components;
  std::vector<TQXEventObj*> EventObjs;
  // Bindings read by LoadEventSection and not yet applied. ApplyPendingBindings empties the list,
  // deleting each one or moving it to Waiting.
  std::vector<TQXEventObj*> Pending;
  // Bindings read with the form for components whose class has no event class yet: kept,
  // saved with the form, and applied once such a class is registered.
  std::vector<TQXEventObj*> Waiting;

  TQXEventObj* Find(TComponent* C) const {
    for (size_t i = 0; i < Components.size(); ++i)
      if (Components[i] == C) return EventObjs[i];
    return nullptr;
  }
  TQXEventObj* FindOrMake(TComponent* C) {
    if (TQXEventObj* o = Find(C)) return o;
    // Throws when neither the class nor an ancestor is registered. This happens before either
    // vector grows, so they stay in step.
    TQXEventObj* o = FindEventObjClass(C->ClassType())(C);
    Components.push_back(C);
    EventObjs.push_back(o);
    // The form is left out because the manager watches it and deletes this whole holder when it
    // goes.
    if (C != FForm) C->FreeNotification(this);
    return o;
  }
  void FreeObjects() {
    for (size_t i = 0; i < Components.size(); ++i) {
      // Withdraws the request made in FindOrMake, with the same exception for the form.
      if (Components[i] != FForm) Components[i]->RemoveFreeNotification(this);
      delete EventObjs[i];
    }
    Components.clear();
    EventObjs.clear();
  }
  void FreePending() {
    for (TQXEventObj* o : Pending) delete o;
    Pending.clear();
  }
  void FreeWaiting() {
    for (TQXEventObj* o : Waiting) delete o;
    Waiting.clear();
  }
  // The component a stored binding names: the form under its store name, else by name.
  TComponent* TargetOf(TQXEventObj* Binding) const {
    auto* form = dynamic_cast<TNewRootForm*>(FForm);
    if (form && SameText(Binding->ComponentName(), form->StoreName())) return FForm;
    return FForm->FindComponent(Binding->ComponentName());
  }
  // Applies a stored binding to its component; false when the component's class has no
  // event class (the binding must wait). A binding for no component is dropped (true).
  bool Apply(TQXEventObj* Binding) {
    // A binding without events counts as done, so the caller deletes it and no event object is
    // made for the component.
    if (Binding->EventNames()->Count() == 0) return true;
    TComponent* target = TargetOf(Binding);
    if (!target) return true;
    // An existing event object is enough, even if its class has since been unregistered. The class
    // test comes first because FindOrMake would throw where this method has to answer false.
    if (!Find(target) && !HasEventObjClass(target->ClassType())) return false;
    // Passing false below means a stored event that the component does not have is skipped instead
    // of stopping the load.
    TQXEventObj* o = FindOrMake(target);
    for (int i = 0; i < Binding->EventNames()->Count(); ++i)
      o->SetEventBinding(Binding->EventNames()->Get(i), Binding->EventTexts()->Get(i), false);
    return true;
  }
  void ApplyWaiting() {
    // Survivors go to a new list in their old order. The applied ones are deleted because Apply
    // has copied their names and texts into the component's own object.
    std::vector<TQXEventObj*> still;
    for (TQXEventObj* w : Waiting) {
      if (Apply(w))
        delete w;
      else
        still.push_back(w);
    }
    Waiting = std::move(still);
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    for (size_t i = 0; i < Components.size(); ++i) {
      if (Components[i] != AComponent) continue;
      // The pair leaves both vectors before the object is deleted, so a lookup made while its
      // destructor runs no longer finds it. One match is enough, since FindOrMake adds a component
      // just once.
      TQXEventObj* o = EventObjs[i];
      Components.erase(Components.begin() + long(i));
      EventObjs.erase(EventObjs.begin() + long(i));
      delete o;
      return;
    }
  }

 private:
  TComponent* FForm;
};

class TQXEventObjMan : public TComponent {
 public:
  TQXEventObjMan() : TComponent(nullptr) {}
  ~TQXEventObjMan() override {
    // Makes Notification return early while the loop runs, so a removal reported meanwhile cannot
    // erase from the vectors being walked.
    FDestroying = true;
    for (size_t i = 0; i < Forms.size(); ++i) {
      Forms[i]->RemoveFreeNotification(this);
      delete Holders[i];
    }
    Forms.clear();
    Holders.clear();
  }
  std::vector<TComponent*> Forms;
  std::vector<TQXEventObjForm*> Holders;
  // Pending bindings of records read before their form was among the open ones.
  std::map<std::pair<std::string, char>, std::vector<TQXEventObj*>> Unclaimed;

  TQXEventObjForm* Find(TComponent* Form) const {
    for (size_t i = 0; i < Forms.size(); ++i)
      if (Forms[i] == Form) return Holders[i];
    return nullptr;
  }
  // Does not look for an existing holder. Callers search first, as a second holder for the same
  // form would be hidden behind the first in Find.
  TQXEventObjForm* Make(TComponent* Form) {
    auto* h = new TQXEventObjForm(this, Form);
    Forms.push_back(Form);
    Holders.push_back(h);
    Form->FreeNotification(this);
    return h;
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  bool FDestroying = false;
};

TQXEventObjMan* gManager = nullptr;

// Returns null once the program is finalizing and no manager exists, so callers have to test the
// result.
TQXEventObjMan* GetEventObjMan() {
  if (!gManager && !gFinalizing) gManager = new TQXEventObjMan();
  return gManager;
}

void TQXEventObjMan::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove || FDestroying) return;
  for (size_t i = 0; i < Forms.size(); ++i) {
    if (Forms[i] != AComponent) continue;
    // A form going away takes its holder along, and with it the applied, pending and waiting
    // bindings.
    TQXEventObjForm* h = Holders[i];
    Forms.erase(Forms.begin() + long(i));
    Holders.erase(Holders.begin() + long(i));
    delete h;
    return;
  }
}

// The running events' arguments, innermost last: a list, or the arguments of a fired
// event (TQXEventArgs) until their list is made.
class TQXEventParamStack {
 public:
  // List and Args together tell the state of an entry. Args null means a list pushed by
  // PushEventParams. Args set with List null means the arguments have not been turned into a list
  // yet. The entry owns List, while Args points back to an object that removes the entry in its
  // own destructor.
  struct TEntry {
    // Made in place (a copied temporary stalls on its own stores).
    TEntry(TComponent* S, TQXParamList* L, TQXEventArgs* A) : Sender(S), List(L), Args(A) {}
    TComponent* Sender;
    TQXParamList* List;
    TQXEventArgs* Args;
  };
  ~TQXEventParamStack() {
    for (TEntry& e : Entries) delete e.List;
  }
  std::vector<TEntry> Entries;

  TEntry* FindArgs(const TQXEventArgs* Args) {
    // Counts down from the top, where the entry of the innermost event normally sits. The returned
    // pointer is valid until Entries next grows or shrinks.
    for (size_t i = Entries.size(); i-- > 0;)
      if (Entries[i].Args == Args) return &Entries[i];
    return nullptr;
  }
  // Popped lists are kept for the next events (each list made takes one).
  std::unique_ptr<TQXParamList> Take() {
    if (FSpare.empty()) return std::make_unique<TQXParamList>();
    std::unique_ptr<TQXParamList> l = std::move(FSpare.back());
    FSpare.pop_back();
    return l;
  }
  void Give(TQXParamList* List) {
    // Takes ownership whatever happens next: with 8 spares already kept, the list is freed on
    // return. Null is accepted, which covers arguments whose list was never made. Clearing before
    // storing means Take hands out an emptied list.
    std::unique_ptr<TQXParamList> l(List);
    if (!l || FSpare.size() >= 8) return;
    l->Clear();
    FSpare.push_back(std::move(l));
  }

 private:
  std::vector<std::unique_ptr<TQXParamList>> FSpare;
};

TQXEventParamStack& ParamStack() {
  static TQXEventParamStack stack;
  return stack;
}

// A variant by reference takes its value's own type; an empty one stays a variant.
int32_t ParamTypeOf(int32_t Type, const Variant& Value) {
  // For example, a value whose VarType is 3 passed as 0x400C becomes 3 | kByRefFlag, while an
  // empty value keeps 0x400C. Types other than 0x400C pass through unchanged.
  return Type == 0x400C && !Value.IsEmpty() ? int32_t(Value.VarType()) | kByRefFlag : Type;
}

void FillEventList(TQXParamList& List, std::span<const int32_t> Types, std::span<const Variant> Values,
                   int32_t ResultType) {
  // A first type of 0 means no parameters, even if the span holds more entries. The result type is
  // set in both cases. Both spans must have the same length, which the callers check before the
  // values are indexed by the position of the types.
  const bool none = Types.empty() || Types[0] == 0;
  if (!none) {
    List.SetCount(int(Types.size()));
    for (size_t i = 0; i < Types.size(); ++i) List.SetParamType(int(i), ParamTypeOf(Types[i], Values[i]));
    // An empty variant by reference stays empty.
    for (size_t i = 0; i < Values.size(); ++i)
      if (!(Types[i] == 0x400C && Values[i].IsEmpty())) List.SetValue(int(i), Values[i]);
  }
  List.SetParamType(kResultIndex, ResultType);
}

// The list on top of the stack, made from waiting arguments when needed.
TQXParamList* TopList() {
  TQXEventParamStack& s = ParamStack();
  if (s.Entries.empty()) return nullptr;
  TQXEventParamStack::TEntry& e = s.Entries.back();
  // List() stores the new list in this same entry, so the next call finds e.List set and returns
  // it directly.
  return !e.List && e.Args ? &e.Args->List() : e.List;
}

void WriteBindingBlock(TQXEventObj* o, TStream* Stream) {
  TStringList* texts = o->EventTexts();
  // The texts are trimmed in place and counted before anything is written, because the count comes
  // first in the stream and must match the pairs that follow. Texts "A", " " and "B" give a count
  // of 2 and two name and text pairs; the blank one is not stored.
  int32_t count = 0;
  for (int i = 0; i < texts->Count(); ++i) {
    texts->Put(i, Trim(texts->Get(i)));
    if (!texts->Get(i).empty()) ++count;
  }
  StreamWriteInteger(Stream, count);
  for (int i = 0; i < texts->Count(); ++i) {
    if (texts->Get(i).empty()) continue;
    StreamWriteString(Stream, o->EventNames()->Get(i));
    StreamWriteString(Stream, texts->Get(i));
  }
}

// A name already present takes the new text; an unknown one is appended.
void ReadBindingBlock(TQXEventObj* o, TStream* Stream) {
  const int32_t count = StreamReadInteger(Stream);
  for (int32_t i = 0; i < count; ++i) {
    std::string name = StreamReadString(Stream);
    std::string text = StreamReadString(Stream);
    int at = o->IndexOfEvent(name);
    if (at >= 0) {
      o->EventTexts()->Put(at, text);
    } else {
      // Both lists grow together, so that a name and its text keep the same index. If the stream
      // repeats a name, the last text wins.
      o->EventNames()->Add(name);
      o->EventTexts()->Add(text);
    }
  }
}

void SaveSectionProc(TNewRootForm* Form, const std::string&, char, char, const std::string&, TStream* Section) {
  SaveEventSection(Form, Section);
}
void LoadSectionProc(const std::string& FormName, char Kind, TStream* Section, const std::string&, char) {
  LoadEventSection(FormName, Kind, Section);
}

std::string HookGetText(TComponent* C, const std::string& Event) { return GetEventText(C, Event); }
void HookSetText(TComponent* C, const std::string& Event, const std::string& Text) { SetEventText(C, Event, Text); }

struct TEventUnitInit {
  TEventUnitInit() {
    // Three connections to the form framework: the section is saved and loaded with the form,
    // bindings wait until the form has been opened, and the text hooks lead to the same
    // GetEventText and SetEventText the inspector uses.
    RegisterFormSaveLoadProc("Event Data", SaveSectionProc, LoadSectionProc);
    RegisterFormOpenedProc([](TNewRootForm* Form, char, bool) { ApplyPendingBindings(Form); });
    SetEventTextHooks({HookGetText, HookSetText});
  }
  // Only raises the flag. The manager itself is freed by FreeEventObjects.
  ~TEventUnitInit() { gFinalizing = true; }
} gEventUnitInit;

} // namespace

// ---- TQXEventObj -------------------------------------------------------------

TQXEventObj::TQXEventObj(TComponent* Component)
    : FComponent(Component),
      FComponentName(Component ? Component->Name() : std::string()),
      FEventNames(new TStringList()),
      FEventTexts(new TStringList()) {
  // FindEvent and RunEvent keep data indexed by list position. These handlers drop it when the
  // lists change, so edits made directly through EventNames or EventTexts are covered too.
  FEventNames->OnChange = TNotifyEvent::Bind<&TQXEventObj::NamesChanged>(this);
  FEventTexts->OnChange = TNotifyEvent::Bind<&TQXEventObj::TextsChanged>(this);
}

TQXEventObj::TQXEventObj(const std::string& ComponentName, bool)
    : FComponentName(ComponentName), FEventNames(new TStringList()), FEventTexts(new TStringList()) {
  // An object made by name carries bindings read from a stream and has no component passed to it.
  // The unnamed bool merely selects this constructor.
  FEventNames->OnChange = TNotifyEvent::Bind<&TQXEventObj::NamesChanged>(this);
  FEventTexts->OnChange = TNotifyEvent::Bind<&TQXEventObj::TextsChanged>(this);
}

TQXEventObj* TQXEventObj::CreateByName(const std::string& ComponentName) {
  return new TQXEventObj(ComponentName, true);
}

TQXEventObj::~TQXEventObj() {
  delete FEventNames;
  delete FEventTexts;
}

void TQXEventObj::FillEventNames() {
  FEventNames->Clear();
  FEventTexts->Clear();
  GetEventNames([this](const std::string& Name) { FEventNames->Add(Name); });
  FEventNames->Sort();
  // Gives each name an empty text at its index, as both lists must have the same length. Any texts
  // held before are lost.
  for (int i = 0; i < FEventNames->Count(); ++i) FEventTexts->Add("");
}

// Event names are identifiers: compared ignoring ASCII case, without the collated compare
// of the string list.
int TQXEventObj::IndexOfEvent(const std::string& Name) const {
  for (int i = 0, n = FEventNames->Count(); i < n; ++i)
    if (SameText(FEventNames->Get(i), Name)) return i;
  return -1;
}

// An unknown name either throws or is ignored, depending on MustExist. SetEventText passes true so
// that a wrong name is reported; Apply passes false for stored data.
void TQXEventObj::SetEventBinding(const std::string& Name, const std::string& Text, bool MustExist) {
  const int at = IndexOfEvent(Name);
  if (at >= 0)
    FEventTexts->Put(at, Text);
  else if (MustExist)
    throw Exception(Fmt("No such a event: %s", Name));
}

void TQXEventObj::NoteEventKey(const std::string& Name, const char* Key) {
  const int at = IndexOfEvent(Name);
  // Key must spell the same event as Name, apart from case, and must outlive this object's use of
  // it, since the pointer and not the text is kept.
  if (at < 0 || !Key || !SameText(Name, Key)) return;
  for (auto& k : FKeys)
    if (k.first == Key) {
      // The same pointer noted again gets the new position, so FKeys holds one entry for each key.
      k.second = at;
      return;
    }
  FKeys.emplace_back(Key, at);
}

// A key is a name with static storage noted for the position holding that name, so a
// pointer equal to it names that event; any other name is looked up.
int TQXEventObj::FindEvent(const char* Name) const {
  // An event fires in runs (mouse moves): the key found last is tried first.
  if (FLastKey < FKeys.size() && FKeys[FLastKey].first == Name) return FKeys[FLastKey].second;
  // These are pointer comparisons, so an equal text at another address does not match here and
  // falls through to the name lookup below.
  for (size_t i = 0; i < FKeys.size(); ++i)
    if (FKeys[i].first == Name) {
      FLastKey = i;
      return FKeys[i].second;
    }
  return IndexOfEvent(Name);
}

void TQXEventObj::NamesChanged(TObject*) {
  // FLastKey is not reset and may now lie past the end, which is why FindEvent checks it against
  // the size first.
  FKeys.clear();
  // Runs are indexed by event position, so a change of names can make them belong to another
  // event.
  FRuns.clear();
}

void TQXEventObj::TextsChanged(TObject*) { FRuns.clear(); }

void TQXEventObj::DoEvent(const char* Name) {
  const int at = FindEvent(Name);
  if (at < 0) throw Exception(Fmt("No such a event: %s", Name));
  RunEvent(at);
}

void TQXEventObj::RunEvent(int Index) {
  // While a list is being updated the texts are read as they stand, nothing is kept.
  std::unique_ptr<TQXRunText> passing;
  TQXRunText* run = nullptr;
  // During an update the change handlers may not have been told yet, so a kept run could be out of
  // date. A temporary one is made from the current text instead.
  if (FEventNames->UpdateCount() > 0 || FEventTexts->UpdateCount() > 0) {
    passing = std::make_unique<TQXRunText>(FEventTexts->Get(Index));
    run = passing.get();
  } else {
    // Grows to the number of names at once, but each slot stays null until its event first fires.
    // Later firings reuse the TQXRunText.
    if (FRuns.size() <= size_t(Index)) FRuns.resize(size_t(FEventNames->Count()));
    std::unique_ptr<TQXRunText>& kept = FRuns[size_t(Index)];
    if (!kept) kept = std::make_unique<TQXRunText>(FEventTexts->Get(Index));
    run = kept.get();
  }
  // An event without text, or one fired while the system is not in the ssRun state, ends here
  // without an error.
  if (run->Text().empty() || GetSystemState() != ssRun) return;
  // Resolved on the first run and kept for the later ones.
  if (FFormName.empty()) FFormName = ResolveMacroFormName("", FComponent);
  // Run-time errors of the text are shown by the engine; they end here. The text may
  // rebind its event or free its component: neither the run nor this object is used
  // once it runs (a kept run that is dropped meanwhile goes with its list).
  try {
    run->Run(FFormName, FComponent);
  } catch (...) {}
}

TQXParamList* TQXEventObj::PushEventParams(std::span<const int32_t> Types, std::span<const Variant> Values,
                                           int32_t ResultType) {
  // FillEventList indexes both spans with the same positions, so unequal lengths have to stop
  // here.
  if (Types.size() != Values.size()) throw Exception("Internal Event Parameter Assign Error!");
  TQXEventParamStack& s = ParamStack();
  std::unique_ptr<TQXParamList> list = s.Take();
  FillEventList(*list, Types, Values, ResultType);
  // The entry is added before ownership is released: if emplace_back throws, the unique_ptr still
  // frees the list. Afterwards the stack owns it, and the caller hands the returned pointer to
  // PopEventParams.
  s.Entries.emplace_back(FComponent, list.get(), nullptr);
  return list.release();
}

void TQXEventObj::PopEventParams(TQXParamList* List) {
  TQXEventParamStack& s = ParamStack();
  if (s.Entries.empty()) throw Exception("QX Event Stack Already Empty!");
  // Looks for this very list from the top down, so events that end out of order remove their own
  // entry and not simply the last. Entries with Args are skipped because ~TQXEventArgs removes
  // those. A list that is not found changes nothing.
  for (size_t i = s.Entries.size(); i-- > 0;)
    if (s.Entries[i].List == List && !s.Entries[i].Args) {
      s.Entries.erase(s.Entries.begin() + long(i));
      s.Give(List);
      return;
    }
}

// ---- TQXEventArgs --------------------------------------------------------------

TQXEventArgs::TQXEventArgs(TQXEventObj* Obj, std::span<const int32_t> Types, std::span<const Variant> Values,
                           int32_t ResultType)
    : FTypes(Types), FValues(Values), FResultType(ResultType) {
  if (Types.size() != Values.size()) throw Exception("Internal Event Parameter Assign Error!");
  // Pushes the entry without a list. TopList or List() makes one when it is first needed, so an
  // event whose text never asks for its arguments does without.
  ParamStack().Entries.emplace_back(Obj->Component(), nullptr, this);
}

TQXEventArgs::~TQXEventArgs() {
  TQXEventParamStack& s = ParamStack();
  TQXEventParamStack::TEntry* e = s.FindArgs(this);
  if (!e) return;
  // Read before the erase, which invalidates e. The pointer difference below turns e back into an
  // index, and Give copes with a list that was never made.
  TQXParamList* list = e->List;
  s.Entries.erase(s.Entries.begin() + (e - s.Entries.data()));
  s.Give(list);
}

TQXParamList& TQXEventArgs::List() {
  TQXEventParamStack& s = ParamStack();
  TQXEventParamStack::TEntry* e = s.FindArgs(this);
  if (!e) throw Exception("QX Event Stack Already Empty!");
  // The first call fills the list and stores it in the entry. Later calls return the same list, so
  // values set through SetEventParam are still there when the code that fired the event reads it.
  if (!e->List) {
    std::unique_ptr<TQXParamList> list = s.Take();
    FillEventList(*list, FTypes, FValues, FResultType);
    // Filling pushes nothing: e still stands.
    e->List = list.release();
  }
  return *e->List;
}

// ---- TQXCompEventObj ---------------------------------------------------------

TQXCompEventObj::TQXCompEventObj(TComponent* Component) : TQXEventObj(Component) { FillEventNames(); }

TQXCompEventObj::~TQXCompEventObj() {
  // HookEvents can throw, and an exception leaving a destructor would end the program.
  try {
    HookEvents(false);
  } catch (...) {}
}

void TQXCompEventObj::GetEventNames(const std::function<void(const std::string&)>& Add) {
  if (!FComponent) return;
  // Keeps just the properties that HookEvents can handle, as it throws for one without a getter or
  // a setter.
  for (PPropInfo p : GetPropList(FComponent->ClassType(), tkMethods))
    if (p->HasGetter && p->HasSetter) Add(p->Name);
}

// With On, each event gets the handler that GetEventHandler supplies; otherwise, or when there is
// none, it is assigned an empty method. A throw partway leaves the events before it already
// changed.
void TQXCompEventObj::HookEvents(bool On) {
  if (!FComponent) return;
  for (int i = 0; i < EventNames()->Count(); ++i) {
    const std::string name = EventNames()->Get(i);
    PPropInfo p = GetPropInfo(FComponent, name);
    if (!p || p->Kind() != tkMethod) throw Exception(Fmt("No such a event: %s", name));
    if (!p->HasSetter) throw Exception(Fmt("The event: %s is read-only!", name));
    if (!p->HasGetter) throw Exception(Fmt("The event: %s is write-only!", name));
    TMethod code{};
    // Resets code as well when GetEventHandler returns false, so nothing it may have written is
    // assigned.
    if (!(On && GetEventHandler(name, code))) code = TMethod{};
    p->SetMethod(FComponent, code);
  }
}

// ---- Registry ------------------------------------------------------------------

void RegisterEventObjClass(TClass ComponentClass, TEventObjFactory Factory) {
  if (gFinalizing) return;
  // Compares the exact class: a descendant of a registered class may be registered too, and then
  // takes precedence in FindEventObjClass.
  for (const auto& [c, f] : EventRegistry())
    if (c == ComponentClass) throw Exception(Fmt("Duplicate register component class: %s", c->ClassName()));
  EventRegistry().emplace_back(ComponentClass, Factory);
  // Bindings that were loaded before this class was known can now be applied in the holders of all
  // forms.
  if (gManager)
    for (TQXEventObjForm* h : gManager->Holders) h->ApplyWaiting();
}

bool HasEventObjClass(TClass ComponentClass) {
  // Uses the same ancestor walk as FindEventObjClass but answers false instead of throwing, so
  // Apply can ask first.
  for (TClass c = ComponentClass; c; c = c->ClassParent())
    for (const auto& [k, f] : EventRegistry())
      if (k == c) return true;
  return false;
}

void UnregisterEventObjClass(TClass ComponentClass) {
  // Event objects already made with this factory remain in use.
  std::erase_if(EventRegistry(), [&](const auto& p) { return p.first == ComponentClass; });
}

TEventObjFactory FindEventObjClass(TClass ComponentClass) {
  // The nearest registered ancestor wins. If C derives from B and B from A, with A and B
  // registered, C gets the factory of B.
  for (TClass c = ComponentClass; c; c = c->ClassParent())
    for (const auto& [k, f] : EventRegistry())
      if (k == c) return f;
  throw Exception(Fmt("No registed event class for class: %s", ComponentClass ? ComponentClass->ClassName() : ""));
}

// ---- Bindings ------------------------------------------------------------------

TQXEventObj* FindEventObj(TComponent* Component) {
  // A pure lookup: it creates no manager, holder or event object, so reading a text leaves nothing
  // behind.
  TNewRootForm* form = BindingForm(Component);
  if (!form || !gManager) return nullptr;
  TQXEventObjForm* h = gManager->Find(form);
  return h ? h->Find(Component) : nullptr;
}

std::string GetEventText(TComponent* Component, const std::string& Event) {
  const std::string name = Trim(Event);
  if (name.empty()) return "";
  TQXEventObj* o = FindEventObj(Component);
  if (!o) return "";
  // An event the object does not know gives the same empty result as one without a binding.
  const int at = o->IndexOfEvent(name);
  return at < 0 ? std::string() : o->EventTexts()->Get(at);
}

void SetEventText(TComponent* Component, const std::string& Event, const std::string& Text) {
  const std::string name = Trim(Event);
  const std::string text = Trim(Text);
  TNewRootForm* form = BindingForm(Component);
  if (name.empty() || !form) return;
  // Clearing a text must not create a manager, and below not a holder either, since there is no
  // binding to remove without them.
  TQXEventObjMan* man = text.empty() ? gManager : GetEventObjMan();
  if (!man) return;
  TQXEventObjForm* h = man->Find(form);
  if (!h) {
    if (text.empty()) return;
    h = man->Make(form);
  }
  // Once the form has a holder, even an empty text goes through FindOrMake. An unregistered
  // component class or an unknown event therefore throws here, before the designer is told of a
  // change.
  h->FindOrMake(Component)->SetEventBinding(name, text, true);
  if (IDesignerHook* d = form->Designer()) d->Modified();
}

void ApplyPendingBindings(TComponent* Form) {
  auto* form = dynamic_cast<TNewRootForm*>(Form);
  if (!form || !gManager) return;
  TQXEventObjForm* h = gManager->Find(form);
  // The key uses the upper-case store name, exactly as LoadEventSection builds it, so the case of
  // the name does not matter.
  auto unclaimed = gManager->Unclaimed.find({UpperCase(form->StoreName()), form->Kind()});
  if (unclaimed != gManager->Unclaimed.end()) {
    if (!h) h = gManager->Make(form);
    for (TQXEventObj* o : unclaimed->second) h->Pending.push_back(o);
    gManager->Unclaimed.erase(unclaimed);
  }
  if (!h) return;
  // Taken out of the holder first, so the loop works on its own list and each binding ends up
  // either deleted or in Waiting.
  std::vector<TQXEventObj*> pending = std::move(h->Pending);
  h->Pending.clear();
  for (TQXEventObj* p : pending) {
    if (h->Apply(p))
      delete p;
    else
      h->Waiting.push_back(p);
  }
}

void SaveComponentEvents(TComponent* Component, TStream* Stream) {
  TQXEventObj* o = FindEventObj(Component);
  if (!o) {
    // A count of zero is a complete block: LoadComponentEvents reads it as no bindings.
    StreamWriteInteger(Stream, 0);
    return;
  }
  WriteBindingBlock(o, Stream);
}

void LoadComponentEvents(TComponent* Component, TStream* Stream) {
  std::unique_ptr<TQXEventObj> read(TQXEventObj::CreateByName(Component ? Component->Name() : ""));
  // The whole block is read before anything is bound, so the stream stands behind it even if
  // SetEventText throws.
  ReadBindingBlock(read.get(), Stream);
  for (int i = 0; i < read->EventNames()->Count(); ++i)
    SetEventText(Component, read->EventNames()->Get(i), read->EventTexts()->Get(i));
}

void SaveEventSection(TComponent* Form, TStream* Stream) {
  // Starts from an empty section. Returning without writing leaves it at size 0, which
  // LoadEventSection reads as no bindings.
  Stream->SetSize(0);
  Stream->SetPosition(0);
  TQXEventObjForm* h = gManager ? gManager->Find(Form) : nullptr;
  if (!h) return;
  // Waiting bindings are saved too, or opening and saving a form while a class is unregistered
  // would lose them. Those whose component no longer exists are left out.
  std::vector<TQXEventObj*> waiting;
  for (TQXEventObj* w : h->Waiting)
    if (h->TargetOf(w)) waiting.push_back(w);
  // The count precedes the blocks, so the filters here and in the writing loops must agree. Three
  // bound components, one of them unnamed, plus one waiting binding give a count of 3.
  int32_t count = int32_t(waiting.size());
  for (TComponent* c : h->Components)
    if (!c->Name().empty()) ++count;
  if (count == 0) return;
  StreamWriteInteger(Stream, count);
  for (size_t i = 0; i < h->Components.size(); ++i) {
    if (h->Components[i]->Name().empty()) continue;
    StreamWriteString(Stream, h->Components[i]->Name());
    WriteBindingBlock(h->EventObjs[i], Stream);
  }
  for (TQXEventObj* w : waiting) {
    StreamWriteString(Stream, w->ComponentName());
    WriteBindingBlock(w, Stream);
  }
}

void LoadEventSection(const std::string& StoreName, char Kind, TStream* Stream) {
  Stream->SetPosition(0);
  TQXEventObjMan* man = GetEventObjMan();
  if (!man) return;
  TQXEventObjForm* h = nullptr;
  // Store name and kind together identify a form, as forms of different kinds may share a name.
  for (TQXEventObjForm* x : man->Holders) {
    auto* f = dynamic_cast<TNewRootForm*>(x->Form());
    if (f && SameText(f->StoreName(), StoreName) && f->Kind() == Kind) h = x;
  }
  // An open form of that name without bindings yet gets its holder now.
  for (int i = 0; !h && Screen && i < Screen->CustomFormCount(); ++i) {
    auto* f = dynamic_cast<TNewRootForm*>(Screen->CustomForms(i));
    if (f && SameText(f->StoreName(), StoreName) && f->Kind() == Kind) h = man->Make(f);
  }
  std::vector<TQXEventObj*> fresh;
  if (h) {
    // The section replaces what the form had, whether applied, pending or waiting.
    h->FreeObjects();
    h->FreePending();
    h->FreeWaiting();
  }
  try {
    const int32_t count = Stream->Size() == 0 ? 0 : StreamReadInteger(Stream);
    for (int32_t i = 0; i < count; ++i) {
      // The unique_ptr holds the object while its block is read. Once it is in fresh, the handler
      // below frees it on failure.
      std::unique_ptr<TQXEventObj> o(TQXEventObj::CreateByName(StreamReadString(Stream)));
      ReadBindingBlock(o.get(), Stream);
      fresh.push_back(o.release());
    }
  } catch (...) {
    for (TQXEventObj* o : fresh) delete o;
    throw;
  }
  // A record read while its form is being made waits for the form's open.
  if (h) {
    h->Pending = std::move(fresh);
    return;
  }
  auto& slot = man->Unclaimed[{UpperCase(StoreName), Kind}];
  // A later record for the same form replaces an earlier one that no form has claimed.
  for (TQXEventObj* o : slot) delete o;
  slot = std::move(fresh);
}

// ---- Parameter stack -----------------------------------------------------------

void GetEventParam(int32_t Index, TParameterStore& Buffer) {
  TQXEventParamStack& s = ParamStack();
  // The result index asks for the sender of the innermost event, and gives a null pointer when no
  // event is running. The other indexes need a running event and throw without one.
  if (Index == kResultIndex) {
    Buffer.PutPointer('p', s.Entries.empty() ? nullptr : ObjectReference(s.Entries.back().Sender));
    return;
  }
  if (s.Entries.empty()) throw Exception("QX Event Stack Already Empty!");
  TopList()->PutParamToStore(Index, Buffer);
}

bool SetEventParam(int32_t Index, char Letter, const void* Address) {
  TQXEventParamStack& s = ParamStack();
  if (s.Entries.empty()) throw Exception("QX Event Stack Already Empty!");
  TQXParamList* top = TopList();
  // Only a by-reference parameter can be written. The value lands in the list on top of the stack,
  // so it affects the innermost event alone.
  if (!top->IsByRef(Index)) throw Exception("This event parameter can't be set value!");
  top->SetFromEngine(Index, Letter, Address);
  return true;
}

int EventParamDepth() { return int(ParamStack().Entries.size()); }

void FreeEventObjects() {
  TQXEventObjMan* man = gManager;
  // Cleared before the deletion, so code that runs while the objects are destroyed finds no
  // manager and no half-deleted holder.
  gManager = nullptr;
  if (man) {
    // The manager's destructor frees holders but not these unclaimed bindings, so they are freed
    // here first.
    for (auto& [key, list] : man->Unclaimed)
      for (TQXEventObj* o : list) delete o;
    man->Unclaimed.clear();
    delete man;
  }
}

} // namespace qxhost
