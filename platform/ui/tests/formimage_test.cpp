// A form with nested panels read from a component image: geometry, properties, the
// image written back, and the formview harness.
#include <QImage>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "qtevents.h"
#include "rtl/filer.h"
#include "ui/menus.h"
#include "uitest.h"

namespace {
// A file that cannot be opened gives an empty string, not an error, so callers notice it only by
// what they then fail to find.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Turns the text form into the binary image and reads that into a new form. Application owns the
// form, but each test frees it when done.
TForm* LoadText(const std::string& text) {
  TStringStream src(text), image;
  ObjectTextToBinary(&src, &image);
  TForm* form = new TForm(Application, 0);
  // The converted bytes go into a fresh stream because the position of the first one stands at the
  // end after the writing.
  TStringStream in(image.DataString());
  try {
    ReadComponentRes(&in, form);
  } catch (...) {
    // Reading can fail halfway, as with an unknown class. The partly read form would otherwise
    // stay with Application.
    form->Free();
    throw;
  }
  return form;
}

// Null means either that no component has the name or that it has another class, so one null check
// covers both.
template <class T>
T* Find(TComponent* root, const char* name) {
  return dynamic_cast<T*>(root->FindComponent(name));
}
} // namespace

TEST(FormImage, NestedPanelsLoadAndAlign) {
  InitApplication();
  TForm* form = LoadText(ReadFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/nested.dfm"));
  auto* top = Find<TPanel>(form, "Top");
  auto* body = Find<TPanel>(form, "Body");
  auto* side = Find<TPanel>(form, "Side");
  auto* inner = Find<TPanel>(form, "Inner");
  auto* dot = Find<TShape>(form, "Dot");
  auto* bar = Find<TShape>(form, "Bar");
  ASSERT_TRUE(top && body && side && inner && dot && bar);
  EXPECT_EQ(form->Caption(), "Nested panels");
  EXPECT_EQ(form->ClientRect(), Rect(0, 0, 400, 300));
  // Parents as nested in the image.
  EXPECT_EQ(side->Parent(), body);
  EXPECT_EQ(dot->Parent(), side);
  EXPECT_EQ(bar->Parent(), inner);
  // Aligned inside the border and bevel of their parent.
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 41));
  // Body takes what Top leaves of the client area: rows 41 to 300, a height of 259.
  EXPECT_EQ(body->BoundsRect(), Rect(0, 41, 400, 300));
  // An inset of 5 at top and bottom leaves 259 - 10 = 249 rows, so the lower edge is at 254.
  EXPECT_EQ(side->BoundsRect(), Rect(5, 5, 125, 254));
  EXPECT_EQ(inner->BoundsRect(), Rect(140, 20, 340, 120));
  // The difference of the two screen points adds up the offsets along the parents: 0 for Body, 5
  // for Side and 20 for Dot within Side.
  EXPECT_EQ(dot->ClientToScreen(Point(0, 0)).X - form->ClientToScreen(Point(0, 0)).X, 25);
  // Tab order as stored; fonts and colours by name or inherited.
  std::vector<TWinControl*> tabs;
  form->GetTabOrderList(tabs);
  ASSERT_GE(tabs.size(), 2u);
  EXPECT_EQ(tabs[0], body);
  // The panels nested in Body are listed before its sibling Top, hence index 3 and not 1.
  EXPECT_EQ(tabs[3], top);
  EXPECT_EQ(top->Font()->GetName(), "Arial");
  EXPECT_EQ(top->Font()->GetStyle(), TFontStyles{fsBold});
  EXPECT_EQ(top->Font()->GetColor(), clNavy);
  EXPECT_EQ(body->Font()->GetName(), "Times New Roman");
  EXPECT_TRUE(body->ParentFont());
  EXPECT_EQ(side->Color(), clWhite);
  EXPECT_EQ(inner->Color(), clBtnFace);
  EXPECT_EQ(body->BevelOuter(), bvLowered);
  EXPECT_EQ(dot->Shape(), stCircle);
  EXPECT_EQ(dot->Brush()->GetColor(), clRed);
  EXPECT_EQ(bar->Pen()->GetStyle(), psClear);
  // Shown offscreen: the window has the client size, and resizing the form realigns.
  form->Show();
  QImage shot = WidgetOf(form)->grab().toImage();
  EXPECT_EQ(shot.width(), 400);
  EXPECT_EQ(shot.height(), 300);
  form->SetClientHeight(400);
  // 100 more client rows reach Body and then Side: 400 - 41 = 359, and 359 - 10 = 349.
  EXPECT_EQ(body->Height(), 359);
  EXPECT_EQ(side->Height(), 349);
  // Written back, the image keeps what was read (names of colours, sets, alignments).
  TStringStream bin, text;
  WriteComponentToStream(&bin, form);
  TStringStream binIn(bin.DataString());
  ObjectBinaryToText(&binIn, &text);
  std::string out = text.DataString();
  // Only single properties are looked for, so the order in which the writer puts them does not
  // matter.
  for (const char* s :
       {"Align = alClient", "Color = clWhite", "Font.Style = [fsBold]", "BevelOuter = bvLowered", "Shape = stCircle",
        "Brush.Color = clRed", "Pen.Style = psClear", "BorderWidth = 4", "Caption = 'Inner'"})
    EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
  form->Free();
}

// A menu is no control and has no parent, so a writer that followed only the parent links would
// lose it.
TEST(FormImage, ComponentsWithoutAParentAreWrittenAndReadBack) {
  TForm* form = LoadText(
      "object Form1: TForm\n  Caption = 'Menus'\n"
      "  object Panel1: TPanel\n  end\n"
      "  object MainMenu1: TMainMenu\n    object File1: TMenuItem\n      Caption = 'File'\n    end\n  end\n"
      "end\n");
  ASSERT_NE(Find<TMainMenu>(form, "MainMenu1"), nullptr);
  TStringStream bin, text;
  WriteComponentToStream(&bin, form);
  TStringStream binIn(bin.DataString());
  ObjectBinaryToText(&binIn, &text);
  std::string out = text.DataString();
  for (const char* s : {"object Panel1: TPanel", "object MainMenu1: TMainMenu", "object File1: TMenuItem"})
    EXPECT_NE(out.find(s), std::string::npos) << s << "\n" << out;
  // The second search starts one past the first hit. The item can be reached through its menu and
  // as a component of the form, and must not be written for both.
  EXPECT_EQ(out.find("object File1", out.find("object File1") + 1), std::string::npos) << "the item is written once";
  form->Free();
}

TEST(FormImage, UnknownClassIsReported) {
  InitApplication();
  const char* text = "object F: TForm\n  object X: TNoSuchControl\n  end\nend\n";
  // The exception passes through the catch in LoadText, which frees the form before throwing
  // again.
  EXPECT_THROW(LoadText(text), Exception);
}

TEST(FormImage, FormviewWritesAPicture) {
  // The process id keeps runs at the same time apart, and removing an old picture makes sure that
  // the one checked below was written by this run.
  std::string out = testing::TempDir() + "qxui_formview" + std::to_string(getpid()) + ".png";
  std::remove(out.c_str());
  std::string cmd = std::string(QX_BIN_DIR) + "/formview " + QX_TEST_SOURCE_DIR + "/tests/data/nested.dfm --png " +
                    out + " > " + out + ".txt 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), 400);
  EXPECT_EQ(img.height(), 300);
  std::string listing = ReadFile(out + ".txt");
  // The listing gives left, top, width and height: 120 by 249 is the rectangle (5, 5, 125, 254) of
  // the first test.
  EXPECT_NE(listing.find("TPanel Side 5,5,120,249"), std::string::npos) << listing;
  EXPECT_NE(std::system((std::string(QX_BIN_DIR) + "/formview /nonexistent.dfm 2>/dev/null").c_str()), 0);
  std::remove(out.c_str());
  std::remove((out + ".txt").c_str());
}

// A form image holding one of each control class: formview reads it, shows it and writes
// build/ui_allcontrols.png for a person to look at; the listing names every class.
TEST(FormImage, FormviewShowsOneOfEachControl) {
  const std::string dfm = std::string(QX_TEST_SOURCE_DIR) + "/tests/data/allcontrols.dfm";
  const std::string out = qx::test::PicturePath("ui_allcontrols.png");
  const std::string listingFile = testing::TempDir() + "qxui_allcontrols" + std::to_string(getpid()) + ".txt";
  // Error output joins the listing here, so a failed run shows its reason in the assertion
  // message.
  std::string cmd = std::string(QX_BIN_DIR) + "/formview " + dfm + " --png " + out + " > " + listingFile + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(listingFile);
  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  std::string listing = ReadFile(listingFile);
  // Every class named in the image appears in the shown form.
  std::string text = ReadFile(dfm);
  size_t classes = 0;
  for (size_t at = text.find("object "); at != std::string::npos; at = text.find("object ", at + 1)) {
    size_t colon = text.find(": ", at), eol = text.find('\n', at);
    // A hit without a colon on its own line is no object header, for example the word inside a
    // caption.
    if (colon == std::string::npos || colon > eol) continue;
    std::string cls = text.substr(colon + 2, eol - colon - 2);
    // With CRLF line ends the carriage return would stay on the class name and no listing line
    // would match.
    if (!cls.empty() && cls.back() == '\r') cls.pop_back();
    ++classes;
    // The blank after the name keeps a longer class name with the same beginning from counting as
    // a match.
    EXPECT_NE(listing.find(cls + " "), std::string::npos) << cls;
  }
  // Without this lower bound the loop would pass without checking anything if it found no headers.
  EXPECT_GT(classes, 20u);
  std::remove(listingFile.c_str());
}
