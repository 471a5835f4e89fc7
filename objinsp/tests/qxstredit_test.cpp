// The string list editor: the words and line count, hints of several lines,
// string lists written back only on OK.
#include "objinsp/qxstredit.h"

#include <gtest/gtest.h>

#include <functional>

#include "objinsptest.h"
#include "ui/forms.h"
#include "ui/timer.h"

using namespace qxinsp;

namespace {

// Runs Step once the next modal dialog is up.
class TWhileModal : public TObject {
 public:
  // The timer runs from here on but fires only while messages are pumped, which the dialog's modal
  // loop does. The object must therefore be made before the call to Edit and outlive it.
  explicit TWhileModal(std::function<void(TRStrEditDlg2*)> Step) : FStep(std::move(Step)) {
    FTimer = new TTimer(nullptr);
    FTimer->SetInterval(10);
    FTimer->SetOnTimer(TNotifyEvent::Bind<&TWhileModal::Fire>(this));
    FTimer->SetEnabled(true);
  }
  ~TWhileModal() override { FTimer->Free(); }
  bool Ran = false;

 private:
  void Fire(TObject*) {
    // Until the dialog is among the screen's forms, a tick finds nothing and the next one tries
    // again.
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* d = dynamic_cast<TRStrEditDlg2*>(Screen->Forms(i))) {
        // Stopped before the step runs, so a step that pumps messages is not entered a second
        // time.
        FTimer->SetEnabled(false);
        Ran = true;
        FStep(d);
        return;
      }
  }
  std::function<void(TRStrEditDlg2*)> FStep;
  TTimer* FTimer;
};

TPropertyEditorPtr EditorOf(TComponent* C, const std::string& Name) {
  TPropertyEditorPtr found;
  GetComponentProperties({C}, tkAny, [&](TPropertyEditorPtr E) {
    // The editor is moved out of the callback to outlive the enumeration; the result stays null if
    // no property has that name.
    if (E->GetName() == Name) found = std::move(E);
  });
  return found;
}

} // namespace

TEST(StringListEditor, TheLineCountUsesTheSystemsWordsAndAHintOfThreeLinesKeepsTwoBreaks) {
  insptest::TDesignedForm designed;
  auto hint = EditorOf(designed.Button, "Hint");
  ASSERT_TRUE(hint);
  ASSERT_TRUE(dynamic_cast<THintProperty*>(hint.get()));
  EXPECT_EQ(hint->GetAttributes(), TPropertyAttributes{paDialog});
  std::vector<std::string> counts;
  TWhileModal step([&](TRStrEditDlg2* D) {
    counts.push_back(D->LineCount->Caption());
    D->Memo->Lines()->SetText("one");
    D->UpdateLineCount();
    counts.push_back(D->LineCount->Caption());
    D->Memo->Lines()->SetText("first\nsecond\nthird");
    D->UpdateLineCount();
    counts.push_back(D->LineCount->Caption());
    EXPECT_EQ(D->Caption(), "String List Editor");
    D->BitBtn1->Click();
  });
  hint->Edit();
  ASSERT_TRUE(step.Ran);
  // Only a count of exactly 1 takes the singular words; the empty hint counts as 0 lines and takes
  // the plural.
  EXPECT_EQ(counts, (std::vector<std::string>{"0 Multi Lines", "1 Single Line", "3 Multi Lines"}));
  // Three lines are joined by two breaks: the one a string list's text normally ends with is not
  // kept.
  EXPECT_EQ(designed.Button->Hint(), "first\r\nsecond\r\nthird");
}

TEST(StringListEditor, ListsAreEditedInTheDialogAndCancelLeavesThemAlone) {
  insptest::TDesignedForm designed;
  auto* combo = new TComboBox(designed.Form);
  combo->SetName("Colours");
  combo->Items()->Add("red");
  auto items = EditorOf(combo, "Items");
  ASSERT_TRUE(dynamic_cast<TStringListProperty*>(items.get()));
  TPropertyAttributes a = items->GetAttributes();
  EXPECT_TRUE(a.Contains(paDialog) && a.Contains(paReadOnly));
  EXPECT_FALSE(a.Contains(paSubProperties));
  {
    TWhileModal step([&](TRStrEditDlg2* D) {
      ASSERT_EQ(D->Memo->Lines()->Count(), 1);
      EXPECT_EQ(D->Memo->Lines()->Strings(0), "red");
      D->Memo->Lines()->Add("green");
      // The memo holds two lines at this point; the combo box must still hold one afterwards.
      D->CancelBtn->Click();
    });
    items->Edit();
    ASSERT_TRUE(step.Ran);
  }
  EXPECT_EQ(combo->Items()->Count(), 1);
  // The first step and its timer went with the block above, so only this one answers the second
  // dialog.
  TWhileModal step([&](TRStrEditDlg2* D) {
    D->Memo->Lines()->Add("green");
    D->BitBtn1->Click();
  });
  items->Edit();
  EXPECT_EQ(combo->Items()->Count(), 2);
  EXPECT_EQ(combo->Items()->Strings(1), "green");
}
