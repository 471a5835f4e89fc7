// The table structure viewer: a table's fields (name, type letter, length,
// decimals) and indexes (name, direction, key), each with the title the data
// dictionary gives it, and the table's own title. The Database Container
// shows it modally and writes the titles back on OK; the command language's
// ShowDetail shows it through the data layer's viewer service.
#pragma once

#include "data/qxtable.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxdbw {

class TViewForm : public TForm {
  QX_CLASS(TViewForm, TForm)
  explicit TViewForm(TComponent* AOwner);
  // Fills the grids and titles, then shows the viewer modally; the modal result.
  int ShowStructure(TQXTable* Table);
  // Fills the grids and titles without showing the viewer.
  void FillStructure(TQXTable* Table);
  // The titles of the data dictionary into the grids and Edit2.
  void LoadTitles();
  // The shown titles into the data dictionary, which is then saved.
  void SaveTitles(TQXTable* Table);

  TQXTable* DataSet = nullptr;
  TPanel *Panel3 = nullptr, *Panel1 = nullptr, *Panel2 = nullptr, *ButtonPanel = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr;
  TEdit *Edit1 = nullptr, *Edit2 = nullptr;
  TStringGrid *StringGrid1 = nullptr, *StringGrid2 = nullptr;
  TBitBtn *BitBtn1 = nullptr, *BitBtn2 = nullptr;
  TButton* Button1 = nullptr;

 private:
  void Button1Click(TObject* Sender);
  void Panel1Resize(TObject* Sender);
  void Panel2Resize(TObject* Sender);
  bool SQLBased();
};

} // namespace qxdbw
