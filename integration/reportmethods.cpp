// Method objects of the report controls and bands: a field's report caption,
// a label's text, the data sources of totals, pictures and sub-bands (family
// data sources only), a check's mark taken now, a group footer's header, the
// movable flag of a control, a line and a check. The
// other controls and bands stand at their levels without entries of their own.
#include "data/qxdb.h"
#include "integration/methodtable.h"
#include "reports/qxbarcode.h"
#include "reports/qxcomps.h"
#include "reports/visrep.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using namespace qxreports;

// The data source of a data set the control holds: the data set's own.
TDataSource* OwnSource(TQXDataset* DataSet) { return DataSet ? DataSet->RelDataSource() : nullptr; }
// A family data source written: its data set becomes the control's (nil: none).
TQXDataset* SourceDataSet(const TQXParamList& L) {
  auto* source = CastValue<TQXDataSource>(L);
  return source ? dynamic_cast<TQXDataset*>(source->DataSet()) : nullptr;
}
template <class T>
bool DataSetSource(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    static_cast<T*>(o)->SetDataSet(SourceDataSet(L));
  else
    SetObjectResult(L, OwnSource(static_cast<T*>(o)->DataSet()));
  return true;
}

const TQXTableMethodObj gNoMembers({});

const TQXTableMethodObj gRptFieldMethods({
    Method("GetRepCaption", 0, {}, tcString, TextAction<&TQXRptField::GetRepCaption>),
    Method("paint", 1, {}, tcNone, PlainAction<&TControl::Repaint>),
});

const TQXTableMethodObj gRptLabelMethods({
    Property("Text", 100, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               auto* l = static_cast<TQXRptLabel*>(o);
               if (Setting)
                 l->SetCaption(StrValue(L));
               else
                 SetResult(L, l->Caption());
               return true;
             }),
});

const TQXTableMethodObj gRptSumMethods({
    Property("DataSource", 100, tcObject, acReadWrite, DataSetSource<TQXRptSum>),
});

const TQXTableMethodObj gRptImageMethods({
    Property("DataSource", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               auto* image = static_cast<TQXRptImage*>(o);
               if (Setting)
                 image->SetDataSource(CastValue<TQXDataSource>(L));
               else
                 SetObjectResult(L, image->DataSource());
               return true;
             }),
});

// The movable flag of a control, a line and a check, stored directly.
template <class T>
bool MoveableFlag(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting)
    static_cast<T*>(o)->Moveable = BoolValue(L);
  else
    SetResult(L, static_cast<T*>(o)->Moveable);
  return true;
}

const TQXTableMethodObj gRptControlMethods({
    Property("Moveable", 100, tcLogical, acReadWrite, MoveableFlag<TQXRptControl>),
});

const TQXTableMethodObj gRptLineMethods({
    Property("Moveable", 100, tcLogical, acReadWrite, MoveableFlag<TQXRptLine>),
});

const TQXTableMethodObj gRptCheckMethods({
    Method("GetReturn", 0, {}, tcNone, PlainAction<&TQXRptCheck::UpdateChecked>),
    Property("Moveable", 100, tcLogical, acReadWrite, MoveableFlag<TQXRptCheck>),
});

const TQXTableMethodObj gRptSubPanelMethods({
    Property("DataSource", 100, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               auto* band = dynamic_cast<TQXRptSubPanel*>(o);
               if (Setting) {
                 TQXDataset* d = SourceDataSet(L);
                 if (band) band->SetDataSet(d);
               } else {
                 SetObjectResult(L, band ? OwnSource(band->DataSet()) : nullptr);
               }
               return true;
             }),
});

// The band given must be a group header (the class test of the data sources).
const TQXTableMethodObj gGroupFooterMethods({
    Method("SetGrpHeader", 0, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             static_cast<TQXGroupFooter*>(o)->SetHeader(CastArg<TQXGroupHeader>(L, 0));
             return true;
           }),
});

struct TReportInit {
  TReportInit() {
    RegisterTables({
        {TQXRptControl::StaticClass(), &gRptControlMethods},
        {TQXRptField::StaticClass(), &gRptFieldMethods},
        {TQXRptMemo::StaticClass(), &gNoMembers},
        {TQXRptLabel::StaticClass(), &gRptLabelMethods},
        {TQXRptSum::StaticClass(), &gRptSumMethods},
        {TQXRptLine::StaticClass(), &gRptLineMethods},
        {TQXRptImage::StaticClass(), &gRptImageMethods},
        {TQXRptCheck::StaticClass(), &gRptCheckMethods},
        {TQXRptShape::StaticClass(), &gNoMembers},
        {TQXRptDetailTitle::StaticClass(), &gNoMembers},
        {TQXRptDetailLine::StaticClass(), &gNoMembers},
        {TRptPanel::StaticClass(), &gNoMembers},
        {TRptSubPanel::StaticClass(), &gRptSubPanelMethods},
        {TQXRptSubPanel::StaticClass(), &gRptSubPanelMethods},
        {TQXPageHeader::StaticClass(), &gNoMembers},
        {TQXPageFooter::StaticClass(), &gNoMembers},
        {TQXGroupHeader::StaticClass(), &gNoMembers},
        {TQXGroupFooter::StaticClass(), &gGroupFooterMethods},
        {TQXBarCode::StaticClass(), &gNoMembers},
        {TQXMoveablePanel::StaticClass(), &gNoMembers},
        {TQXPageDetail::StaticClass(), &gNoMembers},
        {TQXReportHeader::StaticClass(), &gNoMembers},
        {TQXReportFooter::StaticClass(), &gNoMembers},
    });
  }
} gReportInit;

} // namespace
} // namespace qxintegration
