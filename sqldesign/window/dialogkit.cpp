/*
 * Small helpers that give the dialogs a common look and move strings between list controls and
 * vectors. They keep no state and work on the form or list passed in. A dialog typically calls
 * SetupToolDialog first, places its controls, adds the buttons with PlaceOkCancel and later
 * refills its lists through FillStrings.
 */
#include "dialogkit.h"

#include "rtl/sysutils.h"
#include "sqldesign/sqlmsg.h"
#include "ui/dialogs.h"
#include "ui/editnotify.h"

namespace qxsdw {

void FillStrings(TStrings* target, const std::vector<std::string>& items) {
  // The update bracket lets the control repaint once instead of after each added line.
  target->BeginUpdate();
  target->Clear();
  for (const std::string& s : items) target->Add(s);
  target->EndUpdate();
}

std::vector<std::string> StringsOf(TStrings* source) {
  std::vector<std::string> out;
  for (int i = 0; i < source->Count(); ++i) out.push_back(source->Get(i));
  return out;
}

void ReportParseError(const std::string& text) {
  MessageBeep(MB_ICONQUESTION);
  ShowMessage(text);
}

// Hands the new buttons back through the two reference parameters. Cancel starts 88 pixels to the
// right, leaving a gap of 8: with left at 216, the buttons cover 216 to 296 and 304 to 384.
void PlaceOkCancel(TForm* form, TBitBtn*& ok, const char* okName, TBitBtn*& cancel, const char* cancelName, int left,
                   int top) {
  ok = Place<TBitBtn>(form, okName, left, top, 80, 25);
  // The kind is set before the caption, so that the caption from the message table is the one that
  // stays.
  ok->SetKind(bkOK);
  ok->SetCaption(qxsd::SQLMsg(77));
  cancel = Place<TBitBtn>(form, cancelName, left + 88, top, 80, 25);
  cancel->SetKind(bkCancel);
  cancel->SetCaption(qxsd::SQLMsg(78));
}

// Paints background and text, then lets the callback draw in the 14 pixels kept free at the left.
// The pen already has the text colour, so a plain mark follows the selection unless the callback
// changes it. The index must be an existing row.
void DrawMarkedRow(TListBox* list, int index, const TRect& rect, TOwnerDrawState state,
                   const std::function<void(TCanvas* canvas, int x, int y)>& mark) {
  TCanvas* c = list->Canvas();
  bool selected = state.Contains(odSelected);
  c->Brush().SetColor(selected ? clHighlight : clWindow);
  c->FillRect(rect);
  c->Font().SetColor(selected ? clHighlightText : clWindowText);
  c->TextRect(rect, rect.Left + 14, rect.Top + 1, list->Items()->Get(index));
  c->Pen().SetColor(selected ? clHighlightText : clWindowText);
  mark(c, rect.Left + 1, rect.Top + 1);
}

void SetupToolDialog(TForm* form, const std::string& caption, int clientWidth, int clientHeight) {
  form->SetBorderStyle(bsToolWindow);
  form->SetPosition(poScreenCenter);
  form->SetCaption(caption);
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(clientHeight);
}

} // namespace qxsdw
