// Inherited forms: writing only the differences from an ancestor, and building a form from the
// images of its class chain through the description providers.
#include <gtest/gtest.h>

#include "rtl/filer.h"
#include "stream_test_classes.h"

namespace {

// Nests Button1 and Edit1 inside Panel1 so that the tests cover changes below the first level. The
// text is read into a root that already exists, so the class on its first line need not match: the
// same text fills a TTestForm and a TTestChildForm.
const char* const AncestorText =
    "object MainForm: TTestForm\n"
    "  Caption = 'Base'\n"
    "  Width = 300\n"
    "  object Panel1: TTestControl\n"
    "    Align = taTop\n"
    "    object Button1: TTestControl\n"
    "      Caption = 'OK'\n"
    "      OnClick = FormClick\n"
    "    end\n"
    "    object Edit1: TTestControl\n"
    "      Caption = 'same'\n"
    "    end\n"
    "  end\n"
    "  object Timer1: TTestTimer\n"
    "    Interval = 100\n"
    "  end\n"
    "end\n";

// The descendant's own changes, made in code on a copy of the ancestor.
void ChangeAsDescendant(TTestForm* F) {
  // Width stays at 300 and Timer1 is left alone, so neither may show up in the difference image.
  F->FCaption = "Derived";
  auto* Button = static_cast<TTestControl*>(F->FindComponent("Button1"));
  Button->FCaption = "Save";
  // The handler is bound to F, the copy, because its method is written by name as seen from the
  // root being written.
  Button->FOnClick = TNotifyEvent::Bind<&TTestForm::OtherClick>(F);
  auto* Panel = static_cast<TTestControl*>(F->FindComponent("Panel1"));
  // F is the owner, so the label is found by F->FindComponent and freed with F; Panel1 is merely
  // its visual parent.
  auto* Label = new TTestControl(F);
  Label->SetName("Label1");
  Label->SetParentControl(Panel);
  Label->FCaption = "Added";
  // Position 0 puts the label ahead of Button1 and Edit1. The text keeps this place as "[0]",
  // without which a reader could not tell where a new child goes among inherited ones.
  Panel->SetChildOrder(Label, 0);
}

// Frees its component at the end of the scope. It must not be copied, since both copies would free
// the same component, and it must not hold null. Holders in one scope end in reverse order, so a
// descendant goes before its ancestor.
struct Owned {
  TComponent* P;
  explicit Owned(TComponent* Ptr) : P(Ptr) {}
  ~Owned() { P->Free(); }
};

} // namespace

TEST(StreamInherit, DescendentImageHoldsOnlyTheDifferences) {
  auto* Ancestor = new TTestForm(nullptr);
  Owned A(Ancestor);
  ReadText(AncestorText, Ancestor);
  auto* Desc = new TTestChildForm(nullptr);
  Owned D(Desc);
  ReadText(AncestorText, Desc);
  ChangeAsDescendant(Desc);

  // The second argument is the form to compare with. Edit1, Timer1, Width and Align equal their
  // counterparts there and drop out. Label1 has no counterpart, so it is written whole as
  // "object", even with its empty Columns.
  std::string Text = ImageText(Desc, Ancestor);
  EXPECT_EQ(Text,
            "inherited MainForm: TTestChildForm\r\n"
            "  Caption = 'Derived'\r\n"
            "  inherited Panel1: TTestControl\r\n"
            "    object Label1: TTestControl [0]\r\n"
            "      Caption = 'Added'\r\n"
            "      Columns = <>\r\n"
            "    end\r\n"
            "    inherited Button1: TTestControl\r\n"
            "      Caption = 'Save'\r\n"
            "      OnClick = OtherClick\r\n"
            "    end\r\n"
            "  end\r\n"
            "end\r\n");
  // Without the ancestor the whole form is written.
  std::string Whole = ImageText(Desc);
  // Searching backwards from position 0 can match at the very start alone, so this is a "starts
  // with" test.
  EXPECT_EQ(Whole.rfind("object MainForm: TTestChildForm", 0), 0u);
  EXPECT_NE(Whole.find("Interval = 100"), std::string::npos);
  EXPECT_NE(Whole.find("Caption = 'same'"), std::string::npos);
}

TEST(StreamInherit, FormsAreBuiltFromTheImagesOfTheirClassChain) {
  auto* Ancestor = new TTestForm(nullptr);
  Owned A(Ancestor);
  ReadText(AncestorText, Ancestor);
  auto* Desc = new TTestChildForm(nullptr);
  Owned D(Desc);
  ReadText(AncestorText, Desc);
  ChangeAsDescendant(Desc);
  // Images are looked up by class name. The base form's image is complete, while the descendant's
  // holds differences that make sense only on top of it.
  RegisterFormImage("TTestForm", ImageOf(Ancestor));
  // The descendant's image comes resource-wrapped, as from a form file.
  TMemoryStream Res;
  WriteDescendentRes(&Res, "TTestChildForm", Desc, Ancestor);
  std::string ResImage(static_cast<size_t>(Res.Size()), '\0');
  // Writing left the position at the end of the stream; without the rewind there would be nothing
  // to read.
  Res.SetPosition(0);
  Res.ReadBuffer(ResImage.data(), static_cast<int32_t>(ResImage.size()));
  RegisterFormImage("TTestChildForm", ResImage);

  // The log is shared, and the ReadText calls above have already written to it.
  LoadedLog().clear();
  auto* Built = new TTestChildForm(nullptr);
  Owned B(Built);
  // The base class's image is applied first, then the descendant's. TTestControl bounds the part
  // of the class chain that is searched for images.
  EXPECT_TRUE(InitInheritedComponent(Built, TTestControl::StaticClass()));
  // Both sides are written without an ancestor, so this compares the complete forms, not just the
  // differences.
  EXPECT_EQ(ImageText(Built), ImageText(Desc));
  auto* Panel = static_cast<TTestControl*>(Built->FindComponent("Panel1"));
  // Two inherited children plus Label1 make three. The check has to stop the test on failure
  // because the next line indexes the list.
  ASSERT_EQ(Panel->Controls().size(), 3u);
  EXPECT_EQ(Panel->Controls()[0]->Name(), "Label1");
  // Loaded once per component, after both images were read.
  std::vector<std::string> Log = LoadedLog();
  // Sorting leaves the order open but still shows a component loaded twice, as its name would
  // appear twice.
  std::sort(Log.begin(), Log.end());
  EXPECT_EQ(Log, (std::vector<std::string>{"Button1", "Edit1", "Label1", "MainForm", "Panel1", "Timer1"}));

  // A form of the base class reads only its own image.
  auto* Base = new TTestForm(nullptr);
  Owned C(Base);
  EXPECT_TRUE(InitInheritedComponent(Base, TTestControl::StaticClass()));
  // "Derived" here would mean that the descendant's image had been applied to the base class too.
  EXPECT_EQ(Base->FCaption, "Base");
  // The registered images outlive the test body, so they are taken out again. The removal also
  // sets up the last case: with no image for any class in the chain, the result is false.
  UnRegisterFormImage("TTestForm");
  UnRegisterFormImage("TTestChildForm");
  auto* None = new TTestForm(nullptr);
  Owned N(None);
  EXPECT_FALSE(InitInheritedComponent(None, TTestControl::StaticClass()));
}

TEST(StreamInherit, ProvidersAreAskedNewestFirstBeforeTheBuiltInImages) {
  auto Image = [](const char* Caption) {
    return qx::rtl::ObjectTextToBinary(std::string("object F: TTestForm\n  Caption = '") + Caption + "'\nend\n");
  };
  RegisterFormImage("TTestForm", Image("built-in"));
  // The providers below keep a reference to this list, so they must be removed before it goes out
  // of scope.
  std::vector<std::string> Asked;
  int First = InstallFormImageProvider([&](const std::string& Name, std::string& Img) {
    Asked.push_back("first:" + Name);
    // Returning false passes the question on to the next provider; returning true ends the search
    // with the image in Img.
    if (Name != "TTestForm") return false;
    Img = Image("first");
    return true;
  });
  int Second = InstallFormImageProvider([&](const std::string& Name, std::string& Img) {
    Asked.push_back("second:" + Name);
    return false;
  });
  // Builds a fresh form on each call. The caption is returned by value, so it is copied before
  // Owned frees the form.
  auto CaptionOf = [] {
    auto* F = new TTestForm(nullptr);
    Owned O(F);
    InitInheritedComponent(F, TTestControl::StaticClass());
    return F->FCaption;
  };
  EXPECT_EQ(CaptionOf(), "first");
  // The second provider declines, so the first is asked and answers; the built-in image is not
  // reached.
  EXPECT_EQ(Asked, (std::vector<std::string>{"second:TTestForm", "first:TTestForm"}));
  RemoveFormImageProvider(First);
  // Now the second provider is the only one left. It still declines, and the registered image
  // answers at last.
  EXPECT_EQ(CaptionOf(), "built-in");
  RemoveFormImageProvider(Second);
  UnRegisterFormImage("TTestForm");
  std::string Img;
  EXPECT_FALSE(FindFormImage("TTestForm", Img));
}

TEST(StreamInherit, AncestorNotFoundEventSuppliesTheComponent) {
  auto* F = new TTestForm(nullptr);
  Owned O(F);
  auto* Spare = new TTestControl(F);
  Spare->SetName("Spare");
  // Nothing on F is called Missing, so the "inherited" entry has no component to change until the
  // event hands over Spare. Leaving Comp unset would make this a reading error.
  ReadText("inherited F: TTestForm\n  inherited Missing: TTestControl\n    Caption = 'found'\n  end\nend\n", F,
           [&](TReader& R) {
             R.OnAncestorNotFound = [&](TReader*, const std::string& Name, TClass C, TComponent*& Comp) {
               if (Name == "Missing" && C == TTestControl::StaticClass()) Comp = Spare;
             };
           });
  EXPECT_EQ(Spare->FCaption, "found");
}

TEST(StreamInherit, FindAncestorEventSuppliesAncestorsWhileWriting) {
  auto* Ancestor = new TTestForm(nullptr);
  Owned A(Ancestor);
  ReadText(AncestorText, Ancestor);
  auto* F = new TTestForm(nullptr);
  Owned O(F);
  ReadText(AncestorText, F);
  // This is the only difference from Ancestor, so other values left out of the text are left out
  // because they are equal.
  static_cast<TTestControl*>(F->FindComponent("Edit1"))->FCaption = "changed";
  TMemoryStream M;
  {
    // The writer ends with this block, before the size of M is taken, so whatever it writes out on
    // destruction is counted.
    TWriter W(&M);
    // The root is written without an ancestor, so the pairs come from here by name. Names other
    // than these two keep Anc as it was.
    W.OnFindAncestor = [&](TWriter*, TComponent*, const std::string& Name, TComponent*& Anc, TComponent*&) {
      if (Name == "Panel1" || Name == "Edit1") Anc = Ancestor->FindComponent(Name);
    };
    W.WriteRootComponent(F);
  }
  std::string Bin(static_cast<size_t>(M.Size()), '\0');
  M.SetPosition(0);
  M.ReadBuffer(Bin.data(), static_cast<int32_t>(Bin.size()));
  std::string Text = qx::rtl::ObjectBinaryToText(Bin);
  // Panel1 and Edit1 are compared with the ancestors the event gives; Button1 (no root ancestor
  // to list the ancestor panel's children under) and Timer1 are written whole.
  EXPECT_NE(Text.find("  inherited Panel1: TTestControl\r\n    object Button1: TTestControl\r\n"
                      "      Caption = 'OK'"),
            std::string::npos)
      << Text;
  EXPECT_NE(Text.find("    inherited Edit1: TTestControl\r\n      Caption = 'changed'\r\n    end"), std::string::npos)
      << Text;
  // Panel1 has the same alignment as its ancestor, so the line must be missing although the root
  // itself is written whole.
  EXPECT_EQ(Text.find("Align = taTop"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Interval = 100"), std::string::npos) << Text;
}

TEST(StreamInherit, ConstructionReadsTheClassImageAndInlineFramesUseIt) {
  // The image must be registered before the frame is made, because creating it through the class
  // reference already reads it.
  RegisterFormImage("TTestFrame", qx::rtl::ObjectTextToBinary("object AddressFrame: TTestFrame\n"
                                                              "  Caption = 'frame'\n"
                                                              "  object Street: TTestControl\n"
                                                              "    Caption = 'street'\n"
                                                              "  end\n"
                                                              "end\n"));
  // Made through its class reference, the frame reads its own image.
  TObject* O = TTestFrame::StaticClass()->Create(nullptr);
  Owned Plain(static_cast<TComponent*>(O));
  auto* Frame = static_cast<TTestFrame*>(O);
  EXPECT_EQ(Frame->FCaption, "frame");
  ASSERT_NE(Frame->FindComponent("Street"), nullptr);

  // Placed inline on a form: the form's image changes the frame's inherited parts.
  auto* F = new TTestForm(nullptr);
  Owned Form(F);
  // Creating Frame1 brings in Caption and Street from the class image. The nested lines then set
  // Left and change the existing Street instead of adding a second one.
  ReadText(
      "object F: TTestForm\n"
      "  inline Frame1: TTestFrame\n"
      "    Left = 5\n"
      "    inherited Street: TTestControl\n"
      "      Caption = 'Main street'\n"
      "    end\n"
      "  end\n"
      "end\n",
      F);
  auto* Placed = dynamic_cast<TTestFrame*>(F->FindComponent("Frame1"));
  ASSERT_NE(Placed, nullptr);
  EXPECT_TRUE(Placed->ComponentState().Contains(csInline));
  EXPECT_EQ(Placed->FLeft, 5);
  // The form's text does not mention Caption, so this value can have come from the frame's own
  // image alone.
  EXPECT_EQ(Placed->FCaption, "frame");
  EXPECT_EQ(Placed->ParentControl(), F);
  // Street is looked up in the frame, not in the form: the frame owns it.
  auto* Street = static_cast<TTestControl*>(Placed->FindComponent("Street"));
  ASSERT_NE(Street, nullptr);
  EXPECT_EQ(Street->FCaption, "Main street");
  EXPECT_EQ(Street->ParentControl(), Placed);
  UnRegisterFormImage("TTestFrame");
}
