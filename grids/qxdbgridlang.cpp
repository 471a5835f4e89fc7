// The command language's faces of the QXGrid unit: what programs call and read of a data
// grid, of its column collection and of a column component beyond their published properties.
#include "grids/qxdbgrid.h"
#include "grids/qxlookup.h"
#include "host/qxmethods.h"

namespace qxgrids {

namespace {

using qxhost::kAssignIndex;
using qxhost::kResultIndex;
using qxhost::mkMethod;
using qxhost::mkProperty;
using qxhost::ptObject;

// Joins the list's items with commas and puts no comma before the first: items A, B and C give
// "A,B,C", and an empty list gives an empty string. Items are not quoted, and L must not be null.
Variant Strings(TStrings* L) {
  std::string text;
  for (int i = 0; i < L->Count(); ++i) text += (i ? "," : "") + L->Strings(i);
  return Variant(text);
}

// Binds names to ids in EnumMethods and ids to grid calls in CallMethod. The two tables must
// agree: an id listed in one but absent from the other is either unreachable or reported as
// unhandled.
class TDbGridMethodObj : public qxhost::TQXMethodObj {
 public:
  // Methods take the ids from 0 and properties those from 100. The entries with 3 in the sixth
  // place are the ones whose case in CallMethod also handles Setting; the other properties have 1
  // there and are just read.
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    Entry({mkMethod, "NextRow", 0, {0}, 0, 1, 0});
    Entry({mkMethod, "PriorRow", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "GetEditText", 2, {varInteger, varInteger}, varOleStr, 1, 0});
    Entry({mkMethod, "GetEditLimit", 3, {0}, varInteger, 1, 0});
    Entry({mkMethod, "IsSelected", 4, {0}, varBoolean, 1, 0});
    Entry({mkMethod, "SelectAll", 5, {0}, 0, 1, 0});
    Entry({mkMethod, "SetSelect", 6, {varBoolean}, 0, 1, 0});
    Entry({mkMethod, "ClearSelect", 7, {0}, 0, 1, 0});
    // All may be omitted (false).
    Entry({mkMethod, "DeleteSelect", 8, {varBoolean}, 0, 1, 1});
    Entry({mkProperty, "DataSet", 100, {0}, ptObject, 3, 0});
    Entry({mkProperty, "Col", 101, {0}, varInteger, 3, 0});
    Entry({mkProperty, "Row", 102, {0}, varInteger, 3, 0});
    Entry({mkProperty, "EditorMode", 103, {0}, varBoolean, 3, 0});
    Entry({mkProperty, "LeftCol", 104, {0}, varInteger, 3, 0});
    Entry({mkProperty, "FieldCount", 105, {0}, varInteger, 1, 0});
    Entry({mkProperty, "Fields", 106, {varInteger}, ptObject, 1, 0});
    Entry({mkProperty, "SelectedField", 107, {0}, ptObject, 3, 0});
    Entry({mkProperty, "SelectedIndex", 108, {0}, varInteger, 3, 0});
    Entry({mkProperty, "RowHeight", 109, {0}, varInteger, 3, 0});
    Entry({mkProperty, "Indicator", 110, {0}, varInteger, 3, 0});
    Entry({mkProperty, "LockedCount", 111, {0}, varInteger, 1, 0});
    Entry({mkProperty, "Selects", 112, {0}, varOleStr, 1, 0});
    Entry({mkProperty, "SelectCount", 113, {0}, varInteger, 1, 0});
    Entry({mkProperty, "Columns", 114, {0}, ptObject, 1, 0});
  }
  // Returns true once an id is handled, whether or not it produced a result, and false for an
  // unknown id. The cast of Object is unchecked and relies on this table being registered for
  // TQxCustomDbGrid at the end of the unit.
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    auto* g = static_cast<TQxCustomDbGrid*>(Object);
    auto result = [&](const Variant& V) { L.SetValue(kResultIndex, V); };
    // The assigned value is fetched just for a write; on a read the variant stays empty and no
    // case looks at it.
    const Variant assigned = Setting ? L.GetValue(kAssignIndex) : Variant();
    // Shared read or write path of the integer properties. Get is an argument, so the current
    // value is read even on a write: assigning 4 to Col calls g->Col() first and then
    // g->SetCol(4).
    auto integer = [&](int Get, const std::function<void(int)>& Set) {
      if (Setting)
        Set(assigned.AsInteger());
      else
        result(Variant(Get));
    };
    switch (Id) {
      case 0: g->NextRow(false); return true;
      case 1: g->PriorRow(false); return true;
      case 2: result(Variant(g->GetEditText(L.GetValue(0).AsInteger(), L.GetValue(1).AsInteger()))); return true;
      case 3: result(Variant(g->GetEditLimit())); return true;
      case 4: result(Variant(g->IsSelected())); return true;
      case 5: g->SelectAll(); return true;
      case 6: g->SetSelect(L.GetValue(0).AsBoolean()); return true;
      case 7: g->ClearSelect(); return true;
      case 8:
        // An omitted argument is replaced by false in the parameter list itself, so the read on
        // the next line finds a boolean and not an empty variant.
        if (L.GetValue(0).IsEmpty()) L.SetValue(0, Variant(false));
        g->DeleteSelect(L.GetValue(0).AsBoolean());
        return true;
      case 100:
        // An assigned object that is not a TQXDataset becomes null in the dynamic_cast, so
        // SetDataSet receives null for it just as for an assigned null.
        if (Setting)
          g->SetDataSet(dynamic_cast<TQXDataset*>(qxhost::ParamObject(L, kAssignIndex)));
        else
          result(qxhost::ObjectVariant(g->DataSet()));
        return true;
      case 101: integer(g->Col(), [&](int V) { g->SetCol(V); }); return true;
      case 102: integer(g->Row(), [&](int V) { g->SetRow(V); }); return true;
      case 103:
        if (Setting)
          g->SetEditorMode(assigned.AsBoolean());
        else
          result(Variant(g->EditorMode()));
        return true;
      case 104: integer(g->LeftCol(), [&](int V) { g->SetLeftCol(V); }); return true;
      case 105: result(Variant(g->GetFieldCount())); return true;
      case 106: result(qxhost::ObjectVariant(g->GetFields(L.GetValue(0).AsInteger()))); return true;
      case 107:
        // As with DataSet, an object of another class reaches SelectField as null.
        if (Setting)
          g->SelectField(dynamic_cast<TField*>(qxhost::ParamObject(L, kAssignIndex)));
        else
          result(qxhost::ObjectVariant(g->SelectedField()));
        return true;
      case 108: integer(g->SelectedIndex(), [&](int V) { g->SetSelectedIndex(V); }); return true;
      case 109: integer(g->GetRowHeight(), [&](int V) { g->SetRowHeight(V); }); return true;
      case 110: integer(g->IndicatorWidth(), [&](int V) { g->SetIndicatorWidth(V); }); return true;
      case 111: result(Variant(g->LockedCount())); return true;
      // The selection is handed out as one comma-joined text, not as an object, so a program that
      // changes the text does not change the grid.
      case 112: result(Strings(g->Selects())); return true;
      case 113: result(Variant(g->SelectCount())); return true;
      case 114: result(qxhost::ObjectVariant(g->Columns())); return true;
      default: return false;
    }
  }
};
// Registration passes this object's address, so it has static lifetime. It also stands before
// gridUnitInit because objects of one unit are constructed in the order of their definitions.
const TDbGridMethodObj gDbGridMethods;

// The same pairing of names and ids for the column collection, with two read-only properties.
class TColumnsMethodObj : public qxhost::TQXMethodObj {
 public:
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    Entry({mkProperty, "Count", 100, {0}, varInteger, 1, 0});
    Entry({mkProperty, "Fields", 101, {varInteger}, ptObject, 1, 0});
  }
  // The Setting flag has no name here because neither property can be assigned.
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool) const override {
    auto* c = static_cast<TDbGridColumns*>(Object);
    switch (Id) {
      case 100: L.SetValue(kResultIndex, Variant(c->Count())); return true;
      case 101: {
        // Programs get the column's component, not the collection item. When Items returns null
        // for the index, the result is a null object and the item is not dereferenced.
        TQxColumn* column = c->Items(L.GetValue(0).AsInteger());
        L.SetValue(kResultIndex, qxhost::ObjectVariant(column ? column->Component() : nullptr));
        return true;
      }
      default: return false;
    }
  }
};
const TColumnsMethodObj gColumnsMethods;

// The table for a column component. It follows the grid's scheme, with methods from 0 and
// properties from 100, and its cast relies on being registered for TQXField.
class TFieldMethodObj : public qxhost::TQXMethodObj {
 public:
  void EnumMethods(const qxhost::TQXMemberEntryProc& Entry) const override {
    Entry({mkMethod, "Checkwhen", 0, {0}, varBoolean, 1, 0});
    Entry({mkMethod, "DoFieldOut", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "Total", 2, {0}, 0, 1, 0});
    Entry({mkMethod, "Focused", 3, {0}, 0, 1, 0});
    Entry({mkMethod, "ReCalculateTotal", 4, {0}, 0, 1, 0});
    Entry({mkMethod, "Paint", 5, {0}, 0, 1, 0});
    Entry({mkProperty, "Field", 100, {0}, ptObject, 1, 0});
    Entry({mkProperty, "Oldtext", 101, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "EditText", 102, {0}, varOleStr, 3, 0});
    Entry({mkProperty, "TransferedText", 103, {0}, varOleStr, 1, 0});
    Entry({mkProperty, "Parent", 104, {0}, ptObject, 1, 0});
    Entry({mkProperty, "TotalVal", 105, {0}, varDouble, 1, 0});
  }
  // Of the properties, Oldtext and EditText look at Setting; the others store their current value
  // as the result.
  bool CallMethod(TObject* Object, int32_t Id, qxhost::TQXParamList& L, bool Setting) const override {
    auto* f = static_cast<TQXField*>(Object);
    auto result = [&](const Variant& V) { L.SetValue(kResultIndex, V); };
    const Variant assigned = Setting ? L.GetValue(kAssignIndex) : Variant();
    switch (Id) {
      case 0: result(Variant(f->Checkwhen())); return true;
      case 1: f->DoFieldOut(); return true;
      case 2: f->Total(); return true;
      case 3: f->Focused(); return true;
      // Returning true matters here: the call counts as handled, whereas falling to the default
      // would report an unknown id.
      case 4:
      case 5: return true; // nothing to do: totals are asked at every paint
      case 100: result(qxhost::ObjectVariant(f->GetField())); return true;
      case 101:
        if (Setting)
          f->SetOldtext(assigned.AsString());
        else
          result(Variant(f->Oldtext()));
        return true;
      case 102:
        if (Setting)
          f->SetEditText(assigned.AsString());
        else
          result(Variant(f->EditText()));
        return true;
      case 103: result(Variant(f->GetText())); return true;
      case 104: result(qxhost::ObjectVariant(f->Grid())); return true;
      case 105: result(Variant(f->TotalVal())); return true;
      default: return false;
    }
  }
};
const TFieldMethodObj gFieldMethods;

// The constructor of the single instance registers the three tables during static initialization,
// so including the unit in the program is enough and no call is needed.
struct TGridUnitInit {
  TGridUnitInit() {
    // Each table goes with the class its CallMethod casts to. Swapping two of them would still
    // compile but would cast objects to the wrong type.
    qxhost::RegisterMethodObjClass(TQxCustomDbGrid::StaticClass(), &gDbGridMethods);
    qxhost::RegisterMethodObjClass(TDbGridColumns::StaticClass(), &gColumnsMethods);
    qxhost::RegisterMethodObjClass(TQXField::StaticClass(), &gFieldMethods);
  }
} gridUnitInit;

} // namespace

} // namespace qxgrids
