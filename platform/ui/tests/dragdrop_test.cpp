// Drag and drop between controls: the automatic start after the threshold, the
// target under the mouse asked on enter, move and leave, the drop only on a
// target that accepts, the source told how it ended, Escape and vanishing targets.
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {

// A graphic control the user can pick up.
class TChip : public TGraphicControl {
 public:
  explicit TChip(TComponent* o) : TGraphicControl(o) {}
};

struct TDragLog : TObject {
  std::vector<std::string> lines;
  int acceptBelowX = 1000; // the target accepts left of this x
  static std::string Name(TObject* o) {
    if (o && o->Is<TDragObject>()) return "object";
    auto* c = dynamic_cast<TComponent*>(o);
    return c ? c->Name() : "nil";
  }
  void Over(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    static const char* states[] = {"enter", "leave", "move"};
    Accept = X < acceptBelowX;
    lines.push_back(std::string(states[State]) + " " + Name(Sender) + " " + std::to_string(X) + "," +
                    std::to_string(Y) + " from " + Name(Source));
    if (freeOnEnter && State == dsDragEnter) object.reset();
  }
  // The source's start: hands out object (nil: none), or raises with failStart.
  std::unique_ptr<TDragObject> object;
  bool failStart = false, freeOnEnter = false; // freeOnEnter: the object goes when a target is entered
  void Start(TObject* Sender, TDragObject*& DragObject) {
    lines.push_back("start " + Name(Sender));
    if (failStart) throw Exception("no drag");
    DragObject = object.get();
  }
  void Drop(TObject* Sender, TObject* Source, int X, int Y) {
    lines.push_back("drop " + Name(Sender) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  void End(TObject* Sender, TObject* Target, int X, int Y) {
    lines.push_back("end " + Name(Sender) + " on " + Name(Target) + " " + std::to_string(X) + "," + std::to_string(Y));
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct DragFixture {
  TFormFixture f;
  TDragLog log;
  TChip* chip;
  TWinControl* box;
  DragFixture() {
    chip = new TChip(f.form);
    chip->SetName("Chip");
    chip->SetBounds(10, 10, 40, 40);
    chip->SetParent(f.form);
    chip->SetDragMode(dmAutomatic);
    chip->OnEndDrag = TEndDragEvent::Bind<&TDragLog::End>(&log);
    box = MakeBox(f.form, f.form, "Box", 200, 100);
    box->SetBounds(200, 100, 60, 30);
    box->OnDragOver = TDragOverEvent::Bind<&TDragLog::Over>(&log);
    box->OnDragDrop = TDragDropEvent::Bind<&TDragLog::Drop>(&log);
    f.form->Show();
    Application->ProcessMessages();
  }
  // Mouse messages as the form's window receives them (client coordinates of the form).
  void Mouse(UINT msg, int x, int y) {
    TMessage m{msg, msg == WM_LBUTTONUP ? 0u : WPARAM(MK_LBUTTON), MAKELPARAM(x, y), 0};
    f.form->DeliverMessage(m);
  }
};

TEST(DragDrop, AutomaticDragDropsOnlyOnAnAcceptingTarget) {
  DragFixture d;
  int clicks = 0;
  d.chip->OnClick = OnNotify([&](TObject*) { ++clicks; });
  d.log.acceptBelowX = 25;

  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  EXPECT_TRUE(d.chip->Dragging());
  EXPECT_EQ(DragControl(), d.chip);
  d.Mouse(WM_MOUSEMOVE, 23, 22); // under the threshold: nothing asked yet
  EXPECT_TRUE(d.log.lines.empty());
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  d.Mouse(WM_MOUSEMOVE, 240, 105);
  d.Mouse(WM_LBUTTONUP, 240, 105); // over the box, which refuses there
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"enter Box 10,5 from Chip", "move Box 40,5 from Chip",
                                                    "leave Box 40,5 from Chip", "end Chip on nil 0,0"}));
  EXPECT_FALSE(d.chip->Dragging());
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_EQ(clicks, 0) << "a control that drags does not click";

  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_MOUSEMOVE, 100, 100); // over the form, which takes no drops
  d.Mouse(WM_MOUSEMOVE, 205, 108);
  d.Mouse(WM_LBUTTONUP, 206, 109);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"enter Box 5,8 from Chip", "move Box 6,9 from Chip", "drop Box 6,9",
                                                    "end Chip on Box 6,9"}));

  // Pressed and released without moving: no drag happened, nobody is asked.
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_LBUTTONUP, 20, 20);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"end Chip on nil 0,0"}));
}

TEST(DragDrop, EscapeCancelsAndManualControlsWaitForBeginDrag) {
  DragFixture d;
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  d.box->Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(d.chip->Dragging());
  d.Mouse(WM_LBUTTONUP, 210, 105); // after the cancel an ordinary release
  EXPECT_EQ(d.log.Take(),
            (std::vector<std::string>{"enter Box 10,5 from Chip", "leave Box 10,5 from Chip", "end Chip on nil 0,0"}));

  // A manual control is pressed like any other; BeginDrag(true) starts at once where the mouse is.
  d.chip->SetDragMode(dmManual);
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  EXPECT_FALSE(d.chip->Dragging());
  d.Mouse(WM_LBUTTONUP, 20, 20);
  d.Mouse(WM_MOUSEMOVE, 215, 110);
  d.chip->BeginDrag(true);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"enter Box 15,10 from Chip"}));
  d.chip->EndDrag(true);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"drop Box 15,10", "end Chip on Box 15,10"}));
}

// What the source's OnStartDrag hands out is the targets' Source; the drag keeps it up to
// date and never frees it, forgets it once its maker frees it, and a start that fails is no
// drag at all.
TEST(DragDrop, TheStartsDragObjectIsTheTargetsSource) {
  DragFixture d;
  d.chip->OnStartDrag = TStartDragEvent::Bind<&TDragLog::Start>(&d.log);
  d.log.object = std::make_unique<TDragObject>();
  TDragObject* object = d.log.object.get();
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_MOUSEMOVE, -50, -50);
  d.Mouse(WM_MOUSEMOVE, -48, -50); // over no control at all
  EXPECT_EQ(object->DragPos(), d.f.form->ClientToScreen(Point(-48, -50)));
  EXPECT_EQ(object->DragTarget(), nullptr);
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  EXPECT_EQ(object->DragTarget(), d.box);
  d.Mouse(WM_LBUTTONUP, 215, 108);
  EXPECT_EQ(d.log.Take(),
            (std::vector<std::string>{"start Chip", "enter Box 10,5 from object", "move Box 15,8 from object",
                                      "drop Box 15,8", "end Chip on Box 15,8"}));
  EXPECT_EQ(object->DragPos(), d.f.form->ClientToScreen(Point(215, 108)));

  // Freed by its maker while the drag runs, the control is the Source again.
  d.log.freeOnEnter = true;
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  EXPECT_EQ(d.log.object, nullptr);
  d.Mouse(WM_MOUSEMOVE, 212, 105);
  d.Mouse(WM_LBUTTONUP, 212, 105);
  EXPECT_EQ(d.log.Take(),
            (std::vector<std::string>{"start Chip", "enter Box 10,5 from object", "move Box 12,5 from Chip",
                                      "drop Box 12,5", "end Chip on Box 12,5"}));

  // A start that raises leaves no drag behind: no capture, nobody asked, no end.
  d.log.failStart = true;
  d.chip->SetDragMode(dmManual);
  EXPECT_THROW(d.chip->BeginDrag(false), Exception);
  EXPECT_FALSE(d.chip->Dragging());
  EXPECT_EQ(DragControl(), nullptr);
  EXPECT_EQ(GetCaptureControl(), nullptr);
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"start Chip"}));
}

TEST(DragDrop, ATargetFreedDuringTheDragIsForgotten) {
  DragFixture d;
  d.Mouse(WM_LBUTTONDOWN, 20, 20);
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  d.box->Free();
  d.Mouse(WM_LBUTTONUP, 210, 105);
  EXPECT_EQ(d.log.Take(), (std::vector<std::string>{"enter Box 10,5 from Chip", "end Chip on nil 0,0"}));
  EXPECT_EQ(FindDragTarget(d.chip->ClientToScreen(Point(5, 5))), d.chip);
  EXPECT_EQ(FindDragTarget(d.f.form->ClientToScreen(Point(-50, -50))), nullptr);
}

// A list box that drags by itself selects the pressed item before the drag begins, so the
// drop sees what was pressed; a press on an item of a multiple selection drags them all, and
// Ctrl adds an item without dragging.
TEST(DragDrop, AListBoxSelectsThePressedItemBeforeItsAutomaticDrag) {
  DragFixture d;
  auto* list = new TListBox(d.f.form);
  list->SetName("Fields");
  list->SetParent(d.f.form);
  list->SetBounds(10, 60, 100, 80);
  list->SetMultiSelect(true);
  list->SetDragMode(dmAutomatic);
  for (const char* f : {"CUSTNO", "NAME", "CITY"}) list->Items()->Add(f);
  Application->ProcessMessages();
  auto Selection = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < list->Items()->Count(); ++i)
      if (list->Selected(i)) out.push_back(list->Items()->Strings(i));
    return out;
  };
  // Presses reach the list box's own window (list coordinates); the drag then takes the mouse.
  auto Row = [&](int i) { return list->ItemRect(i).Top + 2; };
  auto Press = [&](int y, WPARAM keys) {
    TMessage m{WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(10, y), 0};
    list->DeliverMessage(m);
  };

  Press(Row(1), 0);
  EXPECT_TRUE(list->Selected(1)) << "the pressed item is selected";
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Dragging());
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  d.Mouse(WM_LBUTTONUP, 210, 105);
  EXPECT_EQ(d.log.Take().back(), "drop Box 10,5");
  EXPECT_EQ(Selection(), (std::vector<std::string>{"NAME"}));

  // Ctrl adds CITY without a drag; a press on NAME then drags both.
  Press(Row(2), MK_CONTROL);
  TMessage up{WM_LBUTTONUP, 0, MAKELPARAM(10, Row(2)), 0};
  list->DeliverMessage(up);
  EXPECT_FALSE(list->Dragging());
  EXPECT_EQ(list->SelCount(), 2);
  Press(Row(1), 0);
  EXPECT_TRUE(list->Dragging());
  d.Mouse(WM_MOUSEMOVE, 210, 105);
  d.Mouse(WM_LBUTTONUP, 210, 105);
  EXPECT_EQ(d.log.Take().back(), "drop Box 10,5");
  EXPECT_EQ(Selection(), (std::vector<std::string>{"NAME", "CITY"}));
}

} // namespace
