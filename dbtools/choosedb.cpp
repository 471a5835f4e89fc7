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

constexpr int kDbModuleSection = 104;

// The rows of section 104 "DbModule" the choosers use (the Database Container's section).
void ListRows(const qxfw::TAddMessageRow& add) {
  add(8, "capOK", "OK");
  add(51, "capDataBase", "DataBase");
  add(52, "capTableName", "TableName");
  add(55, "capCancel", "Cancel");
  add(100, "capNew", "New");
  add(101, "capChoose", "Choose");
  add(102, "capTableRelation", "Table Relation");
  add(103, "capTableTransaction", "Table Transction");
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
}

const qxfw::TMessageSectionRegistrar registrar("DbModule", kDbModuleSection, ListRows);

} // namespace

TChooseDBWnd::TChooseDBWnd(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("ChooseDBWnd");
  SetPosition(poScreenCenter);
  SetClientWidth(272);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetParent(this);
  DataBaseBox = new TComboBox(this);
  DataBaseBox->SetName("DataBaseBox");
  DataBaseBox->SetStyle(csDropDown);
  DataBaseBox->SetParent(this);
  BitBtn1 = new TBitBtn(this);
  BitBtn1->SetName("BitBtn1");
  BitBtn1->SetKind(bkOK);
  BitBtn1->SetDefault(true);
  BitBtn1->SetModalResult(mrNone);
  BitBtn1->SetParent(this);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TChooseDBWnd::BitBtn1Click>(this);
  BitBtn2 = new TBitBtn(this);
  BitBtn2->SetName("BitBtn2");
  BitBtn2->SetKind(bkCancel);
  BitBtn2->SetCancel(true);
  BitBtn2->SetParent(this);
  BitBtn2->OnClick = TNotifyEvent::Bind<&TChooseDBWnd::BitBtn2Click>(this);
  OnResize = TNotifyEvent::Bind<&TChooseDBWnd::FormResize>(this);
  FormCreate();
}

void TChooseDBWnd::FormCreate() {
  Manager = GetDefaultDatabaseManager();
  TQXDBDatabaseServer* Server = Manager->GetDefaultServer();
  Variant V;
  QXCheck(Server->GetDatabaseNames(V));
  VarArrayToStrings(V, DataBaseBox->Items());
  qxfw::SortStrings(DataBaseBox->Items());
  std::string Current;
  QXCheck(Server->GetCurrentDatabase(Current));
  int I = DataBaseBox->Items()->IndexOf(Current);
  DataBaseBox->SetItemIndex(I >= 0 ? I : (DataBaseBox->Items()->Count() > 0 ? 0 : -1));
  SetCaption(qxfw::MsgText(kDbModuleSection, 300));
  Label1->SetCaption(qxfw::MsgText(kDbModuleSection, 51));
  BitBtn1->SetCaption(qxfw::MsgText(kDbModuleSection, 8));
  BitBtn2->SetCaption(qxfw::MsgText(kDbModuleSection, 55));
  TControl* Buttons[] = {BitBtn1, BitBtn2};
  qxfw::SameSizeButtons(Buttons);
  FormResize(this);
  SetClientHeight(BitBtn1->Top() + BitBtn1->Height() + 20);
}

void TChooseDBWnd::FormResize(TObject*) {
  Label1->SetBounds(20, 10, Label1->Width(), Label1->Height());
  DataBaseBox->SetBounds(20, Label1->Top() + Label1->Height() + 10, ClientWidth() - 40, DataBaseBox->Height());
  int Gap = (ClientWidth() - BitBtn1->Width() - BitBtn2->Width()) / 3;
  int Top = DataBaseBox->Top() + DataBaseBox->Height() + 20;
  BitBtn1->SetBounds(Gap, Top, BitBtn1->Width(), BitBtn1->Height());
  BitBtn2->SetBounds(BitBtn1->Left() + BitBtn1->Width() + Gap, Top, BitBtn2->Width(), BitBtn2->Height());
}

void TChooseDBWnd::BitBtn1Click(TObject*) {
  if (!Trim(DataBaseBox->Text()).empty()) SetModalResult(mrOk);
}

void TChooseDBWnd::BitBtn2Click(TObject*) { SetModalResult(mrCancel); }
