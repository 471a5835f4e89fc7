// The memo: keys, data binding, entry and exit, line commands.
#include "forms/qxmemo.h"

#include <algorithm>

#include "data/qxdb.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "forms/qxhtkey.h"
#include "forms/qxlabel.h"
#include "rtl/sysutils.h"
#include "ui/grids.h"
#include "ui/forms.h"
#include "ui/graphics.h"

namespace qxforms {

namespace {
// Ctrl with a letter reaches KeyPress as the letter's place in the alphabet: Y is 25, N is 14, J
// is 10.
constexpr char kCtrlY = 25, kCtrlN = 14, kCtrlJ = 10, kCtrlV = 22, kCtrlX = 24, kEscape = 27;
}

TQXMemo::TQXMemo(TComponent* AOwner)
    : TCustomMemo(AOwner),
      FBinding(std::make_unique<TQXDataBinding>(this)),
      FExpr(std::make_unique<TQXControlExpressions>(this, TQXResultTest::Logical)) {
  SetBounds(Left(), Top(), 185, 89);
  SetTabStop(true);
  FBinding->OnDataChange = [this] { DataChange(); };
  FBinding->OnUpdateData = [this] { UpdateData(); };
  FBinding->Link()->OnEditingChange = TNotifyEvent::Bind<&TQXMemo::EditingChange>(this);
}

TQXMemo::~TQXMemo() {
  FDestroying = true;
  // The short cut handler was registered with this memo as its control, so it has to go before the
  // memo does.
  UnregisterShortCuts(this);
  FBinding->OnDataChange = nullptr;
  FBinding->OnUpdateData = nullptr;
  FBinding->Link()->OnEditingChange = {};
}

// Nearly all data handling hangs on this test. It needs both a source and a field name, but the
// field itself can still be null, which is why the callers test Field() as well.
bool TQXMemo::Bound() const { return FBinding->Link()->DataSource() && !FBinding->Link()->FieldName().empty(); }

void TQXMemo::SetDataSet(TQXDataset* V) {
  if (V == DataSet()) return;
  FBinding->SetDataSet(V);
}

void TQXMemo::SetDataField(const std::string& V) {
  FBinding->SetDataField(V);
  // EditingChange may have locked the edit while a blob was not loaded. Without a field nothing
  // would unlock it again, so this is done here.
  if (V.empty()) TCustomEdit::SetReadOnly(false);
}

TDataSource* TQXMemo::DataSource() const { return FBinding->Link()->DataSource(); }
void TQXMemo::SetDataSource(TDataSource* V) {
  FBinding->Link()->SetDataSource(V);
  if (!V) TCustomEdit::SetReadOnly(false);
}

// There are two flags: in a bound memo the binding holds the wanted setting, while the edit's own
// flag follows FMemoLoaded through EditingChange.
bool TQXMemo::ReadOnly() const { return Bound() ? FBinding->ReadOnly() : TCustomEdit::ReadOnly(); }
void TQXMemo::SetReadOnly(bool V) {
  if (Bound())
    FBinding->SetReadOnly(V);
  else
    TCustomEdit::SetReadOnly(V);
}

void TQXMemo::SetAutoDisplay(bool V) {
  if (V == FAutoDisplay) return;
  FAutoDisplay = V;
  if (V) LoadMemo();
}

void TQXMemo::Loaded() {
  TCustomMemo::Loaded();
  // Must come before SetReadOnly below, which picks its target by Bound().
  FBinding->Loaded();
  // The streamed read-only goes through the binding rule once more.
  SetReadOnly(TCustomEdit::ReadOnly());
}

void TQXMemo::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomMemo::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    FBinding->ComponentRemoved(AComponent);
    if (AComponent == FConnectObj) FConnectObj = nullptr;
  }
}

// ---- Data ----------------------------------------------------------------------------------------------

void TQXMemo::DataChange() {
  // An unbound memo keeps the text that was typed or set in it.
  if (FDestroying || !Bound()) return;
  TFieldDataLink* link = FBinding->Link();
  TField* field = link->Field();
  if (!field) {
    SetText(ComponentState().Contains(csDesigning) ? Name() : std::string());
    FMemoLoaded = false;
  } else if (!field->IsBlob()) {
    // A field that can be changed shows its editing text, any other its formatted text.
    SetText(link->CanModify() ? field->Text() : field->DisplayText());
    FMemoLoaded = true;
  } else if (FAutoDisplay || (link->Editing() && FMemoLoaded)) {
    // LoadMemo returns at once while the flag is set, so it has to be cleared for the new record's
    // text to be read.
    FMemoLoaded = false;
    LoadMemo();
  } else {
    // With AutoDisplay off, a blob is represented by its label, such as "(Notes)", until Enter or
    // LoadMemo fetches it. The cleared flag makes the key handlers swallow input meanwhile, so the
    // placeholder is not edited as if it were data.
    SetText("(" + field->DisplayLabel() + ")");
    FMemoLoaded = false;
  }
  SetModified(false);
}

void TQXMemo::LoadMemo() {
  if (!Bound() || FMemoLoaded) return;
  TField* field = FBinding->Link()->Field();
  if (!field || !field->IsBlob()) return;
  SetText(field->AsString());
  FMemoLoaded = true;
  // Called directly to unlock the edit now that the real text is in it.
  EditingChange(nullptr);
}

void TQXMemo::EditingChange(TObject*) {
  // The lock depends on whether the text is loaded, not on whether the data set is being edited.
  // The user can thus start typing while browsing, and KeyPress asks the link for editing.
  if (Bound()) TCustomEdit::SetReadOnly(!FMemoLoaded);
}

void TQXMemo::UpdateData() {
  if (!Bound()) return;
  TField* field = FBinding->Link()->Field();
  if (!field) return;
  if (field->IsBlob())
    field->SetAsString(Lines()->Text());
  else
    field->SetText(Text());
}

void TQXMemo::Change() {
  if (Bound()) {
    // The link is told first, so it already knows of the change when an OnChange handler runs in
    // the inherited call.
    FBinding->Link()->Modified();
    FMemoLoaded = true;
  }
  TCustomMemo::Change();
}

// ---- Lines and the highlight ---------------------------------------------------------------------------

int TQXMemo::CaretLine() const { return CaretPos().Y; }

void TQXMemo::CaretToLineStart(int Line) {
  auto starts = LineStarts();
  Line = std::clamp(Line, 0, int(starts.size()) - 1);
  SetSelStart(starts[size_t(Line)]);
  SetSelLength(0);
}

void TQXMemo::SetHighLight(int Line) {
  if (Line == FHighLight) return;
  FHighLight = Line;
  if (Line >= 0) CaretToLineStart(Line);
}

void TQXMemo::ClearHighLight() {
  // Any negative value means no highlight. Key and mouse presses all come through here, and
  // without this test each of them would throw the caret back to the start of its line.
  if (FHighLight < 0) return;
  FHighLight = -1;
  CaretToLineStart(CaretLine());
}

int TQXMemo::GetStringLen(const std::string& S) {
  if (S.empty()) return 0;
  // The result is a width in pixels, not a number of characters; the small bitmap only lends a
  // canvas for the memo's font.
  TBitmap scratch(1, 1);
  scratch.Canvas()->Font().Assign(Font());
  return scratch.Canvas()->TextWidth(S);
}

// ---- Keys ----------------------------------------------------------------------------------------------

void TQXMemo::KeyPress(char& Key) {
  // KeyDown has already deleted or inserted the line; the character that follows must not reach
  // the edit.
  if (Key == kCtrlY || Key == kCtrlN) {
    Key = 0;
    return;
  }
  // A key handler may destroy the memo. The watch has to exist before the inherited call, and once
  // it reports Gone no member may be touched.
  TControlWatch watch(this);
  TCustomMemo::KeyPress(Key);
  if (watch.Gone()) {
    Key = 0;
    return;
  }
  if (!Key) return;
  const uint8_t ch = uint8_t(Key);
  if (!FInsertMode) {
    if (ch == kEscape || ch == VK_BACK) return;
    // Only characters that are typed as text overwrite; control keys keep their meaning.
    // The bytes after a typed character's first one join it and replace nothing more.
    const bool continuation = ch >= 0x80 && ch < 0xC0;
    if ((ch >= 32 || ch == '\t') && !continuation && !TCustomEdit::ReadOnly()) {
      if (SelLength() == 0) {
        const std::string& t = Text();
        const int caret = SelStart();
        // At the end of a line nothing is selected, so the line break stays and the character is
        // inserted. Elsewhere "cat" with the caret after c becomes "cot" when o is typed.
        if (caret < int(t.size()) && t[size_t(caret)] != '\r' && t[size_t(caret)] != '\n')
          SetSelLength(NextChar(caret) - caret); // the whole UTF-8 character after the caret
      }
      if (SelLength() > 0) ClearSelection();
    }
  }
  if (Bound()) {
    TFieldDataLink* link = FBinding->Link();
    if (!FMemoLoaded || ReadOnly()) {
      // On a blob that is not loaded yet, Enter fetches the text; in a loaded read-only memo
      // LoadMemo returns without doing anything. The key is swallowed in both cases.
      if (ch == VK_RETURN) LoadMemo();
      Key = 0;
      return;
    }
    TField* field = link->Field();
    if (ch >= 32 && field && !field->IsValidChar(Key)) {
      Key = 0;
      return;
    }
    if (ch == VK_BACK || ch == '\t' || ch == kCtrlJ || ch == VK_RETURN || ch == kCtrlV || ch == kCtrlX || ch >= 32) {
      // Every key that would change the text first needs the data set in edit state. If that is
      // refused, the key is dropped, so the memo cannot drift away from the field.
      if (!link->Edit()) {
        Key = 0;
        return;
      }
    } else if (ch == kEscape) {
      link->Reset();
    }
  }
  if (ch == VK_RETURN && !WantReturns()) Key = 0;
}

void TQXMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (ControlShortCutKeyDown(this, Key, Shift)) {
    Key = 0; // a form short cut takes it
    return;
  }
  TControlWatch watch(this);
  TCustomMemo::KeyDown(Key, Shift);
  if (watch.Gone()) {
    Key = 0;
    return;
  }
  ClearHighLight();
  if (!Key) return;
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  if (Key == VK_INSERT && !shift && !ctrl) FInsertMode = !FInsertMode;
  if (ctrl && !shift && (Key == 'Y' || Key == 'N')) {
    if (!TCustomEdit::ReadOnly()) {
      const int line = CaretLine();
      if (Key == 'Y') {
        // The caret line can equal Count when the memo is empty, so both commands check it.
        if (line < Lines()->Count()) Lines()->Delete(line);
        CaretToLineStart(line);
      } else {
        if (line < Lines()->Count())
          Lines()->Insert(line, "");
        else
          Lines()->Add("");
        CaretToLineStart(line);
      }
      Change();
      if (Bound() && FMemoLoaded) FBinding->Link()->Edit();
    }
    Key = 0;
    return;
  }
  if (Bound()) {
    if (!FMemoLoaded) {
      Key = 0;
      return;
    }
    // Delete and Shift+Insert send no character to KeyPress, so editing is requested here.
    if ((Key == VK_DELETE && !shift) || (Key == VK_INSERT && shift))
      if (!FBinding->Link()->Edit()) Key = 0;
  }
}

void TQXMemo::KeyUp(uint16_t& Key, TShiftState Shift) {
  TCustomMemo::KeyUp(Key, Shift);
  if (Key != VK_RETURN || TCustomEdit::ReadOnly()) return;
  // Automatic indentation: the new line takes the previous line's leading spaces.
  const int line = CaretLine();
  if (line <= 0) return;
  const std::string prev = Lines()->Get(line - 1);
  // Counts the leading spaces of the line above; a line of nothing but spaces counts in full.
  // After "  ab" the new line gets two.
  const size_t n = prev.find_first_not_of(' ') == std::string::npos ? prev.size() : prev.find_first_not_of(' ');
  if (n == 0) return;
  auto starts = LineStarts();
  SetSelStart(starts[size_t(line)]);
  SetSelLength(0);
  SetSelText(std::string(n, ' '));
}

void TQXMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TControlWatch watch(this);
  TCustomMemo::MouseDown(Button, Shift, X, Y);
  if (!watch.Gone()) ClearHighLight();
}

// ---- Drops -------------------------------------------------------------------------------------------

namespace {

// The forms whose controls may be dropped on a memo.
bool IsPhraseSourceForm(TObject* Source) {
  auto* control = dynamic_cast<TControl*>(Source);
  TCustomForm* form = control ? GetParentForm(control) : nullptr;
  if (!form) return false;
  const std::string name = form->ClassName();
  return SameText(name, "TQxCalcuForm") || SameText(name, "TQxPhasefform");
}

} // namespace

void TQXMemo::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TCustomMemo::DragOver(Source, X, Y, State, Accept);
  if (!Accept && IsPhraseSourceForm(Source)) Accept = true;
}

void TQXMemo::DragDrop(TObject* Source, int X, int Y) {
  if (IsPhraseSourceForm(Source)) {
    // The selection is emptied at the drop point, so the text is inserted there and replaces
    // nothing. TQXLabel has its own branch below because it does not descend from TCustomLabel,
    // and a grid gives its current cell.
    SetSelStart(PosAt(X, Y));
    SetSelLength(0);
    if (TQXDataset* ds = DataSet()) ds->Edit();
    std::string text;
    if (auto* label = dynamic_cast<TCustomLabel*>(Source))
      text = label->Caption();
    else if (auto* label = dynamic_cast<TQXLabel*>(Source))
      text = label->Caption();
    else if (auto* grid = dynamic_cast<TStringGrid*>(Source))
      text = grid->Cells(grid->Col(), grid->Row());
    if (!text.empty()) SetSelText(text);
  }
  TCustomMemo::DragDrop(Source, X, Y);
}

void TQXMemo::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
      // Returning without the inherited call cancels the command. Cut, paste and clear are caught
      // here because they can also come from a menu, past the key handlers.
      if (Bound() && !FBinding->Link()->Edit()) return;
      break;
    // The handler is registered only while the memo has the focus; losing it, being hidden or
    // being destroyed removes it again.
    case WM_SETFOCUS: RegisterShortCut(&TQXMemo::ShortCutHandler, this); break;
    case WM_KILLFOCUS:
      UnregisterShortCuts(this);
      // The input method in use goes to the manager (kept when installed) for the next entry.
      ImeManager().SetImeName(TQXImeManager::LocaleIme());
      break;
    case CM_VISIBLECHANGED:
      if (!Visible()) UnregisterShortCuts(this);
      break;
    default: break;
  }
  TCustomMemo::WndProc(Message);
}

// While the bound data set is being edited, the memo keeps its editing keys from form short cuts.
bool TQXMemo::ShortCutHandler(TComponent* Control, TShortCut SC, int Mode) {
  auto* memo = dynamic_cast<TQXMemo*>(Control);
  if (!memo || Mode != scmExclusive) return false;
  if (!memo->Visible() || !memo->Focused() || !memo->Bound()) return false;
  TDataSet* ds = memo->FBinding->Link()->DataSet();
  if (!ds || (ds->State() != dsEdit && ds->State() != dsInsert)) return false;
  // These are the keys that KeyDown treats as editing, along with Shift+Delete for cutting.
  return SC == ::ShortCut(VK_DELETE, {}) || SC == ::ShortCut(VK_INSERT, {}) || SC == ::ShortCut(VK_DELETE, {ssShift}) ||
         SC == ::ShortCut('Y', {ssCtrl}) || SC == ::ShortCut('N', {ssCtrl});
}

// ---- Entry and exit ------------------------------------------------------------------------------------

void TQXMemo::DoEnter() {
  if (ComponentState().Contains(csLoading)) return;
  FEntryIme = ImeManager().ImeForEntry(FCE);
  TCustomMemo::DoEnter();
  if (ComponentState().Contains(csDesigning)) return;
  FExpr->DataSet = DataSet();
  // The setting is saved before it is lifted for When and Init, and put back after Init.
  const bool readOnly = ReadOnly();
  SetReadOnly(false);
  FWhenPassed = FExpr->Run(FExpr->When());
  // If When refuses, Init is skipped, and DoExit sees the same flag and leaves out Out.
  if (!FWhenPassed) {
    SetReadOnly(true); // stays enterable for reading
    return;
  }
  FExpr->Run(FExpr->Init());
  SetReadOnly(readOnly);
}

void TQXMemo::DoExit() {
  if (ComponentState().Contains(csDesigning)) {
    TCustomMemo::DoExit();
    return;
  }
  if (!FWhenPassed) return;
  FExpr->DataSet = DataSet();
  // Out runs before the inherited exit, and so before what that call sets off.
  FExpr->Run(FExpr->Out());
  TCustomMemo::DoExit();
}

} // namespace qxforms

using namespace qxforms;

QX_BEGIN_CLASS(TQXMemo, "QXMemo")
b.Property("CE", &TQXMemo::CE, &TQXMemo::SetCE).Default(false);
b.Property("imeName", &TQXMemo::ImeNameProp, &TQXMemo::SetImeNameProp).Stored(false);
b.Property("DataSet", &TQXMemo::DataSet, &TQXMemo::SetDataSet);
b.Property("DataField", &TQXMemo::DataField, &TQXMemo::SetDataField);
b.Property("AutoDisplay", &TQXMemo::AutoDisplay, &TQXMemo::SetAutoDisplay).Default(true);
PublishInherited(b, "Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
PublishInherited(b, "Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
PublishInherited(b, "ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
PublishInherited(b, "WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
PublishInherited(b, "WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
PublishInherited(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
b.Property("Moveable", &TQXMemo::Moveable, &TQXMemo::SetMoveable).Default(true);
b.Property("UserIme", &TQXMemo::UserIme, &TQXMemo::SetUserIme).Stored(false);
b.Property("ReadOnly", &TQXMemo::ReadOnly, &TQXMemo::SetReadOnly);
b.Property("ShortCut", &TQXMemo::ShortCut, &TQXMemo::SetShortCut).Default(0);
// The three expressions are written to the form only when their Stored functions say so.
b.Property("Init", &TQXMemo::Init, &TQXMemo::SetInit).Stored(&TQXMemo::InitStored);
b.Property("When", &TQXMemo::When, &TQXMemo::SetWhen).Stored(&TQXMemo::WhenStored);
b.Property("Out", &TQXMemo::Out, &TQXMemo::SetOut).Stored(&TQXMemo::OutStored);
PublishControl(b,
               pubAlign | pubColor | pubFont | pubTabs | pubClick | pubDblClick | pubMouse | pubKeys | pubFocus |
                   pubDrag,
               {clWindow, false, true});
PublishInherited(b, "HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
PublishInherited(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
PublishEvent(b, "OnChange", &TCustomEdit::OnChange);
QX_END_CLASS(TQXMemo)
