// The command language's faces of the QXLookup unit: what programs call and read of an
// in-place editor (and so of a trigger and a check box editor) and of a lookup list beyond
// their published properties.
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "host/qxmethods.h"

namespace qxgrids {

namespace {

using qxhost::kAssignIndex;
using qxhost::kResultIndex;
using qxhost::mkMethod;
using qxhost::mkProperty;
using qxhost::ptObject;

// Answers programs for the in-place editor. EnumMethods lists the names with their ids and
// CallMethod acts on an id, so the two have to be changed together. Ids from 0 are methods and
// those from 100 are properties; one property id serves reading and writing, told apart by
// Setting.
class TInplaceEditMethodObj : public qxhost::TQXMethodObj {
 public:
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    Entry({mkMethod, "Hide", 0, {0}, 0, 1, 0});
    Entry({mkMethod, "SetFocus", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "CanVisible", 2, {0}, varBoolean, 1, 0});
    // Rows with 3 in the last field but one are those whose case handles Setting; rows with 1
    // there can only be called or read.
    Entry({mkProperty, "MaxLength", 100, {0}, varInteger, 3, 0});
    Entry({mkProperty, "ClickTime", 101, {0}, varInteger, 3, 0});
    Entry({mkProperty, "Text", 102, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "ConnectField", 103, {0}, ptObject, 3, 0});
    Entry({mkProperty, "Modified", 104, {0}, varBoolean, 3, 0});
  }
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    // The cast is unchecked. It holds because this object is registered for the class TInplaceEdit
    // at the end of the file.
    auto* e = static_cast<TInplaceEdit*>(Object);
    auto result = [&](const Variant& V) { L.SetValue(kResultIndex, V); };
    // The assigned value is fetched only for a write, since a read has none in the list.
    const Variant assigned = Setting ? L.GetValue(kAssignIndex) : Variant();
    switch (Id) {
      case 0: e->Hide(); return true;
      case 1: e->SetFocus(); return true;
      case 2: result(Variant(e->CanVisible())); return true;
      case 100:
        if (Setting)
          e->SetMaxLength(assigned.AsInteger());
        else
          result(Variant(e->MaxLength()));
        return true;
      case 101:
        if (Setting)
          e->ClickTime = assigned.AsInteger();
        else
          result(Variant(int(e->ClickTime)));
        return true;
      case 102:
        if (Setting)
          e->SetText(assigned.AsString());
        else
          result(Variant(e->GetText()));
        return true;
      case 103:
        // An object that is not a component becomes null here, which unlinks the editor.
        if (Setting)
          e->SetConnectField(dynamic_cast<TComponent*>(qxhost::ParamObject(L, kAssignIndex)));
        else
          result(qxhost::ObjectVariant(e->ConnectField()));
        return true;
      case 104:
        if (Setting)
          e->SetModified(assigned.AsBoolean());
        else
          result(Variant(e->GetModified()));
        return true;
      // Tells the caller that the id is not one of this class.
      default: return false;
    }
  }
};
// Registered by address, so it has to live as long as the registration; static storage provides
// that.
const TInplaceEditMethodObj gInplaceEditMethods;

// The same arrangement for the lookup list: ids in EnumMethods and cases in CallMethod have to
// match. Foundvalue and ConnectObj are listed as read-only, and their cases ignore Setting.
class TLookupListMethodObj : public qxhost::TQXMethodObj {
 public:
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    Entry({mkProperty, "Value", 100, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "DataField", 101, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "Foundvalue", 102, {0}, varBoolean, 1, 0});
    Entry({mkProperty, "SaveBegStr", 103, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "SaveEndStr", 104, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "Exact", 105, {0}, varBoolean, 3, 0});
    Entry({mkProperty, "ConnectObj", 106, {0}, ptObject, 1, 0});
  }
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    auto* l = static_cast<TQXLookupList*>(Object);
    auto result = [&](const Variant& V) { L.SetValue(kResultIndex, V); };
    const Variant assigned = Setting ? L.GetValue(kAssignIndex) : Variant();
    switch (Id) {
      case 100:
        // Writing Value goes through SetValue, so on an active list it also runs the search and
        // moves the table.
        if (Setting)
          l->SetValue(assigned.AsString());
        else
          result(Variant(l->Value()));
        return true;
      case 101:
        if (Setting)
          l->SetDataField(assigned.AsString());
        else
          result(Variant(l->DataField()));
        return true;
      case 102: result(Variant(l->Foundvalue())); return true;
      case 103:
        if (Setting)
          l->SetSaveBegStr(assigned.AsString());
        else
          result(Variant(l->SaveBegStr()));
        return true;
      case 104:
        if (Setting)
          l->SetSaveEndStr(assigned.AsString());
        else
          result(Variant(l->SaveEndStr()));
        return true;
      case 105:
        // Exact is a plain field: writing it starts no search and takes effect at the next Locate
        // or repaint.
        if (Setting)
          l->Exact = assigned.AsBoolean();
        else
          result(Variant(l->Exact));
        return true;
      case 106: result(qxhost::ObjectVariant(l->ConnectObj)); return true;
      default: return false;
    }
  }
};
const TLookupListMethodObj gLookupListMethods;

// The constructor of the static object below registers both method objects at program start. They
// are defined above it in the same file and are therefore constructed first.
struct TLookupUnitInit {
  TLookupUnitInit() {
    qxhost::RegisterMethodObjClass(TInplaceEdit::StaticClass(), &gInplaceEditMethods);
    qxhost::RegisterMethodObjClass(TQXLookupList::StaticClass(), &gLookupListMethods);
  }
} lookupUnitInit;

} // namespace

} // namespace qxgrids
