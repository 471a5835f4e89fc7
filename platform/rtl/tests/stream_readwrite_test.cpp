// Reading and writing components: every kind of property, children under parents, references,
// events, defined properties, the error policy and the reader's events, malformed images.
#include <gtest/gtest.h>

#include <memory>

#include "rtl/codepage.h"
#include "rtl/filer.h"
#include "stream_test_classes.h"

namespace {

// Owns a root component for the length of a test.
template <class T>
struct Owned {
  // May be null, in which case nothing is freed. Copying the holder would free the component
  // twice.
  T* P;
  explicit Owned(T* Ptr) : P(Ptr) {}
  ~Owned() {
    if (P) P->Free();
  }
  T* operator->() const { return P; }
  T* get() const { return P; }
};

// Gives null both when the name is unknown and when the component is not a TTestControl, so tests
// can check for either with one comparison.
TTestControl* Ctl(TComponent* Root, const char* Name) { return dynamic_cast<TTestControl*>(Root->FindComponent(Name)); }

// The sample form built in code.
TTestForm* MakeForm() {
  // F owns every component made here, so freeing it frees them all. The values are chosen to match
  // SampleText line by line; a change here needs the same change there.
  auto* F = new TTestForm(nullptr);
  F->SetName("MainForm");
  F->FCaption = "Main";
  F->FWidth = 400;
  F->FOnClick = TNotifyEvent::Bind<&TTestForm::FormClick>(F);
  auto* Panel = new TTestControl(F);
  Panel->SetName("Panel1");
  Panel->SetParentControl(F);
  Panel->FAlign = taTop;
  Panel->FStyle = TTestStyles{tsBold, tsItalic};
  Panel->FLines->Add("a");
  Panel->FLines->Add("b");
  auto* Button = new TTestControl(F);
  Button->SetName("Button1");
  Button->SetParentControl(Panel);
  Button->FCaption = "OK";
  Button->FRatio = 0.25;
  // The cast makes the shift 64 bits wide. The result, 1099511627776, does not fit in 32 bits and
  // so proves that the full width is kept.
  Button->FBig = int64_t(1) << 40;
  Button->FValue = Variant("text");
  Button->FOnClick = TNotifyEvent::Bind<&TTestForm::OtherClick>(F);
  Button->FSecret = 42;
  // The length is given so that these count as three raw bytes; they come out in the text as
  // {0102FF}.
  Button->FData = std::string("\x01\x02\xFF", 3);
  Button->FColor = 0xFF;
  // This value leaves no Hint line in SampleText, while the other hint on Edit1 does.
  Button->FHint = "auto";
  auto* Edit = new TTestControl(F);
  Edit->SetName("Edit1");
  Edit->SetParentControl(Panel);
  // Zero and false are not the defaults of these two properties, so they must be written out
  // rather than dropped as empty.
  Edit->FWidth = 0;
  Edit->FVisible = false;
  Edit->FHint = "Grüße";
  Button->FBuddy = Edit; // a reference to a component written after it
  auto* Timer = new TTestTimer(F);
  Timer->SetName("Timer1");
  Timer->FInterval = 250;
  Timer->FTarget = Panel;
  Timer->FOnTimer = TNotifyEvent::Bind<&TTestForm::FormClick>(F);
  auto* C1 = static_cast<TTestColumn*>(Panel->FColumns->Add());
  C1->FCaption = "Name";
  // A reference from inside a collection item to a component that comes later in the image, so it
  // cannot be resolved while the item is being read.
  C1->FField = Timer;
  auto* C2 = static_cast<TTestColumn*>(Panel->FColumns->Add());
  C2->FCaption = "Amount";
  // The first column keeps its default width and has no Width line; the second shows one.
  C2->FWidth = 80;
  return F;
}

// The exact text expected for MakeForm, with line ends, indentation and property order. The
// conversion test also compares with it after going through a resource, so both paths must agree.
const char* const SampleText =
    "object MainForm: TTestForm\r\n"
    "  Width = 400\r\n"
    "  Caption = 'Main'\r\n"
    "  Columns = <>\r\n"
    "  OnClick = FormClick\r\n"
    "  object Panel1: TTestControl\r\n"
    "    Align = taTop\r\n"
    "    Style = [tsBold, tsItalic]\r\n"
    "    Lines.Strings = (\r\n"
    "      'a'\r\n"
    "      'b')\r\n"
    "    Columns = <\r\n"
    "      item\r\n"
    "        Caption = 'Name'\r\n"
    "        Field = Timer1\r\n"
    "      end\r\n"
    "      item\r\n"
    "        Caption = 'Amount'\r\n"
    "        Width = 80\r\n"
    "      end>\r\n"
    "    object Button1: TTestControl\r\n"
    "      Caption = 'OK'\r\n"
    "      Ratio = 0.25\r\n"
    "      Big = 1099511627776\r\n"
    "      Value = 'text'\r\n"
    "      Columns = <>\r\n"
    "      Buddy = Edit1\r\n"
    "      Color = clRed\r\n"
    "      OnClick = OtherClick\r\n"
    "      Secret = 42\r\n"
    "      Data = {0102FF}\r\n"
    "    end\r\n"
    "    object Edit1: TTestControl\r\n"
    "      Width = 0\r\n"
    "      Visible = False\r\n"
    "      Columns = <>\r\n"
    "      Hint = 'Grüße'\r\n"
    "    end\r\n"
    "  end\r\n"
    "  object Timer1: TTestTimer\r\n"
    "    Interval = 250\r\n"
    "    Target = Panel1\r\n"
    "    OnTimer = FormClick\r\n"
    "  end\r\n"
    "end\r\n";

} // namespace

// Collections are written even when empty, as the class library does without an ancestor.
TEST(StreamWriter, WritesOnlyWhatDiffersFromDefaults) {
  Owned<TTestForm> F(MakeForm());
  EXPECT_EQ(ImageText(F.get()), SampleText);
}

TEST(StreamReader, ReadsEveryKindBackIntoComponents) {
  Owned<TTestForm> Src(MakeForm());
  std::string Image = ImageOf(Src.get());
  // Tests share this log, so entries from earlier reads are dropped first.
  LoadedLog().clear();
  Owned<TTestForm> F(new TTestForm(nullptr));
  TStringStream S(Image);
  ReadComponentFromStream(&S, F.get());

  EXPECT_EQ(F->Name(), "MainForm");
  EXPECT_EQ(F->FCaption, "Main");
  EXPECT_EQ(F->FWidth, 400);
  TTestControl* Panel = Ctl(F.get(), "Panel1");
  TTestControl* Button = Ctl(F.get(), "Button1");
  TTestControl* Edit = Ctl(F.get(), "Edit1");
  auto* Timer = dynamic_cast<TTestTimer*>(F->FindComponent("Timer1"));
  // The checks below use these pointers directly, so the test has to stop here if one is missing.
  ASSERT_TRUE(Panel && Button && Edit && Timer);
  // Children under their parents, in order.
  EXPECT_EQ(F->Controls(), std::vector<TTestControl*>{Panel});
  EXPECT_EQ(Panel->Controls(), (std::vector<TTestControl*>{Button, Edit}));
  EXPECT_EQ(Panel->FAlign, taTop);
  EXPECT_EQ(Panel->FStyle, (TTestStyles{tsBold, tsItalic}));
  EXPECT_EQ(Panel->FLines->Text(), "a\r\nb\r\n");
  ASSERT_EQ(Panel->FColumns->Count(), 2);
  // Timer1 comes after Panel1 in the image, so this holds only if the reader goes back to fill in
  // references once the components exist.
  EXPECT_EQ(static_cast<TTestColumn*>(Panel->FColumns->Items(0))->FField, Timer);
  EXPECT_EQ(static_cast<TTestColumn*>(Panel->FColumns->Items(1))->FWidth, 80);
  EXPECT_EQ(Button->FBuddy, Edit);
  EXPECT_EQ(Timer->FTarget, Panel);
  EXPECT_EQ(Button->FRatio, 0.25);
  EXPECT_EQ(Button->FBig, int64_t(1) << 40);
  EXPECT_EQ(Button->FValue.AsString(), "text");
  EXPECT_EQ(Button->FSecret, 42);
  EXPECT_EQ(Button->FData, std::string("\x01\x02\xFF", 3));
  EXPECT_EQ(Button->FColor, 0xFF);
  EXPECT_EQ(Edit->FWidth, 0);
  EXPECT_FALSE(Edit->FVisible);
  EXPECT_EQ(Edit->FHint, "Grüße");
  // Handlers are bound to the methods of the new root.
  ASSERT_TRUE(Button->FOnClick.Assigned());
  // OtherClick adds 10 and FormClick adds 1. The button gives 10, the form 1 and the timer 1,
  // which makes the 12 expected below. A handler bound to the wrong method would change the sum.
  Button->FOnClick(Button);
  F->FOnClick(F.get());
  Timer->FOnTimer(Timer);
  EXPECT_EQ(F->Clicks, 12);
  // Loaded once each, after everything was read, children before their parents.
  EXPECT_EQ(LoadedLog(), (std::vector<std::string>{"MainForm", "Button1", "Edit1", "Panel1", "Timer1"}));
  // The component saw the loading state while it was being read; the next lines check that the
  // state flags are cleared afterwards.
  EXPECT_TRUE(Button->StateSeenLoading);
  EXPECT_FALSE(F->ComponentState().Contains(csLoading));
  EXPECT_FALSE(Button->ComponentState().Contains(csReading));
  // Written again, the image is the same.
  EXPECT_EQ(ImageOf(F.get()), Image);
}

TEST(StreamReader, ReadsFormTextWithOtherSpellings) {
  // With no root passed in, the reader creates one from the class name in the text, and the caller
  // has to free it.
  Owned<TComponent> F(
      ReadText("object Form9: TTestForm\n"
               "  Caption = 'Legacy '#233't'#233\n"
               "  Color = 16777215\n"
               "  Ratio = 2\n"
               "  Value = Null\n"
               "  Visible = false\n"
               "  Big = -9223372036854775808\n"
               "  object P: TTestControl [0]\n"
               "    Color = clWindow\n"
               "  end\n"
               "end\n",
               nullptr));
  auto* Form = dynamic_cast<TTestForm*>(F.get());
  ASSERT_NE(Form, nullptr);
  EXPECT_EQ(Form->FCaption, "Legacy \xC3\xA9t\xC3\xA9"); // the legacy code page, as UTF-8
  EXPECT_EQ(Form->FColor, 16777215);
  // The text holds a whole number, which a floating-point property must accept.
  EXPECT_EQ(Form->FRatio, 2.0);
  EXPECT_TRUE(Form->FValue.IsNull());
  EXPECT_FALSE(Form->FVisible);
  // The smallest 64-bit value is a case of its own: its digits without the sign are one more than
  // the largest positive value.
  EXPECT_EQ(Form->FBig, INT64_MIN);
  // The named colour is 0xFF000005, which reads as -16777211 in a signed 32-bit field.
  EXPECT_EQ(Ctl(Form, "P")->FColor, -16777211);
}

TEST(StreamReader, ReadingErrorsRaiseOrAreSkippedWhenHandled) {
  // Each case is read twice: once without a handler, where the error must be raised, and once with
  // a handler that accepts it, where reading must go on behind the faulty entry.
  struct Case {
    const char* Lines;   // inserted into Button1 before "Caption = 'after'"
    const char* Message; // part of the error text
  } Cases[] = {
      {"Bogus = 1", "Bogus"},
      {"Font.Size = 3", "Font.Size"},
      {"Align = taNowhere", "Invalid property value"},
      {"Style = [tsBold, tsNope]", "Invalid property value"},
      {"Width = 'wide'", "Invalid property value"},
      {"Width = -5", "Width must not be negative"},
      {"OnClick = NoSuchHandler", "NoSuchHandler"},
      {"Secret = 'x'", "Invalid property value"},
      {"Data = 5", "Invalid property value"},
      {"Columns = 5", "Invalid property value"},
      {"Lines.Strings = 7", "Invalid property value"},
      {"Lines.Strings = ('a' 5 'b')", "Invalid property value"},
      {"Columns = <item Bogus = 1 end item Caption = 'c' end>", "Bogus"},
      {"object Child: TNoSuchClass\n Left = 1\n object Inner: TTestControl\n end\n end", "TNoSuchClass"},
      {"inherited Ghost: TTestControl\n Left = 1\n end", "Ghost"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Lines);
    // Properties must come before child components in form text. For a case that is itself a
    // child, the caption therefore goes in front of it; for a property it goes behind.
    bool Child = std::string(C.Lines).rfind("object", 0) == 0 || std::string(C.Lines).rfind("inherited", 0) == 0;
    std::string Text = std::string("object F: TTestForm\n  object Button1: TTestControl\n") +
                       (Child ? "Caption = 'after'\n" : "") + C.Lines + "\n" + (Child ? "" : "Caption = 'after'\n") +
                       "  end\n  object Next: TTestControl\n  end\nend\n";
    {
      Owned<TTestForm> F(new TTestForm(nullptr));
      try {
        ReadText(Text, F.get());
        ADD_FAILURE() << "no error raised";
      } catch (const EReadError& E) { EXPECT_NE(E.Message.find(C.Message), std::string::npos) << E.Message; }
      // The reading state must be cleared on the way out of an exception too, not just after a
      // complete read.
      EXPECT_FALSE(F->ComponentState().Contains(csReading));
    }
    Owned<TTestForm> F(new TTestForm(nullptr));
    std::vector<std::string> Errors;
    ReadText(Text, F.get(), [&](TReader& R) {
      R.OnError = [&](TReader*, const std::string& Msg, bool& Handled) {
        Errors.push_back(Msg);
        // Accepting the error tells the reader to skip the bad value and continue.
        Handled = true;
      };
    });
    // One fault gives one error. For the unknown class this also means that its property and its
    // nested Inner are skipped without being reported one by one.
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].find(C.Message), std::string::npos) << Errors[0];
    ASSERT_NE(Ctl(F.get(), "Button1"), nullptr);
    // For property cases this value follows the bad entry, so it arrives only if the reader
    // skipped exactly that entry and not a byte more or less.
    EXPECT_EQ(Ctl(F.get(), "Button1")->FCaption, "after");
    // Next is a sibling behind Button1, which shows that the nesting level is right again as well.
    EXPECT_NE(Ctl(F.get(), "Next"), nullptr);
    // A child of an unknown class is dropped along with everything inside it. In the other cases
    // neither name occurs, so both checks hold anyway.
    EXPECT_EQ(F->FindComponent("Child"), nullptr);
    EXPECT_EQ(F->FindComponent("Inner"), nullptr);
  }
}

TEST(StreamReader, ErrorPolicyDecidesForReadersWithoutHandler) {
  const std::string Text = "object X: TTestForm\n  Bogus = 1\n  Caption = 'kept'\nend\n";
  // The policy answers true, meaning ignore the error, when the root is a TTestForm. It applies
  // beyond a single reader, so the old one is kept and put back at the end.
  TReaderErrorPolicy Old = SetReaderErrorPolicy(
      [](TReader* R, const std::string&) { return dynamic_cast<TTestForm*>(R->Root()) != nullptr; });
  {
    Owned<TTestForm> F(new TTestForm(nullptr));
    EXPECT_NO_THROW(ReadText(Text, F.get()));
    EXPECT_EQ(F->FCaption, "kept");
    Owned<TTestModule> M(new TTestModule(nullptr));
    // The same unknown property under a root of another class makes the policy answer false, so
    // the error is raised.
    EXPECT_THROW(ReadText("object X: TTestModule\n  Bogus = 1\nend\n", M.get()), EReadError);
    // A reader's own handler comes first.
    Owned<TTestForm> G(new TTestForm(nullptr));
    // The policy would let this error pass, as it did for the first form. The handler refuses it,
    // and its answer counts.
    EXPECT_THROW(
        ReadText(Text, G.get(),
                 [](TReader& R) { R.OnError = [](TReader*, const std::string&, bool& Handled) { Handled = false; }; }),
        EReadError);
  }
  SetReaderErrorPolicy(Old);
}

TEST(StreamReader, EventsRenameResolveAndCreate) {
  const std::string Text =
      "object F: TTestForm\n"
      "  OnClick = LegacyClick\n"
      "  object Button1: TTestControl\n"
      "    Buddy = OldEdit\n"
      "  end\n"
      "  object Edit2: TOldEdit\n"
      "  end\n"
      "  object Made: TTestControl\n"
      "    Caption = 'from event'\n"
      "  end\n"
      "end\n";
  Owned<TTestForm> F(new TTestForm(nullptr));
  TTestControl* Premade = nullptr;
  std::vector<std::string> Names;
  ReadText(Text, F.get(), [&](TReader& R) {
    // The form has no method called LegacyClick. The event supplies an address and clears Error;
    // for other names it leaves both as they came.
    R.OnFindMethod = [&](TReader*, const std::string& Name, void*& Address, bool& Error) {
      if (Name == "LegacyClick") {
        Address = F->MethodAddress("OtherClick");
        Error = false;
      }
    };
    // The name is recorded before it is changed, so Names holds the names from the text. It also
    // serves as a counter for the creation event below.
    R.OnSetName = [&](TReader*, TComponent*, std::string& Name) {
      Names.push_back(Name);
      if (Name == "Button1") Name = "Button9";
    };
    R.OnReferenceName = [](TReader*, std::string& Name) {
      if (Name == "OldEdit") Name = "Edit2";
    };
    // Maps a class name that has no class of its own to an existing one, so the component is
    // created as that class.
    R.OnFindComponentClass = [](TReader*, const std::string& Name, TClass& C) {
      if (Name == "TOldEdit") C = TTestControl::StaticClass();
    };
    R.OnCreateComponent = [&](TReader* Rd, TClass C, TComponent*& Comp) {
      // A component is created before it is named. Two recorded names therefore mean that Button1
      // and Edit2 are done and Made is next. For the others Comp stays unset and the reader
      // creates them itself.
      if (!Premade && C == TTestControl::StaticClass() && Rd->Owner() == F.get() && Names.size() == 2) {
        Premade = new TTestControl(F.get());
        Comp = Premade;
      }
    };
  });
  // The root F is missing from the list: the event is raised here for the child components alone.
  EXPECT_EQ(Names, (std::vector<std::string>{"Button1", "Edit2", "Made"}));
  TTestControl* B = Ctl(F.get(), "Button9");
  ASSERT_NE(B, nullptr);
  // The reference is renamed from OldEdit to Edit2 and still resolves, although Edit2 follows the
  // button in the text.
  EXPECT_EQ(B->FBuddy, Ctl(F.get(), "Edit2"));
  F->FOnClick(F.get());
  EXPECT_EQ(F->Clicks, 10);
  ASSERT_NE(Premade, nullptr);
  EXPECT_EQ(Premade->Name(), "Made");
  EXPECT_EQ(Premade->FCaption, "from event");
}

TEST(StreamReader, ReferencesToOtherRootsWaitUntilTheyAreLoaded) {
  std::vector<TComponent*> Roots;
  // Looks through Roots by reference, so roots added later are found without registering again.
  // Whoever frees a root must take it off the list first.
  int Id = RegisterFindGlobalComponentProc([&](const std::string& Name) -> TComponent* {
    for (TComponent* R : Roots)
      if (SameText(R->Name(), Name)) return R;
    return nullptr;
  });
  Owned<TTestForm> F(new TTestForm(nullptr));
  ReadText("object F: TTestForm\n  object T: TTestTimer\n    Target = DataModule1.Clock\n  end\nend\n", F.get());
  Roots.push_back(F.get());
  auto* T = dynamic_cast<TTestTimer*>(F->FindComponent("T"));
  // No root called DataModule1 exists yet, so the reference stays null and is kept waiting instead
  // of raising an error.
  EXPECT_EQ(T->FTarget, nullptr);
  EXPECT_EQ(PendingFixupCount(), 1);
  TStringList Names;
  GetFixupReferenceNames(F.get(), &Names);
  // What is listed is the root's name, the part of DataModule1.Clock before the dot.
  EXPECT_EQ(Names.Text(), "DataModule1\r\n");
  {
    Owned<TTestModule> M(new TTestModule(nullptr));
    M->SetName("DataModule1");
    // The module joins the list before it is read, so that the waiting reference can be resolved
    // by the end of that read.
    Roots.push_back(M.get());
    ReadText("object DataModule1: TTestModule\n  object Clock: TTestTimer\n  end\nend\n", M.get());
    EXPECT_EQ(PendingFixupCount(), 0);
    EXPECT_EQ(T->FTarget, M->FindComponent("Clock"));
    // The module and its Clock are freed at the end of this block while T lives on, so the pointer
    // is cleared first.
    T->FTarget = nullptr;
    // The module was added last, so this removes it and leaves F. The lookup would otherwise visit
    // a freed component.
    Roots.pop_back();
  }
  // A root freed with references still waiting takes them along.
  {
    // Held by a plain pointer because it is freed by hand in the middle of the block.
    auto* G = new TTestForm(nullptr);
    ReadText("object G: TTestForm\n  object T: TTestTimer\n    Target = Elsewhere.Thing\n  end\nend\n", G);
    EXPECT_EQ(PendingFixupCount(), 1);
    G->Free();
    EXPECT_EQ(PendingFixupCount(), 0);
    // Resolving again must not touch the timer that was freed with G.
    GlobalFixupReferences();
  }
  // The lookup refers to the local Roots, so it must be gone before the test returns.
  UnRegisterFindGlobalComponentProc(Id);
}

TEST(StreamReader, ReadComponentsAddsCopiesUnderAParent) {
  Owned<TTestForm> Src(MakeForm());
  TMemoryStream M;
  // One writer per component, both on the same stream, so the second component follows directly
  // behind the first.
  for (const char* Name : {"Edit1", "Timer1"}) {
    TWriter W(&M);
    W.WriteDescendent(Src->FindComponent(Name), nullptr);
  }
  // A zero byte marks the end of the list; ReadComponents reads until it meets one.
  uint8_t End = 0;
  M.WriteBuffer(&End, 1);
  M.SetPosition(0);
  Owned<TTestForm> F(new TTestForm(nullptr));
  F->SetName("Target");
  auto* Host = new TTestControl(F.get());
  Host->SetName("Host");
  Host->SetParentControl(F.get());
  std::vector<TComponent*> Read;
  TReader R(&M);
  // F becomes the owner and Host the parent. The callback receives the components in the order
  // they were written.
  R.ReadComponents(F.get(), Host, [&](TComponent* C) { Read.push_back(C); });
  ASSERT_EQ(Read.size(), 2u);
  EXPECT_EQ(Read[0]->Name(), "Edit1");
  EXPECT_EQ(Read[0]->Owner(), F.get());
  // The timer is not a control, so Host lists just the edit although both were read with it as
  // parent.
  EXPECT_EQ(Host->Controls(), std::vector<TTestControl*>{Ctl(F.get(), "Edit1")});
  EXPECT_EQ(dynamic_cast<TTestTimer*>(Read[1])->FInterval, 250);
}

TEST(StreamReader, MalformedImagesRaiseAndNeverCrash) {
  Owned<TTestForm> Src(MakeForm());
  std::string Image = ImageOf(Src.get());
  // Cuts the image at each length from 0 to one byte short of complete. Even a missing last byte
  // must be noticed.
  for (size_t N = 0; N < Image.size(); ++N) {
    Owned<TTestForm> F(new TTestForm(nullptr));
    TStringStream S(Image.substr(0, N));
    EXPECT_THROW(ReadComponentFromStream(&S, F.get()), EReadError) << "length " << N;
  }
  // Every byte changed: either read or refused with an exception, also with errors ignored.
  for (size_t I = 4; I < Image.size(); ++I) {
    for (uint8_t X : {0x00, 0x01, 0x7F, 0xFF}) {
      std::string Bad = Image;
      Bad[I] = static_cast<char>(X);
      Owned<TTestForm> F(new TTestForm(nullptr));
      TStringStream S(Bad);
      TReader R(&S);
      R.OnError = [](TReader*, const std::string&, bool& Handled) { Handled = true; };
      try {
        // Both outcomes are accepted, so nothing is asserted; what matters is that the loop gets
        // through. An exception of a type not derived from Exception would still fail the test.
        R.ReadRootComponent(F.get());
      } catch (const Exception&) {}
    }
  }
  // Nesting deeper than any form refuses the image instead of exhausting the stack.
  std::string Deep(
      "TPF0\x09TTestForm\x01"
      "F\x00",
      17);
  // Each piece is 16 bytes: a length byte, 12 letters of class name, a length byte, the name C and
  // a zero that ends the properties. No piece closes its component, so each one nests inside the
  // last. The explicit length keeps the trailing zero.
  for (int I = 0; I < 5000; ++I)
    Deep += std::string(
        "\x0cTTestControl\x01"
        "C\x00",
        16);
  {
    Owned<TTestForm> F(new TTestForm(nullptr));
    TStringStream S(Deep);
    EXPECT_THROW(ReadComponentFromStream(&S, F.get()), EReadError);
  }
  {
    Owned<TTestForm> F(new TTestForm(nullptr));
    // Each 01 byte opens another list inside the Value property, so this tests depth within a
    // value instead of depth of components. The literal is split because a hex escape would
    // otherwise swallow the F after it.
    TStringStream S(std::string("TPF0\x09TTestForm\x01"
                                "F\x05"
                                "Value",
                                22) +
                    std::string(5000, '\x01'));
    TReader R(&S);
    R.OnError = [](TReader*, const std::string&, bool& Handled) { Handled = true; };
    // The handler accepts errors, yet this one is still raised: the depth limit cannot be skipped
    // like a bad property.
    EXPECT_THROW(R.ReadRootComponent(F.get()), EReadError);
  }
  // Lengths far beyond the data allocate nothing.
  Owned<TTestForm> F(new TTestForm(nullptr));
  // The caption claims 0x7FFFFFFF bytes, with the length stored low byte first, but three follow.
  // The reader has to compare the length with the data before reserving memory.
  TStringStream Huge(
      std::string("TPF0\x09TTestForm\x01"
                  "F\x07"
                  "Caption\x0C\xFF\xFF\xFF\x7F"
                  "abc",
                  32));
  EXPECT_THROW(ReadComponentFromStream(&Huge, F.get()), EReadError);
}

TEST(StreamConvert, StreamConversionsRaiseTheFilerErrors) {
  // The byte after the signature announces a name of one character, and the stream ends there.
  TStringStream Bad("TPF0\x01");
  TStringStream Out;
  EXPECT_THROW(ObjectBinaryToText(&Bad, &Out), EReadError);
  // The string is not closed before the line ends, so the parser refuses the text.
  TStringStream BadText("object A: T\n  P = 'x\nend");
  EXPECT_THROW(ObjectTextToBinary(&BadText, &Out), EParserError);
  Owned<TTestForm> F(MakeForm());
  TMemoryStream Res;
  WriteComponentRes(&Res, "TTestForm", F.get());
  Res.SetPosition(0);
  TStringStream Text;
  ObjectResourceToText(&Res, &Text);
  EXPECT_EQ(Text.DataString(), SampleText);
  // The conversion above read the resource to its end, so it is rewound for the second use.
  Res.SetPosition(0);
  Owned<TTestForm> G(new TTestForm(nullptr));
  ReadComponentRes(&Res, G.get());
  EXPECT_EQ(ImageText(G.get()), SampleText);
}

TEST(StreamReader, PlainStringsOfTheEightBitEraUseTheLegacyCodePage) {
  // Covers one-byte and two-byte code pages. In the CP950 case four codes form two characters: 164
  // 164 and 164 229 become three UTF-8 bytes each.
  struct Case {
    const char* CodePage;
    const char* Value; // as form text: the bytes as #codes
    const char* Utf8;
  } Cases[] = {
      {"CP1252", "'Caf'#233", "Caf\xC3\xA9"},
      {"CP1252", "#128", "\xE2\x82\xAC"},
      {"CP950", "#164#164#164#229", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"CP936", "#214#208", "\xE4\xB8\xAD"},
      {"CP950", "'plain ASCII'", "plain ASCII"},
      {"CP950", "'\xE4\xB8\xAD'", "\xE4\xB8\xAD"}, // UTF-8 strings stay as they are
  };
  // The code page is a global setting, so the old value is kept and restored after the loop.
  const std::string Saved = LegacyCodePage();
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Value);
    // Must be set before the text is read, because the caption is already UTF-8 when the form
    // holds it.
    SetLegacyCodePage(C.CodePage);
    Owned<TTestForm> F(new TTestForm(nullptr));
    ReadText(std::string("object F: TTestForm\n  Caption = ") + C.Value + "\nend\n", F.get());
    EXPECT_EQ(F->FCaption, C.Utf8);
  }
  SetLegacyCodePage(Saved);
}

TEST(StreamReader, NonVisualComponentsKeepTheirDesignPosition) {
  Owned<TTestForm> Src(MakeForm());
  auto* Timer = dynamic_cast<TTestTimer*>(Src->FindComponent("Timer1"));
  ASSERT_TRUE(Timer);
  // Top goes in the upper 16 bits and Left in the lower 16: 200 * 65536 + 100 = 13107300. The text
  // shows them as two separate properties.
  Timer->SetDesignInfo((200 << 16) | 100);
  std::string Text = ImageText(Src.get());
  EXPECT_NE(Text.find("Left = 100"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Top = 200"), std::string::npos) << Text;
  // Controls position themselves: nothing is written for them.
  EXPECT_EQ(ImageText(Src.get()).find("Left = 0"), std::string::npos);

  Owned<TTestForm> F(new TTestForm(nullptr));
  TStringStream S(ImageOf(Src.get()));
  ReadComponentFromStream(&S, F.get());
  auto* Read = dynamic_cast<TTestTimer*>(F->FindComponent("Timer1"));
  ASSERT_TRUE(Read);
  // The two properties are packed into one number again on reading, so neither half may overwrite
  // the other.
  EXPECT_EQ(Read->DesignInfo(), (200 << 16) | 100);
  EXPECT_EQ(ImageOf(F.get()), ImageOf(Src.get()));
}
