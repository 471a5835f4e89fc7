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

} // namespace qxfw
