// Standard controls on message records: edit selection and caret rules, memo lines,
// check and radio buttons, list box messages.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ui/clipbrd.h"
#include "ui/graphics.h"
#include "ui/stdctrls.h"

namespace {
struct Counter : TObject {
  int N = 0;
  void Hit(TObject*) { ++N; }
  TNotifyEvent Event() { return TNotifyEvent::Bind<&Counter::Hit>(this); }
};
void Type(TWinControl* C, const std::string& S) {
  for (char ch : S) C->Perform(WM_CHAR, uint8_t(ch), 0);
}
void Key(TWinControl* C, uint16_t VK, TShiftState Shift = {}) {
  SetCurrentKeyboardState(Shift);
  C->Perform(WM_KEYDOWN, VK, 0);
  SetCurrentKeyboardState({});
}
} // namespace

TEST(Edit, SetSelRules) {
  TEdit e(nullptr);
  e.SetText("Hello world");
  struct Case {
    int Start, End;
    int SelStart, SelLength;
  } cases[] = {
      {0, 5, 0, 5}, {6, -1, 6, 5},   {5, 0, 0, 5},   // reversed ranges are put in order
      {3, 3, 3, 0}, {50, 60, 11, 0}, {0, -1, 0, 11}, // beyond the end clamps; -1 ends at the end
  };
  for (const Case& c : cases) {
    e.Perform(EM_SETSEL, WPARAM(c.Start), c.End);
    EXPECT_EQ(e.SelStart(), c.SelStart) << c.Start << "," << c.End;
    EXPECT_EQ(e.SelLength(), c.SelLength) << c.Start << "," << c.End;
    uint32_t s = 0, en = 0;
    e.Perform(EM_GETSEL, WPARAM(&s), LPARAM(&en));
    EXPECT_EQ(int(s), c.SelStart);
    EXPECT_EQ(int(en), c.SelStart + c.SelLength);
  }
  // -1 as start drops the selection and keeps the caret where it was.
  e.Perform(EM_SETSEL, 2, 7);
  e.Perform(EM_SETSEL, WPARAM(-1), 0);
  EXPECT_EQ(e.SelLength(), 0);
  EXPECT_EQ(e.SelStart(), 7);
  // SelStart collapses, SelLength extends from SelStart, SelText replaces.
  e.SetSelStart(6);
  e.SetSelLength(5);
  EXPECT_EQ(e.SelText(), "world");
  e.SetSelText("there");
  EXPECT_EQ(e.Text(), "Hello there");
  EXPECT_EQ(e.SelStart(), 11);
  EXPECT_EQ(e.SelLength(), 0);
  // Never inside a UTF-8 character.
  e.SetText("aäb"); // ä is two bytes
  e.Perform(EM_SETSEL, 2, 2);
  EXPECT_EQ(e.SelStart(), 1);
}

// A program setting the text puts the caret and selection inside it, at the start; keys after it
// work on the new text. The property reports no change (the designer's dialogs set their own edits
// without hearing it back); the window system's text message does.
TEST(Edit, SetTextPutsTheCaretAtTheStart) {
  TEdit edit(nullptr);
  TMemo memo(nullptr);
  for (TCustomEdit* e : {static_cast<TCustomEdit*>(&edit), static_cast<TCustomEdit*>(&memo)}) {
    Counter changes;
    e->OnChange = changes.Event();
    struct Case {
      int Anchor, Caret;
    } cases[] = {{11, 11}, {3, 11}, {11, 2}};
    for (const Case& c : cases) {
      e->SetText("Hello world");
      e->Perform(EM_SETSEL, WPARAM(c.Anchor), c.Caret);
      e->SetModified(true);
      changes.N = 0;
      e->SetText("ab");
      EXPECT_EQ(e->SelStart(), 0) << c.Anchor << "," << c.Caret;
      EXPECT_EQ(e->SelLength(), 0) << c.Anchor << "," << c.Caret;
      EXPECT_FALSE(e->Modified());
      EXPECT_EQ(changes.N, 0);
      Key(e, VK_DELETE);
      Key(e, VK_END);
      e->Perform(WM_CHAR, 'x', 0);
      EXPECT_EQ(e->Text(), "bx");
    }
    e->Perform(EM_SETSEL, 2, 2);
    changes.N = 0;
    e->Perform(WM_SETTEXT, 0, LPARAM("new"));
    EXPECT_EQ(e->Text(), "new");
    EXPECT_EQ(e->SelStart(), 0);
    EXPECT_EQ(changes.N, 1);
    e->OnChange = nullptr;
  }
}

TEST(Edit, TypingModifiedMaxLengthCase) {
  TEdit e(nullptr);
  Counter changes;
  e.OnChange = changes.Event();
  e.SetText("abc");
  EXPECT_FALSE(e.Modified());
  EXPECT_EQ(e.SelStart(), 0); // new text puts the caret first
  e.Perform(EM_SETSEL, 3, 3);
  Type(&e, "de");
  EXPECT_EQ(e.Text(), "abcde");
  EXPECT_TRUE(e.Modified());
  EXPECT_EQ(e.Perform(EM_GETMODIFY, 0, 0), 1);
  Type(&e, "\b\b");
  EXPECT_EQ(e.Text(), "abc");
  e.Perform(EM_SETSEL, 0, 1);
  Type(&e, "X"); // typing replaces the selection
  EXPECT_EQ(e.Text(), "Xbc");

  e.SetMaxLength(5);
  Type(&e, "1234");
  EXPECT_EQ(e.Text(), "X12bc");
  e.SetSelStart(0);
  e.SetSelLength(1);
  e.SetSelText("longer"); // cut to the room left
  EXPECT_EQ(e.Text(), "l12bc");

  e.SetMaxLength(0);
  e.SetCharCase(ecUpperCase);
  EXPECT_EQ(e.Text(), "L12BC");
  e.SetSelStart(5);
  Type(&e, "x");
  EXPECT_EQ(e.Text(), "L12BCX");

  e.SetReadOnly(true);
  Type(&e, "zz\b");
  EXPECT_EQ(e.Text(), "L12BCX");
  e.SetReadOnly(false);
  EXPECT_GE(changes.N, 8);

  e.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(e.Text(), "L12BC");
  e.SetSelText("line1\r\nline2"); // a single-line edit takes the first line
  EXPECT_EQ(e.Text(), "LINE1");   // pasted text takes the case too
}

TEST(Edit, KeysAndClipboard) {
  TEdit e(nullptr);
  e.SetText("one two");
  e.SetSelStart(3);
  Key(&e, VK_LEFT, TShiftState{ssShift});
  Key(&e, VK_LEFT, TShiftState{ssShift});
  EXPECT_EQ(e.SelText(), "ne");
  Key(&e, VK_RIGHT); // collapses to the selection's end
  EXPECT_EQ(e.SelStart(), 3);
  EXPECT_EQ(e.SelLength(), 0);
  Key(&e, VK_END, TShiftState{ssShift});
  EXPECT_EQ(e.SelText(), " two");
  e.CutToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), " two");
  EXPECT_EQ(e.Text(), "one");
  Key(&e, VK_HOME);
  e.PasteFromClipboard();
  EXPECT_EQ(e.Text(), " twoone");
  Key(&e, VK_DELETE);
  EXPECT_EQ(e.Text(), " twone");
  // A password edit does not copy its text out.
  e.SetPasswordChar('*');
  e.SelectAll();
  Clipboard()->SetAsText("kept");
  e.CopyToClipboard();
  EXPECT_EQ(Clipboard()->AsText(), "kept");
}

TEST(Memo, LinesAndPositions) {
  TMemo m(nullptr);
  m.Lines()->Add("first");
  m.Lines()->Add("4th");
  m.Lines()->Insert(1, "second line");
  m.Lines()->Insert(2, "");
  EXPECT_EQ(m.Text(), "first\r\nsecond line\r\n\r\n4th");
  EXPECT_EQ(m.Lines()->Count(), 4);
  EXPECT_EQ(m.Lines()->Get(1), "second line");
  EXPECT_EQ(m.Perform(EM_GETLINECOUNT, 0, 0), 4);
  struct Case {
    int Line, Index, Length;
  } cases[] = {{0, 0, 5}, {1, 7, 11}, {2, 20, 0}, {3, 22, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(m.Perform(EM_LINEINDEX, WPARAM(c.Line), 0), c.Index) << c.Line;
    EXPECT_EQ(m.Perform(EM_LINELENGTH, WPARAM(c.Index), 0), c.Length) << c.Line;
    EXPECT_EQ(m.Perform(EM_LINEFROMCHAR, WPARAM(c.Index), 0), c.Line) << c.Line;
  }
  EXPECT_EQ(m.Perform(EM_LINEINDEX, 9, 0), -1);
  char buf[32] = {};
  *reinterpret_cast<uint16_t*>(buf) = sizeof buf;
  EXPECT_EQ(m.Perform(EM_GETLINE, 1, LPARAM(buf)), 11);
  EXPECT_EQ(std::string(buf, 11), "second line");

  m.SetSelStart(9);
  EXPECT_EQ(m.CaretPos(), (TPoint{2, 1}));
  Key(&m, VK_DOWN); // blank line: column clamps
  EXPECT_EQ(m.CaretPos(), (TPoint{0, 2}));
  Key(&m, VK_DOWN);
  EXPECT_EQ(m.CaretPos(), (TPoint{0, 3}));
  Key(&m, VK_LEFT); // a line break is one step
  EXPECT_EQ(m.CaretPos(), (TPoint{0, 2}));
  Type(&m, "\r");
  EXPECT_EQ(m.Lines()->Count(), 5);
  m.SetWantReturns(false);
  Type(&m, "\r");
  EXPECT_EQ(m.Lines()->Count(), 5);
  Type(&m, "\t"); // no tabs unless WantTabs
  m.SetWantTabs(true);
  Type(&m, "\t");
  EXPECT_NE(m.Text().find('\t'), std::string::npos);

  m.Lines()->Delete(0);
  m.Lines()->Insert(0, "new");
  m.Lines()->Put(1, "2nd");
  EXPECT_EQ(m.Lines()->Get(0), "new");
  EXPECT_EQ(m.Lines()->Get(1), "2nd");
  m.SetText("a\r\n");
  EXPECT_EQ(m.Lines()->Count(), 1); // a final line break starts no line
  m.Lines()->Clear();
  EXPECT_EQ(m.Text(), "");
}

TEST(Buttons, CheckBoxStatesAndRadioExclusivity) {
  TCheckBox cb(nullptr);
  Counter clicks;
  cb.OnClick = clicks.Event();
  cb.Click();
  EXPECT_EQ(cb.State(), cbChecked);
  cb.Click();
  EXPECT_EQ(cb.State(), cbUnchecked);
  cb.SetAllowGrayed(true);
  cb.Perform(BM_CLICK, 0, 0);
  EXPECT_EQ(cb.State(), cbGrayed);
  EXPECT_EQ(cb.Perform(BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  cb.Click();
  EXPECT_TRUE(cb.Checked());
  EXPECT_EQ(clicks.N, 4);
  cb.Perform(BM_SETCHECK, BST_UNCHECKED, 0); // the message alone fires nothing
  EXPECT_FALSE(cb.Checked());
  EXPECT_EQ(clicks.N, 4);

  TWinControl group(nullptr), other(nullptr);
  auto* a = new TRadioButton(&group);
  auto* b = new TRadioButton(&group);
  auto* c = new TRadioButton(&other);
  a->SetParent(&group);
  b->SetParent(&group);
  c->SetParent(&other);
  a->SetChecked(true);
  c->SetChecked(true);
  b->Click();
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(c->Checked()); // another parent is another group
  a->Perform(BM_CLICK, 0, 0);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_EQ(b->Perform(BM_GETCHECK, 0, 0), BST_UNCHECKED);
  a->SetParent(nullptr);
  b->SetParent(nullptr);
  c->SetParent(nullptr);
}

TEST(ListBox, Messages) {
  TListBox lb(nullptr);
  EXPECT_EQ(lb.Perform(LB_GETCURSEL, 0, 0), LB_ERR);
  for (const char* s : {"Pear", "apple", "Plum"}) lb.Perform(LB_ADDSTRING, 0, LPARAM(s));
  EXPECT_EQ(lb.Perform(LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(lb.Perform(LB_INSERTSTRING, 1, LPARAM("Banana")), 1);
  EXPECT_EQ(lb.Perform(LB_INSERTSTRING, WPARAM(-1), LPARAM("Cherry")), 4);
  EXPECT_EQ(lb.Perform(LB_INSERTSTRING, 9, LPARAM("x")), LB_ERR);
  char buf[16];
  EXPECT_EQ(lb.Perform(LB_GETTEXT, 2, LPARAM(buf)), 5);
  EXPECT_STREQ(buf, "apple");
  EXPECT_EQ(lb.Perform(LB_GETTEXTLEN, 1, 0), 6);
  EXPECT_EQ(lb.Perform(LB_GETTEXTLEN, 7, 0), LB_ERR);
  // Finding: prefix, ignoring case, after the start item, wrapping round.
  EXPECT_EQ(lb.Perform(LB_FINDSTRING, WPARAM(-1), LPARAM("p")), 0);
  EXPECT_EQ(lb.Perform(LB_FINDSTRING, 0, LPARAM("p")), 3);
  EXPECT_EQ(lb.Perform(LB_FINDSTRING, 3, LPARAM("p")), 0);
  EXPECT_EQ(lb.Perform(LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("APPLE")), 2);
  EXPECT_EQ(lb.Perform(LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("app")), LB_ERR);
  EXPECT_EQ(lb.Perform(LB_SELECTSTRING, WPARAM(-1), LPARAM("ch")), 4);
  EXPECT_EQ(lb.ItemIndex(), 4);
  // The current item follows insertions and deletions before it.
  lb.Perform(LB_DELETESTRING, 0, 0);
  EXPECT_EQ(lb.ItemIndex(), 3);
  lb.Items()->Insert(0, "Fig");
  EXPECT_EQ(lb.ItemIndex(), 4);
  lb.Perform(LB_DELETESTRING, 4, 0);
  EXPECT_EQ(lb.ItemIndex(), -1);
  EXPECT_EQ(lb.Perform(LB_SETCURSEL, 9, 0), LB_ERR);
  EXPECT_EQ(lb.Perform(LB_SETSEL, 1, 0), LB_ERR); // single selection

  lb.SetMultiSelect(true);
  lb.Perform(LB_SETSEL, 1, 0);
  lb.Perform(LB_SETSEL, 1, 2);
  EXPECT_EQ(lb.Perform(LB_GETSELCOUNT, 0, 0), 2);
  lb.Items()->Insert(0, "Date"); // selection marks move with their items
  EXPECT_FALSE(lb.Selected(0));
  EXPECT_TRUE(lb.Selected(1));
  EXPECT_TRUE(lb.Selected(3));
  lb.Perform(LB_SETSEL, 1, LPARAM(-1));
  EXPECT_EQ(lb.SelCount(), lb.Items()->Count());
  EXPECT_THROW(lb.Selected(99), EListError);

  lb.Perform(LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(lb.Items()->Count(), 0);
  lb.SetMultiSelect(false);
  lb.SetSorted(true);
  for (const char* s : {"b", "c", "a"}) lb.Items()->Add(s);
  EXPECT_EQ(lb.Items()->Get(0), "a");
  lb.SetItemIndex(2);
  EXPECT_EQ(lb.Perform(LB_GETCURSEL, 0, 0), 2);
}

TEST(ComboBox, MessagesStylesAndKeys) {
  TComboBox cb(nullptr);
  Counter changes, drops;
  cb.OnChange = changes.Event();
  cb.OnDropDown = drops.Event();
  for (const char* s : {"Monday", "Tuesday", "Wednesday"}) cb.Perform(CB_ADDSTRING, 0, LPARAM(s));
  EXPECT_EQ(cb.Perform(CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(cb.Perform(CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(cb.Perform(CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(cb.Text(), "Tuesday"); // choosing an item sets the text
  EXPECT_EQ(changes.N, 0);         // but is no change by the person
  EXPECT_EQ(cb.Perform(CB_SETCURSEL, 7, 0), CB_ERR);
  EXPECT_EQ(cb.ItemIndex(), -1);
  EXPECT_EQ(cb.Text(), "");
  EXPECT_EQ(cb.Perform(CB_SELECTSTRING, WPARAM(-1), LPARAM("wed")), 2);
  EXPECT_EQ(cb.Text(), "Wednesday");
  EXPECT_EQ(cb.Perform(CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("MONDAY")), 0);
  char buf[16];
  EXPECT_EQ(cb.Perform(CB_GETLBTEXT, 0, LPARAM(buf)), 6);
  EXPECT_STREQ(buf, "Monday");
  EXPECT_EQ(cb.Perform(CB_INSERTSTRING, 0, LPARAM("Sunday")), 0);
  EXPECT_EQ(cb.ItemIndex(), 3); // follows its item
  cb.Perform(CB_DELETESTRING, 3, 0);
  EXPECT_EQ(cb.ItemIndex(), -1);

  // Keys choose items and fire OnChange; Alt+Down and F4 drop the list.
  cb.SetItemIndex(0);
  cb.Perform(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(cb.ItemIndex(), 1);
  EXPECT_EQ(changes.N, 1);
  cb.Perform(WM_KEYDOWN, VK_F4, 0);
  EXPECT_TRUE(cb.DroppedDown());
  EXPECT_EQ(cb.Perform(CB_GETDROPPEDSTATE, 0, 0), 1);
  EXPECT_EQ(drops.N, 1);
  cb.Perform(WM_CHAR, '\r', 0);
  EXPECT_FALSE(cb.DroppedDown());

  // An editable combo takes typed text and loses its item; a list chooses by letter.
  cb.Perform(WM_CHAR, 'x', 0);
  EXPECT_EQ(cb.Text(), "Mondayx");
  EXPECT_EQ(cb.ItemIndex(), -1);
  cb.SetComboText("Tuesday");
  EXPECT_EQ(cb.ItemIndex(), 2);
  cb.SetStyle(csDropDownList);
  cb.SetComboText("no such day");
  EXPECT_EQ(cb.ItemIndex(), -1);
  EXPECT_EQ(cb.Text(), "");
  cb.Perform(WM_CHAR, 't', 0);
  EXPECT_EQ(cb.Text(), "Tuesday");
  cb.Perform(WM_CHAR, 'x', 0); // no item starts with it: nothing
  EXPECT_EQ(cb.Text(), "Tuesday");
  cb.Perform(CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(cb.Items()->Count(), 0);
  EXPECT_EQ(GetPropInfo(TComboBox::StaticClass(), "DropDownCount")->Default, 8);
}

TEST(ComboBox, TheEditPartsSelectionIsReplacedByTypingAndSelText) {
  TComboBox cb(nullptr);
  Counter changes;
  cb.OnChange = changes.Event();
  cb.SetMaxLength(14);
  cb.SetComboText("hello world");
  EXPECT_EQ(cb.SelStart(), 11) << "a text set from outside puts the caret at its end";
  EXPECT_EQ(cb.SelLength(), 0);
  cb.SetSelStart(6);
  cb.SetSelLength(5);
  EXPECT_EQ(cb.SelText(), "world");
  cb.SetSelText("there");
  EXPECT_EQ(cb.Text(), "hello there");
  EXPECT_EQ(cb.SelStart(), 11);
  EXPECT_EQ(cb.SelLength(), 0);
  EXPECT_EQ(changes.N, 1);
  // Typing replaces the selection; Backspace takes it, or the character before the caret.
  cb.SetSelStart(0);
  cb.SetSelLength(5);
  cb.Perform(WM_CHAR, 'J', 0);
  EXPECT_EQ(cb.Text(), "J there");
  cb.Perform(WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(cb.Text(), " there");
  EXPECT_EQ(cb.SelStart(), 0);
  cb.SetSelStart(2);
  cb.SetSelLength(3);
  cb.Perform(WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(cb.Text(), " te");
  // MaxLength cuts what a replacement adds; a character's bytes stay together.
  cb.SelectAll();
  EXPECT_EQ(cb.SelLength(), 3);
  cb.SetMaxLength(9); // the cut falls inside the second accented letter
  cb.SetSelText("\xc3\xa9t\xc3\xa9 tr\xc3\xa8s long");
  EXPECT_EQ(cb.Text(), "\xc3\xa9t\xc3\xa9 tr");
  cb.SetSelStart(1);
  EXPECT_EQ(cb.SelStart(), 0) << "inside a character: its start";
  cb.SetSelLength(100);
  EXPECT_EQ(cb.SelLength(), int(cb.Text().size()));
  // A drop-down list's text is not written through the selection.
  cb.Items()->Add("Monday");
  cb.SetStyle(csDropDownList);
  cb.SetItemIndex(0);
  cb.SelectAll();
  cb.SetSelText("x");
  EXPECT_EQ(cb.Text(), "Monday");
  EXPECT_EQ(cb.SelText(), "Monday");
}

TEST(Label, AutoSizeFollowsCaptionAndFont) {
  // Text sizes measured independently of the label, in its font.
  auto extent = [](const TFont& f, const std::string& s) {
    TBitmap b(1, 1);
    b.Canvas()->Font().Assign(f);
    return TSize{b.Canvas()->TextWidth(s), b.Canvas()->TextHeight(s)};
  };
  const std::string longText = "A caption much longer than the default width of a label";
  struct Case {
    const char* name;
    std::function<void(TLabel&)> setup, change;
    std::function<void(TLabel&, const TRect& before)> check;
  } cases[] = {
      {"short caption shrinks to its text", nullptr, [](TLabel& l) { l.SetCaption("Hi"); },
       [&](TLabel& l, const TRect&) {
         TSize s = extent(*l.Font(), "Hi");
         EXPECT_EQ(l.Width(), s.cx);
         EXPECT_EQ(l.Height(), s.cy);
       }},
      {"long caption grows past the default width", nullptr, [&](TLabel& l) { l.SetCaption(longText); },
       [&](TLabel& l, const TRect&) {
         EXPECT_GT(l.Width(), 65);
         EXPECT_EQ(l.Width(), extent(*l.Font(), longText).cx);
       }},
      {"font change resizes", [](TLabel& l) { l.SetCaption("Total"); }, [](TLabel& l) { l.Font()->SetSize(20); },
       [&](TLabel& l, const TRect& before) {
         TSize s = extent(*l.Font(), "Total");
         EXPECT_GT(l.Width(), before.Width());
         EXPECT_GT(l.Height(), before.Height());
         EXPECT_EQ(l.Width(), s.cx);
         EXPECT_EQ(l.Height(), s.cy);
       }},
      {"word wrap keeps the width and grows in height",
       [](TLabel& l) {
         l.SetWordWrap(true);
         l.SetWidth(80);
       },
       [&](TLabel& l) { l.SetCaption(longText); },
       [&](TLabel& l, const TRect&) {
         EXPECT_EQ(l.Width(), 80);
         EXPECT_GE(l.Height(), 3 * extent(*l.Font(), "A").cy);
       }},
      {"auto size off keeps the bounds", [](TLabel& l) { l.SetAutoSize(false); },
       [&](TLabel& l) {
         l.SetCaption(longText);
         l.Font()->SetSize(20);
       },
       [](TLabel& l, const TRect& before) { EXPECT_EQ(l.BoundsRect(), before); }},
      {"right aligned keeps its right edge",
       [](TLabel& l) {
         l.SetAlignment(taRightJustify);
         l.SetCaption("x");
       },
       [&](TLabel& l) { l.SetCaption(longText); },
       [](TLabel& l, const TRect& before) {
         EXPECT_EQ(l.Left() + l.Width(), before.Right);
         EXPECT_GT(l.Width(), before.Width());
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLabel l(nullptr);
    l.SetBounds(100, 10, 65, 17);
    if (c.setup) c.setup(l);
    TRect before = l.BoundsRect();
    c.change(l);
    c.check(l, before);
  }
}

namespace {
// A parent that records the notifications its children send.
class TNotifiedPanel : public TCustomControl {
  QX_CLASS(TNotifiedPanel, TCustomControl)
  using TCustomControl::TCustomControl;
  std::vector<std::pair<UINT, HWND>> Got;
  void WndProc(TMessage& M) override {
    if (M.Msg == WM_COMMAND) Got.emplace_back(UINT((M.WParam >> 16) & 0xFFFF), HWND(M.LParam));
    TCustomControl::WndProc(M);
  }
};
QX_IMPLEMENT_CLASS(TNotifiedPanel, "StdCtrlsTest")
} // namespace

TEST(ListBox, TellsItsParentOfUserSelectionAndDoubleClick) {
  std::unique_ptr<TNotifiedPanel, void (*)(TNotifiedPanel*)> owner(NewObject<TNotifiedPanel>(nullptr),
                                                                   [](TNotifiedPanel* p) { p->Free(); });
  TNotifiedPanel& parent = *owner;
  parent.SetBounds(0, 0, 200, 200);
  auto* lb = new TListBox(&parent);
  lb->SetParent(&parent);
  lb->SetBounds(0, 0, 120, 120);
  for (const char* s : {"Pear", "Apple", "Plum"}) lb->Items()->Add(s);
  const HWND h = lb->Handle();
  // A program's choice tells nothing; the user's click, arrow key and double click do.
  lb->SetItemIndex(0);
  lb->Perform(LB_SETCURSEL, 1, 0);
  EXPECT_TRUE(parent.Got.empty());
  const TRect r = lb->ItemRect(2);
  const LPARAM at = LPARAM(((r.Top + 2) << 16) | (r.Left + 4));
  lb->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
  lb->Perform(WM_LBUTTONUP, 0, at);
  ASSERT_EQ(parent.Got.size(), 1u);
  EXPECT_EQ(parent.Got[0].first, UINT(LBN_SELCHANGE));
  EXPECT_EQ(parent.Got[0].second, h);
  EXPECT_EQ(lb->ItemIndex(), 2);
  Key(lb, VK_UP);
  ASSERT_EQ(parent.Got.size(), 2u);
  EXPECT_EQ(parent.Got[1].first, UINT(LBN_SELCHANGE));
  Key(lb, VK_HOME);
  Key(lb, VK_HOME); // already at the top: no change, no notice
  EXPECT_EQ(parent.Got.size(), 3u);
  lb->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  lb->Perform(WM_LBUTTONUP, 0, at);
  ASSERT_GE(parent.Got.size(), 4u);
  EXPECT_EQ(parent.Got.back().first, UINT(LBN_DBLCLK));
}
