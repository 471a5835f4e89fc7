// Copy, cut and paste through the component clipboard, its carrier on the
// system clipboard, paste targets, the signed origin and the classes a paste
// may make.
#include <gtest/gtest.h>

#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "kit/rtdesign.h"
#include "kit/vclipbrd.h"

using namespace qxkit;

namespace {

struct TErrorLog : TObject {
  void Record(TObject*, Exception* E) { Messages.push_back(E->Message); }
  std::vector<std::string> Messages;
};

struct TExtraDesigner : TRTDesigner {
  void WriteComponentExtra(TComponent* C, TStream* S) override {
    std::string tag = "extra of " + C->Name();
    S->WriteBuffer(tag.data(), int32_t(tag.size()));
  }
  void ReadComponentExtra(TComponent* C, TStream* S) override {
    std::string data(size_t(S->Size()), '\0');
    if (!data.empty()) S->ReadBuffer(data.data(), int32_t(data.size()));
    Extras.push_back(C->Name() + ":" + data);
  }
  std::vector<std::string> Extras;
};

class ComponentClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TForm(Application, 0);
    form->SetName("Form1");
    form->SetBounds(100, 100, 408, 331);
    panel = Make<TPanel>("Panel1", form, 200, 40, 160, 120);
    b1 = Make<TButton>("Button1", form, 17, 17, 75, 25);
    b2 = Make<TButton>("Button2", form, 17, 65, 75, 25);
    form->Show();
    d = new TExtraDesigner;
    d->SetForm(form);
    d->DesignOperations.Include(qxfw::doGroup);
    Application->OnException = TExceptionEvent::Bind<&TErrorLog::Record>(&errors);
  }
  void TearDown() override {
    Application->OnException = nullptr;
    SetCurrentKeyboardState({});
    d->Free();
    form->Free();
  }
  template <class T>
  T* Make(const std::string& name, TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
  }
  void Click(TControl* c, int x = 3, int y = 3, UINT keys = MK_LBUTTON) {
    c->Perform(WM_LBUTTONDOWN, keys, MAKELPARAM(x, y));
    c->Perform(WM_LBUTTONUP, keys & ~UINT(MK_LBUTTON), MAKELPARAM(x, y));
  }
  void Ctrl(char key) {
    SetCurrentKeyboardState({ssCtrl});
    form->Perform(WM_KEYDOWN, WPARAM(key), 0);
    SetCurrentKeyboardState({});
  }
  TControl* Find(const std::string& name) { return dynamic_cast<TControl*>(form->FindComponent(name)); }
  std::string Bounds(const std::string& name) {
    TControl* c = Find(name);
    if (!c) return "(none)";
    return std::to_string(c->Left()) + "," + std::to_string(c->Top()) + " in " + c->Parent()->Name();
  }

  TForm* form = nullptr;
  TPanel* panel = nullptr;
  TButton *b1 = nullptr, *b2 = nullptr;
  TExtraDesigner* d = nullptr;
  TErrorLog errors;
};

TEST_F(ComponentClipboardTest, CopyTwoPasteTwiceStepsTenPixelsWithFreshNamesAndTheirExtras) {
  Click(b1);
  Click(b2, 3, 3, MK_LBUTTON | MK_SHIFT);
  Ctrl('C');
  EXPECT_TRUE(Clipboard()->HasFormat(CF_COMPONENT));
  EXPECT_EQ(ComponentClipboard()->Count(), 0); // the content lives on the system clipboard only
  Ctrl('V');
  Ctrl('V');
  EXPECT_EQ(Bounds("Button0"), "27,27 in Form1");
  EXPECT_EQ(Bounds("Button3"), "27,75 in Form1");
  EXPECT_EQ(Bounds("Button4"), "37,37 in Form1");
  EXPECT_EQ(Bounds("Button5"), "37,85 in Form1");
  EXPECT_EQ(d->Extras, (std::vector<std::string>{"Button0:extra of Button1", "Button3:extra of Button2",
                                                 "Button4:extra of Button1", "Button5:extra of Button2"}));
  // The last paste is selected.
  std::vector<TControl*> sel;
  d->Group()->GetControls(sel);
  ASSERT_EQ(sel.size(), 2u);
  EXPECT_EQ(sel[0]->Name(), "Button4");
  EXPECT_TRUE(errors.Messages.empty());
}

TEST_F(ComponentClipboardTest, CutPastesAtTheLastPressAndPageControlsTakeThePaste) {
  Click(b1, 3, 3);
  Ctrl('X');
  EXPECT_EQ(Find("Button1"), nullptr);
  Ctrl('V');
  EXPECT_EQ(Bounds("Button1"), "20,20 in Form1"); // the free name is kept
  // With the panel current the pasted control goes into the panel; with a button, beside it.
  Click(b2);
  Ctrl('C');
  d->Group()->SelectOnly(panel);
  Ctrl('V');
  EXPECT_EQ(Find("Button0")->Parent(), panel);
  struct Case {
    TControl* Current;
    const char* ClassName;
    TWinControl* Target;
  } cases[] = {{b2, "TButton", form}, {panel, "TButton", panel}, {b2, "TQXField", b2}, {nullptr, "TButton", nullptr}};
  for (const Case& c : cases) EXPECT_EQ(TRTCustomDesigner::PasteTarget(c.Current, c.ClassName), c.Target);
}

TEST_F(ComponentClipboardTest, TheOriginTravelsSigned) {
  // A control left of and above its parent's client area.
  auto* inner = Make<TButton>("Inner1", panel, -20, -6, 60, 20);
  d->Group()->SelectOnly(inner);
  Ctrl('C');
  ComponentClipboard()->Load();
  EXPECT_EQ(ComponentClipboard()->OriginX, -20);
  EXPECT_EQ(ComponentClipboard()->OriginY, -6);
  Ctrl('V');
  // Ten pixels right and down of the copied control, in the same panel.
  EXPECT_EQ(Bounds("Button0"), "-10,4 in Panel1");
}

TEST_F(ComponentClipboardTest, PasteMakesOnlyClassesADesignedFormMayHold) {
  // A carrier whose items are a form and a button with a property the class lacks.
  auto* foreign = new TForm(Application, 0);
  foreign->SetName("Foreign");
  TQXclipBoard clip;
  clip.StartContent(foreign, nullptr);
  TStringStream text("object Button9: TButton\n  Left = 1\n  Top = 2\n  Width = 30\n  Height = 20\n  Bogus = 5\nend\n");
  TMemoryStream image;
  ObjectTextToBinary(&text, &image);
  auto* item = new TQXStream;
  item->WriteBuffer("TPF0", 4);
  item->WriteBuffer(static_cast<const char*>(image.Memory()) + 4, int32_t(image.Size() - 4));
  uint8_t end = 0;
  item->WriteBuffer(&end, 1);
  clip.Items.push_back(item);
  clip.Extras.push_back(new TMemoryStream);
  // And a broken one.
  auto* broken = new TQXStream;
  broken->WriteBuffer("TPF0\x07TButton\x05Bro", 17);
  clip.Items.push_back(broken);
  clip.Extras.push_back(new TMemoryStream);
  clip.OriginX = 1;
  clip.OriginY = 2;
  clip.Commit();
  foreign->Free();
  d->Group()->SelectOnly(b1);
  d->Anchor = form->ClientToScreen({100, 200});
  Ctrl('V');
  EXPECT_EQ(form->FindComponent("Foreign"), nullptr);
  ASSERT_GE(errors.Messages.size(), 2u);
  EXPECT_EQ(errors.Messages[0], "Class TForm not found");
  EXPECT_EQ(Bounds("Button9"), "100,200 in Form1"); // unknown property skipped
  EXPECT_EQ(Find("Bro"), nullptr);
  int buttons = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) buttons += form->Components(i)->ClassName() == "TButton";
  EXPECT_EQ(buttons, 3);
}

TEST_F(ComponentClipboardTest, ItemsAndCarrier) {
  TQXclipBoard clip;
  // Loading while the clipboard holds text leaves the items.
  clip.StartContent(b1, nullptr);
  Clipboard()->SetAsText("plain");
  clip.ReadPosition = 1;
  clip.Load();
  EXPECT_EQ(clip.Count(), 1);
  EXPECT_EQ(clip.ReadPosition, 0);
  EXPECT_EQ(clip.ClassNameAt(), "TButton");
  EXPECT_EQ(clip.ClassNameAt(5), "");
  // A pasted name that is free is kept, a taken one made unique; the read position moves on.
  auto* other = new TForm(Application, 0);
  TComponent* c = clip.ReadNext(other, other, nullptr);
  EXPECT_EQ(c->Name(), "Button1");
  EXPECT_EQ(clip.ClassNameAt(-1), "");
  TComponent* again = clip.ReadNext(other, other, nullptr);
  EXPECT_EQ(again->Name(), "Button0");
  other->Free();
  // A stream without the signature raises when asked for its class.
  auto* bad = new TQXStream;
  bad->WriteBuffer("XXXX", 4);
  clip.Items.push_back(bad);
  clip.Extras.push_back(new TMemoryStream);
  EXPECT_THROW(clip.ClassNameAt(1), EReadError);
}

} // namespace
