// A form image holding labels, shapes, bevels, speed buttons and panels: read,
// written back, and shown by the formview harness.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "forms/qxbevel.h"
#include "forms/qxlabel.h"
#include "forms/qxpanel.h"
#include "forms/qxshape.h"
#include "forms/qxspdbtn.h"
#include "qx/testsupport.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/forms.h"

using namespace qxforms;

namespace {

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened gives an empty
// string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Built from the source folder, so the tests do not depend on the directory they are started in.
const std::string kImage = std::string(QX_TEST_SOURCE_DIR) + "/tests/data/panels.dfm";

// The image read into a plain form.
TForm* ReadImage(const std::string& text) {
  // The text is first turned into the binary form that the component reader takes. The caller
  // frees the returned form.
  TStringStream source(text), image;
  ObjectTextToBinary(&source, &image);
  TForm* form = new TForm(Application, 0);
  // The conversion leaves the stream behind its last byte, so it has to be rewound before reading.
  image.SetPosition(0);
  ReadComponentRes(&image, form);
  return form;
}

// Gives null both for an unknown name and for a control of another class. The expectation records
// the failure but does not stop the test, so callers that must not go on with null assert on the
// result.
template <class T>
T* Find(TForm* form, const std::string& name) {
  auto* c = dynamic_cast<T*>(form->FindComponent(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

TEST(PanelsImage, ControlsStreamThroughTheFormImage) {
  TForm* form = ReadImage(ReadFile(kImage));
  auto* title = Find<TQXLabel>(form, "Title");
  auto* side = Find<TQXLabel>(form, "Side");
  auto* circle = Find<TQXShape>(form, "Circle");
  // Stops here if a control is missing, since the lines below use the pointers.
  ASSERT_TRUE(title && side && circle);
  EXPECT_EQ(title->Border(), bdLowered);
  EXPECT_TRUE(title->Shadow());
  EXPECT_EQ(title->Caption(), "Customer orders");
  EXPECT_EQ(side->Direction(), ldVertical);
  EXPECT_EQ(side->Border(), bdFrame);
  EXPECT_EQ(circle->Shape(), stCircle);
  EXPECT_EQ(circle->FillColor(), clYellow);
  EXPECT_EQ(circle->FrameColor(), clNavy);
  auto* frame = Find<TQXBevel>(form, "Frame");
  auto* save = Find<TQXSpeedButton>(form, "Save");
  ASSERT_TRUE(frame && save);
  EXPECT_EQ(frame->Shape(), bsFrame);
  EXPECT_EQ(frame->Style(), bsRaised);
  EXPECT_EQ(save->Warning(), "Nothing to save");
  auto* address = Find<TQXPanel>(form, "Address");
  ASSERT_TRUE(address);
  EXPECT_EQ(address->CapAlign(), caTopLeft);
  EXPECT_EQ(address->ModalFormCaption(), "Choose the address");
  // The form finds the label by name although the label sits inside the panel: lookup goes by
  // owner, placement by parent.
  EXPECT_EQ(Find<TQXLabel>(form, "Street")->Parent(), address);
  EXPECT_EQ(Find<TQXPanel>(form, "Centred")->CapAlign(), caCenter);
  // Set after reading, so that the copy made further down can only have these values from the
  // written text.
  save->When()->SetSource("LEN(TRIM(cName)) > 0");
  save->SetQXShortCut(ShortCut('S', {ssCtrl}));

  // Written back: the properties without a declared default are always there, the others only when changed.
  title->Exp()->SetSource("'Orders: ' + LTRIM(STR(3))");
  TMemoryStream out;
  WriteComponentToStream(&out, form);
  // The size goes along, as the binary image may hold zero bytes.
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())));
  for (const char* line :
       {"Shadow = False", "ShadowSize = 3", "Direction = ldVertical", "BorderWidth = 1",
        "Exp.Source = ", "style = bsSolid", "when.Source = ", "QXShortCut = ", "Style = bsRaised",
        "CapAlign = caCenter", "CapInner = False", "Visible = True", "FrameColor = clNavy", "Shape = stCircle"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  for (const char* absent : {"Moveable", "AutoSize", "FullWidth"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent << " is at its default";

  // The text is a string of its own, so the first form can go before the copy is read from it.
  form->Free();
  TForm* copy = ReadImage(text);
  // The quotes inside the expression must survive being written as a quoted string in the form
  // text and read back.
  EXPECT_EQ(Find<TQXLabel>(copy, "Title")->Exp()->GetSource(), "'Orders: ' + LTRIM(STR(3))");
  EXPECT_EQ(Find<TQXSpeedButton>(copy, "Save")->When()->GetSource(), "LEN(TRIM(cName)) > 0");
  EXPECT_EQ(Find<TQXSpeedButton>(copy, "Save")->QXShortCut(), ShortCut('S', {ssCtrl}));
  copy->Free();
}

// formview reads the image, shows it and writes build/test-pictures/forms_panels.png to look at.
TEST(PanelsImage, FormviewShowsEachControl) {
  const std::string out = qx::test::PicturePath("forms_panels.png");
  // The process id in the name keeps test programs running at the same time from sharing a
  // listing.
  const std::string listingFile = testing::TempDir() + "qxforms_panels" + std::to_string(getpid()) + ".txt";
  // Shows the image file itself and not the text written by the other test, so each of the two can
  // run alone. Error output joins the listing.
  std::string cmd = std::string(QX_BIN_DIR) + "/formview " + kImage + " --png " + out + " > " + listingFile + " 2>&1";
  // A failure ends the test before the listing is removed, and prints it as well.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadFile(listingFile);
  // Loading the picture shows that formview wrote one that can be decoded; a null image means it
  // did not.
  QImage img(QString::fromStdString(out));
  ASSERT_FALSE(img.isNull());
  std::string listing = ReadFile(listingFile);
  for (const char* shown : {"TQXLabel Title", "TQXLabel Side", "TQXShape Circle", "TQXBevel Frame",
                            "TQXSpeedButton Save", "TQXPanel Address", "TQXLabel Street", "TQXPanel Centred"})
    EXPECT_NE(listing.find(shown), std::string::npos) << shown << "\n" << listing;
  std::remove(listingFile.c_str());
}

} // namespace
