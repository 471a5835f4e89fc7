// File selector: OK's checks by Style with the warning, the modal result and
// ClkOKBtn, the history, the file name, the layout, and the history in a form
// image; the editor panel's init on entry.
#include "forms/qxeditor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "forms/qxforms.h"
#include "formstest.h"
#include "qxfw/qxdialogs.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"

using namespace qxforms;
using formstest::Host;

namespace {

// Each test works on a fresh form that owns the selector, next to a scratch folder holding a.txt,
// b.txt, c.dat and the folder "sub". Dialogs go to a hook that records their text and returns a
// default answer.
class FileSelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    formstest::RequireEngine();
    Host().Sources["FSEL.NOTE"] = "PARAMETERS n\n? LTRIM(STR(n))\nRETURN .T.";
    Host().Printed.clear();
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Fsel");
    sel = new TQXFileSel(form);
    sel->SetName("Chooser");
    sel->SetParent(form);
    // The process id keeps the folders of test runs working at the same time apart.
    dir = std::filesystem::temp_directory_path() / ("qxfilesel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    for (const char* f : {"a.txt", "b.txt", "c.dat"}) std::ofstream(dir / f) << "x";
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& r) {
      dialogs.push_back(r.text);
      return qxfw::TDialogAnswer{};
    });
  }
  void TearDown() override {
    // The hook's lambda holds a pointer to this fixture, so it has to go before the fixture does.
    qxfw::SetDialogTestHook(nullptr);
    form->Free();
    std::filesystem::remove_all(dir);
  }
  TQXForm* form = nullptr;
  TQXFileSel* sel = nullptr;
  std::filesystem::path dir;
  std::vector<std::string> dialogs;
};

TEST_F(FileSelTest, OkChecksTheFileByStyle) {
  // The expression prints "1" into Host().Printed, which shows whether ClkOKBtn ran after the
  // checks.
  sel->ButtonExpression(0)->SetSource("Note(1)");
  struct Case {
    // An empty warning gives a text built from the style, such as "Can't Save As This File"; a
    // text given here replaces it. showError silences the dialog but does not change the outcome.
    TOperationType style;
    const char* file;
    bool showError;
    const char* warning;
    bool passes;
    const char* shown; // "" when nothing is shown
  } cases[] = {
      {Open, "a.txt", true, "", true, ""},
      {Open, "none.txt", true, "", false, "Can't Open This File"},
      {Save, "none.txt", true, "", false, "Can't Save This File"},
      {New, "a.txt", true, "", false, "Can't New This File"},
      {New, "none.txt", true, "", true, ""},
      {SaveAs, "a.txt", true, "", false, "Can't Save As This File"},
      {SaveAs, "a.txt", true, "Pick another name", false, "Pick another name"},
      // Without the warning a failed check still keeps the form open and skips ClkOKBtn.
      {SaveAs, "a.txt", false, "", false, ""},
      {Open, "", false, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(int(c.style)) + " " + c.file + (c.showError ? "" : " silent"));
    sel->SetStyle(c.style);
    sel->SetShowError(c.showError);
    sel->SetWarning(c.warning);
    sel->SetFileName((dir / c.file).string());
    // With an empty name, dir / "" is still the folder's path, so the name box is emptied by hand
    // to let OK meet no name at all.
    if (!*c.file) sel->NameBox()->SetComboText("");
    sel->History()->Clear();
    dialogs.clear();
    Host().Printed.clear();
    // Without this reset, the mrOk of a case that passed would still stand in the next one.
    form->SetModalResult(mrNone);
    sel->OkButton()->Click();
    EXPECT_EQ(form->ModalResult(), c.passes ? mrOk : mrNone);
    EXPECT_EQ(Host().Printed, c.passes ? std::vector<std::string>{"1"} : std::vector<std::string>{});
    EXPECT_EQ(dialogs, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    EXPECT_EQ(sel->History()->Count(), c.passes ? 1 : 0);
  }
}

TEST_F(FileSelTest, FileNameAndHistory) {
  // Setting a folder picks no file, and the subfolder "sub" is not listed among the files.
  sel->SetDirectory(dir.string());
  EXPECT_EQ(sel->FileName(), "");
  EXPECT_EQ(sel->Items()->Text(), "a.txt\r\nb.txt\r\nc.dat\r\n");
  // The filter is a row of description and mask pairs. The first pair takes effect, so c.dat drops
  // out and index 1 below is b.txt.
  sel->SetFilter("Text (*.txt)|*.txt|All|*");
  EXPECT_EQ(sel->Items()->Text(), "a.txt\r\nb.txt\r\n");
  sel->FileList()->SetItemIndex(1);
  sel->FileList()->Click();
  EXPECT_EQ(sel->FileName(), (dir / "b.txt").string());
  // A path that cannot be applied keeps the folder and name.
  sel->SetFileName("/no/such/folder/x.txt");
  EXPECT_EQ(sel->FileName(), (dir / "b.txt").string());

  // With a limit of two, the list goes a, then b a, stays b a when a.txt comes again, and ends as
  // c b, with a.txt pushed out.
  sel->SetHistoryFileListCount(2);
  for (const char* f : {"a.txt", "b.txt", "a.txt", "c.dat"}) {
    sel->SetFileName((dir / f).string());
    EXPECT_TRUE(sel->ClickOk());
  }
  // Newest first, at most two, and a name chosen again does not move.
  EXPECT_EQ(sel->History()->Text(), (dir / "c.dat").string() + "\r\n" + (dir / "b.txt").string() + "\r\n");
  // Zero is not kept as a limit; the count reads back as 20.
  sel->SetHistoryFileListCount(0);
  EXPECT_EQ(sel->HistoryFileListCount(), 20);
  EXPECT_EQ(sel->Drive().front(), '/');

  // The history travels in the form image.
  TForm* plain = new TForm(Application, 0);
  auto* kept = new TQXFileSel(plain);
  kept->SetName("Chooser");
  kept->SetParent(plain);
  kept->History()->Assign(sel->History());
  TMemoryStream out;
  WriteComponentToStream(&out, plain);
  // The image is binary and may hold zero bytes, so the string is built with an explicit length.
  std::string text =
      qx::rtl::ObjectBinaryToText(std::string(static_cast<const char*>(out.Memory()), size_t(out.Size())));
  EXPECT_NE(text.find("HistoryFileList = ("), std::string::npos) << text;
  TStringStream source(text), image;
  ObjectTextToBinary(&source, &image);
  TForm* copy = new TForm(Application, 0);
  // Converting leaves the stream at its end, and the reader starts from the current position.
  image.SetPosition(0);
  ReadComponentRes(&image, copy);
  auto* back = dynamic_cast<TQXFileSel*>(copy->FindComponent("Chooser"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->History()->Text(), sel->History()->Text());
  copy->Free();
  plain->Free();
}

TEST_F(FileSelTest, LayoutNarrowsTheButtonsAndKeepsTheList) {
  sel->SetBounds(0, 0, 430, 280);
  EXPECT_EQ(sel->OkButton()->Width(), 80);
  // Here w is 155, so the folder list starts at 179 and OK at 342. OK then ends at 422, 8 short of
  // the right edge.
  const int w = (430 - 120) / 2;
  EXPECT_EQ(sel->FileList()->Width(), w);
  EXPECT_EQ(sel->DirectoryList()->Left(), 8 + w + 16);
  EXPECT_EQ(sel->OkButton()->Left(), 8 + w + 16 + w + 8);
  EXPECT_EQ(sel->HelpButton()->Top(), sel->CancelButton()->Top() + sel->CancelButton()->Height() + 24);
  sel->SetBounds(0, 0, 250, 280);
  // In a narrow selector the buttons shrink to 60 and the lists share 250 - 100, which gives 75
  // each.
  EXPECT_EQ(sel->OkButton()->Width(), 60);
  EXPECT_EQ(sel->FileList()->Width(), (250 - 100) / 2);
  // Too low for the list: it keeps a height of 8.
  sel->SetBounds(0, 0, 430, 100);
  // The narrow buttons are not permanent: back at a width of 430 they are 80 again.
  EXPECT_EQ(sel->OkButton()->Width(), 80);
  EXPECT_EQ(sel->FileList()->Height(), 8);
}

TEST_F(FileSelTest, EditorPanelRunsInitAfterEntryAndOutOnExit) {
  auto* panel = new TQXEditorPanel(form);
  panel->SetName("Ed");
  panel->SetEditorCaption("Name");
  EXPECT_FALSE(panel->Visible());
  // A new name empties the caption set before it, so a caption has to be set after the name.
  panel->SetName("Ed2");
  EXPECT_EQ(panel->EditorCaption(), "");
  panel->Init()->SetSource("Note(4)");
  panel->Out()->SetSource("Note(5)");
  panel->SetParent(form);
  panel->Perform(CM_ENTER, 0, 0);
  EXPECT_TRUE(Host().Printed.empty()) << "init waits for its message";
  Application->ProcessMessages();
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"4"}));
  // Out runs inside the exit message itself, so no message loop is needed before the check, unlike
  // Init.
  panel->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(Host().Printed, (std::vector<std::string>{"4", "5"}));
}

} // namespace
