// Method objects of the data-entry controls: the family's edit, memo, list,
// menu edit, option group and combo box, the class library's edit, combo box,
// group box and panel bases, the navigator, the grid column, the grids with
// their column collection, and the batch mover.
#include <algorithm>
#include <cstring>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "forms/qxcombo.h"
#include "forms/qxmemo.h"
#include "forms/qxmenuedit.h"
#include "forms/qxoption.h"
#include "grids/qxdbedit.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "grids/qxgrids.h"
#include "grids/qxbatchmove.h"
#include "grids/qxlist.h"
#include "grids/qxnavig.h"
#include "integration/methodtable.h"
#include "ui/extctrls.h"
#include "ui/stdctrls.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxforms::TQXCombo;
using qxforms::TQXMemo;
using qxforms::TQXMenuEdit;
using qxforms::TQXOption;
using qxgrids::TDbGridColumns;
using qxgrids::TQXBatchMove;
using qxgrids::TQxCustomDbGrid;
using qxgrids::TQxCustomGrid;
using qxgrids::TQXEdit;
using qxgrids::TQXField;
using qxgrids::TQXGrid;
using qxgrids::TQXList;
using qxgrids::TQXNavigator;

// ---- TQXEdit --------------------------------------------------------------------------
TQXEdit* QEdit(TObject* o) { return static_cast<TQXEdit*>(o); }

// The edit whose selection the language moves: the drop-down editor while one
// is attached and is an edit, else the inner edit.
TCustomEdit* SelectionEdit(TObject* o) {
  if (auto* e = dynamic_cast<TCustomEdit*>(QEdit(o)->Editor())) return e;
  return QEdit(o)->InnerEdit();
}

bool HasExp(TQXEdit* e) { return e->Exp() && !e->Exp()->GetSource().empty(); }

// Acts on the inner edit; nothing when there is none.
template <void (TCustomEdit::*Fn)()>
bool Inner(TObject* o, TQXParamList&, bool) {
  if (TCustomEdit* e = QEdit(o)->InnerEdit()) (e->*Fn)();
  return true;
}

const TQXTableMethodObj gQXEditMethods({
    Method("CanFocus", 0, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, !HasExp(QEdit(o)) && QEdit(o)->CanFocus());
             return true;
           }),
    Method("SetFocus", 1, {}, tcNone, PlainAction<&TWinControl::SetFocus>),
    Method("CopyToClipBoard", 2, {}, tcNone, Inner<&TCustomEdit::CopyToClipboard>),
    Method("CutToClipBoard", 3, {}, tcNone, Inner<&TCustomEdit::CutToClipboard>),
    Method("PasteFromClipBoard", 4, {}, tcNone, Inner<&TCustomEdit::PasteFromClipboard>),
    Method("SelectAll", 5, {}, tcNone, Inner<&TCustomEdit::SelectAll>),
    Property("PassChar", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TCustomEdit* e = QEdit(o)->InnerEdit();
               if (Setting)
                 e->SetPasswordChar(char(IntValue(L) & 0xFF));
               else
                 SetResult(L, int32_t(static_cast<unsigned char>(e->PasswordChar())));
               return true;
             }),
    // Clearing is ignored while the edit computes its value (the edit's rule).
    Property("ReadOnly", 101, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 QEdit(o)->SetReadOnly(BoolValue(L));
               else
                 SetResult(L, QEdit(o)->ReadOnly());
               return true;
             }),
    Property("EditText", 102, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 QEdit(o)->SetEditText(StrValue(L));
               else
                 SetResult(L, QEdit(o)->EditText());
               return true;
             }),
    Property("SelStart", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TCustomEdit* e = SelectionEdit(o);
               if (!Setting)
                 SetResult(L, int32_t(e->SelStart()));
               else if (IntValue(L) != e->SelStart())
                 e->SetSelStart(IntValue(L));
               return true;
             }),
    Property("SelLength", 104, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TCustomEdit* e = SelectionEdit(o);
               if (!Setting)
                 SetResult(L, int32_t(e->SelLength()));
               else if (IntValue(L) != e->SelLength())
                 e->SetSelLength(IntValue(L));
               return true;
             }),
    Property("SelText", 105, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TCustomEdit* e = SelectionEdit(o);
               if (!Setting)
                 SetResult(L, e->SelText());
               else if (StrValue(L) != e->SelText())
                 e->SetSelText(StrValue(L));
               return true;
             }),
});

// ---- TCustomEdit ----------------------------------------------------------------------
TCustomEdit* Edit(TObject* o) { return static_cast<TCustomEdit*>(o); }

const TQXTableMethodObj gCustomEditMethods({
    Method("Clear", 0, {}, tcNone, PlainAction<&TCustomEdit::Clear>),
    Method("ClearSelection", 1, {}, tcNone, PlainAction<&TCustomEdit::ClearSelection>),
    Method("CopyToClipboard", 2, {}, tcNone, PlainAction<&TCustomEdit::CopyToClipboard>),
    Method("CutToClipboard", 3, {}, tcNone, PlainAction<&TCustomEdit::CutToClipboard>),
    Method("PasteFromClipboard", 4, {}, tcNone, PlainAction<&TCustomEdit::PasteFromClipboard>),
    // The buffer is a text buffer the program holds (a string list's GetText);
    // it gets at most BufSize - 1 characters of the selection.
    Method("GetSelTextBuf", 5, {tcObject, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             auto* b = CastArg<TQXTextBuffer>(L, 0);
             if (!b) ThrowInvalidCast();
             const int32_t size = IntArg(L, 1);
             std::string s = Edit(o)->SelText();
             if (size <= 0)
               s.clear();
             else if (int64_t(s.size()) > int64_t(size) - 1)
               s.resize(size_t(size - 1));
             b->Text = s;
             SetResult(L, int32_t(s.size()));
             return true;
           }),
    Method("SelectAll", 6, {}, tcNone, PlainAction<&TCustomEdit::SelectAll>),
    Method("SetSelTextBuf", 7, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* b = CastArg<TQXTextBuffer>(L, 0);
             if (!b) ThrowInvalidCast();
             Edit(o)->SetSelText(b->Text);
             return true;
           }),
    Property("Modified", 100, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Edit(o)->SetModified(BoolValue(L));
               else
                 SetResult(L, Edit(o)->Modified());
               return true;
             }),
    Property("SelLength", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Edit(o)->SetSelLength(IntValue(L));
               else
                 SetResult(L, int32_t(Edit(o)->SelLength()));
               return true;
             }),
    Property("SelStart", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Edit(o)->SetSelStart(IntValue(L));
               else
                 SetResult(L, int32_t(Edit(o)->SelStart()));
               return true;
             }),
    Property("SelText", 103, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Edit(o)->SetSelText(StrValue(L));
               else
                 SetResult(L, Edit(o)->SelText());
               return true;
             }),
});

// ---- TQXMemo ----------------------------------------------------------------------------
TQXMemo* Memo(TObject* o) { return static_cast<TQXMemo*>(o); }

const TQXTableMethodObj gQXMemoMethods({
    Method("GetStringLen", 0, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Memo(o)->GetStringLen(StrArg(L, 0))));
             return true;
           }),
    Property("HighLight", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Memo(o)->SetHighLight(IntValue(L));
               else
                 SetResult(L, int32_t(Memo(o)->HighLight()));
               return true;
             }),
    Property("DataSource", 101, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetObjectResult(L, Memo(o)->DataSource());
                 return true;
               }
               auto* source = CastValue<TQXDataSource>(L);
               Memo(o)->SetDataSource(source);
               if (!source) Memo(o)->SetReadOnly(false);
               return true;
             }),
    Property("ConnectObj", 102, tcObject, acRead, ObjectAction<&TQXMemo::ConnectObj>),
    Property("Text", 103, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Memo(o)->SetText(StrValue(L));
               else
                 SetResult(L, Memo(o)->Text());
               return true;
             }),
});

// ---- TQXList, TQXMenuEdit, TQXOption ------------------------------------------------------
// A write answers true and changes nothing (the search refuses it first).
const TQXTableMethodObj gQXListMethods({
    Property("Field", 100, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) SetObjectResult(L, static_cast<TQXList*>(o)->GetField());
               return true;
             }),
    Property("ConnectObj", 101, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) SetObjectResult(L, static_cast<TQXList*>(o)->ConnectObj);
               return true;
             }),
});

// The field a control's data link shows, or nil.
template <class T>
bool LinkField(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  TFieldDataLink* link = static_cast<T*>(o)->Link();
  SetObjectResult(L, link ? link->Field() : nullptr);
  return true;
}

const TQXTableMethodObj gQXMenuEditMethods({
    Method("SetFocus", 0, {}, tcNone, PlainAction<&TQXMenuEdit::SetFocus>),
    Property("Field", 100, tcObject, acRead, LinkField<TQXMenuEdit>),
    Property("Listitems", 101, tcObject, acRead, ObjectAction<&TQXMenuEdit::Items>),
});

const TQXTableMethodObj gQXOptionMethods({
    Property("Field", 100, tcObject, acRead, LinkField<TQXOption>),
    // From 0; a write selects the item of that number by its text.
    Property("ItemIndex", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TQXOption* g = static_cast<TQXOption*>(o);
               if (!Setting) {
                 SetResult(L, int32_t(g->Selection() - 1));
                 return true;
               }
               const int32_t i = IntValue(L);
               if (i < 0 || i >= g->Items()->Count())
                 throw EListError("List index out of bounds (" + std::to_string(i) + ")");
               g->SetText(g->Items()->Strings(i));
               return true;
             }),
});

// ---- TCustomGroupBox, TCustomPanel: no entries of their own ---------------------------------
const TQXTableMethodObj gNoMembers({});

// ---- TCustomComboBox, TQXCombo ----------------------------------------------------------------
TCustomComboBox* Combo(TObject* o) { return static_cast<TCustomComboBox*>(o); }

const TQXTableMethodObj gCustomComboBoxMethods({
    Method("Clear", 0, {}, tcNone, PlainAction<&TCustomComboBox::Clear>),
    Method("SelectAll", 1, {}, tcNone, PlainAction<&TCustomComboBox::SelectAll>),
    Property("Canvas", 100, tcObject, acRead, ObjectAction<&TCustomComboBox::Canvas>),
    Property("DroppedDown", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Combo(o)->SetDroppedDown(IntValue(L) != 0);
               else
                 SetResult(L, int32_t(Combo(o)->DroppedDown() ? -1 : 0));
               return true;
             }),
    Property("Items", 102, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetObjectResult(L, Combo(o)->Items());
                 return true;
               }
               auto* items = CastValue<TStrings>(L);
               if (!items) ThrowInvalidCast();
               Combo(o)->SetItems(items);
               return true;
             }),
    Property("ItemIndex", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Combo(o)->SetItemIndex(IntValue(L));
               else
                 SetResult(L, int32_t(Combo(o)->ItemIndex()));
               return true;
             }),
    Property("SelLength", 104, tcInteger, acReadWrite,
             IntegerProperty<&TCustomComboBox::SelLength, &TCustomComboBox::SetSelLength>),
    Property("SelStart", 105, tcInteger, acReadWrite,
             IntegerProperty<&TCustomComboBox::SelStart, &TCustomComboBox::SetSelStart>),
    Property("SelText", 106, tcString, acReadWrite,
             TextProperty<&TCustomComboBox::SelText, &TCustomComboBox::SetSelText>),
});

const TQXTableMethodObj gQXComboMethods({
    Property("Field", 100, tcObject, acRead, LinkField<TQXCombo>),
    // The data set behind the data source becomes the combo box's.
    Property("DataSource", 101, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TQXCombo* c = static_cast<TQXCombo*>(o);
               if (!Setting) {
                 SetObjectResult(L, c->Link() ? c->Link()->DataSource() : nullptr);
                 return true;
               }
               auto* source = CastValue<TQXDataSource>(L);
               c->SetDataSet(source ? dynamic_cast<TQXDataset*>(source->DataSet()) : nullptr);
               if (source && c->Link()) c->Link()->SetDataSource(source);
               return true;
             }),
});

// ---- TQXNavigator ----------------------------------------------------------------------
TQXNavigator* Nav(TObject* o) { return static_cast<TQXNavigator*>(o); }

const TQXTableMethodObj gQXNavigatorMethods({
    // A button number outside 0 to 12 names no button: nothing.
    Method("BtnClick", 0, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t button = IntArg(L, 0);
             if (button >= 0 && button < qxgrids::kNavButtonCount) Nav(o)->BtnClick(qxgrids::TQXNavigateBtn(button));
             return true;
           }),
    Method("Prior", 1, {}, tcNone, PlainAction<&TQXNavigator::Prior>),
    Method("Previous", 1, {}, tcNone, PlainAction<&TQXNavigator::Prior>),
    Method("Next", 2, {}, tcNone, PlainAction<&TQXNavigator::Next>),
    Method("First", 3, {}, tcNone, PlainAction<&TQXNavigator::First>),
    Method("Last", 4, {}, tcNone, PlainAction<&TQXNavigator::Last>),
    Method("Insert", 5, {}, tcNone, PlainAction<&TQXNavigator::Insert>),
    Method("Add", 6, {}, tcNone, PlainAction<&TQXNavigator::Insert>),
    Method("Edit", 7, {}, tcNone, PlainAction<&TQXNavigator::Edit>),
    Method("Cancel", 8, {}, tcNone, PlainAction<&TQXNavigator::Cancel>),
    Method("Post", 9, {}, tcNone, PlainAction<&TQXNavigator::Post>),
    Method("Save", 10, {}, tcNone, PlainAction<&TQXNavigator::Post>),
    Method("Refresh", 11, {}, tcNone, PlainAction<&TQXNavigator::Refresh>),
    Method("Delete", 12, {}, tcNone, PlainAction<&TQXNavigator::Delete>),
    Method("Seek", 13, {}, tcNone, PlainAction<&TQXNavigator::Seek>),
    Method("Query", 14, {}, tcNone, PlainAction<&TQXNavigator::Query>),
    Property("DataSource", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Nav(o)->SetDataSource(CastValue<TQXDataSource>(L));
               else
                 SetObjectResult(L, Nav(o)->GetDataSource());
               return true;
             }),
    Property("QueryData", 101, tcObject, acRead, ObjectAction<&TQXNavigator::QueryData>),
});

// ---- TQXField (a grid column as a component) -------------------------------------------
TQXField* Column(TObject* o) { return static_cast<TQXField*>(o); }

// Totals are asked at every paint: nothing to recalculate or paint on request.
bool Nothing(TObject*, TQXParamList&, bool) { return true; }

const TQXTableMethodObj gQXFieldMethods({
    Method("Checkwhen", 0, {}, tcLogical, LogicalAction<&TQXField::Checkwhen>),
    Method("DoFieldOut", 1, {}, tcNone, PlainAction<&TQXField::DoFieldOut>),
    Method("ReCalculateTotal", 2, {}, tcNone, Nothing),
    Method("Total", 3, {}, tcNone, PlainAction<&TQXField::Total>),
    Method("Focused", 4, {}, tcNone, PlainAction<&TQXField::Focused>),
    Method("Paint", 5, {}, tcNone, Nothing),
    // Read: the own data source of the column's data set; a written one becomes
    // the column's source unless it is that one.
    Property("DataSource", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               TQXDataset* set = Column(o)->Dataset();
               TQXDataSource* own = set ? set->RelDataSource() : nullptr;
               if (!Setting) {
                 SetObjectResult(L, own);
                 return true;
               }
               // The column follows the data set of the source written.
               auto* source = CastValue<TQXDataSource>(L);
               if (source != own)
                 Column(o)->SetDataset(source ? dynamic_cast<TQXDataset*>(source->DataSet()) : nullptr);
               return true;
             }),
    Property("TransferedText", 101, tcString, acRead, TextAction<&TQXField::GetText>),
    Property("Field", 102, tcObject, acRead, ObjectAction<&TQXField::GetField>),
    Property("Oldtext", 103, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting)
                 SetResult(L, Column(o)->Oldtext());
               else if (StrValue(L) != Column(o)->Oldtext())
                 Column(o)->SetOldtext(StrValue(L));
               return true;
             }),
    Property("Parent", 104, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetObjectResult(L, Column(o)->Grid());
                 return true;
               }
               auto* grid = CastValue<TQXGrid>(L);
               if (!grid) ThrowInvalidCast();
               Column(o)->SetParentComponent(grid);
               return true;
             }),
    Property("EditText", 105, tcString, acReadWrite, TextProperty<&TQXField::EditText, &TQXField::SetEditText>),
});

// ---- TQxCustomGrid, TQXGrid ------------------------------------------------------------------
TQxCustomGrid* Grid(TObject* o) { return static_cast<TQxCustomGrid*>(o); }

const TQXTableMethodObj gQXCustomGridMethods({
    Method("CanEditAcceptKey", 0, {tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Grid(o)->CanEditAcceptKey(char(IntArg(L, 0) & 0xFF)));
             return true;
           }),
    Method("CanEditModify", 1, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Grid(o)->CanEditModify());
             return true;
           }),
    Property("TabStops", 100, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Grid(o)->SetTabStops(IntArg(L, 0), BoolValue(L));
               else
                 SetResult(L, Grid(o)->TabStops(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
});

// ---- TQxCustomDbGrid -------------------------------------------------------------------
TQxCustomDbGrid* DbGrid(TObject* o) { return static_cast<TQxCustomDbGrid*>(o); }

const TQXTableMethodObj gQXCustomDbGridMethods({
    Method("NextRow", 0, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             DbGrid(o)->NextRow(false);
             return true;
           }),
    Method("PriorRow", 1, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             DbGrid(o)->PriorRow(false);
             return true;
           }),
    Method("GetEditText", 2, {tcInteger, tcInteger}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, DbGrid(o)->GetEditText(IntArg(L, 0), IntArg(L, 1)));
             return true;
           }),
    // The limit as decimal text.
    Method("GetEditLimit", 3, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, std::to_string(DbGrid(o)->GetEditLimit()));
             return true;
           }),
    Method("IsSelected", 4, {}, tcLogical, LogicalAction<&TQxCustomDbGrid::IsSelected>),
    Method("SelectAll", 5, {}, tcNone, PlainAction<&TQxCustomDbGrid::SelectAll>),
    Method("SetSelect", 6, {tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             DbGrid(o)->SetSelect(BoolArg(L, 0));
             return true;
           }),
    Method("ClearSelect", 7, {}, tcNone, PlainAction<&TQxCustomDbGrid::ClearSelect>),
    // All may be omitted (false).
    Method(
        "DeleteSelect", 8, {tcLogical}, tcNone,
        [](TObject* o, TQXParamList& L, bool) {
          DefaultArg(L, 0, Variant(false));
          DbGrid(o)->DeleteSelect(BoolArg(L, 0));
          return true;
        },
        1),
    Property("DataSet", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DbGrid(o)->SetDataSet(CastValue<TQXDataset>(L));
               else
                 SetObjectResult(L, DbGrid(o)->DataSet());
               return true;
             }),
    Property("Col", 101, tcInteger, acReadWrite, IntegerProperty<&TQxCustomDbGrid::Col, &TQxCustomDbGrid::SetCol>),
    Property("Row", 102, tcInteger, acReadWrite, IntegerProperty<&TQxCustomDbGrid::Row, &TQxCustomDbGrid::SetRow>),
    Property("EditorMode", 103, tcLogical, acReadWrite,
             LogicalProperty<&TQxCustomDbGrid::EditorMode, &TQxCustomDbGrid::SetEditorMode>),
    Property("FieldCount", 104, tcInteger, acRead, IntegerAction<&TQxCustomDbGrid::GetFieldCount>),
    Property("Fields", 105, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, DbGrid(o)->GetFields(IntArg(L, 0)));
               return true;
             },
             {tcInteger}),
    Property("SelectedField", 106, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DbGrid(o)->SelectField(CastValue<TField>(L));
               else
                 SetObjectResult(L, DbGrid(o)->SelectedField());
               return true;
             }),
    Property("SelectedIndex", 107, tcInteger, acReadWrite,
             IntegerProperty<&TQxCustomDbGrid::SelectedIndex, &TQxCustomDbGrid::SetSelectedIndex>),
    Property("RowHeight", 108, tcInteger, acReadWrite,
             IntegerProperty<&TQxCustomDbGrid::GetRowHeight, &TQxCustomDbGrid::SetRowHeight>),
    // Written without repainting.
    Property("Indicator", 109, tcInteger, acReadWrite,
             IntegerProperty<&TQxCustomDbGrid::IndicatorWidth, &TQxCustomDbGrid::SetIndicatorWidth>),
    Property("LockedCount", 110, tcInteger, acRead, IntegerAction<&TQxCustomDbGrid::LockedCount>),
    Property("LeftCol", 111, tcInteger, acReadWrite,
             IntegerProperty<&TQxCustomDbGrid::LeftCol, &TQxCustomDbGrid::SetLeftCol>),
    // The selection list, filled on each read.
    Property("Selects", 112, tcObject, acRead, ObjectAction<&TQxCustomDbGrid::Selects>),
    Property("SelectCount", 113, tcInteger, acRead, IntegerAction<&TQxCustomDbGrid::SelectCount>),
});

const TQXTableMethodObj gQXGridMethods({
    Property("Columns", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               auto* g = static_cast<TQXGrid*>(o);
               if (!Setting) {
                 SetObjectResult(L, g->Columns());
                 return true;
               }
               auto* columns = CastValue<TDbGridColumns>(L);
               if (!columns) ThrowInvalidCast();
               g->SetColumns(columns);
               return true;
             }),
});

// ---- TQXBatchMove, TDbGridColumns ------------------------------------------------------
const TQXTableMethodObj gQXBatchMoveMethods({
    Method("Execute", 0, {}, tcNone, PlainAction<&TQXBatchMove::Execute>),
});

const TQXTableMethodObj gDbGridColumnsMethods({
    Property("Count", 100, tcInteger, acRead, IntegerAction<&TDbGridColumns::Count>),
    // The field shown by the column at that position.
    Property("Fields", 101, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               qxgrids::TQxColumn* column = static_cast<TDbGridColumns*>(o)->Items(IntArg(L, 0));
               SetObjectResult(L, column ? column->Component() : nullptr);
               return true;
             },
             {tcInteger}),
});

struct TDataEntryInit {
  TDataEntryInit() {
    RegisterTables({
        {TQXEdit::StaticClass(), &gQXEditMethods},
        {TCustomEdit::StaticClass(), &gCustomEditMethods},
        {TQXMemo::StaticClass(), &gQXMemoMethods},
        {TQXList::StaticClass(), &gQXListMethods},
        {TQXMenuEdit::StaticClass(), &gQXMenuEditMethods},
        {TQXOption::StaticClass(), &gQXOptionMethods},
        {TCustomGroupBox::StaticClass(), &gNoMembers},
        {TCustomComboBox::StaticClass(), &gCustomComboBoxMethods},
        {TQXCombo::StaticClass(), &gQXComboMethods},
        {TCustomPanel::StaticClass(), &gNoMembers},
        {TQXNavigator::StaticClass(), &gQXNavigatorMethods},
        {TQXField::StaticClass(), &gQXFieldMethods},
        {TQxCustomGrid::StaticClass(), &gQXCustomGridMethods},
        {TQxCustomDbGrid::StaticClass(), &gQXCustomDbGridMethods},
        {TQXGrid::StaticClass(), &gQXGridMethods},
        {TQXBatchMove::StaticClass(), &gQXBatchMoveMethods},
        {TDbGridColumns::StaticClass(), &gDbGridColumnsMethods},
    });
  }
} gDataEntryInit;

} // namespace
} // namespace qxintegration
