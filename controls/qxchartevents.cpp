// The charts' event object: one class serves the pie, line, bar and two-axis charts.
#include "controls/qxchartevents.h"

#include "controls/qxchart.h"
#include "host/qxmethods.h"
#include "rtl/sysutils.h"

namespace qxcontrols {

using qxhost::kByRefFlag;
using qxhost::ObjectVariant;
using qxhost::ptObject;

using namespace qxhost::events;

// The handlers below all end up here, directly or through Notify. Types and Values run in
// parallel: entry i of each describes argument i, and CopyBack reads results by the same
// zero-based position. Adding or moving an argument therefore means changing both lists and the
// indexes in the caller's lambda together.
template <class F>
void TDBChartEventObj::Run(const char* Name, const std::vector<int32_t>& Types, const std::vector<Variant>& Values,
                           F CopyBack) {
  Fire(static_cast<TObject*>(this), Name, Types, Values, 0, CopyBack);
}

// Serves events whose only argument is the sender. Nothing is flagged by reference, so the
// copy-back is empty.
void TDBChartEventObj::Notify(const char* Name, TObject* Sender) {
  Run(Name, {ptObject}, {ObjectVariant(Sender)}, [](qxhost::TQXParamList&) {});
}

// Finds the handler by a linear, case-insensitive search and binds it to this object. A name not
// in the table goes to the inherited lookup, whose result is returned as is. A new event needs a
// table entry as well as a method that fires under the same name.
bool TDBChartEventObj::GetEventHandler(const std::string& Name, TMethod& Code) {
  using E = TDBChartEventObj;
  // The maker is a plain function pointer, so the lambdas in the table cannot capture anything;
  // the object arrives as their argument instead.
  struct Entry {
    const char* name;
    TMethod (*make)(E*);
  };
  // Built once and shared by all instances, which works because no entry holds an object pointer.
  static const Entry entries[] = {
      {"OnProcessRecord", [](E* o) { return MakeMethod<&E::ProcessRecord>(o); }},
      {"OnAllowScroll", [](E* o) { return MakeMethod<&E::AllowScroll>(o); }},
      {"OnClickAxis", [](E* o) { return MakeMethod<&E::ClickAxis>(o); }},
      {"OnClickLegend", [](E* o) { return MakeMethod<&E::ClickLegend>(o); }},
      {"OnClickSeries", [](E* o) { return MakeMethod<&E::ClickSeries>(o); }},
      {"OnClickBackground", [](E* o) { return MakeMethod<&E::ClickBackground>(o); }},
      {"OnGetLegendPos", [](E* o) { return MakeMethod<&E::GetLegendPos>(o); }},
      {"OnGetLegendRect", [](E* o) { return MakeMethod<&E::GetLegendRect>(o); }},
      {"OnScroll", [](E* o) { return MakeMethod<&E::Scroll>(o); }},
      {"OnUndoZoom", [](E* o) { return MakeMethod<&E::UndoZoom>(o); }},
      {"OnZoom", [](E* o) { return MakeMethod<&E::Zoom>(o); }},
      {"OnAfterDraw", [](E* o) { return MakeMethod<&E::AfterDraw>(o); }},
      {"OnGetAxisLabel", [](E* o) { return MakeMethod<&E::GetAxisLabel>(o); }},
      {"OnGetLegendText", [](E* o) { return MakeMethod<&E::GetLegendText>(o); }},
      {"OnGetNextAxisLabel", [](E* o) { return MakeMethod<&E::GetNextAxisLabel>(o); }},
      {"OnPageChange", [](E* o) { return MakeMethod<&E::PageChange>(o); }},
      {"OnResize", [](E* o) { return MakeMethod<&E::Resize>(o); }},
  };
  for (const Entry& e : entries)
    if (SameText(Name, e.name)) {
      Code = e.make(this);
      return true;
    }
  return inherited::GetEventHandler(Name, Code);
}

// Both objects go in by value, so the event can work on the record's data set but cannot
// substitute another one.
void TDBChartEventObj::ProcessRecord(TObject* Sender, TDataSet* DataSet) {
  Run("OnProcessRecord", {ptObject, ptObject}, {ObjectVariant(Sender), ObjectVariant(DataSet)},
      [](qxhost::TQXParamList&) {});
}

// The current limits and flag go in as starting values, so a handler that leaves them alone gives
// back what the chart proposed. Inside the body the name AllowScroll means the parameter, not this
// method.
void TDBChartEventObj::AllowScroll(TChartAxis* Sender, double& AMin, double& AMax, bool& AllowScroll) {
  Run("OnAllowScroll", {ptObject, ptDouble | kByRefFlag, ptDouble | kByRefFlag, ptLogical | kByRefFlag},
      {ObjectVariant(Sender), Variant(AMin), Variant(AMax), Variant(AllowScroll)}, [&](qxhost::TQXParamList& l) {
        // Position 0 is the sender, so the three by-reference arguments are read from 1, 2 and 3.
        AMin = l.GetValue(1).AsDouble();
        AMax = l.GetValue(2).AsDouble();
        AllowScroll = l.GetValue(3).AsBoolean();
      });
}

// Enumerations and sets have no parameter type of their own here: the button travels as its
// ordinal and the shift state as an integer packed by ShiftStateToInt. The other click events
// follow the same convention.
void TDBChartEventObj::ClickAxis(TCustomChart* Sender, TChartAxis* Axis, TMouseButton Button, TShiftState Shift, int X,
                                 int Y) {
  Run("OnClickAxis", {ptObject, ptObject, ptInteger, ptInteger, ptInteger, ptInteger},
      {ObjectVariant(Sender), ObjectVariant(Axis), Variant(int(Button)), Variant(qxhost::ShiftStateToInt(Shift)),
       Variant(X), Variant(Y)},
      [](qxhost::TQXParamList&) {});
}

// There is no axis argument, so the button sits at position 1 here and not at 2 as in ClickAxis.
void TDBChartEventObj::ClickLegend(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Run("OnClickLegend", {ptObject, ptInteger, ptInteger, ptInteger, ptInteger},
      {ObjectVariant(Sender), Variant(int(Button)), Variant(qxhost::ShiftStateToInt(Shift)), Variant(X), Variant(Y)},
      [](qxhost::TQXParamList&) {});
}

// The series and the value index come before the mouse data, which puts the button at position 3
// and the coordinates at 5 and 6.
void TDBChartEventObj::ClickSeries(TCustomChart* Sender, TChartSeries* Series, int ValueIndex, TMouseButton Button,
                                   TShiftState Shift, int X, int Y) {
  Run("OnClickSeries", {ptObject, ptObject, ptInteger, ptInteger, ptInteger, ptInteger, ptInteger},
      {ObjectVariant(Sender), ObjectVariant(Series), Variant(ValueIndex), Variant(int(Button)),
       Variant(qxhost::ShiftStateToInt(Shift)), Variant(X), Variant(Y)},
      [](qxhost::TQXParamList&) {});
}

void TDBChartEventObj::ClickBackground(TCustomChart* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Run("OnClickBackground", {ptObject, ptInteger, ptInteger, ptInteger, ptInteger},
      {ObjectVariant(Sender), Variant(int(Button)), Variant(qxhost::ShiftStateToInt(Shift)), Variant(X), Variant(Y)},
      [](qxhost::TQXParamList&) {});
}

// Index is input only; the position and XColor are in-out, and their present values are passed in
// first.
void TDBChartEventObj::GetLegendPos(TCustomChart* Sender, int Index, int& X, int& Y, int& XColor) {
  Run("OnGetLegendPos", {ptObject, ptInteger, ptInteger | kByRefFlag, ptInteger | kByRefFlag, ptInteger | kByRefFlag},
      {ObjectVariant(Sender), Variant(Index), Variant(X), Variant(Y), Variant(XColor)}, [&](qxhost::TQXParamList& l) {
        // Reading as a double accepts a fractional result, and the cast then drops the fraction
        // toward zero: 12.7 becomes 12 and -3.7 becomes -3.
        X = int(l.GetValue(2).AsDouble());
        Y = int(l.GetValue(3).AsDouble());
        XColor = int(l.GetValue(4).AsDouble());
      });
}

// Only the sender: the text cannot read or change the rectangle.
void TDBChartEventObj::GetLegendRect(TCustomChart* Sender, TRect&) { Notify("OnGetLegendRect", Sender); }

// For this and the five handlers after it, the string must stay equal to the name in the
// GetEventHandler table.
void TDBChartEventObj::Scroll(TObject* Sender) { Notify("OnScroll", Sender); }
void TDBChartEventObj::UndoZoom(TObject* Sender) { Notify("OnUndoZoom", Sender); }
void TDBChartEventObj::Zoom(TObject* Sender) { Notify("OnZoom", Sender); }
void TDBChartEventObj::AfterDraw(TObject* Sender) { Notify("OnAfterDraw", Sender); }
void TDBChartEventObj::PageChange(TObject* Sender) { Notify("OnPageChange", Sender); }
void TDBChartEventObj::Resize(TObject* Sender) { Notify("OnResize", Sender); }

// Only the text is in-out. It is replaced by whatever string position 3 holds after the event,
// including an empty one.
void TDBChartEventObj::GetAxisLabel(TChartAxis* Sender, TChartSeries* Series, int ValueIndex, std::string& LabelText) {
  Run("OnGetAxisLabel", {ptObject, ptObject, ptInteger, ptString | kByRefFlag},
      {ObjectVariant(Sender), ObjectVariant(Series), Variant(ValueIndex), Variant(LabelText)},
      [&](qxhost::TQXParamList& l) { LabelText = l.GetValue(3).AsString(); });
}

// The style is passed as its ordinal and is not read back, so the event can choose its wording by
// style but cannot change the style.
void TDBChartEventObj::GetLegendText(TCustomChart* Sender, TLegendStyle LegendStyle, int Index,
                                     std::string& LegendText) {
  Run("OnGetLegendText", {ptObject, ptInteger, ptInteger, ptString | kByRefFlag},
      {ObjectVariant(Sender), Variant(int(LegendStyle)), Variant(Index), Variant(LegendText)},
      [&](qxhost::TQXParamList& l) { LegendText = l.GetValue(3).AsString(); });
}

// LabelIndex is input only, while LabelValue and Stop are copied back from positions 2 and 3.
void TDBChartEventObj::GetNextAxisLabel(TChartAxis* Sender, int LabelIndex, double& LabelValue, bool& Stop) {
  Run("OnGetNextAxisLabel", {ptObject, ptInteger, ptDouble | kByRefFlag, ptLogical | kByRefFlag},
      {ObjectVariant(Sender), Variant(LabelIndex), Variant(LabelValue), Variant(Stop)}, [&](qxhost::TQXParamList& l) {
        LabelValue = l.GetValue(2).AsDouble();
        Stop = l.GetValue(3).AsBoolean();
      });
}

QX_BEGIN_CLASS(TDBChartEventObj, "QXChartEvents")
QX_END_CLASS(TDBChartEventObj)

namespace {

// One event-object class for the four charts, registered in the order pie, line, bar, YY.
struct TChartEventRegistration {
  // Runs during static initialisation, through the namespace-scope object declared with the
  // struct, so the StaticClass calls and the registry must already work at that stage.
  TChartEventRegistration() {
    for (TClass c : {TQXPieChart::StaticClass(), TQXLineChart::StaticClass(), TQXBarChart::StaticClass(),
                     TQXYYChart::StaticClass()})
      qxhost::RegisterEventObjClass(c, &qxhost::MakeEventObj<TDBChartEventObj>);
  }
} gChartEventRegistration;

} // namespace

} // namespace qxcontrols
