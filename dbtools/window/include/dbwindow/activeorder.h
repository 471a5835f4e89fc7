// The dialog that reorders a designed form's active order, the order in which
// its data sets open. Every move is made on the form at once; Cancel puts the
// order it found back.
#pragma once

#include <vector>

#include "data/qxdb.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/panel.h"
#include "ui/stdctrls.h"

namespace qxforms {
class TQXCustomForm;
}

namespace qxdbw {

class TActiveOrderFrm : public TForm {
  QX_CLASS(TActiveOrderFrm, TForm)
  TActiveOrderFrm(TComponent* AOwner, qxforms::TQXCustomForm* Form);

  TPanel *LeftPanel = nullptr, *UpperPanel = nullptr, *LowerPanel = nullptr, *RightPanel = nullptr;
  TListBox* lbxDataSet = nullptr;
  TButton *btnTop = nullptr, *btnPrev = nullptr, *btnNext = nullptr, *btnBottom = nullptr, *btnOK = nullptr,
          *btnCancel = nullptr;

  // Exchanges entry I with entry I + Delta, in the list and on the form.
  void SwapEntries(int I, int Delta);
  void btnCancelClick(TObject* Sender);

 protected:
  void Resize() override;

 private:
  void MoveClick(TObject* Sender);
  void lbxDataSetDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void lbxDataSetDragDrop(TObject* Sender, TObject* Source, int X, int Y);
  int SelectedEntry();
  qxforms::TQXCustomForm* FForm;
  std::vector<TQXDataset*> FSaved;
};

} // namespace qxdbw
