// The automation object: a non-visual component that drives an automation
// server (a service on the session bus, named by OLEName) from the command
// language. It holds the server's object while Active, runs BeforeDestroy
// before it lets it go, and reaches the object's members by name; an object
// that comes back from a call becomes a child automation object. The name
// dialog lists the servers a program may name, and the two editors open it.
#pragma once

#include <memory>
#include <string>

#include "design/compedit.h"
#include "design/propedit.h"
#include "dispatch/dispatch.h"
#include "host/qxmacobj.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "rtl/variants.h"
#include "ui/forms.h"

class TListBox;
class TBitBtn;

namespace qxcontrols {

class TQXOleObject : public TComponent, public qxfw::IStateChangeListener {
  QX_CLASS(TQXOleObject, TComponent)
  // Joins an owning automation object's sub-objects, or the OLE objects of an
  // owning designed form (which deactivates it when it is destroyed).
  explicit TQXOleObject(TComponent* AOwner);
  // A child for an object a call returned: owned (and freed) by Parent, holding
  // Dispatch; no sub-objects, no BeforeDestroy, Active reads False while its
  // members answer.
  static TQXOleObject* CreateForDispatch(TQXOleObject* Parent, qxdispatch::TDispatchRef Dispatch);
  ~TQXOleObject() override;

  const std::string& OLEName() const { return FOLEName; }
  // A name equal to the current one when both are trimmed, ignoring case,
  // changes nothing; another deactivates the object first. Kept untrimmed.
  void SetOLEName(const std::string& V);
  bool Active() const { return FActive; }
  // True: "No OLE Name!" without a name, "Incorrect OLEName!" when the server's
  // object cannot be had. False: the sub-objects freed last first, then
  // BeforeDestroy (Active already reads False), then the object let go. While
  // the form loads the value waits for Loaded.
  void SetActive(bool V);
  qxhost::TQXMacroObject* BeforeDestroy() const { return FBeforeDestroy.get(); }
  void SetBeforeDestroy(qxhost::TQXMacroObject* V);
  bool IsBeforeDestroyStored() const { return FBeforeDestroy && !FBeforeDestroy->GetSource().empty(); }

  const qxdispatch::TDispatchRef& Dispatch() const { return FDispatch; }
  bool IsChild() const { return FIsChild; }
  int SubObjectCount() const { return int(FSubObjects.size()); }

  // Late-bound access. Without an object, reads give an empty value and writes
  // do nothing; calls raise "OLEObject Not Active!". A name the object does not
  // know raises "Function Found Failure!" from a call (test mode answers whether
  // it is known); the server's failures raise its EOleException. Args is empty
  // (no arguments), one value, or a variant array in source order. Result is
  // empty after every failure.
  Variant GetPropertyByName(const std::string& Name);
  void SetPropertyByName(const std::string& Name, const Variant& Value);
  void CallMethod(const std::string& Name, uint16_t Flags, const Variant& Args, bool TestOnly);
  void CallFunction(const std::string& Name, uint16_t Flags, Variant& Result, const Variant& Args, bool TestOnly);
  // An object value becomes a child owned by this object, and Value its
  // reference for the language; true when that happened.
  bool WrapDispatchResult(Variant& Value);
  // A reference of an automation object becomes that object's server object;
  // a reference of any other object raises "Assign value not support!". Other
  // values stay.
  static void UnwrapObjectValue(Variant& Value);

  // The owning form's closing message deactivates the object.
  void StateChangeMessage(TMessage& Message) override;

 protected:
  void Loaded() override;

 private:
  struct TChildTag {};
  TQXOleObject(TComponent* AOwner, TChildTag);
  void Deactivate();
  void Dropped(TQXOleObject* Sub);

  bool FIsChild = false;
  std::vector<TQXOleObject*> FSubObjects;
  TQXOleObject* FParentObject = nullptr; // the object whose sub-object this is
  bool FLoadedActive = false;
  std::unique_ptr<qxhost::TQXMacroObject> FBeforeDestroy;
  qxdispatch::TDispatchRef FDispatch;
  std::string FOLEName;
  bool FActive = false;
};

// "Please select an OleName": the servers a program may name (section 192).
class TQXOleNameForm : public TForm {
  QX_CLASS(TQXOleNameForm, TForm)
  explicit TQXOleNameForm(TComponent* AOwner);
  TListBox* ListBox1 = nullptr;
  TBitBtn* BitBtn1 = nullptr;
  TBitBtn* BitBtn2 = nullptr;
  // The name chosen by a click in the list; empty until then.
  const std::string& OleName() const { return FOleName; }

 private:
  void FormCreate();
  void ListBox1Click(TObject* Sender);
  void ListBox1DblClick(TObject* Sender);
  std::string FOleName;
};

// Opens the dialog (owner the application); true and the chosen name on OK.
bool ChooseOleName(std::string& Name);

class TQXOleNameEditor : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

class TQXOleObjEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

} // namespace qxcontrols
