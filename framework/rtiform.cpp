#include "qxfw/rtiform.h"

#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "qxfw/rtarray.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TMethodItem, "RTIForm")
QX_IMPLEMENT_CLASS(TRTIForm, "RTIForm")
QX_IMPLEMENT_CLASS(TRTIReader, "RTIForm")
QX_IMPLEMENT_CLASS(TEventHandlerProc, "RTIForm")
QX_IMPLEMENT_CLASS(TRTParentForm, "RTIForm")

void ForEachEventProperty(TComponent* Component, bool Recurse, const TComponentFilter& Filter,
                          const TEventPropProc& Proc) {
  auto one = [&](TComponent* c) {
    if (Filter && !Filter(c)) return;
    for (PPropInfo p : GetPropList(c->ClassType(), tkMethods)) {
      try {
        Proc(c, p);
      } catch (...) {}
    }
  };
  if (!Component) return;
  one(Component);
  if (Recurse)
    for (int i = 0; i < Component->ComponentCount(); ++i) one(Component->Components(i));
}

TRTIForm::TRTIForm(TComponent* AOwner) : TForm(AOwner, 0), FMethodItems(new TList) {}

TRTIForm::~TRTIForm() {
  for (int i = 0; i < FMethodItems->Count(); ++i) MethodItems(i)->Free();
  delete FMethodItems;
}

TMethodItem* TRTIForm::FindMethodItem(const std::string& Name) const {
  for (int i = 0; i < FMethodItems->Count(); ++i)
    if (SameText(MethodItems(i)->Name, Name)) return MethodItems(i);
  return nullptr;
}

TMethodItem* TRTIForm::FindItemFor(TComponent* Instance, const std::string& PropName) const {
  for (int i = 0; i < FMethodItems->Count(); ++i)
    if (MethodItems(i)->Component == Instance && MethodItems(i)->PropName == PropName) return MethodItems(i);
  return nullptr;
}

TMethodItem* TRTIForm::AddMethodItem(const std::string& Name) {
  auto* item = new TMethodItem;
  item->Name = Name.substr(0, 255);
  FMethodItems->Add(item);
  return item;
}

bool TRTIForm::IsMethodItem(const void* Code) const {
  return Code && FMethodItems->IndexOf(const_cast<void*>(Code)) >= 0;
}

void TRTIForm::BindEvents() {
  ForEachEventProperty(this, true, nullptr, [this](TComponent* c, PPropInfo p) {
    if (TMethodItem* item = FindItemFor(c, p->Name))
      SetMethodProp(c, p, TMethod{item, static_cast<void*>(static_cast<TObject*>(this))});
  });
}

void TRTIForm::UnbindEvents() {
  ForEachEventProperty(this, true, nullptr, [this](TComponent* c, PPropInfo p) {
    TMethod m = GetMethodProp(c, p);
    if (m.Data == static_cast<void*>(static_cast<TObject*>(this)) && IsMethodItem(m.Code)) {
      auto* item = static_cast<TMethodItem*>(m.Code);
      item->Form = this;
      item->Component = c;
      item->PropName = p->Name;
    }
    SetMethodProp(c, p, TMethod{});
  });
}

void TRTIForm::Loaded() {
  TForm::Loaded();
  UnbindEvents();
}

void TRTIForm::WriteToStream(TStream* Stream) {
  SetActiveControl(nullptr);
  BindEvents();
  try {
    TWriter w(Stream);
    w.OnFindMethodName = [this](TWriter*, const TMethod& M, std::string& Name) {
      if (M.Data == static_cast<void*>(static_cast<TObject*>(this)) && IsMethodItem(M.Code))
        Name = static_cast<TMethodItem*>(M.Code)->Name;
    };
    w.WriteDescendent(this, nullptr);
  } catch (...) {
    UnbindEvents();
    throw;
  }
  UnbindEvents();
}

void TRTIForm::ReadFromStream(TStream* Stream) {
  TRTIReader r(Stream);
  r.ReadRootComponent(this);
}

void TRTIForm::SetShowGrid(bool Value) {
  ShowGrid = Value;
  if (Designer()) Invalidate();
}

TRTIReader::TRTIReader(TStream* Stream, int BufferSize) : TReader(Stream, BufferSize) {
  OnFindMethod = [this](TReader*, const std::string& Name, void*& Address, bool& Error) {
    auto* form = dynamic_cast<TRTIForm*>(Root());
    if (!form) return;
    Address = form->AddMethodItem(Name);
    Error = false;
  };
  OnError = [this](TReader*, const std::string& Message, bool& Handled) { Handled = ReadError(Message); };
}

namespace {

// The kit's list of handler holders; what is left in it goes at program end.
struct THandlerList {
  TRTList* List = new TRTList;
  ~THandlerList() {
    TRTList* l = List;
    while (l->GetCount() > 0) {
      TObject* o = l->GetObject(l->GetCount() - 1);
      l->Delete(l->GetCount() - 1);
      delete o;
    }
    List = nullptr;
    delete l;
  }
};

THandlerList& Handlers() {
  static THandlerList H;
  return H;
}

} // namespace

TEventHandlerProc::TEventHandlerProc(TControl* AControl, const TMethod& AMethod) : Control(AControl), Method(AMethod) {
  Handlers().List->AddObject(this);
}

TEventHandlerProc::~TEventHandlerProc() {
  if (TRTList* l = Handlers().List) l->RemoveObject(this);
}

void EmptyEventHandler(void*, TObject*) {}

void CreateEventHandlerMethod(TControl* Control, const std::string&, const TMethod& Method, TMethod& Result) {
  auto* holder = new TEventHandlerProc(Control, Method);
  Result = TMethod{reinterpret_cast<void*>(&EmptyEventHandler), static_cast<void*>(static_cast<TObject*>(holder))};
}

TEventHandlerProc* EventHandlerOf(const TMethod& M) {
  if (M.Code != reinterpret_cast<void*>(&EmptyEventHandler) || !M.Data) return nullptr;
  TRTList* l = Handlers().List;
  auto* o = static_cast<TObject*>(M.Data);
  return l && l->IndexOfObject(o) >= 0 ? static_cast<TEventHandlerProc*>(o) : nullptr;
}

int EventHandlerCount() { return Handlers().List ? Handlers().List->GetCount() : 0; }

bool IsInheritedFormResource(TClass FormClass) {
  std::string image;
  if (!FormClass || !FindFormImage(FormClass->ClassName(), image)) return false;
  try {
    TStringStream s(image);
    SkipResourceHeader(&s);
    char head[5];
    if (s.Read(head, 5) != 5 || std::string(head, 4) != "TPF0") return false;
    const auto prefix = static_cast<uint8_t>(head[4]);
    return (prefix & 0xF0) == 0xF0 && (prefix & 0x01) != 0;
  } catch (const Exception&) { return false; }
}

TForm* FindFormOfClass(TClass FormClass, bool& Created) {
  Created = false;
  if (!IsInheritedFormResource(FormClass)) return nullptr;
  TClass parent = FormClass->ClassParent();
  if (!parent || parent == TForm::StaticClass() || !parent->InheritsFrom(TForm::StaticClass())) return nullptr;
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (TForm* f = Screen->Forms(i); f && SameText(f->ClassName(), parent->ClassName())) return f;
  std::string image;
  if (!FindFormImage(parent->ClassName(), image)) return nullptr;
  auto* form = new TRTParentForm(Application);
  try {
    // Handler names of the ancestor become method items, as in any designed form.
    TStringStream s(image);
    SkipResourceHeader(&s);
    TRTIReader r(&s);
    r.ReadRootComponent(form);
  } catch (...) {
    form->Free();
    throw;
  }
  Created = true;
  return form;
}

} // namespace qxfw
