// A form with the family's tree view, read from form text, in a real window used
// with the mouse and keys as a person does: a click on a node's button opens it,
// a click on a label selects the node, F2 renames it, the arrow keys move on; the
// mouse resting on a cut label shows its tip, and a node dragged shows its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QToolTip>

#include "controls/qxtreeview.h"
#include "controlstest.h"
#include "forms/qxforms.h"
#include "forms/qximagelist.h"
#include "ui/mousepos.h"
#include "qx/xsession.h"
#include "windowtest.h"

using namespace qxcontrols;
using qx::test::XSession;

namespace {

using windowtest::Until;

struct TreeEvents : TObject {
  std::vector<std::string> log;
  void Expanded(TObject*, TTreeNode* N) { log.push_back("expanded " + N->Text()); }
  void Change(TObject*, TTreeNode* N) { log.push_back("change " + (N ? N->Text() : std::string("nil"))); }
  void Edited(TObject*, TTreeNode* N, std::string& S) { log.push_back("edited " + N->Text() + " -> " + S); }
  void Over(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = true; }
  void Drop(TObject* Sender, TObject*, int X, int Y) {
    auto* tv = static_cast<TQXTreeView*>(Sender);
    log.push_back("drop " + tv->DragNode()->Text() + " on " + tv->GetNodeAt(X, Y)->Text());
  }
};

// The application's windows painted and on the display before a screenshot is taken (the
// tip and the drag picture are painted only when the application handles their exposure).
void PaintWindowsNow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
  QGuiApplication::sync();
}

// The picture a drag shows beside the cursor: a visible frameless label of the application.
QLabel* DragPicture() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<QLabel*>(w);
        l && l->isVisible() && (l->windowFlags() & Qt::ToolTip) == Qt::ToolTip && !l->pixmap().isNull())
      return l;
  return nullptr;
}

TEST(TreeViewWindow, ExpandsSelectsAndRenamesAsAPersonDoes) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  // The nodes come from a stored form.
  std::string text;
  {
    auto* designed = new TForm(nullptr, 0);
    auto* tv = new TQXTreeView(designed);
    tv->SetName("Tree1");
    tv->SetParent(designed);
    tv->SetBounds(10, 10, 300, 200);
    tv->SetString("Customers\n\tNorth\n\tSouth\nOrders\n\tOpen\n", 0, 0, -1);
    text = controlstest::FormText(designed);
    designed->Free();
  }
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  controlstest::ReadFormText(text, form);
  form->SetCaption("Tree view window");
  form->SetBounds(40, 40, 340, 260);
  auto* tv = dynamic_cast<TQXTreeView*>(form->FindComponent("Tree1"));
  ASSERT_TRUE(tv) << text;
  ASSERT_EQ(tv->ItemCount(), 5);
  tv->FullCollapse(); // read as the designer reads it, which opens every node
  TreeEvents ev;
  tv->OnExpanded = TTVExpandedEvent::Bind<&TreeEvents::Expanded>(&ev);
  tv->OnChange = TTVChangedEvent::Bind<&TreeEvents::Change>(&ev);
  tv->OnEdited = TTVEditedEvent::Bind<&TreeEvents::Edited>(&ev);
  form->Show();
  const std::string win = x.WaitForWindow("^Tree view window$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));

  auto clickAt = [&](TPoint clientOfView) {
    windowtest::MoveMouseTo(x, win, form, tv, clientOfView);
    x.Xdo({"click", "1"});
  };
  TTreeNode* customers = tv->FindNode("customers");
  TTreeNode* north = tv->FindNode("North");
  ASSERT_FALSE(north->IsVisible());
  // The button of "Customers".
  TRect row = customers->DisplayRect(false);
  clickAt(Point(4 + 4, (row.Top + row.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return customers->Expanded(); })) << "the button click did not open Customers";
  ASSERT_TRUE(north->IsVisible());
  // The label of "North".
  TRect label = north->DisplayRect(true);
  clickAt(Point(label.Left + 6, (label.Top + label.Bottom) / 2));
  ASSERT_TRUE(Until([&] { return tv->Selected() == north; })) << "the click did not select North";
  EXPECT_EQ(form->ActiveControl(), tv);
  // F2 renames it; the new text is typed and confirmed with Return.
  x.Xdo({"key", "F2"});
  ASSERT_TRUE(Until([&] { return tv->IsEditing(); })) << "F2 opened no edit box";
  x.Xdo({"type", "--delay", "20", "Northwest"});
  x.Xdo({"key", "Return"});
  ASSERT_TRUE(Until([&] { return !tv->IsEditing(); }));
  EXPECT_EQ(north->Text(), "Northwest");
  // Down moves to South; Right on "Orders" opens it.
  x.Xdo({"key", "Down"});
  ASSERT_TRUE(Until([&] { return tv->Selected() && tv->Selected()->Text() == "South"; }))
      << (form->ActiveControl() ? form->ActiveControl()->ClassName() : std::string("none")) << " "
      << (tv->Selected() ? tv->Selected()->Text() : std::string("nil"));
  x.Xdo({"key", "Down"});
  x.Xdo({"key", "Right"});
  ASSERT_TRUE(Until([&] { return tv->FindNode("Orders")->Expanded(); }));
  EXPECT_EQ(ev.log, (std::vector<std::string>{"expanded Customers", "change Customers", "change North",
                                              "edited North -> Northwest", "change South", "change Orders",
                                              "expanded Orders"}));
  EXPECT_EQ(tv->ReadString(), "Customers\r\n\tNorthwest\r\n\tSouth\r\nOrders\r\n\tOpen\r\n");
  form->Repaint();
  Application->ProcessMessages();
  x.Screenshot("controls_treeview_used.png");
  form->Free();
}

TEST(TreeViewWindow, CutLabelsShowTipsAndDraggedNodesTheirPicture) {
  XSession x;
  QX_REQUIRE_XSESSION(x);
  InitApplication();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetCaption("Tree view tips");
  form->SetBounds(40, 40, 260, 240);
  auto* tv = new TQXTreeView(form);
  tv->SetName("Tree1");
  tv->SetParent(form);
  tv->SetBounds(10, 10, 150, 180);
  const std::string longCaption = "Orders of the northern region, first quarter";
  tv->SetString("Customers\n" + longCaption + "\nSuppliers\n", 0, 0, -1);
  // Pictures: a grey square each, the first overlay a red corner mark.
  auto* images = new qxforms::TQXImageList(form);
  TBitmap square(16, 16);
  square.Canvas()->Brush().SetColor(clGray);
  square.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(&square, nullptr);
  TBitmap corner(16, 16);
  corner.Canvas()->Brush().SetColor(clFuchsia);
  corner.Canvas()->FillRect(Rect(0, 0, 16, 16));
  corner.Canvas()->Brush().SetColor(clRed);
  corner.Canvas()->FillRect(Rect(0, 9, 7, 16));
  ASSERT_TRUE(images->Overlay(images->AddMasked(&corner, clFuchsia), 0));
  tv->SetImages(images);
  TTreeNode* customers = tv->FindNode("Customers");
  TTreeNode* orders = tv->FindNode(longCaption);
  TTreeNode* suppliers = tv->FindNode("Suppliers");
  ASSERT_TRUE(customers && orders && suppliers);
  customers->OverlayIndex = 0;
  tv->SetDragMode(dmAutomatic);
  TreeEvents ev;
  tv->OnDragOver = TDragOverEvent::Bind<&TreeEvents::Over>(&ev);
  tv->OnDragDrop = TDragDropEvent::Bind<&TreeEvents::Drop>(&ev);
  form->Show();
  const std::string win = x.WaitForWindow("^Tree view tips$");
  ASSERT_FALSE(win.empty());
  ASSERT_TRUE(Until([&] { return form->Active(); }));

  auto moveTo = [&](TTreeNode* N, int Dx) {
    const TRect label = N->DisplayRect(true);
    windowtest::MoveMouseTo(x, win, form, tv, Point(label.Left + Dx, (label.Top + label.Bottom) / 2));
  };
  // Resting on the cut label: its tip with the whole caption; on a whole label: none.
  ASSERT_GT(orders->DisplayRect(true).Right, tv->ClientWidth()) << "the caption must be cut";
  moveTo(orders, 8);
  ASSERT_TRUE(Until([&] { return QToolTip::isVisible(); })) << "no tip over the cut label";
  EXPECT_EQ(QToolTip::text().toStdString(), longCaption);
  PaintWindowsNow();
  x.Screenshot("controls_treeview_tip.png");
  moveTo(suppliers, 8);
  ASSERT_TRUE(Until([&] { return !QToolTip::isVisible(); })) << "the tip stayed over a whole label";

  // Pressed on Customers and moved onto Suppliers: the row's picture follows the cursor.
  moveTo(customers, 4);
  x.Xdo({"mousedown", "1"});
  ASSERT_TRUE(Until([&] { return tv->Dragging(); })) << "the press began no drag";
  moveTo(orders, 6);
  moveTo(suppliers, 5);
  ASSERT_TRUE(Until([&] { return DragPicture() && suppliers->DropTarget(); })) << "no drag picture shown";
  const QLabel* picture = DragPicture();
  TCustomImageList* dragImages = tv->GetDragImages();
  ASSERT_NE(dragImages, nullptr);
  EXPECT_EQ(picture->pixmap().width(), dragImages->Width());
  EXPECT_EQ(picture->pixmap().height(), dragImages->Height());
  // Held at (2, 2) of the picture: its corner sits just above and left of the cursor.
  const TPoint cursor = GetCursorPos();
  EXPECT_NEAR(picture->x(), cursor.X - 2, 3);
  EXPECT_NEAR(picture->y(), cursor.Y - 2, 3);
  // The picture is the row's: the grey square with the red overlay mark, then the label.
  const QImage pic = picture->pixmap().toImage();
  const int top = (pic.height() - 16) / 2;
  EXPECT_EQ(QColor(pic.pixel(3, top + 13)), QColor(Qt::red));
  EXPECT_EQ(QColor(pic.pixel(12, top + 3)), QColor(128, 128, 128));
  PaintWindowsNow();
  x.Screenshot("controls_treeview_drag.png");
  x.Xdo({"mouseup", "1"});
  ASSERT_TRUE(Until([&] { return !tv->Dragging(); }));
  ASSERT_TRUE(Until([&] { return DragPicture() == nullptr; })) << "the drag picture stayed";
  EXPECT_EQ(ev.log, (std::vector<std::string>{"drop Customers on Suppliers"}));
  form->Free();
}

} // namespace
