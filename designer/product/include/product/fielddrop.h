// Fields dragged out of a table's field list box and dropped on a designed
// form or report form become data-bound controls, one per field and chosen by
// its class, laid out from the drop point (below each other on a form, in rows
// no wider than the page on a report form) and bound to the data set and field;
// the first is selected.
#pragma once

#include <functional>
#include <vector>

#include "ui/controls.h" // platform/ui

class TField;
class TQXDataset;
namespace qxkit {
class TRTCustomDesigner;
}

namespace qxproduct {

// What the drop needs of a report form: the report's page width in pixels (0
// when the form has no report) and the gap between the text fields of a row.
class IQXReportFormLayout {
 public:
  virtual ~IQXReportFormLayout() = default;
  virtual int ReportPageWidth() = 0;
  virtual int FieldGap() = 0;
};

// The report form's answer for a form that is one (nil otherwise); the report designer's unit,
// which knows the report form class, installs it.
using TReportFormLayoutQuery = std::function<IQXReportFormLayout*(TCustomForm* Form)>;
TReportFormLayoutQuery& ReportFormLayoutQuery();

// The control class made for a field: on a report form the report classes.
TClass FieldControlClass(TField* Field, bool ReportForm);

// The designer's answer to CM_DRAG on a designed control: true when the field
// drop took the message (enter, leave, move and drop of a field list box over
// a windowed control that holds children and is no data grid). The caller
// checks the designer extras switch first.
bool DropDataSetFields(qxkit::TRTCustomDesigner* Designer, TControl* Target, TMessage& Message);

// Makes and places one control per field from the drop point (screen), binds
// each and selects the first; answers the controls made. A failing creation
// ends the drop; the controls made so far stay.
std::vector<TControl*> LayOutDroppedFields(qxkit::TRTCustomDesigner* Designer, TWinControl* Target, TQXDataset* DataSet,
                                           TPoint DropPoint, const std::vector<TField*>& Fields);

} // namespace qxproduct
