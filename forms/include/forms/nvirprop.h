// Virtual properties: inspector lines for values no class publishes (a
// component's layer, design-time visibility and locks, a designed form's
// caption). Parts of the system register them by name, kind, the class they
// apply to and the level they show at; the inspector asks for the editors of
// a selection at one level. A value lives behind the registration's getter
// and setter or, without them, in the additional property store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/propedit.h"
#include "rtl/classes.h"
#include "rtl/contnrs.h"
#include "rtl/variants.h"

class IDesignerHook; // platform/ui

namespace qxforms {

enum : uint8_t { vkInteger = 1, vkString = 2, vkBoolean = 3 };

using TVirtualPropGetter = void (*)(const std::vector<TComponent*>& Components, const std::string& Name,
                                    const std::string& Path, Variant& Value);
using TVirtualPropSetter = void (*)(const std::vector<TComponent*>& Components, const std::string& Name,
                                    const std::string& Path, const Variant& Value);

struct TVirtualPropRegRec {
  std::string Name;
  uint8_t Kind = 0;
  TClass ApplyClass = nullptr;
  TClass ParentClass = nullptr;
  // "": every level; ".": the top level only; "..": every level below the
  // top; otherwise the path of the parent property.
  std::string Path;
  bool MultiSelect = false;
  TVirtualPropGetter Getter = nullptr;
  TVirtualPropSetter Setter = nullptr;
};

void RegisterVirtualProperty(const std::string& Name, uint8_t Kind, TClass ApplyClass, TClass ParentClass,
                             const std::string& Path, bool MultiSelect, TVirtualPropGetter Getter,
                             TVirtualPropSetter Setter);
void ExcludeVirtualProperty(const std::string& Name, uint8_t Kind, TClass ApplyClass, TClass ParentClass,
                            const std::string& Path);
// Forgets every registration and the cached object (tests, shut-down).
void ClearVirtualProperties();

class TDummyPropNode;

// The placeholder whose published vInteger, vString and vBoolean the editors
// are bound to: reads give 0, "" and true, writes are ignored.
class TVirtualObject : public TPersistent {
  QX_CLASS(TVirtualObject, TPersistent)
  TVirtualObject() = default;
  ~TVirtualObject() override;

  int GetVInteger() const { return 0; }
  void SetVInteger(int) {}
  std::string GetVString() const { return {}; }
  void SetVString(const std::string&) {}
  bool GetVBoolean() const { return true; }
  void SetVBoolean(bool) {}

  const std::vector<TComponent*>& Components() const { return FComponents; }
  IDesignerHook* Designer() const { return FDesigner; }
  // The node of one level, built once (raises for a duplicate registration).
  TDummyPropNode* Node(TClass ParentClass, const std::string& Path);

 private:
  friend TVirtualObject* GetVirtualObject(const std::vector<TComponent*>& Selection);
  std::vector<TComponent*> FComponents;
  IDesignerHook* FDesigner = nullptr;
  std::vector<std::unique_ptr<TDummyPropNode>> FNodes;
};

// The virtual properties of one level of one selection.
class TDummyPropNode {
 public:
  TDummyPropNode(TVirtualObject* Owner, TClass ParentClass, const std::string& Path);
  TClass ParentClass() const { return FParentClass; }
  const std::string& Path() const { return FPath; }
  TVirtualObject* Object() const { return FObject; }
  // (name, editor) in offer order; the node owns the editors.
  const std::vector<std::pair<std::string, TPropertyEditor*>>& Editors() const { return FEditorView; }

 private:
  void Build();
  TVirtualObject* FObject;
  TClass FParentClass;
  std::string FPath;
  std::vector<std::pair<std::string, TVirtualPropRegRec>> FChosen;
  std::vector<TPropertyEditorPtr> FEditors;
  std::vector<std::pair<std::string, TPropertyEditor*>> FEditorView;
};

// The cached object of a selection; a different selection (other components
// or order) replaces it. Nil for an empty selection or one holding nil.
TVirtualObject* GetVirtualObject(const std::vector<TComponent*>& Selection);
// The editors offered at one level (ParentClass nil and Path "" for the top).
void GetVirtualPropertyEditors(const std::vector<TComponent*>& Selection, TClass ParentClass, const std::string& Path,
                               std::vector<std::pair<std::string, TPropertyEditor*>>& List);

} // namespace qxforms
