// The method object of report forms: paging, zooming, printing, the exports and the fax of the
// form's report. Every member acts through the form, which does nothing (and answers its neutral
// value) without a report; names of this level hide the form levels' (Print prints the report).
#include "integration/methodtable.h"
#include "reports/repform.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxreports::TQXReportForm;

// The cast is unchecked. It holds because gReportFormMethods is registered for TQXReportForm
// alone, so the handlers are meant for objects of that class or its descendants.
TQXReportForm* Report(TObject* o) { return static_cast<TQXReportForm*>(o); }

// Makes one table handler per parameterless form method, the method being a template argument. The
// parameter list is ignored and no result is set, which is why the entries using it are declared
// tcNone.
template <void (TQXReportForm::*Member)()>
bool Plain(TObject* o, TQXParamList&, bool) {
  (Report(o)->*Member)();
  return true;
}

// Shared by the exports that take a string and two integers, passed on in the script's order. A
// method with another signature, such as PrintToWmfFile with its single integer, does not fit the
// template and needs its own handler.
template <void (TQXReportForm::*Member)(const std::string&, int, int)>
bool Export(TObject* o, TQXParamList& L, bool) {
  (Report(o)->*Member)(StrArg(L, 0), IntArg(L, 1), IntArg(L, 2));
  return true;
}

const TQXTableMethodObj gReportFormMethods({
    Method("NextPage", 0, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // NextPage answers a logical value, so it cannot go through Plain, which would drop
             // the result.
             SetResult(L, Report(o)->NextPage());
             return true;
           }),
    Method("PreviousPage", 1, {}, tcNone, Plain<&TQXReportForm::PreviousPage>),
    // An omitted page is 0: all pages.
    Method(
        "Print", 2, {tcInteger}, tcNone,
        [](TObject* o, TQXParamList& L, bool) {
          // The default must be filled in before IntArg reads the argument; Print() and Print(0)
          // then reach the form alike.
          DefaultArg(L, 0, Variant(0));
          Report(o)->Print(IntArg(L, 0));
          return true;
        },
        1),
    Method("PageSetUp", 3, {}, tcNone, Plain<&TQXReportForm::PageSetUp>),
    Method("FullPage", 4, {}, tcNone, Plain<&TQXReportForm::FullPage>),
    Method("FullWidth", 5, {}, tcNone, Plain<&TQXReportForm::FullWidth>),
    Method("SetPercent", 6, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Report(o)->SetPercent(IntArg(L, 0));
             return true;
           }),
    Method("Preview", 7, {}, tcNone, Plain<&TQXReportForm::Preview>),
    Method("PrintToWmfFile", 8, {tcString, tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Report(o)->PrintToWmfFile(StrArg(L, 0), IntArg(L, 1));
             return true;
           }),
    Method("Zoom", 9, {}, tcNone, Plain<&TQXReportForm::Zoom>),
    Method("Move", 10, {}, tcNone, Plain<&TQXReportForm::Move>),
    Method("SaveToRtfFile", 11, {tcString, tcInteger, tcInteger}, tcNone, Export<&TQXReportForm::SaveToRtfFile>),
    Method("SaveToExcelFile", 12, {tcString, tcInteger, tcInteger}, tcNone, Export<&TQXReportForm::SaveToExcelFile>),
    Method("SaveToHTMLFile", 13, {tcString, tcInteger, tcInteger}, tcNone, Export<&TQXReportForm::SaveToHTMLFile>),
    Method("SaveToTXTFile", 14, {tcString, tcInteger, tcInteger}, tcNone, Export<&TQXReportForm::SaveToTXTFile>),
    Method("PhoneNumberEdit", 15, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Report(o)->PhoneNumberEdit());
             return true;
           }),
    Method("SendFax", 16, {tcString, tcInteger, tcInteger, tcInteger}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // The fourth argument is a number used as a flag: 0 becomes false, while 1, 2 or -1
             // become true. The answer is cast to match the declared tcInteger.
             SetResult(L, int32_t(Report(o)->SendFax(StrArg(L, 0), IntArg(L, 1), IntArg(L, 2), IntArg(L, 3) != 0)));
             return true;
           }),
});

// Registers the table while static objects are being constructed. It must stay below
// gReportFormMethods, since objects of one source file are initialised in the order of their
// definitions.
struct TReportFormInit {
  TReportFormInit() { RegisterTables({{TQXReportForm::StaticClass(), &gReportFormMethods}}); }
} gReportFormInit;

} // namespace
} // namespace qxintegration
