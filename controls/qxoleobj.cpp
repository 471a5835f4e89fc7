// The automation object, its members for the command language, the name
// dialog and the two design-time editors.
#include "controls/qxoleobj.h"

#include <algorithm>
#include <cmath>

#include "forms/qxforms.h"
#include "host/marshal.h"
#include "host/qxmethods.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"

namespace qxcontrols {

using namespace qxdispatch;

namespace {

[[noreturn]] void NotActive() { throw Exception("OLEObject Not Active!"); }

void RefreshInspector(TComponent* C) {
  if (!C->ComponentState().Contains(csDesigning)) return;
  if (const auto& refresh = qxfw::SystemHooks().InspectorRefresh) refresh(true);
}

} // namespace

// ---- TQXOleObject ----------------------------------------------------------------------------------

TQXOleObject::TQXOleObject(TComponent* AOwner)
    : TComponent(AOwner), FBeforeDestroy(std::make_unique<qxhost::TQXMacroObject>(this)) {
  if (auto* parent = dynamic_cast<TQXOleObject*>(AOwner)) {
    parent->FSubObjects.push_back(this);
    FParentObject = parent;
  } else if (auto* form = dynamic_cast<qxforms::TQXCustomForm*>(AOwner)) {
    form->AddOleListener(this);
  }
}

TQXOleObject::TQXOleObject(TComponent* AOwner, TChildTag) : TComponent(AOwner), FIsChild(true) {}

TQXOleObject* TQXOleObject::CreateForDispatch(TQXOleObject* Parent, TDispatchRef Dispatch) {
  auto* child = new TQXOleObject(Parent, TChildTag{});
  child->FDispatch = std::move(Dispatch);
  return child;
}

TQXOleObject::~TQXOleObject() {
  try {
    SetActive(false);
  } catch (...) {
    if (Application) Application->HandleException(this);
  }
  while (!FSubObjects.empty()) FSubObjects.back()->Free();
  if (FParentObject) FParentObject->Dropped(this);
}

void TQXOleObject::Dropped(TQXOleObject* Sub) { std::erase(FSubObjects, Sub); }

void TQXOleObject::SetBeforeDestroy(qxhost::TQXMacroObject* V) {
  if (FBeforeDestroy && V && V->GetSource() != FBeforeDestroy->GetSource()) FBeforeDestroy->SetSource(V->GetSource());
}

void TQXOleObject::SetOLEName(const std::string& V) {
  if (SameText(Trim(V), Trim(FOLEName))) return;
  if (FActive) {
    SetActive(false);
    RefreshInspector(this);
  }
  FOLEName = V;
}

void TQXOleObject::SetActive(bool V) {
  if (ComponentState().Contains(csLoading)) {
    FLoadedActive = V;
    return;
  }
  if (V == FActive) return;
  if (!V) {
    Deactivate();
    return;
  }
  FActive = true;
  if (Trim(FOLEName).empty()) {
    FActive = false;
    throw Exception("No OLE Name!");
  }
  try {
    FDispatch = CreateOleObject(FOLEName);
  } catch (const Exception&) {
    FActive = false;
    RefreshInspector(this);
    FDispatch.reset();
    throw Exception("Incorrect OLEName!");
  }
}

void TQXOleObject::Deactivate() {
  FActive = false;
  while (!FSubObjects.empty()) FSubObjects.back()->Free();
  if (FBeforeDestroy && !FBeforeDestroy->GetSource().empty()) FBeforeDestroy->Execute();
  FDispatch.reset();
}

void TQXOleObject::Loaded() {
  TComponent::Loaded();
  if (!FLoadedActive) return;
  try {
    SetActive(true);
  } catch (...) {
    if (Application)
      Application->HandleException(this);
    else
      throw;
  }
}

void TQXOleObject::StateChangeMessage(TMessage& Message) {
  if (Message.Msg == qxforms::WM_QXFORMCLOSING) SetActive(false);
}

Variant TQXOleObject::GetPropertyByName(const std::string& Name) {
  if (!FDispatch) return Variant();
  TDispId id = DISPID_UNKNOWN;
  if (!FDispatch->GetIDOfName(Name, id)) throw EOleException("Unknown name.", DISP_E_UNKNOWNNAME, "");
  return FDispatch->Invoke(id, DISPATCH_PROPERTYGET, {});
}

void TQXOleObject::SetPropertyByName(const std::string& Name, const Variant& Value) {
  if (!FDispatch) return;
  TDispId id = DISPID_UNKNOWN;
  if (!FDispatch->GetIDOfName(Name, id)) throw EOleException("Unknown name.", DISP_E_UNKNOWNNAME, "");
  FDispatch->Invoke(id, Value.VarType() == varDispatch ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, {Value});
}

void TQXOleObject::CallFunction(const std::string& Name, uint16_t Flags, Variant& Result, const Variant& Args,
                                bool TestOnly) {
  if (!FDispatch) {
    Result = Variant();
    NotActive();
  }
  try {
    TDispId id = DISPID_UNKNOWN;
    const bool known = FDispatch->GetIDOfName(Name, id);
    if (TestOnly) {
      Result = Variant(known);
      return;
    }
    if (!known) throw Exception("Function Found Failure!");
    Result = FDispatch->Invoke(id, Flags, ArgumentList(Args));
  } catch (...) {
    Result = Variant();
    throw;
  }
}

void TQXOleObject::CallMethod(const std::string& Name, uint16_t Flags, const Variant& Args, bool TestOnly) {
  Variant ignored;
  CallFunction(Name, Flags, ignored, Args, TestOnly);
}

bool TQXOleObject::WrapDispatchResult(Variant& Value) {
  TDispatchRef d = VariantDispatch(Value);
  if (!d) return false;
  Value = qxhost::ObjectVariant(CreateForDispatch(this, std::move(d)));
  return true;
}

void TQXOleObject::UnwrapObjectValue(Variant& Value) {
  const uint16_t t = Value.VarType();
  if ((t != varInteger && t != varInt64) || Value.AsInt64() == 0) return;
  TObject* o = qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(Value.AsInt64())));
  if (!o) return;
  auto* ole = dynamic_cast<TQXOleObject*>(o);
  if (!ole) throw Exception("Assign value not support!");
  if (!ole->FDispatch) NotActive();
  Value = DispatchVariant(ole->FDispatch);
}

namespace {

// What the language calls on the object: the four fixed methods, and every
// other name the server's object knows, called, read or written.
class TQXOleObjectMethodObj : public qxhost::TQXMethodObj {
 public:
  bool IsDynamic() const override { return true; }
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    using qxhost::mkMethod;
    Entry({mkMethod, "ExecProc", 0, {8}, 0, 1, -2});
    Entry({mkMethod, "ExecFunc", 1, {8}, 12, 1, -2});
    Entry({mkMethod, "ReadProp", 2, {8}, 12, 1, -2});
    Entry({mkMethod, "WriteProp", 3, {8, 12}, 0, 1, -2});
  }
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    auto* ole = static_cast<TQXOleObject*>(Object);
    if (Setting) return false;
    const int declared = Id == 3 ? 2 : 1;
    const Variant args = L.Count() > declared ? L.GetValue(declared) : Variant();
    const std::string name = L.GetValue(0).AsString();
    Variant result;
    switch (Id) {
      case 0: ole->CallMethod(name, DISPATCH_METHOD, args, false); return true;
      case 1: ole->CallFunction(name, DISPATCH_METHOD, result, args, false); break;
      case 2: result = ole->GetPropertyByName(name); break;
      case 3: ole->SetPropertyByName(name, LanguageValue(L.GetTypeLetter(1), L.GetValue(1))); return true;
      default: return false;
    }
    SetResult(ole, L, result);
    return true;
  }
  bool FindDynamic(TObject* Object, const std::string& Name, uint8_t) const override {
    Variant known;
    static_cast<TQXOleObject*>(Object)->CallFunction(Name, DISPATCH_METHOD, known, Variant(), true);
    return known.AsBoolean();
  }
  bool CallDynamic(TObject* Object, const std::string& Name, qxhost::TQXParamList& L, uint8_t Kind,
                   bool Setting) const override {
    auto* ole = static_cast<TQXOleObject*>(Object);
    Variant result;
    if (Kind == qxhost::mkMethod) {
      const Variant args = L.Count() > 0 ? L.GetValue(0) : Variant();
      if (L.GetParamType(qxhost::kResultIndex) == 0) {
        ole->CallMethod(Name, DISPATCH_METHOD, args, false);
        return true;
      }
      ole->CallFunction(Name, DISPATCH_METHOD, result, args, false);
    } else if (Setting) {
      Variant value = L.GetValue(qxhost::kAssignIndex);
      TQXOleObject::UnwrapObjectValue(value);
      ole->SetPropertyByName(Name, value);
      return true;
    } else {
      result = ole->GetPropertyByName(Name);
    }
    SetResult(ole, L, result);
    return true;
  }

 private:
  static void SetResult(TQXOleObject* Ole, qxhost::TQXParamList& L, Variant Result) {
    const bool object = Ole->WrapDispatchResult(Result);
    L.SetValue(qxhost::kResultIndex, Result);
    if (object) L.SetResultIsObject(true);
  }
  // The engine's value of a cell declared "any" (its address), by its type
  // letter: a text as an OLE string, a number as an integer when it has no
  // fraction, else as a double.
  static Variant LanguageValue(char Letter, const Variant& Address) {
    const void* at = reinterpret_cast<const void*>(intptr_t(Address.AsInt64()));
    Variant v = qxhost::EngineValueToVariant(Letter, at);
    if (v.VarType() == varString) return Variant::FromOleStr(v.AsString());
    if (v.VarType() == varDouble) {
      const double d = v.AsDouble();
      if (std::trunc(d) == d && std::fabs(d) <= 2147483647.0) return Variant(int(d));
    }
    return v;
  }
};
const TQXOleObjectMethodObj gOleObjectMethods;
[[maybe_unused]] const bool kOleObjectMethods =
    (qxhost::RegisterMethodObjClass(TQXOleObject::StaticClass(), &gOleObjectMethods), true);

} // namespace

QX_BEGIN_CLASS(TQXOleObject, "QXOleObj")
b.Property("OLEName", &TQXOleObject::OLEName, &TQXOleObject::SetOLEName);
b.Property("Active", &TQXOleObject::Active, &TQXOleObject::SetActive).Default(false);
b.Property("BeforeDestroy", &TQXOleObject::BeforeDestroy, &TQXOleObject::SetBeforeDestroy)
    .Stored(&TQXOleObject::IsBeforeDestroyStored);
QX_END_CLASS(TQXOleObject)

// ---- The name dialog -------------------------------------------------------------------------------

namespace {

constexpr int kSection = 192;

void NameDialogRows(const qxfw::TAddMessageRow& add) {
  add(0, "capOk", "Ok");
  add(1, "capCancel", "Cancel");
  add(2, "capOleNameDlg", "Please select an OleName");
}
const qxfw::TMessageSectionRegistrar regNameDialog("QXOleNameDlg", kSection, NameDialogRows);

} // namespace

TQXOleNameForm::TQXOleNameForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("QXOleNameForm");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(300);
  ListBox1 = new TListBox(this);
  ListBox1->SetName("ListBox1");
  ListBox1->SetParent(this);
  ListBox1->SetBounds(15, 15, 270, 220);
  ListBox1->OnClick = TNotifyEvent::Bind<&TQXOleNameForm::ListBox1Click>(this);
  ListBox1->OnDblClick = TNotifyEvent::Bind<&TQXOleNameForm::ListBox1DblClick>(this);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetDefault(true);
  BitBtn1->SetParent(this);
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetName("BitBtn2");
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCancel(true);
  BitBtn2->SetParent(this);
  FormCreate();
}

void TQXOleNameForm::FormCreate() {
  SetCaption(qxfw::MsgText(kSection, 2));
  BitBtn1->SetCaption(qxfw::MsgText(kSection, 0));
  BitBtn2->SetCaption(qxfw::MsgText(kSection, 1));
  TControl* list[] = {ListBox1};
  qxfw::SpreadHorizontally(list, ClientWidth());
  TControl* buttons[] = {BitBtn1, BitBtn2};
  qxfw::SameSizeButtons(buttons);
  const int top = ListBox1->Top() + ListBox1->Height() + 15;
  for (TControl* b : buttons) b->SetTop(top);
  qxfw::SpreadHorizontally(buttons, ClientWidth());
  SetClientHeight(top + BitBtn1->Height() + 15);
  FOleName.clear();
  ListBox1->SetSorted(true);
  for (const std::string& name : AutomationServerNames()) ListBox1->Items()->Add(name);
}

void TQXOleNameForm::ListBox1Click(TObject*) {
  const int i = ListBox1->ItemIndex();
  if (i >= 0) FOleName = ListBox1->Items()->Strings(i);
}

void TQXOleNameForm::ListBox1DblClick(TObject* Sender) {
  ListBox1Click(Sender);
  if (!FOleName.empty()) SetModalResult(mrOk);
}

QX_BEGIN_CLASS(TQXOleNameForm, "OleNaDlg")
QX_END_CLASS(TQXOleNameForm)

bool ChooseOleName(std::string& Name) {
  auto* dialog = new TQXOleNameForm(Application);
  bool ok = false;
  try {
    ok = dialog->ShowModal() == mrOk;
    if (ok) Name = dialog->OleName();
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
  return ok;
}

// ---- The editors -----------------------------------------------------------------------------------

TPropertyAttributes TQXOleNameEditor::GetAttributes() const { return {paDialog, paSortList, paRevertable}; }

void TQXOleNameEditor::Edit() {
  std::string name;
  if (ChooseOleName(name)) SetValue(name);
}

void TQXOleObjEditor::Edit() {
  auto* ole = dynamic_cast<TQXOleObject*>(Component());
  std::string name;
  if (!ole || !ChooseOleName(name)) return;
  ole->SetOLEName(name);
  RefreshInspector(ole);
}

namespace {

struct TOleEditorRegistrar {
  TOleEditorRegistrar() {
    RegisterComponentEditor<TQXOleObjEditor>(TQXOleObject::StaticClass());
    RegisterPropertyEditor(
        TypeInfo<std::string>(), "TQXOleObject", "OleName",
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TQXOleNameEditor>(Count, Parent); });
  }
} oleEditorRegistrar;

} // namespace

} // namespace qxcontrols
