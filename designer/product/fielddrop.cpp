/*
 * Turns fields dragged from a list box into bound controls on a designed form. A static object
 * installs the drop hook; the hook's function answers the drag messages, and on a drop it collects
 * the selected fields and hands them to the layout. The layout picks a control class for each
 * field, creates it through the designer and binds it to the dataset. On a report form controls
 * run in rows across the page, elsewhere they stand in one column.
 */
#include "product/fielddrop.h"

#include <algorithm>

#include "db/fielddefs.h"
#include "db/fields.h"
#include "rtl/typinfo.h"
#include "ui/dragmsg.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "data/qxdb.h"
#include "data/qxtable.h"
#include "dbtools/datadict.h"
#include "forms/qximage.h"
#include "forms/qxmemo.h"
#include "grids/qxedits.h"
#include "qxfw/qxlistbox.h"
#include "reports/qxcomps.h"
#include "kit/rtdesign.h"
#include "product/qxdesigner.h"

namespace qxproduct {

// Lets outside code supply the layout of a form that does not implement the interface itself.
// While it is empty, such a form counts as an ordinary one.
TReportFormLayoutQuery& ReportFormLayoutQuery() {
  static TReportFormLayoutQuery Query;
  return Query;
}

namespace {

constexpr int kFieldSpacing = 4;

bool IsDataGrid(TControl* C) {
  // Walks up the parent classes, so descendants of the grid match too. The test goes by class
  // name.
  for (TClass k = C->ClassType(); k; k = k->Parent)
    if (std::string(k->Name) == "TQXGrid") return true;
  return false;
}

IQXReportFormLayout* ReportLayoutOf(TControl* Target) {
  TCustomForm* form = GetParentForm(Target);
  if (!form) return nullptr;
  if (auto* layout = dynamic_cast<IQXReportFormLayout*>(form)) return layout;
  return ReportFormLayoutQuery() ? ReportFormLayoutQuery()(form) : nullptr;
}

void Bind(TComponent* Control, TQXDataset* DataSet, const std::string& FieldName) {
  // A control without one of these properties is simply not bound by it, so any class may be
  // passed.
  if (PPropInfo p = GetPropInfo(Control, "DataSet")) SetObjectProp(Control, p, DataSet);
  if (PPropInfo p = GetPropInfo(Control, "DataField")) SetStrProp(Control, p, FieldName);
}

int DefaultWidthOf(TClass Class) {
  // The default width is known only to a constructed object, so one is made without an owner,
  // measured and freed. A class that is not a control counts as 0 wide.
  TObject* probe = Class->Create(nullptr);
  auto* control = dynamic_cast<TControl*>(probe);
  int width = control ? control->Width() : 0;
  probe->Free();
  return width;
}

bool IsNumeric(TField* Field) { return dynamic_cast<TNumericField*>(Field) != nullptr; }

bool IsDateTime(TField* Field) {
  TFieldType t = Field->DataType();
  return t == ftDate || t == ftTime || t == ftDateTime || dynamic_cast<TDateTimeField*>(Field);
}

// The width of a report text field: its caption or n + 1 average characters.
int ReportFieldWidth(TControl* Control, TQXDataset* DataSet, TField* Field) {
  int n = Field->DisplayWidth();
  if (IsDateTime(Field))
    n = 10;
  else if (DataSet->FieldDefs()->IndexOf(Field->FieldName()) >= 0)
    n = DataSet->FieldDefs()->Find(Field->FieldName())->Size();
  bool sqlBased = false;
  if (auto* table = dynamic_cast<TQXTable*>(DataSet)) sqlBased = table->IsSQLBased();
  std::string caption =
      GetDictFieldAliasOnly(DataSet->DatabaseName(), DataSet->GetTableName(), Field->FieldName(), sqlBased);
  if (caption.empty()) caption = Field->FieldName();
  // The bitmap is never shown; it only supplies a canvas to measure text on.
  TBitmap measure;
  measure.SetSize(1, 1);
  int average = measure.Canvas()->GetTextMetrics().tmAveCharWidth;
  measure.Canvas()->Font().Assign(Control->Font());
  return std::max(measure.Canvas()->TextWidth(caption), (n + 1) * average);
}

// A field list box answers its selected rows' fields by name.
TObject* FieldOfDataSet(TComponent* DataSet, const std::string& Name) {
  auto* d = dynamic_cast<TDataSet*>(DataSet);
  return d ? d->FieldByName(Name) : nullptr;
}
struct FieldDropInit {
  FieldDropInit() {
    // A lookup that is already set is kept.
    if (!qxfw::ListBoxFieldByName) qxfw::ListBoxFieldByName = FieldOfDataSet;
    FieldDropHook() = [](TQXCustomDesigner* Designer, TControl* Target, TMessage& Message) {
      return DropDataSetFields(Designer, Target, Message);
    };
  }
} fieldDropInit;

} // namespace

// Only reports have a check control of their own; on other forms a boolean field gets the same
// edit as plain fields.
TClass FieldControlClass(TField* Field, bool ReportForm) {
  if (dynamic_cast<TGraphicField*>(Field))
    return ReportForm ? qxreports::TQXRptImage::StaticClass() : qxforms::TQXImage::StaticClass();
  if (dynamic_cast<TMemoField*>(Field))
    return ReportForm ? qxreports::TQXRptMemo::StaticClass() : qxforms::TQXMemo::StaticClass();
  if (dynamic_cast<TBooleanField*>(Field))
    return ReportForm ? qxreports::TQXRptCheck::StaticClass() : qxgrids::TQXEdit::StaticClass();
  return ReportForm ? qxreports::TQXRptField::StaticClass() : qxgrids::TQXEdit::StaticClass();
}

// Places each control by the one before it. In a column, a control at top 20 with height 21 puts
// the next at 20 + 21 + 4 = 45. On a report with page width 500 and gap 10, a text field at 300
// that is 80 wide leaves 380 + 4 + 10 + 80 = 474 < 500, so the next goes to 390; after that one
// 470 + 94 = 564 does not fit and a new row starts at the drop's left edge.
std::vector<TControl*> LayOutDroppedFields(qxkit::TRTCustomDesigner* Designer, TWinControl* Target, TQXDataset* DataSet,
                                           TPoint DropPoint, const std::vector<TField*>& Fields) {
  std::vector<TControl*> made;
  if (!Designer || !Target || !DataSet) return made;
  TPoint drop = Target->ScreenToClient(DropPoint);
  IQXReportFormLayout* report = ReportLayoutOf(Target);
  int pageWidth = report ? report->ReportPageWidth() : 0;
  int gap = report ? report->FieldGap() : 0;
  size_t rowStart = 0; // the first control of the row being filled
  try {
    for (TField* field : Fields) {
      TClass cls = FieldControlClass(field, report != nullptr);
      TControl* prev = made.empty() ? nullptr : made.back();
      int left = drop.X, top = drop.Y;
      if (prev && !report) {
        top = prev->Top() + prev->Height() + kFieldSpacing;
      } else if (prev) {
        bool text = cls == qxreports::TQXRptField::StaticClass();
        int right = prev->Left() + prev->Width();
        // The new control does not exist yet, so its width is estimated: a text field by the
        // previous control's width, others by their class default.
        bool fits = text ? right + kFieldSpacing + gap + prev->Width() < pageWidth
                         : right + kFieldSpacing + DefaultWidthOf(cls) < pageWidth;
        if (fits) {
          left = text ? right + gap : right;
          top = prev->Top();
        } else {
          // A new row below the lowest control of the row just ended.
          top = 0;
          for (size_t i = rowStart; i < made.size(); ++i) top = std::max(top, made[i]->Top() + made[i]->Height());
          // Only controls from here on count when the next row's top is worked out.
          rowStart = made.size();
        }
      }
      TComponent* c = Designer->CreateComponent(cls, Target, left, top, -1, -1);
      auto* control = dynamic_cast<TControl*>(c);
      if (!control) break;
      // Moves the control back if creation put it anywhere but the computed place, because the
      // next control is placed from its real bounds.
      if (control->Left() != left || control->Top() != top)
        control->SetBounds(left, top, control->Width(), control->Height());
      Bind(control, DataSet, field->FieldName());
      if (auto* rptField = dynamic_cast<qxreports::TQXRptField*>(control)) {
        // Set within the loop, as the next field's place depends on this width.
        rptField->SetWidth(ReportFieldWidth(control, DataSet, field));
        if (IsNumeric(field)) rptField->SetAlignment(taRightJustify);
      }
      made.push_back(control);
    }
  } catch (...) {
    // Controls made before the failure stay on the form, and the first of them is selected just as
    // after a full run.
    if (!made.empty()) Designer->SelectComponent(made.front());
    throw;
  }
  if (!made.empty()) Designer->SelectComponent(made.front());
  return made;
}

// False means the message is not for this code: the target takes no controls or is a data grid, or
// the source offers no dataset. True means it was handled, with Result set to 1.
bool DropDataSetFields(qxkit::TRTCustomDesigner* Designer, TControl* Target, TMessage& Message) {
  auto* target = dynamic_cast<TWinControl*>(Target);
  if (!Designer || !target || IsDataGrid(target) || !target->ControlStyle.Contains(csAcceptsControls)) return false;
  auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
  if (!rec || !rec->Source) return false;
  auto* dataSet = reinterpret_cast<TQXDataset*>(rec->Source->Perform(qxfw::QXLB_GETDATASET, 0, 0));
  if (!dataSet) return false;
  switch (TDragMessage(Message.WParam)) {
    case dmDragEnter:
    case dmDragLeave:
    // Nothing is drawn or stored while dragging; the answer only says that a drop is accepted
    // here.
    case dmDragMove: Message.Result = 1; return true;
    case dmDragDrop: {
      Message.Result = 1;
      TList list;
      rec->Source->Perform(qxfw::QXLB_GETSELFIELDS, 0, LPARAM(&list));
      std::vector<TField*> fields;
      for (int i = 0; i < list.Count(); ++i)
        if (auto* f = dynamic_cast<TField*>(static_cast<TObject*>(list.Get(i)))) fields.push_back(f);
      // The drop position is in screen coordinates; the layout converts it to the target's own.
      LayOutDroppedFields(Designer, target, dataSet, rec->Pos, fields);
      return true;
    }
    default: return false;
  }
}

} // namespace qxproduct
