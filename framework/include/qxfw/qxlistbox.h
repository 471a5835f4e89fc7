// A list box of field names that answers two private window messages: which data
// set it lists, and the fields of its selected items.
#pragma once

#include <string>

#include "ui/stdctrls.h" // platform/ui

namespace qxfw {

// WM_USER + 202: the result is the list box's data set (0 when none is set).
constexpr UINT QXLB_GETDATASET = WM_USER + 202;
// WM_USER + 203: lParam a TList*, which is cleared and receives the field of
// every selected item, in order.
constexpr UINT QXLB_GETSELFIELDS = WM_USER + 203;

// The data set's field named so; raises the data layer's error for a name that
// is no field. The data access layer installs it; until then the fields
// message does nothing.
using TFieldByNameProc = TObject* (*)(TComponent* DataSet, const std::string& FieldName);
extern TFieldByNameProc ListBoxFieldByName;

class TQXListBox : public TCustomListBox {
  QX_CLASS(TQXListBox, TCustomListBox)
  explicit TQXListBox(TComponent* AOwner);
  // The data set whose field names the items are; set by the owner. Cleared
  // when the data set is freed.
  TComponent* DataSet() const { return FDataSet; }
  void SetDataSet(TComponent* Value);
  // Called after a click on the non-client area (the scroll bar) was handled.
  TNotifyEvent OnScroll;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TComponent* FDataSet = nullptr;
};

// The same list box with owner drawing published.
class TQXListBox1 : public TQXListBox {
  QX_CLASS(TQXListBox1, TQXListBox)
  using TQXListBox::TQXListBox;
};

} // namespace qxfw
