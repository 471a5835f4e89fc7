// The export dialogs: captions, the page boxes, the results of OK, the folder of the file name,
// a page box without a number, and Browse through the save dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "qx/testsupport.h"
#include "reports/exportdlg.h"
#include "reports/rptmsg.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/radiogroup.h"
#include "ui/stdctrls.h"

namespace qxreports {
namespace {

// Takes over the global DialogHook for its lifetime: each dialog request is recorded and answered
// with Answer and mrOk. The lambda holds this, so the object must stay where it was built, and the
// destructor clears the hook before that pointer goes stale.
struct THook {
  std::vector<TDialogRequest> Seen;
  std::string Answer, Filter, Ext, Start;
  THook() {
    DialogHook = [this](TDialogRequest& R) {
      Seen.push_back(R);
      // Copied out while the dialog is at hand, since Seen keeps just a pointer to it. For another
      // kind of dialog the cast gives null and the three strings stay as they were.
      if (auto* S = dynamic_cast<TSaveDialog*>(R.Dialog)) Filter = S->Filter, Ext = S->DefaultExt, Start = S->FileName;
      R.Value = Answer;
      return mrOk;
    };
  }
  ~THook() { DialogHook = nullptr; }
};

TEST(ExportDialogs, CaptionsNamesAndBoxes) {
  struct TCase {
    TExportSaveDialog* Dlg;
    std::string Caption, File, Launch, LaunchName;
    bool Scaling;
  } Cases[] = {
      {new TRtfSaveDlg(nullptr), "SaveToRtfFile", "QXReport.Rtf", "Launch WinWord", "LaunchWordBox", true},
      {new TExcelSaveDialog(nullptr), "SaveToExcelFile", "ExcelReport.xls", "Launch Excel", "LaunchExcelBox", false},
      {new THTMLSaveDialog(nullptr), "Save to HTML file", "HTMLReport.htm", "Open File", "AutoOpenBox", false},
      {new TTXTSaveDialog(nullptr), "Save to TXT file", "TXTReport.txt", "Open File", "AutoOpenBox", false},
  };
  // The dialogs have no owner, so the loop frees each one after its checks.
  for (TCase& C : Cases) {
    EXPECT_EQ(C.Dlg->Caption(), C.Caption);
    EXPECT_EQ(C.Dlg->FileNameEdit->Text(), C.File);
    EXPECT_EQ(C.Dlg->LaunchBox->Caption(), C.Launch);
    EXPECT_EQ(C.Dlg->LaunchBox->Name(), C.LaunchName);
    EXPECT_EQ(C.Dlg->ScalingBox != nullptr, C.Scaling);
    EXPECT_EQ(C.Dlg->PageGroup->Caption(), "Page Number");
    EXPECT_EQ(C.Dlg->PageGroup->Items()->Strings(1), "Pages");
    EXPECT_EQ(C.Dlg->BrowseBtn->Caption(), "Browse");
    EXPECT_EQ(C.Dlg->FromEdit->Text(), "1");
    EXPECT_EQ(C.Dlg->EndEdit->Text(), "");
    C.Dlg->Free();
  }
}

TEST(ExportDialogs, PageBoxesTakeDigitsAndSelectPages) {
  TExcelSaveDialog* D = new TExcelSaveDialog(nullptr);
  // Text set from code leaves the choice on index 0. The key presses below are what move it to 1.
  D->EndEdit->SetText("12");
  EXPECT_EQ(D->PageGroup->ItemIndex(), 0);
  // The key sent and what the handler leaves of it: K goes in by reference, and 0 means the key
  // was swallowed. Backspace must pass or the box could not be corrected.
  std::pair<char, char> Keys[] = {{'x', 0}, {'7', '7'}, {'\b', '\b'}, {'-', 0}, {'0', '0'}};
  for (auto [In, Out] : Keys) {
    char K = In;
    D->FromEdit->OnKeyPress(D->FromEdit, K);
    EXPECT_EQ(K, Out) << int(In);
  }
  EXPECT_EQ(D->PageGroup->ItemIndex(), 1);
  // OK with "Pages": the numbers; with "Save All": -1 and -1.
  D->FromEdit->SetText("2");
  D->LaunchBox->SetChecked(true);
  D->OkBtnClick(D->OkBtn);
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_FALSE(D->AllPages);
  EXPECT_EQ(D->FromPage, 2);
  EXPECT_EQ(D->ToPage, 12);
  EXPECT_TRUE(D->Launch);
  D->SetModalResult(mrNone);
  // The boxes still hold 2 and 12, so the -1 results show that the choice in the group wins over
  // their text.
  D->PageGroup->SetItemIndex(0);
  D->OkBtnClick(D->OkBtn);
  EXPECT_TRUE(D->AllPages);
  EXPECT_EQ(D->FromPage, -1);
  EXPECT_EQ(D->ToPage, -1);
  D->Free();
}

TEST(ExportDialogs, APageBoxWithoutANumberKeepsTheDialogOpen) {
  THook Hook;
  TTXTSaveDialog* D = new TTXTSaveDialog(nullptr);
  D->PageGroup->SetItemIndex(1);
  // FromEdit still holds its initial "1", so the empty end box alone causes the message.
  D->EndEdit->SetText("");
  D->OkBtnClick(D->OkBtn);
  EXPECT_EQ(D->ModalResult(), mrNone);
  ASSERT_EQ(Hook.Seen.size(), 1u);
  EXPECT_EQ(Hook.Seen[0].Kind, "message");
  D->Free();
}

TEST(ExportDialogs, ANameWithoutAnExistingFolderGoesToTheCurrentFolder) {
  qx::test::ScratchDir Dir;
  std::string Cwd = IncludeTrailingPathDelimiter(GetCurrentDir());
  // Only the last row uses the RTF dialog, which keeps a missing folder as typed; the HTML dialog
  // turns /nofolder/r.htm into r.htm in the current folder. Both rows need a machine without
  // /nofolder.
  struct TCase {
    bool Rtf;
    std::string Typed, Result;
  } Cases[] = {
      {false, "report.htm", Cwd + "report.htm"},
      {false, "/nofolder/r.htm", Cwd + "r.htm"},
      {false, Dir.Path() + "/r.htm", Dir.Path() + "/r.htm"},
      {true, "/nofolder/r.rtf", "/nofolder/r.rtf"},
  };
  for (const TCase& C : Cases) {
    // The casts give both branches the common base type, without which the conditional would not
    // compile.
    TExportSaveDialog* D = C.Rtf ? static_cast<TExportSaveDialog*>(new TRtfSaveDlg(nullptr))
                                 : static_cast<TExportSaveDialog*>(new THTMLSaveDialog(nullptr));
    D->FileNameEdit->SetText(C.Typed);
    D->OkBtnClick(D->OkBtn);
    EXPECT_EQ(D->FileName, C.Result) << C.Typed;
    D->Free();
  }
}

TEST(ExportDialogs, BrowseAsksTheSaveDialogWithTheKindsFilter) {
  THook Hook;
  // Set before Browse is clicked, because the hook hands it over during the click.
  Hook.Answer = "/tmp/chosen.xls";
  TExcelSaveDialog* D = new TExcelSaveDialog(nullptr);
  D->BrowseBtnClick(D->BrowseBtn);
  ASSERT_EQ(Hook.Seen.size(), 1u);
  EXPECT_EQ(Hook.Seen[0].Kind, "save");
  EXPECT_EQ(Hook.Filter, "Excel file(*.xls)|*.xls|All files(*.*)|*.*");
  EXPECT_EQ(Hook.Ext, "xls");
  EXPECT_EQ(Hook.Start, "ExcelReport.xls");
  EXPECT_EQ(D->FileNameEdit->Text(), "/tmp/chosen.xls");
  D->Free();
}

} // namespace
} // namespace qxreports
