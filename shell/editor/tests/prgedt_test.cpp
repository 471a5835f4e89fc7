// The syntax-colouring editor: colours read back from the character formats after setting text,
// typing, deleting, pasting; redraw suspension; the tokenizer switch.
#include "editor/prgedt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "rtl/filer.h"
#include "ui/clipbrd.h"
#include "ui/forms.h"

using namespace qxeditor;

namespace {

const TColor Teal = RGB(0, 128, 128), Gray = RGB(128, 128, 128), Fuchsia = RGB(255, 0, 255), Blue = RGB(0, 0, 255),
             Red = RGB(255, 0, 0), Black = clBlack;

// One letter per byte of the text: k keyword, r reserved, s string, c comment, y symbol, . default.
char SlotLetter(int Slot) {
  switch (Slot) {
    case slotKeyword: return 'k';
    case slotReserved: return 'r';
    case slotString: return 's';
    case slotComment: return 'c';
    case slotSymbol: return 'y';
    default: return '.';
  }
}

std::string Colours(const tprgedt& E) {
  std::string R;
  for (int I = 0; I < static_cast<int>(E.Text().size()); ++I) {
    TColor C = ColorToRGB(E.CharFormatAt(I).Color);
    R += C == Teal      ? 'k'
         : C == Fuchsia ? 'r'
         : C == Blue    ? 's'
         : C == Gray    ? 'c'
         : C == Red     ? 'y'
         : C == Black   ? '.'
                        : '?';
  }
  return R;
}

// The colours one pass of the editor's tokenizer over its whole text gives (line breaks plain).
std::string OnePass(tprgedt& E) {
  const std::string Src = E.Text() + "\r\n";
  std::string R(E.Text().size(), '.');
  TCustomParser& P = *E.Parser();
  const TTokenEvent Saved = P.OnToken;
  P.OnToken = [&](std::string_view T, int Kind, void*, std::vector<int>& Escapes, bool) {
    Escapes.clear();
    if (T.data() < Src.data() || T.data() >= Src.data() + Src.size()) return;
    const size_t At = static_cast<size_t>(T.data() - Src.data());
    const char L = SlotLetter(E.StyleOf(T, Kind));
    for (size_t I = At; I < At + T.size() && I < R.size(); ++I)
      if (!(Src[I] == '\n' && I > 0 && Src[I - 1] == '\r')) R[I] = L;
  };
  std::string Out;
  P.Parse(Src, Out, std::nullopt, nullptr);
  P.OnToken = Saved;
  return R;
}

void Type(tprgedt& E, const std::string& Chars) {
  for (char C : Chars) E.Perform(WM_CHAR, static_cast<uint8_t>(C), 0);
}

void Select(tprgedt& E, int From, int To) {
  CHARRANGE R{From, To};
  E.Perform(EM_EXSETSEL, 0, LPARAM(&R));
}

struct Editor : ::testing::Test {
  TForm Form{nullptr};
};

} // namespace

TEST_F(Editor, SetTextColoursTheWholeText) {
  TSQLEdt E(&Form);
  EXPECT_TRUE(E.WordWrap());
  struct Case {
    std::string Text, Colours;
  } Cases[] = {
      {"SELECT name FROM t WHERE x = 'a'", "kkkkkk......kkkk...kkkkk...y.sss"},
      {"123 abc", "......."},
      {"select a\\b {c}", "kkkkkk..y..y.y"},
      {"SELECT 'caf\xC3\xA9' FROM \xE4\xB8\xAD", "kkkkkk.sssssss.kkkk...."},
      {"CAST(x AS int)\r\nFROM", "rrrry..kk....y..kkkk"},
      // A carriage return without a line feed stays as it is.
      {"a\rFROM 'b\rc'", "..kkkk.ss.ss"},
  };
  for (const Case& C : Cases) {
    E.SetText(C.Text);
    EXPECT_EQ(E.Text(), C.Text); // backslashes, braces, non-ASCII text and line ends survive
    EXPECT_EQ(Colours(E), C.Colours) << C.Text;
    EXPECT_TRUE(E.PlainText());
    EXPECT_FALSE(E.Busy());
  }
  // Lines are what callers read.
  E.Lines()->SetText("SELECT 1\r\nFROM t\r\n");
  EXPECT_EQ(E.Lines()->Count(), 2);
  EXPECT_EQ(Colours(E).substr(0, 6), "kkkkkk");
}

// A long text is coloured as it is read, a part at a time: whatever is read first, and after keys
// typed before, inside and after the part already coloured, the colours are those of one pass of
// the tokenizer over the whole text.
TEST_F(Editor, LongTextsColourAsOnePass) {
  std::string Sql, Xbase;
  for (int I = 0; I < 1500; ++I) {
    const std::string N = std::to_string(I);
    // Every seventh string runs on over its line end (word wrap carries it on).
    Sql += "SELECT name, price * 2 FROM items WHERE code = 'A" + N + (I % 7 == 0 ? "\r\nB" : "") + "' AND x\\{}\r\n";
    Xbase += (I % 5 == 0 ? "* note " : "REPL x WITH 'v" + N + "' && c ") + N + (I % 3 == 0 ? " /* b */ USE" : "") + "\r\n";
  }
  const int Far = static_cast<int>(Sql.size()) * 3 / 4;
  struct Case {
    const char* Name;
    bool Xbase;
    std::function<void(tprgedt&)> Steps;
  } Cases[] = {
      {"read from the end", false, [](tprgedt& E) { E.CharFormatAt(static_cast<int>(E.Text().size()) - 1); }},
      {"read from the start", false, [](tprgedt&) {}},
      {"a letter inside a word far down", false,
       [&](tprgedt& E) {
         E.CharFormatAt(static_cast<int>(E.Text().size()) - 1);
         const int At = static_cast<int>(E.Text().find("price", static_cast<size_t>(Far))) + 2;
         Select(E, At, At);
         Type(E, "x");
       }},
      {"a quote far down", false,
       [&](tprgedt& E) {
         E.CharFormatAt(Far + 100);
         const int At = static_cast<int>(E.Text().find("name", static_cast<size_t>(Far)));
         Select(E, At, At);
         Type(E, "'");
       }},
      {"keys before the coloured part ends, then reading on", false,
       [](tprgedt& E) {
         E.CharFormatAt(100);
         Select(E, 3, 3); // inside SELECT
         Type(E, "QQQQQQQQQQQQQQQ");
         Select(E, 20, 20);
         E.Perform(WM_CHAR, VK_BACK, 0);
         Select(E, 40, 40);
         E.Perform(WM_KEYDOWN, VK_DELETE, 0);
       }},
      {"text replaced across the coloured part's end", false,
       [](tprgedt& E) {
         E.CharFormatAt(100);
         Select(E, 50, 9000);
         Type(E, "Z");
       }},
      {"the command language, a line joined far down", true,
       [&](tprgedt& E) {
         E.CharFormatAt(Far);
         const int At = static_cast<int>(E.Text().find("\r\n", static_cast<size_t>(Far)));
         Select(E, At, At + 2);
         E.Perform(WM_KEYDOWN, VK_DELETE, 0);
         Select(E, 5, 5);
         Type(E, "&&");
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<tprgedt> E;
    if (C.Xbase) {
      E = std::make_unique<tprgedt>(&Form);
      E->SetParserType(ptXBase);
      E->SetText(Xbase);
    } else {
      E = std::make_unique<TSQLEdt>(&Form);
      E->SetText(Sql);
    }
    C.Steps(*E);
    const std::string Want = OnePass(*E), Got = Colours(*E);
    ASSERT_EQ(Got.size(), Want.size());
    const size_t Diff = std::mismatch(Got.begin(), Got.end(), Want.begin()).first - Got.begin();
    EXPECT_EQ(Diff, Got.size()) << "first difference at " << Diff << ": "
                                << E->Text().substr(Diff > 20 ? Diff - 20 : 0, 40);
  }
}

TEST_F(Editor, CommandLanguageComments) {
  tprgedt E(&Form);
  E.SetParserType(ptXBase);
  E.SetText("  * note\r\nREPL x && c\r\nuse /* b */ _LF");
  EXPECT_EQ(Colours(E), "..cccccc..kkkk...cccc..kkk.ccccccc.rrr");
}

TEST_F(Editor, TypingColoursWordsAndLines) {
  tprgedt E(&Form);
  struct Case {
    std::string Text;
    int Caret;
    std::string Typed, Result, Colours;
  } Cases[] = {
      // A space inside a keyword splits it; each part takes its own kind.
      {"SELECTFROM", 6, " ", "SELECT FROM", "kkkkkk.kkkk"},
      {"SELECTION", 6, " ", "SELECT ION", "kkkkkk...."},
      // Letters that make a keyword, and letters that unmake one.
      {"x SELEC y", 7, "T", "x SELECT y", "..kkkkkk.."},
      {"x FROM y", 6, "X", "x FROMX y", "........."},
      // A quote re-colours the rest of the line; a letter inside a string stays string.
      {"x = a b", 4, "'", "x = 'a b", "..y.ssss"},
      {"x = 'ab' c", 6, "z", "x = 'azb' c", "..y.sssss.."},
      // Symbols typed between words.
      {"ab", 1, "=", "a=b", ".y."},
      {"FROM\r\nx", 8, " SELECT", "FROM\r\nx SELECT", "kkkk....kkkkkk"},
  };
  for (const Case& C : Cases) {
    E.SetText(C.Text);
    Select(E, C.Caret, C.Caret);
    Type(E, C.Typed);
    EXPECT_EQ(E.Text(), C.Result);
    EXPECT_EQ(Colours(E), C.Colours) << C.Text << " + " << C.Typed;
  }
}

TEST_F(Editor, CommentsFollowTyping) {
  tprgedt E(&Form);
  E.SetParserType(ptXBase);
  E.SetText("x = 1 & y");
  Select(E, 7, 7);
  Type(E, "&");
  EXPECT_EQ(Colours(E), "..y...cccc");
  // A character before the asterisk makes it no comment.
  E.SetText("* a");
  EXPECT_EQ(Colours(E), "ccc");
  Select(E, 0, 0);
  Type(E, "b");
  EXPECT_EQ(Colours(E), ".y..");
}

TEST_F(Editor, DeletionJoinsLinesAndWords) {
  tprgedt E(&Form);
  E.SetText("SEL\r\nECT x");
  EXPECT_EQ(Colours(E), "..........");
  Select(E, 5, 5);
  E.Perform(WM_CHAR, VK_BACK, 0); // removes the line break
  E.Perform(WM_CHAR, VK_BACK, 0);
  EXPECT_EQ(E.Text(), "SELECT x");
  EXPECT_EQ(Colours(E), "kkkkkk..");
  // Delete at the end of a line joins the next.
  E.SetText("FR\r\nOM");
  Select(E, 2, 2);
  E.Perform(WM_KEYDOWN, VK_DELETE, 0);
  E.Perform(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(E.Text(), "FROM");
  EXPECT_EQ(Colours(E), "kkkk");
  // Deleting the quote that opens a string re-colours the line.
  E.SetText("x = 'a b'");
  EXPECT_EQ(Colours(E), "..y.sssss");
  Select(E, 4, 4);
  E.Perform(WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(Colours(E), "..y....s");
}

TEST_F(Editor, ClipboardEditsColourTheirLines) {
  tprgedt E(&Form);
  Clipboard()->SetAsText("FROM t WHERE");
  E.Perform(WM_PASTE, 0, 0); // into an empty editor: the whole text
  EXPECT_EQ(Colours(E), "kkkk...kkkkk");
  EXPECT_TRUE(E.Modified()); // the paste is an edit like any other
  E.SetText("x\r\ny");
  Select(E, 1, 1);
  E.Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E.Text(), "xFROM t WHERE\r\ny");
  EXPECT_EQ(Colours(E), "........kkkkk...");
  Select(E, 8, 13);
  E.Perform(WM_CUT, 0, 0);
  EXPECT_EQ(E.Text(), "xFROM t \r\ny");
  Select(E, 0, 1);
  E.Perform(EM_REPLACESEL, 0, LPARAM("SELECT "));
  EXPECT_EQ(E.Text(), "SELECT FROM t \r\ny");
  EXPECT_EQ(Colours(E), "kkkkkk.kkkk......");
}

TEST_F(Editor, NestedRedrawSuspensionsRepaintOnce) {
  tprgedt E(&Form);
  const int Before = E.RedrawResumes();
  E.Perform(WM_SETREDRAW, 0, 0);
  E.Perform(WM_SETREDRAW, 0, 0);
  EXPECT_EQ(E.RedrawCount(), 2);
  E.Perform(WM_SETREDRAW, 1, 0);
  EXPECT_EQ(E.RedrawResumes(), Before);
  E.Perform(WM_SETREDRAW, 1, 0);
  EXPECT_EQ(E.RedrawResumes(), Before + 1);
  EXPECT_EQ(E.RedrawCount(), 0);
  // A line re-colouring with many tokens repaints once.
  E.SetText("a b c d e f");
  const int Mid = E.RedrawResumes();
  Select(E, 11, 11);
  Type(E, "'");
  EXPECT_EQ(E.RedrawResumes(), Mid + 1);
}

TEST_F(Editor, ParserTypeSwitchWaitsForNewText) {
  tprgedt E(&Form);
  E.SetText("REPL x");
  EXPECT_EQ(Colours(E), "......");
  E.SetParserType(ptXBase);
  EXPECT_EQ(Colours(E), "......");
  E.SetText(E.Text() + " ");
  EXPECT_EQ(Colours(E), "kkkk...");
}

TEST_F(Editor, FontAndSlots) {
  tprgedt E(&Form);
  EXPECT_EQ(E.Slots[slotKeyword].Color, Teal);
  EXPECT_EQ(E.Slots[slotDefault].Color, clBlack);
  EXPECT_EQ(E.FontKeyword(), E.FontSymbol());
  E.SetText("SELECT x");
  TFont F;
  F.SetName("Courier New");
  F.SetSize(12);
  F.SetStyle(TFontStyles{fsBold});
  E.SetFont(&F);
  EXPECT_TRUE(E.Slots[slotKeyword].Style.Contains(fsBold));
  EXPECT_EQ(E.FontTable(), "{\\rtf1{\\fonttbl{\\f0\\fcharset" + std::to_string(F.GetCharset()) + " Courier New}}");
  const std::string H = E.BuildRtfHeader();
  EXPECT_NE(H.find("{\\colortbl\\red0\\green128\\blue128;\\red128\\green128\\blue128;"), std::string::npos);
  EXPECT_NE(H.find("}\\f0\\fs24\\cf6\\b "), std::string::npos);
  EXPECT_EQ(Colours(E), "kkkkkk..");
  EXPECT_TRUE(E.CharFormatAt(0).Style.Contains(fsBold));
  EXPECT_EQ(E.CharFormatAt(0).Name, "Courier New");
  // The popup: Copy, Paste, Cut, a separator, Select All.
  auto* P = dynamic_cast<TPopupMenu*>(E.PopupMenu());
  ASSERT_NE(P, nullptr);
  ASSERT_EQ(P->Items()->Count(), 5);
  EXPECT_EQ(P->Items()->Items(4)->Caption(), "Select All");
  P->Items()->Items(4)->Click();
  EXPECT_EQ(E.SelLength(), 8);
}

TEST_F(Editor, TypingIntoTheSqlEditor) {
  TSQLEdt E(&Form);
  Type(E, "select name from t");
  EXPECT_EQ(Colours(E), "kkkkkk......kkkk..");
  Select(E, 14, 14);
  Type(E, " ");
  EXPECT_EQ(E.Text(), "select name fr om t");
  EXPECT_EQ(Colours(E), "kkkkkk.............");
}

// The SQL windows store the control in their forms: the tokenizer choice and the five font
// properties come back, and the stored text is coloured when it is read.
TEST_F(Editor, StoredInAForm) {
  const std::string Text = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object Edit1: TSQLEdt
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    FontKeyword.Name = 'Times New Roman'
    FontSymbol.Name = 'Times New Roman'
    Lines.Strings = (
      'select a'
      'from t')
    ParserType = ptXBase
  end
end
)";
  TStringStream Src(Text), Bin;
  ObjectTextToBinary(&Src, &Bin);
  TStringStream Image(Bin.DataString());
  TForm* F = new TForm(Application, 0);
  ReadComponentRes(&Image, F);
  auto* E = dynamic_cast<TSQLEdt*>(F->FindComponent("Edit1"));
  ASSERT_NE(E, nullptr);
  EXPECT_EQ(E->ParserType(), ptXBase);
  EXPECT_NE(dynamic_cast<TQXParser*>(E->Parser()), nullptr);
  EXPECT_EQ(E->FontKeyword()->GetName(), "Times New Roman");
  EXPECT_TRUE(E->WordWrap());
  EXPECT_EQ(E->Text(), "select a\r\nfrom t\r\n");
  EXPECT_EQ(Colours(*E), "kkkkkk....kkkk....");
  TMemoryStream Ms;
  WriteComponentToStream(&Ms, F);
  Ms.SetPosition(0);
  TStringStream Out("");
  ObjectBinaryToText(&Ms, &Out);
  EXPECT_NE(Out.DataString().find("ParserType = ptXBase"), std::string::npos) << Out.DataString();
  EXPECT_NE(Out.DataString().find("FontString.Name = 'Times New Roman'"), std::string::npos);
  F->Free();
}
