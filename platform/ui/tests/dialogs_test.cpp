// Dialogs answered by the test hook: button sets and results, input boxes, file dialogs.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "ui/dialogs.h"
#include "ui/printers.h"

namespace {
// Installs a hook for one test and removes it afterwards.
struct HookScope {
  // Takes the place of whatever hook was set before. Declare the scope after the locals its lambda
  // captures by reference: it is then destroyed first, and the hook is gone before they are.
  explicit HookScope(TDialogHook H) { DialogHook = std::move(H); }
  // Clears the hook instead of putting an earlier one back, so scopes must not be nested.
  ~HookScope() { DialogHook = nullptr; }
};
// Keeps the buttons' order and leaves the & hotkey marks in, so a comparison checks both.
std::vector<std::string> Captions(const TDialogRequest& R) {
  std::vector<std::string> out;
  for (auto& b : R.Buttons) out.push_back(b.first);
  return out;
}
} // namespace

TEST(Dialogs, MessageDlgButtonSetsAndResults) {
  TDialogRequest seen;
  // The request is copied so that it can still be examined once the dialog call has returned.
  HookScope hook([&](TDialogRequest& R) {
    seen = R;
    return R.CancelResult; // the person presses Escape
  });
  // Default is the result the request offers for Return, Cancel the one that comes back for
  // Escape. Without a Cancel button Escape gives No for Yes/No and OK for a lone OK, while
  // Abort/Retry/Ignore still gives mrCancel.
  struct Case {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    const char* Caption;
    std::vector<std::string> Captions;
    int Default, Cancel;
  } cases[] = {
      {mtConfirmation, mbYesNoCancel, "Confirmation", {"&Yes", "&No", "Cancel"}, mrYes, mrCancel},
      {mtWarning, TMsgDlgButtons{mbYes, mbNo}, "Warning", {"&Yes", "&No"}, mrYes, mrNo},
      {mtError, TMsgDlgButtons{mbOK}, "Error", {"OK"}, mrOk, mrOk},
      {mtInformation, mbAbortRetryIgnore, "Information", {"&Abort", "&Retry", "&Ignore"}, mrAbort, mrCancel},
      {mtWarning,
       TMsgDlgButtons{mbYes, mbNo, mbNoToAll, mbYesToAll},
       "Warning",
       {"&Yes", "&No", "N&o to All", "Yes to &All"},
       mrYes,
       mrNo},
  };
  for (const Case& c : cases) {
    int result = MessageDlg("Save changes?", c.Type, c.Buttons, 0);
    EXPECT_EQ(seen.Kind, "message");
    EXPECT_EQ(seen.Caption, c.Caption);
    EXPECT_EQ(seen.Text, "Save changes?");
    EXPECT_EQ(Captions(seen), c.Captions) << c.Caption;
    EXPECT_EQ(seen.DefaultResult, c.Default) << c.Caption;
    EXPECT_EQ(result, c.Cancel) << c.Caption;
  }
  EXPECT_EQ(mrYesToAll, 10);
}

TEST(Dialogs, MessageBoxFlags) {
  TDialogRequest seen;
  // Zero answers with the request's own default button, so the returned ID shows which button the
  // flags made the default.
  int press = 0;
  HookScope hook([&](TDialogRequest& R) {
    seen = R;
    return press ? press : R.DefaultResult;
  });
  EXPECT_EQ(MessageBox("Retry?", "Disk", MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDRETRY);
  EXPECT_EQ(seen.DlgType, mtWarning);
  EXPECT_EQ(seen.Caption, "Disk");
  // The second of Yes, No, Cancel is No, and the hook hands it back as the default.
  EXPECT_EQ(MessageBox("Sure?", "Q", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(seen.CancelResult, IDCANCEL);
  EXPECT_EQ(MessageBox("Sure?", "Q", MB_YESNO | MB_DEFBUTTON3), IDYES); // no third button
  EXPECT_EQ(seen.CancelResult, 0);                                      // Yes/No has no Escape answer
  press = IDIGNORE;
  // An empty caption is replaced by "Error".
  EXPECT_EQ(MessageBox("Bad sector", "", MB_ABORTRETRYIGNORE | MB_ICONHAND), IDIGNORE);
  EXPECT_EQ(seen.Caption, "Error");
  EXPECT_EQ(seen.DlgType, mtError);

  // press still holds IDIGNORE here; ShowMessage returns nothing, so just the recorded request is
  // checked.
  ShowMessage("Done");
  EXPECT_EQ(Captions(seen), std::vector<std::string>{"OK"});
  EXPECT_EQ(seen.Text, "Done");
}

TEST(Dialogs, InputBoxAndQueryOnOkAndCancel) {
  int answer = mrOk;
  HookScope hook([&](TDialogRequest& R) {
    EXPECT_EQ(R.Kind, "input");
    // Written for Cancel as well, so the cancelled calls below prove that the typed value is
    // discarded and not merely absent.
    R.Value = "typed";
    return answer;
  });
  std::string v = "start";
  EXPECT_TRUE(InputQuery("Name", "Your name:", v));
  EXPECT_EQ(v, "typed");
  EXPECT_EQ(InputBox("Name", "Your name:", "default"), "typed");
  answer = mrCancel;
  v = "start";
  EXPECT_FALSE(InputQuery("Name", "Your name:", v));
  EXPECT_EQ(v, "start"); // Cancel drops the typed text
  EXPECT_EQ(InputBox("Name", "Your name:", "default"), "default");
}

TEST(Dialogs, FilterSyntax) {
  // The bars split this into five pieces, read as description and masks in turn: two full pairs,
  // then "Broken" with no masks, which is kept as a third entry.
  auto f = ParseFilter("Text files (*.txt)|*.txt;*.doc|All|*.*|Broken");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].Description, "Text files (*.txt)");
  EXPECT_EQ(f[0].Masks, (std::vector<std::string>{"*.txt", "*.doc"}));
  EXPECT_EQ(f[1].Masks, std::vector<std::string>{"*.*"});
  EXPECT_TRUE(f[2].Masks.empty());
  EXPECT_TRUE(ParseFilter("").empty());
  // Masks are joined by spaces in place of semicolons, and an entry without masks becomes (*).
  auto q = FilterToNameFilters("Tables|*.dbf;*.DBF|Broken");
  EXPECT_EQ(q, (std::vector<std::string>{"Tables (*.dbf *.DBF)", "Broken (*)"}));
  EXPECT_EQ(ApplyDefaultExt("report", "txt"), "report.txt");
  EXPECT_EQ(ApplyDefaultExt("report", ".txt"), "report.txt");
  EXPECT_EQ(ApplyDefaultExt("report.prn", "txt"), "report.prn");
  // A dot in the directory part does not count as an extension.
  EXPECT_EQ(ApplyDefaultExt("dir.d/report", "txt"), "dir.d/report.txt");
  EXPECT_EQ(ApplyDefaultExt("", "txt"), "");
}

TEST(Dialogs, OpenAndSaveDialogs) {
  QTemporaryDir dir;
  std::string a = dir.filePath("a.txt").toStdString(), b = dir.filePath("b.txt").toStdString();
  std::ofstream(a) << "x";
  std::ofstream(b) << "y";
  std::string answer;
  int result = mrOk;
  // answer and result are captured by reference, so each step below sets them before it calls
  // Execute.
  HookScope hook([&](TDialogRequest& R) {
    EXPECT_NE(R.Dialog, nullptr);
    R.Value = answer;
    return result;
  });
  TOpenDialog open(nullptr);
  open.Filter = "Text|*.txt|All|*.*";
  open.Options.Include(ofFileMustExist);
  answer = a;
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.FileName, a);
  // result is still mrOk, so the refusal comes from the file check, and FileName keeps the last
  // accepted name.
  answer = dir.filePath("missing.txt").toStdString();
  EXPECT_FALSE(open.Execute()); // must exist
  EXPECT_EQ(open.FileName, a);
  open.Options.Include(ofAllowMultiSelect);
  // With multiple selection the hook passes the names in one string, separated by line breaks;
  // FileName then holds the first, as the check after the cancelled call shows.
  answer = a + "\n" + b;
  EXPECT_TRUE(open.Execute());
  EXPECT_EQ(open.Files()->Count(), 2);
  EXPECT_EQ(open.Files()->Get(1), b);
  result = mrCancel;
  EXPECT_FALSE(open.Execute());
  EXPECT_EQ(open.FileName, a);

  TSaveDialog save(nullptr);
  save.DefaultExt = "txt";
  result = mrOk;
  answer = dir.filePath("new").toStdString();
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, answer + ".txt");
  // Execute sets this flag in Options itself: "new" received the default extension, while
  // "new.csv" below keeps one that differs from txt.
  EXPECT_FALSE(save.Options.Contains(ofExtensionDifferent));
  answer = dir.filePath("new.csv").toStdString();
  EXPECT_TRUE(save.Execute());
  EXPECT_TRUE(save.Options.Contains(ofExtensionDifferent));
  EXPECT_EQ(GetPropInfo(TOpenDialog::StaticClass(), "FilterIndex")->Default, 1);
}

TEST(Dialogs, CommonDialogsAndFindReplace) {
  HookScope hook([&](TDialogRequest& R) -> int {
    if (R.Kind == "color") {
      static_cast<TColorDialog*>(R.Dialog)->Color = clRed;
      return mrOk;
    }
    if (R.Kind == "print") {
      auto* p = static_cast<TPrintDialog*>(R.Dialog);
      p->PrintRange = prPageNums;
      // Both ends lie outside 1 to 5 and are reversed: 9 is limited to 5 and 0 to 1, and the swap
      // then gives 1 to 5.
      p->FromPage = 9;
      p->ToPage = 0;
      return mrOk;
    }
    if (R.Kind == "replace") {
      static_cast<TReplaceDialog*>(R.Dialog)->ReplaceText = "new";
      // For the replace dialog 3 stands for Replace All: it sets frReplaceAll and fires OnReplace.
      // The find dialog's 1 sets frFindNext and fires OnFind.
      return 3;
    }
    if (R.Kind == "find") return 1;
    return mrCancel;
  });
  TColorDialog color(nullptr);
  EXPECT_TRUE(color.Execute());
  EXPECT_EQ(color.Color, clRed);
  // The hook has no branch for fonts, so this request falls through to mrCancel.
  TFontDialog font(nullptr);
  EXPECT_FALSE(font.Execute());
  TPrintDialog print(nullptr);
  print.MinPage = 1;
  print.MaxPage = 5;
  EXPECT_TRUE(print.Execute());
  EXPECT_EQ(print.FromPage, 1); // clamped to the range and put in order
  EXPECT_EQ(print.ToPage, 5);

  // Declared before the two dialogs, so the object their events are bound to outlives them.
  struct Events : TObject {
    std::vector<std::string> Log;
    void Find(TObject*) { Log.push_back("find"); }
    void Replace(TObject*) { Log.push_back("replace"); }
  } ev;
  TFindDialog find(nullptr);
  find.OnFind = TNotifyEvent::Bind<&Events::Find>(&ev);
  find.Execute();
  EXPECT_TRUE(find.Options.Contains(frFindNext));
  TReplaceDialog rep(nullptr);
  rep.OnReplace = TNotifyEvent::Bind<&Events::Replace>(&ev);
  rep.Execute();
  EXPECT_TRUE(rep.Options.Contains(frReplaceAll));
  EXPECT_FALSE(rep.Options.Contains(frFindNext));
  EXPECT_EQ(rep.ReplaceText, "new");
  EXPECT_EQ(ev.Log, (std::vector<std::string>{"find", "replace"}));
}

TEST(Dialogs, ThePrintDialogHandsPaperAndOrientationToThePrinter) {
  // Printer() is shared by the tests, so paper and orientation are set to known values first and
  // put back at the end.
  TPrinter* P = Printer();
  P->SetPaperSize(9);
  P->SetOrientation(poPortrait);
  int Seen = 0;
  bool Cancel = true;
  HookScope hook([&](TDialogRequest& R) -> int {
    auto* D = static_cast<TPrintDialog*>(R.Dialog);
    // Read before it is overwritten: this is the paper the dialog was opened with, taken from the
    // printer.
    Seen = D->PaperCode;
    D->PaperCode = 256;
    D->PaperWidth = 1000;
    D->PaperHeight = 1500;
    D->Landscape = true;
    return Cancel ? mrCancel : mrOk;
  });
  TPrintDialog D(nullptr);
  EXPECT_FALSE(D.Execute()); // cancelled: the printer keeps its paper
  EXPECT_EQ(Seen, 9);
  EXPECT_EQ(P->PaperSize(), 9);
  EXPECT_EQ(P->Orientation(), poPortrait);
  Cancel = false;
  EXPECT_TRUE(D.Execute());
  EXPECT_EQ(P->PaperSize(), 256);
  // Width and height stay as given and are not exchanged for landscape.
  EXPECT_EQ(P->Paper().Width, 1000);
  EXPECT_EQ(P->Paper().Height, 1500);
  EXPECT_EQ(P->Orientation(), poLandscape);
  P->SetPaperSize(9);
  P->SetOrientation(poPortrait);
}

// The print dialog's PDF printer: the file named there takes the printer's output (a PDF is
// written there), is offered again by the next dialog, and a printer chosen later takes it back.
TEST(Dialogs, APdfFileChosenInThePrintDialogTakesThePrintersOutput) {
  QTemporaryDir Dir;
  const std::string File = Dir.filePath("report.pdf").toStdString();
  TPrinter* P = Printer();
  P->OutputFileName.clear();
  // Starts as a value the hook never stores, so an empty Offered proves that the hook ran.
  std::string Offered = "none";
  bool ToFile = true;
  HookScope hook([&](TDialogRequest& R) -> int {
    auto* D = static_cast<TPrintDialog*>(R.Dialog);
    // Must come before the two assignments below, which overwrite what the dialog offered.
    Offered = D->PrintToFile ? R.Value : "";
    D->PrintToFile = ToFile;
    R.Value = ToFile ? File : "";
    return mrOk;
  });
  TPrintDialog D(nullptr);
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(Offered, "");
  EXPECT_EQ(P->OutputFileName, File);
  P->BeginDoc();
  P->Canvas()->TextOut(100, 100, "page");
  P->EndDoc();
  std::ifstream In(File, std::ios::binary);
  // Four zero bytes to begin with, so a missing or empty file fails the comparison.
  std::string Head(4, '\0');
  In.read(Head.data(), 4);
  EXPECT_EQ(Head, "%PDF");
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(Offered, File);
  ToFile = false;
  ASSERT_TRUE(D.Execute());
  EXPECT_EQ(P->OutputFileName, "");
}
