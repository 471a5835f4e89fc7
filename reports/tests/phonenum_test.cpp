// The fax number editor: adding, refusing, checking and deleting numbers; the editor run by the
// report's PhoneNumberEdit over PNList.ini, and the tool bar's fax with no number and no modem.
#include <gtest/gtest.h>

#include "qx/testsupport.h"
#include "qxfw/qxdialogs.h"
#include "reportcase.h"
#include "reports/phonenum.h"
#include "reports/repform.h"
#include "ui/stdctrls.h"

namespace qxreporttest {
namespace {

// Runs an action when the message loop gets to it (inside a modal loop).
struct TDoLater {
  // One pending action at a time: a second Post before the first has run replaces it, and the
  // message left over then finds Action empty and does nothing.
  std::function<void()> Action;
  HWND Handle;
  // The hidden window gives posted messages a target of their own, so whichever loop is pumping, a
  // modal one included, delivers them to WndProc.
  TDoLater() { Handle = AllocateHWnd<TDoLater, &TDoLater::WndProc>(this); }
  ~TDoLater() { DeallocateHWnd(Handle); }
  // Returns at once. The action waits in the queue until a loop runs, so a test must call Post
  // before the call that opens the modal form.
  void Post(std::function<void()> A) {
    Action = std::move(A);
    PostMessage(Handle, WM_USER + 50, 0, 0);
  }
  void WndProc(TMessage& M) {
    if (M.Msg != WM_USER + 50 || !Action) return;
    // Action is moved out and cleared before the call, so the running action may itself Post
    // another without it being wiped afterwards.
    auto A = std::move(Action);
    Action = nullptr;
    A();
  }
};

// The modal editor is created inside the call under test, which hands out no pointer, so it is
// looked up by type among the screen's forms. Null when none is open.
TPhoneNumFrm* OpenEditor() {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (auto* F = dynamic_cast<TPhoneNumFrm*>(Screen->Forms(i))) return F;
  return nullptr;
}

TEST(FaxNumberEditor, NumbersAreAddedCheckedAndDeleted) {
  std::vector<std::string> Errors;
  // The hook records each box's text and answers it with a default, so no box waits for a user. It
  // refers to the local Errors and must be removed before the test returns.
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Errors.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  auto* F = new TPhoneNumFrm(nullptr);
  EXPECT_EQ(F->Caption(), "Fax Number Editor");
  EXPECT_EQ(F->lblIDD->Caption(), "International Call Sample: 0086-21-55501234");
  EXPECT_FALSE(F->BtnAdd->Enabled());
  F->SetNumbers({{"5550", true}});
  F->Edit1->SetText("5550");
  F->Edit1Change(F->Edit1);
  EXPECT_FALSE(F->BtnAdd->Enabled()); // already listed
  // Typing only rules out numbers already listed. The doubled dash still enables the button and is
  // refused on the click, leaving the list at one entry.
  F->Edit1->SetText("021--1");
  F->Edit1Change(F->Edit1);
  EXPECT_TRUE(F->BtnAdd->Enabled());
  F->BtnAddClick(F->BtnAdd);
  EXPECT_EQ(Errors, std::vector<std::string>{"The phone number format is INVALID, please retype as above reference"});
  EXPECT_EQ(F->Numbers().size(), 1u);
  F->Edit1->SetText("0086-21-55501234");
  F->BtnAddClick(F->BtnAdd);
  ASSERT_EQ(F->Numbers().size(), 2u);
  EXPECT_TRUE(F->Numbers()[1].Checked);
  EXPECT_EQ(F->Edit1->Text(), "");
  EXPECT_EQ(F->ListBox1->Items()->Strings(1), "[x] 0086-21-55501234");
  // The double click toggles the selected entry, here 5550 from checked to unchecked. The delete
  // below relies on that same selection still standing.
  F->ListBox1->SetItemIndex(0);
  F->ListBox1DblClick(F->ListBox1);
  EXPECT_FALSE(F->Numbers()[0].Checked);
  EXPECT_EQ(F->ListBox1->Items()->Strings(0), "[ ] 5550");
  F->BtnDeleteClick(F->BtnDelete);
  ASSERT_EQ(F->Numbers().size(), 1u);
  EXPECT_EQ(F->Numbers()[0].Number, "0086-21-55501234");
  // The key is passed by reference; a letter in a page box comes back as 0, which swallows it.
  char K = 'a';
  F->PageKeyPress(F->EdtStartPage, K);
  EXPECT_EQ(K, 0);
  qxfw::SetDialogTestHook(nullptr);
  F->Free();
}

TForm* FormNamed(const std::string& Name) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i)->Name() == Name) return Screen->Forms(i);
  return nullptr;
}

TEST(FaxNumberEditor, ThePortIsChosenFromTheListedOnes) {
  // With no ports the call must return without a dialog, since nothing has been posted that would
  // close one. 255 stands for no port, the same result as a cancel.
  EXPECT_EQ(SelectPort({}), 255);
  TDoLater Later;
  Later.Post([&] {
    TForm* F = FormNamed("ModemSelectFM");
    ASSERT_TRUE(F);
    EXPECT_EQ(F->Caption(), "Select Com Port...");
    auto* List = dynamic_cast<TListBox*>(F->FindComponent("lbxModemList"));
    ASSERT_TRUE(List);
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(List->Items()->Strings(1), "COM7");
    List->SetItemIndex(1);
    dynamic_cast<TButton*>(F->FindComponent("BitBtn1"))->Click();
  });
  // The result is the port number, not the list index: item 1 of {3, 7} gives 7.
  EXPECT_EQ(SelectPort({3, 7}), 7);
  Later.Post([&] { FormNamed("ModemSelectFM")->SetModalResult(mrCancel); });
  EXPECT_EQ(SelectPort({3, 7}), 255);
}

TEST(FaxNumberEditor, ThePropertyEditorKeepsTheFileAndFillsTheList) {
  qx::test::ScratchDir Config;
  // Set before the first write, so the number list is kept in the scratch folder and earlier runs
  // cannot affect the counts.
  setenv("XDG_CONFIG_HOME", Config.Path().c_str(), 1);
  WritePhoneNumberList({{"5550", false}});
  TStringList List;
  TDoLater Later;
  Later.Post([&] {
    TPhoneNumFrm* F = OpenEditor();
    ASSERT_TRUE(F);
    EXPECT_EQ(F->ListBox1->Items()->Strings(0), "[ ] 5550");
    F->Edit1->SetText("021-777");
    F->BtnAddClick(F->BtnAdd);
    F->btnOK->Click();
  });
  // The string list receives both numbers, the unchecked 5550 too; the check marks are kept only
  // in the stored list.
  ASSERT_TRUE(EditPhoneNumberList(&List));
  EXPECT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Strings(1), "021-777");
  auto Kept = ReadPhoneNumberList();
  ASSERT_EQ(Kept.size(), 2u);
  EXPECT_FALSE(Kept[0].Checked);
  EXPECT_TRUE(Kept[1].Checked);
  Later.Post([&] { OpenEditor()->BtnCancel->Click(); });
  EXPECT_FALSE(EditPhoneNumberList(&List));
  EXPECT_EQ(List.Count(), 2);

  // The report form's PhoneNumberList from the object inspector: OK stores the numbers, Cancel nothing.
  TQXReportForm* Report = NewReportForm("FAXLIST", true);
  TPNProperty Prop(1);
  Prop.SetPropEntry(0, Report, GetPropInfo(Report, "PhoneNumberList"));
  EXPECT_TRUE(Prop.GetAttributes().Contains(paDialog));
  Later.Post([&] { OpenEditor()->BtnCancel->Click(); });
  Prop.Edit();
  EXPECT_EQ(Report->PhoneNumberList()->Count(), 0);
  // Nothing is typed this time: the two numbers come from the list stored by the earlier OK.
  Later.Post([&] { OpenEditor()->btnOK->Click(); });
  Prop.Edit();
  ASSERT_EQ(Report->PhoneNumberList()->Count(), 2);
  EXPECT_EQ(Report->PhoneNumberList()->Strings(0), "5550");
  Report->Free();
  unsetenv("XDG_CONFIG_HOME");
}

using FaxEditing = ReportCase;

TEST_P(FaxEditing, TheEditorKeepsTheNumbersAndTheReportTakesTheCheckedOnes) {
  qx::test::ScratchDir Config;
  setenv("XDG_CONFIG_HOME", Config.Path().c_str(), 1);
  // A modem set in the environment would change the later FaxReport result, which expects no port.
  unsetenv("QX_FAX_MODEM");
  WritePhoneNumberList({{"5550", true}, {"021-777", false}});
  std::vector<TSale> Sales;
  // Ninety rows make the report run to at least two pages, so that a start page of 2 is valid.
  for (int i = 0; i < 90; ++i) Sales.push_back({i < 45 ? "EAST" : "WEST", "C" + std::to_string(i), 1.5 * i});
  MakeSales(Sales);
  TQXTable* T = OpenSales();
  TVisualReport* R = SalesReport(T);
  R->Preview();
  int Total = R->TotalPages();
  ASSERT_GE(Total, 2);
  TDoLater Later;
  Later.Post([&] {
    TPhoneNumFrm* F = OpenEditor();
    ASSERT_TRUE(F);
    EXPECT_EQ(F->lblTotalPages->Caption(), "Total Pages: " + std::to_string(Total));
    EXPECT_EQ(F->ListBox1->Items()->Count(), 2);
    F->Edit1->SetText("0086-21-1234");
    F->BtnAddClick(F->BtnAdd);
    F->EdtStartPage->SetText("2");
    // Beyond the last page on purpose: the end page is expected to come back as Total.
    F->EdtEndPage->SetText("99");
    F->chkResolution->SetChecked(true);
    F->btnOK->Click();
  });
  // Only checked numbers reach the fax: 5550 and the newly added one, which starts checked. The
  // unchecked 021-777 stays in the stored list, which therefore holds three.
  ASSERT_TRUE(PhoneNumberEdit(R));
  TFax* Fax = FaxOf(R);
  EXPECT_EQ(Fax->PNList, (std::vector<std::string>{"5550", "0086-21-1234"}));
  EXPECT_EQ(Fax->StartPage, 2);
  EXPECT_EQ(Fax->EndPage, Total);
  EXPECT_TRUE(Fax->High);
  auto Kept = ReadPhoneNumberList();
  ASSERT_EQ(Kept.size(), 3u);
  EXPECT_FALSE(Kept[1].Checked);
  // Cancelled: nothing changes.
  Later.Post([&] { OpenEditor()->BtnCancel->Click(); });
  EXPECT_FALSE(PhoneNumberEdit(R));
  EXPECT_EQ(Fax->PNList.size(), 2u);
  // The fax button with numbers and no modem port: nothing is sent, no box.
  EXPECT_EQ(FaxReport(R), 0);
  // Without numbers: the error box, then the editor (cancelled).
  Fax->PNList.clear();
  std::vector<std::string> Shown;
  qxfw::SetDialogTestHook([&](const qxfw::TDialogRequest& Q) {
    Shown.push_back(Q.text);
    return qxfw::TDialogAnswer{};
  });
  // The hook answers the error box, but the editor is a real modal form, so this posted cancel is
  // what ends it.
  Later.Post([&] { OpenEditor()->BtnCancel->Click(); });
  EXPECT_EQ(FaxReport(R), 0);
  qxfw::SetDialogTestHook(nullptr);
  EXPECT_EQ(Shown, std::vector<std::string>{"Error: No Fax Number Found!"});
  unsetenv("XDG_CONFIG_HOME");
}

INSTANTIATE_TEST_SUITE_P(Dbf, FaxEditing, ::testing::Values(std::string("bde")));

} // namespace
} // namespace qxreporttest
