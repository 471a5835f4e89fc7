// The filter editor: the grid dialog and the property editor that opens it.
#include "integration/filteredit.h"

#include "grids/qxlookuplist.h"
#include "qxfw/qxmsgman.h"
#include "ui/bevel.h"
#include "ui/buttons.h"

namespace qxintegration {

// ---- TFilterGrid --------------------------------------------------------------------------------

int TFilterGrid::TotalTextLength() const {
  int total = 0;
  for (int r = 1; r < RowCount(); ++r) total += int(Cells(0, r).size() + Cells(1, r).size());
  return total;
}

int TFilterGrid::GetEditLimit() { return TextBudget - (TotalTextLength() - int(Cells(Col(), Row()).size())); }

bool TFilterGrid::CanEditAcceptKey(char Key) { return GetEditLimit() > 0 && TStringGrid::CanEditAcceptKey(Key); }

QX_IMPLEMENT_CLASS(TFilterGrid, "FSFilter")

// ---- TQXFilterEditor ----------------------------------------------------------------------------

TQXFilterEditor::TQXFilterEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetCaption("Filter Editor");
  SetBorderStyle(bsDialog);
  SetClientWidth(367);
  SetClientHeight(226);
  Font()->SetStyle(TFontStyles{fsBold});
  SetPosition(poScreenCenter);
  FBevel1 = new TBevel(this);
  FBevel1->SetParent(this);
  FBevel1->SetBounds(8, 9, 351, 172);
  FOKBtn = new TBitBtn(this);
  FOKBtn->SetParent(this);
  FOKBtn->SetBounds(196, 192, 75, 25);
  FOKBtn->SetKind(bkOK);
  FCancelBtn = new TBitBtn(this);
  FCancelBtn->SetParent(this);
  FCancelBtn->SetBounds(284, 192, 75, 25);
  FCancelBtn->SetKind(bkCancel);
  FormCreate();
}

void TQXFilterEditor::FormCreate() {
  FGrid = new TFilterGrid(this);
  FGrid->SetParent(this);
  FGrid->SetBounds(FBevel1->Left(), FBevel1->Top(), FBevel1->Width(), FBevel1->Height());
  FGrid->SetColCount(2);
  FGrid->SetFixedCols(0);
  FGrid->Font()->SetName("MS Sans Serif");
  FGrid->Font()->SetSize(8);
  FGrid->Font()->SetStyle(TFontStyles{fsBold});
  FGrid->SetRowCount(25);
  FGrid->SetFixedRows(1);
  FGrid->SetScrollBars(ssVertical);
  FGrid->SetOptions(TGridOptions{goFixedVertLine, goVertLine, goHorzLine, goEditing, goTabs, goAlwaysShowEditor});
  FGrid->TextBudget = 240;
  FGrid->SetTabOrder(1);
  const int half = FGrid->ClientWidth() / 2;
  FGrid->SetColWidths(0, half);
  FGrid->SetColWidths(1, half - 1);
  FGrid->SetDefaultRowHeight(FGrid->Canvas()->TextHeight("A"));
  FGrid->SetCells(0, 0, qxfw::MsgText(qxgrids::kLookupSection, qxgrids::kCapFilterName));
  FGrid->SetCells(1, 0, qxfw::MsgText(qxgrids::kLookupSection, qxgrids::kCapFilter));
  SetActiveControl(FGrid);
}

void TQXFilterEditor::SetFilterText(const std::string& Text) {
  if (Text.empty()) return;
  int row = 1, col = 0;
  std::string rest = Text;
  for (size_t bar = rest.find('|'); bar != std::string::npos; bar = rest.find('|')) {
    FGrid->SetCells(col, row, rest.substr(0, bar));
    if (col == 0) {
      col = 1;
    } else {
      if (row == FGrid->RowCount() - 1) FGrid->SetRowCount(FGrid->RowCount() + 1);
      col = 0;
      ++row;
    }
    rest.erase(0, bar + 1);
  }
  FGrid->SetCells(col, row, rest);
}

bool TQXFilterEditor::IsFilterRowEmpty(int Row) const {
  return FGrid->Cells(0, Row).empty() && FGrid->Cells(1, Row).empty();
}

std::string TQXFilterEditor::GetFilterText() const {
  std::string text;
  for (int r = 1; r < FGrid->RowCount(); ++r)
    if (!IsFilterRowEmpty(r)) text += FGrid->Cells(0, r) + "|" + FGrid->Cells(1, r) + "|";
  while (!text.empty() && text.back() == '|') text.pop_back();
  return text;
}

QX_IMPLEMENT_CLASS(TQXFilterEditor, "FSFilter")

// ---- TQXFilterProperty --------------------------------------------------------------------------

TPropertyAttributes TQXFilterProperty::GetAttributes() const { return {paDialog}; }

void TQXFilterProperty::Edit() {
  auto* dialog = new TQXFilterEditor(Application);
  try {
    dialog->SetFilterText(GetValue());
    if (dialog->ShowModal() == mrOk) SetValue(dialog->GetFilterText());
  } catch (...) {
    dialog->Free();
    throw;
  }
  dialog->Free();
}

} // namespace qxintegration
