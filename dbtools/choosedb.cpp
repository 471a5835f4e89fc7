/*
 * Supplies the texts of message section 104 and a small dialog in which the user picks a database
 * name. ListRows hands the texts over through a registrar object, and the dialog looks up its own
 * captions there by section and id. The dialog's constructor builds the controls, hooks the events
 * and ends with FormCreate, which fills the list from the default server and lays the form out.
 * The click handlers only set the modal result, so the chosen name stays in DataBaseBox.
 */
#include "dbtools/choosedb.h"

#include "data/qxdbcom.h"
#include "data/qxdbdefs.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstrlist.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"

QX_BEGIN_CLASS(TChooseDBWnd, "ChooseDB")
QX_END_CLASS(TChooseDBWnd)

namespace {

// Used both to register the rows and to look them up with MsgText, so the two sides keep the same
// section number.
constexpr int kDbModuleSection = 104;

// The rows of section 104 "DbModule" the choosers use (the Database Container's section).
void ListRows(const qxfw::TAddMessageRow& add) {
  // Ids are the lookup keys and leave gaps: there is no 15, and nothing from 29 to 49. Code asks
  // for a text by number, as FormCreate does with 8, 51, 55 and 300, so renumbering a row changes
  // which text its callers get. The & in a caption marks the character after it as the access key.
  static const qxfw::TMessageRow Container[] = {
      {0, "Caption", "Database Container"},
      {1, "capTable", "Table"},
      {2, "capSql", "Sql"},
      {3, "capAdd", "Add(&A)"},
      {4, "capDelete", "Delete(&D)"},
      {5, "capBrowse", "Browse(&B)"},
      {6, "capView", "View(&V)"},
      {7, "capNew", "New(&N)"},
  };
  for (const auto& r : Container) add(r.id, r.tag, r.text);
  add(8, "capOK", "OK");
  static const qxfw::TMessageRow Menus[] = {
      {9, "menuRelationInfo", "Relation Info"},
      {10, "menuDeleteRelation", "Delete Relation"},
      {11, "menuTransactDetail", "Transaction Detail"},
      {12, "menuDeleteTransact", "Delete Transaction"},
      {13, "mDeleteMessage", "Are you sure?"},
      {14, "errOutOfArea", "Out Of Section Area!"},
      {16, "errCantCreateRelation", "You Cann't Create Relation now!"},
      {17, "capModify", "Modify(&M)"},
      {18, "menuTable", "&Table"},
      {19, "menuExit", "E&xit"},
      {20, "menuSql", "&SQL"},
      {21, "menuSqlAdd", "Add(&A)"},
      {22, "menuSqlDelete", "Delete(&D)"},
      {23, "menuSqlBuilder", "Sql Builder(&S)"},
      {24, "menuSqlActive", "Active(&C)"},
      {25, "menuSqlInactive", "Inctive(&C)"},
      {26, "menuSqlBrowse", "Browse(&B)"},
      {27, "menuDBWorkshop", "Database Workshop"},
      {28, "menuHelp", "&Help"},
      {50, "capOpenTable", "Open Table"},
  };
  for (const auto& r : Menus) add(r.id, r.tag, r.text);
  add(51, "capDataBase", "DataBase");
  add(52, "capTableName", "TableName");
  add(53, "capIndex", "Index");
  add(54, "capAreaNo", "AreaNo");
  add(55, "capCancel", "Cancel");
  add(56, "errDuplicateArea", "Duplicate Area Number");
  add(100, "capNewRelOrTrans", "New");
  add(101, "capChooseGroup", "Choose");
  add(102, "capNewTableRelation", "Table Relation");
  add(103, "capNewTableTransaction", "Table Transction");
  static const qxfw::TMessageRow Links[] = {
      {200, "capModeWnd", "ModeWnd"},
      {201, "capRelName", "RelName"},
      {202, "capSelfTable", "SelfTable"},
      {203, "capRelTable", "RelTable"},
      {204, "capRelMode", "RelMode"},
      {205, "capDelMode", "DelMode"},
      {206, "capFields", "Fields"},
      {207, "capRelFields", "RelFields"},
      {250, "capTransWnd", "TransWnd"},
      {251, "capSourceTable", "Source Table"},
      {252, "capToSeek", "To Seek"},
      {253, "capSeekMode", "Seek Mode"},
      {254, "capSeekAll", "All"},
      {255, "capSeekOne", "One"},
      {256, "capTargetTable", "Target Table"},
      {257, "capTargetField", "Target Field"},
      {258, "capSourceExp", "With Source Exp"},
      {259, "capAppendMode", "Append Mode"},
      {260, "capTransMode", "Tranction Mode"},
      {261, "capTransInc", "Inc"},
      {262, "capTransDel", "Del"},
      {263, "capTransReplace", "Replace"},
      {264, "capTransDisabled", "Disabled"},
      {265, "capHelp", "Help"},
      {266, "msgTransHelp",
       "Each change of a source record changes the target field of the target record whose key equals the seek "
       "fields: Inc adds the source expression, Del subtracts it, Replace writes it."},
      {267, "errNoSeekFields", "SeekFields Not selected!"},
      {268, "errNoSourceExp", "No Source Expression!"},
      {269, "errNoTargetField", "Target Field Not Selected."},
      {270, "capAppendAuto", "Auto"},
      {271, "capAppendException", "Exception"},
      {272, "capAppendIgnore", "Ignore"},
      {273, "capReplaceMode", "Replace Mode"},
      {274, "capReplaceForce", "Force"},
      {275, "capReplaceDiff", "Difference"},
  };
  for (const auto& r : Links) add(r.id, r.tag, r.text);
  // The table structure viewer's.
  add(150, "capViewForm", "View Table Structure");
  add(151, "capTableTitle", "Title");
  add(152, "capFieldName", "Field Name");
  add(153, "capFieldType", "Field Type");
  add(154, "capFieldLength", "Length");
  add(155, "capFieldDecimal", "Dec");
  add(156, "capCHTitle", "Field Title");
  add(157, "capIndexName", "Index Name");
  add(158, "capSort", "Sort");
  add(159, "capIndexTitle", "Index Title");
  add(160, "capDataDictionary", "Data Dictionary");
  add(300, "capChooseDatabase", "Choose a Database...");
  static const qxfw::TMessageRow Order[] = {
      {400, "menuActiveOrder", "Active Order"},
      {401, "capActiveOrder", "Dataset Active order Setting:"},
      {402, "capTop", "Top"},
      {403, "capPrev", "Prev"},
      {404, "capNext", "Next"},
      {405, "capBottom", "Bottom"},
  };
  for (const auto& r : Order) add(r.id, r.tag, r.text);
}

// A namespace-scope object, so the section is registered by its constructor along with the other
// static objects, and not by a call from the dialog.
const qxfw::TMessageSectionRegistrar registrar("DbModule", kDbModuleSection, ListRows);

} // namespace

// The controls are owned by the form, which frees them. FormCreate has to come last, because it
// fills and measures controls that must exist by then.
TChooseDBWnd::TChooseDBWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ChooseDBWnd");
  SetPosition(poScreenCenter);
  SetClientWidth(272);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  DataBaseBox = new TComboBox(this);
  DataBaseBox->SetName("DataBaseBox");
  // This style has an edit part, so the user can also type a name that is not in the list.
  DataBaseBox->SetStyle(csDropDown);
  DataBaseBox->SetParent(this);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetDefault(true);
  // Comes after SetKind, which gives an OK button a closing result of its own. With mrNone a click
  // does not close the dialog by itself, and BitBtn1Click decides.
  BitBtn1->SetModalResult(mrNone);
  BitBtn1->SetParent(this);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TChooseDBWnd::BitBtn1Click>(this);
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetName("BitBtn2");
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCancel(true);
  BitBtn2->SetParent(this);
  BitBtn2->OnClick = TNotifyEvent::Bind<&TChooseDBWnd::BitBtn2Click>(this);
  // Hooked after all the controls are made, since the handler uses each of them without a null
  // check.
  OnResize = TNotifyEvent::Bind<&TChooseDBWnd::FormResize>(this);
  FormCreate();
}

void TChooseDBWnd::FormCreate() {
  Manager = GetDefaultDatabaseManager();
  TQXDBDatabaseServer* Server = Manager->GetDefaultServer();
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  VarArrayToStrings(V, DataBaseBox->Items());
  // Sorting comes before the search for the current database, because it changes the positions
  // that IndexOf reports.
  qxfw::SortStrings(DataBaseBox->Items());
  std::string Current;
  QXCheck(Server->GetCurrentDatabase(Current));
  int I = DataBaseBox->Items()->IndexOf(Current);
  // Selects the server's current database when it is listed, otherwise the first name, and nothing
  // (-1) when the list is empty.
  DataBaseBox->SetItemIndex(I >= 0 ? I : (DataBaseBox->Items()->Count() > 0 ? 0 : -1));
  SetCaption(qxfw::MsgText(kDbModuleSection, 300));
  Label1->SetCaption(qxfw::MsgText(kDbModuleSection, 51));
  BitBtn1->SetCaption(qxfw::MsgText(kDbModuleSection, 8));
  BitBtn2->SetCaption(qxfw::MsgText(kDbModuleSection, 55));
  TControl* Buttons[] = {BitBtn1, BitBtn2};
  // Runs after the captions are set, so that the common size can take the final texts into
  // account.
  qxfw::SameSizeButtons(Buttons);
  FormResize(this);
  // Needs the FormResize call above, which gives BitBtn1 its place. The height then follows from
  // the controls, with 20 pixels left below the buttons.
  SetClientHeight(BitBtn1->Top() + BitBtn1->Height() + 20);
}

// Stacks label, box and buttons, each placed from the bottom of the one above, so the order of the
// calls matters. Heights are kept; only the box changes its width.
void TChooseDBWnd::FormResize(TObject*) {
  Label1->SetBounds(20, 10, Label1->Width(), Label1->Height());
  DataBaseBox->SetBounds(20, Label1->Top() + Label1->Height() + 10, ClientWidth() - 40, DataBaseBox->Height());
  // The free width is split into three equal gaps. With a client width of 272 and buttons 75 wide,
  // Gap is 122 / 3 = 40: BitBtn1 starts at 40, BitBtn2 at 155, and the remainder of 2 goes to the
  // right edge.
  int Gap = (ClientWidth() - BitBtn1->Width() - BitBtn2->Width()) / 3;
  int Top = DataBaseBox->Top() + DataBaseBox->Height() + 20;
  BitBtn1->SetBounds(Gap, Top, BitBtn1->Width(), BitBtn1->Height());
  BitBtn2->SetBounds(BitBtn1->Left() + BitBtn1->Width() + Gap, Top, BitBtn2->Width(), BitBtn2->Height());
}

// A blank name leaves the dialog open without a message. Other text is accepted as typed and is
// not compared with the list here.
void TChooseDBWnd::BitBtn1Click(TObject*) {
  if (!Trim(DataBaseBox->Text()).empty()) SetModalResult(mrOk);
}

void TChooseDBWnd::BitBtn2Click(TObject*) { SetModalResult(mrCancel); }
