// The Database Container's small windows: the browse window that shows the
// records of an open data set (one shared window, gone when design ends) and
// the chooser between a table relation and a table transaction.
#pragma once

#include "data/qxdb.h"
#include "dbctrls/dbgrids.h"
#include "ui/forms.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxsdw {

class TQXSQLBrowseWnd : public TForm {
  QX_CLASS(TQXSQLBrowseWnd, TForm)
  // Registered for the state-change message.
  explicit TQXSQLBrowseWnd(TComponent* AOwner);
  ~TQXSQLBrowseWnd() override;
  TQXDataset* DataSet() const { return FDataSet; }
  // A data set (nil changes nothing) shown through its own data source.
  void SetDataSet(TQXDataset* DataSet);

  TDBGrid* DBGrid1 = nullptr;

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoClose(TCloseAction& Action) override;
  void WndProc(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TQXDataset* FDataSet = nullptr;
};

// Shows an open data set in the shared browse window, made on first use.
void BrowseDataSet(TQXDataset* DataSet);
// The shared window; nil when there is none.
TQXSQLBrowseWnd* SharedBrowseWindow();

class TRelORTraWnd : public TForm {
  QX_CLASS(TRelORTraWnd, TForm)
  explicit TRelORTraWnd(TComponent* AOwner);
  // 'R' (any case) chooses a table relation, any other letter a transaction.
  void SetKind(char Letter);
  // After OK: 'R' or 'T'.
  char Kind() const { return FKind; }

  TRadioGroup* RadioGroup1 = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr;

 protected:
  void Resize() override;

 private:
  void OkClick(TObject* Sender);
  char FKind = 'R';
};

} // namespace qxsdw
