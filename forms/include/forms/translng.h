// Per-form language switching: TQXTranLang keeps, for chosen components of its
// form, the values of their translatable text properties per language group;
// setting GroupIndex writes one group's values into the components. Linked
// switchers of one form switch together.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rtl/classes.h"

class TReader;
class TWriter;

namespace qxforms {

constexpr int kTranslngSection = 116;

class TQXTranLang;
class TObjectPropValues;

// One text property of one component. These items lie at the bottom of the nesting: a TQXTranLang
// holds a TSaveObjects, whose TObjectPropValues each stand for one component and hold a
// TSavePropValues of these items.
class TPropValue : public TCollectionItem {
  QX_CLASS(TPropValue, TCollectionItem)
  explicit TPropValue(TCollection* Collection);
  ~TPropValue() override;
  void Assign(TPersistent* Source) override; // PropName and Value only

  const std::string& PropName() const { return FPropName; }
  void SetPropName(const std::string& V) { FPropName = V; }
  const std::string& Value() const { return FValue; }
  void SetValue(const std::string& V) { FValue = V; }
  const std::string& OrgValue() const { return FOrgValue; }
  void SetOrgValue(const std::string& V) { FOrgValue = V; }
  // Position g holds the value of group g.
  TStringList* GroupValues() const { return FGroupValues; }

 private:
  std::string FPropName, FValue, FOrgValue;
  TStringList* FGroupValues;
};

class TSavePropValues : public TOwnedCollection {
  QX_CLASS(TSavePropValues, TOwnedCollection)
  explicit TSavePropValues(TObjectPropValues* Owner);
  // The cast is unchecked, so the collection must hold nothing but TPropValue items.
  TPropValue* Value(int Index) const { return static_cast<TPropValue*>(GetItem(Index)); }
  TPropValue* Find(const std::string& PropName) const;
};

class TObjectPropValues : public TCollectionItem {
  QX_CLASS(TObjectPropValues, TCollectionItem)
  explicit TObjectPropValues(TCollection* Collection);
  ~TObjectPropValues() override;
  std::string DisplayName() const override;

  TComponent* Component() const { return FComponent; }
  // Collects the component's translatable values when its form is designed.
  void SetComponent(TComponent* Value);
  TSavePropValues* SavePropValues() const { return FValues; }
  // Assigns into the existing collection instead of taking over V, so the FValues pointer stays
  // the same.
  void SetSavePropValues(TSavePropValues* V) { FValues->Assign(V); }
  TQXTranLang* Switcher() const;

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  void ReadPropValues(TReader* Reader);
  void WritePropValues(TWriter* Writer);
  void Collect();
  // A plain pointer: if the component is freed while it is still set here, it dangles.
  TComponent* FComponent = nullptr;
  TSavePropValues* FValues;
  // The property names each object starts with. The list is a member, so every object has its own
  // copy.
  std::vector<std::string> FNames{"Caption", "Default", "Warning", "Hint", "Valid", "Captions"};
  bool FLoading = false;
};

class TSaveObjects : public TOwnedCollection {
  QX_CLASS(TSaveObjects, TOwnedCollection)
  explicit TSaveObjects(TQXTranLang* Owner);
  TObjectPropValues* Object(int Index) const { return static_cast<TObjectPropValues*>(GetItem(Index)); }
  TObjectPropValues* AddObject(TComponent* Component);
};

class TQXTranLang : public TComponent {
  QX_CLASS(TQXTranLang, TComponent)
  explicit TQXTranLang(TComponent* AOwner);
  ~TQXTranLang() override;

  bool LinkActive() const { return FLinkActive; }
  // Stores the flag and nothing else: turning the link on does not by itself bring the form's
  // other switchers to this one's group.
  void SetLinkActive(bool V) { FLinkActive = V; }
  TSaveObjects* SaveObjects() const { return FSaveObjects; }
  void SetSaveObjects(TSaveObjects* V) { FSaveObjects->Assign(V); }
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  int GroupCount() const { return FGroupCount; }
  void SetGroupCount(int Value);

  // Every switcher alive, in creation order.
  static const std::vector<TQXTranLang*>& Instances();

 protected:
  // TComponent calls this hook when a component is inserted or removed, which is the moment to
  // drop pointers to a component that is going away.
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Switch(int Group);
  // Static, so it works from its arguments alone and has no access to the current group or the
  // stored values.
  static void WriteValue(TComponent* Component, const std::string& PropName, const std::string& Value);
  bool FPropagating = false;
  bool FLinkActive = false;
  TSaveObjects* FSaveObjects;
  TSaveObjects* FSecond;
  // Groups count from 0, like the positions in GroupValues; with the starting count of 2 they are
  // groups 0 and 1.
  int FGroupIndex = 0;
  int FGroupCount = 2;
};

} // namespace qxforms
