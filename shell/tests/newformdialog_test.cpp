// The new form dialog over a project QX20 opened: its three variants, the
// template list of the matching template kind, the name a template click
// proposes, the checks before a form is made, and the command making an
// empty form or one from a template through the dialog's modal loop.
#include "shell/newformdialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "shell/formdescmanager.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shell/templates.h"
#include "shelltest.h"
#include "ui/grids.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxshell;

// Drives the new form dialog in two ways: directly, by setting its fields and calling its click
// handlers, and through NewFormCommand, whose modal loop a StepDriver operates. The fixture first
// saves three designed forms as templates in a scratch project, resets the project state and opens
// the same file through RunStartUp, so the tests begin from what the file holds. Messages collect
// in shelltest::Dialogs().Texts, which is cleared before a step whose messages are compared.
// TDialog owns each directly built dialog and releases it with Free at the end of its scope.
struct FreeObject {
  void operator()(TObject* O) const { O->Free(); }
};
using TDialog = std::unique_ptr<TNewQxForm, FreeObject>;
TDialog Dialog(char Kind) { return TDialog(new TNewQxForm(Application, Kind)); }

// Saves a form of Kind holding one button as a template (kind T or P) named Name.
void StoreTemplate(const std::string& Name, char Kind, const std::string& ButtonCaption) {
  qxfw::TNewRootForm* F =
      qxfw::OpenDesignedForm(Name, Kind, false, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  // A fatal assertion leaves only this helper; SetUp goes on with its next line after a failure
  // here.
  ASSERT_NE(F, nullptr) << Name;
  // Only a V form gets a button. Stock is a report, so it is stored without one and its caption
  // argument stays unused.
  if (Kind == 'V') {
    auto* Button = new qxforms::TQXButton(F);
    Button->SetName("TemplateButton");
    Button->SetParent(F);
    Button->SetCaption(ButtonCaption);
  }
  // SaveDesignedForm takes no mode argument, so this global flag selects the template save. It is
  // cleared before the result is asserted, because a failed assertion returns at once and would
  // leave later saves in template mode.
  qxfw::SavingAsTemplate = true;
  const bool Saved = qxfw::SaveDesignedForm(F);
  qxfw::SavingAsTemplate = false;
  ASSERT_TRUE(Saved) << Name;
  F->Free();
}

class NewFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    File = Scratch / "NEW.QXS";
    shelltest::WriteProjectWithButton(File, "");
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    StoreTemplate("Orders", 'V', "From Orders");
    StoreTemplate("alpha", 'V', "From Alpha");
    StoreTemplate("Stock", 'R', "");
    qxfw::ResetProjectState();
    // The description goes under ORDERS in upper case, the spelling under which the template saved
    // as "Orders" is listed.
    ASSERT_TRUE(SetFormDescriptionInFile(File, "ORDERS", 'T', "Order entry"));
    ASSERT_TRUE(RunStartUp({File}));
    // Installed after the start up, so ShortCuts records only the switches that a test body
    // causes.
    DesignerKit().EnableSystemShortCuts = [this](bool On) { ShortCuts.push_back(On); };
  }
  void TearDown() override {
    // The hook captures the fixture, so it is removed first; closing the project can then no
    // longer append to ShortCuts.
    DesignerKit().EnableSystemShortCuts = nullptr;
    CloseProject(true);
    RunShutDown();
  }
  qx::test::ScratchDir Scratch{"qxnewform"};
  std::string File;
  std::vector<bool> ShortCuts;
};

TEST_F(NewFormTest, EachVariantShowsItsCaptionsColoursAndTemplates) {
  // The kind letter changes with a template save: the V form Orders is found under T, the R form
  // Stock under P.
  ASSERT_TRUE(qxfw::StoreNameExists(File, "ORDERS", 'T'));
  ASSERT_TRUE(qxfw::StoreNameExists(File, "STOCK", 'P')) << "a report is saved as a report template";
  struct Case {
    char Kind;
    const char *Caption, *Heading, *Empty;
    TColor Color;
    std::vector<std::string> Templates;
    const char* Proposed;
  } const Cases[] = {
      {'V', "New Form...", "Form Name:", "&New Empty Form", clBlue, {"ALPHA", "ORDERS"}, "FrmORDERSCpy"},
      {'R', "New Report...", "Report Name:", "&New Empty Report", clGreen, {"STOCK"}, "RptSTOCKCpy"},
      {'G', "New Global Form...", "Global Form Name", "New Empty Global", clRed, {"ALPHA", "ORDERS"}, "FrmORDERSCpy"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Kind);
    TDialog D = Dialog(C.Kind);
    EXPECT_EQ(D->Caption(), C.Caption);
    EXPECT_EQ(D->Label3->Caption(), C.Heading);
    EXPECT_EQ(D->BtnEmptyForm->Caption(), C.Empty);
    EXPECT_EQ(D->Label3->Font()->GetColor(), C.Color);
    EXPECT_EQ(D->edtFormName->Font()->GetColor(), C.Color);
    EXPECT_EQ(D->Label1->Caption(), "Template Name:");
    EXPECT_EQ(D->btnFromTmpl->Caption(), "&Load From Template");
    // Fatal on a mismatch, because the loop below reads one cell for each expected name.
    ASSERT_EQ(D->StringGrid1->RowCount(), int(C.Templates.size()));
    for (size_t i = 0; i < C.Templates.size(); ++i) EXPECT_EQ(D->StringGrid1->Cells(0, int(i)), C.Templates[i]);
    EXPECT_TRUE(D->btnFromTmpl->Enabled());
    EXPECT_EQ(D->StringGrid1->ColWidths(0), D->StringGrid1->ClientWidth() / 3);
    // A click on a template proposes the new form's name.
    D->StringGrid1->SetRow(int(C.Templates.size()) - 1);
    // The last row is selected, not the first. For V that is row 2 - 1 = 1, ORDERS, so a handler
    // that took row 0 would propose a name made from ALPHA and fail.
    D->GridClick(nullptr);
    EXPECT_EQ(D->edtFormName->Text(), C.Proposed);
  }
  TDialog Forms = Dialog('V');
  EXPECT_EQ(Forms->StringGrid1->Cells(1, 1), "Order entry") << "descriptions in column 1";

  // Without report templates Load From Template is off and says why.
  ASSERT_TRUE(qxfw::DeleteStoreName(File, "STOCK", 'P'));
  TDialog Reports = Dialog('R');
  EXPECT_FALSE(Reports->btnFromTmpl->Enabled());
  // The grid keeps one row even with nothing to list, so a row count of 1 does not prove that a
  // template exists.
  EXPECT_EQ(Reports->StringGrid1->RowCount(), 1);
  Reports->edtFormName->SetText("Sales");
  // Calling the handler directly bypasses the disabled button and shows that the handler checks
  // the list itself: the result stays 0 and a message explains it.
  Reports->FromTemplateClick(nullptr);
  EXPECT_EQ(Reports->ModalResult(), 0);
  EXPECT_EQ(shelltest::Dialogs().Texts, (std::vector<std::string>{"No available template can be selected."}));
}

TEST_F(NewFormTest, TheNameIsCheckedBeforeAFormIsMade) {
  // These two open forms make their names taken, Stock as a report and Glob as a global form. Main
  // is not made here; it is there after SetUp.
  ASSERT_NE(qxfw::OpenDesignedForm("Stock", 'R', false, "", false, false, 0, 0, false, ""), nullptr);
  ASSERT_NE(qxfw::OpenDesignedForm("Glob", 'G', false, "", false, false, 0, 0, false, ""), nullptr);
  // Result 0 means the dialog was not accepted; mrYes stands for an empty form and mrOk for one
  // from a template. A null Message means no message may appear. Main is refused for V and, with
  // letter case ignored, for G, yet the same name passes for R.
  struct Case {
    char Kind;
    const char* Name;
    bool Empty; // the New Empty button, else Load From Template
    int Result;
    const char* Message;
  } const Cases[] = {
      {'V', "   ", true, 0, "You must input a form name!"},
      {'V', "Sales", true, mrYes, nullptr},
      {'V', "", false, 0, "You must input a form name!"},
      {'V', "Main", false, 0, "Sorry,Main was used by a CustomForm."},
      {'G', "main", false, 0, "Sorry,main was used by a CustomForm."},
      {'G', "Glob", false, mrOk, nullptr}, // the form store refuses what another kind uses
      {'R', "Stock", false, 0, "Sorry,Stock was used by a ReportForm."},
      {'R', "Main", false, mrOk, nullptr},
      {'V', "Sales", false, mrOk, nullptr},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(1, C.Kind) + " '" + C.Name + "'");
    shelltest::Dialogs().Texts.clear();
    TDialog D = Dialog(C.Kind);
    D->edtFormName->SetText(C.Name);
    if (C.Empty)
      D->EmptyClick(nullptr);
    else
      D->FromTemplateClick(nullptr);
    EXPECT_EQ(D->ModalResult(), C.Result);
    EXPECT_EQ(shelltest::Dialogs().Texts, C.Message ? std::vector<std::string>{C.Message} : std::vector<std::string>{});
  }
  // A row without a template name is no template.
  TDialog D = Dialog('V');
  D->StringGrid1->SetCells(0, 0, "  ");
  // Sales passed above for the same kind and button, so only the blanked template cell can cause
  // the refusal.
  D->edtFormName->SetText("Sales");
  shelltest::Dialogs().Texts.clear();
  D->FromTemplateClick(nullptr);
  EXPECT_EQ(D->ModalResult(), 0);
  EXPECT_EQ(shelltest::Dialogs().Texts, (std::vector<std::string>{"Sorry, You must select a valid template."}));
}

TEST_F(NewFormTest, TheCommandMakesAnEmptyFormOrOneFromTheTemplate) {
  {
    // The driver has to exist before the command is called, since NewFormCommand returns only
    // after its modal dialog has closed. The step runs inside that loop and ends it with the
    // button click.
    shelltest::StepDriver<TNewQxForm> Driver({[](TNewQxForm* D) {
      D->StringGrid1->SetRow(1); // ORDERS
      D->GridClick(nullptr);
      D->btnFromTmpl->Click();
    }});
    NewFormCommand('V');
    EXPECT_EQ(Driver.Used(), 1u);
  }
  EXPECT_FALSE(qxfw::CreatingFromTemplate) << "the template mode ends with the command";
  EXPECT_EQ(ShortCuts, (std::vector<bool>{false, true})) << "short cuts off while the dialog shows";
  auto* Copy = qxforms::FindScreenForm("FrmORDERSCpy", 'V');
  ASSERT_NE(Copy, nullptr);
  EXPECT_TRUE(Copy->Visible());
  auto* Button = dynamic_cast<qxforms::TQXButton*>(Copy->FindComponent("TemplateButton"));
  ASSERT_NE(Button, nullptr) << "the template's contents";
  // The caption tells the templates apart: "From Alpha" here would mean that the selected row had
  // been ignored.
  EXPECT_EQ(Button->Caption(), "From Orders");
  EXPECT_FALSE(qxfw::StoreNameExists(File, "FRMORDERSCPY", 'V')) << "saved with the next save only";

  {
    shelltest::StepDriver<TNewQxForm> Driver({[](TNewQxForm* D) {
      // The blanks around the name are trimmed, as the form is looked up as "Blank" below.
      D->edtFormName->SetText(" Blank ");
      D->BtnEmptyForm->Click();
    }});
    NewFormCommand('G');
  }
  auto* Blank = qxforms::FindScreenForm("Blank", 'G');
  ASSERT_NE(Blank, nullptr) << "an empty global form";
  EXPECT_EQ(Blank->ComponentCount(), 0);
  EXPECT_EQ(Blank->Width(), 200);

  // Cancel makes nothing.
  {
    shelltest::StepDriver<TNewQxForm> Driver({[](TNewQxForm* D) {
      D->edtFormName->SetText("Never");
      D->btnCancel->Click();
    }});
    NewFormCommand('R');
  }
  EXPECT_EQ(qxforms::FindScreenForm("Never", 'R'), nullptr);
  // The forms outlive the dialog that made them, so the test frees both before TearDown closes the
  // project.
  Copy->Free();
  Blank->Free();
}

} // namespace
