// Ttrigger and TinplaceFrmDlg: opening the pop-up under (or above) the trigger, hosting
// the editor in it, taking the value back, the lookup check and the pop-up's own keys.
#include "grids/qxtrigger.h"

#include <filesystem>

#include "forms/qxeditor.h"
#include "forms/qxhtkey.h"
#include "forms/qxmemo.h"
#include "grids/qxdbgrid.h"
#include "grids/qxlist.h"
#include "grids/qxlookuplist.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxprjoptions.h"
#include "rtl/sysutils.h"
#include "rtl/typinfo.h"
#include "ui/editnotify.h"
#include "ui/graphics.h"

namespace qxgrids {

namespace {
constexpr int kButtonWidth = 17;
constexpr WPARAM kShiftBit = 0x2000, kCtrlBit = 0x4000, kAltBit = 0x8000;

// The list inside a pop-up, when the editor is one.
TQXList* AsList(TControl* C) { return dynamic_cast<TQXList*>(C); }
} // namespace

// ---- TinplaceFrmDlg ----------------------------------------------------------------------------

TinplaceFrmDlg::TinplaceFrmDlg(Ttrigger* ATrigger, bool ADropDown)
    : TForm(ATrigger, 0), Trigger(ATrigger), DropDown(ADropDown) {
  SetBorderStyle(ADropDown ? bsNone : bsDialog);
  SetKeyPreview(true);
}

TinplaceFrmDlg::~TinplaceFrmDlg() { RestoreListKeys(); }

void TinplaceFrmDlg::Notification(TComponent* AComponent, TOperation Operation) {
  TForm::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == Editor) Editor = nullptr;
  if (AComponent == FHookedList) FHookedList = nullptr;
}

void TinplaceFrmDlg::HookListKeys() {
  TQXList* list = AsList(Editor);
  if (!list || FHookedList == list) return;
  RestoreListKeys();
  FSavedListKeyDown = list->OnKeyDown;
  list->OnKeyDown = TKeyEvent::Bind<&TinplaceFrmDlg::ListKeyDown>(this);
  FHookedList = list;
  list->FreeNotification(this);
}

void TinplaceFrmDlg::RestoreListKeys() {
  if (!FHookedList) return;
  FHookedList->OnKeyDown = FSavedListKeyDown;
  FSavedListKeyDown = {};
  FHookedList = nullptr;
}

void TinplaceFrmDlg::ListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  const uint16_t key = Key;
  if (FSavedListKeyDown) FSavedListKeyDown(Sender, Key, Shift);
  if (key == VK_RETURN) {
    SetModalResult(mrOk);
    if (!FormState().Contains(fsModal)) Close();
  }
}

void TinplaceFrmDlg::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
    if (DropDown) PostMessage(Handle(), QXM_ENDPOPUP, 0, 1);
    return;
  }
  if (EditorForm && qxforms::FormShortCutKeyDown(EditorForm, Key, Shift)) {
    Key = 0;
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TinplaceFrmDlg::Activate() {
  TForm::Activate();
  if (auto* w = dynamic_cast<TWinControl*>(Editor))
    if (w->CanFocus()) w->SetFocus();
  if (auto* list = dynamic_cast<TQXList*>(ActiveControl())) list->Perform(CM_ENTER, 0, 0);
}

void TinplaceFrmDlg::Deactivate() {
  TForm::Deactivate();
  if (Editor) Editor->Perform(CM_EXIT, 0, 0);
  if (Visible() && DropDown) {
    Hide();
    PostMessage(Handle(), QXM_ENDPOPUP, 0, 1);
  }
}

void TinplaceFrmDlg::DoClose(TCloseAction& Action) {
  TForm::DoClose(Action);
  RestoreListKeys();
  if (Visible() && CloseNotify) CloseNotify(this);
}

void TinplaceFrmDlg::Paint() {
  if (Editor && !Editor->Visible()) {
    PostMessage(Handle(), QXM_ENDPOPUP, 0, 0);
    return;
  }
  TForm::Paint();
}

void TinplaceFrmDlg::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND: {
      TQXList* list = AsList(Editor);
      const UINT code = UINT((Message.WParam >> 16) & 0xFFFF);
      if (list && list->HandleAllocated() && HWND(Message.LParam) == list->Handle() &&
          (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const std::string text = list->GetText();
        SetCaption(text);
        if (Trigger) Trigger->SetText(text);
        SetModalResult(mrOk);
        if (!FormState().Contains(fsModal)) Close();
        return;
      }
      break;
    }
    case QXM_ENDPOPUP:
      if (Trigger) Trigger->EndPopup();
      return;
    case CM_CANCELMODE:
      SetModalResult(mrCancel);
      if (DropDown) PostMessage(Handle(), QXM_ENDPOPUP, 0, 1);
      break;
    default: break;
  }
  TForm::WndProc(Message);
}

// ---- Ttrigger ------------------------------------------------------------------------------------

Ttrigger::Ttrigger(TComponent* AOwner) : TInplaceEdit(AOwner) {
  FButtonHolder = new TTriggerButtonHolder(this);
  FButtonHolder->SetParent(this);
  FButtonHolder->SetBounds(0, 0, kButtonWidth, kButtonWidth);
  FButton = new TSpeedButton(this);
  FButton->SetParent(FButtonHolder);
  FButton->SetBounds(0, 0, kButtonWidth - 1, kButtonWidth - 2);
  FButton->OnClick = TNotifyEvent::Bind<&Ttrigger::ButtonClick>(this);
  SetGlyph(false);
}

Ttrigger::~Ttrigger() {
  if (FEditor) FEditor->RemoveFreeNotification(this);
  if (FPopup) {
    FPopup->Trigger = nullptr;
    FPopup->RemoveFreeNotification(this);
  }
}

// "DOT" (an ellipsis) for a dialog, "ARRDOWN" (a down arrow) for a drop-down.
void Ttrigger::SetGlyph(bool ArrowDown) {
  TBitmap glyph;
  glyph.SetSize(9, 9);
  TCanvas* c = glyph.Canvas();
  c->Brush().SetColor(clWhite);
  c->FillRect(TRect{0, 0, 9, 9});
  c->Brush().SetColor(clBlack);
  c->Pen().SetColor(clBlack);
  if (ArrowDown)
    c->Polygon({TPoint{1, 3}, TPoint{7, 3}, TPoint{4, 6}});
  else
    for (int x : {1, 4, 7}) c->FillRect(TRect{x, 6, x + 2, 8});
  glyph.SetTransparentColor(clWhite);
  FButton->SetGlyph(&glyph);
}

void Ttrigger::Resize() {
  TInplaceEdit::Resize();
  if (!FButtonHolder) return;
  FButtonHolder->SetBounds(Width() - kButtonWidth - 2, 2, kButtonWidth, std::max(1, ClientHeight() - 4));
  FButton->SetBounds(0, 0, kButtonWidth - 1, std::max(1, FButtonHolder->Height() - 2));
  TRect r{1, 2, FButtonHolder->Left() - 2, Height()};
  Perform(EM_SETRECTNP, 0, LPARAM(&r));
}

void Ttrigger::Paint(TCanvas* c) {
  if (Focused() || TextHidden() || !FButtonHolder || ComponentState().Contains(csDestroying)) {
    TInplaceEdit::Paint(c);
    return;
  }
  c->Brush().SetColor(Enabled() ? Color() : clBtnFace);
  c->Brush().SetStyle(bsSolid);
  c->FillRect(ClientRect());
  const TRect r{1, 2, FButtonHolder->Left() - 2, Height()};
  c->Font().Assign(Font());
  if (!Enabled()) c->Font().SetColor(clGrayText);
  c->Brush().SetStyle(bsClear);
  c->TextRect(r, r.Left, r.Top, Text());
}

void Ttrigger::Notification(TComponent* AComponent, TOperation Operation) {
  TInplaceEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FEditor) {
    FEditor = nullptr;
    FEditorParent = nullptr;
  }
  if (AComponent == FPopup) FPopup = nullptr;
  if (AComponent == FEditorParent) FEditorParent = nullptr;
}

void Ttrigger::SetConnectField(TComponent* Component) { StoreConnectField(Component); }

TQXLookupList* Ttrigger::LookupEditor() const { return dynamic_cast<TQXLookupList*>(FEditor); }

void Ttrigger::ReturnEditor() {
  if (!FEditor) return;
  FEditor->SetVisible(false);
  FEditor->SetParent(FEditorParent);
  FEditor->SetBounds(FEditorLeft, FEditorTop, FEditorWidth, FEditorHeight);
}

void Ttrigger::SetEditor(TControl* Value) {
  if (Value == FEditor) return;
  if (FEditor) {
    if (!ComponentState().Contains(csDesigning)) ReturnEditor();
    FEditor->RemoveFreeNotification(this);
  }
  FEditor = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  const bool dropDown = SameText(Value->ClassName(), "TQXLIST");
  if (FPopup && FPopup->DropDown != dropDown) {
    TinplaceFrmDlg* old = FPopup;
    FPopup = nullptr;
    old->Free();
  }
  FDropDown = dropDown;
  SetGlyph(dropDown);
  FEditorParent = Value->Parent();
  if (FEditorParent) FEditorParent->FreeNotification(this);
  FEditorLeft = Value->Left();
  FEditorTop = Value->Top();
  FEditorWidth = Value->Width();
  FEditorHeight = Value->Height();
}

void Ttrigger::StateChanging(int OldState, int NewState) {
  TInplaceEdit::StateChanging(OldState, NewState);
  if (!FEditor) return;
  if (OldState >= 1 && OldState <= 3 && NewState == 0) {
    FEditorParent = FEditor->Parent();
    FEditorLeft = FEditor->Left();
    FEditorTop = FEditor->Top();
    FEditorWidth = FEditor->Width();
    FEditorHeight = FEditor->Height();
  } else if (OldState == 0 && NewState >= 1 && NewState <= 3) {
    FEditor->SetParent(FEditorParent);
    FEditor->SetBounds(FEditorLeft, FEditorTop, FEditorWidth, FEditorHeight);
    FEditor->Invalidate();
    if (FPopup) {
      FPopup->Reattach = true;
      FPopup->RestoreListKeys();
    }
  }
}

// ---- Opening ----

void Ttrigger::ButtonClick(TObject*) { OpenPopup(); }

TPoint Ttrigger::PopupPlace(TPoint P, int TriggerWidth, int TriggerHeight, int ButtonWidth, TpopupAlign Align,
                            int PopupWidth, int PopupHeight, int ScreenWidth, int ScreenHeight) {
  int top = P.Y + TriggerHeight + 1;
  if (top + PopupHeight > ScreenHeight) {
    top = P.Y - PopupHeight - 1;
    if (top < 0) top = (ScreenHeight - PopupHeight) / 2;
  }
  int left = Align == PPRight ? P.X + TriggerWidth - ButtonWidth - PopupWidth : P.X;
  if (left + PopupWidth > ScreenWidth) left = (ScreenWidth - PopupWidth) / 2;
  return TPoint{left, top};
}

void Ttrigger::PlacePopup() {
  const TPoint p = ClientToScreen(TPoint{0, 0});
  const int sw = Screen ? Screen->Width() : 1024, sh = Screen ? Screen->Height() : 768;
  const TPoint at =
      PopupPlace(p, Width(), Height(), FButton->Width(), FAlign, FPopup->Width(), FPopup->Height(), sw, sh);
  FPopup->SetBounds(at.X, at.Y, FPopup->Width(), FPopup->Height());
}

void Ttrigger::HostEditor() {
  if (!FEditor) return;
  FPopup->Editor = FEditor;
  FEditor->FreeNotification(FPopup);
  FPopup->HookListKeys();
  if (FEditor->Parent() == FPopup && !FPopup->Reattach) return;
  FPopup->Reattach = false;
  FEditor->SetParent(FPopup);
  int w = FEditor->Width();
  if (dynamic_cast<qxforms::TQXMemo*>(FEditor) && w < 20) w = 20;
  if (FDropDown) w = FPopup->ClientWidth();
  FEditor->SetBounds(0, 0, w, FEditor->Height());
  FPopup->SetClientHeight(FEditor->Height());
  if (!FDropDown) FPopup->SetClientWidth(w);
  if (dynamic_cast<qxforms::TQXMemo*>(FEditor)) {
    const int width = FPopup->ClientWidth(), height = FPopup->ClientHeight();
    int gap = 5, step = (width - 15) / 2;
    if (width > 140) {
      gap = (width - 126) / 3;
      step = 63;
    }
    auto* ok = new TButton(FPopup);
    ok->SetParent(FPopup);
    ok->SetCaption(qxfw::MsgText(kLookupSection, kCapOk));
    ok->SetModalResult(mrOk);
    ok->SetBounds(gap, height + 5, 68, 25);
    auto* cancel = new TButton(FPopup);
    cancel->SetParent(FPopup);
    cancel->SetCaption(qxfw::MsgText(kLookupSection, kCapCancel));
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(gap + step + gap, height + 5, 68, 25);
    FPopup->SetClientHeight(height + 25 + 10);
  }
}

// The connection and the text go to the editor before it shows.
void Ttrigger::HandOver() {
  TComponent* connect = ConnectField();
  if (auto* memo = dynamic_cast<qxforms::TQXMemo*>(FEditor)) {
    memo->SetConnectObj(connect);
    // A column over a memo or other blob field gives its whole content, else the text shown.
    TField* blob = ColumnBlobField();
    memo->Lines()->SetText(blob ? blob->AsString() : GetText());
  } else if (auto* list = dynamic_cast<TQXList*>(FEditor)) {
    list->ConnectObj = connect;
    list->SetText(GetText());
  } else if (auto* panel = dynamic_cast<qxforms::TQXEditorPanel*>(FEditor)) {
    panel->ConnectObj = connect;
    panel->SetText(GetText());
    FPopup->SetCaption(panel->EditorCaption());
  } else if (auto* lookup = dynamic_cast<TQXLookupList*>(FEditor)) {
    lookup->ConnectObj = connect;
  } else if (auto* files = dynamic_cast<qxforms::TQXFileSel*>(FEditor)) {
    files->ConnectObj = connect;
  }
}

TField* Ttrigger::ColumnBlobField() const {
  auto* column = dynamic_cast<TQXField*>(ConnectField());
  TField* f = column ? column->GetField() : nullptr;
  return f && (f->DataType() == ftMemo || f->IsBlob()) ? f : nullptr;
}

void Ttrigger::PopupClosed(TObject*) {
  if (HandleAllocated()) PostMessage(Handle(), QXM_ENDPOPUP, 0, 0);
}

void Ttrigger::OpenPopup() {
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  struct RestoreDir {
    const std::filesystem::path& Dir;
    ~RestoreDir() {
      std::error_code e;
      if (!Dir.empty()) std::filesystem::current_path(Dir, e);
    }
  } restore{cwd};
  TControlWatch watch(this);
  if (!FPopup) {
    FPopup = new TinplaceFrmDlg(this, FDropDown);
    FPopup->FreeNotification(this);
    if (FDropDown) FPopup->SetClientWidth(ClientWidth());
  }
  if (GetModified()) TakeShownText();
  FTextBefore = GetText();
  FPopup->SetKeyPreview(true);
  FPopup->EditorForm = FEditor ? GetParentForm(FEditor) : nullptr;
  FPopup->Trigger = this;
  FPopup->SetModalResult(mrNone);
  HostEditor();
  HandOver();
  PlacePopup();
  if (FEditor) {
    FEditor->SetVisible(true);
    if (TQXLookupList* lookup = LookupEditor()) {
      TakeShownText();
      TQXDataset* ds = lookup->Dataset();
      if (ds && !ds->Active() && lookup->AutoOpen) ds->Open();
      lookup->SetValue(GetText());
      if (lookup->Parent()) FPopup->SetShowHint(FEditorParent ? FEditorParent->ShowHint() : false);
    }
  }
  FOpening = true;
  try {
    if (FDropDown || FPopup->Visible()) {
      FPopup->SetFormStyle(fsStayOnTop);
      FPopup->CloseNotify = TNotifyEvent::Bind<&Ttrigger::PopupClosed>(this);
      FPopup->Show();
    } else {
      const bool hadFocus = Focused();
      FPopup->ShowModal();
      if (watch.Gone()) return;
      if (hadFocus && CanFocus()) SetFocus();
      EndPopup();
    }
  } catch (...) {
    if (!watch.Gone()) FOpening = false;
    throw;
  }
  if (!watch.Gone()) FOpening = false;
}

// ---- Ending ----

void Ttrigger::ClearConnectObj() {
  if (auto* memo = dynamic_cast<qxforms::TQXMemo*>(FEditor))
    memo->SetConnectObj(nullptr);
  else if (auto* list = dynamic_cast<TQXList*>(FEditor))
    list->ConnectObj = nullptr;
  else if (auto* panel = dynamic_cast<qxforms::TQXEditorPanel*>(FEditor))
    panel->ConnectObj = nullptr;
  else if (auto* lookup = dynamic_cast<TQXLookupList*>(FEditor))
    lookup->ConnectObj = nullptr;
  else if (auto* files = dynamic_cast<qxforms::TQXFileSel*>(FEditor))
    files->ConnectObj = nullptr;
}

void Ttrigger::TakeValue() {
  if (!FPopup || !FEditor) return;
  const int result = FPopup->ModalResult();
  if (result == mrOk) {
    std::string value;
    if (auto* memo = dynamic_cast<qxforms::TQXMemo*>(FEditor)) {
      value = memo->Lines()->Text();
      if (value.size() >= 1 && value.back() == '\n') value.pop_back();
      if (value.size() >= 1 && value.back() == '\r') value.pop_back();
      if (TField* blob = ColumnBlobField()) {
        // The memo goes into the column's field itself.
        TDataSet* d = blob->DataSet();
        if (!blob->CanModify()) return;
        if (d->State() != dsEdit && d->State() != dsInsert) d->Edit();
        blob->SetAsString(value);
        return;
      }
      if (!EditCanModify()) return;
      SetText(value);
      NotifyKillFocus();
      return;
    }
    value = IsPublishedProp(FEditor, "Text") ? GetStrProp(FEditor, "Text") : GetText();
    if (!EditCanModify()) return;
    SetText(value);
    FTyped = false;
    SetModified(true);
    NotifyKillFocus();
  } else if (result == mrCancel) {
    SetText(FTextBefore);
  }
}

void Ttrigger::EndPopup() {
  TControlWatch watch(this);
  std::exception_ptr failure;
  if (TinplaceFrmDlg* popup = FPopup) {
    if (FEditor) {
      try {
        TakeValue();
      } catch (...) { failure = std::current_exception(); }
      if (watch.Gone()) std::rethrow_exception(failure ? failure : std::make_exception_ptr(Exception("")));
    }
    FPopup = nullptr;
    popup->RestoreListKeys();
    popup->CloseNotify = {};
    if (FEditor) {
      FEditor->SetVisible(false);
      ReturnEditor();
    }
    popup->Trigger = nullptr;
    popup->Hide();
    popup->Release();
  }
  try {
    if (OnAfterEdit) OnAfterEdit(this);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (!watch.Gone()) {
    if (AutoEdit)
      if (auto* edit = dynamic_cast<TQXDBEdit*>(Parent())) edit->SkipEnter = true;
    ClearConnectObj();
  }
  if (failure) std::rethrow_exception(failure);
}

// ---- Lookup check ----

bool Ttrigger::LookupCheck() {
  TQXLookupList* lookup = LookupEditor();
  if (!lookup) return true;
  TQXDataset* ds = lookup->Dataset();
  if (!ds || (!ds->Active() && !lookup->AutoOpen) || !FTyped) return true;
  FTyped = false;
  TakeShownText(); // the typed text, read back through the picture
  if (!ds->Active()) ds->Open();
  const bool exact = lookup->Exact;
  ds->DisableControls();
  lookup->Exact = true;
  try {
    lookup->SetValue(GetText());
  } catch (...) {
    lookup->Exact = exact;
    ds->EnableControls();
    throw;
  }
  lookup->Exact = exact;
  ds->EnableControls();
  if (!lookup->Foundvalue()) {
    if (!lookup->Value().empty()) {
      qxfw::ShowWarning(qxfw::MsgText(kLookupSection, kMsgNotMatching));
      if (lookup->ExitOnlyMatch) return false;
    }
    return true;
  }
  if (EditCanModify()) {
    SetText(lookup->Value());
    SetModified(true);
    NotifyKillFocus();
  }
  return true;
}

// ---- Keys and messages ----

void Ttrigger::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_DELETE) FTyped = true;
  if (Key == VK_RETURN && Focused()) {
    FEnterPressed = true;
    FTyped = true;
  }
  TInplaceEdit::KeyDown(Key, Shift);
}

void Ttrigger::KeyPress(char& Key) {
  if (uint8_t(Key) >= 32 || Key == 8) FTyped = true;
  TInplaceEdit::KeyPress(Key);
}

void Ttrigger::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_RETURN && FEnterPressed) {
    FEnterPressed = false;
    TControlWatch watch(this);
    const bool inGrid = Parent() && SameText(Parent()->ClassName(), "TQXGrid");
    if (LookupEditor() && !inGrid && !LookupCheck()) {
      if (!watch.Gone() && CanFocus()) SetFocus();
      return;
    }
    if (watch.Gone()) return;
  }
  TInplaceEdit::KeyUp(Key, Shift);
}

void Ttrigger::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case QXM_ENDPOPUP: EndPopup(); return;
    case QXM_OPENPOPUP: OpenPopup(); return;
    case WM_KEYDOWN: {
      if (ComponentState().Contains(csDesigning)) break;
      WPARAM code = Message.WParam & 0xFFFF;
      if (GetKeyState(VK_SHIFT) < 0) code |= kShiftBit;
      if (GetKeyState(VK_CONTROL) < 0) code |= kCtrlBit;
      if (Message.LParam & (LPARAM(1) << 29)) code |= kAltBit;
      const qxfw::TPrjOptionsMan* options = qxfw::GetProjectOptions();
      if (options && code == options->DefaultShortCut) {
        OpenPopup();
        return;
      }
      break;
    }
    case CM_EXIT: {
      if (ComponentState().Contains(csDesigning)) break;
      TControlWatch watch(this);
      if (LookupEditor() && !LookupCheck()) {
        if (watch.Gone()) return;
        FTyped = true;
        if (CanFocus()) SetFocus();
        return;
      }
      if (watch.Gone()) return;
      if (FPopup && FPopup->Visible()) {
        FPopup->Hide();
        if (dynamic_cast<TQXDBEdit*>(Host())) {
          EndPopup();
          if (watch.Gone()) return;
          SetVisible(false);
        }
      }
      break;
    }
    case CM_VISIBLECHANGED:
      if (Visible() && !FOpening && AutoEdit && !ComponentState().Contains(csDesigning) && HandleAllocated())
        PostMessage(Handle(), QXM_OPENPOPUP, 0, 0);
      if (!Visible() && FPopup && FPopup->Visible()) {
        FPopup->SetModalResult(mrCancel);
        FPopup->Hide();
      }
      break;
    case CM_ENABLEDCHANGED:
      if (FButton) FButton->SetEnabled(Enabled());
      break;
    default: break;
  }
  TInplaceEdit::WndProc(Message);
}

QX_IMPLEMENT_CLASS(TinplaceFrmDlg, "QXLookup")
QX_IMPLEMENT_CLASS(TTriggerButtonHolder, "QXLookup")
QX_BEGIN_CLASS(Ttrigger, "QXLookup")
b.Property("align", &Ttrigger::Align, &Ttrigger::SetAlign).Stored(false);
b.Property("Editor", &Ttrigger::Editor, &Ttrigger::SetEditor).Stored(false);
QX_END_CLASS(Ttrigger)

} // namespace qxgrids
