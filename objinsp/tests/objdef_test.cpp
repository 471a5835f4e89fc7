// Object defaults: recording a selection, applying through the providers, the
// current group, and the "ObjectDefaultBlock" record.
#include "objinsp/objdef.h"

#include <gtest/gtest.h>

#include <utility>

#include "forms/naddprop.h"
#include "forms/qxmemo.h"
#include "objinsptest.h"
#include "qx/testsupport.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "qxfw/qxsystem.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/stdctrls.h"

using namespace qxinsp;

namespace {

class ObjectDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetSystemStoreFile(dir / "SYSTEM.QXS");
    ObjectDefault().Clear();
    qxforms::AdditionalProperties().Clear();
  }
  void TearDown() override {
    if (qxfw::GetSystemState() != qxfw::ssRun) qxfw::SetSystemState(qxfw::ssRun);
    Application->SetMainForm(nullptr);
    ObjectDefault().Clear();
    qxforms::AdditionalProperties().Clear();
    qxfw::SetSystemStoreFile("");
  }
  static std::string Bytes() {
    TMemoryStream s;
    ObjectDefault().SaveToStream(&s);
    return std::string(static_cast<const char*>(s.Memory()), size_t(s.Size()));
  }
  // The system switched into design with the designed form as the main form.
  void EnterDesign() {
    Application->SetMainForm(designed.Form);
    auto right = std::exchange(qxfw::SystemHooks().CheckDesignRight, nullptr);
    qxfw::SetSystemState(qxfw::ssDesign);
    qxfw::SystemHooks().CheckDesignRight = right;
    ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  }
  qx::test::ScratchDir dir{"objdef"};
  insptest::TDesignedForm designed;
};

} // namespace

TEST_F(ObjectDefaultTest, RecordedValuesReachNewComponentsExceptWhatTheProviderKeeps) {
  qxforms::TQXButton* b = designed.Button;
  b->SetWidth(123);
  b->SetCaption("Go");
  b->SetHint("press");
  b->SetMoveable(false);
  b->Font()->SetSize(14);
  b->Font()->SetStyle(TFontStyles{fsBold});
  qxforms::WriteAdditionalProperty("Orders", designed.Form->Kind(), "OkButton", "Layer", "", varInteger, Variant(3));
  RecordSelection({b});

  EXPECT_EQ(ObjectDefault().GroupCount(), 1);
  EXPECT_EQ(GetObjectDefaultGroup(), "ObjDef1");
  TcomponentItem* item = ObjectDefault().GetCurrentItem()->FindComponentItem("TQXButton");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->GetPropValue("Width"), "123");
  EXPECT_EQ(item->GetPropValue("Font"), "TFont");
  EXPECT_EQ(item->GetPropValue("Name"), rNilStr);
  EXPECT_EQ(item->GetPropValue("TabOrder"), rNilStr);
  EXPECT_EQ(item->PropItems[size_t(item->IndexOfProperty("Caption"))].second->Applied, 0);
  EXPECT_EQ(item->PropItems[size_t(item->IndexOfProperty("Moveable"))].second->Applied, 1);
  EXPECT_GT(item->Data.Size(), 0);          // the Layer travels with it
  EXPECT_FALSE(ObjectDefault().Modified()); // written at once

  // Nothing happens in run state or while object defaults are off.
  auto* fresh = new qxforms::TQXButton(designed.Form);
  fresh->SetName("Button2");
  EXPECT_FALSE(ApplyObjectDefaults(fresh));
  // The system switches state with a designed main form (no design password here).
  EnterDesign();
  EXPECT_FALSE(ApplyObjectDefaults(fresh));
  ObjectDefault().SetEnabled(true);
  ASSERT_TRUE(ApplyObjectDefaults(fresh));
  EXPECT_EQ(fresh->Width(), 123);
  EXPECT_FALSE(fresh->Moveable());
  EXPECT_EQ(fresh->Font()->GetSize(), 14);
  EXPECT_EQ(fresh->Font()->GetStyle(), TFontStyles{fsBold});
  EXPECT_NE(fresh->Caption(), "Go");
  EXPECT_NE(fresh->Hint(), "press");
  EXPECT_FALSE(fresh->ComponentState().Contains(csLoading));
  Variant layer;
  qxforms::ReadAdditionalProperty("Orders", designed.Form->Kind(), "Button2", "Layer", "", varInteger, layer);
  EXPECT_EQ(int(layer), 3);

  // A class without provider gets every recorded value; a switched-off item none.
  auto* plain = new TButton(designed.Form);
  plain->SetCaption("Plain");
  plain->SetWidth(77);
  RecordSelection({plain});
  auto* plain2 = new TButton(designed.Form);
  ASSERT_TRUE(ApplyObjectDefaults(plain2));
  EXPECT_EQ(plain2->Caption(), "Plain");
  EXPECT_EQ(plain2->Width(), 77);
  ObjectDefault().GetCurrentItem()->FindComponentItem("TButton")->Enabled = 0;
  EXPECT_FALSE(ApplyObjectDefaults(new TButton(designed.Form)));

  EXPECT_EQ(FindDefPropProvider("TQXScreenPanel"), FindDefPropProvider("TQXPanel"));
  EXPECT_FALSE(FindDefPropProvider(TButton::StaticClass()));
  EXPECT_THROW(RegisterDefPropProvider("TQXLabel", std::make_shared<TQXDefProp>(std::vector<std::string>{})),
               Exception);
}

TEST_F(ObjectDefaultTest, RecordingAClassAgainReplacesItsWholeItem) {
  RecordSelection({designed.Button, designed.Label});
  TObjDefItem* g = ObjectDefault().GetCurrentItem();
  ASSERT_EQ(g->Items.size(), 2u);
  ObjectDefault().RemoveProperty("objdef1", "TQXButton", "Width");
  EXPECT_EQ(g->FindComponentItem("TQXButton")->GetPropValue("Width"), rNilStr);
  designed.Button->SetWidth(55);
  RecordSelection({designed.Button});
  EXPECT_EQ(g->Items.size(), 2u);
  EXPECT_EQ(g->Items.back().first, "TQXButton");
  EXPECT_EQ(g->FindComponentItem("TQXButton")->GetPropValue("Width"), "55");
  ObjectDefault().RemoveComponent("ObjDef1", "TQXLabel");
  EXPECT_EQ(g->Items.size(), 1u);
}

TEST_F(ObjectDefaultTest, TheCurrentGroupIsTheOneOfExactlyThatNameElseTheFirst) {
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "");
  EXPECT_EQ(ObjectDefault().GetCurrentItem(), nullptr);
  for (const char* n : {"Alpha", "Beta", "Gamma"}) ObjectDefault().AddGroup(n);
  ObjectDefault().CurrentGroup = "Beta";
  EXPECT_EQ(ObjectDefault().GetCurrentItem(), ObjectDefault().GetItem(1));
  ObjectDefault().CurrentGroup = "beta";
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "Alpha");
  EXPECT_EQ(ObjectDefault().FindItem("GAMMA"), ObjectDefault().GetItem(2));
  EXPECT_EQ(ObjectDefault().GetItem(3), nullptr);
  EXPECT_TRUE(ObjectDefault().DeleteGroup("alpha"));
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "Beta");
}

TEST_F(ObjectDefaultTest, TheBlockReadsBackAsWritten) {
  ObjectDefault().AddGroup("First");
  ObjectDefault().AddGroup("Second");
  ObjectDefault().CurrentGroup = "Second";
  designed.Label->Font()->SetName("Liberation Serif");
  designed.Label->SetCaption("Total:");
  RecordSelection({designed.Label, designed.Button});
  ObjectDefault().RecordComponent("First", "TQXButton", designed.Button);
  ObjectDefault().GetItem(1)->Items[0].second->Enabled = 0;
  ObjectDefault().Save("");
  const std::string written = Bytes();

  ObjectDefault().Clear();
  LoadObjectDefaults("");
  EXPECT_EQ(Bytes(), written);
  EXPECT_EQ(ObjectDefault().GetCurrentGroupName(), "Second");
  TcomponentItem* label = ObjectDefault().GetItem(1)->FindComponentItem("TQXLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Enabled, 0);
  EXPECT_EQ(label->GetPropValue("Caption"), "Total:");
  const TPropItem& font = *label->PropItems[size_t(label->IndexOfProperty("Font"))].second;
  bool named = false;
  for (const auto& [name, sub] : font.SubItems) named |= name == "Name" && sub->Value == "Liberation Serif";
  EXPECT_TRUE(named);

  // A block without groups reads as nothing; no block leaves the store empty.
  TMemoryStream empty;
  qxfw::StreamWriteInteger(&empty, 0);
  empty.SetPosition(0);
  ASSERT_TRUE(qxfw::WriteStoreStream(dir / "SYSTEM.QXS", "ObjectDefaultBlock", 'S', &empty));
  ObjectDefault().Clear();
  LoadObjectDefaults("");
  EXPECT_EQ(ObjectDefault().GroupCount(), 0);
  EXPECT_EQ(ObjectDefault().CurrentGroup, "");
  ObjectDefault().Load(dir / "missing.qxs");
  EXPECT_EQ(ObjectDefault().GroupCount(), 0);
}

TEST_F(ObjectDefaultTest, ACutBlockKeepsTheGroupsReadBeforeTheCut) {
  ObjectDefault().AddGroup("First");
  ObjectDefault().AddGroup("Second");
  RecordSelection({designed.Button});
  ObjectDefault().RecordComponent("Second", "TQXLabel", designed.Label);
  std::string bytes = Bytes();
  for (size_t keep : {bytes.size() - 5, bytes.size() / 3, size_t(6)}) {
    TMemoryStream s;
    s.Write(bytes.data(), int32_t(keep));
    s.SetPosition(0);
    ASSERT_TRUE(qxfw::WriteStoreStream(dir / "SYSTEM.QXS", "ObjectDefaultBlock", 'S', &s));
    ObjectDefault().Clear();
    EXPECT_NO_THROW(LoadObjectDefaults(""));
    EXPECT_LT(ObjectDefault().GroupCount(), 2) << keep;
  }
}

// Defaults written by another writer carry an object's own data under its property path
// ("Lines.Strings"); the part after the last '.' names what the object defines, and an entry it
// does not define ("Lines.Unknown") is passed over.
TEST_F(ObjectDefaultTest, AListsLinesApplyWrittenWithDottedNamesOrRecordedHere) {
  TMemoryStream block;
  block.LoadFromFile(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/dotted-defaults.block");
  ASSERT_TRUE(qxfw::WriteStoreStream(dir / "SYSTEM.QXS", "ObjectDefaultBlock", 'S', &block));
  LoadObjectDefaults("");
  ASSERT_EQ(ObjectDefault().GetCurrentGroupName(), "Imported");
  EnterDesign();
  ObjectDefault().SetEnabled(true);

  auto* memo = new qxforms::TQXMemo(designed.Form);
  memo->SetName("Memo1");
  memo->Lines()->Add("replaced");
  ASSERT_TRUE(ApplyObjectDefaults(memo));
  EXPECT_EQ(memo->Width(), 200);
  ASSERT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Get(0), "Ship by air");
  EXPECT_EQ(memo->Lines()->Get(1), "Fragile");

  // Recorded here, the lines travel under the plain name and apply the same way.
  memo->Lines()->Clear();
  memo->Lines()->Add("Handle with care");
  RecordSelection({memo});
  auto* second = new qxforms::TQXMemo(designed.Form);
  second->SetName("Memo2");
  ASSERT_TRUE(ApplyObjectDefaults(second));
  ASSERT_EQ(second->Lines()->Count(), 1);
  EXPECT_EQ(second->Lines()->Get(0), "Handle with care");
}
