// Property editors: the objects through which a designer reads and writes one
// published property of the selected components as text, and walks into the
// properties of an object-valued property (Font.Name).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/typinfo.h"

QX_ENUM(TPropertyAttribute, paValueList, paSubProperties, paDialog, paMultiSelect, paAutoUpdate, paSortList, paReadOnly,
        paRevertable);
QX_SET(TPropertyAttributes, TPropertyAttribute);

class TPropertyEditor;
using TPropertyEditorPtr = std::unique_ptr<TPropertyEditor>;
// Receives each editor made by GetProperties or GetComponentProperties; it owns it.
using TGetPropEditProc = std::function<void(TPropertyEditorPtr Prop)>;

// One property of one or more components. The first entry is the one read;
// writes go to every entry.
class TPropertyEditor {
 public:
  // Parent: the editor of the object-valued property this one lies in, null
  // for a property of the selected components themselves.
  explicit TPropertyEditor(int PropCount, const TPropertyEditor* Parent = nullptr);
  virtual ~TPropertyEditor() = default;
  TPropertyEditor(const TPropertyEditor&) = delete;
  TPropertyEditor& operator=(const TPropertyEditor&) = delete;

  void SetPropEntry(int Index, TPersistent* Instance, PPropInfo PropInfo);
  int PropCount() const { return int(FProps.size()); }
  // The instance of entry Index (raises EListError out of range).
  TPersistent* GetComponent(int Index) const;
  // The property information of the first entry; null for an editor without entries.
  PPropInfo GetPropInfo() const;
  virtual std::string GetName() const;
  virtual TPropertyAttributes GetAttributes() const;
  virtual std::string GetValue() const;
  // Raises EPropertyError for a text the property cannot take; nothing changes then.
  virtual void SetValue(const std::string& Value);
  // The names offered for paValueList editors.
  virtual void GetValues(const std::function<void(const std::string&)>& Proc) const;
  // Editors of the sub-properties (paSubProperties), each with this editor as parent.
  virtual void GetProperties(const TGetPropEditProc& Proc) const;
  // True when every entry holds the same value as the first.
  virtual bool AllEqual() const;
  // Called once the editor holds its entries, before it is used.
  virtual void Initialize() {}
  // Opens the editor's dialog (paDialog editors); nothing otherwise.
  virtual void Edit() {}
  const TPropertyEditor* Parent() const { return FParent; }

 protected:
  struct TInstProp {
    TPersistent* Instance = nullptr;
    PPropInfo PropInfo = nullptr;
  };
  const TInstProp& Entry(int Index) const;
  int64_t GetOrdValueAt(int Index) const;
  void SetOrdValue(int64_t Value);
  std::string GetStrValueAt(int Index) const;
  void SetStrValue(const std::string& Value);
  double GetFloatValueAt(int Index) const;
  void SetFloatValue(double Value);
  TObject* GetObjValueAt(int Index) const;
  void SetObjValue(TObject* Value);

 private:
  std::vector<TInstProp> FProps;
  const TPropertyEditor* FParent;
};

class TOrdinalProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  bool AllEqual() const override;
};

// Integer, Int64 and the other integer types; the value is range checked.
class TIntegerProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

// One character: the character itself when printable, else "#" and its code.
class TCharProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TEnumProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// "[fsBold,fsItalic]"; each element is a sub-property of "True"/"False".
class TSetProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetProperties(const TGetPropEditProc& Proc) const override;
};

class TSetElementProperty : public TPropertyEditor {
 public:
  TSetElementProperty(const TPropertyEditor* Parent, int Element);
  std::string GetName() const override;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;

 private:
  int FElement;
};

class TFloatProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  bool AllEqual() const override;
};

class TStringProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  bool AllEqual() const override;
};

// An object-valued property (Font): shown as "(TFont)", edited through its
// sub-properties.
class TClassProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetProperties(const TGetPropEditProc& Proc) const override;
};

// A reference to a component: shown and set by its name, looked up among the
// components owned by the edited component's owner (the designed root).
class TComponentProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// An event: shown and set by the name of the handler, a method published by
// the designed root's class; the names offered are the root's methods.
class TMethodProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  // "" clears the event; a name the root does not publish raises EPropertyError.
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  bool AllEqual() const override;
};

// ---- Registered editors ----
using TPropertyEditorFactory = std::function<TPropertyEditorPtr(int PropCount, const TPropertyEditor* Parent)>;
// An editor for properties of PropertyType (class types: also of descendant
// classes) of components of ComponentClassName or a descendant ("": any
// class) named PropertyName ("": any name, compared ignoring case). A class
// is named rather than given so that a unit can register for classes another
// unit defines. Among the registrations that match a property, one with a
// class beats one without, one with a name beats one without, the exact type
// beats an ancestor class, a nearer ancestor beats a farther one, and a later
// registration beats an earlier one.
void RegisterPropertyEditor(PTypeInfo PropertyType, const std::string& ComponentClassName,
                            const std::string& PropertyName, TPropertyEditorFactory Factory);
// The same for every property of a kind (tkMethod: every event, whatever its
// type); a registration for the property's own type beats one for its kind.
void RegisterPropertyEditor(TTypeKind PropertyKind, const std::string& ComponentClassName,
                            const std::string& PropertyName, TPropertyEditorFactory Factory);
// Drops every registration (tests, shut-down).
void ClearPropertyEditorRegistrations();
// What each registration matches, oldest first: the type's name ("" for a
// whole kind), the kind, the class name and the property name.
struct TPropertyEditorKey {
  std::string TypeName;
  TTypeKind Kind;
  std::string ClassName, PropName;
};
std::vector<TPropertyEditorKey> PropertyEditorRegistrations();

// The editor for a property of an instance of ComponentClass (null: the
// default choice): the registered one, else the default editor of the
// property's kind; null for kinds no editor is made for (arrays, records,
// interfaces).
TPropertyEditorPtr CreatePropertyEditor(PPropInfo PropInfo, int PropCount, const TPropertyEditor* Parent,
                                        TClass ComponentClass = nullptr);

// Editors of the published properties of the kinds in Filter that all the
// components have (matched by name and type), in the first component's order.
// Parent is given for sub-properties.
void GetComponentProperties(const std::vector<TPersistent*>& Components, TTypeKinds Filter,
                            const TGetPropEditProc& Proc, const TPropertyEditor* Parent = nullptr);
