// The field editor and the field order dialog over the model's TSQLFieldEdit
// and TSQLReorderEdit.
#include "sqlwindow/fieldeditor.h"

#include <algorithm>

#include "dialogkit.h"
#include "sqldesign/sqlmsg.h"

namespace qxsdw {

// Two dialogs that edit a select list through model objects: one picks fields and edits their
// alias and expression, the other rearranges them. The list boxes are only views: a handler
// changes FEdit by row index, then ShowLists refills both lists from it, so row numbers and model
// indexes stay equal. In the field editor the caption of Button1 also records whether the text on
// page 2 is shown, changed or new. FEdit.Accept is called only from OK. Setup must run before the
// dialogs are used.
QX_IMPLEMENT_CLASS(TFieldEditor, "SQLFieldEditor")
QX_IMPLEMENT_CLASS(TfrmReOrderField, "SQLFieldOrderEdt")

using qxsd::SQLMsg;

namespace {

// The button sits between the lists, which end at 199 and start at 249. It starts disabled, and
// ListEnter enables it when its list gets the focus.
TSpeedButton* Mover(TWinControl* parent, const char* name, const char* caption, int hint, int top) {
  auto* b = Place<TSpeedButton>(parent, name, 205, top, 32, 24);
  b->SetCaption(caption);
  b->SetHint(SQLMsg(hint));
  b->SetEnabled(false);
  return b;
}

} // namespace

// ---- field editor ----

TFieldEditor::TFieldEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("FieldEditor");
  SetupToolDialog(this, SQLMsg(126), 460, 330);
  PageControl1 = Place<TPageControl>(this, "PageControl1", 4, 4, 452, 280);
  TabSheet1 = new TTabSheet(this);
  TabSheet1->SetName("TabSheet1");
  TabSheet1->SetPageControl(PageControl1);
  TabSheet1->SetCaption(SQLMsg(127));
  TabSheet2 = new TTabSheet(this);
  TabSheet2->SetName("TabSheet2");
  TabSheet2->SetPageControl(PageControl1);
  TabSheet2->SetCaption(SQLMsg(128));
  // Page 1: the available fields, the movers; the selected list moves between the pages.
  Label1 = Place<TLabel>(TabSheet1, "Label1", 9, 3, 180, 16);
  Label1->SetCaption(SQLMsg(98));
  ListBox1 = Place<TListBox>(TabSheet1, "ListBox1", 9, 19, 190, 220);
  SpeedButton1 = Mover(TabSheet1, "SpeedButton1", ">", 75, 50);
  SpeedButton2 = Mover(TabSheet1, "SpeedButton2", ">>", 130, 80);
  SpeedButton3 = Mover(TabSheet1, "SpeedButton3", "<", 76, 110);
  SpeedButton4 = Mover(TabSheet1, "SpeedButton4", "<<", 131, 140);
  Label2 = Place<TLabel>(TabSheet1, "Label2", 249, 3, 180, 16);
  Label2->SetCaption(SQLMsg(99));
  ListBox2 = Place<TListBox>(TabSheet1, "ListBox2", 249, 19, 190, 220);
  // Page 2: alias and expression.
  Label3 = Place<TLabel>(TabSheet2, "Label3", 210, 3, 80, 16);
  Label3->SetCaption(SQLMsg(50));
  Edit1 = Place<TEdit>(TabSheet2, "Edit1", 210, 19, 228, 21);
  Label4 = Place<TLabel>(TabSheet2, "Label4", 210, 44, 80, 16);
  Label4->SetCaption(SQLMsg(129));
  SQLEdt1 = Place<qxeditor::TSQLEdt>(TabSheet2, "SQLEdt1", 210, 60, 228, 150);
  Button1 = Place<TButton>(TabSheet2, "Button1", 358, 216, 80, 25);
  Button1->SetCaption(SQLMsg(132));
  PlaceOkCancel(this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2", 284, 294);

  SpeedButton1->OnClick = TNotifyEvent::Bind<&TFieldEditor::AddClick>(this);
  SpeedButton2->OnClick = TNotifyEvent::Bind<&TFieldEditor::AddAllClick>(this);
  SpeedButton3->OnClick = TNotifyEvent::Bind<&TFieldEditor::RemoveClick>(this);
  SpeedButton4->OnClick = TNotifyEvent::Bind<&TFieldEditor::RemoveAllClick>(this);
  // A double click shares the handler of the matching button, so RemoveClick can tell the two
  // apart only by Sender.
  ListBox1->OnDblClick = SpeedButton1->OnClick;
  ListBox2->OnDblClick = SpeedButton3->OnClick;
  ListBox2->OnClick = TNotifyEvent::Bind<&TFieldEditor::ShowSelected>(this);
  for (TListBox* l : {ListBox1, ListBox2}) {
    l->OnEnter = TNotifyEvent::Bind<&TFieldEditor::ListEnter>(this);
    l->OnExit = TNotifyEvent::Bind<&TFieldEditor::ListExit>(this);
  }
  Edit1->OnChange = TNotifyEvent::Bind<&TFieldEditor::TextChanged>(this);
  SQLEdt1->OnChange = Edit1->OnChange;
  Button1->OnClick = TNotifyEvent::Bind<&TFieldEditor::Button1Click>(this);
  PageControl1->OnChange = TNotifyEvent::Bind<&TFieldEditor::PageChange>(this);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TFieldEditor::OkClick>(this);
  PageControl1->SetActivePage(TabSheet1);
}

// ShowSelected is called directly because it is otherwise reached only by a click in ListBox2;
// without it page 2 would not show the first field.
void TFieldEditor::Setup(qxsd::TSQLFieldList* FieldList, const std::vector<std::string>& AvailableFields) {
  FEdit.Setup(FieldList, AvailableFields);
  SQLEdt1->HandleNeeded();
  ShowLists(0);
  ShowSelected(nullptr);
}

void TFieldEditor::ShowLists(int selected) {
  FillStrings(ListBox1->Items(), FEdit.Available);
  FillStrings(ListBox2->Items(), FEdit.Captions);
  // The index is limited to the refilled list, so callers may pass one that has just gone. After
  // removing row 2 of three rows, 2 becomes 1; an empty list gives -1.
  ListBox2->SetItemIndex(selected < ListBox2->Items()->Count() ? selected : ListBox2->Items()->Count() - 1);
}

// The selected field on page 2: alias (or predicate text, or name) and expression.
void TFieldEditor::ShowSelected(TObject*) {
  // The index can be -1 here, when the list is empty, and it is passed to Show unchecked.
  auto [alias, expression] = FEdit.Show(ListBox2->ItemIndex());
  // Setting the texts raises the same change event as typing. The flag keeps TextChanged from
  // taking the filling for a user's edit.
  FFilling = true;
  Edit1->SetText(alias);
  SQLEdt1->SetText(expression);
  FFilling = false;
  SQLEdt1->SetModified(false);
  Button1->SetCaption(SQLMsg(132));
}

// Only the resting caption 132 turns into 133. While a new field is being typed the caption is 134
// and must stay, or Button1Click would take the new field for a change to a selected one.
void TFieldEditor::TextChanged(TObject*) {
  if (!FFilling && Button1->Caption() == SQLMsg(132)) Button1->SetCaption(SQLMsg(133));
}

// The index counts in FEdit.Available, which ListBox1 shows in the same order. A failure is
// reported here, so callers need only decide whether to refresh.
bool TFieldEditor::AddEntry(int index) {
  if (FEdit.AddAvailable(index) < 0) {
    ReportParseError(FEdit.ErrorText);
    return false;
  }
  return true;
}

void TFieldEditor::AddClick(TObject*) {
  int i = ListBox1->ItemIndex();
  if (i < 0) return;
  if (AddEntry(i)) ShowLists(int(FEdit.Captions.size()) - 1);
}

// Every available entry from the top, each once; one that fails stays.
void TFieldEditor::AddAllClick(TObject*) {
  // The loop walks a copy because adding changes FEdit.Available. Each entry is looked up again by
  // text, since positions shift: once the first of a, b, c is gone, b is at index 0.
  std::vector<std::string> entries = FEdit.Available;
  for (const std::string& e : entries) {
    auto it = std::find(FEdit.Available.begin(), FEdit.Available.end(), e);
    if (it != FEdit.Available.end()) AddEntry(int(it - FEdit.Available.begin()));
  }
  ShowLists(int(FEdit.Captions.size()) - 1);
}

void TFieldEditor::RemoveClick(TObject* Sender) {
  // A double click in the selected list removes only while page 1 shows.
  if (Sender == ListBox2 && PageControl1->ActivePage() != TabSheet1) return;
  int i = ListBox2->ItemIndex();
  if (i < 0) return;
  // Passing the same index to ShowLists selects the field that moved up into the gap, or the new
  // last one.
  FEdit.RemoveField(i);
  ShowLists(i);
}

// The loop relies on each RemoveField(0) shortening Captions; a model that refused a removal would
// keep it running forever.
void TFieldEditor::RemoveAllClick(TObject*) {
  while (!FEdit.Captions.empty()) FEdit.RemoveField(0);
  ShowLists(0);
}

// One button, three states by caption. At 132 a click empties both edits and drops the selection
// to start a new field, with caption 134. At 133 it writes over the selected row, and at 134 it
// writes a new one. The captions are compared as text, so the three messages must differ.
void TFieldEditor::Button1Click(TObject*) {
  if (Button1->Caption() == SQLMsg(132)) {
    Button1->SetCaption(SQLMsg(134));
    FFilling = true;
    SQLEdt1->SetText("");
    Edit1->SetText("");
    FFilling = false;
    ListBox2->SetItemIndex(-1);
    return;
  }
  bool modify = Button1->Caption() == SQLMsg(133);
  // Index -1 asks for a new field. It also results at 133 when no row is selected.
  int index = modify ? ListBox2->ItemIndex() : -1;
  // Without an expression nothing is written, even if an alias was typed, and the caption stays as
  // it is.
  if (qxsd::TrimText(SQLEdt1->Text()).empty()) return;
  size_t before = FEdit.Captions.size();
  if (FEdit.Write(index, SQLEdt1->Text(), Edit1->Text()) < 0) {
    ReportParseError(FEdit.ErrorText);
    return;
  }
  ShowLists(index >= 0 ? index : int(FEdit.Captions.size()) - 1);
  // A new field that did not lengthen the list leaves the button in its current state. Normally
  // the count grows, say from 3 to 4, and the caption returns to 132.
  if (FEdit.Captions.size() == before && index < 0) return;
  Button1->SetCaption(SQLMsg(132));
}

// Both pages use the same selected list, moved to the page in front, so the selection has a single
// source. On page 1 it stands right of the movers at 249; on page 2 it takes the left edge, ending
// at 199, before the edits at 210.
void TFieldEditor::PageChange(TObject*) {
  bool first = PageControl1->ActivePage() == TabSheet1;
  TWinControl* page = first ? static_cast<TWinControl*>(TabSheet1) : TabSheet2;
  int left = first ? 249 : 9;
  Label2->SetParent(page);
  Label2->SetBounds(left, 3, Label2->Width(), Label2->Height());
  ListBox2->SetParent(page);
  ListBox2->SetBounds(left, 19, ListBox2->Width(), ListBox2->Height());
}

// The two movers of a list work only while it has the focus and holds entries. ListExit switches
// them off without looking at the count.
void TFieldEditor::ListEnter(TObject* Sender) {
  bool any = static_cast<TListBox*>(Sender)->Items()->Count() > 0;
  if (Sender == ListBox1) {
    SpeedButton1->SetEnabled(any);
    SpeedButton2->SetEnabled(any);
  } else {
    SpeedButton3->SetEnabled(any);
    SpeedButton4->SetEnabled(any);
  }
}

void TFieldEditor::ListExit(TObject* Sender) {
  if (Sender == ListBox1) {
    SpeedButton1->SetEnabled(false);
    SpeedButton2->SetEnabled(false);
  } else {
    SpeedButton3->SetEnabled(false);
    SpeedButton4->SetEnabled(false);
  }
}

// Parse errors have been reported when a field was added or written, so there is no error branch
// here.
void TFieldEditor::OkClick(TObject*) { FEdit.Accept(); }

// ---- field order ----

TfrmReOrderField::TfrmReOrderField(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("frmReOrderField");
  SetupToolDialog(this, SQLMsg(123), 392, 300);
  Label1 = Place<TLabel>(this, "Label1", 8, 4, 160, 16);
  Label1->SetCaption(SQLMsg(124));
  Label2 = Place<TLabel>(this, "Label2", 216, 4, 160, 16);
  Label2->SetCaption(SQLMsg(125));
  ListBox1 = Place<TListBox>(this, "ListBox1", 8, 22, 168, 230);
  ListBox2 = Place<TListBox>(this, "ListBox2", 216, 22, 168, 230);
  SpeedButton1 = Place<TSpeedButton>(this, "SpeedButton1", 184, 90, 24, 24);
  SpeedButton1->SetCaption(">");
  SpeedButton1->SetHint(SQLMsg(75));
  SpeedButton1->SetEnabled(false);
  SpeedButton2 = Place<TSpeedButton>(this, "SpeedButton2", 184, 122, 24, 24);
  SpeedButton2->SetCaption("<");
  SpeedButton2->SetHint(SQLMsg(76));
  SpeedButton2->SetEnabled(false);
  PlaceOkCancel(this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2", 216, 266);
  // OK stays off until ShowLists, run by Setup and after each move, finds that CanAccept holds.
  BitBtn1->SetEnabled(false);
  SpeedButton1->OnClick = TNotifyEvent::Bind<&TfrmReOrderField::SpeedButton1Click>(this);
  SpeedButton2->OnClick = TNotifyEvent::Bind<&TfrmReOrderField::SpeedButton2Click>(this);
  ListBox1->OnDblClick = SpeedButton1->OnClick;
  ListBox2->OnDblClick = SpeedButton2->OnClick;
  ListBox1->OnEnter = TNotifyEvent::Bind<&TfrmReOrderField::ListEnter>(this);
  ListBox2->OnEnter = ListBox1->OnEnter;
  BitBtn1->OnClick = TNotifyEvent::Bind<&TfrmReOrderField::OkClick>(this);
}

void TfrmReOrderField::Setup(qxsd::TSQLFieldList* FieldList) {
  FEdit.Setup(FieldList);
  ShowLists();
}

void TfrmReOrderField::ShowLists() {
  FillStrings(ListBox1->Items(), FEdit.Remaining);
  FillStrings(ListBox2->Items(), FEdit.NewOrder);
  BitBtn1->SetEnabled(FEdit.CanAccept());
}

void TfrmReOrderField::SpeedButton1Click(TObject*) {
  int i = ListBox1->ItemIndex();
  if (i < 0) return;
  FEdit.Take(i);
  ShowLists();
  // The selection stays at the same row, so repeated clicks take one field after another. Taking
  // row 1 of three selects row 1 of the two left; taking the last field gives -1.
  ListBox1->SetItemIndex(std::min(i, ListBox1->Items()->Count() - 1));
}

void TfrmReOrderField::SpeedButton2Click(TObject*) {
  int i = ListBox2->ItemIndex();
  if (i < 0) return;
  FEdit.Back(i);
  ShowLists();
  ListBox2->SetItemIndex(std::min(i, ListBox2->Items()->Count() - 1));
}

void TfrmReOrderField::ListEnter(TObject* Sender) {
  // The list entered last decides which button is enabled, so one is on and the other off. An
  // empty list still enables its button, and the click then stops at the index check.
  SpeedButton1->SetEnabled(Sender == ListBox1);
  SpeedButton2->SetEnabled(Sender == ListBox2);
}

void TfrmReOrderField::OkClick(TObject*) { FEdit.Accept(); }

} // namespace qxsdw
