// The kit's start pieces: waiting registrations, the palette filling, the
// reader policy for forms and the store procedures.
#include <gtest/gtest.h>

#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "db/dataset.h"
#include "rtl/compreg.h"
#include "rtl/filer.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtcontroller.h"
#include "fwtest.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"

using namespace qxkit;

namespace {

// Stands in for the system window as far as FillPalette needs one: each AddToPalette call becomes
// one "Page:Class:Hint" string, kept in call order, so a whole fill can be compared with one
// vector.
class TPaletteProbe : public qxfw::TRTISystem {
 public:
  TPaletteProbe() : qxfw::TRTISystem(nullptr) {}
  TMainMenu* GetMenu() override { return nullptr; }
  void SetActive(bool) override {}
  void SetMenu(TMainMenu*) override {}
  void AddToPalette(const std::string& Page, TClass C, const std::string& Hint) override {
    Added.push_back(Page + ":" + C->ClassName() + ":" + Hint);
  }
  std::vector<std::string> Added;
};

class KitStart : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::GetSetStoreFolder(dir.Path());
    qxfw::GetSetStoreFile("Kit.RBD");
  }
  // The hooks are process-wide, so they are taken out here even when a failed ASSERT ended the
  // test early. Tests that stopped the kit themselves stop it a second time here.
  void TearDown() override {
    StopDesignerKit();
    qxfw::ControllerHooks() = {};
    KitDesignerCreatedHook() = nullptr;
  }
  fwtest::TempDir dir{"qxkitstart"};
};

TEST_F(KitStart, RegistrationsWaitForThePaletteOncePerClassAndPage) {
  StartDesignerKit();
  RegisterComponents("Standard", {TButton::StaticClass(), TEdit::StaticClass()});
  RegisterComponents("Standard", {TButton::StaticClass()});
  RegisterComponents("Extra", {TButton::StaticClass()});
  const auto& pending = PendingRegistrations();
  // Three calls make two pages: the second TButton on Standard adds nothing, while TButton on
  // Extra counts, because a duplicate is the same class on the same page.
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].Page, "Standard");
  ASSERT_EQ(pending[0].Classes.size(), 2u);
  EXPECT_EQ(pending[0].Classes[1].first, "TEdit");
  TPaletteProbe palette;
  FillPalette(&palette, pending);
  EXPECT_EQ(palette.Added,
            (std::vector<std::string>{"Standard:TButton:TButton", "Standard:TEdit:TEdit", "Extra:TButton:TButton"}));
  // Field classes of data sets become design classes: no container on a form, no paste of their own.
  EXPECT_NE(qxfw::FindRegisteredBaseClass(TStringField::StaticClass()), nullptr);
  // Classes without an icon are design classes too.
  RegisterNoIcon({TLabel::StaticClass()});
  EXPECT_NE(qxfw::FindRegisteredBaseClass(TLabel::StaticClass()), nullptr);
  StopDesignerKit();
  EXPECT_TRUE(PendingRegistrations().empty());
  EXPECT_FALSE(RegisterComponentsProc);
}

TEST_F(KitStart, ReadersIntoFormsSkipWhatTheClassesLackWhileTheHookIsIn) {
  // Bogus stands before Caption on purpose: a reader that gives up at the unknown property never
  // gets to the caption, so the answer "Read" shows that it skipped one and went on.
  const std::string text = "object F: TForm\n  Bogus = 1\n  Caption = 'Read'\nend\n";
  // Answers the caption after a good read and "error: " with the message after a failed one, so
  // both outcomes are compared as plain strings.
  auto read = [&] {
    TStringStream in(text), image;
    ObjectTextToBinary(&in, &image);
    // The conversion leaves the stream at its end; without the rewind the reader would find
    // nothing.
    image.SetPosition(0);
    auto* form = new TForm(Application, 0);
    std::string caption;
    try {
      TReader reader(&image);
      reader.ReadRootComponent(form);
      caption = form->Caption();
    } catch (const Exception& e) { caption = "error: " + e.Message; }
    // The exception is caught above, so the form is freed on both paths.
    form->Free();
    return caption;
  };
  // Before the kit starts the reader is strict, which gives the later "Read" its meaning.
  EXPECT_EQ(read(), "error: Error reading F.Bogus: Property Bogus does not exist");
  StartDesignerKit();
  EXPECT_TRUE(FormResourceHookInstalled());
  EXPECT_EQ(read(), "Read");
  // The store procedures work on the kit's current store file.
  TStringStream body("record body");
  ASSERT_TRUE(qxfw::StoreHooks().Write("NOTES", 'S', &body));
  EXPECT_TRUE(qxfw::StoreHooks().Exists("NOTES", 'S'));
  TMemoryStream back;
  ASSERT_TRUE(qxfw::StoreHooks().Read("NOTES", 'S', &back));
  EXPECT_EQ(std::string(static_cast<const char*>(back.Memory()), size_t(back.Size())), "record body");
  EXPECT_TRUE(qxfw::StoreHooks().Delete("NOTES", 'S'));
  EXPECT_FALSE(qxfw::StoreHooks().Exists("NOTES", 'S'));
  // The kit designer is what the controller makes.
  ASSERT_TRUE(qxfw::ControllerHooks().DesignerFactory);
  StopDesignerKit();
  EXPECT_FALSE(FormResourceHookInstalled());
  // rfind with position 0 matches only at the start, so this asks that the answer begins with
  // "error": stopping the kit brings the strict reader back.
  EXPECT_NE(read().rfind("error", 0), std::string::npos);
}

} // namespace
