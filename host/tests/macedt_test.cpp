/*
 * Tests the expression editor window and the macro property editor that opens it. The window runs
 * modally and blocks its caller, so a test first queues an action with WhenEditorShown and then
 * makes the call that opens the window; the action types and clicks from inside the modal loop.
 * TEditorDouble takes the place of the program editor and notes which procedures it is asked to
 * open.
 */
#include "host/qxmacedt.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>

#include "host/qxcompileall.h"
#include "host/qxmacobj.h"
#include "hosttest.h"
#include "qxfw/qxnewform.h"
#include "ui/messages.h"

using namespace qxhost;

namespace {

// A control of the family with a macro property, as the inspector sees it.
class TMacroHolder : public TComponent {
  QX_CLASS(TMacroHolder, TComponent)
  explicit TMacroHolder(TComponent* AOwner) : TComponent(AOwner), FWhen(new TQXMacroObject(this)) {}
  // The holder owns its macro object for life; SetWhen copies into it and keeps the pointer, so
  // one taken from When() lasts as long as the holder.
  ~TMacroHolder() override { delete FWhen; }
  TQXMacroObject* When() const { return FWhen; }
  void SetWhen(TQXMacroObject* V) { FWhen->Assign(V); }

 private:
  TQXMacroObject* FWhen;
};

} // namespace

QX_BEGIN_CLASS(TMacroHolder, "MacEdtTest")
b.Property("When", &TMacroHolder::When, &TMacroHolder::SetWhen);
QX_END_CLASS(TMacroHolder)

namespace {

// Acts on the editor once its modal loop runs.
void WhenEditorShown(std::function<void(TQXMacEdtForm*)> act) {
  // The action runs from a zero timer, hence only once events are processed, which is when the
  // blocking call that follows has entered its modal loop. Whatever act refers to must live until
  // then.
  QTimer::singleShot(0, [act] {
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
      if (auto* f = dynamic_cast<TQXMacEdtForm*>(Screen->CustomForms(i)); f && f->FormState().Contains(fsModal)) {
        act(f);
        return;
      }
    // No editor is modal yet, so the search is queued again for a later turn of the event loop,
    // and so on until one appears.
    WhenEditorShown(act);
  });
}

struct EditorCase {
  const char* name;
  std::function<void(TQXMacEdtForm*)> act;
  int answer;
  const char* text;
};

// Only Cancel keeps the caller's text. Edit and closing the window both answer meOther and both
// hand back what was typed, so the answer alone does not tell them apart.
TEST(MacroEditor, AnswersByHowItEnds) {
  const EditorCase cases[] = {
      {"OK",
       [](TQXMacEdtForm* f) {
         f->SourceEdit->SetText("2*3");
         f->BitBtn1->Click();
       },
       meOk, "2*3"},
      {"Cancel",
       [](TQXMacEdtForm* f) {
         f->SourceEdit->SetText("lost");
         f->BitBtn2->Click();
       },
       meCancelled, "1+2"},
      {"Edit",
       [](TQXMacEdtForm* f) {
         f->SourceEdit->SetText("DOIT()");
         f->BitBtn3->Click();
       },
       meOther, "DOIT()"},
      {"window closed",
       [](TQXMacEdtForm* f) {
         f->SourceEdit->SetText("x");
         f->Close();
       },
       meOther, "x"},
  };
  for (const EditorCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "1+2";
    std::string shown;
    WhenEditorShown([&](TQXMacEdtForm* f) {
      shown = f->SourceEdit->Text();
      c.act(f);
    });
    EXPECT_EQ(ShowMacroEditor(text), c.answer);
    EXPECT_EQ(shown, "1+2");
    EXPECT_EQ(text, c.text);
  }
}

TEST(MacroEditor, LayoutSpreadsTheButtonsEvenly) {
  auto* f = new TQXMacEdtForm(nullptr);
  EXPECT_EQ(f->Caption(), "Expression Editor");
  EXPECT_EQ(f->BitBtn1->Caption(), "OK");
  EXPECT_EQ(f->BitBtn2->Caption(), "Cancel");
  EXPECT_EQ(f->BitBtn2->ModalResult(), mrAbort);
  EXPECT_EQ(f->BitBtn3->Caption(), "Edit");
  EXPECT_EQ(f->BitBtn3->ModalResult(), kEditModalResult);
  EXPECT_EQ(f->ClientHeight(), f->BitBtn1->Top() + f->BitBtn1->Height() + 5);
  for (int width : {420, 301, 600}) {
    SCOPED_TRACE(width);
    f->SetClientWidth(width);
    f->LayoutControls();
    EXPECT_EQ(f->SourceEdit->Left(), 5);
    EXPECT_EQ(f->SourceEdit->Top(), 5);
    EXPECT_EQ(f->SourceEdit->Width(), width - 10);
    int bw = f->BitBtn1->Width();
    // The width the three buttons leave over is split into four gaps by integer division. If bw
    // were 75, width 420 would give 195 / 4 = 48 and left edges 48, 171 and 294, with the
    // remainder of 3 at the right.
    int gap = (width - 3 * bw) / 4;
    EXPECT_EQ(f->BitBtn1->Left(), gap);
    EXPECT_EQ(f->BitBtn2->Left(), 2 * gap + bw);
    EXPECT_EQ(f->BitBtn3->Left(), 3 * gap + 2 * bw);
    EXPECT_EQ(f->BitBtn2->Top(), f->SourceEdit->Top() + f->SourceEdit->Height() + 5);
  }
  f->Free();
}

// The open designed forms and the program editor, as the called-procedure
// lookup sees them.
class TEditorDouble : public IProcedureManager {
 public:
  std::vector<TForm> forms{{"ORDERS", 'V'}, {"REPORT1", 'R'}};
  std::vector<std::string> opened;
  std::vector<TForm> OpenForms() override { return forms; }
  std::vector<std::string> ProcedureNames(const TForm&) override { return {}; }
  bool GetProcedure(const TForm&, const std::string&, std::vector<std::string>&, std::string&) override {
    return false;
  }
  void SetCompiled(const TForm&, const std::string&, const std::string&) override {}
  void SetFormModified(const TForm&) override {}
  void ClearCompileMessages() override {}
  void AddCompileMessage(const std::string&, const TForm&, int32_t, const std::string&) override {}
  void ShowCompileMessages() override {}
  void EditProcedure(const TForm& f, const std::string& p) override {
    opened.push_back(f.StoreName + "." + std::string(1, f.Kind) + "." + p);
  }
};

// The manager is registered as a bare pointer to a member, so TearDown takes it back before the
// fixture is destroyed.
class CalledProcedureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    SetProcedureManager(&editor);
  }
  void TearDown() override { SetProcedureManager(nullptr); }
  TEditorDouble editor;
  hosttest::TDialogLog dialogs;
};

TEST_F(CalledProcedureTest, OpensTheCalledProcedureOfAnOpenForm) {
  OpenCalledProcedure("ORDERS", 'V', "CalcTotal(1, 2)");
  // The form is matched without regard to case and reported under its own name, ORDERS; blanks
  // around the call and inside the parentheses do not matter.
  OpenCalledProcedure("orders", 'V', "  Refresh( ) ");
  OpenCalledProcedure("CLOSED", 'V', "Other()"); // the form is not open
  OpenCalledProcedure("ORDERS", 'V', "1+2");     // calls nothing
  ASSERT_EQ(editor.opened.size(), 2u) << ::testing::PrintToString(editor.opened);
  // The name is used as written in the text.
  EXPECT_EQ(editor.opened[0], "ORDERS.V.CalcTotal");
  EXPECT_EQ(editor.opened[1], "ORDERS.V.Refresh");
}

TEST_F(CalledProcedureTest, PropertyEditorEditsTheMacroOfAControl) {
  qxfw::TNewRootForm* form =
      qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "ORDERS", 'V', "");
  form->SetKind('V');
  struct TDesignerDouble : IDesignerHook {
    int modified = 0;
    bool IsDesignMsg(TControl*, TMessage&) override { return false; }
    void Modified() override { ++modified; }
  } designer;
  form->SetDesigner(&designer);
  auto* holder = new TMacroHolder(form);
  holder->When()->SetSource("CalcTotal()");

  TQXMacroObjectProperty prop(1);
  prop.SetPropEntry(0, holder, GetPropInfo(holder, "When"));
  prop.Initialize();
  ASSERT_EQ(prop.Macro(), holder->When());
  ASSERT_EQ(prop.Form(), form);
  EXPECT_TRUE(prop.GetAttributes().Contains(paValueList));
  EXPECT_TRUE(prop.GetAttributes().Contains(paDialog));
  EXPECT_EQ(prop.GetValue(), "CalcTotal()");
  std::vector<std::string> values;
  prop.GetValues([&](const std::string& v) { values.push_back(v); });
  EXPECT_EQ(values, (std::vector<std::string>{"*Editor*"}));

  // The dashes are not stored as a source. The value after them differs from the stored one only
  // in case and outer blanks, so it counts as no change: the old spelling stays and the designer
  // is not told.
  prop.SetValue("--------");
  prop.SetValue(" calctotal() ");
  EXPECT_EQ(holder->When()->GetSource(), "CalcTotal()");
  EXPECT_EQ(designer.modified, 0);
  // This value is a command and not a source: it opens the procedure the current source calls, and
  // Modified is not called.
  prop.SetValue("*Editor*");
  EXPECT_EQ(editor.opened, (std::vector<std::string>{"ORDERS.V.CalcTotal"}));
  prop.SetValue("  1+2 ");
  EXPECT_EQ(holder->When()->GetSource(), "1+2");
  EXPECT_EQ(designer.modified, 1);

  WhenEditorShown([](TQXMacEdtForm* f) {
    f->SourceEdit->SetText("Refresh()");
    f->BitBtn3->Click();
  });
  // Ending with the Edit button stores the text, tells the designer and opens the called
  // procedure; Cancel below leaves both source and designer untouched.
  prop.Edit();
  EXPECT_EQ(holder->When()->GetSource(), "Refresh()");
  EXPECT_EQ(designer.modified, 2);
  EXPECT_EQ(editor.opened.back(), "ORDERS.V.Refresh");

  WhenEditorShown([](TQXMacEdtForm* f) {
    f->SourceEdit->SetText("dropped");
    f->BitBtn2->Click();
  });
  prop.Edit();
  EXPECT_EQ(holder->When()->GetSource(), "Refresh()");
  EXPECT_EQ(designer.modified, 2);

  // Without a designed form the editor offers no list and opens no dialog.
  TMacroHolder loose(nullptr);
  TQXMacroObjectProperty looseProp(1);
  looseProp.SetPropEntry(0, &loose, GetPropInfo(&loose, "When"));
  looseProp.Initialize();
  values.clear();
  looseProp.GetValues([&](const std::string& v) { values.push_back(v); });
  EXPECT_TRUE(values.empty());
  // The designer is a local of the test, so the form lets go of it before the form is freed.
  form->SetDesigner(nullptr);
  form->Free();
}

} // namespace
