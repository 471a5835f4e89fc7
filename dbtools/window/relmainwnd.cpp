#include "dbwindow/relmainwnd.h"

#include <algorithm>

#include "dbtools/choosedb.h"
#include "dbwindow/activeorder.h"
#include "dbwindow/dbworkshop.h"
#include "dbwindow/filewnd.h"
#include "dbwindow/linkdialogs.h"
#include "dbwindow/listwnd.h"
#include "dbwindow/qxbrowse.h"
#include "dbwindow/relline.h"
#include "dbwindow/struform.h"
#include "dbwindow/toolwindow.h"
#include "forms/qxforms.h"
#include "kit/rtdesign.h"
#include "product/qxdesigner.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxstrlist.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtintf.h"
#include "rtl/sysutils.h"
#include "sqlwindow/browsewnd.h"
#include "sqlwindow/sqllistwnd.h"
#include "sqlwindow/sqlrelline.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/dialogs.h"

namespace qxdbw {

namespace {

TRelMainWnd* GContainer = nullptr;

// A modal dialog made for one showing and freed after it.
template <class T>
using TOwnedDialog = TFreeAtEnd<T>;

std::vector<std::string> ItemsOf(TStrings* S) {
  std::vector<std::string> V;
  for (int I = 0; I < S->Count(); ++I) V.push_back(S->Strings(I));
  return V;
}

std::string Joined(const std::vector<std::string>& V, const std::string& Sep) {
  std::string S;
  for (size_t I = 0; I < V.size(); ++I) S += (I ? Sep : "") + V[I];
  return S;
}

} // namespace

TRelMainWnd* DatabaseContainer() { return GContainer; }

TRelMainWnd::TRelMainWnd(TComponent* AOwner) : TForm(AOwner, 0), FUnplacedWnds(std::make_unique<TStringList>()) {
  SetName("RelMainWnd");
  SetKeyPreview(true);
  SetBounds(80, 60, 600, 420);
  BuildControls();
  try {
    qxfw::RestoreWindowPosition(kContainerPositionId, this, true, 15);
  } catch (...) {
    // No project open: the window keeps its bounds.
  }
  AnnounceToolWindow(this);
  qxfw::RegisterStateChangeControl(this);
  GContainer = this;
  FormCreate();
}

TRelMainWnd::~TRelMainWnd() {
  try {
    qxfw::CloseWindowPosition(kContainerPositionId, this);
  } catch (...) {}
  if (FForm) {
    for (int I = 0; I < FForm->ComponentCount(); ++I)
      if (auto* R = dynamic_cast<TQXRelation*>(FForm->Components(I))) R->OnSlaveInDexChange = nullptr;
    if (FForm->ContainerWindow() == this) FForm->SetContainerWindow(nullptr);
    FForm->RemoveFreeNotification(this);
  }
  if (GContainer == this) GContainer = nullptr;
}

void TRelMainWnd::BuildControls() {
  SetCaption(DbMsg(0));
  PageControl1 = new TPageControl(this);
  PageControl1->SetName("PageControl1");
  PageControl1->SetParent(this);
  PageControl1->SetAlign(alClient);
  TableSheet = new TTabSheet(this);
  TableSheet->SetName("TableSheet");
  TableSheet->SetPageControl(PageControl1);
  TableSheet->SetCaption(DbMsg(1));
  SQlSheet = new TTabSheet(this);
  SQlSheet->SetName("SQlSheet");
  SQlSheet->SetPageControl(PageControl1);
  SQlSheet->SetCaption(DbMsg(2));
  DrawScreen = new TScrollBox(this);
  DrawScreen->SetName("DrawScreen");
  DrawScreen->SetParent(TableSheet);
  DrawScreen->SetAlign(alClient);
  SqlScreen = new TScrollBox(this);
  SqlScreen->SetName("SqlScreen");
  SqlScreen->SetParent(SQlSheet);
  SqlScreen->SetAlign(alClient);
  PageControl1->OnChange = TNotifyEvent::Bind<&TRelMainWnd::PageControl1Change>(this);

  auto Item = [&](TMenuItem* Parent, const char* Name, int Row, TNotifyEvent Click) {
    auto* I = new TMenuItem(this);
    I->SetName(Name);
    I->SetCaption(DbMsg(Row));
    I->OnClick = Click;
    Parent->Add(I);
    return I;
  };
  MainMenu1 = new TMainMenu(this);
  MainMenu1->SetName("MainMenu1");
  Menu1 = Item(MainMenu1->Items(), "Menu1", 18, TNotifyEvent::Bind<&TRelMainWnd::MenuOpened>(this));
  TableAdd = Item(Menu1, "TableAdd", 3, TNotifyEvent::Bind<&TRelMainWnd::TableAddClick>(this));
  TableDelete = Item(Menu1, "TableDelete", 4, TNotifyEvent::Bind<&TRelMainWnd::TableDeleteClick>(this));
  TableBrowse = Item(Menu1, "TableBrowse", 5, TNotifyEvent::Bind<&TRelMainWnd::TableBrowseClick>(this));
  TableView = Item(Menu1, "TableView", 6, TNotifyEvent::Bind<&TRelMainWnd::TableViewClick>(this));
  // The active order is offered in the Table menu: no other way leads to its dialog.
  ActiveOrder = Item(Menu1, "ActiveOrder", 400, TNotifyEvent::Bind<&TRelMainWnd::ActiveOrderClick>(this));
  DatabaseWorkshop = Item(Menu1, "DatabaseWorkshop", 27, TNotifyEvent::Bind<&TRelMainWnd::WorkshopClick>(this));
  Exit1 = Item(Menu1, "Exit1", 19, TNotifyEvent::Bind<&TRelMainWnd::ExitClick>(this));
  SQLMenu = Item(MainMenu1->Items(), "SQLMenu", 20, TNotifyEvent::Bind<&TRelMainWnd::MenuOpened>(this));
  SQLAdd = Item(SQLMenu, "SQLAdd", 21, TNotifyEvent::Bind<&TRelMainWnd::SQLAddClick>(this));
  SQLDelete = Item(SQLMenu, "SQLDelete", 22, TNotifyEvent::Bind<&TRelMainWnd::SQLDeleteClick>(this));
  SQLBuilder = Item(SQLMenu, "SQLBuilder", 23, TNotifyEvent::Bind<&TRelMainWnd::SQLBuilderClick>(this));
  SQLActive = Item(SQLMenu, "SQLActive", 24, TNotifyEvent::Bind<&TRelMainWnd::SQLActiveClick>(this));
  SQLBrowse = Item(SQLMenu, "SQLBrowse", 26, TNotifyEvent::Bind<&TRelMainWnd::SQLBrowseClick>(this));
  SetMenu(MainMenu1);

  RelMenu = new TPopupMenu(this);
  RelatioinITem = Item(RelMenu->Items(), "RelatioinITem", 9, TNotifyEvent::Bind<&TRelMainWnd::RelationInfoClick>(this));
  delRelatioinItem =
      Item(RelMenu->Items(), "delRelatioinItem", 10, TNotifyEvent::Bind<&TRelMainWnd::DeleteRelationClick>(this));
  TransMenu = new TPopupMenu(this);
  TransActionInfo1 =
      Item(TransMenu->Items(), "TransActionInfo1", 11, TNotifyEvent::Bind<&TRelMainWnd::TransactionDetailClick>(this));
  DeleteTransaction1 = Item(TransMenu->Items(), "DeleteTransaction1", 12,
                            TNotifyEvent::Bind<&TRelMainWnd::DeleteTransactionClick>(this));
  SQLRelMenu = new TPopupMenu(this);
  dsen = Item(SQLRelMenu->Items(), "dsen", 264, TNotifyEvent::Bind<&TRelMainWnd::SQLRelEnableClick>(this));
  dsen->SetCaption("Disabled");
  DeleteSQLRelation1 = Item(SQLRelMenu->Items(), "DeleteSQLRelation1", 0,
                            TNotifyEvent::Bind<&TRelMainWnd::DeleteSQLRelationClick>(this));
  DeleteSQLRelation1->SetCaption("Delete SQL Relation");
}

void TRelMainWnd::FormCreate() {
  PageControl1->SetActivePage(TableSheet);
  FCurrentTableWnd = nullptr;
  FCurrentSQLWnd = nullptr;
  FSelectedRelLine = nullptr;
  FSelectedTransLine = nullptr;
  FSelectedSQLRelLine = nullptr;
  EnableTableCommands(false);
  FMaxArea = 0;
  PageControl1Change(this);
  // A drag that leaves the table windows clears the highlight.
  DrawScreen->OnDragOver = TDragOverEvent::Bind<&TRelMainWnd::TableDragOver>(this);
}

TCustomForm* TRelMainWnd::ContainerForm() const { return FForm; }

void TRelMainWnd::SetContainerForm(TCustomForm* Form) {
  if (FForm) {
    FForm->RemoveFreeNotification(this);
    if (FForm->ContainerWindow() == this) FForm->SetContainerWindow(nullptr);
  }
  FForm = dynamic_cast<qxforms::TQXCustomForm*>(Form);
  if (FForm) {
    FForm->FreeNotification(this);
    FForm->SetContainerWindow(this);
  }
}

void TRelMainWnd::Modified() {
  if (FForm && FForm->Designer()) FForm->Designer()->Modified();
}

void TRelMainWnd::DeleteFormComponent(TComponent* Component) {
  if (auto* D = FForm ? dynamic_cast<qxproduct::TQXCustomDesigner*>(FForm->Designer()) : nullptr)
    D->DeleteComponent(Component);
  else
    Component->Free();
}

void TRelMainWnd::LoadContainer() {
  if (!FForm) return;
  std::vector<TQXSQL*> Queries;
  std::vector<TQXSQLRelation*> SQLRelations;
  std::vector<TQXTable*> Tables;
  std::vector<TQXRelation*> Relations;
  std::vector<TQXTransAction*> Transactions;
  for (int I = 0; I < FForm->ComponentCount(); ++I) {
    TComponent* C = FForm->Components(I);
    if (auto* Q = dynamic_cast<TQXSQL*>(C)) Queries.push_back(Q);
    if (auto* R = dynamic_cast<TQXSQLRelation*>(C)) SQLRelations.push_back(R);
    if (auto* T = dynamic_cast<TQXTable*>(C)) Tables.push_back(T);
    if (auto* R = dynamic_cast<TQXRelation*>(C)) Relations.push_back(R);
    if (auto* T = dynamic_cast<TQXTransAction*>(C)) Transactions.push_back(T);
  }
  for (size_t I = 0; I < Queries.size(); ++I) AddSQLWindow(Queries[I], I == 0);
  for (TQXSQLRelation* R : SQLRelations) AddSQLRelationLine(R);
  TQXTable* First = nullptr;
  for (TQXTable* T : Tables) {
    try {
      AddTableWindowForLoad(T, First == nullptr);
      if (!First) First = T;
    } catch (const Exception&) { qxfw::ShowError("Something Wrong In Table " + T->GetTableName()); }
  }
  PlaceUnplacedWnds();
  if (First && FForm->Designer())
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(First);
  for (TQXRelation* R : Relations) {
    AddRelationLine(R);
    R->OnSlaveInDexChange = TNotifyEvent::Bind<&TRelMainWnd::DetailIndexChanged>(this);
  }
  for (TQXTransAction* T : Transactions) AddTransLine(T);
}

// ---- table windows ----

void TRelMainWnd::InstallDragHandlers(TListWnd* W) {
  for (TControl* C :
       {static_cast<TControl*>(W), static_cast<TControl*>(W->indexPanel), static_cast<TControl*>(W->FieldList)}) {
    C->OnDragOver = TDragOverEvent::Bind<&TRelMainWnd::TableDragOver>(this);
    C->OnDragDrop = TDragDropEvent::Bind<&TRelMainWnd::TableDragDrop>(this);
  }
}

TListWnd* TRelMainWnd::AddTableWindowForLoad(TQXTable* Table, bool Select) {
  auto* W = new TListWnd(this);
  W->SetParent(DrawScreen);
  const int32_t* R = Table->ListRect;
  if (R[0] || R[1] || R[2] || R[3])
    W->SetBounds(std::max(0, R[0]), std::max(0, R[1]), R[2], R[3]);
  else {
    W->SetBounds(0, 0, 80, 110);
    const int Area = Table->GetArea();
    FUnplacedWnds->AddObject(std::to_string(Area), W);
    FMaxArea = std::max(FMaxArea, Area);
  }
  W->OnMActivate = TNotifyEvent::Bind<&TRelMainWnd::SelectTableWnd>(this);
  W->OnQXMouseDown = TMouseEvent::Bind<&TRelMainWnd::TableWndMouseDown>(this);
  W->SetName(Table->Name());
  Table->FreeNotification(this);
  InstallDragHandlers(W);
  W->Show();
  if (Select) SelectTableWnd(W);
  W->SetDataSet(Table);
  return W;
}

TListWnd* TRelMainWnd::AddTableWindow(TQXTable* Table) {
  auto* W = new TListWnd(this);
  W->SetParent(DrawScreen);
  W->SetBounds(0, 0, 80, 110);
  W->SetDataSet(Table);
  W->SetName(Table->Name());
  W->OnMActivate = TNotifyEvent::Bind<&TRelMainWnd::SelectTableWnd>(this);
  W->OnQXMouseDown = TMouseEvent::Bind<&TRelMainWnd::TableWndMouseDown>(this);
  Table->FreeNotification(this);
  InstallDragHandlers(W);
  W->Show();
  if (FForm && FForm->Designer())
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(Table);
  SelectTableWnd(W);
  return W;
}

void TRelMainWnd::PlaceUnplacedWnds() {
  int K = 0;
  for (int Area = 0; Area <= FMaxArea; ++Area) {
    const int I = FUnplacedWnds->IndexOf(std::to_string(Area));
    if (I < 0) continue;
    auto* W = static_cast<TListWnd*>(FUnplacedWnds->Objects(I));
    W->SetBounds(15 * K, 20 * K, 70, 120);
    W->Show();
    ++K;
  }
  FUnplacedWnds->Clear();
}

TListWnd* TRelMainWnd::WindowOfTable(TQXTable* Table) const {
  if (!Table) return nullptr;
  for (int I = 0; I < DrawScreen->ControlCount(); ++I)
    if (auto* W = dynamic_cast<TListWnd*>(DrawScreen->Controls(I)); W && W->DataSet() == Table) return W;
  return nullptr;
}

TRelLine* TRelMainWnd::AddRelationLine(TQXRelation* Relation) {
  auto* Line = new TRelLine(this);
  try {
    Line->SetParent(DrawScreen);
    Line->SetName(Relation->Name());
    Line->SetRelation(Relation);
    Line->SetSelfWnd(WindowOfTable(Relation->SelfTable()));
    Line->SetRelWnd(WindowOfTable(Relation->RelTable()));
    // The text with ";" appended, cut at each ";": an empty expression gives one empty name.
    const std::string Exp = Relation->FieldExp() + ";";
    size_t Start = 0;
    for (size_t P = Exp.find(';'); P != std::string::npos; Start = P + 1, P = Exp.find(';', Start))
      Line->SelfFields()->Add(Exp.substr(Start, P - Start));
    Line->SetRelMode(Relation->Relmode());
    Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::RelLineClicked>(this);
    Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::RelLineRightClicked>(this);
    Line->OnDblClick = TNotifyEvent::Bind<&TRelMainWnd::RelLineDblClick>(this);
    Line->UpdatePosition();
    Line->Show();
  } catch (const Exception&) {
    Line->Free();
    return nullptr;
  }
  return Line;
}

TQXTransLine* TRelMainWnd::AddTransLine(TQXTransAction* Transaction) {
  auto* Line = new TQXTransLine(this);
  try {
    Line->SetParent(DrawScreen);
    Line->SetName(Transaction->Name());
    Line->SetTransaction(Transaction);
    Line->SetSourceWnd(WindowOfTable(Transaction->SourceTable()));
    Line->SetTargetWnd(WindowOfTable(Transaction->TargetTableOf()));
    Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::TransLineClicked>(this);
    Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::TransLineRightClicked>(this);
    Line->OnDblClick = TNotifyEvent::Bind<&TRelMainWnd::TransLineDblClick>(this);
    Line->UpdatePosition();
    Line->Invalidate();
  } catch (const Exception&) {
    Line->Free();
    return nullptr;
  }
  return Line;
}

// ---- selection ----

void TRelMainWnd::EnableTableCommands(bool Enable) {
  TableBrowse->SetEnabled(Enable);
  TableDelete->SetEnabled(Enable);
  TableView->SetEnabled(Enable);
}

void TRelMainWnd::ClearLineSelection() {
  if (FSelectedRelLine) {
    FSelectedRelLine->SetSelected(false);
    FSelectedRelLine->Invalidate();
    FSelectedRelLine = nullptr;
  }
  if (FSelectedTransLine) {
    FSelectedTransLine->SetSelected(false);
    FSelectedTransLine->Invalidate();
    FSelectedTransLine = nullptr;
  }
}

void TRelMainWnd::SelectTableWnd(TObject* Window) {
  auto* W = dynamic_cast<TListWnd*>(Window);
  if (W && W != FCurrentTableWnd) {
    if (FCurrentTableWnd) {
      FCurrentTableWnd->ClearSelection();
      FCurrentTableWnd->SetActive(false);
    }
    FCurrentTableWnd = W;
    W->SetActive(true);
    EnableTableCommands(true);
  }
  ClearLineSelection();
}

void TRelMainWnd::SelectDefaultTableWnd() {
  if (FCurrentTableWnd) return;
  if (FForm)
    for (int I = 0; I < FForm->ComponentCount(); ++I)
      if (auto* T = dynamic_cast<TQXTable*>(FForm->Components(I))) {
        if (TListWnd* W = WindowOfTable(T)) {
          SelectTableWnd(W);
          return;
        }
      }
  EnableTableCommands(false);
}

// After the line set its own selection: the window and the other kind's line lose theirs; a
// second click on the selected line leaves nothing selected.
void TRelMainWnd::TableLineClicked(TTableLine* Line) {
  if (FCurrentTableWnd) {
    FCurrentTableWnd->ClearSelection();
    FCurrentTableWnd->SetActive(false);
    FCurrentTableWnd = nullptr;
  }
  EnableTableCommands(false);
  auto* Rel = dynamic_cast<TRelLine*>(Line);
  auto* Trans = dynamic_cast<TQXTransLine*>(Line);
  TTableLine* Other = Rel ? static_cast<TTableLine*>(FSelectedTransLine) : FSelectedRelLine;
  if (Other) {
    Other->SetSelected(false);
    Other->Invalidate();
  }
  TTableLine* Old = Rel ? static_cast<TTableLine*>(FSelectedRelLine) : FSelectedTransLine;
  if (Old) {
    Old->SetSelected(false);
    Old->Invalidate();
  }
  FSelectedRelLine = Rel && Old != Line ? Rel : nullptr;
  FSelectedTransLine = Trans && Old != Line ? Trans : nullptr;
  TComponent* Link = FSelectedRelLine     ? static_cast<TComponent*>(FSelectedRelLine->Relation())
                     : FSelectedTransLine ? FSelectedTransLine->Transaction()
                                          : nullptr;
  if (FForm && Link)
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(Link);
}

void TRelMainWnd::RelLineClicked(TObject* Sender, TMouseButton, TShiftState, int, int) {
  if (auto* Line = dynamic_cast<TRelLine*>(Sender)) TableLineClicked(Line);
}

void TRelMainWnd::TransLineClicked(TObject* Sender, TMouseButton, TShiftState, int, int) {
  if (auto* Line = dynamic_cast<TQXTransLine*>(Sender)) TableLineClicked(Line);
}

void TRelMainWnd::RelLineRightClicked(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  auto* Line = dynamic_cast<TRelLine*>(Sender);
  if (!Line || Line != FSelectedRelLine) return;
  const TPoint P = Line->ClientToScreen(TPoint{X, Y});
  RelMenu->Popup(P.X, P.Y);
}

void TRelMainWnd::TransLineRightClicked(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  auto* Line = dynamic_cast<TQXTransLine*>(Sender);
  if (!Line || Line != FSelectedTransLine) return;
  const TPoint P = Line->ClientToScreen(TPoint{X, Y});
  TransMenu->Popup(P.X, P.Y);
}

void TRelMainWnd::RelLineDblClick(TObject* Sender) {
  if (auto* Line = dynamic_cast<TRelLine*>(Sender)) EditRelation(Line);
}

void TRelMainWnd::TransLineDblClick(TObject* Sender) {
  if (auto* Line = dynamic_cast<TQXTransLine*>(Sender)) EditTransaction(Line);
}

void TRelMainWnd::TableWndMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  BringToFront();
  if (auto* W = dynamic_cast<TListWnd*>(Sender)) SelectTableWnd(W);
  if (FForm && FCurrentTableWnd && FCurrentTableWnd->DataSet())
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(FCurrentTableWnd->DataSet());
  if (Button == mbRight)
    if (qxfw::TRTIBuilder* B = qxfw::CurrentBuilder(); B && B->GetObjInspector())
      B->GetObjInspector()->SetVisible(true);
}

// ---- table commands ----

std::string TRelMainWnd::MakeComponentName(TComponent* Component, const std::string& Base) const {
  std::string Clean = Base;
  for (char& C : Clean)
    if (C == ' ' || C == '~') C = '_';
  std::string Name = Clean;
  for (int Counter = 1;; ++Counter) {
    bool Taken = false;
    if (FForm)
      for (int I = 0; I < FForm->ComponentCount() && !Taken; ++I) {
        TComponent* C = FForm->Components(I);
        Taken = C != Component && SameText(C->Name(), Name);
      }
    if (!Taken) return Name;
    Name = Clean + std::to_string(Counter);
  }
}

void TRelMainWnd::TableAddClick(TObject*) {
  if (!FForm) return;
  try {
    const int Area = FForm->GetFreeArea();
    if (Area <= 0) throw Exception(DbMsg(14));
    TOwnedDialog<TFileWnd> Dialog(new TFileWnd(this, FForm));
    Dialog->AREAEDIT->SetText(std::to_string(Area));
    if (Dialog->ShowModal() != mrOk) return;
    TQXTable* Table = nullptr;
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer()))
      Table = dynamic_cast<TQXTable*>(D->CreateComponent(TQXTable::StaticClass(), FForm, 1, 1, 40, 40));
    if (!Table) Table = NewObject<TQXTable>(FForm);
    const std::string DatabaseName = Dialog->DataBaseBox->Text();
    const std::string TableName = Trim(Dialog->TableEdit->Text());
    Table->SetOpenMode(omManual);
    Table->SetDatabaseName(DatabaseName);
    Table->SetArea(Dialog->Area());
    Table->SetTableName(TableName);
    Table->SetIndexName(Dialog->TagBox->Text());
    Table->FreeNotification(this);
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(Table);
    TQXBool16 SQLBased = 0;
    Table->GetDatabaseServer()->IsSQLBased(DatabaseName, SQLBased);
    const size_t Dot = TableName.find('.');
    std::string Base = TableName;
    if (Dot != std::string::npos) Base = SQLBased ? TableName.substr(Dot + 1) : TableName.substr(0, Dot);
    Table->SetName(MakeComponentName(Table, Base));
    AddTableWindow(Table);
    Modified();
  } catch (const Exception&) {
    if (Application) Application->HandleException(this);
  }
}

void TRelMainWnd::TableDeleteClick(TObject*) {
  if (FCurrentTableWnd) {
    if (!qxfw::ShowConfirm("", DbMsg(13), 1)) return;
    TListWnd* W = FCurrentTableWnd;
    W->FreeTransLines(true);
    W->FreeRelLines(true);
    FSelectedRelLine = nullptr;
    FSelectedTransLine = nullptr;
    FCurrentTableWnd = nullptr;
    if (TQXTable* T = W->DataSet()) DeleteFormComponent(T);
    SelectDefaultTableWnd();
    Modified();
  } else if (FSelectedRelLine)
    DeleteRelationClick(this);
  else if (FSelectedTransLine)
    DeleteTransactionClick(this);
}

void TRelMainWnd::TableBrowseClick(TObject*) {
  if (FCurrentTableWnd && FCurrentTableWnd->DataSet()) ShowBrowseWindow(FCurrentTableWnd->DataSet());
}

void TRelMainWnd::TableViewClick(TObject*) {
  TQXTable* T = FCurrentTableWnd ? FCurrentTableWnd->DataSet() : nullptr;
  if (!T) return;
  TOwnedDialog<TViewForm> Viewer(new TViewForm(this));
  // OK keeps the titles in the data dictionary.
  if (Viewer->ShowStructure(T) == mrOk) Viewer->SaveTitles(T);
}

void TRelMainWnd::ActiveOrderClick(TObject*) {
  if (!FForm) return;
  TOwnedDialog<TActiveOrderFrm> Dialog(new TActiveOrderFrm(this, FForm));
  Dialog->ShowModal();
}

void TRelMainWnd::WorkshopClick(TObject*) { ShowDatabaseWorkshop(); }

void TRelMainWnd::ExitClick(TObject*) { Close(); }

void TRelMainWnd::DeleteRelationClick(TObject*) {
  TRelLine* Line = FSelectedRelLine;
  if (!Line || !qxfw::ShowConfirm("", DbMsg(13), 1)) return;
  FSelectedRelLine = nullptr;
  if (TQXRelation* R = Line->Relation()) {
    TQXTable* Detail = R->RelTable();
    DeleteFormComponent(R);
    if (Detail) {
      Detail->SetMasterTable(nullptr);
      Detail->SetRelMode(relDisable);
      Detail->SetMasterFieldExp("");
    }
  }
  Line->Free();
  EnableTableCommands(false);
  Modified();
}

void TRelMainWnd::DeleteTransactionClick(TObject*) {
  TQXTransLine* Line = FSelectedTransLine;
  if (!Line || !qxfw::ShowConfirm("", DbMsg(13), 1)) return;
  FSelectedTransLine = nullptr;
  if (TQXTransAction* T = Line->Transaction()) DeleteFormComponent(T);
  Line->Free();
  EnableTableCommands(false);
  Modified();
}

void TRelMainWnd::RelationInfoClick(TObject*) {
  if (FSelectedRelLine) EditRelation(FSelectedRelLine);
}

void TRelMainWnd::TransactionDetailClick(TObject*) {
  if (FSelectedTransLine) EditTransaction(FSelectedTransLine);
}

void TRelMainWnd::MenuOpened(TObject*) { PageControl1Change(this); }

void TRelMainWnd::PageControl1Change(TObject*) {
  const bool SqlPage = PageControl1->ActivePage() == SQlSheet;
  TableAdd->SetEnabled(!SqlPage);
  TableView->SetEnabled(!SqlPage && FCurrentTableWnd);
  TableDelete->SetEnabled(!SqlPage);
  TableBrowse->SetEnabled(!SqlPage && FCurrentTableWnd);
  TableAdd->SetShortCut(SqlPage ? 0 : ShortCut(VK_INSERT, {}));
  TableDelete->SetShortCut(SqlPage ? 0 : ShortCut(VK_DELETE, {}));
  for (TMenuItem* I : {SQLAdd, SQLDelete, SQLBuilder, SQLActive, SQLBrowse}) I->SetEnabled(SqlPage);
  SQLAdd->SetShortCut(SqlPage ? ShortCut(VK_INSERT, {}) : 0);
  SQLDelete->SetShortCut(SqlPage ? ShortCut(VK_DELETE, {}) : 0);
  const bool Open = FCurrentSQLWnd && FCurrentSQLWnd->DataSet() && FCurrentSQLWnd->DataSet()->Active();
  SQLActive->SetCaption(DbMsg(Open ? 25 : 24));
}

void TRelMainWnd::DetailIndexChanged(TObject* Sender) {
  auto* R = dynamic_cast<TQXRelation*>(Sender);
  if (!R) return;
  TListWnd* W = WindowOfTable(R->RelTable());
  if (!W || !R->RelTable()) return;
  W->SetIndexname(R->RelTable()->IndexName());
  if (R->RelTable()->IndexName().empty() && W->RelLineCount() > 0) {
    if (FSelectedRelLine && FSelectedRelLine->RelWnd() == W) FSelectedRelLine = nullptr;
    if (FSelectedTransLine && FSelectedTransLine->TargetWnd() == W) FSelectedTransLine = nullptr;
    W->FreeRelLines(false);
    W->FreeTransLines(false);
    Modified();
  }
}

// ---- drag and drop between table windows ----

TListWnd* TRelMainWnd::WindowUnder(TObject* Control) const {
  for (auto* C = dynamic_cast<TControl*>(Control); C; C = C->Parent())
    if (auto* W = dynamic_cast<TListWnd*>(C)) return W;
  return nullptr;
}

void TRelMainWnd::ResetDropTarget() {
  if (!FDropTargetWnd) return;
  FDropTargetWnd->indexPanel->SetColor(clBtnFace);
  FDropTargetWnd->indexPanel->Font()->SetColor(clBlack);
  FDropTargetWnd->ClearSelection();
  FDropTargetWnd = nullptr;
}

void TRelMainWnd::TableDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  TListWnd* W = WindowUnder(Sender);
  auto* List = dynamic_cast<TCustomListBox*>(Source);
  // Only the field list of another table window is dropped here.
  TListWnd* S = WindowUnder(List);
  Accept = List && W && S && S != W && List == S->FieldList && (Sender == W->indexPanel || Sender == W->FieldList) &&
           !W->Indexname().empty();
  if (!Accept) {
    ResetDropTarget();
    return;
  }
  if (W != FDropTargetWnd) ResetDropTarget();
  if (Sender == W->FieldList) {
    W->indexPanel->SetColor(clBtnFace);
    W->indexPanel->Font()->SetColor(clBlack);
    const int Row = W->FieldList->ItemAtPos(TPoint{X, Y}, true);
    for (int I = 0; I < W->FieldList->Items()->Count(); ++I) W->FieldList->SetSelected(I, I == Row);
    // The row under the mouse is the list's current row: a transaction dropped here targets it.
    if (Row >= 0) W->FieldList->SetItemIndex(Row);
  } else {
    W->indexPanel->SetColor(clHighlight);
    W->indexPanel->Font()->SetColor(clHighlightText);
    W->ClearSelection();
  }
  FDropTargetWnd = W;
}

bool TRelMainWnd::CanRelate(TListWnd* S, TListWnd* W) const {
  if (!S || !W || S == W) return false;
  if (W->IsDetailWindow()) return false;
  return !W->IsLinkedTo(S);
}

void TRelMainWnd::TableDragDrop(TObject* Sender, TObject* Source, int, int) {
  TListWnd* W = WindowUnder(Sender);
  auto* List = dynamic_cast<TCustomListBox*>(Source);
  if (!List || Sender == Source || !W) return;
  TListWnd* S = WindowUnder(List);
  const bool OnPanel = Sender == W->indexPanel;
  ResetDropTarget();
  if (!S) return;
  TOwnedDialog<qxsdw::TRelORTraWnd> Chooser(new qxsdw::TRelORTraWnd(this));
  Chooser->SetKind(OnPanel ? 'R' : 'T');
  if (Chooser->ShowModal() != mrOk) return;
  if (Chooser->Kind() == 'T') {
    CreateTransaction(S, W);
    return;
  }
  // The source window was made current by the press that started the drag.
  TListWnd* Current = FCurrentTableWnd ? FCurrentTableWnd : S;
  if (W->IsDetailWindow() || W->IsLinkedTo(Current)) {
    qxfw::ShowInfo(DbMsg(16));
    return;
  }
  CreateRelation(S, W, List);
}

bool TRelMainWnd::CreateRelation(TListWnd* S, TListWnd* W, TCustomListBox* SourceList) {
  if (!FForm) return false;
  TOwnedDialog<TModeWnd> Dialog(new TModeWnd(this));
  Dialog->SelfEdit->SetText(S->Name());
  Dialog->RelEdit->SetText(W->Name());
  Dialog->NameEdit->SetText(qxfw::UniqueNameInOwner(FForm, "REL" + S->Name() + W->Name(), 0));
  Dialog->NameEdit->SetReadOnly(true);
  const std::vector<std::string> Full = ItemsOf(S->FieldList->Items());
  std::vector<std::string> Chosen, Rest;
  if (SourceList && SourceList->SelCount() > 0) {
    for (int I = 0; I < SourceList->Items()->Count(); ++I)
      (SourceList->Selected(I) ? Chosen : Rest).push_back(SourceList->Items()->Strings(I));
  }
  Dialog->Setup(Full, Chosen, Rest);
  Dialog->SetMode(relDisable);
  if (Dialog->ShowModal() != mrOk) return false;

  auto* Line = new TRelLine(this);
  Line->SetParent(DrawScreen);
  Line->SetSelfWnd(S);
  Line->SetRelWnd(W);
  Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::RelLineClicked>(this);
  Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::RelLineRightClicked>(this);
  Line->OnDblClick = TNotifyEvent::Bind<&TRelMainWnd::RelLineDblClick>(this);
  Line->SetRelMode(Dialog->Mode());
  auto* R = NewObject<TQXRelation>(FForm);
  const std::string Name = Dialog->NameEdit->Text();
  R->SetName(Name);
  R->SetRelmode(Line->RelMode());
  R->OnSlaveInDexChange = TNotifyEvent::Bind<&TRelMainWnd::DetailIndexChanged>(this);
  R->SetIsDelRelRangeRecord(Dialog->DelmodeBtn->Enabled() && Dialog->DelmodeBtn->Checked());
  Line->SetRelation(R);
  Line->SetName(Name);
  for (const std::string& F : Dialog->RelFields()) Line->SelfFields()->Add(F);
  R->SetFieldExp(Joined(ItemsOf(Line->SelfFields()), ";"));
  // Setting both tables links the detail to its master with the mode and fields.
  R->SetSelfTable(S->DataSet());
  R->SetRelTable(W->DataSet());
  if (W->DataSet()) W->DataSet()->SetRelation(R);
  Line->UpdatePosition();
  Line->Show();
  Line->Invalidate();
  Modified();
  return true;
}

void TRelMainWnd::EditRelation(TRelLine* Line) {
  if (!Line || !Line->SelfWnd() || !Line->RelWnd()) return;
  TOwnedDialog<TModeWnd> Dialog(new TModeWnd(this));
  TQXRelation* R = Line->Relation();
  Dialog->SelfEdit->SetText(Line->SelfWnd()->Name());
  Dialog->RelEdit->SetText(Line->RelWnd()->Name());
  Dialog->NameEdit->SetText(Line->Name());
  Dialog->NameEdit->SetReadOnly(true);
  const std::vector<std::string> Full = ItemsOf(Line->SelfWnd()->FieldList->Items());
  std::vector<std::string> Chosen, Rest;
  for (const std::string& F : ItemsOf(Line->SelfFields()))
    if (std::find(Full.begin(), Full.end(), F) != Full.end()) Chosen.push_back(F);
  for (const std::string& F : Full)
    if (std::find(Chosen.begin(), Chosen.end(), F) == Chosen.end()) Rest.push_back(F);
  Dialog->Setup(Full, Chosen, Rest);
  Dialog->SetMode(Line->RelMode());
  if (R && Line->RelMode() == rel1toM) Dialog->DelmodeBtn->SetChecked(R->IsDelRelRangeRecord());
  if (Dialog->ShowModal() == mrOk) {
    Line->SelfFields()->Clear();
    for (const std::string& F : Dialog->RelFields()) Line->SelfFields()->Add(F);
    Line->SetRelMode(Dialog->Mode());
    if (R) {
      R->SetRelmode(Dialog->Mode());
      R->SetFieldExp(Joined(Dialog->RelFields(), ";"));
      R->SetIsDelRelRangeRecord(Dialog->DelmodeBtn->Enabled() && Dialog->DelmodeBtn->Checked());
    }
    Modified();
  }
  Line->UpdatePosition();
  Line->Invalidate();
}

bool TRelMainWnd::CreateTransaction(TListWnd* S, TListWnd* W) {
  if (!FForm) return false;
  TOwnedDialog<TTransWnd> Dialog(new TTransWnd(this));
  Dialog->STEdit->SetText(S->TableName());
  DataFieldNames(S->DataSet(), Dialog->AFMemo->Items());
  DataFieldNames(S->DataSet(), Dialog->SourceComBo->Items());
  std::vector<std::string> Selected;
  for (int I = 0; I < S->FieldList->Items()->Count(); ++I)
    if (S->FieldList->Selected(I)) Selected.push_back(S->FieldList->Items()->Strings(I));
  Dialog->SourceComBo->SetText(Joined(Selected, " + "));
  Dialog->TTEdit->SetText(W->TableName());
  DataFieldNames(W->DataSet(), Dialog->TFComBo->Items());
  const int Row = W->FieldList->ItemIndex();
  if (Row >= 0) Dialog->TFComBo->SetItemIndex(Dialog->TFComBo->Items()->IndexOf(W->FieldList->Items()->Strings(Row)));
  Dialog->SetModes(smOne, tmInc, amException, rmForce);
  if (Dialog->ShowModal() != mrOk) return false;

  auto* T = NewObject<TQXTransAction>(FForm);
  T->SetName(qxfw::UniqueNameInOwner(FForm, "Trans" + S->Name() + W->Name(), 0));
  T->SetSourceTable(S->DataSet());
  T->SetTargetTable(W->DataSet());
  T->SeekMode = Dialog->SeekMode();
  T->TransActionMode = Dialog->TransMode();
  T->AppendMode = Dialog->AppendMode();
  T->ReplaceMode = Dialog->ReplaceMode();
  T->SourceExp = Dialog->SourceComBo->Text();
  T->SetSeekFieldNames(ItemsOf(Dialog->SFMemo->Items()));
  T->TargetField = Dialog->TFComBo->Text();
  Modified();
  auto* Line = new TQXTransLine(this);
  Line->SetParent(DrawScreen);
  Line->SetName(T->Name());
  Line->SetTransaction(T);
  Line->SetSourceWnd(S);
  Line->SetTargetWnd(W);
  Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::TransLineClicked>(this);
  Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::TransLineRightClicked>(this);
  Line->OnDblClick = TNotifyEvent::Bind<&TRelMainWnd::TransLineDblClick>(this);
  Line->UpdatePosition();
  Line->Invalidate();
  return true;
}

void TRelMainWnd::EditTransaction(TQXTransLine* Line) {
  TQXTransAction* T = Line ? Line->Transaction() : nullptr;
  if (!T) return;
  TOwnedDialog<TTransWnd> Dialog(new TTransWnd(this));
  Dialog->STEdit->SetText(T->SourceTable() ? T->SourceTable()->GetTableName() : "");
  Dialog->TTEdit->SetText(T->TargetTableOf() ? T->TargetTableOf()->GetTableName() : "");
  auto Names = [](TQXTable* Table, TStrings* List) {
    List->Clear();
    if (!Table) return;
    if (Table->Active())
      Table->GetFieldNames(List);
    else
      DataFieldNames(Table, List);
  };
  Names(T->SourceTable(), Dialog->AFMemo->Items());
  for (const std::string& F : T->SeekFieldNames()) {
    const int I = Dialog->AFMemo->Items()->IndexOf(F);
    if (I >= 0) Dialog->AFMemo->Items()->Delete(I);
    Dialog->SFMemo->Items()->Add(F);
  }
  Names(T->SourceTable(), Dialog->SourceComBo->Items());
  Dialog->SourceComBo->SetText(T->SourceExp);
  Names(T->TargetTableOf(), Dialog->TFComBo->Items());
  Dialog->TFComBo->SetItemIndex(Dialog->TFComBo->Items()->IndexOf(T->TargetField));
  Dialog->SetModes(T->SeekMode, T->TransActionMode, T->AppendMode, T->ReplaceMode);
  if (Dialog->ShowModal() == mrOk) {
    T->SeekMode = Dialog->SeekMode();
    T->TransActionMode = Dialog->TransMode();
    T->AppendMode = Dialog->AppendMode();
    T->ReplaceMode = Dialog->ReplaceMode();
    T->SourceExp = Dialog->SourceComBo->Text();
    T->SetSeekFieldNames(ItemsOf(Dialog->SFMemo->Items()));
    T->TargetField = Dialog->TFComBo->Text();
    Line->TransactionChanged();
    Modified();
  }
  Line->UpdatePosition();
  Line->Invalidate();
}

// ---- SQL page ----

qxsdw::TSqlListWnd* TRelMainWnd::AddSQLWindow(TQXSQL* Query, bool Select) {
  auto* W = new qxsdw::TSqlListWnd(this);
  W->SetParent(SqlScreen);
  W->OnMActivate = TNotifyEvent::Bind<&TRelMainWnd::SelectSQLWnd>(this);
  W->OnListMouseDown = TMouseEvent::Bind<&TRelMainWnd::SQLWndMouseDown>(this);
  W->SetDataSet(Query);
  Query->FreeNotification(this);
  W->TablePanel()->OnDragOver = TDragOverEvent::Bind<&TRelMainWnd::SQLPanelDragOver>(this);
  W->TablePanel()->OnDragDrop = TDragDropEvent::Bind<&TRelMainWnd::SQLPanelDragDrop>(this);
  const int32_t* R = Query->ListRect;
  if (R[2] && R[3])
    W->SetBounds(std::max(0, R[0]), std::max(0, R[1]), R[2], R[3]);
  else
    W->SetBounds(0, 0, 80, 110);
  W->Show();
  if (Select) SelectSQLWnd(W);
  return W;
}

qxsdw::TSqlListWnd* TRelMainWnd::WindowOfQuery(TQXSQL* Query) const {
  if (!Query) return nullptr;
  for (int I = 0; I < SqlScreen->ControlCount(); ++I)
    if (auto* W = dynamic_cast<qxsdw::TSqlListWnd*>(SqlScreen->Controls(I)); W && W->DataSet() == Query) return W;
  return nullptr;
}

qxsdw::TSQLRelLine* TRelMainWnd::AddSQLRelationLine(TQXSQLRelation* Relation) {
  auto* Line = new qxsdw::TSQLRelLine(this);
  try {
    Line->SetParent(SqlScreen);
    Line->SetSelfWnd(WindowOfQuery(Relation->ActiveSQL()));
    Line->SetRelWnd(WindowOfQuery(Relation->PassiveSQL()));
    Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::SQLRelLineClicked>(this);
    Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::SQLRelLineRightClicked>(this);
    Line->UpdatePosition();
    Line->SetRelation(Relation);
    Line->Show();
  } catch (const Exception&) {
    Line->Free();
    return nullptr;
  }
  return Line;
}

void TRelMainWnd::SelectSQLWnd(TObject* Window) {
  auto* W = dynamic_cast<qxsdw::TSqlListWnd*>(Window);
  if (W && W != FCurrentSQLWnd) {
    if (FCurrentSQLWnd) {
      FCurrentSQLWnd->ClearSelection();
      FCurrentSQLWnd->SetHighlight(false);
    }
    FCurrentSQLWnd = W;
    W->SetHighlight(true);
  }
  if (FSelectedSQLRelLine) {
    FSelectedSQLRelLine->SetHighlight(false);
    FSelectedSQLRelLine->Invalidate();
    FSelectedSQLRelLine = nullptr;
  }
}

void TRelMainWnd::SelectDefaultSQLWnd() {
  if (FCurrentSQLWnd) return;
  if (FForm)
    for (int I = 0; I < FForm->ComponentCount(); ++I)
      if (auto* Q = dynamic_cast<TQXSQL*>(FForm->Components(I)))
        if (auto* W = WindowOfQuery(Q)) {
          SelectSQLWnd(W);
          return;
        }
  EnableTableCommands(false);
}

void TRelMainWnd::SQLRelLineClicked(TObject* Sender, TMouseButton, TShiftState, int, int) {
  auto* Line = dynamic_cast<qxsdw::TSQLRelLine*>(Sender);
  if (!Line) return;
  if (FCurrentSQLWnd) {
    FCurrentSQLWnd->ClearSelection();
    FCurrentSQLWnd->SetHighlight(false);
    FCurrentSQLWnd = nullptr;
  }
  EnableTableCommands(false);
  qxsdw::TSQLRelLine* Old = FSelectedSQLRelLine;
  if (Old) {
    Old->SetHighlight(false);
    Old->Invalidate();
  }
  if (Old == Line) {
    FSelectedSQLRelLine = nullptr;
    return;
  }
  FSelectedSQLRelLine = Line;
  if (FForm && Line->Relation())
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(Line->Relation());
}

void TRelMainWnd::SQLRelLineRightClicked(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  auto* Line = dynamic_cast<qxsdw::TSQLRelLine*>(Sender);
  if (!Line || Line != FSelectedSQLRelLine) return;
  dsen->SetCaption(Line->Relation() && Line->Relation()->Enabled() ? "Disable" : "Enable");
  const TPoint P = Line->ClientToScreen(TPoint{X, Y});
  SQLRelMenu->Popup(P.X, P.Y);
}

void TRelMainWnd::SQLWndMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  BringToFront();
  SelectSQLWnd(Sender);
  if (FForm && FCurrentSQLWnd && FCurrentSQLWnd->DataSet())
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(FCurrentSQLWnd->DataSet());
  if (Button == mbRight)
    if (qxfw::TRTIBuilder* B = qxfw::CurrentBuilder(); B && B->GetObjInspector())
      B->GetObjInspector()->SetVisible(true);
}

void TRelMainWnd::SQLPanelDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; }

void TRelMainWnd::SQLPanelDragDrop(TObject* Sender, TObject* Source, int, int) {
  if (Sender == Source) return;
  auto* Target = dynamic_cast<qxsdw::TSqlListWnd*>(GetParentForm(dynamic_cast<TControl*>(Sender)));
  auto* Dragged = dynamic_cast<qxsdw::TSqlListWnd*>(GetParentForm(dynamic_cast<TControl*>(Source)));
  if (Target && Dragged && Target != Dragged && dynamic_cast<TPanel*>(Source)) LinkQueries(Dragged, Target);
}

bool TRelMainWnd::LinkQueries(qxsdw::TSqlListWnd* Dragged, qxsdw::TSqlListWnd* Target) {
  if (!FForm) return false;
  if (!qxfw::ShowConfirm("", "Are you Sure?", 0)) return false;
  if (Target->IsLinkedTo(Dragged)) {
    qxfw::ShowInfo("CirCle SQL Relation, Fail");
    return false;
  }
  auto* Active = dynamic_cast<TQXSQL*>(Dragged->DataSet());
  auto* Passive = dynamic_cast<TQXSQL*>(Target->DataSet());
  if (!Active || !Passive) return false;
  auto* R = NewObject<TQXSQLRelation>(FForm);
  try {
    // A name the form holds already gets a number: the new relation never takes another's name.
    R->SetName(qxfw::UniqueNameInOwner(FForm, "SQLREL" + Active->Name() + Passive->Name(), 0));
    R->SetActiveSQL(Active);
    R->SetPassiveSQL(Passive);
    R->Link();
  } catch (const Exception&) {
    R->Free();
    if (Application) Application->HandleException(this);
    return false;
  }
  auto* Line = new qxsdw::TSQLRelLine(this);
  Line->SetParent(SqlScreen);
  Line->SetSelfWnd(Dragged);
  Line->SetRelWnd(Target);
  Line->UpdatePosition();
  Line->SetRelation(R);
  Line->OnLmouseUp = TMouseEvent::Bind<&TRelMainWnd::SQLRelLineClicked>(this);
  Line->OnRmouseUp = TMouseEvent::Bind<&TRelMainWnd::SQLRelLineRightClicked>(this);
  Line->Show();
  Line->Invalidate();
  Modified();
  return true;
}

void TRelMainWnd::SQLAddClick(TObject*) {
  if (!FForm) return;
  TOwnedDialog<TChooseDBWnd> Chooser(new TChooseDBWnd(this));
  if (Chooser->ShowModal() != mrOk) return;
  TQXSQL* Q = nullptr;
  if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer()))
    Q = dynamic_cast<TQXSQL*>(D->CreateComponent(TQXSQL::StaticClass(), FForm, 1, 1, 40, 40));
  if (!Q) Q = NewObject<TQXSQL>(FForm);
  try {
    Q->SetDatabaseName(Chooser->DataBaseBox->Text());
    Q->FreeNotification(this);
    TOwnedDialog<qxsdw::TSQLWND> Designer(new qxsdw::TSQLWND(this));
    Designer->LoadQuery(Q);
    if (Designer->ShowModal() != mrOk) {
      Q->Free();
      return;
    }
    if (auto* D = dynamic_cast<qxfw::TRTIDesigner*>(FForm->Designer())) D->SelectComponent(Q);
    const std::string Old = Q->SQLExpression()->Text();
    Q->SetSQLExpression(Old + Designer->SQLText()->Text());
    AddSQLWindow(Q, false);
    Modified();
  } catch (const Exception&) {
    if (Application) Application->HandleException(this);
  }
}

void TRelMainWnd::SQLBuilderClick(TObject*) {
  auto* Q = FCurrentSQLWnd ? dynamic_cast<TQXSQL*>(FCurrentSQLWnd->DataSet()) : nullptr;
  if (!Q) return;
  TOwnedDialog<qxsdw::TSQLWND> Designer(new qxsdw::TSQLWND(this));
  Designer->LoadQuery(Q);
  if (Designer->ShowModal() == mrOk) {
    Q->SetSQLExpression(Designer->SQLText()->Text());
    Modified();
  }
}

void TRelMainWnd::SQLDeleteClick(TObject*) {
  if (FCurrentSQLWnd) {
    if (!qxfw::ShowConfirm("", DbMsg(13), 1)) return;
    qxsdw::TSqlListWnd* W = FCurrentSQLWnd;
    if (FSelectedSQLRelLine && (FSelectedSQLRelLine->SelfWnd() == W || FSelectedSQLRelLine->RelWnd() == W))
      FSelectedSQLRelLine = nullptr;
    W->ClearLinks();
    FCurrentSQLWnd = nullptr;
    if (TQXDataset* Q = W->DataSet()) DeleteFormComponent(Q);
    Modified();
  } else if (FSelectedSQLRelLine)
    DeleteSQLRelationClick(this);
}

void TRelMainWnd::SQLActiveClick(TObject*) {
  if (!FCurrentSQLWnd || !FCurrentSQLWnd->DataSet()) return;
  TQXDataset* Q = FCurrentSQLWnd->DataSet();
  try {
    if (Q->Active())
      Q->Close();
    else
      Q->Open();
  } catch (const Exception&) {
    if (Application) Application->HandleException(this);
  }
  FCurrentSQLWnd->RefreshFields();
  PageControl1Change(this);
}

void TRelMainWnd::SQLBrowseClick(TObject*) {
  if (!FCurrentSQLWnd || !FCurrentSQLWnd->DataSet()) return;
  if (FCurrentSQLWnd->DataSet()->Active())
    qxsdw::BrowseDataSet(FCurrentSQLWnd->DataSet());
  else
    qxfw::ShowInfo("Sorry,Cann't Browse While Inactive!");
}

void TRelMainWnd::SQLRelEnableClick(TObject*) {
  if (!FSelectedSQLRelLine || !FSelectedSQLRelLine->Relation()) return;
  TQXSQLRelation* R = FSelectedSQLRelLine->Relation();
  R->SetEnabled(!R->Enabled());
  FSelectedSQLRelLine->Invalidate();
  Modified();
}

void TRelMainWnd::DeleteSQLRelationClick(TObject*) {
  qxsdw::TSQLRelLine* Line = FSelectedSQLRelLine;
  if (!Line || !qxfw::ShowConfirm("", DbMsg(13), 1)) return;
  FSelectedSQLRelLine = nullptr;
  if (TQXSQLRelation* R = Line->Relation()) DeleteFormComponent(R);
  Line->Free();
  EnableTableCommands(false);
  Modified();
}

// ---- lifecycle ----

void TRelMainWnd::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
  if (AComponent == FForm) {
    FForm = nullptr;
    Release();
    return;
  }
  if (auto* T = dynamic_cast<TQXTable*>(AComponent)) {
    // The window may have heard of the removal first and let its table go already.
    TListWnd* W = WindowOfTable(T);
    for (int I = 0; !W && I < DrawScreen->ControlCount(); ++I)
      if (auto* L = dynamic_cast<TListWnd*>(DrawScreen->Controls(I)); L && !L->DataSet()) W = L;
    if (W) {
      if (FSelectedRelLine && (FSelectedRelLine->SelfWnd() == W || FSelectedRelLine->RelWnd() == W))
        FSelectedRelLine = nullptr;
      if (FSelectedTransLine && (FSelectedTransLine->SourceWnd() == W || FSelectedTransLine->TargetWnd() == W))
        FSelectedTransLine = nullptr;
      W->FreeRelLines(true);
      W->FreeTransLines(true);
      if (FCurrentTableWnd == W) FCurrentTableWnd = nullptr;
      if (FDropTargetWnd == W) FDropTargetWnd = nullptr;
      W->Free();
      SelectDefaultTableWnd();
    }
  } else if (auto* Q = dynamic_cast<TQXSQL*>(AComponent)) {
    qxsdw::TSqlListWnd* W = WindowOfQuery(Q);
    for (int I = 0; !W && I < SqlScreen->ControlCount(); ++I)
      if (auto* L = dynamic_cast<qxsdw::TSqlListWnd*>(SqlScreen->Controls(I)); L && !L->DataSet()) W = L;
    if (W) {
      if (FSelectedSQLRelLine && (FSelectedSQLRelLine->SelfWnd() == W || FSelectedSQLRelLine->RelWnd() == W))
        FSelectedSQLRelLine = nullptr;
      W->ClearLinks();
      if (FCurrentSQLWnd == W) FCurrentSQLWnd = nullptr;
      W->Free();
      SelectDefaultSQLWnd();
    }
  } else if (auto* Line = dynamic_cast<TRelLine*>(AComponent); Line && Line == FSelectedRelLine) {
    FSelectedRelLine = nullptr;
  } else if (auto* TLine = dynamic_cast<TQXTransLine*>(AComponent); TLine && TLine == FSelectedTransLine) {
    FSelectedTransLine = nullptr;
  } else if (auto* SLine = dynamic_cast<qxsdw::TSQLRelLine*>(AComponent); SLine && SLine == FSelectedSQLRelLine) {
    FSelectedSQLRelLine = nullptr;
  }
}

void TRelMainWnd::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  Action = caFree;
}

void TRelMainWnd::WndProc(TMessage& Message) {
  if (Message.Msg == qxfw::QXM_STATECHANGE) {
    // After a switch out of design the window goes.
    if (Message.WParam != 0 && (Message.LParam & 0xFFFF) == qxfw::ssDesign) {
      if (GContainer == this) GContainer = nullptr;
      Release();
    }
    return;
  }
  if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MAXIMIZED) {
    TForm::WndProc(Message);
    try {
      qxfw::SaveWindowPosition(kContainerPositionId, this);
    } catch (...) {}
    return;
  }
  TForm::WndProc(Message);
}

QX_BEGIN_CLASS(TRelMainWnd, "RelMain")
QX_END_CLASS(TRelMainWnd)

namespace {
struct TContainerRegistration {
  TContainerRegistration() {
    qxproduct::SetDatabaseContainerMaker([](TComponent* Owner) -> TForm* { return new TRelMainWnd(Owner); });
  }
} ContainerRegistration;
} // namespace

} // namespace qxdbw
