/*
 * Lets a developer edit the SQL of a TQXSQL component by two routes. The property editor turns the
 * name ModifySQL, InsertSQL or DeleteSQL into a statement kind and opens a dialog on it, while the
 * component editor opens the larger SQL window and assigns its text to the query's SQL expression.
 * The dialog works on copies: it loads the three statements into FTexts, swaps them through a
 * single memo as the radio choice changes, and writes them back on OK. FShownKind tells which copy
 * the memo holds, and FReady holds back focus and window placement until construction is done.
 */
#include "integration/sqltexteditors.h"

#include "data/qxdbmsg.h"
#include "data/qxdisplayfields.h"
#include "data/qxsql.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxprjoptions.h"
#include "rtl/sysutils.h"
#include "sqlwindow/sqlwnd.h"
#include "ui/dialogs.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxintegration {

// ---- The cached-update statements dialog ----

TQXSQLTextEditForm::TQXSQLTextEditForm(TQXSQL* Query, int Kind) : TForm(nullptr, 0), FQuery(Query), FKind(Kind) {
  BuildControls();
  // The copies must be loaded before SQLTypeClick runs below, because it fills the memo from
  // FTexts.
  for (int K = sqkModify; K <= sqkDelete; ++K) FTexts[K] = FQuery->GetUpdateSQLText(K);
  FSQLType->SetItemIndex(Kind);
  SQLTypeClick(FSQLType);
  SetCaption(DBMsg(90));
  FSQLType->SetCaption(DBMsg(91));
  // The kind doubles as the radio index and as the offset into the messages: the third item, index
  // 2, takes message 94, just before the Generate button's 95.
  for (int K = sqkModify; K <= sqkDelete; ++K) FSQLType->Items()->Put(K, DBMsg(92 + K));
  FGenerateBtn->SetCaption(DBMsg(95));
  FOKBtn->SetCaption(DBMsg(96));
  FCancelBtn->SetCaption(DBMsg(97));
  TControl* Buttons[] = {FGenerateBtn, FOKBtn, FCancelBtn};
  qxfw::SameSizeButtons(Buttons);
  // The buttons sit 10 pixels below the panel's top, so adding 20 to their height leaves the same
  // margin underneath.
  FPanel1->SetClientHeight(FOKBtn->Height() + 20);
  // From here on, a new window handle or a show restores the recorded position, and a change of
  // kind may move the focus. Set earlier, these would act on a half-built form.
  FReady = true;
  qxfw::RestoreWindowPosition(qxfw::wpSqlEditor, this, false, 15);
}

TQXSQLTextEditForm::~TQXSQLTextEditForm() = default;

// The closing place is recorded while the window still exists: when it is destroyed, and
// when the dialog goes (its window goes with it).
void TQXSQLTextEditForm::BeforeDestruction() {
  qxfw::CloseWindowPosition(qxfw::wpSqlEditor, this);
  TForm::BeforeDestruction();
}

void TQXSQLTextEditForm::DestroyWnd() {
  qxfw::CloseWindowPosition(qxfw::wpSqlEditor, this);
  TForm::DestroyWnd();
}

void TQXSQLTextEditForm::BuildControls() {
  SetClientWidth(416);
  SetClientHeight(274);
  Font()->SetName("Times New Roman");
  SetPosition(poScreenCenter);

  FPanel1 = new TPanel(this);
  FPanel1->SetName("Panel1");
  FPanel1->SetParent(this);
  FPanel1->SetAlign(alBottom);
  FPanel1->SetHeight(38);
  FPanel1->SetBevelOuter(bvNone);
  FPanel1->SetCaption("");
  auto Button = [this](const char* Name, int ModalResult) {
    auto* B = new TButton(this);
    B->SetName(Name);
    B->SetParent(FPanel1);
    B->SetModalResult(ModalResult);
    return B;
  };
  // With mrNone, a click on Generate leaves the dialog open, unlike the other two buttons.
  FGenerateBtn = Button("GenerateBtn", mrNone);
  FOKBtn = Button("OKBtn", mrOk);
  FCancelBtn = Button("CancelBtn", mrCancel);
  FCancelBtn->SetCancel(true);
  FGenerateBtn->OnClick = TNotifyEvent::Bind<&TQXSQLTextEditForm::GenerateBtnClick>(this);
  FOKBtn->OnClick = TNotifyEvent::Bind<&TQXSQLTextEditForm::OKBtnClick>(this);
  FPanel1->OnResize = TNotifyEvent::Bind<&TQXSQLTextEditForm::Panel1Resize>(this);

  FPanel2 = new TPanel(this);
  FPanel2->SetName("Panel2");
  FPanel2->SetParent(this);
  FPanel2->SetAlign(alClient);
  FPanel2->SetBevelInner(bvLowered);
  FPanel2->SetCaption("");
  FSQLType = new TRadioGroup(this);
  FSQLType->SetName("SQLType");
  FSQLType->SetParent(FPanel2);
  FSQLType->SetColumns(3);
  FSQLType->SetHeight(41);
  // The order must follow the kind constants, since ItemIndex is used directly as a kind. The
  // texts themselves are replaced in the constructor.
  for (const char* Item : {"Modify", "Insert", "Delete"}) FSQLType->Items()->Add(Item);
  FSQLType->OnClick = TNotifyEvent::Bind<&TQXSQLTextEditForm::SQLTypeClick>(this);
  FSQLMemo = new TMemo(this);
  FSQLMemo->SetName("SQLMemo");
  FSQLMemo->SetParent(FPanel2);
  FSQLMemo->SetScrollBars(ssVertical);
  FSQLMemo->SetWordWrap(false);
  FPanel2->OnResize = TNotifyEvent::Bind<&TQXSQLTextEditForm::Panel2Resize>(this);

  // The form's create handler: the memo writes in the environment's editor font.
  if (qxfw::TQXEnvironment* Env = qxfw::GetEnvironment()) FSQLMemo->Font()->Assign(&Env->EditFont());
  // Both layouts are run once by hand, so the first arrangement does not depend on a resize event
  // arriving.
  Panel1Resize(FPanel1);
  Panel2Resize(FPanel2);
}

// Stores the memo's text under the kind shown so far, then shows the chosen kind. Going from index
// 0 to 2 saves the memo into FTexts[0] and loads FTexts[2]. With an unchanged choice it just
// stores the memo and reloads it, which OKBtnClick relies on. A negative FShownKind skips the
// saving.
void TQXSQLTextEditForm::SQLTypeClick(TObject*) {
  if (FShownKind >= 0) FTexts[FShownKind] = FSQLMemo->Text();
  FSQLMemo->Clear();
  FShownKind = FSQLType->ItemIndex();
  if (FShownKind >= 0) FSQLMemo->SetText(FTexts[FShownKind]);
  if (FReady && FSQLMemo->CanFocus()) FSQLMemo->SetFocus();
}

void TQXSQLTextEditForm::OKBtnClick(TObject*) {
  // Brings the last edits from the memo into FTexts; without it the statement on display would be
  // written back in its old state.
  SQLTypeClick(FSQLType);
  for (int K = sqkModify; K <= sqkDelete; ++K) FQuery->SetUpdateSQL(K, FTexts[K]);
}

void TQXSQLTextEditForm::GenerateBtnClick(TObject*) {
  const int Kind = FSQLType->ItemIndex();
  // No selection gives an empty string, just like a failed generation, so both end in the error
  // message and FTexts is never indexed with -1.
  const std::string Generated = Kind >= 0 ? FQuery->GenerateUpdateSQL(Kind) : std::string();
  if (Generated.empty()) {
    qxfw::ShowError(DBMsg(98));
    return;
  }
  FTexts[Kind] = Generated;
  // Marks the memo as holding no kind. Otherwise SQLTypeClick would first save the old memo text
  // over the statement just generated.
  FShownKind = -1;
  SQLTypeClick(FSQLType);
}

void TQXSQLTextEditForm::Panel1Resize(TObject*) {
  // Three buttons leave four equal gaps, worked out from the OK button's width. With a client
  // width of 416 and buttons 75 wide, the gap is (416 - 225) / 4 = 47, which puts the buttons at
  // 47, 169 and 291.
  const int Gap = (FPanel1->ClientWidth() - 3 * FOKBtn->Width()) / 4;
  FGenerateBtn->SetBounds(Gap, 10, FGenerateBtn->Width(), FGenerateBtn->Height());
  FOKBtn->SetBounds(FGenerateBtn->Left() + FGenerateBtn->Width() + Gap, 10, FOKBtn->Width(), FOKBtn->Height());
  FCancelBtn->SetBounds(FOKBtn->Left() + FOKBtn->Width() + Gap, 10, FCancelBtn->Width(), FCancelBtn->Height());
}

void TQXSQLTextEditForm::Panel2Resize(TObject*) {
  FSQLType->SetBounds(10, 10, FPanel2->ClientWidth() - 20, FSQLType->Height());
  // With the group's height of 41, the memo starts at 10 + 41 + 10 = 61 and ends 10 pixels above
  // the panel's bottom.
  const int MemoTop = FSQLType->Top() + FSQLType->Height() + 10;
  FSQLMemo->SetBounds(10, MemoTop, FSQLType->Width(), FPanel2->ClientHeight() - 10 - MemoTop);
}

void TQXSQLTextEditForm::CreateWnd() {
  TForm::CreateWnd();
  if (FReady) qxfw::RestoreWindowPosition(qxfw::wpSqlEditor, this, false, 15);
}

void TQXSQLTextEditForm::DoShow() {
  // Showing centres the dialog on the screen; a recorded place and size win over that.
  if (FReady) qxfw::RestoreWindowPosition(qxfw::wpSqlEditor, this, false, 15);
  TForm::DoShow();
}

void TQXSQLTextEditForm::WndProc(TMessage& Message) {
  TForm::WndProc(Message);
  if (Message.Msg == WM_SIZE && Message.WParam == SIZE_MAXIMIZED) qxfw::SaveWindowPosition(qxfw::wpSqlEditor, this);
}

// Answers true when the dialog was closed with OK. The query has by then been updated by the
// dialog's own OK handler. The dialog is freed on both the normal and the exception path.
bool EditCachedUpdateSQL(TQXSQL* Query, int Kind) {
  auto* Dialog = NewObject<TQXSQLTextEditForm>(Query, Kind);
  try {
    const bool Accepted = Dialog->ShowModal() == mrOk;
    Dialog->Free();
    return Accepted;
  } catch (...) {
    Dialog->Free();
    throw;
  }
}

// ---- The property editor ----

TPropertyAttributes TQXSQLTextProperty::GetAttributes() const {
  TPropertyAttributes A = TClassProperty::GetAttributes();
  A.Exclude(paSubProperties);
  A.Include(paDialog);
  return A;
}

void TQXSQLTextProperty::Edit() {
  const std::string Name = GetName();
  int Kind = -1;
  if (SameText(Name, "ModifySQL"))
    Kind = sqkModify;
  else if (SameText(Name, "InsertSQL"))
    Kind = sqkInsert;
  else if (SameText(Name, "DeleteSQL"))
    Kind = sqkDelete;
  // Any other property name ends the edit silently.
  if (Kind < 0) return;
  auto* Query = dynamic_cast<TQXSQL*>(GetComponent(0));
  if (!Query) throw EInvalidCast("Invalid class typecast");
  if (EditCachedUpdateSQL(Query, Kind)) NotifyFormDesigner(Query);
}

// ---- The component editor ----

void TQXSQLComponentEditor::Edit() {
  auto* Query = dynamic_cast<TQXSQL*>(Component());
  if (!Query || !Query->Wizard()) return;
  if (Query->DatabaseName().empty()) {
    ShowMessage("You should choose a Dataset first!");
    return;
  }
  InitApplication();
  auto* Window = NewObject<qxsdw::TSQLWND>(Application);
  // Kept outside the try block because it is still needed after the window has been freed.
  bool Accepted;
  try {
    Window->LoadQuery(Query);
    Accepted = Window->ShowModal() == mrOk;
    // The text is taken while the window still exists, as it comes from the window itself.
    if (Accepted) Query->SQLExpression()->Assign(Window->SQLText());
  } catch (...) {
    Window->Free();
    throw;
  }
  Window->Free();
  if (Accepted && !Trim(Query->SQLExpression()->Text()).empty()) {
    // Closing and reopening makes the query run the new statement. It ends up active even if it
    // was closed before; a blank statement leaves its state alone.
    Query->SetActive(false);
    Query->SetActive(true);
  }
}

// ---- Registration ----

void RegisterSQLTextEditors() {
  static bool Registered = false;
  if (Registered) return;
  // Set before the registrations, so later calls return at once and no editor is registered twice.
  Registered = true;
  for (const char* Name : {"ModifySQL", "InsertSQL", "DeleteSQL"})
    RegisterPropertyEditor(
        &TStrings::StaticClass()->TypeInfo, "TQXSQL", Name,
        [](int Count, const TPropertyEditor* Parent) { return std::make_unique<TQXSQLTextProperty>(Count, Parent); });
  RegisterComponentEditor<TQXSQLComponentEditor>(TQXSQL::StaticClass());
}

QX_IMPLEMENT_CLASS(TQXSQLTextEditForm, "QXSQLEdt")

} // namespace qxintegration
