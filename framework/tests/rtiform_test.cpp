#include "qxfw/rtiform.h"

#include <gtest/gtest.h>

#include "ui/stdctrls.h"

#include "fwtest.h"

using namespace qxfw;

namespace {

TMemoryStream* FromText(const std::string& text) {
  TStringStream in(text);
  auto* out = new TMemoryStream;
  ObjectTextToBinary(&in, out);
  out->SetPosition(0);
  return out;
}

std::string ToText(TMemoryStream& binary) {
  binary.SetPosition(0);
  TStringStream out("");
  ObjectBinaryToText(&binary, &out);
  return out.DataString();
}

struct RealHandler : TObject {
  void Clicked(TObject*) {}
};

} // namespace

TEST(EventBinding, HandlerNamesSurviveReadingAndWriting) {
  InitApplication();
  std::unique_ptr<TMemoryStream> image(
      FromText("object Orders: TRTIForm\n"
               "  Caption = 'Orders'\n"
               "  object Post: TButton\n"
               "    OnClick = DoPost\n"
               "  end\n"
               "  object Again: TButton\n"
               "    OnClick = DoPost\n"
               "    OnEnter = Entered\n"
               "  end\n"
               "end\n"));
  auto* form = new TRTIForm(nullptr);
  form->ReadFromStream(image.get());
  ASSERT_EQ(form->MethodItemCount(), 3) << "one item per occurrence, even for equal names";
  auto* post = static_cast<TButton*>(form->FindComponent("Post"));
  auto* again = static_cast<TButton*>(form->FindComponent("Again"));
  ASSERT_TRUE(post && again);
  EXPECT_FALSE(GetMethodProp(post, "OnClick").Code) << "nothing is wired to code after loading";
  EXPECT_FALSE(GetMethodProp(again, "OnEnter").Code);
  EXPECT_EQ(form->FindItemFor(again, "OnEnter")->Name, "Entered");
  EXPECT_EQ(form->FindItemFor(again, "onenter"), nullptr) << "property names compare exactly";
  EXPECT_EQ(form->FindMethodItem("doPOST")->Name, "DoPost");
  EXPECT_EQ(form->FindMethodItem("DoPost")->Component, post);

  // A handler set by code goes at the next write.
  RealHandler real;
  post->OnEnter = TNotifyEvent::Bind<&RealHandler::Clicked>(&real);
  TMemoryStream written;
  form->WriteToStream(&written);
  EXPECT_FALSE(GetMethodProp(post, "OnEnter").Code);
  EXPECT_FALSE(GetMethodProp(post, "OnClick").Code);
  const std::string text = ToText(written);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("OnClick = DoPost"), 2) << text;
  EXPECT_EQ(count("OnEnter = Entered"), 1) << text;
  EXPECT_LT(text.find("object Post"), text.find("OnClick = DoPost"));
  EXPECT_EQ(text.find("Clicked"), std::string::npos);

  // Read back once more: the same bindings.
  auto* again2 = new TRTIForm(nullptr);
  written.SetPosition(0);
  again2->ReadFromStream(&written);
  EXPECT_EQ(again2->MethodItemCount(), 3);
  form->Free();
  again2->Free();
}

namespace {

struct Target : TObject {
  int Calls = 0;
  void Clicked(TObject*) { ++Calls; }
};

} // namespace

TEST(EventBinding, HolderKeepsTheHandlerWhileTheEventFiresIntoNothing) {
  InitApplication();
  auto* button = new TButton(nullptr);
  Target real;
  const TMethod handler = MakeMethod<&Target::Clicked>(&real);
  const int before = EventHandlerCount();
  TMethod result;
  CreateEventHandlerMethod(button, "DoPost", handler, result);
  ASSERT_EQ(EventHandlerCount(), before + 1);
  TEventHandlerProc* holder = EventHandlerOf(result);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->Control, button);
  EXPECT_EQ(holder->Method, handler);
  EXPECT_NE(result, handler);
  button->OnClick = TNotifyEvent(result);
  button->OnClick(button);
  EXPECT_EQ(real.Calls, 0) << "a designed event does nothing";
  TNotifyEvent(holder->Method)(button);
  EXPECT_EQ(real.Calls, 1) << "the holder keeps the real handler";
  EXPECT_EQ(EventHandlerOf(handler), nullptr) << "a plain method has no holder";
  holder->Free();
  EXPECT_EQ(EventHandlerCount(), before);
  EXPECT_EQ(EventHandlerOf(result), nullptr) << "a freed holder is off the list";
  button->Free();
}

namespace {

class TBaseOrders : public TRTIForm {
  QX_CLASS(TBaseOrders, TRTIForm)
  explicit TBaseOrders(TComponent* AOwner) : TRTIForm(AOwner) {}
};
class TChildOrders : public TBaseOrders {
  QX_CLASS(TChildOrders, TBaseOrders)
  explicit TChildOrders(TComponent* AOwner) : TBaseOrders(AOwner) {}
};
class TDirectChild : public TForm {
  QX_CLASS(TDirectChild, TForm)
  explicit TDirectChild(TComponent* AOwner) : TForm(AOwner, 0) {}
};

std::string Binary(const std::string& text, bool resource) {
  TStringStream in(text);
  TMemoryStream out;
  if (resource)
    ObjectTextToResource(&in, &out);
  else
    ObjectTextToBinary(&in, &out);
  return std::string(static_cast<const char*>(out.Memory()), size_t(out.Size()));
}

} // namespace

QX_IMPLEMENT_CLASS(TBaseOrders, "RTIFormTest")
QX_IMPLEMENT_CLASS(TChildOrders, "RTIFormTest")
QX_IMPLEMENT_CLASS(TDirectChild, "RTIFormTest")

TEST(EventBinding, AncestorOfAnInheritedForm) {
  InitApplication();
  const std::string base =
      "object BaseOrders: TBaseOrders\n  Caption = 'Base'\n  object Post: TButton\n"
      "    OnClick = DoPost\n  end\nend\n";
  const std::string inherited = "inherited ChildOrders: TChildOrders\n  Caption = 'Child'\nend\n";
  const std::string plain = "object ChildOrders: TChildOrders\n  Caption = 'Child'\nend\n";
  struct Case {
    const char* what;
    TClass cls;
    std::string childImage; // empty: none registered
    bool baseImage;
    bool baseOpen;
    enum { None, Open, Made } expect;
  };
  const Case cases[] = {
      {"nil class", nullptr, "", true, false, Case::None},
      {"no image", TChildOrders::StaticClass(), "", true, false, Case::None},
      {"image not inherited", TChildOrders::StaticClass(), Binary(plain, false), true, false, Case::None},
      {"ancestor open", TChildOrders::StaticClass(), Binary(inherited, false), true, true, Case::Open},
      {"ancestor read from its image", TChildOrders::StaticClass(), Binary(inherited, false), true, false, Case::Made},
      {"resource-wrapped image", TChildOrders::StaticClass(), Binary(inherited, true), true, false, Case::Made},
      {"ancestor without image", TChildOrders::StaticClass(), Binary(inherited, false), false, false, Case::None},
      {"parent is the plain form", TDirectChild::StaticClass(),
       Binary("inherited DirectChild: TDirectChild\nend\n", false), true, false, Case::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.childImage.empty() && c.cls) RegisterFormImage(c.cls->ClassName(), c.childImage);
    if (c.baseImage) RegisterFormImage("TBaseOrders", Binary(base, false));
    TBaseOrders* open = c.baseOpen ? new TBaseOrders(Application) : nullptr;
    EXPECT_EQ(IsInheritedFormResource(c.cls), c.cls && !c.childImage.empty() && c.childImage != Binary(plain, false));
    bool created = true;
    TForm* got = FindFormOfClass(c.cls, created);
    switch (c.expect) {
      case Case::None:
        EXPECT_EQ(got, nullptr);
        EXPECT_FALSE(created);
        break;
      case Case::Open:
        EXPECT_EQ(got, open);
        EXPECT_FALSE(created);
        break;
      case Case::Made:
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(created);
        EXPECT_TRUE(got->InheritsFrom(TRTParentForm::StaticClass()));
        EXPECT_EQ(got->Caption(), "Base");
        ASSERT_NE(got->FindComponent("Post"), nullptr);
        EXPECT_EQ(static_cast<TRTIForm*>(got)->FindMethodItem("DoPost")->PropName, "OnClick");
        got->Free();
        break;
    }
    if (open) open->Free();
    if (c.cls) UnRegisterFormImage(c.cls->ClassName());
    UnRegisterFormImage("TBaseOrders");
  }
}
