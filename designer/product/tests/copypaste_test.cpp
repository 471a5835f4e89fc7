// What travels beside copied components: the stream's layout, what takes no
// part, a count that does not match, and copy and paste through the designer
// (properties and event texts arrive under the pasted names; components
// copied without extras paste without them).
#include <gtest/gtest.h>

#include "ui/stdctrls.h"
#include "rtl/contnrs.h"
#include "forms/naddprop.h"
#include "host/qxevents.h"
#include "qxfw/qxstreams.h"
#include "dialoglog.h"
#include "kit/vclipbrd.h"
#include "product/copypaste.h"
#include "product/qxdesigner.h"
#include "productform.h"

using namespace qxproduct;

namespace {

class CopyPasteTest : public producttest::ProductForm {
 protected:
  void SetUp() override {
    // Event texts of plain edits, as the family's controls have them.
    if (!qxhost::HasEventObjClass(TEdit::StaticClass()))
      qxhost::RegisterEventObjClass(TEdit::StaticClass(), &qxhost::MakeEventObj<qxhost::TQXCompEventObj>);
    ProductForm::SetUp();
    Design();
    qxforms::WriteAdditionalProperty("Orders", 'V', "Panel1", "Tip", "", varString, Variant("panel tip"));
    qxforms::WriteAdditionalProperty("Orders", 'V', "Edit1", "Tip", "", varString, Variant("edit tip"));
    qxhost::SetEventText(edit1, "OnClick", "DO Totals");
  }
  void TearDown() override {
    qxhost::SetEventText(edit1, "OnClick", "");
    ProductForm::TearDown();
  }
  // The nested streams of one level: properties, events, count, children.
  struct TLevel {
    TMemoryStream Props, Events;
    int32_t Count = 0;
    std::vector<std::unique_ptr<TMemoryStream>> Children;
  };
  static void ReadLevel(TStream* S, TLevel& L) {
    qxfw::StreamReadStream(S, &L.Props);
    qxfw::StreamReadStream(S, &L.Events);
    L.Count = qxfw::StreamReadInteger(S);
    for (int i = 0; i < L.Count; ++i) {
      L.Children.push_back(std::make_unique<TMemoryStream>());
      qxfw::StreamReadStream(S, L.Children.back().get());
    }
  }
};

TEST_F(CopyPasteTest, APanelWithTwoEditsWritesItselfAndTwoChildren) {
  // A control inside the panel that belongs to another owner takes no part.
  TEdit stranger(nullptr);
  stranger.SetName("Stranger");
  stranger.SetParent(panel);
  TQXCopyPasteData data(panel);
  ASSERT_EQ(data.Children.size(), 2u);
  TMemoryStream s;
  data.WriteTo(&s);
  stranger.SetParent(nullptr);
  s.SetPosition(0);
  TLevel top;
  ReadLevel(&s, top);
  EXPECT_EQ(s.Position(), s.Size()) << "nothing after the last child";
  EXPECT_GT(top.Props.Size(), 0) << "Panel1's tip";
  EXPECT_EQ(top.Events.Size(), 0) << "no event texts: an empty stream";
  EXPECT_EQ(top.Count, 2);
  TLevel first, second;
  top.Children[0]->SetPosition(0);
  ReadLevel(top.Children[0].get(), first);
  top.Children[1]->SetPosition(0);
  ReadLevel(top.Children[1].get(), second);
  EXPECT_GT(first.Events.Size(), 0) << "Edit1's OnClick text";
  EXPECT_EQ(second.Events.Size(), 0);
  EXPECT_EQ(first.Count, 0);
}

TEST_F(CopyPasteTest, ComponentsThatCannotTakePartAreReportedAndAMismatchIsReportedOnce) {
  fwtest::TDialogLog log;
  TEdit loose(nullptr);
  loose.SetName("Loose");
  TQXCopyPasteData outsider(&loose);
  auto* unnamed = new TEdit(form);
  TQXCopyPasteData nameless(unnamed);
  EXPECT_EQ(outsider.Form, nullptr);
  EXPECT_EQ(nameless.Form, nullptr);
  TMemoryStream nothing;
  outsider.WriteTo(&nothing);
  EXPECT_EQ(nothing.Size(), 0);
  EXPECT_EQ(log.Texts, (std::vector<std::string>{"Internal Error: Can't Copy/Paste a Non-QX-Component",
                                                 "Internal Error: Can't Copy/Paste a NULL-Name Component"}));
  unnamed->Free();
  log.Texts.clear();

  // Written with one child, read into a panel with two.
  edit2->SetParent(form);
  TQXCopyPasteData one(panel);
  TMemoryStream s;
  one.WriteTo(&s);
  edit2->SetParent(panel);
  TQXCopyPasteData two(panel);
  s.SetPosition(0);
  EXPECT_THROW(two.ReadFrom(&s), Exception) << "the second child's stream is missing";
  EXPECT_EQ(log.Texts, std::vector<std::string>{"Internal Error: Copy/Paste number of component not match!"});
}

TEST_F(CopyPasteTest, CopyAndPasteCarryPropertiesAndEventTextsToThePastedNames) {
  fwtest::TDialogLog log;
  d->SelectComponent(panel);
  d->CopySelection();
  d->SelectComponent(form);
  TComponent* last = d->PasteComponents();
  ASSERT_NE(last, nullptr) << (log.Texts.empty() ? "" : log.Texts.front());
  ASSERT_NE(last, panel);
  auto* pasted = dynamic_cast<TPanel*>(last);
  ASSERT_NE(pasted, nullptr);
  ASSERT_EQ(pasted->ControlCount(), 2);
  TControl* pastedEdit = pasted->Controls(0);
  EXPECT_NE(pastedEdit->Name(), "Edit1");
  // The copied additional properties arrive under the pasted names; the
  // pasted panel then lands on the current layer as any insertion.
  EXPECT_EQ(Prop(pasted->Name(), "Tip", varString, Variant("")).AsString(), "panel tip");
  EXPECT_EQ(Prop(pastedEdit->Name(), "Tip", varString, Variant("")).AsString(), "edit tip");
  EXPECT_EQ(Prop(pasted->Name(), "Layer", varInteger, Variant(-1)).AsInteger(), 0);
  EXPECT_EQ(qxhost::GetEventText(pastedEdit, "OnClick"), "DO Totals");
  EXPECT_TRUE(Exists(pasted->Name(), "QxLocked", varBoolean));
  qxhost::SetEventText(pastedEdit, "OnClick", "");
}

TEST_F(CopyPasteTest, ComponentsCopiedWithoutExtrasPasteWithoutThem) {
  fwtest::TDialogLog log;
  TMemoryStream empty;
  d->ReadComponentExtra(edit2, &empty);
  EXPECT_EQ(d->PastedComponent, edit2);
  EXPECT_TRUE(log.Texts.empty());
  EXPECT_EQ(qxhost::GetEventText(edit2, "OnClick"), "");
  // Copied by the kit's own designer of another form: no extras at all.
  auto* plain = new TForm(Application, 0);
  auto* kit = new qxkit::TRTDesigner;
  kit->SetForm(plain);
  auto* source = new TButton(plain);
  source->SetName("Source1");
  source->SetParent(plain);
  kit->SelectComponent(source);
  kit->CopySelection();
  d->SelectComponent(form);
  TComponent* pasted = d->PasteComponents();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->Owner(), form);
  EXPECT_TRUE(log.Texts.empty()) << "no internal error for the missing extras";
  kit->Free();
  plain->Free();
}

} // namespace
