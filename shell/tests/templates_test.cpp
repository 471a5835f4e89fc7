// Templates over a project QX20 opened: the pupils of the Save to Template
// dialog, a form saved to a template keeping its own name, record and data
// and a new form made from that template with them, the dialog's name rules
// and Replace, the Template Manager's Modify, Delete, Open and kinds, and
// template forms closed when design ends.
#include "shell/templates.h"

#include <gtest/gtest.h>

#include <memory>

#include "forms/naddprop.h"
#include "forms/qxbutton.h"
#include "forms/qxforms.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxformrec.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxsystem.h"
#include "shell/formdescmanager.h"
#include "shell/newformdialog.h"
#include "shell/projectcmds.h"
#include "shell/startup.h"
#include "shelltest.h"
#include "ui/grids.h"
#include "ui/panel.h"
#include "ui/radiogroup.h"
#include "ui/shape.h"
#include "ui/stdctrls.h"

namespace {

using namespace qxshell;

struct FreeObject {
  void operator()(TObject* O) const { O->Free(); }
};
template <class T>
using TOwned = std::unique_ptr<T, FreeObject>;

std::string Record(const std::string& File, const std::string& Name, char Kind) {
  TMemoryStream M;
  if (!qxfw::ReadStoreStream(File, Name, Kind, &M)) return "";
  return std::string(static_cast<const char*>(M.Memory()), size_t(M.Size()));
}

TEST(Templates, PupilsMoveSixPixelsTowardsThePointer) {
  struct Case {
    TPoint Eye, Mouse, Pupil;
  } const Cases[] = {
      {{50, 50}, {50, 50}, {50, 50}}, // at the centre: stays
      {{50, 50}, {62, 50}, {56, 50}}, {{50, 50}, {50, 20}, {50, 44}},
      {{50, 50}, {53, 54}, {53, 54}}, // d 5: 18 div 5, 24 div 5
      {{0, 0}, {-7, -7}, {-4, -4}},   // d 9: -42 div 9 cuts towards zero
      {{10, 10}, {11, 10}, {16, 10}},
  };
  for (const Case& C : Cases) {
    const TPoint P = PupilCentre(C.Eye, C.Mouse);
    EXPECT_EQ(P.X, C.Pupil.X) << C.Mouse.X << "," << C.Mouse.Y;
    EXPECT_EQ(P.Y, C.Pupil.Y) << C.Mouse.X << "," << C.Mouse.Y;
  }
}

// A project whose form "Orders" has a button and a caption of its own.
class TemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shelltest::Prepare(Scratch);
    shelltest::Dialogs().Texts.clear();
    shelltest::Dialogs().Answer = qxfw::mrYes;
    File = Scratch / "TMPL.QXS";
    shelltest::WriteProjectWithButton(File, "");
    ASSERT_TRUE(qxfw::OpenOrCreateProjectFile(File));
    qxfw::TNewRootForm* F = qxfw::OpenDesignedForm("Orders", 'V', false, "", false, false, 10, 10, false, "");
    ASSERT_NE(F, nullptr);
    auto* Button = new qxforms::TQXButton(F);
    Button->SetName("OkButton");
    Button->SetParent(F);
    Button->SetCaption("Take order");
    qxforms::WriteAdditionalProperty("Orders", 'V', qxforms::kSelfComponent, "Caption", "", varString,
                                     Variant(std::string("Order entry")));
    qxforms::WriteAdditionalPropertyDef("Orders", 'V', "OkButton", "Visible", "", varBoolean, Variant(true),
                                        Variant(false));
    ASSERT_TRUE(qxfw::SaveDesignedForm(F));
    F->Free();
    qxfw::ResetProjectState();
    ASSERT_TRUE(RunStartUp({File}));
  }
  void TearDown() override {
    CloseProject(true);
    RunShutDown();
  }
  // Saves the open form "Orders" to a template through the dialog.
  void SaveOrdersTo(const std::string& Template, const std::string& Description) {
    auto* Orders = qxforms::FindScreenForm("Orders", 'V');
    ASSERT_NE(Orders, nullptr);
    Application->MainForm()->Hide(); // Orders is the visible designed form
    shelltest::StepDriver<TSaveToTemplateForm> Driver({[&](TSaveToTemplateForm* D) {
      PanelText = D->Panel1->Caption();
      D->Edit1->SetText(Template);
      D->Edit2->SetText(Description);
      D->BitBtn1->Click();
    }});
    SaveFormToTemplate();
    Application->MainForm()->Show();
    EXPECT_EQ(Driver.Used(), 1u);
  }
  qx::test::ScratchDir Scratch{"qxtemplates"};
  std::string File;
  std::string PanelText;
};

TEST_F(TemplatesTest, AFormSavedToATemplateKeepsItselfAndANewFormTakesTheTemplate) {
  ASSERT_NE(qxfw::OpenDesignedForm("Orders", 'V', false, "", false, true, 10, 10, false, ""), nullptr);
  const std::string Before = Record(File, "ORDERS", 'V');
  SaveOrdersTo("TplOrders", "Order entry template");
  EXPECT_EQ(PanelText, "Current Form: Orders  FormType: QX Form");
  EXPECT_FALSE(qxfw::SavingAsTemplate);
  ASSERT_FALSE(Record(File, "TPLORDERS", 'T').empty()) << "written as a form template";
  EXPECT_EQ(Record(File, "ORDERS", 'V'), Before) << "the form's own record stays";
  EXPECT_NE(qxforms::FindScreenForm("Orders", 'V'), nullptr) << "the form keeps its name";
  EXPECT_EQ(GetFormDescription("TplOrders", 'T'), "Order entry template");

  // A new form made from the template has its controls and its caption.
  {
    shelltest::StepDriver<TNewQxForm> Driver({[](TNewQxForm* D) {
      D->StringGrid1->SetRow(0);
      D->edtFormName->SetText("Orders2");
      D->btnFromTmpl->Click();
    }});
    NewFormCommand('V');
  }
  auto* Copy = qxforms::FindScreenForm("Orders2", 'V');
  ASSERT_NE(Copy, nullptr);
  auto* Button = dynamic_cast<qxforms::TQXButton*>(Copy->FindComponent("OkButton"));
  ASSERT_NE(Button, nullptr);
  EXPECT_EQ(Button->Caption(), "Take order");
  EXPECT_TRUE(Button->Visible()) << "the form's additional properties went into the template and came back";
  EXPECT_EQ(Copy->Caption(), "Order entry");
  Copy->Free();
}

TEST_F(TemplatesTest, SaveNeedsANewValidNameAndReplaceOverwritesAListedTemplate) {
  ASSERT_NE(qxfw::OpenDesignedForm("Orders", 'V', false, "", false, true, 10, 10, false, ""), nullptr);
  SaveOrdersTo("TplOrders", "first");
  TOwned<TSaveToTemplateForm> D(new TSaveToTemplateForm(Application));
  EXPECT_EQ(D->Label2->Caption(), "Form Template:");
  EXPECT_EQ(D->Label2->Font()->GetColor(), clBlue);
  ASSERT_EQ(D->StringGrid1->Cells(0, 0), "TPLORDERS");
  EXPECT_EQ(D->StringGrid1->Cells(1, 0), "first");
  struct Case {
    const char* Name;
    bool Save;
  } const Cases[] = {{"", false}, {"  ", false}, {"9lives", false}, {"tplorders", false}, {"Second", true}};
  for (const Case& C : Cases) {
    D->Edit1->SetText(C.Name);
    D->Edit1Change(nullptr); // as typing does
    EXPECT_EQ(D->BitBtn1->Enabled(), C.Save) << "'" << C.Name << "'";
  }
  D->SetKind('R');
  EXPECT_EQ(D->Label2->Caption(), "Report Template:");
  EXPECT_EQ(D->Label2->Font()->GetColor(), clGreen);
  EXPECT_EQ(D->StringGrid1->Cells(0, 0), "") << "no report templates";
  D->SetKind('V');

  // Replace: No keeps the template; Yes deletes it and closes with its name.
  D->StringGrid1->SetRow(0);
  shelltest::Dialogs().Answer = qxfw::mrNo;
  D->ReplaceClick(nullptr);
  EXPECT_EQ(D->ModalResult(), 0);
  EXPECT_TRUE(qxfw::StoreNameExists(File, "TPLORDERS", 'T'));
  shelltest::Dialogs().Answer = qxfw::mrYes;
  D->ReplaceClick(nullptr);
  EXPECT_EQ(D->ModalResult(), mrOk);
  EXPECT_EQ(D->Edit1->Text(), "TPLORDERS");
  EXPECT_FALSE(qxfw::StoreNameExists(File, "TPLORDERS", 'T'));
  EXPECT_EQ(shelltest::Dialogs().Texts, (std::vector<std::string>{"Are you sure to replace this template?",
                                                                  "Are you sure to replace this template?"}));
}

TEST_F(TemplatesTest, TheManagerRenamesDescribesDeletesAndOpensTemplates) {
  ASSERT_NE(qxfw::OpenDesignedForm("Orders", 'V', false, "", false, true, 10, 10, false, ""), nullptr);
  SaveOrdersTo("Alpha", "the first");
  SaveOrdersTo("Beta", "the second");
  TOwned<TFrmTmplMan> M(new TFrmTmplMan(nullptr));
  EXPECT_EQ(M->Caption(), "Form Template Manager");
  ASSERT_EQ(M->StringGrid1->RowCount(), 2);
  EXPECT_TRUE(M->tempRepName->Enabled());

  // A listed name changes only that template's description.
  M->StringGrid1->SetRow(0);
  M->GridClick(nullptr);
  EXPECT_EQ(M->NewName->Text(), "ALPHA");
  M->NewName->SetText("beta");
  M->NewNameChange(nullptr);
  EXPECT_EQ(M->StringGrid1->Row(), 1) << "a listed name selects its row";
  M->Edit1->SetText("described again");
  M->ModifyClick(nullptr);
  EXPECT_EQ(GetFormDescription("BETA", 'T'), "described again");
  EXPECT_TRUE(qxfw::StoreNameExists(File, "ALPHA", 'T'));

  // A rename whose write fails keeps the old template and says so.
  {
    const qxfw::TStoreWriteStream Write = qxfw::StoreHooks().Write;
    qxfw::StoreHooks().Write = [](const std::string&, char, TStream*) { return false; };
    shelltest::Dialogs().Texts.clear();
    M->StringGrid1->SetRow(0);
    M->NewName->SetText("Lost");
    M->ModifyClick(nullptr);
    qxfw::StoreHooks().Write = Write;
    EXPECT_TRUE(qxfw::StoreNameExists(File, "ALPHA", 'T')) << "the old template stays when the new one is not written";
    EXPECT_FALSE(qxfw::StoreNameExists(File, "LOST", 'T'));
    ASSERT_EQ(shelltest::Dialogs().Texts.size(), 1u);
    EXPECT_EQ(shelltest::Dialogs().Texts[0].rfind("The template \"Lost\" could not be saved", 0), 0u);
  }

  // A new name renames the selected template with its description.
  M->StringGrid1->SetRow(0);
  M->NewName->SetText("Gamma");
  M->Edit1->SetText("renamed");
  M->ModifyClick(nullptr);
  EXPECT_FALSE(qxfw::StoreNameExists(File, "ALPHA", 'T'));
  const std::string Gamma = Record(File, "GAMMA", 'T');
  for (const char* Part : {"OkButton", "Take order", "Order entry"})
    EXPECT_NE(Gamma.find(Part), std::string::npos) << Part << " kept by the renamed template";
  EXPECT_EQ(GetFormDescription("GAMMA", 'T'), "renamed");
  EXPECT_EQ(M->StringGrid1->Cells(0, 0), "BETA");
  EXPECT_EQ(M->NewName->Text(), "BETA") << "the first row's name and description";
  EXPECT_EQ(qxforms::FindScreenForm("Alpha", 'T'), nullptr) << "the form opened for the rename is gone";

  shelltest::Dialogs().Texts.clear();
  M->NewName->SetText("not valid");
  M->ModifyClick(nullptr);
  EXPECT_EQ(shelltest::Dialogs().Texts, (std::vector<std::string>{"Sorry, Please provide a new Template name."}));

  // Open designs the template as a template form; Delete removes one without asking.
  M->StringGrid1->SetRow(1); // GAMMA
  M->OpenClick(nullptr);
  auto* GammaForm = qxforms::FindScreenForm("GAMMA", 'T');
  ASSERT_NE(GammaForm, nullptr);
  EXPECT_NE(dynamic_cast<TQXTemplateForm*>(GammaForm), nullptr);
  EXPECT_NE(GammaForm->FindComponent("OkButton"), nullptr);
  M->StringGrid1->SetRow(0);
  M->DeleteClick(nullptr);
  EXPECT_FALSE(qxfw::StoreNameExists(File, "BETA", 'T'));
  EXPECT_EQ(M->StringGrid1->RowCount(), 1);

  // Report templates: none, so Modify is off.
  M->RgFormType->SetItemIndex(1);
  M->KindClick(nullptr);
  EXPECT_EQ(M->Kind(), 'R');
  EXPECT_EQ(M->Label2->Caption(), "Report Template");
  EXPECT_FALSE(M->tempRepName->Enabled());

  // Leaving design closes every open template form.
  TemplatesStateChange(qxfw::ssDesign, qxfw::ssRun, 0);
  Application->ProcessMessages();
  EXPECT_EQ(qxforms::FindScreenForm("GAMMA", 'T'), nullptr);
}

} // namespace
