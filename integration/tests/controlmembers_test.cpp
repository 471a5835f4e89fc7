// The members of the common controls' units reached as the host's search finds
// them: the animation, the tool bar's buttons, the image list's bitmaps, the
// chart from a program, and the automation object's members run from a bound
// text while the object goes.
#include <gtest/gtest.h>

#include "controls/qxanimate.h"
#include "controls/qxchart.h"
#include "controls/qxoleobj.h"
#include "controls/qxtoolbar.h"
#include "forms/qximagelist.h"
#include "forms/qxforms.h"
#include "formstest.h"
#include "host/qxmacobj.h"
#include "membercall.h"
#include "qxfw/qxdialogs.h"
#include "qx/sessionbus.h"
#include "qx/testsupport.h"

using namespace qxcontrols;
using membercall::Member;

namespace {

TEST(AnimateMembers, TheLanguageCallsAndReadsIt) {
  const std::string clip = std::string(QX_SOURCE_DIR) + "/controls/tests/data/three_frames.avi";
  TQXAnimate a(nullptr);
  EXPECT_THROW(Member(&a, "Seek", {Variant(1)}), Exception) << "nothing open";
  a.SetFileName(clip);
  EXPECT_EQ(Member(&a, "FrameCount").AsInteger(), 3);
  EXPECT_EQ(Member(&a, "FrameWidth").AsInteger(), 8);
  Member(&a, "Play", {Variant(2), Variant(3), Variant(1)});
  EXPECT_TRUE(a.Active());
  EXPECT_EQ(a.CurrentFrame(), 1);
  Member(&a, "Stop");
  EXPECT_FALSE(a.Active());
  Member(&a, "Open", {}, true, Variant(false));
  EXPECT_FALSE(a.Open());
  EXPECT_TRUE(Member(&a, "ResName").AsString().empty());
  EXPECT_THROW(Member(&a, "ResName", {}, true, Variant(std::string("SEARCH"))), Exception);
  EXPECT_EQ(a.ResName(), "SEARCH");
  EXPECT_EQ(a.FileName(), "");
}

TEST(ToolBarMembers, ButtonCountButtonsAndRows) {
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetBounds(0, 0, 400, 300);
  auto* bar = new TQXToolBar(form);
  bar->SetParent(form);
  bar->SetAlign(alNone);
  bar->SetBounds(0, 0, 60, 60);
  auto add = [&](TToolButtonStyle Style) {
    auto* b = new TQXToolButton(form);
    b->SetStyle(Style);
    b->SetParent(bar);
    return b;
  };
  TQXToolButton* b1 = add(tbsButton);
  add(tbsButton);
  add(tbsSeparator)->SetWidth(8);
  add(tbsButton);
  EXPECT_EQ(Member(bar, "ButtonCount").AsInteger(), 4);
  EXPECT_EQ(Member(bar, "RowCount").AsInteger(), 2) << "the separator ends the first row";
  EXPECT_EQ(Member(bar, "Buttons", {Variant(0)}), qxhost::ObjectVariant(b1));
  EXPECT_THROW(Member(bar, "Buttons", {Variant(4)}), EListError);
  form->Free();
}

// The image list's bitmap entries take pictures holding bitmaps.
TEST(ImageListMembers, BitmapsGoInAndOutThroughPictures) {
  qxforms::TQXImageList list(nullptr);
  list.SetWidth(8);
  list.SetHeight(8);
  auto picture = [](TColor C) {
    auto* p = new TPicture;
    TBitmap* b = p->Bitmap();
    b->SetSize(8, 8);
    b->Canvas()->Brush().SetColor(C);
    b->Canvas()->FillRect(TRect(0, 0, 8, 8));
    return std::unique_ptr<TPicture>(p);
  };
  auto red = picture(clRed), blue = picture(clBlue), green = picture(clGreen);
  EXPECT_EQ(Member(&list, "Add", {qxhost::ObjectVariant(red.get()), qxhost::ObjectVariant(nullptr)}).AsInteger(), 0);
  EXPECT_EQ(Member(&list, "AddMasked", {qxhost::ObjectVariant(blue.get()), Variant(int(clWhite))}).AsInteger(), 1);
  Member(&list, "Insert", {Variant(0), qxhost::ObjectVariant(green.get()), qxhost::ObjectVariant(nullptr)});
  EXPECT_EQ(Member(&list, "Count").AsInteger(), 3);
  TPicture out;
  auto colourOf = [&](int Index) {
    Member(&list, "GetBitmap", {Variant(Index), qxhost::ObjectVariant(&out)});
    auto* b = dynamic_cast<TBitmap*>(out.GetGraphic());
    return b ? b->Canvas()->GetPixel(3, 3) : TColor(-1);
  };
  EXPECT_EQ(colourOf(0), clGreen);
  EXPECT_EQ(colourOf(1), clRed);
  EXPECT_EQ(out.GetWidth(), 8);
  Member(&list, "Replace", {Variant(1), qxhost::ObjectVariant(blue.get()), qxhost::ObjectVariant(nullptr)});
  EXPECT_EQ(colourOf(1), clBlue);
  // Another image list's images: appended, or copied in place of these.
  qxforms::TQXImageList other(nullptr);
  other.SetWidth(8);
  other.SetHeight(8);
  Member(&other, "AddImages", {qxhost::ObjectVariant(&list)});
  EXPECT_EQ(other.Count(), 3);
  Member(&other, "Assign", {qxhost::ObjectVariant(&list)});
  EXPECT_EQ(other.Count(), 3);
  // A picture without a bitmap, or an object of another class, is refused.
  TPicture empty;
  EXPECT_THROW(Member(&list, "Add", {qxhost::ObjectVariant(&empty), qxhost::ObjectVariant(nullptr)}), EInvalidCast);
  EXPECT_THROW(Member(&list, "Add", {qxhost::ObjectVariant(&other), qxhost::ObjectVariant(nullptr)}), EInvalidCast);
  EXPECT_THROW(Member(&list, "AddImages", {qxhost::ObjectVariant(red.get())}), EInvalidCast);
  EXPECT_EQ(list.Count(), 3);
}

// A program saves a chart as a picture (a JPEG by its extension in any case,
// else a bitmap) and refreshes it by either name.
TEST(ChartMembers, TheLanguageSavesAndRefreshesAChart) {
  formstest::RequireEngine();
  qx::test::ScratchDir dir("qxchartlang");
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Charts");
  form->SetBounds(0, 0, 640, 480);
  std::vector<std::string> shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& r) {
    shown.push_back(r.text);
    return qxfw::TDialogAnswer{};
  });
  formstest::Host().Printed.clear();
  auto* bar = new TQXBarChart(form);
  bar->SetName("Sales");
  bar->SetParent(form);
  bar->SetBounds(0, 0, 400, 300);
  TChartSeries* s = bar->CurrentSeriesObject();
  formstest::Host().Sources["CHARTS.PICTURES"] = "Sales.SaveToFile('" + (dir / "sales.JPEG") +
                                                 "')\nSales.SaveToFile('" + (dir / "sales.gif") +
                                                 "')\nSales.Refresh()\nSales.RefreshData()\n? 'saved'\nRETURN .T.";
  uint8_t type = 0;
  std::string result;
  qxhost::RunMacroText("PICTURES()", "Charts", form, type, result);
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_TRUE(shown.empty()) << shown[0];
  EXPECT_EQ(formstest::Host().Printed, (std::vector<std::string>{"saved"}));
  EXPECT_EQ(qx::test::ReadBytes(dir / "sales.JPEG").substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(qx::test::ReadBytes(dir / "sales.bmp").substr(0, 2), "BM");
  // Without a data set a refresh leaves the sample points.
  EXPECT_EQ(s->Count(), 12);
  form->Free();
  formstest::Host().Sources.clear();
  formstest::Host().Printed.clear();
}

std::string ServiceScript() { return std::string(QX_SOURCE_DIR) + "/platform/dispatch/tests/automation_service.py"; }

// The text sees Active False and the server's object still held (ExecFunc
// reaches it); the sub-object's own text ran before it.
TEST(OleObjectMembers, BeforeDestroyRunsAfterTheSubObjectsAndBeforeTheObjectGoes) {
  qx::test::PrivateSessionBus bus{ServiceScript(), qx::test::TreePath("qxtest-bus/session.conf")};
  ASSERT_FALSE(bus.Address().empty()) << bus.Log();
  InitApplication();
  formstest::RequireEngine();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Ole");
  formstest::Host().Sources["OLE.BYE"] = "? OLE1.Active, OLE1.ExecFunc('Add', 40, 2)\nRETURN .T.";
  formstest::Host().Sources["OLE.SUBBYE"] = "? 'sub'\nRETURN .T.";
  formstest::Host().Printed.clear();
  auto* ole = new TQXOleObject(form);
  ole->SetName("OLE1");
  ole->SetOLEName("org.qxtest.Sheet");
  auto* sub = new TQXOleObject(ole);
  sub->SetName("SUB1");
  sub->SetOLEName("org.qxtest.Another:/org/qxtest/Sheet");
  sub->BeforeDestroy()->SetSource("SUBBYE()");
  ole->BeforeDestroy()->SetSource("BYE()");
  ole->SetActive(true);
  sub->SetActive(true);
  ole->SetActive(false);
  EXPECT_EQ(ole->SubObjectCount(), 0);
  EXPECT_EQ(ole->ComponentCount(), 0) << "the sub-object was freed";
  EXPECT_EQ(formstest::Host().Printed, (std::vector<std::string>{"sub", "0 42"}));
  EXPECT_FALSE(ole->Dispatch());
  // Closing the owning form lets the object go and runs the text.
  formstest::Host().Printed.clear();
  ole->SetActive(true);
  form->Free();
  EXPECT_EQ(formstest::Host().Printed, (std::vector<std::string>{"0 42"}));
  formstest::Host().Sources.clear();
  formstest::Host().Printed.clear();
}

} // namespace
