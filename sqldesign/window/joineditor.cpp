// The join editor over the model's TSQLJoinEdit.
#include "sqlwindow/joineditor.h"

#include "dialogkit.h"
#include "sqldesign/sqlmsg.h"

namespace qxsdw {

// Collects two fields, an operator and a join style, and hands them to FEdit, which supplies the
// field lists and writes the join. The constructor builds the controls once; SetupNew or
// SetupModify then loads FEdit first and fills the boxes from it through ShowFields. Each later
// change of a box or style goes through UpdateOk, which decides whether OK is enabled, and OkClick
// passes the choices to FEdit.Accept.
QX_IMPLEMENT_CLASS(TJoinEditor, "SQLJoinEditor")

using qxsd::SQLMsg;

namespace {
// Style numbers by button position, kept in the same order as kStyleCaptions and the constructor's
// buttons and names arrays. The third button gets tag 3, so Style() answers 3 and StyleButton(3)
// finds rbRight again.
const int kStyles[] = {0, 1, 3, 5, 7};
const char* const kStyleCaptions[] = {"Inner Join", "Left Join ( Left Outer Join )", "Right Join ( Right Outer Join )",
                                      "Full Join ( Full Outer Join )", "Cross Join"};
} // namespace

TJoinEditor::TJoinEditor(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("JoinEditor");
  SetupToolDialog(this, SQLMsg(112), 520, 330);
  Label1 = Place<TLabel>(this, "Label1", 8, 6, 200, 16);
  Label1->SetCaption(SQLMsg(113));
  ComboBox1 = Place<TComboBox>(this, "ComboBox1", 8, 24, 210, 21);
  Label2 = Place<TLabel>(this, "Label2", 226, 6, 60, 16);
  Label2->SetCaption(SQLMsg(114));
  cmbJoinCondiction = Place<TComboBox>(this, "cmbJoinCondiction", 226, 24, 60, 21);
  Label3 = Place<TLabel>(this, "Label3", 294, 6, 200, 16);
  Label3->SetCaption(SQLMsg(115));
  ComboBox2 = Place<TComboBox>(this, "ComboBox2", 294, 24, 218, 21);
  for (TComboBox* b : {ComboBox1, cmbJoinCondiction, ComboBox2}) {
    // A pick-only list: its text can only be one of the items or empty, so OkClick never passes on
    // a typed name.
    b->SetStyle(csDropDownList);
    b->OnChange = TNotifyEvent::Bind<&TJoinEditor::BoxChange>(this);
  }
  FillStrings(cmbJoinCondiction->Items(), {"=", "<>", ">", ">=", "<", "<="});
  GroupBox1 = Place<TGroupBox>(this, "GroupBox1", 8, 54, 220, 140);
  GroupBox1->SetCaption(SQLMsg(117));
  TRadioButton** buttons[] = {&rbInner, &rbLeft, &rbRight, &rbFull, &rbCross};
  const char* names[] = {"rbInner", "rbLeft", "rbRight", "rbFull", "rbCross"};
  for (int i = 0; i < 5; ++i) {
    // The fifth button (i = 4) starts at 20 + 92 = 112 and ends at 132, inside the group box's
    // height of 140.
    TRadioButton* r = Place<TRadioButton>(GroupBox1, names[i], 10, 20 + 23 * i, 200, 20);
    r->SetCaption(kStyleCaptions[i]);
    r->SetTag(kStyles[i]);
    r->OnClick = TNotifyEvent::Bind<&TJoinEditor::StyleClick>(this);
    *buttons[i] = r;
  }
  Panel1 = Place<TPanel>(this, "Panel1", 236, 54, 276, 226);
  Label4 = Place<TLabel>(Panel1, "Label4", 6, 6, 264, 170);
  Label4->SetAutoSize(false);
  Label4->SetWordWrap(true);
  // Bounds are set again once autosizing is off, since an autosizing label may have shrunk to its
  // text.
  Label4->SetBounds(6, 6, 264, 170);
  Label4->SetCaption("");
  Label5 = Place<TLabel>(Panel1, "Label5", 6, 184, 264, 36);
  Label5->SetAutoSize(false);
  Label5->SetWordWrap(true);
  Label5->SetBounds(6, 184, 264, 36);
  Label5->SetCaption(SQLMsg(116));
  Label5->SetVisible(false);
  PlaceOkCancel(this, BitBtn1, "BitBtn1", BitBtn2, "BitBtn2", 344, 296);
  BitBtn1->SetEnabled(false);
  BitBtn1->OnClick = TNotifyEvent::Bind<&TJoinEditor::OkClick>(this);
}

TRadioButton* TJoinEditor::StyleButton(int style) const {
  switch (style) {
    case 0: return rbInner;
    case 1: return rbLeft;
    case 3: return rbRight;
    case 5: return rbFull;
    case 7: return rbCross;
    default: return nullptr;
  }
}

int TJoinEditor::Style() const {
  for (TRadioButton* r : {rbInner, rbLeft, rbRight, rbFull, rbCross})
    if (r->Checked()) return int(r->Tag());
  // No style is checked yet; UpdateOk then keeps OK disabled.
  return -1;
}

void TJoinEditor::ShowFields(const std::string& left, const std::string& op, const std::string& right) {
  FillStrings(ComboBox1->Items(), FEdit.LeftFields);
  FillStrings(ComboBox2->Items(), FEdit.RightFields);
  // Needs the filled list above. A name that is not listed gives index -1, which leaves the box
  // without a selection.
  ComboBox1->SetItemIndex(ComboBox1->Items()->IndexOf(left));
  ComboBox2->SetItemIndex(ComboBox2->Items()->IndexOf(right));
  cmbJoinCondiction->SetItemIndex(cmbJoinCondiction->Items()->IndexOf(op));
  rbRight->SetEnabled(FEdit.RightAndCrossEnabled);
  rbCross->SetEnabled(FEdit.RightAndCrossEnabled);
}

void TJoinEditor::SetupNew(qxsd::TSQLDesigner* Window, const std::string& Table, qxsd::TSQLJoinedList* Joins,
                           qxsd::TSQLTableList* TableList) {
  FEdit.SetupNew(Window, Table, Joins, TableList);
  ShowFields("", "", "");
  Label4->SetCaption("");
  UpdateOk();
}

void TJoinEditor::SetupModify(qxsd::TSQLDesigner* Window, qxsd::TSQLJoinedTable* Join) {
  FEdit.SetupModify(Window, Join);
  ShowFields(FEdit.Left, FEdit.Operator, FEdit.Right);
  if (TRadioButton* r = StyleButton(FEdit.Style)) {
    r->SetChecked(true);
    // Called directly so the help text and the boxes' enabled state match the loaded style; a
    // repeated call gives the same result.
    StyleClick(r);
  }
  UpdateOk();
}

// The style's help text; a cross join has no fields or operator.
void TJoinEditor::StyleClick(TObject*) {
  int style = Style();
  Label4->SetCaption(qxsd::TSQLJoinEdit::HelpText(style));
  bool cross = style == 7;
  for (TComboBox* b : {ComboBox1, cmbJoinCondiction, ComboBox2}) b->SetEnabled(!cross);
  Label5->SetVisible(true);
  UpdateOk();
}

void TJoinEditor::BoxChange(TObject*) { UpdateOk(); }

void TJoinEditor::UpdateOk() {
  BitBtn1->SetEnabled(ComboBox1->ItemIndex() >= 0 && ComboBox2->ItemIndex() >= 0 &&
                      cmbJoinCondiction->ItemIndex() >= 0 && Style() >= 0);
}

void TJoinEditor::OkClick(TObject*) {
  if (FEdit.Accept(ComboBox1->Text(), cmbJoinCondiction->Text(), ComboBox2->Text(), Style()) < 0) {
    // A negative answer from Accept clears the modal result, so the dialog stays open with the
    // choices intact for correction.
    SetModalResult(mrNone);
    ReportParseError(FEdit.ErrorText);
  }
}

} // namespace qxsdw
