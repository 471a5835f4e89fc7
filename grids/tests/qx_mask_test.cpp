// The masked edit: typing, deleting, pasting and caret moves under masks,
// UTF-8 characters across positions, and the mask switched off and on.
#include "grids/qx_mask.h"

#include <gtest/gtest.h>

#include "gridstest.h"
#include "ui/clipbrd.h"
#include "ui/forms.h"

using namespace qxgrids;
using gridstest::Keys;

namespace {

// Carets and selection lengths count bytes of the edit text, literals included, so 日 counts as
// three. Under a mask the caret on a position selects the character there: wantSel is 1 for a
// plain character, 3 for 日, and 0 behind the last position.
struct KeyCase {
  const char* what;
  const char* mask;
  const char* text; // edit text at the start (empty: blank positions)
  int caret;
  const char* keys;
  const char* want; // edit text afterwards
  int wantCaret;
  int wantSel; // length of the selection afterwards
};

// Each test gets a form with one edit on it. The form owns the edit, so freeing the form in
// TearDown also frees whichever edit Fresh made last.
class MaskEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridstest::RequireEngine();
    form = new TForm(nullptr);
    edit = new TQxCustomMaskEdit(form);
    edit->SetParent(form);
  }
  void TearDown() override { form->Free(); }
  // The mask, then the edit text laid as it stands (literals included), then the caret.
  void Start(const std::string& mask, const std::string& editText, int caret) {
    // The mask comes first because the edit text is laid onto its positions, and the caret last so
    // that it lands in the finished text. An empty editText leaves the blank positions the mask
    // made.
    edit->SetEditMask(mask);
    if (!editText.empty()) edit->SetEditText(editText);
    edit->SetCursor(caret);
  }
  // A used edit can't simply take the next mask: SetEditMask carries the old value over into the
  // new one, so text from one case would turn up in the next.
  void Fresh() {
    if (edit) edit->Free();
    edit = new TQxCustomMaskEdit(form);
    edit->SetParent(form);
  }
  // The array's length is deduced as N, so a table of cases is passed without a count.
  template <size_t N>
  void RunCases(const KeyCase (&cases)[N]);
  TForm* form = nullptr;
  TQxCustomMaskEdit* edit = nullptr;
};

template <size_t N>
void MaskEditTest::RunCases(const KeyCase (&cases)[N]) {
  for (const auto& c : cases) {
    // Adds the case's description to a failure, which otherwise would show only values and this
    // loop's line.
    SCOPED_TRACE(c.what);
    Start(c.mask, c.text, c.caret);
    Keys(edit, c.keys);
    EXPECT_EQ(edit->EditText(), c.want);
    EXPECT_EQ(edit->SelStart(), c.wantCaret);
    EXPECT_EQ(edit->SelLength(), c.wantSel);
    Fresh();
  }
}

TEST_F(MaskEditTest, KeysUnderMasks) {
  // In the first case "12" lies at positions 0 and 1; the point moves it to 5 and 6, right before
  // the literal at 7, and the caret goes to 8, the first decimal. Under "LY" the keys "xtzn" give
  // "TN": x and z are refused without using up a position. Typing over a selection blanks it but
  // pulls nothing, so "abcd" with three selected becomes "z  d". In a short text End goes behind
  // its last character, not the mask's: after "ab" it stands at 2, so Backspace and z give "az  ".
  const KeyCase cases[] = {
      {"a point aligns the integer part", "999,999.99", "", 0, "12.", "   , 12.  ", 8, 1},
      {"a point in the decimals only moves on", "999.99", "12 .  ", 4, ".", "12 .  ", 4, 1},
      {"a slash skips to behind the next slash", "99/99/99", "", 0, "1/", "1 /  /  ", 3, 1},
      {"literals are stepped over", "(999) 999", "", 1, "123456", "(123) 456", 9, 0},
      {"refused characters are dropped", "999", "", 0, "a1-x+", "1-+", 3, 0},
      {"! upper-cases letters and digits", "!!!!", "", 0, "a1b", "A1B ", 3, 1},
      {"# refuses ASCII letters only", "###", "", 0, "a1-", "1- ", 2, 1},
      {"L and Y take their two letters", "LY", "", 0, "xtzn", "TN", 2, 0},
      {"A takes letters", "AA", "", 0, "1bc", "bc", 2, 0},
      {"Delete pulls the rest of the field", "XXXXX", "abcde", 1, "{Del}", "acde ", 1, 1},
      {"Delete pulls only up to a literal", "XXX-XX", "abc-de", 0, "{Del}", "bc -de", 0, 1},
      {"Backspace deletes the one before", "XXXXX", "abcde", 3, "{BS}", "abde ", 2, 1},
      {"Backspace at the first position does nothing", "XXX", "abc", 0, "{BS}", "abc", 0, 1},
      {"Right and Left skip literals", "99/99", "12/34", 1, "{Right}", "12/34", 3, 1},
      {"Left from behind a literal", "99/99", "12/34", 3, "{Left}", "12/34", 1, 1},
      {"Home goes to the first edit position", "(99)", "(12)", 2, "{Home}", "(12)", 1, 1},
      {"End goes behind the last position", "99/99", "12/34", 0, "{End}", "12/34", 5, 0},
      {"Up and Down are swallowed", "999", "123", 1, "{Up}{Down}", "123", 1, 1},
      {"Shift+Right grows the selection", "XXXX", "abcd", 1, "{S-Right}", "abcd", 1, 2},
      {"typing over a selection blanks it first", "XXXX", "abcd", 0, "{S-Right}{S-Right}z", "z  d", 1, 1},
      {"a lower-case mask letter acts as the upper", "xx9", "", 0, "ab7", "ab7", 3, 0},
      // An edit text a program set shorter than the mask: the keys edit blank positions.
      {"Backspaces over a short text, then digits", "9999", "1", 0, "{End}{BS}{BS}{BS}{BS}10", "10  ", 2, 1},
      {"Delete in a short text pulls the field", "XXXXX", "abc", 1, "{Del}", "ac   ", 1, 1},
      {"Backspace at the end of a short text", "XXXX", "ab", 0, "{End}{BS}z", "az  ", 2, 1},
  };
  RunCases(cases);
}

// A character of several bytes takes as many positions of one mask letter.
TEST_F(MaskEditTest, Utf8CharactersTakeTheirBytesOfOneLetter) {
  // A character needs as many neighbouring positions of the same letter as it has bytes: 日 takes
  // three, so at the start of "XX9XXX" it meets the 9 after two and is refused with the caret
  // unmoved, while é fits into two of the X positions in "9XXX". Replacing 日 with q blanks the
  // other two bytes, so no part of a character is left behind.
  const KeyCase cases[] = {
      {"typed over three X positions", "XXXXXX", "", 0, "日a", "日a  ", 4, 1},
      {"refused where the letter changes", "XX9XXX", "", 0, "日", "      ", 0, 1},
      {"fits further on", "9XXX", "", 1, "é", " é ", 3, 1},
      {"! takes it upper-cased", "!!!", "", 0, "é", "É ", 2, 1},
      {"9 refuses it", "999", "", 0, "é", "   ", 0, 1},
      {"Right steps over all its bytes", "XXXXX", "日ab", 0, "{Right}", "日ab", 3, 1},
      {"Left steps back onto its first byte", "XXXXX", "日ab", 3, "{Left}", "日ab", 0, 3},
      {"Delete of it pulls the field by its bytes", "XXXXXX", "日abc", 0, "{Del}", "abc   ", 0, 1},
      {"Delete before it pulls it whole", "XXXXX", "a日b", 0, "{Del}", "日b ", 0, 3},
      {"a one-byte character over it blanks the rest", "XXXX", "日z", 0, "q", "q  z", 1, 1},
      {"over the first byte of the next character", "XXXX", "a日", 0, "{Right}", "a日", 1, 3},
  };
  RunCases(cases);
}

// Pasting differs from typing in how it treats a refused character: in "1a2" the a uses up its
// position and leaves it blank, so 2 lands behind the slash, giving "1 /2 /  ". A slash in the
// clipboard that meets the mask's own slash is taken as that literal, so "12/34" fills the same
// positions as "1234" would.
TEST_F(MaskEditTest, PasteLaysCharactersOntoThePositions) {
  struct Case {
    const char* mask;
    const char* text;
    int start, length;
    const char* clip;
    const char* want;
    int wantCaret;
  } cases[] = {
      {"99/99/99", "", 0, 0, "123456", "12/34/56", 8},
      {"99/99/99", "", 0, 0, "12/34", "12/34/  ", 6},
      {"99/99/99", "", 0, 0, "1a2", "1 /2 /  ", 4},
      {"99/99/99", "11/22/33", 3, 2, "9", "11/9 /33", 4},
      {"XXXX", "", 0, 0, "日本", "日 ", 4}, // the second character has no room for its bytes
      {"XXX", "", 0, 0, "abcdef", "abc", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.clip);
    Fresh();
    Start(c.mask, c.text, 0);
    // Set after Start, since placing the caret brings a selection of its own. Two selected
    // characters replaced by "9" leave the second one blank: "11/9 /33".
    edit->SetSelStart(c.start);
    edit->SetSelLength(c.length);
    Clipboard()->SetAsText(c.clip);
    Keys(edit, "{S-Ins}");
    EXPECT_EQ(edit->EditText(), c.want);
    EXPECT_EQ(edit->SelStart(), c.wantCaret);
  }
}

// EditText is what the edit shows, with literals and blanks; GetText is the bare value, so "12/34/
// " reads back as "1234", of length 4.
TEST_F(MaskEditTest, TextHasNoLiteralsAndIsLaidThroughTheMask) {
  edit->SetEditMask("99/99/99");
  EXPECT_EQ(edit->EditText(), "  /  /  ");
  EXPECT_EQ(edit->MaxLength(), 8);
  edit->SetTextValue("1234");
  EXPECT_EQ(edit->EditText(), "12/34/  ");
  EXPECT_EQ(edit->GetText(), "1234");
  EXPECT_EQ(edit->GetTextLen(), 4);
  edit->SetTextValue("123456789"); // cut at the positions
  EXPECT_EQ(edit->EditText(), "12/34/56");
  // No key was pressed, so a value set by the program through SetTextValue is enough for the
  // modified mark.
  EXPECT_TRUE(edit->Modified());
  // A new mask takes the old value through the new one.
  edit->SetEditMask("999-999");
  EXPECT_EQ(edit->EditText(), "123-456");
  EXPECT_EQ(edit->MaxLength(), 7);
}

// In "@R (999)" only the part behind the function becomes the mask, while PictureText keeps the
// picture whole. A picture without a function, such as "XX-X", is the mask as it stands.
TEST_F(MaskEditTest, PicturesReachTheMaskThroughTheEngine) {
  edit->ApplyPicture("@R (999)");
  EXPECT_EQ(edit->EditMask(), "(999)");
  EXPECT_EQ(edit->PictureText(), "@R (999)");
  edit->ApplyPicture("@L"); // the data edit pads "@L" values itself: the mask stays
  EXPECT_EQ(edit->EditMask(), "(999)");
  EXPECT_EQ(edit->PictureText(), "@L");
  edit->ApplyPicture("XX-X");
  EXPECT_EQ(edit->EditMask(), "XX-X");
}

TEST_F(MaskEditTest, EnableMaskOffKeepsTheLiteralsAndOnRestoresTheMask) {
  Start("99/99", "12/34", 0);
  edit->SetEnableMask(false);
  EXPECT_FALSE(edit->IsMasked());
  EXPECT_EQ(edit->EditText(), "12/34");
  // Without the mask the slash is ordinary text and belongs to the value, which would be "1234"
  // under the mask.
  EXPECT_EQ(edit->GetText(), "12/34");
  Keys(edit, "{Home}{Del}"); // unmasked, the edit deletes as a plain edit
  // The text gets shorter here; under the mask Delete would keep the slash in place and fill up
  // with a blank.
  EXPECT_EQ(edit->EditText(), "2/34");
  edit->SetEnableMask(true);
  EXPECT_EQ(edit->EditMask(), "99/99");
  EXPECT_TRUE(edit->IsMasked());
}

// SetText fixes the value that Escape returns to, so the typed 7 is undone and the modified mark
// cleared with it. Read-only, both the digit and Delete leave the text alone.
TEST_F(MaskEditTest, EscapeRestoresTheValueOnEntryAndReadOnlyRefusesTyping) {
  edit->SetEditMask("999");
  edit->SetText("12 "); // from program code: the value on entry
  edit->SetCursor(2);
  Keys(edit, "7");
  EXPECT_EQ(edit->EditText(), "127");
  Keys(edit, "{Esc}");
  EXPECT_EQ(edit->EditText(), "12 ");
  EXPECT_FALSE(edit->Modified());
  edit->SetReadOnly(true);
  edit->SetCursor(0);
  Keys(edit, "9{Del}");
  EXPECT_EQ(edit->EditText(), "12 ");
}

// Cut blanks its positions instead of pulling the rest as Delete does, so d stays at position 3.
// The edit asks for all keys only while modified, which lets it get Escape before the form's
// dialog handling; Tab it asks for even when unmodified.
TEST_F(MaskEditTest, CutBlanksTheSelectionAndDialogCodesFollowTheModifiedMark) {
  Start("XXXX", "abcd", 1);
  edit->SetSelLength(2);
  edit->Perform(WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard()->AsText(), "bc");
  EXPECT_EQ(edit->EditText(), "a  d");
  EXPECT_TRUE(edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
  edit->SetModified(false);
  EXPECT_FALSE(edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
  EXPECT_TRUE(edit->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB);
}

TEST_F(MaskEditTest, TheErrorTextIsMessage106Of0) {
  try {
    RaiseMaskError();
    // Reached only if nothing was thrown; an exception of another type passes the handler and
    // fails the test as well.
    FAIL();
  } catch (const EDBEditError& e) { EXPECT_EQ(e.Message, "Because of Mask, validate not pass."); }
}

} // namespace
