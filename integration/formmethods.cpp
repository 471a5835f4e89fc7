// Method objects of forms: the class library's form and multiple-document
// operations, the designed form's work areas and modal showing, and the
// store name and kind of a designed form.
#include <memory>

#include "data/qxdb.h"
#include "forms/qxforms.h"
#include "integration/methodtable.h"
#include "qxfw/qxnewform.h"
#include "qxfw/rtintf.h"
#include "ui/forms.h"
#include "ui/menus.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxforms::TQXCustomForm;
using qxforms::TQXForm;
using qxfw::TNewRootForm;
using qxfw::TRTIDesigner;

// ---- TScrollingWinControl -------------------------------------------------------
TScrollingWinControl* Scrolling(TObject* o) { return static_cast<TScrollingWinControl*>(o); }

const TQXTableMethodObj gScrollingWinControlMethods({
    Method("DisableAutoRange", 0, {}, tcNone, PlainAction<&TScrollingWinControl::DisableAutoRange>),
    Method("EnableAutoRange", 1, {}, tcNone, PlainAction<&TScrollingWinControl::EnableAutoRange>),
    Method("ScrollInView", 2, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Scrolling(o)->ScrollInView(CastArg<TControl>(L, 0));
             return true;
           }),
});

// ---- TCustomForm ---------------------------------------------------------------
TCustomForm* Form(TObject* o) { return static_cast<TCustomForm*>(o); }

const TQXTableMethodObj gCustomFormMethods({
    Method("Close", 0, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Close();
             return true;
           }),
    Method("CloseQuery", 1, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Form(o)->CloseQuery());
             return true;
           }),
    Method("DefocusControl", 2, {tcObject, tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Form(o)->DefocusControl(CastArg<TWinControl>(L, 0), BoolArg(L, 1));
             return true;
           }),
    Method("FocusControl", 3, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Form(o)->FocusControl(CastArg<TWinControl>(L, 0));
             return true;
           }),
    // A new picture holding the image; the program owns it and frees it with Free.
    Method("GetFormImage", 4, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             std::unique_ptr<TBitmap> image(Form(o)->GetFormImage());
             auto* picture = new TPicture;
             picture->SetGraphic(image.get());
             MarkLanguageOwned(picture);
             SetObjectResult(L, picture);
             return true;
           }),
    Method("Hide", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Hide();
             return true;
           }),
    Method("Print", 6, {}, tcNone, PlainAction<&TCustomForm::Print>),
    Method("Release", 7, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Release();
             return true;
           }),
    Method("SendCancelMode", 8, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Form(o)->SendCancelMode(CastArg<TControl>(L, 0));
             return true;
           }),
    Method("SetFocus", 9, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->SetFocus();
             return true;
           }),
    Method("SetFocusedControl", 10, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Form(o)->SetFocusedControl(CastArg<TWinControl>(L, 0)));
             return true;
           }),
    Method("Show", 11, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Show();
             return true;
           }),
    Method("ShowModal", 12, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Form(o)->TCustomForm::ShowModal()));
             return true;
           }),
    Property("Active", 100, tcLogical, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, Form(o)->Active());
               return true;
             }),
    Property("ActiveControl", 101, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetActiveControl(CastValue<TWinControl>(L));
               else
                 SetObjectResult(L, Form(o)->ActiveControl());
               return true;
             }),
    Property("ActiveOleControl", 102, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetActiveOleControl(CastValue<TWinControl>(L));
               else
                 SetObjectResult(L, Form(o)->ActiveOleControl());
               return true;
             }),
    Property("Canvas", 103, tcObject, acRead, ObjectAction<&TCustomForm::Canvas>),
    // The designer of a form being designed; a designer written must be one that
    // designs this form (nil takes the form's designer away), so that a form
    // never keeps a designer that goes with another form.
    Property("Designer", 104, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (!Setting) {
                 SetObjectResult(L, dynamic_cast<TObject*>(Form(o)->Designer()));
                 return true;
               }
               auto* designer = CastValue<TRTIDesigner>(L);
               if (designer && designer->Form() != o) ThrowInvalidCast();
               Form(o)->SetDesigner(designer);
               return true;
             }),
    Property("DropTarget", 105, tcLogical, acReadWrite,
             LogicalProperty<&TCustomForm::DropTarget, &TCustomForm::SetDropTarget>),
    Property("HelpFile", 106, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetHelpFile(StrValue(L));
               else
                 SetResult(L, Form(o)->HelpFile());
               return true;
             }),
    Property("KeyPreview", 107, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetKeyPreview(BoolValue(L));
               else
                 SetResult(L, Form(o)->KeyPreview());
               return true;
             }),
    Property("Menu", 108, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetMenu(CastValue<TMainMenu>(L));
               else
                 SetObjectResult(L, Form(o)->Menu());
               return true;
             }),
    Property("ModalResult", 109, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Form(o)->SetModalResult(TModalResult(IntValue(L)));
               else
                 SetResult(L, int32_t(Form(o)->ModalResult()));
               return true;
             }),
    Property("WindowState", 110, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 const int32_t v = IntValue(L);
                 if (v < 0 || v > 2) return false;
                 Form(o)->SetWindowState(TWindowState(v));
               } else {
                 SetResult(L, int32_t(Form(o)->WindowState()));
               }
               return true;
             }),
});

// ---- TForm: the multiple-document operations -------------------------------------
const TQXTableMethodObj gFormMethods({
    Method("ArrangeIcons", 0, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->ArrangeIcons();
             return true;
           }),
    Method("Cascade", 1, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Cascade();
             return true;
           }),
    Method("Next", 2, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Next();
             return true;
           }),
    Method("Previous", 3, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Previous();
             return true;
           }),
    Method("Tile", 4, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Form(o)->Tile();
             return true;
           }),
});

// ---- TQXCustomForm: the designed form ------------------------------------------------
TQXCustomForm* Designed(TObject* o) { return static_cast<TQXCustomForm*>(o); }

bool IsApplicationMainForm(TObject* o) { return Application && Application->MainForm() == o; }

const TQXTableMethodObj gQXCustomFormMethods({
    Method("SetAreaN", 0, {tcInteger}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Designed(o)->SelectArea(IntArg(L, 0)));
             return true;
           }),
    Method("SetAreaC", 1, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Designed(o)->SelectAlias(StrArg(L, 0)));
             return true;
           }),
    Method("GetDataSetByArea", 2, {tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Designed(o)->GetAreaDataset(IntArg(L, 0)));
             return true;
           }),
    Method("GetDataSetByName", 3, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Designed(o)->GetDatasetByName(StrArg(L, 0)));
             return true;
           }),
    Method("GetFirstEmptyArea", 4, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Designed(o)->GetFreeArea()));
             return true;
           }),
    Method("Save", 5, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Designed(o)->SaveToStore();
             return true;
           }),
    // The designed form's own modal showing ("Can't ShowModal at Main Form!").
    Method("ShowModal", 6, {}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(Designed(o)->ShowModal()));
             return true;
           }),
    Property("IsMainForm", 100, tcLogical, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, IsApplicationMainForm(o));
               return true;
             }),
    Property("QXState", 101, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, int32_t(Designed(o)->RememberedState()));
               return true;
             }),
    Property("CurrentArea", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Designed(o)->SelectArea(IntValue(L));
               else
                 SetResult(L, int32_t(Designed(o)->GetCurrentArea()));
               return true;
             }),
    Property("CurrentDataSet", 104, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, Designed(o)->GetCurrentDataset());
               return true;
             }),
});

// ---- TNewRootForm: store name and kind ---------------------------------------------------
TNewRootForm* Root(TObject* o) { return static_cast<TNewRootForm*>(o); }

const TQXTableMethodObj gNewRootFormMethods({
    Property("FormName", 100, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Root(o)->SetStoreName(StrValue(L)); // trimmed; a case-only change does nothing
               else
                 SetResult(L, Root(o)->StoreName());
               return true;
             }),
    // The kind letter crosses as its character code, both ways.
    Property("FormType", 101, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Root(o)->SetKind(char(IntValue(L)));
               else
                 SetResult(L, int32_t(static_cast<unsigned char>(Root(o)->Kind())));
               return true;
             }),
    Property("OrdFormName", 102, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Root(o)->SetOldStoreName(StrValue(L));
               else
                 SetResult(L, Root(o)->OldStoreName());
               return true;
             }),
    Property("FileName", 103, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Root(o)->SetStoreFile(StrValue(L));
               else
                 SetResult(L, Root(o)->StoreFile());
               return true;
             }),
    Property("DataTags", 104, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, Root(o)->SectionTags());
               return true;
             }),
});

// TQXForm has no entries of its own.
const TQXTableMethodObj gQXFormMethods({});

struct TFormsInit {
  TFormsInit() {
    RegisterTables({
        {TScrollingWinControl::StaticClass(), &gScrollingWinControlMethods},
        {TQXCustomForm::StaticClass(), &gQXCustomFormMethods},
        {TForm::StaticClass(), &gFormMethods},
        {TCustomForm::StaticClass(), &gCustomFormMethods},
        {TNewRootForm::StaticClass(), &gNewRootFormMethods},
        {TQXForm::StaticClass(), &gQXFormMethods},
    });
  }
} gFormsInit;

} // namespace
} // namespace qxintegration
