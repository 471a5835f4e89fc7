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
