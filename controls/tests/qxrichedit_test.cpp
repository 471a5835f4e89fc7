// The family's rich edit: what it publishes and stores, its attribute and
// conversion classes, the command language's search options, the content
// kept when its window is made again, and rich text that other programs read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/qxrichedit.h"
#include "controlstest.h"
#include "qx/testsupport.h"

using namespace qxcontrols;

namespace {

// The pair is a half-open range in characters, so equal values place the caret and select nothing.
// The message carries a pointer to the local struct, which is enough because Perform handles the
// message before it returns.
void Select(TCustomRichEdit* R, int From, int To) {
  CHARRANGE cr{From, To};
  R->Perform(EM_EXSETSEL, 0, LPARAM(&cr));
}

TEST(QXRichEdit, PublishedListNewControlAndItsClasses) {
  // The comparison is for equality, so a property that is newly published or dropped fails here
  // until the list is changed with it. WithBase adds the names shared by the family.
  EXPECT_EQ(controlstest::PublishedNames(TQXRichEdit::StaticClass()),
            controlstest::WithBase(
                {"Align",           "Alignment",      "Color",         "DragCursor",      "DragMode",
                 "Enabled",         "Font",           "HideSelection", "HideScrollBars",  "Lines",
                 "MaxLength",       "ParentColor",    "ParentFont",    "ParentShowHint",  "PlainText",
                 "PopupMenu",       "ReadOnly",       "ScrollBars",    "ShowHint",        "TabOrder",
                 "TabStop",         "Visible",        "WantTabs",      "WantReturns",     "WordWrap",
                 "OnChange",        "OnDragDrop",     "OnDragOver",    "OnEndDrag",       "OnStartDrag",
                 "OnEnter",         "OnExit",         "OnKeyDown",     "OnKeyPress",      "OnKeyUp",
                 "OnMouseDown",     "OnMouseMove",    "OnMouseUp",     "OnResizeRequest", "OnSelectionChange",
                 "OnProtectChange", "OnSaveClipboard"}));
  EXPECT_EQ(GetPropInfo(TQXRichEdit::StaticClass(), "OnProtectChange")->PropType()->Name, "TRichEditProtectChange");
  EXPECT_EQ(GetPropInfo(TQXRichEdit::StaticClass(), "OnSaveClipboard")->PropType()->Name, "TRichEditSaveClipboard");

  InitApplication();
  TQXRichEdit r(nullptr);
  EXPECT_EQ(r.Width(), 185);
  EXPECT_EQ(r.Height(), 89);
  EXPECT_TRUE(r.TabStop());
  EXPECT_TRUE(r.HideSelection());
  EXPECT_TRUE(r.HideScrollBars());
  EXPECT_EQ(r.ScreenLogPixels(), 96);
  EXPECT_EQ(r.SelAttributes()->ClassName(), "TQXTextAttributes");
  EXPECT_EQ(r.DefAttributes()->ClassName(), "TQXTextAttributes");
  EXPECT_EQ(r.Paragraph()->ClassName(), "TQXParaAttributes");
  EXPECT_EQ(r.DefaultConverter(), TQXConversion::StaticClass());
  // An extension nobody registered, and even an empty one, still gets the default conversion
  // class, so a lookup does not come back empty.
  for (const char* ext : {"txt", "rtf", "doc", ""}) EXPECT_EQ(r.ConversionClassFor(ext), TQXConversion::StaticClass());

  // Writing the language's DefAttributes from SelAttributes takes all but the size.
  r.SetText("big bold");
  // Only "big" receives the bold, red, 20-point format. All three attributes are set so that the
  // later copy has a size it could wrongly take over.
  Select(&r, 0, 3);
  r.SelAttributes()->SetStyle(TFontStyles{fsBold});
  r.SelAttributes()->SetSize(20);
  r.SelAttributes()->SetColor(clRed);
  // Read before the assignment, because the last check compares the size after the copy with this
  // value.
  const int defaultSize = r.DefAttributes()->Size();
  r.SetDefAttributes(r.SelAttributes());
  EXPECT_EQ(r.DefAttributes()->Style(), TFontStyles{fsBold});
  EXPECT_EQ(r.DefAttributes()->Color(), clRed);
  EXPECT_EQ(r.DefAttributes()->Size(), defaultSize);
}

// The text puts a candidate at each telling place: "Cats" at 0, "cat" at 9, "CAT" at 14 and "cat"
// at 19. The position returned therefore shows which options were in force.
TEST(QXRichEdit, LanguageSearchOptionBits) {
  InitApplication();
  TQXRichEdit r(nullptr);
  r.SetText("Cats and cat, CAT; cat");
  struct Case {
    int options, found;
  } cases[] = {
      {0, 0},  // any case, inside words
      {1, 9},  // whole word
      {2, 9},  // match case: "cat" first at 9
      {3, 9},  // both
      {4, 0},  // other bits are ignored
      {-4, 0}, // ... all of them
      {7, 9},
  };
  // Bit 1 asks for whole words and bit 2 for matching case. In -4 both low bits are clear, so it
  // acts like 0 and finds "Cats" at 0; 7 has both set, acts like 3 and finds 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(r.FindText("cat", 0, 100, c.options), c.found);
  }
  // Starting at 10 skips the word at 9. With case matched, "CAT" is found at 14, while "cat"
  // passes over it and is found at 19.
  EXPECT_EQ(r.FindText("CAT", 10, 100, 3), 14);
  EXPECT_EQ(r.FindText("cat", 10, 100, 3), 19);
  // A limit of 5 does not reach the word at 19, and a search without a match answers -1.
  EXPECT_EQ(r.FindText("cat", 10, 5, 3), -1);
}

TEST(QXRichEdit, ContentFormatsAndModifiedFlagSurviveANewWindow) {
  InitApplication();
  auto* form = new TForm(nullptr, 0);
  auto* r = new TQXRichEdit(form);
  r->SetParent(form);
  r->SetText("first line\r\nsecond line");
  // Characters 6 to 9 are the word "line" of the first line; the checks below probe 7 inside it
  // and 2 outside it.
  Select(r, 6, 10);
  r->SelAttributes()->SetStyle(TFontStyles{fsItalic});
  // Position 12 lies in the second line whether the line break counts as one character or two.
  // Paragraph attributes need only the caret there, not a selection.
  Select(r, 12, 12);
  r->Paragraph()->SetAlignment(taCenter);
  r->SetModified(true);
  (void)r->Handle();
  // Handle is read on both sides of this call, so a real window exists to be replaced and a new
  // one exists before the content is checked.
  r->RecreateWnd();
  (void)r->Handle();
  EXPECT_EQ(r->Text(), "first line\r\nsecond line");
  EXPECT_TRUE(r->CharFormatAt(7).Style.Contains(fsItalic));
  EXPECT_FALSE(r->CharFormatAt(2).Style.Contains(fsItalic));
  // Paragraph formats are indexed from 0, so 1 is the centred second line.
  EXPECT_EQ(r->ParaFormat(1).Alignment, taCenter);
  EXPECT_TRUE(r->Modified());
  // The flag is tested in both states: putting the text back into a new window must not by itself
  // mark the content as modified.
  r->SetModified(false);
  r->RecreateWnd();
  EXPECT_FALSE(r->Modified());
  form->Free();
}

TEST(QXRichEdit, FormTextKeepsLinesAndSettings) {
  auto* form = new TForm(nullptr, 0);
  auto* r = new TQXRichEdit(form);
  // The copy is looked up by this name after reading, so the control needs one before it is
  // written.
  r->SetName("Rich1");
  r->SetParent(form);
  r->Lines()->Add("stored line");
  r->Lines()->Add("second");
  r->SetPlainText(true);
  r->SetHideScrollBars(false);
  r->SetWantTabs(true);
  r->SetScrollBars(ssBoth);
  r->SetDragMode(dmAutomatic);
  const std::string text = controlstest::FormText(form);
  EXPECT_NE(text.find("object Rich1: TQXRichEdit"), std::string::npos) << text;
  auto* copy = new TForm(nullptr, 0);
  // The target form starts empty; the control has to be created from the class name in the text.
  controlstest::ReadFormText(text, copy);
  auto* r2 = dynamic_cast<TQXRichEdit*>(copy->FindComponent("Rich1"));
  ASSERT_TRUE(r2) << text;
  EXPECT_EQ(r2->Lines()->Count(), 2);
  EXPECT_EQ(r2->Lines()->Get(0), "stored line");
  EXPECT_TRUE(r2->PlainText());
  EXPECT_FALSE(r2->HideScrollBars());
  EXPECT_TRUE(r2->WantTabs());
  EXPECT_EQ(r2->ScrollBars(), ssBoth);
  EXPECT_EQ(r2->DragMode(), dmAutomatic);
  // Neither form owns the other, so each is freed on its own and takes its controls with it.
  copy->Free();
  form->Free();
}

// Rich text saved to a file reads back in unrtf and in LibreOffice with its words.
TEST(QXRichEdit, SavedRichTextReadsInOtherPrograms) {
  InitApplication();
  qx::test::ScratchDir dir("qxrich");
  TQXRichEdit r(nullptr);
  r.SetText("Invoice 42\r\nTotal caf\xC3\xA9 due\r\nThanks");
  Select(&r, 0, 7);
  r.SelAttributes()->SetStyle(TFontStyles{fsBold});
  Select(&r, 12, 12);
  r.Paragraph()->SetAlignment(taCenter);
  const std::string rtf = dir / "doc.rtf";
  r.Lines()->SaveToFile(rtf);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  ASSERT_EQ(qx::test::ReadBytes(rtf).rfind("{\\rtf1", 0), 0u);

  ASSERT_EQ(std::system(("unrtf --text '" + rtf + "' > '" + (dir / "unrtf.txt") + "' 2>/dev/null").c_str()), 0)
      << "unrtf failed (is it installed?)";
  const std::string viaUnrtf = qx::test::ReadBytes(dir / "unrtf.txt");
  for (const char* word : {"Invoice 42", "Total", "due", "Thanks"})
    EXPECT_NE(viaUnrtf.find(word), std::string::npos) << word << "\n" << viaUnrtf;
  // The converter runs inside the scratch directory, so doc.txt lands there, and HOME points there
  // too, so its profile does not touch the user's own.
  ASSERT_EQ(std::system(("cd '" + dir.Path() + "' && HOME='" + dir.Path() +
                         "' soffice --headless --convert-to 'txt:Text (encoded):UTF8' doc.rtf >/dev/null 2>&1")
                            .c_str()),
            0)
      << "LibreOffice failed (is libreoffice-writer-nogui installed?)";
  const std::string viaOffice = qx::test::ReadBytes(dir / "doc.txt");
  EXPECT_NE(viaOffice.find("Invoice 42"), std::string::npos) << viaOffice;
  // The output was requested as UTF-8, so the accented letter can be compared as its two bytes. On
  // failure the RTF source is printed as well.
  EXPECT_NE(viaOffice.find("Total caf\xC3\xA9 due"), std::string::npos) << viaOffice << qx::test::ReadBytes(rtf);
  EXPECT_NE(viaOffice.find("Thanks"), std::string::npos) << viaOffice;
}

} // namespace
