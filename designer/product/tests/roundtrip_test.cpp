// A stored form designed, saved into the project store and opened again: run
// state shows what was recorded as visible, and design state finds the layers,
// the layer of each control and the locks again. The record's leading
// component image is read by Free Pascal's converter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "ui/stdctrls.h"
#include "forms/naddprop.h"
#include "forms/qxforms.h"
#include "host/qxkernel.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "fwtest.h"
#include "product/locks.h"
#include "product/qxdesigner.h"
#include "qx/testsupport.h"

using namespace qxproduct;

namespace {

// Takes one form through design, save, close and reopen, then checks what the store gives back.
// The fixture keeps the current form and its designer in two pointers that Open's caller, Design
// and Close hand on: Design needs a form already open, and Close needs both. The store file, the
// project-file hook and the additional properties are global, so they are set before the test and
// put back after it. The last part of the test cuts the component image out of the saved record
// and has an external program turn it into text.
class RoundTripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxhost::SetEngineFolder(QX_BIN_DIR);
    // The engine can stay loaded from an earlier test in the same process, so it is loaded just
    // when it is not there yet.
    ASSERT_TRUE(qxhost::EngineLoaded() || qxhost::LoadEngine());
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetCurrentStoreFile(dir / "P.QXS");
    // The hook captures the fixture, so TearDown must reset it before the fixture is destroyed.
    qxfw::SystemHooks().ProjectFileName = [this] { return dir / "P.QXS"; };
    qxforms::AdditionalProperties().Clear();
  }
  void TearDown() override {
    // This also runs after a failed ASSERT or a skip, so either pointer may still be set. The
    // designer goes before the form it was made for.
    if (d) d->Free();
    if (form) form->Free();
    Application->ProcessMessages();
    qxfw::SystemHooks().ProjectFileName = nullptr;
    qxfw::SetCurrentStoreFile("");
    qxforms::AdditionalProperties().Clear();
  }
  qxforms::TQXCustomForm* Open() {
    return dynamic_cast<qxforms::TQXCustomForm*>(
        qxfw::OpenDesignedForm("Orders", 'V', false, "", false, true, 30, 30, false, ""));
  }
  void Design() {
    d = dynamic_cast<TQXCustomDesigner*>(qxfw::ControllerHooks().DesignerFactory(form));
    ASSERT_NE(d, nullptr);
    qxfw::SetFormState(form, qxfw::ssDesign);
  }
  // Both pointers are cleared after Free, so a failure in the next Open does not make TearDown
  // free them a second time.
  void Close() {
    qxfw::SetFormState(form, qxfw::ssRun);
    d->Free();
    d = nullptr;
    form->Free();
    form = nullptr;
    Application->ProcessMessages();
    // With the in-memory properties emptied, what the reopened form knows about layers and locks
    // has to come from the store.
    qxforms::AdditionalProperties().Clear();
  }
  qx::test::ScratchDir dir{"roundtrip"};
  qxforms::TQXCustomForm* form = nullptr;
  TQXCustomDesigner* d = nullptr;
};

TEST_F(RoundTripTest, ADesignedFormIsSavedAndReopensAsDesigned) {
  form = Open();
  ASSERT_NE(form, nullptr);
  form->SetCaption("Orders");
  auto* edit = new TEdit(form);
  edit->SetName("Edit1");
  edit->SetParent(form);
  auto* button = new TButton(form);
  button->SetName("Button1");
  button->SetParent(form);
  button->SetVisible(false);
  Design();
  EXPECT_EQ(form->Caption(), "Orders <Main Layer>");
  // The three vectors run in parallel, one entry per layer, and must grow together. Main Layer is
  // entry 0, so Back becomes entry 1, the number given to the button below.
  d->LayerNames.push_back("Back");
  d->LayerVisible.push_back(true);
  d->LayerLocked.push_back(false);
  d->WriteLayerNames();
  d->WriteLayerLocks();
  d->WriteComponentLayer(button, 1);
  WriteComponentLock(d, edit, true);
  button->SetVisible(true); // shown while designed; hidden at run
  form->SaveToStore();
  // One tagged section written straight into the form's record.
  TMemoryStream section;
  section.Write("notes", 5);
  // The lower-case name must still reach the record of Orders, and the read below uses upper case
  // for the same reason.
  EXPECT_TRUE(WriteFormSection("orders", 'V', "Program Notes", &section));
  EXPECT_FALSE(WriteFormSection("Orders", 'R', "Program Notes", &section)) << "another kind";
  TMemoryStream saved;
  ASSERT_TRUE(qxfw::ReadStoreStream(dir / "P.QXS", "ORDERS", 'V', &saved));
  // Built with an explicit size because the record is binary, and a zero byte would end a plain C
  // string early.
  const std::string bytes(static_cast<const char*>(saved.Memory()), size_t(saved.Size()));
  EXPECT_NE(bytes.find("Program Notes"), std::string::npos);
  Close();

  form = Open();
  ASSERT_NE(form, nullptr);
  // The controls are looked up again because closing the form freed the ones made above.
  auto* edit2 = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
  auto* button2 = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  ASSERT_NE(edit2, nullptr);
  ASSERT_NE(button2, nullptr);
  EXPECT_EQ(form->Caption(), "Orders") << "saved without the layer suffix";
  // Visibility is checked before Design is called, while the form is still in run state.
  EXPECT_TRUE(edit2->Visible());
  EXPECT_FALSE(button2->Visible());
  Design();
  EXPECT_EQ(d->LayerNames, (std::vector<std::string>{"Main Layer", "Back"}));
  EXPECT_EQ(d->ComponentLayer(button2), 1);
  EXPECT_TRUE(ReadComponentLock(d, edit2));
  EXPECT_EQ(d->LockedControls, std::vector<TComponent*>{edit2});
  EXPECT_FALSE(d->IsLocked(button2));

  // The record's leading component image, as another program reads it.
  if (std::system("command -v fpc >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Free Pascal";
  TMemoryStream record;
  ASSERT_TRUE(qxfw::ReadStoreStream(dir / "P.QXS", "ORDERS", 'V', &record));
  // The record: the image's byte count, the image, then the tagged sections.
  ASSERT_GT(record.Size(), 4);
  int32_t length = 0;
  std::memcpy(&length, record.Memory(), 4);
  ASSERT_GT(length, 0);
  // The length is widened before 4 is added, so a damaged count near the 32-bit limit cannot
  // overflow and pass the check.
  ASSERT_LE(int64_t(length) + 4, record.Size());
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the converter opens it.
  std::ofstream(dir / "orders.bin", std::ios::binary)
      .write(static_cast<const char*>(record.Memory()) + 4, std::streamsize(length));
  const std::string src = std::string(QX_SOURCE_DIR) + "/platform/rtl/tests/fpcconv.pas";
  // Program and unit output both go to the scratch folder, so the build leaves nothing in the
  // source tree.
  const std::string build =
      "fpc -v0 -O1 -FE" + dir.Path() + " -FU" + dir.Path() + " " + src + " >" + (dir / "fpc.log") + " 2>&1";
  ASSERT_EQ(std::system(build.c_str()), 0) << fwtest::ReadFile(dir / "fpc.log");
  const std::string conv = (dir / "fpcconv") + " totext " + (dir / "orders.bin") + " " + (dir / "orders.txt");
  ASSERT_EQ(std::system((conv + " >" + (dir / "conv.log") + " 2>&1").c_str()), 0) << fwtest::ReadFile(dir / "conv.log");
  const std::string text = fwtest::ReadFile(dir / "orders.txt");
  // rfind with position 0 can match just at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("object Orders: TQXForm", 0), 0u) << text;
  EXPECT_NE(text.find("object Edit1: TEdit"), std::string::npos) << text;
  EXPECT_NE(text.find("object Button1: TButton"), std::string::npos) << text;
}

} // namespace
