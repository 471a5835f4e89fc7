// Method objects of the input controls and the edit and grid bases they build
// on: the editor panel, the file chooser, the class library's grid and data
// grid, the lookup list, the check box editor, the family's in-grid editor,
// the data edit and the masked edit.
#include "dbctrls/dbgrids.h"
#include "forms/qxeditor.h"
#include "grids/qx_mask.h"
#include "grids/qxdbedit.h"
#include "grids/qxlookup.h"
#include "grids/qxlookuplist.h"
#include "integration/methodtable.h"
#include "ui/grids.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxforms::TQXEditorPanel;
using qxforms::TQXFileSel;
using qxgrids::TInplaceEdit;
using qxgrids::TQXCheckBox;
using qxgrids::TQxCustomMaskEdit;
using qxgrids::TQXDBEdit;
using qxgrids::TQXLookupList;

// A public component field, read only.
template <class T, TComponent* T::*Field>
bool ConnectObj(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetObjectResult(L, static_cast<T*>(o)->*Field);
  return true;
}

const TQXTableMethodObj gEditorPanelMethods({
    Property("ConnectObj", 100, tcObject, acRead, ConnectObj<TQXEditorPanel, &TQXEditorPanel::ConnectObj>),
});

const TQXTableMethodObj gFileSelMethods({
    Property("FileList", 100, tcObject, acRead, ObjectAction<&TQXFileSel::FileList>),
    Property("ConnectObj", 101, tcObject, acRead, ConnectObj<TQXFileSel, &TQXFileSel::ConnectObj>),
});

// The class library's grid and the data edit: no entries of their own.
const TQXTableMethodObj gNoMembers({});

// ---- TCustomDBGrid ----------------------------------------------------------------------
TCustomDBGrid* DBGrid(TObject* o) { return static_cast<TCustomDBGrid*>(o); }

const TQXTableMethodObj gCustomDBGridMethods({
    Method("ValidFieldIndex", 0, {tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t i = IntArg(L, 0);
             SetResult(L, i >= 0 && i < DBGrid(o)->FieldCount());
             return true;
           }),
    Property("EditorMode", 100, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DBGrid(o)->SetEditorMode(BoolValue(L));
               else
                 SetResult(L, DBGrid(o)->EditorMode());
               return true;
             }),
    Property("FieldCount", 101, tcInteger, acRead, IntegerAction<&TCustomDBGrid::FieldCount>),
    Property("Fields", 102, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               const int32_t i = IntArg(L, 0);
               SetObjectResult(L, i >= 0 && i < DBGrid(o)->FieldCount() ? DBGrid(o)->Fields(i) : nullptr);
               return true;
             },
             {tcInteger}),
    // A field the grid shows becomes the selected one.
    Property("SelectedField", 103, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetObjectResult(L, DBGrid(o)->SelectedField());
                 return true;
               }
               auto* f = CastValue<TField>(L);
               for (int i = 0; f && i < DBGrid(o)->FieldCount(); ++i)
                 if (DBGrid(o)->Fields(i) == f) {
                   DBGrid(o)->SetSelectedIndex(i);
                   break;
                 }
               return true;
             }),
    Property("SelectedIndex", 104, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DBGrid(o)->SetSelectedIndex(IntValue(L));
               else
                 SetResult(L, int32_t(DBGrid(o)->SelectedIndex()));
               return true;
             }),
});

// The one name of the check box editor, matched in any case.
const TQXTableMethodObj gCheckBoxMethods({
    Method("hide", 0, {}, tcNone, PlainAction<&TControl::Hide>),
});

// ---- TQXLookupList ------------------------------------------------------------------------
TQXLookupList* Lookup(TObject* o) { return static_cast<TQXLookupList*>(o); }

const TQXTableMethodObj gLookupListMethods({
    // A written value is located in the lookup data.
    Property("Value", 100, tcString, acReadWrite, TextProperty<&TQXLookupList::Value, &TQXLookupList::SetValue>),
    Property("DataField", 101, tcString, acReadWrite,
             TextProperty<&TQXLookupList::DataField, &TQXLookupList::SetDataField>),
    Property("Foundvalue", 102, tcLogical, acRead, LogicalAction<&TQXLookupList::Foundvalue>),
    Property("SaveBegStr", 103, tcString, acReadWrite,
             TextProperty<&TQXLookupList::SaveBegStr, &TQXLookupList::SetSaveBegStr>),
    Property("SaveEndStr", 104, tcString, acReadWrite,
             TextProperty<&TQXLookupList::SaveEndStr, &TQXLookupList::SetSaveEndStr>),
    Property("Exact", 105, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Lookup(o)->Exact = BoolValue(L);
               else
                 SetResult(L, Lookup(o)->Exact);
               return true;
             }),
    Property("ConnectObj", 106, tcObject, acRead, ConnectObj<TQXLookupList, &TQXLookupList::ConnectObj>),
});

// ---- TInplaceEdit (the family's in-grid editor) ----------------------------------------------
TInplaceEdit* InGrid(TObject* o) { return static_cast<TInplaceEdit*>(o); }

const TQXTableMethodObj gInplaceEditMethods({
    Method("Hide", 1, {}, tcNone, PlainAction<&TInplaceEdit::Hide>),
    Method("SetFocus", 3, {}, tcNone, PlainAction<&TWinControl::SetFocus>),
    Method("CanVisible", 4, {}, tcLogical, LogicalAction<&TInplaceEdit::CanVisible>),
    Property("MaxLength", 100, tcInteger, acReadWrite,
             IntegerProperty<&TInplaceEdit::MaxLength, &TInplaceEdit::SetMaxLength>),
    Property("ClickTime", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 InGrid(o)->ClickTime = IntValue(L);
               else
                 SetResult(L, InGrid(o)->ClickTime);
               return true;
             }),
    Property("Text", 102, tcString, acReadWrite, TextProperty<&TInplaceEdit::GetText, &TInplaceEdit::SetText>),
    Property("ConnectField", 103, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 InGrid(o)->SetConnectField(CastValue<TComponent>(L));
               else
                 SetObjectResult(L, InGrid(o)->ConnectField());
               return true;
             }),
    Property("Modified", 104, tcLogical, acReadWrite,
             LogicalProperty<&TInplaceEdit::GetModified, &TInplaceEdit::SetModified>),
});

// ---- TQxCustomMaskEdit -------------------------------------------------------------------
TQxCustomMaskEdit* Mask(TObject* o) { return static_cast<TQxCustomMaskEdit*>(o); }

const TQXTableMethodObj gMaskEditMethods({
    Method("SetCursor", 0, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Mask(o)->SetCursor(IntArg(L, 0));
             return true;
           }),
    Method("ValidateEdit", 1, {}, tcNone, PlainAction<&TQxCustomMaskEdit::ValidateEdit>),
    Method("GetTextLen", 2, {}, tcInteger, IntegerAction<&TQxCustomMaskEdit::GetTextLen>),
    Property("IsMasked", 100, tcLogical, acRead, LogicalAction<&TQxCustomMaskEdit::IsMasked>),
    Property("EditText", 101, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetResult(L, Mask(o)->EditText());
                 return true;
               }
               Mask(o)->SetEditText(StrValue(L));
               Mask(o)->SetModified(true);
               return true;
             }),
    Property("Text", 102, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Mask(o)->SetTextValue(StrValue(L));
               else
                 SetResult(L, Mask(o)->GetText());
               return true;
             }),
    Property("IsNumberMask", 103, tcLogical, acRead, LogicalAction<&TQxCustomMaskEdit::IsNumberMask>),
    Property("EnableMask", 104, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Mask(o)->SetEnableMask(BoolValue(L));
               else
                 SetResult(L, Mask(o)->EnableMask());
               return true;
             }),
    Property("HasDataLink", 105, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Mask(o)->SetHasDataLink(BoolValue(L));
               else
                 SetResult(L, Mask(o)->HasDataLink());
               return true;
             }),
});

struct TInputInit {
  TInputInit() {
    RegisterTables({
        {TQXEditorPanel::StaticClass(), &gEditorPanelMethods},
        {TQXFileSel::StaticClass(), &gFileSelMethods},
        {TQXLookupList::StaticClass(), &gLookupListMethods},
        {TCustomGrid::StaticClass(), &gNoMembers},
        {TCustomDBGrid::StaticClass(), &gCustomDBGridMethods},
        {TQXCheckBox::StaticClass(), &gCheckBoxMethods},
        {TInplaceEdit::StaticClass(), &gInplaceEditMethods},
        {TQXDBEdit::StaticClass(), &gNoMembers},
        {TQxCustomMaskEdit::StaticClass(), &gMaskEditMethods},
    });
  }
} gInputInit;

} // namespace
} // namespace qxintegration
