// The watch window.
#include "shell/watchform.h"

#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "qxfw/qxdialogform.h"
#include "shell/debugger.h"
#include "shell/procmanager.h"

namespace qxshell {

QX_BEGIN_CLASS(TWatchForm, "WatchWnd")
QX_END_CLASS(TWatchForm)

namespace {

TWatchForm* gWatch = nullptr;

std::string NoValue() { return ProcEditText(32, "No Value"); }

TButton* MakeButton(TWatchForm* Form, const char* Name, const std::string& Caption) {
  auto* B = new TButton(Form);
  B->SetName(Name);
  B->SetParent(Form->Panel2);
  B->SetCaption(Caption);
  B->SetBounds(8, 0, 75, 25);
  return B;
}

struct WatchInit {
  WatchInit() {
    qxfw::RegisterWatchWindow([](TComponent* Owner) -> TForm* { return new TWatchForm(Owner); });
  }
} watchInit;

} // namespace

TWatchForm::TWatchForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("WatchForm");
  SetBounds(300, 200, 420, 280);
  SetCaption(ProcEditText(36, "Watch Window"));
  Panel2 = new TPanel(this);
  Panel2->SetName("Panel2");
  Panel2->SetParent(this);
  Panel2->SetCaption("");
  Panel2->SetWidth(92);
  Panel2->SetAlign(alRight);
  AddBtn = MakeButton(this, "AddBtn", ProcEditText(37, "&Add"));
  DelBtn = MakeButton(this, "DelBtn", ProcEditText(38, "&Delete"));
  ClsBtn = MakeButton(this, "ClsBtn", ProcEditText(39, "&Close"));
  StackPanel = new TPanel(this);
  StackPanel->SetName("StackPanel");
  StackPanel->SetParent(this);
  StackPanel->SetCaption("Stack");
  StackPanel->SetHeight(20);
  StackPanel->SetAlign(alBottom);
  stackListBox = new TListBox(this);
  stackListBox->SetName("stackListBox");
  stackListBox->SetParent(this);
  stackListBox->SetHeight(70);
  stackListBox->SetAlign(alBottom);
  StackPanel->SetTop(stackListBox->Top() - StackPanel->Height());
  StringGrid = new TStringGrid(this);
  StringGrid->SetName("StringGrid");
  StringGrid->SetParent(this);
  StringGrid->SetAlign(alClient);
  StringGrid->SetColCount(2);
  StringGrid->SetFixedCols(0);
  StringGrid->SetRowCount(2);
  StringGrid->SetFixedRows(1);
  StringGrid->SetOptions(StringGrid->Options() + TGridOptions{goEditing, goAlwaysShowEditor});
  StringGrid->SetCells(0, 0, ProcEditText(34, "     Name"));
  StringGrid->SetCells(1, 0, ProcEditText(35, "     Value"));
  StringGrid->SetRow(1);
  StringGrid->SetCol(0);
  StringGrid->OnKeyDown = TKeyEvent::Bind<&TWatchForm::GridKeyDown>(this);
  StringGrid->OnSelectCell = TSelectCellEvent::Bind<&TWatchForm::GridSelectCell>(this);
  AddBtn->OnClick = TNotifyEvent::Bind<&TWatchForm::AddBtnClick>(this);
  DelBtn->OnClick = TNotifyEvent::Bind<&TWatchForm::DelBtnClick>(this);
  ClsBtn->OnClick = TNotifyEvent::Bind<&TWatchForm::ClsBtnClick>(this);
  Panel2->OnResize = TNotifyEvent::Bind<&TWatchForm::Panel2Resize>(this);
  OnActivate = TNotifyEvent::Bind<&TWatchForm::FormActivate>(this);
  OnDeactivate = TNotifyEvent::Bind<&TWatchForm::FormDeactivate>(this);
  FMacro = new qxhost::TQXMacroObject(std::string(), nullptr);
  Panel2Resize(this);
}

TWatchForm::~TWatchForm() {
  delete FMacro;
  if (gWatch == this) gWatch = nullptr;
}

void TWatchForm::SetFormName(const std::string& Name) {
  if (Name == FFormName) return;
  FFormName = Name;
  // A macro's form is fixed when it is made.
  delete FMacro;
  FMacro = nullptr;
  FMacro = new qxhost::TQXMacroObject(Name, this);
}

std::string TWatchForm::Evaluate(const std::string& Expression) {
  FMacro->SetSource(Expression);
  FMacro->ExecuteWatch();
  if (FMacro->ResultType == 'U' || FMacro->ResultType == 'F') return NoValue();
  if (FMacro->ResultType == 'C') return "\"" + FMacro->ResultText + "\"";
  return FMacro->ResultText;
}

void TWatchForm::RefreshStack() {
  stackListBox->Items()->SetText(qxhost::EngineStarted() ? qxhost::EngIntStack() : std::string());
}

void TWatchForm::EvaluateRows(const std::vector<std::string>& Expressions) {
  if (Expressions.size() > 1) StringGrid->SetRowCount(int(Expressions.size()) + 1);
  for (size_t i = 0; i < Expressions.size() && int(i) + 1 < StringGrid->RowCount(); ++i) {
    StringGrid->SetCells(0, int(i) + 1, Expressions[i]);
    StringGrid->SetCells(1, int(i) + 1, Expressions[i].empty() ? std::string() : Evaluate(Expressions[i]));
  }
  RefreshStack();
}

void TWatchForm::FormActivate(TObject*) {
  RefreshStack();
  std::string Form;
  if (stackListBox->Items()->Count() > 0) {
    const std::string Top = stackListBox->Items()->Strings(0);
    const size_t Dot = Top.find('.');
    if (Dot != std::string::npos) Form = Top.substr(0, Dot);
  }
  LoadWatchList();
  SetFormName(Form);
  EvaluateRows(ProcManager().WatchNames());
}

void TWatchForm::FormDeactivate(TObject*) {
  std::vector<std::string>& Names = ProcManager().WatchNames();
  Names.clear();
  for (int r = 1; r < StringGrid->RowCount(); ++r) Names.push_back(StringGrid->Cells(0, r));
}

void TWatchForm::AddBtnClick(TObject*) {
  const int Row = StringGrid->RowCount();
  StringGrid->SetRowCount(Row + 1);
  StringGrid->SetCells(0, Row, "");
  StringGrid->SetCells(1, Row, "");
  StringGrid->SetRow(Row);
}

void TWatchForm::DelBtnClick(TObject*) {
  const int Current = StringGrid->Row();
  const int Last = StringGrid->RowCount() - 1;
  if (Last <= 1) {
    StringGrid->SetRow(1);
    StringGrid->SetCells(0, 1, "");
    StringGrid->SetCells(1, 1, "");
    return;
  }
  for (int r = Current; r < Last; ++r) {
    StringGrid->SetCells(0, r, StringGrid->Cells(0, r + 1));
    StringGrid->SetCells(1, r, StringGrid->Cells(1, r + 1));
  }
  if (Current > 1) StringGrid->SetRow(Current - 1);
  StringGrid->SetRowCount(Last);
}

void TWatchForm::ClsBtnClick(TObject*) { Hide(); }

void TWatchForm::GridSelectCell(TObject*, int ACol, int, bool& CanSelect) { CanSelect = ACol != 1; }

void TWatchForm::GridKeyDown(TObject*, uint16_t& Key, TShiftState) {
  const int Row = StringGrid->Row();
  const int Last = StringGrid->RowCount() - 1;
  switch (Key) {
    case VK_RETURN: {
      const std::string Expression = StringGrid->Cells(StringGrid->Col(), Row);
      if (Expression.empty()) return;
      StringGrid->SetCells(1, Row, Evaluate(Expression));
      RefreshStack();
      return;
    }
    case VK_UP:
      if (Row == Last && Last > 1 && StringGrid->Cells(0, Row).empty() && StringGrid->Cells(1, Row).empty()) {
        StringGrid->SetRowCount(Last);
        Key = 0;
      }
      return;
    case VK_DOWN:
      if (Row == Last && !StringGrid->Cells(0, Row).empty()) {
        AddBtnClick(this);
        Key = 0;
      }
      return;
    case VK_DELETE:
      if (!StringGrid->EditorMode()) {
        DelBtnClick(this);
        Key = 0;
      }
      return;
    default: return;
  }
}

void TWatchForm::Panel2Resize(TObject*) {
  const int Gap = (Panel2->Height() - 3 * AddBtn->Height()) / 4;
  for (TButton* B : {AddBtn, DelBtn, ClsBtn}) B->SetLeft((Panel2->Width() - B->Width()) / 2);
  AddBtn->SetTop(Gap);
  DelBtn->SetTop(AddBtn->Top() + AddBtn->Height() + Gap);
  ClsBtn->SetTop(DelBtn->Top() + DelBtn->Height() + Gap);
  const int Part = StringGrid->Width() / 7;
  StringGrid->SetColWidths(0, 3 * Part);
  StringGrid->SetColWidths(1, 4 * Part);
}

TWatchForm* WatchWindow() { return gWatch; }

TWatchForm* MakeWatchWindow() {
  if (!gWatch) gWatch = new TWatchForm(nullptr);
  return gWatch;
}

void FreeWatchWindow() {
  if (!gWatch) return;
  TWatchForm* W = gWatch;
  gWatch = nullptr;
  W->Free();
}

} // namespace qxshell
