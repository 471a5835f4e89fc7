// The report form's method object: the preview's paging, zoom and modes,
// printing (a left-out page number is 0: every page), the exports and the fax.
// Every entry of the report form stands in this one table; the form's
// language methods and the report's exports belong to the report form and its
// report (reports/).
#include "integration/methodtable.h"
#include "reports/phonenum.h"
#include "reports/repform.h"
#include "reports/rptexport.h"
#include "reports/visrep.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxreports::TQXReportForm;

TQXReportForm* Form(TObject* o) { return static_cast<TQXReportForm*>(o); }

// An export of pages From..To: File name, first page, last page.
template <auto Export>
bool Pages(TObject* o, TQXParamList& L, bool) {
  if (qxreports::TVisualReport* r = Form(o)->Report()) Export(r, StrArg(L, 0), IntArg(L, 1), IntArg(L, 2));
  return true;
}
void Rtf(qxreports::TVisualReport* R, const std::string& File, int From, int To) {
  qxreports::SaveToRtfFile(R, File, From, To);
}

const TQXTableMethodObj gReportFormMethods({
    Method("NextPage", 0, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             Form(o)->NextPage();
             SetResult(L, true);
             return true;
           }),
    Method("PreviousPage", 1, {}, tcNone, PlainAction<&TQXReportForm::PreviousPage>),
    Method(
        "Print", 2, {tcInteger}, tcNone,
        [](TObject* o, TQXParamList& L, bool) {
          DefaultArg(L, 0, Variant(0));
          Form(o)->Print(IntArg(L, 0));
          return true;
        },
        1),
    Method("PageSetUp", 3, {}, tcNone, PlainAction<&TQXReportForm::PageSetUp>),
    Method("FullPage", 4, {}, tcNone, PlainAction<&TQXReportForm::FullPage>),
    Method("FullWidth", 5, {}, tcNone, PlainAction<&TQXReportForm::FullWidth>),
    Method("SetPercent", 6, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Form(o)->SetPercent(IntArg(L, 0));
             return true;
           }),
    Method("Preview", 7, {}, tcNone, PlainAction<&TQXReportForm::Preview>),
    Method("PrintToWmfFile", 8, {tcString, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             if (auto* r = Form(o)->Report()) qxreports::PrintToWmfFile(r, StrArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("Zoom", 9, {}, tcNone, PlainAction<&TQXReportForm::Zoom>),
    Method("Move", 10, {}, tcNone, PlainAction<&TQXReportForm::Move>),
    Method("SaveToRtfFile", 11, {tcString, tcInteger, tcInteger}, tcNone, Pages<Rtf>),
    Method("SaveToExcelFile", 12, {tcString, tcInteger, tcInteger}, tcNone, Pages<qxreports::SaveToExcelFile>),
    Method("SaveToHTMLFile", 13, {tcString, tcInteger, tcInteger}, tcNone, Pages<qxreports::SaveToHTMLFile>),
    Method("SaveToTXTFile", 14, {tcString, tcInteger, tcInteger}, tcNone, Pages<qxreports::SaveToTXTFile>),
    Method("PhoneNumberEdit", 15, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             auto* r = Form(o)->Report();
             SetResult(L, r != nullptr && qxreports::PhoneNumberEdit(r));
             return true;
           }),
    Method("SendFax", 16, {tcString, tcInteger, tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             auto* r = Form(o)->Report();
             SetResult(L, int32_t(r ? qxreports::SendFax(r, StrArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3) != 0)
                                    : 0));
             return true;
           }),
});

struct TReportFormInit {
  TReportFormInit() { RegisterTables({{TQXReportForm::StaticClass(), &gReportFormMethods}}); }
} gReportFormInit;

} // namespace
} // namespace qxintegration
