// Form files: a designed form written as a binary form file after the
// question, a file opened as a design surface and written back under its
// class name, read errors answered in the dialog, an inherited file with its
// ancestor fetched on demand. Free Pascal's converter makes and reads files
// beside ours when it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "rtl/filer.h"
#include "qx/testsupport.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtcontroller.h"
#include "kit/ctrlcore.h"
#include "kit/fixdfm.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"

using namespace qxkit;

namespace {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an exception. Binary mode keeps the bytes exact for the comparisons of
// form files.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Answers the kit's dialogs while it is in scope and records what was asked. The hook is one
// global that holds this object's address, so the object must stay where it is, and two must not
// overlap: the destructor clears the hook and does not put an earlier one back.
struct TAnswers {
  TAnswers() {
    DialogHook = [this](TDialogRequest& R) {
      // An open request is recorded by its caption, any other by its text; the tests compare these
      // strings.
      Asked.push_back(R.Kind == "open" ? R.Caption : R.Text);
      if (R.Kind == "open") {
        R.Value = OpenFile;
        // With no file name set, the open dialog returns 0, as if nothing had been chosen.
        return OpenFile.empty() ? 0 : 1;
      }
      return Answer;
    };
  }
  ~TAnswers() { DialogHook = nullptr; }
  std::vector<std::string> Asked;
  int Answer = mrYes;
  std::string OpenFile;
};

// Gives each test a scratch folder for the work files and the store, a running designer core and a
// controller. Form files pass through Free Pascal's converter when it is installed, so that the
// two implementations check each other; without it the same tests run on our converter alone.
class FormFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    SetKitWorkFolder(dir.Path());
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::GetSetStoreFolder(dir.Path());
    qxfw::GetSetStoreFile("Kit.RBD");
    StartDesignerCore();
    controller = new qxfw::TRTController(nullptr);
    // The shell's exit status is 0 only when the compiler is found on the path.
    fpc = std::system("command -v fpc >/dev/null 2>&1") == 0;
    if (fpc) {
      std::string src = std::string(QX_SOURCE_DIR) + "/platform/rtl/tests/fpcconv.pas";
      std::string cmd =
          "fpc -v0 -O1 -FE" + dir.Path() + " -FU" + dir.Path() + " " + src + " >" + (dir / "fpc.log") + " 2>&1";
      // A failure here skips the test body, but TearDown still runs; the controller it frees has
      // been made by now.
      ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadText(dir / "fpc.log");
    }
  }
  void TearDown() override {
    // Counts down because freeing a form takes it out of the list being walked. The loaded forms
    // go before the controller they were imported with.
    for (int i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* f = dynamic_cast<TRTLoadForm*>(Application->Components(i))) f->Free();
    controller->Free();
    StopDesignerCore();
    // These hooks are global and would otherwise carry over into the next test.
    qxfw::ControllerHooks() = {};
    KitDesignerCreatedHook() = nullptr;
    SetKitWorkFolder("");
  }
  // A form file from form text: by Free Pascal's converter when there is one, else by ours.
  std::string MakeDfm(const std::string& name, const std::string& text) {
    std::string txt = dir / (name + ".txt"), out = dir / name;
    // The unnamed stream is closed at the end of this statement, so the text is complete on disk
    // before the converter reads it.
    std::ofstream(txt, std::ios::binary) << text;
    if (fpc) {
      std::string cmd = (dir / "fpcconv") + " texttores " + txt + " " + out;
      // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
      // returning a string cannot do.
      EXPECT_EQ(std::system(cmd.c_str()), 0);
    } else {
      TStringStream in(text);
      TFileStream file(out, fmCreate);
      ObjectTextToResource(&in, &file);
    }
    return out;
  }
  // The text of a form file, read by Free Pascal when there is one (and by ours always).
  std::string FileText(const std::string& path) {
    TFileStream in(path, fmOpenRead);
    TStringStream text("");
    ObjectResourceToText(&in, &text);
    if (fpc) {
      std::string cmd = (dir / "fpcconv") + " restotext " + path + " " + (dir / "fpc.txt");
      EXPECT_EQ(std::system(cmd.c_str()), 0) << path;
      // Their text is only checked for a root line. The tests match against our text, so the
      // expected strings do not depend on which converter is installed.
      std::string theirs = ReadText(dir / "fpc.txt");
      EXPECT_TRUE(theirs.find("object ") != std::string::npos || theirs.find("inherited ") != std::string::npos)
          << theirs;
    }
    return text.DataString();
  }

  qx::test::ScratchDir dir{"qxformfile"};
  qxfw::TRTController* controller = nullptr;
  bool fpc = false;
};

TEST_F(FormFileTest, AFormIsWrittenAfterTheQuestionAsAResourceImage) {
  auto* form = new TForm(Application, 0);
  form->SetName("Form1");
  form->SetCaption("Export");
  auto* button = new TButton(form);
  button->SetName("Button1");
  button->SetParent(form);
  button->SetCaption("Hello");
  TAnswers answers;
  ExportFormToDfm(form, false);
  std::string file = dir / "Forms.DFM";
  ASSERT_EQ(answers.Asked.size(), 1u);
  EXPECT_EQ(answers.Asked[0], "Save Form " + (dir / "Forms") + " (Form1) ?");
  std::string bytes = ReadText(file);
  // Guards the substr calls below, which throw when the start lies past the end of the string.
  ASSERT_GT(bytes.size(), 16u);
  // The length is passed because the literal holds zero bytes: three bytes, the five letters of
  // the class name in capitals and a closing zero make 9, so the next check starts at offset 9.
  EXPECT_EQ(bytes.substr(0, 9), std::string("\xFF\x0A\x00TFORM\x00", 9));
  EXPECT_EQ(bytes.substr(9, 2), std::string("\x30\x10", 2));
  std::string text = FileText(file);
  EXPECT_EQ(text.rfind("object Form1: TForm", 0), 0u) << text;
  EXPECT_NE(text.find("Caption = 'Hello'"), std::string::npos) << text;
  // Asked again, now to overwrite; No writes nothing.
  button->SetCaption("Changed");
  answers.Answer = mrNo;
  ExportFormToDfm(form, false);
  ASSERT_EQ(answers.Asked.size(), 2u);
  EXPECT_EQ(answers.Asked[1], "OverWrite Form " + (dir / "Forms") + " (Form1) ?");
  // The caption was changed before this export, so a write in spite of the No would show as
  // different bytes.
  EXPECT_EQ(ReadText(file), bytes);
  // TearDown frees only TRTLoadForm instances, so this plain form is freed here.
  form->Free();
}

TEST_F(FormFileTest, AnOpenedFileIsDesignedAndWrittenBackUnderItsClassName) {
  std::string file = MakeDfm("loaded.dfm", R"(object Whatever: TForm
  Left = 10
  Top = 20
  Width = 300
  Height = 200
  Caption = 'Loaded'
  object Button1: TButton
    Left = 8
    Top = 8
    Width = 75
    Height = 25
    Caption = 'One'
  end
end
)");
  EXPECT_EQ(ReadDfmClassName(file), "TForm");
  EXPECT_EQ(ReadDfmClassName(dir / "missing.dfm"), "");
  TRTLoadForm* form = ImportDfm(file, controller);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption(), "Loaded");
  EXPECT_TRUE(form->Visible());
  EXPECT_FALSE(form->DataModuleView);
  auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), "One");
  qxfw::TRTIDesigner* designer = qxfw::DesignerOf(form);
  ASSERT_NE(designer, nullptr);
  button->SetCaption("Two");
  // The caption was set directly on the button, so the designer is told of the change by hand; the
  // export must then clear the mark.
  designer->SetModified(true);
  TAnswers answers;
  ExportFormToDfm(form, false);
  // A form that came from a file goes back to that file without a question, unlike the new form in
  // the test above.
  EXPECT_TRUE(answers.Asked.empty());
  EXPECT_FALSE(designer->GetModified());
  std::string text = FileText(file);
  // The root name comes from the class name without its T, so TForm gives "Form" and the name
  // "Whatever" from the file is lost.
  EXPECT_EQ(text.rfind("object Form: TForm", 0), 0u) << text;
  EXPECT_NE(text.find("Caption = 'Two'"), std::string::npos) << text;
  EXPECT_EQ(text.find("Whatever"), std::string::npos) << text;
  // Not a form file at all.
  std::ofstream(dir / "bad.dfm") << "TPF0 nothing";
  EXPECT_THROW(ImportDfm(dir / "bad.dfm", controller), Exception);
  // A missing file gives a null form, while a file with unreadable content throws.
  EXPECT_EQ(ImportDfm(dir / "none.dfm", controller), nullptr);
}

TEST_F(FormFileTest, ReadErrorsAreAnsweredIgnoreAllOrCancel) {
  std::string file = MakeDfm("errors.dfm", R"(object Errors: TForm
  Caption = 'E'
  Bogus = 1
  object Button1: TButton
    Nonsense = 'x'
    Caption = 'B'
  end
end
)");
  // The file has two unknown properties, Bogus and Nonsense. Ignore answers for one error, so it
  // is asked twice; All covers the rest after one question; Cancel ends the import with an
  // exception at the first.
  struct Case {
    int Answer;
    size_t Questions;
    bool Loads;
  } cases[] = {{mrIgnore, 2, true}, {mrAll, 1, true}, {mrCancel, 1, false}};
  for (const Case& c : cases) {
    // Made anew on each pass, so the count of questions starts at zero.
    TAnswers answers;
    answers.Answer = c.Answer;
    if (c.Loads) {
      TRTLoadForm* form = ImportDfm(file, controller);
      ASSERT_NE(form, nullptr);
      auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
      ASSERT_NE(button, nullptr);
      // Caption follows the bad property in the file, so this shows that reading went on after the
      // error.
      EXPECT_EQ(button->Caption(), "B");
      form->Free();
    } else {
      EXPECT_THROW(ImportDfm(file, controller), Exception);
    }
    EXPECT_EQ(answers.Asked.size(), c.Questions) << c.Answer;
  }
}

TEST_F(FormFileTest, AnInheritedFileFetchesItsAncestorsOnDemand) {
  std::string base = MakeDfm("base.dfm", R"(object Base: TForm
  Caption = 'Base'
  object Button1: TButton
    Caption = 'Base'
  end
end
)");
  std::string middle = MakeDfm("middle.dfm", R"(inherited Middle: TForm
  Caption = 'Middle'
  inherited Button1: TButton
    Caption = 'Middle'
  end
  object Edit1: TEdit
    Text = 'M'
  end
end
)");
  std::string child = MakeDfm("child.dfm", R"(inherited Child: TForm
  Caption = 'Child'
  inherited Edit1: TEdit
    Text = 'C'
  end
end
)");
  TAnswers answers;
  // The child asks for its ancestor, the ancestor for its own.
  int asked = 0;
  // Replaces the hook that TAnswers has just installed, because the two open requests need
  // different files. The destructor of answers still clears it.
  DialogHook = [&](TDialogRequest& R) {
    answers.Asked.push_back(R.Caption);
    if (R.Kind != "open") return int(mrIgnore);
    // The first request, from the child, gets the middle file; the next, from the middle one, gets
    // the base.
    R.Value = asked++ == 0 ? middle : base;
    return 1;
  };
  TRTLoadForm* form = ImportDfm(child, controller);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(answers.Asked, (std::vector<std::string>{"child.dfm needs Ancestor", "middle.dfm needs Ancestor"}));
  EXPECT_EQ(form->Caption(), "Child");
  auto* button = dynamic_cast<TButton*>(form->FindComponent("Button1"));
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
  ASSERT_NE(button, nullptr);
  ASSERT_NE(edit, nullptr);
  // The child file does not mention Button1, so the middle file's caption holds over the base's.
  // Edit1 first appears in the middle file with 'M', and the child's 'C' wins.
  EXPECT_EQ(button->Caption(), "Middle");
  EXPECT_EQ(edit->Text(), "C");
  // The nearer ancestor came through the temporary file.
  EXPECT_TRUE(::FileExists(dir / "tempDFM.DFM"));
  ASSERT_NE(form->AncestorForm(), nullptr);
  EXPECT_FALSE(form->AncestorForm()->Visible());
}

TEST_F(FormFileTest, OnlyNonVisualComponentsOpenAsADataModuleAndAreWrittenAsOne) {
  std::string file = MakeDfm("module.dfm", R"(object Module: TDataModule
  Left = 100
  Top = 50
  object Timer1: TTimer
    Interval = 500
  end
end
)");
  TRTLoadForm* form = ImportDfm(file, controller);
  ASSERT_NE(form, nullptr);
  // The only component is a timer, so the form opens in the data module view and without a grid.
  EXPECT_TRUE(form->DataModuleView);
  EXPECT_FALSE(form->ShowGrid);
  // No dialog hook is installed here: the form was loaded from a file, so no question comes up.
  ExportFormToDfm(form, false);
  std::string text = FileText(file);
  EXPECT_EQ(text.rfind("object DataModule: TDataModule", 0), 0u) << text;
  EXPECT_NE(text.find("object Timer1: TTimer"), std::string::npos) << text;
  EXPECT_NE(text.find("Interval = 500"), std::string::npos) << text;
  ASSERT_NE(form->FindComponent("Timer1"), nullptr);
}

} // namespace
