// The string list editor dialog and the two property editors that open it.
#include "objinsp/qxstredit.h"

#include <vector>

#include "qxfw/qxenvset.h"
#include "qxfw/qxprjoptions.h"
#include "qxfw/qxmsgman.h"
#include "rtl/sysutils.h"
#include "ui/messages.h"

namespace qxinsp {

namespace {

// Lets the user edit a list of lines in a memo dialog with loading, saving and a line count, and
// opens that dialog for TStrings properties and for hint texts. Both property editors go through
// RunDialog, which works on a list they own, so a cancelled dialog changes nothing. While it is
// being built, the dialog runs the registered hooks, which supply the words for the line count and
// may change captions. The registrar at the end adds SystemWords as such a hook and registers the
// two editors.
constexpr size_t kMaxWord = 15;
constexpr const char* kFilter =
    "Text files (*.TXT)|*.TXT|Config files (*.SYS;*.INI)|*.SYS;*.INI|Batch files (*.BAT)|*.BAT|All files (*.*)|*.*";

// The list is a function-local static, created on first use, so hooks can be registered from
// static constructors in whatever order those run.
std::vector<TStrEditWordsHook>& Hooks() {
  static std::vector<TStrEditWordsHook> h;
  return h;
}

// F becomes both owner and parent of the new button, so callers need not free it.
TButton* Button(TRStrEditDlg2* F, int Left, int Top, const std::string& Caption) {
  auto* b = new TButton(F);
  b->SetParent(F);
  b->SetBounds(Left, Top, 80, 25);
  b->SetCaption(Caption);
  return b;
}

// Runs the dialog on Lines; true when it was closed with OK.
bool RunDialog(TStrings* Lines) {
  auto* d = NewObject<TRStrEditDlg2>(nullptr);
  d->Memo->Lines()->Assign(Lines);
  // Sets the count explicitly, so that the label is right whether or not assigning the lines
  // raised OnChange.
  d->UpdateLineCount();
  bool ok = d->ShowModal() == mrOk;
  // Lines is written back only on OK, and before the dialog that holds the memo is freed.
  if (ok) Lines->Assign(d->Memo->Lines());
  d->Free();
  return ok;
}

// The words and captions of the system's own texts.
void SystemWords(TRStrEditDlg2* D, std::string& Singular, std::string& Plural) {
  // The two words return to the dialog through the references; the captions are set directly, so
  // the buttons must already exist when this runs.
  Singular = qxfw::MsgText(101, 158);
  Plural = qxfw::MsgText(101, 159);
  D->SetCaption(qxfw::MsgText(101, 162));
  D->LoadBtn->SetCaption(qxfw::MsgText(101, 160));
  D->SaveBtn->SetCaption(qxfw::MsgText(101, 161));
  D->CancelBtn->SetCaption(qxfw::MsgText(101, 122));
  D->HelpBtn->SetCaption(qxfw::MsgText(101, 68));
  D->BitBtn1->SetCaption(qxfw::MsgText(101, 86));
}

} // namespace

// A null hook is dropped here, so the constructor can call every entry without checking.
void RegisterStrEditWordsHook(TStrEditWordsHook Hook) {
  if (Hook) Hooks().push_back(Hook);
}

TRStrEditDlg2::TRStrEditDlg2(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(200, 150, 430, 300);
  SetCaption("String list editor");
  LineCount = new TLabel(this);
  LineCount->SetParent(this);
  LineCount->SetBounds(10, 8, 200, 16);
  LineCount->SetCaption("0 lines");
  Memo = new TMemo(this);
  Memo->SetParent(this);
  Memo->SetBounds(10, 28, 410, 200);
  Memo->SetScrollBars(ssBoth);
  Memo->OnChange = TNotifyEvent::Bind<&TRStrEditDlg2::MemoChange>(this);
  LoadBtn = Button(this, 10, 236, "&Load...");
  SaveBtn = Button(this, 95, 236, "&Save...");
  BitBtn1 = Button(this, 180, 236, "OK");
  BitBtn1->SetModalResult(mrOk);
  CancelBtn = Button(this, 265, 236, "Cancel");
  CancelBtn->SetModalResult(mrCancel);
  HelpBtn = Button(this, 350, 236, "Help");
  LoadBtn->OnClick = TNotifyEvent::Bind<&TRStrEditDlg2::LoadClick>(this);
  SaveBtn->OnClick = TNotifyEvent::Bind<&TRStrEditDlg2::SaveClick>(this);
  OpenDialog = new TOpenDialog(this);
  OpenDialog->Title = "Load string list";
  OpenDialog->DefaultExt = "TXT";
  OpenDialog->Filter = kFilter;
  SaveDialog = new TSaveDialog(this);
  SaveDialog->Title = "Save string list";
  SaveDialog->Filter = kFilter;
  // Hooks run after all controls and dialogs are created, in order of registration, so a later
  // hook can overwrite the words of an earlier one.
  for (TStrEditWordsHook h : Hooks()) {
    h(this, SingleLine, MultipleLines);
    // The cut follows each hook, so the next one sees words of at most 15 characters; an
    // 18-character word loses its last three.
    if (SingleLine.size() > kMaxWord) SingleLine.resize(kMaxWord);
    if (MultipleLines.size() > kMaxWord) MultipleLines.resize(kMaxWord);
  }
  // Without an environment the memo keeps the font it was created with.
  if (qxfw::TQXEnvironment* env = qxfw::GetEnvironment()) Memo->Font()->Assign(&env->EditFont());
  qxfw::RestoreWindowPosition(qxfw::wpStringListEditor, this, false, 15);
  // Replaces the "0 lines" placeholder, using the words the hooks have just supplied.
  UpdateLineCount();
}

// Saves under the same key the constructor restores from, so the window reopens where it was left,
// whether closed with OK or Cancel.
TRStrEditDlg2::~TRStrEditDlg2() { qxfw::SaveWindowPosition(qxfw::wpStringListEditor, this); }

void TRStrEditDlg2::UpdateLineCount() {
  int n = Memo->Lines()->Count();
  // Only exactly one line takes the singular; zero takes the plural word.
  LineCount->SetCaption(std::to_string(n) + " " + (n == 1 ? SingleLine : MultipleLines));
}

void TRStrEditDlg2::MemoChange(TObject*) { UpdateLineCount(); }

void TRStrEditDlg2::LoadClick(TObject*) {
  if (!OpenDialog->Execute()) return;
  Memo->Lines()->LoadFromFile(OpenDialog->FileName);
  UpdateLineCount();
}

void TRStrEditDlg2::SaveClick(TObject*) {
  // Proposes the file last chosen for loading as the name to save under.
  SaveDialog->FileName = OpenDialog->FileName;
  if (!SaveDialog->Execute()) return;
  Memo->Lines()->SaveToFile(SaveDialog->FileName);
}

void TRStrEditDlg2::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Esc in the memo cancels.
  if (Key == VK_ESCAPE) {
    // Clearing the key marks it as handled, and the inherited handler is skipped.
    Key = 0;
    SetModalResult(mrCancel);
    return;
  }
  TForm::KeyDown(Key, Shift);
}

// Keeps the inherited attributes but swaps the expandable sub-properties for a dialog, and makes
// the value text read-only.
TPropertyAttributes TStringListProperty::GetAttributes() const {
  TPropertyAttributes a = TClassProperty::GetAttributes();
  a.Exclude(paSubProperties);
  a.Include(paDialog);
  a.Include(paReadOnly);
  return a;
}

// Shows the first component's lines and, on OK, assigns the result to every selected component, so
// their differing lists become equal. If the first value is not a TStrings, no dialog opens.
void TStringListProperty::Edit() {
  auto* lines = dynamic_cast<TStrings*>(GetObjValueAt(0));
  if (!lines) return;
  TStringList copy;
  copy.Assign(lines);
  if (RunDialog(&copy))
    for (int i = 0; i < PropCount(); ++i)
      if (auto* target = dynamic_cast<TStrings*>(GetObjValueAt(i))) target->Assign(&copy);
}

TPropertyAttributes THintProperty::GetAttributes() const { return {paDialog}; }

void THintProperty::Edit() {
  TStringList lines;
  lines.SetText(GetValue());
  if (!RunDialog(&lines)) return;
  std::string text;
  // The break goes before each line except the first, so "a" and "b" give "a\r\nb" with none at
  // the end, and no lines give an empty hint.
  for (int i = 0; i < lines.Count(); ++i) text += (i ? "\r\n" : "") + lines.Strings(i);
  SetValue(text);
}

namespace {
struct TRegistrar {
  TRegistrar() {
    RegisterStrEditWordsHook(&SystemWords);
    RegisterPropertyEditor(&TStrings::StaticClass()->TypeInfo, "", "",
                           [](int C, const TPropertyEditor* P) { return std::make_unique<TStringListProperty>(C, P); });
    for (const char* cls : {"TControl", "TMenuItem", "TQXField"})
      RegisterPropertyEditor(TypeInfo<std::string>(), cls, "Hint",
                             [](int C, const TPropertyEditor* P) { return std::make_unique<THintProperty>(C, P); });
  }
} registrar;
} // namespace

QX_IMPLEMENT_CLASS(TRStrEditDlg2, "QXStrEdit")

} // namespace qxinsp
