/*
 * Shows a modal dialog with two lists between which names move by arrow button, double-click or
 * drag, and can copy the chosen form records from one store file to another. TTwoSelects does its
 * whole run in its constructor: it builds the form, fills the lists, sets the option bits of both
 * sides, shows the dialog and, on an accepted change, hands the lists back and copies records.
 * Moves go through MoveItems, which also keeps the lists of pending copies. CopyRecords reads
 * those from the form, so the form must outlive it.
 */
#include "kit/folder.h"

#include <algorithm>

#include "rtl/sysutils.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtintf.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TFrmFolder, "Folder")
QX_IMPLEMENT_CLASS(TTwoSelects, "Folder")

namespace {

template <class T>
T* Make(TWinControl* Parent, const std::string& Name, int L, int T_, int W, int H) {
  auto* c = new T(Parent);
  c->SetName(Name);
  c->SetParent(Parent);
  c->SetBounds(L, T_, W, H);
  return c;
}

// The point of a control's client area in the form's client area.
TPoint InForm(TCustomForm* Form, TObject* Sender, int X, int Y) {
  auto* c = dynamic_cast<TControl*>(Sender);
  // A point from the form itself needs no conversion. Otherwise, apart from a border, (5, 6) in a
  // list placed at (10, 24) becomes (15, 30).
  if (!c || c == Form) return {X, Y};
  return Form->ScreenToClient(c->ClientToScreen({X, Y}));
}

} // namespace

TFrmFolder::TFrmFolder(TComponent* AOwner) : TRTForm(AOwner) {
  SetName("FrmFolder");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(320);
  SetClientHeight(246);
  Bevel1 = Make<TBevel>(this, "Bevel1", 4, 2, 312, 204);
  Bevel1->SetShape(bsFrame);
  RTLabel1 = Make<TRTLabel>(this, "RTLabel1", 10, 6, 120, 15);
  RTLabel2 = Make<TRTLabel>(this, "RTLabel2", 188, 6, 120, 15);
  ListBoxSource = Make<TRTListBox>(this, "ListBoxSource", 10, 24, 122, 174);
  ListBoxSelected = Make<TRTListBox>(this, "ListBoxSelected", 188, 24, 122, 174);
  for (TRTListBox* lb : {ListBoxSource, ListBoxSelected}) {
    lb->SetMultiSelect(true);
    lb->OnMouseDown = TMouseEvent::Bind<&TFrmFolder::FormMouseDown>(this);
    lb->OnMouseUp = TMouseEvent::Bind<&TFrmFolder::FormMouseUp>(this);
  }
  ListBoxSource->OnDblClick = TNotifyEvent::Bind<&TFrmFolder::ListBoxSourceDblClick>(this);
  ListBoxSelected->OnDblClick = TNotifyEvent::Bind<&TFrmFolder::ListBoxSelectedDblClick>(this);
  struct TArrow {
    TRTSpeedButton** Button;
    const char* Name;
    const char* Caption;
    int Top;
    TNotifyEvent Click;
  } arrows[] = {
      {&RTSpeedButton1, "RTSpeedButton1", ">", 48, TNotifyEvent::Bind<&TFrmFolder::SpeedButtonRClick>(this)},
      {&RTSpeedButton2, "RTSpeedButton2", ">>", 78, TNotifyEvent::Bind<&TFrmFolder::SpeedButtonARClick>(this)},
      {&RTSpeedButton3, "RTSpeedButton3", "<", 120, TNotifyEvent::Bind<&TFrmFolder::SpeedButtonLClick>(this)},
      {&RTSpeedButton4, "RTSpeedButton4", "<<", 150, TNotifyEvent::Bind<&TFrmFolder::SpeedButtonALClick>(this)},
  };
  for (TArrow& a : arrows) {
    *a.Button = Make<TRTSpeedButton>(this, a.Name, 145, a.Top, 30, 24);
    (*a.Button)->SetCaption(a.Caption);
    (*a.Button)->OnClick = a.Click;
  }
  BtnOK = Make<TRTBitBtn>(this, "BtnOK", 150, 214, 75, 26);
  // No click handler is bound; the kind gives the button its modal result, the mrOk that
  // TTwoSelects tests after ShowModal.
  BtnOK->SetKind(bkOK);
  BtnCancel = Make<TRTBitBtn>(this, "BtnCancel", 235, 214, 75, 26);
  BtnCancel->SetKind(bkCancel);
  // The file rows, shown only for a side that is a store file.
  RTLabel3 = Make<TRTLabel>(this, "RTLabel3", 10, 6, 120, 15);
  RTLabel3->SetCaption("Source File");
  RTLabel4 = Make<TRTLabel>(this, "RTLabel4", 168, 6, 120, 15);
  RTLabel4->SetCaption("Target File");
  Edit0 = Make<TEdit>(this, "Edit0", 10, 24, 120, 21);
  Edit1 = Make<TEdit>(this, "Edit1", 168, 24, 118, 21);
  Button1 = Make<TRTButton>(this, "Button1", 132, 24, 22, 21);
  Button2 = Make<TRTButton>(this, "Button2", 288, 24, 22, 21);
  for (TRTLabel* l : {RTLabel3, RTLabel4}) l->SetCursor(crHandPoint);
  RTLabel3->OnClick = TNotifyEvent::Bind<&TFrmFolder::RTLabel3Click>(this);
  RTLabel4->OnClick = TNotifyEvent::Bind<&TFrmFolder::RTLabel4Click>(this);
  Button1->OnClick = TNotifyEvent::Bind<&TFrmFolder::RTLabel3Click>(this);
  Button2->OnClick = TNotifyEvent::Bind<&TFrmFolder::RTLabel4Click>(this);
  for (TControl* c : std::initializer_list<TControl*>{RTLabel3, RTLabel4, Edit0, Edit1, Button1, Button2}) {
    if (auto* b = dynamic_cast<TButton*>(c)) b->SetCaption("...");
    c->SetVisible(false);
  }
  OpenDlg = new TOpenDialog(this);
  OpenDlg->SetName("OpenDlg");
  OpenDlg->Filter = "Framix File (*.dat)|*.DAT";
  OpenDlg->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist};
  SaveDlg = new TSaveDialog(this);
  SaveDlg->SetName("SaveDlg");
  SaveDlg->DefaultExt = "DAT";
  SaveDlg->Filter = "Framix File  (*.dat)|*.DAT";
  SaveDlg->Options = TOpenOptions{ofHideReadOnly, ofPathMustExist};
  // A drag captures the mouse for the form, so the release can be reported to the form instead of
  // the list where the press began.
  OnMouseDown = TMouseEvent::Bind<&TFrmFolder::FormMouseDown>(this);
  OnMouseUp = TMouseEvent::Bind<&TFrmFolder::FormMouseUp>(this);
  // FormCreate
  LeftCopyList = new TStringList;
  RightCopyList = new TStringList;
}

// The two string lists are not components and have no owner to free them, unlike the controls.
TFrmFolder::~TFrmFolder() {
  LeftCopyList->Free();
  RightCopyList->Free();
}

void TFrmFolder::SetSideOptions(uint8_t Left, uint8_t Right) {
  LeftOptions = Left;
  RightOptions = Right;
  LeftCopy = Left & tsCopy;
  RightCopy = Right & tsCopy;
}

// Appends to Lines without clearing it, and leaves it alone when the name is empty or the file
// does not exist, as with a target still to be created.
void TFrmFolder::LoadRecordNames(const std::string& FileName, TStrings* Lines) {
  if (FileName.empty() || !FileExists(FileName)) return;
  TStringList keys;
  TSysIO(FileName).ListKeys(&keys, std::string("*") + char(rkKitForm), "");
  for (int i = 0; i < keys.Count(); ++i) {
    const std::string& key = keys.Strings(i);
    // The mask asks for keys that end in the kind character, so that last character is cut off to
    // leave the form's name.
    if (!key.empty()) Lines->Add(key.substr(0, key.size() - 1));
  }
}

// Moves the selected names, or the whole list when All is set, under the options of both sides.
// The receiving side lists a name with tsAccept and notes it for copying with tsCopy; the giving
// side drops it from its list with tsAccept and from its pending copies with tsCopy. Moving a name
// back therefore cancels its copy, and a giving side without tsAccept keeps its rows.
void TFrmFolder::MoveItems(TListBox* FromList, TListBox* ToList, bool All) {
  const bool toLeft = ToList == ListBoxSource;
  const uint8_t toOptions = toLeft ? LeftOptions : RightOptions;
  const uint8_t fromOptions = FromList == ListBoxSource ? LeftOptions : RightOptions;
  TStringList* toCopy = toLeft ? LeftCopyList : RightCopyList;
  TStringList* fromCopy = FromList == ListBoxSource ? LeftCopyList : RightCopyList;
  // Runs from the end so that Delete does not shift rows still to be visited. Names are added in
  // that order too: moving A, B, C into an empty unsorted list gives C, B, A.
  for (int i = FromList->Items()->Count() - 1; i >= 0; --i) {
    if (!All && !FromList->Selected(i)) continue;
    Changed = true;
    const std::string name = FromList->Items()->Strings(i);
    if (toOptions & tsAccept) {
      bool present = ToList->Items()->IndexOf(name) >= 0;
      if (!(toOptions & tsNoDuplicates) || !present) ToList->Items()->Add(name);
    }
    // Noted even when the receiving list already shows the name, so CopyRecords writes that record
    // as well.
    if ((toOptions & tsCopy) && toCopy->IndexOf(name) < 0) toCopy->Add(name);
    if (fromOptions & tsAccept) FromList->Items()->Delete(i);
    if (fromOptions & tsCopy) {
      int at = fromCopy->IndexOf(name);
      if (at >= 0) fromCopy->Delete(at);
    }
  }
}

void TFrmFolder::SpeedButtonRClick(TObject*) { MoveItems(ListBoxSource, ListBoxSelected, false); }
void TFrmFolder::SpeedButtonARClick(TObject*) { MoveItems(ListBoxSource, ListBoxSelected, true); }
void TFrmFolder::SpeedButtonLClick(TObject*) { MoveItems(ListBoxSelected, ListBoxSource, false); }
void TFrmFolder::SpeedButtonALClick(TObject*) { MoveItems(ListBoxSelected, ListBoxSource, true); }
void TFrmFolder::ListBoxSourceDblClick(TObject*) { MoveItems(ListBoxSource, ListBoxSelected, false); }
void TFrmFolder::ListBoxSelectedDblClick(TObject*) { MoveItems(ListBoxSelected, ListBoxSource, false); }

void TFrmFolder::RTLabel3Click(TObject*) {
  if (!OpenDlg->Execute()) return;
  Edit0->SetText(OpenDlg->FileName);
  ListBoxSource->Items()->Clear();
  LoadRecordNames(OpenDlg->FileName, ListBoxSource->Items());
}

void TFrmFolder::RTLabel4Click(TObject*) {
  if (!SaveDlg->Execute()) return;
  Edit1->SetText(SaveDlg->FileName);
  ListBoxSelected->Items()->Clear();
  LoadRecordNames(SaveDlg->FileName, ListBoxSelected->Items());
}

void TFrmFolder::FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
  auto* list = dynamic_cast<TListBox*>(Sender);
  if (Button != mbLeft || !list || list->Items()->Count() == 0 || list->SelCount() == 0) return;
  DragFromLeft = SameText(list->Name(), ListBoxSource->Name());
  SetMouseCapture(true);
  Dragging = true;
  Screen->SetCursor(crDrag);
}

// Ends the drag wherever the button is released, but moves names only over the opposite list.
// Dragging is cleared first, so a further release does nothing.
void TFrmFolder::FormMouseUp(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
  if (!Dragging) return;
  Dragging = false;
  Screen->SetCursor(crDefault);
  TPoint p = InForm(this, Sender, X, Y);
  TListBox* from = DragFromLeft ? static_cast<TListBox*>(ListBoxSource) : ListBoxSelected;
  TListBox* to = DragFromLeft ? static_cast<TListBox*>(ListBoxSelected) : ListBoxSource;
  // BoundsRect is in the form's client area, like p. Before any shift for file rows the right list
  // starts at (188, 24) and measures 122 by 174, so a release at (200, 100) counts.
  if (PtInRect(to->BoundsRect(), p)) MoveItems(from, to, false);
  SetMouseCapture(false);
}

// ---- TTwoSelects ----

TTwoSelects::TTwoSelects(const std::string& Caption, uint8_t RightOptions, uint8_t LeftOptions, TStrings* RightList,
                         TStrings* LeftList, const std::string& RightLabel, const std::string& LeftLabel,
                         const std::string& RightFile) {
  Form = new TFrmFolder(Application);
  try {
    Form->RTLabel1->SetCaption(LeftLabel);
    Form->RTLabel2->SetCaption(RightLabel);
    if (LeftList) Form->ListBoxSource->Items()->Assign(LeftList);
    if (RightList) Form->ListBoxSelected->Items()->Assign(RightList);
    Form->SetSideOptions(LeftOptions, RightOptions);
    if (LeftOptions & tsCopy) LeftCopyNames = Form->LeftCopyList;
    if (RightOptions & tsCopy) RightCopyNames = Form->RightCopyList;
    if ((LeftOptions | RightOptions) & tsFile) {
      // The file rows are still hidden here, so they keep their place at the top while the rest
      // moves down, the lists from 24 to 74. They share coordinates with the unshifted controls,
      // so they may be shown only after this loop.
      for (int i = 0; i < Form->ControlCount(); ++i) {
        TControl* c = Form->Controls(i);
        if (c->Visible()) c->SetTop(c->Top() + 50);
      }
      Form->SetClientHeight(Form->ClientHeight() + 50);
      Form->SetCaption("System File Copy Tool");
    } else {
      Form->SetCaption(Caption);
    }
    if (LeftOptions & tsFile) {
      for (TControl* c : std::initializer_list<TControl*>{Form->RTLabel3, Form->Button1, Form->Edit0}) c->Show();
      // With a left file, Caption carries that file's path instead of the window title.
      Form->Edit0->SetText(Caption);
      TFrmFolder::LoadRecordNames(Caption, Form->ListBoxSource->Items());
    }
    if (RightOptions & tsFile) {
      Form->Edit1->SetText(RightFile);
      for (TControl* c : std::initializer_list<TControl*>{Form->RTLabel4, Form->Button2, Form->Edit1}) c->Show();
      TFrmFolder::LoadRecordNames(RightFile, Form->ListBoxSelected->Items());
    }
    // OK without a single move counts as not accepted, and the caller's lists stay as they were.
    Accepted = Form->ShowModal() == mrOk && Form->Changed;
    if (Accepted) {
      if (LeftList) LeftList->Assign(Form->ListBoxSource->Items());
      if (RightList) RightList->Assign(Form->ListBoxSelected->Items());
      if ((LeftOptions | RightOptions) & tsCopy) CopyRecords();
    }
  } catch (...) {
    Form->Free();
    Form = nullptr;
    throw;
  }
  Form->Free();
  Form = nullptr;
  LeftCopyNames = RightCopyNames = nullptr;
}

// Answers false when nothing was copied: no copy side, a missing source, an empty target name, no
// pending names, a refused password or no readable record. A failed write throws instead, and the
// constructor frees the form before passing the exception on.
bool TTwoSelects::CopyRecords() {
  const std::string left = Form->Edit0->Text(), right = Form->Edit1->Text();
  if (left.empty() || !FileExists(left) || right.empty()) return false;
  // The left side's copy mode wins when both sides have one.
  const bool intoLeft = Form->LeftCopy;
  if (!intoLeft && !Form->RightCopy) return false;
  const std::string& from = intoLeft ? right : left;
  const std::string& to = intoLeft ? left : right;
  TStrings* names = intoLeft ? static_cast<TStrings*>(Form->LeftCopyList) : Form->RightCopyList;
  if (names->Count() == 0 || !FileExists(from)) return false;
  // Forms go into a store, or out of a store that is not the one designed now, only past its password.
  if (FileExists(to) && !CheckDesignPassword(to)) return false;
  // Full paths are compared so that a relative and an absolute spelling of the same store match.
  if (ExpandFileName(from) != ExpandFileName(GetSetStoreFile("")) && !CheckDesignPassword(from)) return false;
  TSysIO reader(from), writer(to);
  bool copied = false;
  for (int i = 0; i < names->Count(); ++i) {
    TBasicFormNode node;
    node.SetName(names->Strings(i));
    node.Kind = rkKitForm;
    if (!reader.Read(&node)) continue;
    if (!writer.Write(&node)) throw Exception("The form \"" + node.Name + "\" could not be written to \"" + to + "\".");
    copied = true;
  }
  return copied;
}

// Copies from left to right. The left side has no tsAccept, so its rows stay after a move; the
// right side accepts names, shows each added name once and marks it for copying. Both lists are
// null, so no names are handed back.
void SystemFileCopyTool() {
  TTwoSelects run(GetSetStoreFile(""), tsAccept | tsCopy | tsFile | tsNoDuplicates, tsFile, nullptr, nullptr, "Target",
                  "Source", "");
}

} // namespace qxkit
