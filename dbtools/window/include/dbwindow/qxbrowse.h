// The browse window: the one window in which a data set is browsed in a grid,
// shown by the Database Container's Browse command and by the command
// language's BROWSE (installed as the data layer's browse window).
#pragma once

#include "data/qxdb.h"
#include "dbctrls/dbgrids.h"
#include "ui/forms.h"

namespace qxdbw {

class TQXBrowseForm;

// Follows the open state of the browsed data set for the caption.
class TQXBrowseDataLink : public TNewDataLink {
  QX_CLASS(TQXBrowseDataLink, TNewDataLink)
  explicit TQXBrowseDataLink(TQXBrowseForm* AForm) : FForm(AForm) {}

 protected:
  void ActiveChanged() override;

 private:
  TQXBrowseForm* FForm;
};

class TQXBrowseForm : public TForm {
  QX_CLASS(TQXBrowseForm, TForm)
  explicit TQXBrowseForm(TComponent* AOwner);
  ~TQXBrowseForm() override;
  TQXDataset* DataSet() const { return FDataSet; }
  // Binds the grid and the link to the data set's own data source; nil unbinds both.
  void SetDataSet(TQXDataset* Value);
  // The data set's name (a table's TableName, else its class name) with
  // " <Non-Avtive>" while it is closed; "*****No Table*****" without one.
  void UpdateCaption();

  TDBGrid* DBGrid = nullptr;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoClose(TCloseAction& Action) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXDataset* FDataSet = nullptr;
  std::unique_ptr<TQXBrowseDataLink> FLink;
};

// Makes the window on first use (owned by the application), shows DataSet in it and brings it to
// the front.
void ShowBrowseWindow(TQXDataset* DataSet);
// The window while it exists; nil otherwise.
TQXBrowseForm* BrowseWindow();

} // namespace qxdbw
