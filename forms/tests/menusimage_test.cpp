// A form image holding a multi-page control, an active bar, a screen panel and
// a file selector, built here, written as form text and shown by formview:
// build/test-pictures/forms_pages.png is the picture to look at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "forms/qxactivebar.h"
#include "forms/qxeditor.h"
#include "forms/qxmpage.h"
#include "forms/qxscreen.h"
#include "qx/testsupport.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/stdctrls.h"

using namespace qxforms;

namespace {

// A file that cannot be opened gives an empty string, so a missing listing shows up as missing
// lines in the checks.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(PagesImage, FormviewShowsTheMultiPageActiveBarAndScreenPanel) {
  TForm* form = new TForm(Application, 0);
  form->SetName("PagesForm");
  form->SetBounds(0, 0, 760, 460);
  form->SetCaption("Pages, bars and screens");
  auto* pages = new TQXMultiPage(form);
  pages->SetName("Pages");
  pages->SetParent(form);
  pages->SetBounds(8, 8, 330, 200);
  // Emptied first, so that the three names take indexes 0 to 2 and page 1 is "Orders".
  pages->Pages()->Clear();
  for (const char* t : {"Customer", "Orders", "Notes"}) pages->Pages()->Add(t);
  pages->SetPageIndex(1);
  auto* ok = new TButton(form);
  ok->SetName("OnOrders");
  ok->SetCaption("Orders page");
  // The form owns the button, but its parent is the page, so it belongs to what that page shows.
  ok->SetParent(pages->GetPage(1));
  ok->SetBounds(20, 20, 100, 25);
  auto* up = new TQXMultiPage(form);
  up->SetName("Upper");
  up->SetParent(form);
  up->SetBounds(8, 220, 330, 120);
  up->SetStyle(spUp);
  up->SetTabSetShape(shRectangle);
  up->SetBorder(bdNormal);
  up->Pages()->Add("Second");

  auto* bar = new TQXActiveBar(form);
  bar->SetName("Bar");
  bar->SetParent(form);
  bar->SetBounds(350, 8, 150, 330);
  // The number of leading tabs gives the level: none for a group, one for an item, two for the
  // image index of the item above, with -1 for no image. "Reports" is a group without items.
  bar->SetString("Sales\n\tOrders\n\t\t-1\n\tInvoices\n\t\t-1\nStock\n\tParts\n\t\t-1\nReports\n");
  bar->SetActiveID(0);

  auto* screen = new TQXScreenPanel(form);
  screen->SetName("Screen");
  screen->SetParent(form);
  screen->SetBounds(512, 8, 230, 185);
  screen->SetCols(2);
  for (int i = 0; i < 9; ++i) {
    auto* e = new TEdit(form);
    e->SetName("Edit" + std::to_string(i));
    e->SetText("Field " + std::to_string(i));
    // The tops run from 0 to 240, so the last fields start below the 185 high panel until
    // ReArrange places them in two columns.
    e->SetBounds(0, 30 * i, 90, 21);
    e->SetParent(screen);
  }
  // The panel registers what was put on it through its own messages.
  Application->ProcessMessages();
  Application->ProcessMessages();
  screen->ReArrange();

  auto* chooser = new TQXFileSel(form);
  chooser->SetName("Chooser");
  chooser->SetParent(form);
  chooser->SetVisible(true);
  chooser->SetBounds(350, 345, 400, 110);

  TMemoryStream out;
  WriteComponentToStream(&out, form);
  // The size is passed along because the binary image may hold zero bytes, which would end a plain
  // C string early.
  const std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())));
  form->Free();
  for (const char* line : {"object Pages: TQXMultiPage", "object TXPage", "Caption = 'Notes'", "PageIndex = 1",
                           "object Bar: TQXActiveBar", "Items = {", "object Screen: TQXScreenPanel", "Cols = 2"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  const std::string dfm = testing::TempDir() + "qxforms_pages" + std::to_string(getpid()) + ".dfm";
  // The unnamed stream is closed at the end of this statement, so the whole text is on disk before
  // formview starts.
  std::ofstream(dfm, std::ios::binary) << text;
  const std::string png = qx::test::PicturePath("forms_pages.png");
  const std::string listingFile = dfm + ".txt";
  // Both output streams go to the listing, so an error message of formview is there to print when
  // the next check fails.
  std::string cmd = std::string(QX_BIN_DIR) + "/formview " + dfm + " --png " + png + " > " + listingFile + " 2>&1";
  // Leaves the test on failure, before the removals at the end, so the form text and listing stay
  // on disk to look at.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(listingFile);
  const std::string listing = ReadFile(listingFile);
  for (const char* shown : {"TQXMultiPage Pages", "TXPage", "TButton OnOrders", "TQXActiveBar Bar", "TActiveItem",
                            "TQXScreenPanel Screen", "TQXFileSel Chooser"})
    EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;
  // A picture that is absent or cannot be decoded loads as a null image.
  QImage img(QString::fromStdString(png));
  EXPECT_FALSE(img.isNull());
  std::remove(dfm.c_str());
  std::remove(listingFile.c_str());
}

} // namespace
