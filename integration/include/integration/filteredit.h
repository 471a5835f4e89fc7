// The file selector's Filter in the object inspector: typed, or edited in the
// "Filter Editor" dialog as a grid of descriptions and patterns.
#pragma once

#include "design/propedit.h"
#include "ui/forms.h"
#include "ui/grids.h"

class TBevel;
class TBitBtn;

namespace qxintegration {

// A string grid whose cells share one text budget.
class TFilterGrid : public TStringGrid {
  QX_CLASS(TFilterGrid, TStringGrid)
  explicit TFilterGrid(TComponent* AOwner) : TStringGrid(AOwner) {}
  int TextBudget = 240;
  // Both cells of every row below the title row.
  int TotalTextLength() const;
  // What the cell being edited may hold: the budget less every other cell.
  int GetEditLimit() override;

 protected:
  // No further character once the other cells use the whole budget.
  bool CanEditAcceptKey(char Key) override;
};

class TQXFilterEditor : public TForm {
  QX_CLASS(TQXFilterEditor, TForm)
  explicit TQXFilterEditor(TComponent* AOwner);

  // "Text|*.txt|All|*.*": one description and pattern per row from row 1.
  void SetFilterText(const std::string& Text);
  // The rows that are not empty in both cells, every part followed by "|",
  // without the "|" at the end.
  std::string GetFilterText() const;
  bool IsFilterRowEmpty(int Row) const;
  TFilterGrid* Grid() const { return FGrid; }
  TBitBtn* OKBtn() const { return FOKBtn; }
  TBitBtn* CancelBtn() const { return FCancelBtn; }

 private:
  void FormCreate();
  TBevel* FBevel1;
  TBitBtn* FOKBtn;
  TBitBtn* FCancelBtn;
  TFilterGrid* FGrid = nullptr;
};

class TQXFilterProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  // The dialog on the current text; OK stores its text, Cancel nothing.
  void Edit() override;
};

} // namespace qxintegration
