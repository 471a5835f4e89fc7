// Event binding of designed forms: the handlers of a designed application are
// named procedures of the command language, not methods of a class, so a
// designed form keeps one method item per bound event. Items stand in for
// the handlers while the form is written (the stream carries their names)
// and are made from the names while it is read; after loading no event
// property of a designed form refers to code.
#pragma once

#include <functional>
#include <string>

#include "rtl/filer.h"
#include "ui/forms.h"

namespace qxfw {

class TRTIForm;

class TMethodItem : public TObject {
  QX_CLASS(TMethodItem, TObject)
  TMethodItem() = default;
  std::string Name;
  TRTIForm* Form = nullptr;
  TComponent* Component = nullptr;
  std::string PropName;
};

class TRTIForm : public TForm {
  QX_CLASS(TRTIForm, TForm)
  explicit TRTIForm(TComponent* AOwner);
  ~TRTIForm() override;

  int MethodItemCount() const { return FMethodItems->Count(); }
  TMethodItem* MethodItems(int I) const { return static_cast<TMethodItem*>(FMethodItems->Get(I)); }
  // Case ignored.
  TMethodItem* FindMethodItem(const std::string& Name) const;
  // The first item bound to that component's property (name compared exactly).
  TMethodItem* FindItemFor(TComponent* Instance, const std::string& PropName) const;
  TMethodItem* AddMethodItem(const std::string& Name);
  bool IsMethodItem(const void* Code) const;
  // Puts the items behind their event properties, and takes them out again
  // recording each binding; every event property is nil afterwards.
  void BindEvents();
  void UnbindEvents();
  // The form's image with its events written by the names of their items.
  void WriteToStream(TStream* Stream);
  // Reads an image, making an item for every handler name met.
  void ReadFromStream(TStream* Stream);
  bool ShowGrid = true;
  void SetShowGrid(bool Value);

 protected:
  void Loaded() override;

 private:
  TList* FMethodItems;
};

// The reader of designed forms: a handler name met for a TRTIForm becomes a
// method item of that form.
class TRTIReader : public TReader {
  QX_CLASS(TRTIReader, TReader)
  explicit TRTIReader(TStream* Stream, int BufferSize = 4096);
  virtual bool ReadError(const std::string& Message) { return false; }
};

// Calls Proc for every published event property of Component and, with
// Recurse, of every component it owns; Filter (when given) picks the
// components. A raising Proc is skipped.
using TEventPropProc = std::function<void(TComponent* Instance, PPropInfo Prop)>;
using TComponentFilter = std::function<bool(TComponent* Component)>;
void ForEachEventProperty(TComponent* Component, bool Recurse, const TComponentFilter& Filter,
                          const TEventPropProc& Proc);

// The holder a designed event property points at while its form is designed:
// the event fires into nothing while the holder keeps the handler it stands
// for. Every holder is listed from creation to destruction; those still
// listed at program end are freed then.
class TEventHandlerProc : public TPersistent {
  QX_CLASS(TEventHandlerProc, TPersistent)
  TEventHandlerProc(TControl* AControl, const TMethod& AMethod);
  ~TEventHandlerProc() override;
  TControl* Control;
  TMethod Method;
};

// Does nothing; the code half of every method a holder stands behind.
void EmptyEventHandler(void* Data, TObject* Sender);
// Makes a holder for Control keeping Method; Result fires into nothing and
// carries the holder as its data. Name is not kept.
void CreateEventHandlerMethod(TControl* Control, const std::string& Name, const TMethod& Method, TMethod& Result);
// The holder behind a method made above; nil for any other method.
TEventHandlerProc* EventHandlerOf(const TMethod& M);
int EventHandlerCount();

// The ancestor form an inherited form is read over.
class TRTParentForm : public TRTIForm {
  QX_CLASS(TRTParentForm, TRTIForm)
  explicit TRTParentForm(TComponent* AOwner) : TRTIForm(AOwner) {}
};

// Whether the stored image of the class is that of an inherited form.
bool IsInheritedFormResource(TClass FormClass);
// The ancestor instance of an inherited form class: an open form of the
// parent class, else one read from the parent's image (Created set; the
// caller frees it). Nil when the class is not an inherited form or its
// parent is no form descendant below TForm.
TForm* FindFormOfClass(TClass FormClass, bool& Created);

} // namespace qxfw
