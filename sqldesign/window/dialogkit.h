// What the SQL designer's dialogs share: placing a named control, filling a
// list from strings and reading it back, and the parse-error report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace qxsdw {

template <class T>
T* Place(TWinControl* parent, const char* name, int left, int top, int width, int height) {
  auto* c = new T(GetParentForm(parent) ? static_cast<TComponent*>(GetParentForm(parent)) : parent);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

void FillStrings(TStrings* target, const std::vector<std::string>& items);
std::vector<std::string> StringsOf(TStrings* source);
// A beep and the node's error text in a message box; the dialog stays open.
void ReportParseError(const std::string& text);
// The OK and Cancel buttons (section 181's captions), side by side from left.
void PlaceOkCancel(TForm* form, TBitBtn*& ok, const char* okName, TBitBtn*& cancel, const char* cancelName, int left,
                   int top);
// An owner-drawn row: the text 14 pixels in and 1 down, then Mark draws the
// row's picture at (left + 1, top + 1).
void DrawMarkedRow(TListBox* list, int index, const TRect& rect, TOwnerDrawState state,
                   const std::function<void(TCanvas* canvas, int x, int y)>& mark);
// A dialog box's usual frame: tool window, centred on the screen.
void SetupToolDialog(TForm* form, const std::string& caption, int clientWidth, int clientHeight);

} // namespace qxsdw
