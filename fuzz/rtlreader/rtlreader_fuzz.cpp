// Arbitrary bytes through the component image reader, the form text parser and the component
// reader: no crash, no unbounded allocation, and whatever the byte level accepts survives a
// write and a second read unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"

using namespace qx::rtl;

// Takes one input through the binary image parser, the form text parser and a TReader that fills a
// live TFuzzBox. CheckStable requires a parsed tree to equal itself after being written and parsed
// again. ReadComponents then gets the raw input, its unwrapped resource or, if the input parsed as
// form text, the image written from that tree.
QX_ENUM(TFuzzKind, fkOne, fkTwo, fkThree);
QX_SET(TFuzzKinds, TFuzzKind);

class TFuzzItem : public TCollectionItem {
  QX_CLASS(TFuzzItem, TCollectionItem)
  explicit TFuzzItem(TCollection* C) : TCollectionItem(C) {}
  std::string FText;
  int FSize = 0;
};
QX_BEGIN_CLASS(TFuzzItem, "FuzzUnit")
b.Property("Text", &TFuzzItem::FText);
b.Property("Size", &TFuzzItem::FSize);
QX_END_CLASS(TFuzzItem)

// A component with a property of every kind that owns and writes its children.
class TFuzzBox : public TComponent {
  QX_CLASS(TFuzzBox, TComponent)
  explicit TFuzzBox(TComponent* AOwner) : TComponent(AOwner) {}
  // The box owns the two objects its member initializers create; FLink is a plain reference and is
  // not deleted here.
  ~TFuzzBox() override {
    delete FLines;
    delete FItems;
  }
  int FLeft = 0;
  int64_t FBig = 0;
  double FRatio = 0;
  std::string FCaption;
  TFuzzKind FKind = fkOne;
  TFuzzKinds FKinds;
  bool FOn = false;
  Variant FValue;
  TStringList* FLines = new TStringList();
  TCollection* FItems = new TCollection(TFuzzItem::StaticClass());
  TComponent* FLink = nullptr;
  TNotifyEvent FOnClick;
  std::string FBlob;
  void Click(TObject*) {}
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    for (int I = 0; I < ComponentCount(); ++I) Proc(Components(I));
  }
  // Naming the box as owner of the children read into it lets GetChildren, which walks the owned
  // components, list them.
  TComponent* GetChildOwner() override { return this; }
  void DefineProperties(TFiler* Filer) override {
    // With a null writer and a false flag the blob is only read, never written. An empty stream
    // leaves FBlob empty and skips the read.
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* S) {
          FBlob.resize(static_cast<size_t>(S->Size()));
          if (!FBlob.empty()) S->ReadBuffer(FBlob.data(), static_cast<int32_t>(FBlob.size()));
        },
        nullptr, false);
  }
};
QX_BEGIN_CLASS(TFuzzBox, "FuzzUnit")
b.Property("Left", &TFuzzBox::FLeft);
b.Property("Big", &TFuzzBox::FBig);
b.Property("Ratio", &TFuzzBox::FRatio);
b.Property("Caption", &TFuzzBox::FCaption);
b.Property("Kind", &TFuzzBox::FKind);
b.Property("Kinds", &TFuzzBox::FKinds);
b.Property("On", &TFuzzBox::FOn);
b.Property("Value", &TFuzzBox::FValue);
// Lines and Items have no setter, so reading fills the existing objects and the pointers the
// destructor deletes stay the same.
b.ReadOnly("Lines", &TFuzzBox::FLines);
b.ReadOnly("Items", &TFuzzBox::FItems);
b.Property("Link", &TFuzzBox::FLink);
b.Event("OnClick", &TFuzzBox::FOnClick);
b.Method<&TFuzzBox::Click>("Click");
QX_END_CLASS(TFuzzBox)

static void CheckStable(const TImageObject& Tree) {
  std::string Bin = WriteImage(Tree);
  if (!(ParseImage(Bin) == Tree)) std::abort();
  std::string Text = WriteFormText(Tree);
  try {
    ParseFormText(Text);
  } catch (const EFormImageError&) {
    // Names read from a binary image may hold characters the text form cannot spell.
  }
}

static void ReadComponents(const std::string& Img, bool IgnoreErrors) {
  auto* Root = new TFuzzBox(nullptr);
  try {
    TStringStream S(Img);
    TReader R(&S);
    // Marking each reported error as handled lets the reader carry on, so this pass can reach data
    // behind the first bad property.
    if (IgnoreErrors) R.OnError = [](TReader*, const std::string&, bool& Handled) { Handled = true; };
    R.ReadRootComponent(Root);
  } catch (const Exception&) {}
  // Pending references are kept outside the reader. They are dropped before Root is freed, also
  // after an exception, so none of them carries over into the next read.
  RemoveFixupReferences(nullptr, "");
  Root->Free();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::string In(reinterpret_cast<const char*>(Data), Size);
  std::string Img = In;
  try {
    if (IsResourceImage(In)) Img = UnwrapResource(In);
    CheckStable(ParseImage(Img));
  } catch (const EFormImageError&) {}
  try {
    TImageObject T = ParseFormText(In);
    CheckStable(T);
    // Reached only when the text parsed and proved stable; otherwise Img keeps the value from the
    // binary step.
    Img = WriteImage(T);
  } catch (const EFormImageError&) {}
  ReadComponents(Img, false);
  ReadComponents(Img, true);
  return 0;
}
