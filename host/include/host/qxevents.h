// Event objects: the language texts bound to the events of a designed form and
// its components, hooked into the components' event properties so that a
// fired event runs its text; the "Event Data" form record section; and the
// stack of the running events' parameters that the engine reads and writes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/qxmacobj.h"
#include "host/qxmethods.h"
#include "rtl/classes.h"
#include "rtl/typinfo.h"

namespace qxhost {

class TQXEventObj : public TObject {
  QX_CLASS(TQXEventObj, TObject)
  // Bindings of Component (its event names filled by GetEventNames).
  explicit TQXEventObj(TComponent* Component);
  // Bindings read ahead for a component known only by name.
  static TQXEventObj* CreateByName(const std::string& ComponentName);
  ~TQXEventObj() override;

  virtual void GetEventNames(const std::function<void(const std::string&)>& Add) {}
  // Clears both lists, asks GetEventNames, sorts the names, one empty text each.
  void FillEventNames();

  TComponent* Component() const { return FComponent; }
  const std::string& ComponentName() const { return FComponentName; }
  TStringList* EventNames() const { return FEventNames; }
  TStringList* EventTexts() const { return FEventTexts; }
  int IndexOfEvent(const std::string& Name) const;
  // MustExist raises "No such a event: %s" for a name the object lacks.
  void SetEventBinding(const std::string& Name, const std::string& Text, bool MustExist);

  // The handler of the event Name passes Key, a name with static storage equal to Name
  // (its own constant), to DoEvent: the event is found by that pointer from now on,
  // until the names change.
  void NoteEventKey(const std::string& Name, const char* Key);
  // Runs the text bound to the event (in run state only). The event is found by its key
  // first, else by name; the text keeps its compiled form between runs until a text or a
  // name changes.
  void DoEvent(const char* Name);
  void DoEvent(const std::string& Name) { DoEvent(Name.c_str()); }
  // The event's arguments onto the parameter stack with the component as sender.
  TQXParamList* PushEventParams(std::span<const int32_t> Types, std::span<const Variant> Values, int32_t ResultType);
  TQXParamList* PushEventParams(const std::vector<int32_t>& Types, const std::vector<Variant>& Values,
                                int32_t ResultType) {
    return PushEventParams(std::span<const int32_t>(Types), std::span<const Variant>(Values), ResultType);
  }
  void PopEventParams(TQXParamList* List);

 protected:
  TComponent* FComponent = nullptr;

 private:
  TQXEventObj(const std::string& ComponentName, bool);
  int FindEvent(const char* Name) const;
  void RunEvent(int Index);
  void NamesChanged(TObject*);
  void TextsChanged(TObject*);
  std::string FComponentName;
  TStringList* FEventNames;
  TStringList* FEventTexts;
  std::string FFormName;
  // Keys noted by the hooked handlers, with the events' positions.
  std::vector<std::pair<const char*, int>> FKeys;
  mutable size_t FLastKey = 0;
  // The texts as they run, by position, made on an event's first run.
  std::vector<std::unique_ptr<TQXRunText>> FRuns;
};

// The arguments of a fired event on the parameter stack for as long as the object lives
// (the handler's frame), made into their list as PushEventParams makes it (with its
// checks) only when the running text first reads or sets a parameter or the handler asks
// for the list (to copy values back). Types and Values must outlive the object.
class TQXEventArgs {
 public:
  TQXEventArgs(TQXEventObj* Obj, std::span<const int32_t> Types, std::span<const Variant> Values,
               int32_t ResultType);
  ~TQXEventArgs();
  TQXEventArgs(const TQXEventArgs&) = delete;
  TQXEventArgs& operator=(const TQXEventArgs&) = delete;
  TQXParamList& List();

 private:
  std::span<const int32_t> FTypes;
  std::span<const Variant> FValues;
  int32_t FResultType;
};

// The base of the family's event objects: every published event property
// with both accessors is bound, and hooked to the handler GetEventHandler
// answers (or cleared) for as long as the object lives.
class TQXCompEventObj : public TQXEventObj {
  QX_CLASS(TQXCompEventObj, TQXEventObj)
  explicit TQXCompEventObj(TComponent* Component);
  ~TQXCompEventObj() override;
  void GetEventNames(const std::function<void(const std::string&)>& Add) override;
  // The handler of the event Name (names compared ignoring case).
  virtual bool GetEventHandler(const std::string& Name, TMethod& Code) { return false; }
  // Sets (On) or clears (off) the component's event properties.
  void HookEvents(bool On);
};

// How an event-object class is made for a component (construction, then hooking).
using TEventObjFactory = TQXCompEventObj* (*)(TComponent* Component);
template <class T>
TQXCompEventObj* MakeEventObj(TComponent* Component) {
  T* o = new T(Component);
  try {
    o->HookEvents(true);
  } catch (...) {
    delete o;
    throw;
  }
  return o;
}

// Raises "Duplicate register component class: %s" for a class registered before.
void RegisterEventObjClass(TClass ComponentClass, TEventObjFactory Factory);
void UnregisterEventObjClass(TClass ComponentClass);
// Walks the class and its parents; raises "No registed event class for class: %s".
TEventObjFactory FindEventObjClass(TClass ComponentClass);
// Whether the class or one of its parents has an event class.
bool HasEventObjClass(TClass ComponentClass);

// Bindings of the components of designed forms.
std::string GetEventText(TComponent* Component, const std::string& Event);
void SetEventText(TComponent* Component, const std::string& Event, const std::string& Text);
// The event object of a component of a designed form (nil when none is bound).
TQXEventObj* FindEventObj(TComponent* Component);
// The pending bindings read with the form's record, applied once its components exist.
void ApplyPendingBindings(TComponent* Form);
// The binding block of one component (copy and paste).
void SaveComponentEvents(TComponent* Component, TStream* Stream);
void LoadComponentEvents(TComponent* Component, TStream* Stream);
// The "Event Data" section of a form record.
void SaveEventSection(TComponent* Form, TStream* Stream);
void LoadEventSection(const std::string& StoreName, char Kind, TStream* Stream);

// The running events' parameters. Index -1024 reads the sender ('p');
// other indexes read the top list's parameter with exact letters.
void GetEventParam(int32_t Index, TParameterStore& Buffer);
// Only a parameter pushed by reference can be set.
bool SetEventParam(int32_t Index, char Letter, const void* Address);
// Number of lists on the stack.
int EventParamDepth();

// Frees the manager and every holder (program end, tests).
void FreeEventObjects();

} // namespace qxhost
