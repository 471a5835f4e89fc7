#include "qxfw/rtiform.h"

#include "rtl/sysutils.h"
#include "rtl/typinfo.h"

namespace qxfw {

QX_IMPLEMENT_CLASS(TMethodItem, "RTIForm")
QX_IMPLEMENT_CLASS(TRTIForm, "RTIForm")
QX_IMPLEMENT_CLASS(TRTIReader, "RTIForm")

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

} // namespace qxfw
