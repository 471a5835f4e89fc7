// The memo: overwrite mode, line commands, automatic indentation, the
// highlight, entry and exit through When, the blob shown on demand, the
// editing keys kept from form short cuts, and the memo in a form image.
#include "forms/qxmemo.h"

#include <gtest/gtest.h>

#include "formsdata.h"
#include "formstest.h"
#include "db/datasource.h"
#include "db/fields.h"
#include "db/memds.h"
#include "forms/qxforms.h"
#include "forms/qxhtkey.h"
#include "forms/qxlabel.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/forms.h"
#include "ui/grids.h"
#include "ui/messages.h"

using namespace qxforms;
using formstest::Host;

// The two forms whose controls may be dropped on a memo.
class TQxCalcuForm : public TForm {
  QX_CLASS(TQxCalcuForm, TForm)
  using TForm::TForm;
};
class TQxPhasefform : public TForm {
  QX_CLASS(TQxPhasefform, TForm)
  using TForm::TForm;
};
QX_IMPLEMENT_CLASS(TQxCalcuForm, "MemoTest")
QX_IMPLEMENT_CLASS(TQxPhasefform, "MemoTest")

namespace {

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Memo");
    memo = new TQXMemo(form);
    memo->SetName("Memo1");
    memo->SetParent(form);
  }
  void TearDown() override {
    SetCurrentKeyboardState({});
    form->Free();
  }
  void Down(uint16_t key, TShiftState shift = {}) {
    SetCurrentKeyboardState(shift);
    memo->Perform(WM_KEYDOWN, key, 0);
    SetCurrentKeyboardState({});
  }
  void Up(uint16_t key) { memo->Perform(WM_KEYUP, key, 0); }
  void Type(const std::string& s) {
    for (char c : s) memo->Perform(WM_CHAR, uint8_t(c), 0);
  }
  // Enter as the keyboard sends it: down, the character, up.
  void Enter() {
    Down(VK_RETURN);
    Type("\r");
    Up(VK_RETURN);
  }
  void Place(const std::string& text, int caret, int sel = 0) {
    memo->SetText(text);
    memo->SetSelStart(caret);
    memo->SetSelLength(sel);
  }
  TQXForm* form = nullptr;
  TQXMemo* memo = nullptr;
};

TEST_F(MemoTest, OverwriteReplacesWholeCharacters) {
  struct Case {
    bool overwrite;
    const char* text;
    int caret, sel;
    const char* typed;
    const char* expect;
    int caretAfter;
  } cases[] = {
      {false, "abc", 1, 0, "X", "aXbc", 2},
      {true, "abc", 1, 0, "X", "aXc", 2},
      {true, "abc", 0, 0, "XYZW", "XYZW", 4},        // runs past the end and appends
      {true, "ab\r\ncd", 2, 0, "X", "abX\r\ncd", 3}, // the line's end is not overwritten
      {true,
       "a\xC3\xA9"
       "b",
       1, 0, "X", "aXb", 2}, // a two-byte character goes whole
      {true,
       "a\xE2\x82\xAC"
       "b",
       1, 0, "XY", "aXY", 3},              // so does a three-byte one
      {true, "abcd", 1, 2, "X", "aXd", 2}, // the selection goes first
      {true, "abc", 1, 0, "\xC3\xA9",
       "a\xC3\xA9"
       "c",
       3},                                   // a typed two-byte character replaces one
      {true, "abc", 2, 0, "\b", "ac", 1},    // Backspace keeps its meaning
      {true, "abc", 1, 0, "\x03", "abc", 1}, // a control key does not eat text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (memo->InsertMode() == c.overwrite) Down(VK_INSERT);
    ASSERT_EQ(memo->InsertMode(), !c.overwrite);
    Place(c.text, c.caret, c.sel);
    Type(c.typed);
    EXPECT_EQ(memo->Text(), c.expect);
    EXPECT_EQ(memo->SelStart(), c.caretAfter);
  }
  Down(VK_INSERT, {ssShift}); // Shift+Insert pastes, it does not toggle
  EXPECT_FALSE(memo->InsertMode());
}

TEST_F(MemoTest, CtrlYDeletesAndCtrlNInsertsTheCaretLine) {
  struct Case {
    const char* text;
    int caret;
    char key;
    const char* expect;
    int line; // the caret's line after, at its start
  } cases[] = {
      {"one\r\ntwo\r\nthree", 0, 'N', "\r\none\r\ntwo\r\nthree", 0},
      {"one\r\ntwo\r\nthree", 7, 'N', "one\r\n\r\ntwo\r\nthree", 1},
      {"one\r\ntwo\r\nthree", 7, 'Y', "one\r\nthree", 1},
      {"one\r\ntwo\r\nthree", 12, 'Y', "one\r\ntwo", 1},
      {"one", 2, 'Y', "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " in " + c.text);
    Place(c.text, c.caret);
    Down(uint16_t(c.key), {ssCtrl});
    Type(std::string(1, char(c.key - 'A' + 1))); // the control character that follows is swallowed
    EXPECT_EQ(memo->Text(), c.expect);
    EXPECT_EQ(memo->CaretPos().Y, c.line);
    EXPECT_EQ(memo->CaretPos().X, 0);
  }
  memo->SetReadOnly(true);
  Place("one\r\ntwo", 0);
  Down('Y', {ssCtrl});
  EXPECT_EQ(memo->Text(), "one\r\ntwo") << "a read-only memo keeps its lines";
}

TEST_F(MemoTest, EnterIndentsLikeThePreviousLine) {
  struct Case {
    const char* text;
    int caret;
    const char* expect;
  } cases[] = {
      {"    abc", 7, "    abc\r\n    "},
      {"abc", 3, "abc\r\n"},
      {"  ab", 3, "  a\r\n  b"}, // the rest of the line moves after the indentation
      {"   ", 3, "   \r\n   "},  // a line of blanks alone counts whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Place(c.text, c.caret);
    Enter();
    EXPECT_EQ(memo->Text(), c.expect);
    const std::string t = c.expect;
    const size_t nl = t.find('\n') + 1;
    const size_t blanks =
        t.find_first_not_of(' ', nl) == std::string::npos ? t.size() - nl : t.find_first_not_of(' ', nl) - nl;
    EXPECT_EQ(memo->SelStart(), int(nl + blanks)) << "the caret after the indentation";
  }
  memo->SetWantReturns(false);
  Place("    abc", 7);
  Enter();
  EXPECT_EQ(memo->Text(), "    abc") << "without WantReturns Enter goes to the form";
}

TEST_F(MemoTest, HighLightMovesTheCaretAndTheNextKeyClearsIt) {
  Place("one\r\ntwo\r\nthree", 0);
  memo->SetHighLight(2);
  EXPECT_EQ(memo->HighLight(), 2);
  EXPECT_EQ(memo->SelStart(), 10);
  memo->SetSelStart(12); // the caret moved inside the line
  Down(VK_RIGHT);
  EXPECT_EQ(memo->HighLight(), -1);
  EXPECT_EQ(memo->SelStart(), 11) << "cleared to the line's start, then the key acts from there";
  memo->SetHighLight(1);
  memo->SetHighLight(-1);
  EXPECT_EQ(memo->HighLight(), -1);
}

TEST_F(MemoTest, BlobShownByLabelLoadsOnEnterAndGoesBackOnPost) {
  auto* table = new TMemDataSet(form);
  table->FieldDefs()->Add("NAME", ftString, 10);
  table->FieldDefs()->Add("NOTES", ftMemo);
  table->CreateDataSet();
  table->AppendRecord({std::string("Ann"), std::string("first\r\nsecond")});
  table->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(table);

  memo->SetAutoDisplay(false);
  memo->SetDataSource(source);
  memo->SetDataField("NOTES");
  EXPECT_EQ(memo->Text(), "(NOTES)");
  EXPECT_FALSE(memo->MemoLoaded());
  Place(memo->Text(), 1);
  Type("x");
  EXPECT_EQ(memo->Text(), "(NOTES)") << "typing before loading does nothing";
  EXPECT_EQ(table->State(), dsBrowse);

  Type("\r");
  EXPECT_TRUE(memo->MemoLoaded());
  EXPECT_EQ(memo->Text(), "first\r\nsecond");
  Place(memo->Text(), 0);
  Type("A ");
  EXPECT_EQ(table->State(), dsEdit);
  table->Post();
  EXPECT_EQ(table->FieldByName("NOTES")->AsString(), "A first\r\nsecond");

  // A text field shows its value at once; a character the field refuses is dropped.
  memo->SetDataField("NAME");
  EXPECT_EQ(memo->Text(), "Ann");
  EXPECT_TRUE(memo->MemoLoaded());
  Place("Ann", 3);
  Type("e");
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "Anne");

  memo->SetDataSource(nullptr);
  EXPECT_FALSE(memo->ReadOnly());
}

TEST_F(MemoTest, WhenFalseLeavesItReadOnlyAndSkipsOutAndOnExit) {
  formstest::RequireEngine();
  Host().Printed.clear();
  Host().Sources["MEMO.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
  struct TExits : TObject {
    int Count = 0;
    void Exited(TObject*) { ++Count; }
  } sink;
  int& exits = sink.Count;
  memo->OnExit = TNotifyEvent::Bind<&TExits::Exited>(&sink);
  memo->Init()->SetSource("Note(1)");
  memo->Out()->SetSource("Note(2)");

  struct Case {
    const char* when;
    bool readOnly;
    std::vector<std::string> printed;
    int exits;
  } cases[] = {
      {".F.", true, {}, 0},
      {"'F'", false, {"1", "2"}, 1}, // the logical test: a character "F" lets it in
      {"", false, {"1", "2"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    memo->SetReadOnly(false);
    memo->When()->SetSource(c.when);
    Host().Printed.clear();
    exits = 0;
    memo->Perform(CM_ENTER, 0, 0);
    EXPECT_EQ(memo->ReadOnly(), c.readOnly);
    memo->Perform(CM_EXIT, 0, 0);
    EXPECT_EQ(Host().Printed, c.printed);
    EXPECT_EQ(exits, c.exits);
  }
}

// A counting short cut on Delete, registered by a button of the form.
int gDeleteShortCuts = 0;
bool DeleteShortCut(TComponent*, TShortCut sc, int mode) {
  if (sc != ShortCut(VK_DELETE, {})) return false;
  if (mode == scmAct) ++gDeleteShortCuts;
  return mode != scmExclusive;
}

TEST_F(MemoTest, EditingKeysStayWithTheMemoWhileItsDataSetIsEdited) {
  auto* table = new TMemDataSet(form);
  table->FieldDefs()->Add("NAME", ftString, 10);
  table->CreateDataSet();
  table->AppendRecord({std::string("abc")});
  table->First();
  auto* source = new TDataSource(form);
  source->SetDataSet(table);
  memo->SetDataSource(source);
  memo->SetDataField("NAME");
  auto* button = new TButton(form);
  button->SetParent(form);
  RegisterShortCut(DeleteShortCut, button);
  form->SetKeyPreview(true);
  form->Show();
  memo->SetFocus();
  ASSERT_TRUE(memo->Focused());
  EXPECT_EQ(ShortCutCount(form), 2) << "the memo registers on taking the focus";

  gDeleteShortCuts = 0;
  Place(memo->Text(), 0);
  Down(VK_DELETE);
  EXPECT_EQ(gDeleteShortCuts, 1) << "browsing: the form's short cut fires";
  EXPECT_EQ(memo->Text(), "abc");

  table->Edit();
  Down(VK_DELETE);
  EXPECT_EQ(gDeleteShortCuts, 1) << "editing: the memo keeps Delete";
  EXPECT_EQ(memo->Text(), "bc");

  button->SetFocus();
  EXPECT_EQ(ShortCutCount(form), 1) << "and unregisters on losing it";
}

TEST_F(MemoTest, EntryTakesTheInputMethodLastUsed) {
  InitApplication();
  Screen->Imes()->Clear();
  setenv("LC_ALL", "ja_JP.UTF-8", 1);
  memo->Perform(WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(ImeManager().GetImeName(), "ja_JP.UTF-8") << "losing the focus hands over the input method in use";
  struct Case {
    bool ce;
    const char* ime;
  } cases[] = {{true, "ja_JP.UTF-8"}, {false, ""}};
  for (const Case& c : cases) {
    memo->SetCE(c.ce);
    memo->Perform(CM_ENTER, 0, 0);
    EXPECT_EQ(memo->EntryImeName(), c.ime) << c.ce;
    memo->Perform(CM_EXIT, 0, 0);
  }
  unsetenv("LC_ALL");
}

TEST_F(MemoTest, TravelsThroughAFormImage) {
  memo->SetText("line 1\r\nline 2");
  memo->SetAutoDisplay(false);
  memo->SetWantTabs(true);
  memo->SetCE(true);
  memo->When()->SetSource(".T.");
  memo->SetImeNameProp("ibus");
  TMemoryStream image;
  WriteComponentToStream(&image, memo);
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(image.Memory()), size_t(image.Size())));
  EXPECT_EQ(text.find("imeName"), std::string::npos) << text;
  EXPECT_EQ(text.find("Init"), std::string::npos) << "an empty expression is not written\n" << text;
  EXPECT_NE(text.find("When"), std::string::npos) << text;

  auto* copy = new TQXMemo(form);
  copy->SetParent(form);
  memo->SetName("Memo0");
  image.SetPosition(0);
  ReadComponentFromStream(&image, copy);
  EXPECT_EQ(copy->Text(), "line 1\r\nline 2");
  EXPECT_FALSE(copy->AutoDisplay());
  EXPECT_TRUE(copy->WantTabs());
  EXPECT_TRUE(copy->CE());
  EXPECT_EQ(copy->When()->GetSource(), ".T.");
  EXPECT_EQ(copy->Width(), 185);
  EXPECT_EQ(copy->Height(), 89);
  EXPECT_NE(FindClass("TQXMemo"), nullptr);
}

// Drops from the calculator (a label's caption) and the phrase box (the string
// grid's current cell), carried by the mouse from their forms onto the memo.
TEST_F(MemoTest, TakesDropsFromTheCalculatorAndThePhraseBox) {
  form->SetBounds(0, 0, 300, 200);
  memo->SetBounds(10, 10, 200, 100);
  memo->SetText("ab\r\ncd");
  form->Show();
  auto* calc = new TQxCalcuForm(nullptr, 0);
  calc->SetBounds(400, 0, 200, 100);
  auto* result = new TQXLabel(calc);
  result->SetParent(calc);
  result->SetBounds(10, 10, 60, 20);
  result->SetCaption("42.5");
  result->SetDragMode(dmAutomatic);
  auto* phrases = new TQxPhasefform(nullptr, 0);
  phrases->SetBounds(400, 300, 200, 120);
  auto* grid = new TStringGrid(phrases);
  grid->SetParent(phrases);
  grid->SetBounds(0, 0, 200, 120);
  grid->SetCells(1, 2, "SKIP");
  grid->SetCol(1);
  grid->SetRow(2);
  auto* other = new TForm(nullptr, 0);
  other->SetBounds(700, 0, 100, 100);
  auto* stranger = new TQXLabel(other);
  stranger->SetParent(other);
  stranger->SetBounds(0, 0, 50, 20);
  stranger->SetCaption("no");
  for (TForm* f : std::initializer_list<TForm*>{calc, phrases, other}) f->Show();
  Application->ProcessMessages();

  // Carries Source from where it stands to a memo client point, as the mouse does: a windowed
  // source receives the mouse itself, a graphic one through its form.
  auto carry = [&](TControl* source, bool pressed, TPoint at) {
    TControl* receiver = dynamic_cast<TWinControl*>(source) ? source : static_cast<TControl*>(GetParentForm(source));
    auto send = [&](UINT msg, TPoint screen) {
      TPoint p = receiver->ScreenToClient(screen);
      TMessage m{msg, msg == WM_LBUTTONUP ? 0u : WPARAM(MK_LBUTTON), MAKELPARAM(p.X, p.Y), 0};
      receiver->DeliverMessage(m);
    };
    if (pressed) send(WM_LBUTTONDOWN, source->ClientToScreen(Point(2, 2)));
    send(WM_MOUSEMOVE, memo->ClientToScreen(at));
    send(WM_LBUTTONUP, memo->ClientToScreen(at));
  };
  carry(result, true, Point(190, 3)); // right of the first line: its end
  EXPECT_EQ(memo->Text(), "ab42.5\r\ncd");
  EXPECT_EQ(memo->SelStart(), 6) << "the caret after the inserted text";

  grid->BeginDrag(true); // the phrase box starts its own drags
  carry(grid, false, Point(0, 3));
  EXPECT_EQ(memo->Text(), "SKIPab42.5\r\ncd");

  bool accepted = true;
  memo->DragOver(stranger, 5, 5, dsDragEnter, accepted);
  EXPECT_FALSE(accepted) << "controls of other forms are refused";
  memo->DragDrop(stranger, 0, 3);
  memo->DragDrop(calc, 0, 3); // the form itself is neither a label nor a grid
  EXPECT_EQ(memo->Text(), "SKIPab42.5\r\ncd");

  // Bound: the data set goes into edit first (an empty one appends) and the text reaches the field.
  auto* table = formstest::OpenItemsTable(form, [](TFieldDefs* d) { d->Add("NAME", ftString, 20); }, {});
  memo->SetDataSet(table);
  memo->SetDataField("NAME");
  EXPECT_EQ(table->State(), dsBrowse);
  memo->DragDrop(result, 0, 3);
  EXPECT_EQ(table->State(), dsInsert);
  EXPECT_EQ(memo->Text(), "42.5");
  table->Post();
  EXPECT_EQ(table->FieldByName("NAME")->AsString(), "42.5");
  memo->SetDataSet(nullptr);
  for (TForm* f : std::initializer_list<TForm*>{calc, phrases, other}) f->Free();
}

} // namespace
