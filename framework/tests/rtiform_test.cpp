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
