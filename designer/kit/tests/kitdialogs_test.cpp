// The kit's dialogs: the two-list dialog and the form copy tool, alignment,
// the tab order editor, Delete Data, Add & Remove, the environment, View
// Form and the wait window, each with the menu command that opens it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "rtl/contnrs.h"
#include "rtl/filer.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "designedform.h"
#include "fwtest.h"
#include "kit/align.h"
#include "kit/ctrlcore.h"
#include "kit/folder.h"
#include "kit/kitstart.h"
#include "kit/rtmain.h"
#include "kit/rtsystem.h"
#include "kit/smalldialogs.h"
#include "kit/sysmenus.h"
#include "kit/taborder.h"
#include "kit/viewform.h"

using namespace qxkit;

namespace {

using TNames = std::vector<std::string>;

// Copies the lines into a vector so that a whole list is compared in one expectation. Order and
// repeated names count, which the move tests rely on.
TNames Lines(TStrings* S) {
  TNames v;
  for (int i = 0; i < S->Count(); ++i) v.push_back(S->Strings(i));
  return v;
}

// Clears first, so a list reused by several table cases starts from the given names alone.
void SetLines(TStrings* S, const TNames& Names) {
  S->Clear();
  for (const std::string& n : Names) S->Add(n);
}

// Runs the body once a form of class T runs modally: from a timer of the modal loop, as
// a person acting on the dialog would.
template <class T>
class TWhenModal : public TObject {
 public:
  // Create the object before the call that opens the dialog: that call does not return until the
  // dialog has closed, so the timer is the way to act inside it.
  explicit TWhenModal(std::function<void(T*)> Body) : FBody(std::move(Body)), FTimer(new TTimer(nullptr)) {
    FTimer->SetInterval(5);
    FTimer->SetOnTimer(TNotifyEvent::Bind<&TWhenModal::Tick>(this));
  }
  ~TWhenModal() override { FTimer->Free(); }
  // While no form of class T is modal the loop falls through with the timer still running, and the
  // next tick looks again. A form of that class that is merely shown does not count.
  void Tick(TObject*) {
    for (int i = 0; i < Screen->CustomFormCount(); ++i) {
      auto* f = dynamic_cast<T*>(Screen->CustomForms(i));
      if (!f || !f->FormState().Contains(fsModal)) continue;
      // Switched off before the body runs. The body clicks buttons that may open further dialogs
      // with their own message loop, and another tick there would run the body a second time.
      FTimer->SetEnabled(false);
      Ran = true;
      FBody(f);
      return;
    }
  }
  // Stays false when the dialog never became modal. Tests assert it after the command, because the
  // expectations inside the body would otherwise be skipped without a failure.
  bool Ran = false;

 private:
  std::function<void(T*)> FBody;
  TTimer* FTimer;
};

// A kit store in a scratch folder as the current store file.
class StoreFixture {
 public:
  // The folder is switched to the scratch directory before the file name is set, and both old
  // values are kept. Freeing the design info last keeps names held from an earlier test from being
  // used with the new store.
  StoreFixture() {
    InitApplication();
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    savedFolder = qxfw::GetSetStoreFolder(dir.Path());
    savedFile = qxfw::GetSetStoreFile("Kit.RBD");
    FreeDesignInfo();
  }
  // The body of the destructor runs before the member dir is destroyed, so the old folder is
  // current again by the time the scratch directory object goes.
  ~StoreFixture() {
    FreeDesignInfo();
    qxfw::GetSetStoreFolder(savedFolder);
  }
  std::string Store() const { return qxfw::GetSetStoreFile(""); }
  std::string Path(const std::string& Name) const { return dir.Path() + "/" + Name; }
  // A fatal gtest assertion needs a function that returns void. It leaves Put alone when a write
  // fails, so the calling test carries on with the failure recorded.
  static void Put(const std::string& File, const std::string& Name, char Kind, const std::string& Body) {
    ASSERT_TRUE(qxfw::WriteStoreString(File, Name, Kind, Body)) << File << " " << Name;
  }
  static std::string Get(const std::string& File, const std::string& Name, char Kind) {
    std::string body;
    return qxfw::ReadStoreString(File, Name, Kind, body) ? body : "<none>";
  }
  fwtest::TempDir dir{"qxkitdlg"};
  std::string savedFolder, savedFile;
};

// ---- The two-list dialog ----

class TwoListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    form = new TFrmFolder(nullptr);
  }
  void TearDown() override { form->Free(); }
  // Sets every line one way or the other, so a selection left from an earlier step is cleared too.
  // If a name stands in the list twice, both lines are selected.
  void Select(TListBox* List, const TNames& Names) {
    for (int i = 0; i < List->Items()->Count(); ++i)
      List->SetSelected(i, std::find(Names.begin(), Names.end(), List->Items()->Strings(i)) != Names.end());
  }
  TFrmFolder* form = nullptr;
};

// Moves take the selected lines from the last to the first: A, B, C selected beside X give X, C,
// B, A. With the copy options the source keeps its names, a name already on the right is not added
// again, and yet it is marked: Orders and Stock against Stock end as Stock, Orders with both
// marked.
TEST_F(TwoListTest, MovesFollowEachSidesOptions) {
  struct Case {
    const char* What;
    // Option flags of the two sides. What a side takes in depends on its own flags, so the same
    // click behaves differently from case to case: with Left at 0, B leaves the right list and
    // does not turn up on the left.
    uint8_t Left, Right;
    TNames LeftStart, RightStart, Chosen;
    bool ToRight;
    // The marks are the contents of RightCopyList and LeftCopyList. They can differ from the
    // visible lists, as for a name that was on the right before the move and is copied
    // nonetheless.
    TNames LeftEnd, RightEnd, RightMarks, LeftMarks;
  } cases[] = {
      {"three selected arrive last first",
       tsAccept,
       tsAccept,
       {"A", "B", "C", "D"},
       {"X"},
       {"A", "B", "C"},
       true,
       {"D"},
       {"X", "C", "B", "A"},
       {},
       {}},
      {"no duplicates keeps one entry, copy still marks",
       tsFile,
       tsAccept | tsCopy | tsFile | tsNoDuplicates,
       {"Orders", "Stock"},
       {"Stock"},
       {"Orders", "Stock"},
       true,
       {"Orders", "Stock"},
       {"Stock", "Orders"},
       {"Stock", "Orders"},
       {}},
      {"duplicates allowed", tsAccept, tsAccept, {"A"}, {"A"}, {"A"}, true, {}, {"A", "A"}, {}, {}},
      {"back out of the copy tool's target",
       tsFile,
       tsAccept | tsCopy | tsFile | tsNoDuplicates,
       {"Orders"},
       {"Old"},
       {"Old"},
       false,
       {"Orders"},
       {},
       {},
       {}},
      {"a side that does not accept keeps and gains nothing",
       0,
       tsAccept,
       {"A"},
       {"B"},
       {"B"},
       false,
       {"A"},
       {},
       {},
       {}},
      {"left copy mode marks names moved left",
       tsAccept | tsCopy,
       tsAccept,
       {},
       {"R1", "R2"},
       {"R2"},
       false,
       {"R2"},
       {"R1"},
       {},
       {"R2"}},
  };
  for (const Case& c : cases) {
    // One form serves all cases, so the flag and both mark lists are emptied by hand. Otherwise a
    // move in one case would pass for a move in the next.
    form->Changed = false;
    form->LeftCopyList->Clear();
    form->RightCopyList->Clear();
    form->SetSideOptions(c.Left, c.Right);
    SetLines(form->ListBoxSource->Items(), c.LeftStart);
    SetLines(form->ListBoxSelected->Items(), c.RightStart);
    Select(c.ToRight ? form->ListBoxSource : form->ListBoxSelected, c.Chosen);
    if (c.ToRight)
      form->SpeedButtonRClick(nullptr);
    else
      form->SpeedButtonLClick(nullptr);
    // Holds for all cases, including those in which the receiving list gains nothing: taking a
    // name away from the other side is a change as well.
    EXPECT_TRUE(form->Changed) << c.What;
    EXPECT_EQ(Lines(form->ListBoxSource->Items()), c.LeftEnd) << c.What;
    EXPECT_EQ(Lines(form->ListBoxSelected->Items()), c.RightEnd) << c.What;
    EXPECT_EQ(Lines(form->RightCopyList), c.RightMarks) << c.What;
    EXPECT_EQ(Lines(form->LeftCopyList), c.LeftMarks) << c.What;
  }
  // Moving a marked name back takes its mark away.
  form->SetSideOptions(tsFile, tsAccept | tsCopy | tsFile | tsNoDuplicates);
  SetLines(form->ListBoxSource->Items(), {"Orders"});
  form->ListBoxSelected->Items()->Clear();
  form->RightCopyList->Clear();
  // This button needs no selection. Orders goes right and is marked, but stays on the left because
  // that side has tsFile without tsAccept. Going back therefore removes the mark and adds no
  // second Orders.
  form->SpeedButtonARClick(nullptr);
  EXPECT_EQ(Lines(form->RightCopyList), TNames{"Orders"});
  form->SpeedButtonALClick(nullptr);
  EXPECT_TRUE(form->RightCopyList->Count() == 0);
  EXPECT_EQ(Lines(form->ListBoxSource->Items()), TNames{"Orders"});
}

TEST_F(TwoListTest, ADragMovesOnlyWhenReleasedOverTheOtherList) {
  form->SetSideOptions(tsAccept, tsAccept);
  SetLines(form->ListBoxSource->Items(), {"A", "B"});
  form->ListBoxSelected->Items()->Clear();
  TListBox* left = form->ListBoxSource;
  // Nothing selected: no drag.
  form->FormMouseDown(left, mbLeft, {}, 5, 5);
  // A press on a list without a selected line must not start a drag, or a later release over the
  // other list would have nothing to move.
  EXPECT_FALSE(form->Dragging);
  Select(left, {"B"});
  struct Case {
    const char* What;
    TPoint Release; // in the form's client area
    TNames LeftEnd, RightEnd;
  } cases[] = {
      {"released over the same list", {left->Left() + 5, left->Top() + 5}, {"A", "B"}, {}},
      {"released between the lists", {form->RTSpeedButton1->Left() + 2, 10}, {"A", "B"}, {}},
      {"released over the other list",
       {form->ListBoxSelected->Left() + 5, form->ListBoxSelected->Top() + 5},
       {"A"},
       {"B"}},
  };
  // The order of the cases matters. B is selected once, and the first two releases move nothing,
  // so it is still selected when the third one takes it to the other list.
  for (const Case& c : cases) {
    form->FormMouseDown(left, mbLeft, {}, 5, 5);
    EXPECT_TRUE(form->Dragging) << c.What;
    EXPECT_TRUE(form->DragFromLeft) << c.What;
    // The sender is the form, so the release point is taken as it stands, in the same coordinates
    // as the Left and Top of the lists.
    form->FormMouseUp(form, mbLeft, {}, c.Release.X, c.Release.Y);
    EXPECT_FALSE(form->Dragging) << c.What;
    EXPECT_EQ(Lines(left->Items()), c.LeftEnd) << c.What;
    EXPECT_EQ(Lines(form->ListBoxSelected->Items()), c.RightEnd) << c.What;
  }
  // A release reported by the pressed list itself is turned into the form's points.
  Select(form->ListBoxSelected, {"B"});
  form->FormMouseDown(form->ListBoxSelected, mbLeft, {}, 5, 5);
  EXPECT_FALSE(form->DragFromLeft);
  // The point is relative to the right list, so its X is negative when the release lies over the
  // left one. With lists at 10 and 200, X is 10 - 200 + 5 = -185, and adding 200 gives 15 on the
  // form, which is 5 inside the left list.
  form->FormMouseUp(form->ListBoxSelected, mbLeft, {}, left->Left() - form->ListBoxSelected->Left() + 5, 5);
  EXPECT_EQ(Lines(left->Items()), (TNames{"A", "B"}));
}

TEST_F(TwoListTest, TheCallersListsChangeOnlyAfterOKWithAMove) {
  struct Case {
    const char* What;
    bool Move;
    int Result;
    bool Accepted;
    TNames Left, Right;
  } cases[] = {
      {"OK without a move", false, mrOk, false, {"A", "B"}, {"C"}},
      {"Cancel after a move", true, mrCancel, false, {"A", "B"}, {"C"}},
      {"OK after a move", true, mrOk, true, {"B"}, {"C", "A"}},
  };
  for (const Case& c : cases) {
    // Fresh lists for each case, since an accepted run writes its result into them.
    TStringList left, right;
    SetLines(&left, {"A", "B"});
    SetLines(&right, {"C"});
    std::string caption;
    TWhenModal<TFrmFolder> act([&](TFrmFolder* f) {
      caption = f->Caption();
      EXPECT_EQ(f->RTLabel1->Caption(), "Show");
      EXPECT_FALSE(f->Edit0->Visible());
      if (c.Move) {
        f->ListBoxSource->SetSelected(0, true);
        // The double click moves the selected line A to the right, where it lands after C. That
        // gives B on the left and C, A on the right once OK accepts it.
        f->ListBoxSourceDblClick(f->ListBoxSource);
      }
      (c.Result == mrOk ? f->BtnOK : f->BtnCancel)->Click();
    });
    // The constructor itself runs the dialog, so the helper above has to exist already. The right
    // side comes before the left in the arguments, for the lists and for the captions: "Hide"
    // labels the right list, "Show" the left.
    TTwoSelects run("Folder", tsAccept, tsAccept, &right, &left, "Hide", "Show", "");
    ASSERT_TRUE(act.Ran) << c.What;
    EXPECT_EQ(caption, "Folder");
    EXPECT_EQ(run.Accepted, c.Accepted) << c.What;
    EXPECT_EQ(Lines(&left), c.Left) << c.What;
    EXPECT_EQ(Lines(&right), c.Right) << c.What;
  }
}

// ---- Folder, Lock and Use Unit ----

class DesignCommandsTest : public kittest::DesignedForm, public StoreFixture {
 protected:
  // The store fixture is a base class, so its constructor has already switched to the scratch
  // store. The designer is attached before the menu items are made, and the commands then work on
  // that form.
  void SetUp() override {
    DesignedForm::SetUp();
    Attach(new TRTDesigner);
    CreatePackMenuItems();
  }
  // The form goes before the design info, so nothing that happens while the form is torn down can
  // bring old names into the next test.
  void TearDown() override {
    DesignedForm::TearDown();
    FreeDesignInfo();
  }
};

TEST_F(DesignCommandsTest, FolderHidesTheControlsOfTheRightList) {
  TNames shownAtStart;
  TWhenModal<TFrmFolder> all([&](TFrmFolder* f) {
    EXPECT_EQ(f->Caption(), "Folder");
    EXPECT_EQ(f->RTLabel1->Caption(), "Show");
    EXPECT_EQ(f->RTLabel2->Caption(), "Hide");
    shownAtStart = Lines(f->ListBoxSource->Items());
    f->RTSpeedButton2->Click();
    f->BtnOK->Click();
  });
  PackMenuItems()->MFOLDERClick(nullptr);
  ASSERT_TRUE(all.Ran);
  // The dialog offers the controls as Panel1, Button1, Button2. The later expectations on indexes
  // and stored orders all start from this order.
  EXPECT_EQ(shownAtStart, (TNames{"Panel1", "Button1", "Button2"}));
  // Folded away while designing; what is saved of them stays visible.
  for (TWinControl* w : std::initializer_list<TWinControl*>{panel, b1, b2}) {
    EXPECT_TRUE(w->Folded()) << w->Name();
    EXPECT_FALSE(w->Showing()) << w->Name();
    EXPECT_TRUE(w->Visible()) << w->Name();
  }
  {
    TMemoryStream image;
    WriteComponentToStream(&image, form);
    // Writing leaves the position at the end of the stream, and the conversion to text reads from
    // the current position, so it has to go back to the start.
    image.SetPosition(0);
    TStringStream text("");
    ObjectBinaryToText(&image, &text);
    EXPECT_EQ(text.DataString().find("Visible = False"), std::string::npos) << text.DataString();
  }
  std::vector<std::string> folded;
  GetFolderNames(form, folded);
  // The whole list was moved from its last line to its first, so the names are stored in the
  // reverse of the order in which they were offered.
  EXPECT_EQ(folded, (TNames{"Button2", "Button1", "Panel1"}));
  TNames hiddenNow;
  TWhenModal<TFrmFolder> back([&](TFrmFolder* f) {
    hiddenNow = Lines(f->ListBoxSelected->Items());
    f->ListBoxSelected->SetSelected(1, true); // Button1
    f->RTSpeedButton3->Click();
    f->BtnOK->Click();
  });
  PackMenuItems()->MFOLDERClick(nullptr);
  ASSERT_TRUE(back.Ran);
  // The reopened dialog does not show the stored order Button2, Button1, Panel1, which is why
  // index 1 is Button1 in the body above. With that line taken out, Panel1 and Button2 remain and
  // are stored in the order shown.
  EXPECT_EQ(hiddenNow, (TNames{"Panel1", "Button1", "Button2"}));
  EXPECT_FALSE(b1->Folded());
  EXPECT_TRUE(b1->Showing());
  EXPECT_TRUE(b2->Folded());
  folded.clear();
  GetFolderNames(form, folded);
  EXPECT_EQ(folded, (TNames{"Panel1", "Button2"}));
}

class FoldTest : public ::testing::Test, public StoreFixture {};

// Goes through the state change of the framix instead of the Folder command. The same name in the
// folder list has to fold the button when design starts and release it when run state returns.
TEST_F(FoldTest, FoldedControlsAreFoldedForTheTimeOfDesignOnly) {
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  fx->ShowWaitDialog = false;
  StartDesignerCore();
  auto* form = new TForm(Application, 0);
  form->SetName("FoldForm");
  auto* button = new TButton(form);
  button->SetName("Button1");
  button->SetParent(form);
  form->Show();
  // The name is stored while the state is still 0. Folding happens as part of SetState(1), which
  // reads the list at that moment.
  SetGroupNames(DesignInfo()->FolderList(), "FoldForm", {"Button1"});
  fx->SetState(1);
  ASSERT_NE(qxfw::DesignerOf(form), nullptr);
  EXPECT_TRUE(button->Folded());
  // Folding is kept apart from Visible, so a property that is saved with the form does not change
  // just because the control is folded.
  EXPECT_TRUE(button->Visible());
  fx->SetState(0);
  EXPECT_FALSE(button->Folded());
  EXPECT_TRUE(button->Showing());
  // The state is back at 0 before anything is freed. Then the form goes, next the framix, and the
  // designer core is stopped last.
  form->Free();
  fx->Free();
  StopDesignerCore();
}

TEST_F(DesignCommandsTest, LockedControlsBecomeTheSelectionAndStayWhereTheyAre) {
  TWhenModal<TFrmFolder> act([](TFrmFolder* f) {
    EXPECT_EQ(f->Caption(), "Lock");
    EXPECT_EQ(f->RTLabel1->Caption(), "Unlock");
    EXPECT_EQ(f->RTLabel2->Caption(), "Locked");
    // Selecting index 2 before index 0 has no influence on the result. The move runs from the last
    // line to the first, so Button2 arrives before Panel1, and both the locks and the designer's
    // selection keep that order.
    f->ListBoxSource->SetSelected(2, true); // Button2
    f->ListBoxSource->SetSelected(0, true); // Panel1
    f->RTSpeedButton1->Click();
    f->BtnOK->Click();
  });
  PackMenuItems()->MLOCKClick(nullptr);
  ASSERT_TRUE(act.Ran);
  std::vector<std::string> locked;
  GetLockNames(form, locked);
  EXPECT_EQ(locked, (TNames{"Button2", "Panel1"}));
  TStringList selected;
  d->GetSelection(&selected);
  EXPECT_EQ(Lines(&selected), (TNames{"Button2", "Panel1"}));
  TStringList lockedControls;
  d->GetLockedControls(&lockedControls);
  EXPECT_EQ(lockedControls.Count(), 2);
  // Cancel leaves the locks.
  TWhenModal<TFrmFolder> cancel([](TFrmFolder* f) {
    // Changes the lists before Cancel, so the check below shows that a real change was thrown away
    // and not merely that nothing had been done.
    f->RTSpeedButton4->Click();
    f->BtnCancel->Click();
  });
  PackMenuItems()->MLOCKClick(nullptr);
  ASSERT_TRUE(cancel.Ran);
  // Emptied first, so the count of two comes from this call alone even if the function appends to
  // what it is given.
  locked.clear();
  GetLockNames(form, locked);
  EXPECT_EQ(locked.size(), 2u);
}

TEST_F(DesignCommandsTest, UseUnitLinksTheChosenForms) {
  auto* other = new TForm(Application, 0);
  other->SetName("Form2");
  auto* module = new TDataModule(Application);
  module->SetName("Module1");
  // A link to a name that no form or module bears. It must be gone from the dialog's selected list
  // and must not return in the stored names after OK.
  SetUseUnitNames(form, {"Gone"});
  TNames offered, linkedAtStart;
  TWhenModal<TFrmAddDelete> act([&](TFrmAddDelete* f) {
    EXPECT_EQ(f->Caption(), "Use Unit...");
    linkedAtStart = Lines(f->SelectedItems->Items());
    offered = Lines(f->WaitAddList->Items());
    // The line is looked up by name, because other forms the application owns may be among the
    // candidates and shift the index.
    f->WaitAddList->SetItemIndex(f->WaitAddList->Items()->IndexOf("Form2"));
    f->BtnAdd->Click();
    f->BtnOK->Click();
  });
  PackMenuItems()->MUSEUNITClick(nullptr);
  ASSERT_TRUE(act.Ran);
  // A name that resolves to nothing is dropped; the designed form is no candidate.
  EXPECT_TRUE(linkedAtStart.empty());
  EXPECT_TRUE(std::find(offered.begin(), offered.end(), "Form1") == offered.end());
  EXPECT_TRUE(std::find(offered.begin(), offered.end(), "Form2") != offered.end());
  EXPECT_TRUE(std::find(offered.begin(), offered.end(), "Module1") != offered.end());
  std::vector<std::string> names;
  GetUseUnitNames(form, names);
  EXPECT_EQ(names, TNames{"Form2"});
  // The command has to do more than store the name: the designer must hold the link to the form
  // object itself and count as modified.
  ASSERT_EQ(d->LinkedFormCount(), 1);
  EXPECT_EQ(d->GetLinkedForm(0), other);
  EXPECT_TRUE(d->GetModified());
  // The lookup ignores case and covers data modules as well as forms. A name without an object
  // gives null.
  EXPECT_EQ(FindFormOrModule("module1"), module);
  EXPECT_EQ(FindFormOrModule("FORM2"), other);
  EXPECT_EQ(FindFormOrModule("Nothing"), nullptr);
  // The link is removed before the form is freed, so the designer is not left holding a pointer to
  // a deleted form.
  LinkDesignerForm(d, other, false);
  module->Free();
  other->Free();
}

// ---- The System File Copy Tool ----

class CopyToolTest : public ::testing::Test, public StoreFixture {
 protected:
  // Stock exists in both stores with different bodies, so overwriting can be seen. Kept is in the
  // target alone and must survive, and Setting has another kind and must be neither listed nor
  // copied.
  void SetUp() override {
    Put(Store(), "Orders", 'F', "orders image");
    Put(Store(), "Stock", 'F', "stock image");
    Put(Store(), "Setting", 'S', "not a form");
    target = Path("Target.DAT");
    Put(target, "Stock", 'F', "old stock image");
    Put(target, "Kept", 'F', "kept image");
    // Answers the file dialogs of the kit. The "save" request gets the target path; a request of
    // another kind returns 0, as if it had been cancelled.
    DialogHook = [this](TDialogRequest& R) {
      if (R.Kind != "save") return 0;
      R.Value = target;
      return 1;
    };
    // Password prompts go through this second hook. It enters whatever typed holds and counts the
    // prompts, so a test can tell how many tries were allowed. Other requests are simply answered
    // with OK.
    qxfw::SetDialogTestHook([this](const qxfw::TDialogRequest& R) {
      qxfw::TDialogAnswer a;
      if (R.mode == qxfw::dmPassword) {
        ++asked;
        a.modalResult = qxfw::mrOk;
        a.text = typed;
      } else {
        a.modalResult = qxfw::mrOk;
      }
      return a;
    });
  }
  void TearDown() override {
    // Both hooks capture the fixture and are global, so they must be cleared before the fixture is
    // destroyed.
    DialogHook = nullptr;
    qxfw::SetDialogTestHook(nullptr);
  }
  // Picks the target through its file row, moves the names right and presses OK.
  void Run(const TNames& Names) {
    // The target is picked first, since that fills the right list, and the names are moved
    // afterwards. The lists are copied at each stage because the dialog is gone when the test
    // checks them.
    TWhenModal<TFrmFolder> act([&](TFrmFolder* f) {
      caption = f->Caption();
      left = Lines(f->ListBoxSource->Items());
      sourceRow = f->Edit0->Visible() && f->Edit0->Text() == Store();
      f->Button2->Click();
      right = Lines(f->ListBoxSelected->Items());
      for (int i = 0; i < f->ListBoxSource->Items()->Count(); ++i)
        f->ListBoxSource->SetSelected(
            i, std::find(Names.begin(), Names.end(), f->ListBoxSource->Items()->Strings(i)) != Names.end());
      f->SpeedButtonRClick(nullptr);
      after = Lines(f->ListBoxSelected->Items());
      f->BtnOK->Click();
    });
    // Opens the tool by way of its menu item, so a test has to call CreatePackMenuItems before
    // Run. It returns once the copying is over.
    PackMenuItems()->MSYSTEMFILEClick(nullptr);
    EXPECT_TRUE(act.Ran);
  }
  std::string target, typed, caption;
  TNames left, right, after;
  bool sourceRow = false;
  int asked = 0;
};

TEST_F(CopyToolTest, MarkedFormsAreCopiedIntoTheChosenStore) {
  CreatePackMenuItems();
  Run({"Orders", "Stock"});
  EXPECT_EQ(caption, "System File Copy Tool");
  EXPECT_TRUE(sourceRow);
  EXPECT_EQ(left, (TNames{"Orders", "Stock"}));
  // The target was written in the order Stock, Kept, yet lists Kept first. Expectations on these
  // lists must not assume the order in which entries were written.
  EXPECT_EQ(right, (TNames{"Kept", "Stock"}));
  // Stock was there already: listed once, still copied.
  EXPECT_EQ(after, (TNames{"Kept", "Stock", "Orders"}));
  EXPECT_EQ(Get(target, "Orders", 'F'), "orders image");
  EXPECT_EQ(Get(target, "Stock", 'F'), "stock image");
  EXPECT_EQ(Get(target, "Kept", 'F'), "kept image");
  EXPECT_EQ(Get(target, "Setting", 'S'), "<none>");
  // The target has no design password, so the copy must go through without a single prompt.
  EXPECT_EQ(asked, 0);
}

TEST_F(CopyToolTest, AStoreWithADesignPasswordTakesFormsOnlyPastIt) {
  CreatePackMenuItems();
  ASSERT_TRUE(qxfw::WriteDesignPassword(target, "secret"));
  typed = "wrong";
  Run({"Orders"});
  // A wrong password is asked for three times, then the copy is given up. The entry must be absent
  // from the target, not just reported as failed.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Get(target, "Orders", 'F'), "<none>");
  typed = "secret";
  // The counter runs on across calls. Without the reset the single prompt of the second run would
  // read as four.
  asked = 0;
  Run({"Orders"});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Get(target, "Orders", 'F'), "orders image");
}

TEST_F(CopyToolTest, ASourceOtherThanTheCurrentStoreIsReadOnlyPastItsPassword) {
  CreatePackMenuItems();
  const std::string other = Path("Other.DAT");
  Put(other, "Invoices", 'F', "invoices image");
  ASSERT_TRUE(qxfw::WriteDesignPassword(other, "theirs"));
  // Replaces the hook from SetUp: an "open" request now yields the other store as the source, and
  // a further request yields the target. It refers to locals of this test and is cleared in
  // TearDown.
  DialogHook = [&](TDialogRequest& R) {
    R.Value = R.Kind == "open" ? other : target;
    return 1;
  };
  typed = "wrong";
  TNames otherForms;
  TWhenModal<TFrmFolder> act([&](TFrmFolder* f) {
    // The source is chosen through the left label and the target through the right one. The names
    // of the source can be listed although the password is not known; the check comes before any
    // form is copied.
    f->RTLabel3Click(f->RTLabel3);
    otherForms = Lines(f->ListBoxSource->Items());
    f->RTLabel4Click(f->RTLabel4);
    f->SpeedButtonARClick(nullptr);
    f->BtnOK->Click();
  });
  PackMenuItems()->MSYSTEMFILEClick(nullptr);
  ASSERT_TRUE(act.Ran);
  EXPECT_EQ(otherForms, TNames{"Invoices"});
  // Here the password belongs to the source, as the target has none. Three wrong answers stop the
  // copy just as they do for a protected target.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(Get(target, "Invoices", 'F'), "<none>");
}

// ---- Alignment ----

class AlignTest : public kittest::DesignedForm {
 protected:
  // Horizontally A spans 10 to 60, B 30 to 100 and C 100 to 130. Vertically they span 10 to 30, 40
  // to 60 and 80 to 110. All widths differ, so aligning by left side, centre or right side gives
  // different results.
  void SetUp() override {
    DesignedForm::SetUp();
    a = Make<TButton>("A", form, 10, 10, 50, 20);
    b = Make<TButton>("B", form, 30, 40, 70, 20);
    c = Make<TButton>("C", form, 100, 80, 30, 30);
    inner = Make<TButton>("Inner", panel, 5, 5, 40, 20);
    dialog = new TFrmAlignment(nullptr);
  }
  void TearDown() override {
    dialog->Free();
    DesignedForm::TearDown();
  }
  TButton *a = nullptr, *b = nullptr, *c = nullptr, *inner = nullptr;
  TFrmAlignment* dialog = nullptr;
};

TEST_F(AlignTest, ChoicesAndSpacing) {
  // The window centre cases move the group as one box. A and C reach from 10 to 130, centre 70, so
  // each left shifts by half - 70. Vertically they reach from 10 to 110, centre 60, hence halfV -
  // 60.
  const int half = form->ClientWidth() / 2, halfV = form->ClientHeight() / 2;
  struct Case {
    const char* What;
    int Hor, Ver;
    // Names that must not move. Without C the largest right side is B's 100, so A goes to 50. For
    // the window centre C still widens the box to 130, which keeps the centre at 70.
    TNames Locked;
    std::vector<TControl*> List;
    // Centres lie at 35, 65 and 115, so aligning to 115 puts A at 90 and B at 80. Equal spacing
    // divides the span from 10 to 130 by three: the left sides step by 40 to 10, 50 and 90, in the
    // order of the controls on the form and not of the list.
    std::vector<std::pair<int, int>> Expected; // left and top of the list's entries
    // The expected result of AlignList. It is false when no change is chosen, when a single
    // control is to be spaced, and when all listed controls are locked.
    bool Moved;
  } cases[] = {
      {"left sides", acNearSides, acNoChange, {}, {a, b, c}, {{10, 10}, {10, 40}, {10, 80}}, true},
      {"centres: the largest centre", acCenters, acNoChange, {}, {a, b, c}, {{90, 10}, {80, 40}, {100, 80}}, true},
      {"right sides", acFarSides, acNoChange, {}, {a, b, c}, {{80, 10}, {60, 40}, {100, 80}}, true},
      {"space equally between the smallest left and the largest right",
       acSpaceEqually,
       acNoChange,
       {},
       {c, a, b},
       {{90, 80}, {10, 10}, {50, 40}},
       true},
      {"window centre keeps the group's shape",
       acWindowCenter,
       acNoChange,
       {},
       {a, b, c},
       {{10 + half - 70, 10}, {30 + half - 70, 40}, {100 + half - 70, 80}},
       true},
      {"tops and bottoms", acNoChange, acNearSides, {}, {a, b, c}, {{10, 10}, {30, 10}, {100, 10}}, true},
      {"vertical window centre",
       acNoChange,
       acWindowCenter,
       {},
       {a, c},
       {{10, 10 + halfV - 60}, {100, 80 + halfV - 60}},
       true},
      {"a locked control neither moves nor gives the reference",
       acFarSides,
       acNoChange,
       {"C"},
       {a, b, c},
       {{50, 10}, {30, 40}, {100, 80}},
       true},
      {"a locked control counts in the window centre's box",
       acWindowCenter,
       acNoChange,
       {"C"},
       {a, c},
       {{10 + half - 70, 10}, {100, 80}},
       true},
      {"the reference comes from the first control's siblings",
       acNearSides,
       acNoChange,
       {},
       {inner, a},
       {{5, 5}, {5, 10}},
       true},
      {"one control spaced stays", acSpaceEqually, acNoChange, {}, {b}, {{30, 40}}, false},
      {"no change", acNoChange, acNoChange, {}, {a, b, c}, {{10, 10}, {30, 40}, {100, 80}}, false},
      {"everything locked", acNearSides, acSpaceEqually, {"A", "B"}, {a, b}, {{10, 10}, {30, 40}}, false},
  };
  for (const Case& k : cases) {
    // Every case moves the same controls, so the bounds are restored first. The expected numbers
    // hold for these starting positions alone.
    a->SetBounds(10, 10, 50, 20);
    b->SetBounds(30, 40, 70, 20);
    c->SetBounds(100, 80, 30, 30);
    inner->SetBounds(5, 5, 40, 20);
    dialog->RadioGroupHor->SetItemIndex(k.Hor);
    dialog->RadioGroupVer->SetItemIndex(k.Ver);
    dialog->LockedNames = k.Locked;
    // AlignList takes components, as a designer's selection can hold things that are not controls.
    std::vector<TComponent*> list(k.List.begin(), k.List.end());
    EXPECT_EQ(dialog->AlignList(list), k.Moved) << k.What;
    for (size_t i = 0; i < k.List.size(); ++i) {
      EXPECT_EQ(k.List[i]->Left(), k.Expected[i].first) << k.What << " " << k.List[i]->Name();
      EXPECT_EQ(k.List[i]->Top(), k.Expected[i].second) << k.What << " " << k.List[i]->Name();
    }
  }
  // A component that is no control is passed over.
  TTimer timer(form);
  // The timer stands first on purpose: it must neither stop the alignment nor serve as the first
  // control whose siblings give the reference. B then moves from 30 to A's 10.
  std::vector<TComponent*> list{&timer, b, a};
  dialog->RadioGroupHor->SetItemIndex(acNearSides);
  dialog->LockedNames.clear();
  EXPECT_TRUE(dialog->AlignList(list));
  EXPECT_EQ(b->Left(), 10);
  // With an empty list there is nothing to measure, and -1 stands for "no reference", for a side
  // as well as for the window centre.
  EXPECT_EQ(dialog->ReferenceValue({}, acNearSides, axHorizontal), -1);
  EXPECT_EQ(dialog->ReferenceValue({}, acWindowCenter, axHorizontal), -1);
}

TEST_F(AlignTest, TheCommandMovesTheSelectionAndMarksTheFormModified) {
  Attach(new TRTDesigner);
  CreatePackMenuItems();
  // Created with false, so the list does not own its entries and the buttons outlive it.
  TComponentList selection(false);
  selection.Add(a);
  selection.Add(c);
  d->SetSelection(&selection);
  SetLockNames(form, {"C"});
  // Cleared after the selection and the locks are set, so a later true can come from the command
  // alone.
  d->SetModified(false);
  TWhenModal<TFrmAlignment> act([](TFrmAlignment* f) {
    EXPECT_EQ(f->Caption(), "Alignment");
    EXPECT_EQ(f->RadioGroupHor->Items()->Strings(3), "Right Sides");
    EXPECT_EQ(f->RadioGroupVer->Items()->Strings(3), "Bottom");
    // The alignment constants serve directly as the index of the radio group, so the order of its
    // items and the values of the constants have to stay in step.
    f->RadioGroupVer->SetItemIndex(acFarSides);
    f->BtnOK->Click();
  });
  PackMenuItems()->MALIGNClick(nullptr);
  ASSERT_TRUE(act.Ran);
  EXPECT_EQ(a->Top(), 10); // the locked C gives no reference: A lines up with itself
  EXPECT_FALSE(d->GetModified());
  SetLockNames(form, {});
  d->SetModified(false);
  TWhenModal<TFrmAlignment> again([](TFrmAlignment* f) {
    f->RadioGroupVer->SetItemIndex(acFarSides);
    f->BtnOK->Click();
  });
  PackMenuItems()->MALIGNClick(nullptr);
  ASSERT_TRUE(again.Ran);
  // The bottoms are 10 + 20 = 30 for A and 80 + 30 = 110 for C. The larger one is the reference,
  // so A's top becomes 110 less its height of 20, and C stays where it is.
  EXPECT_EQ(a->Top(), 110 - 20);
  EXPECT_EQ(c->Top(), 80);
  EXPECT_TRUE(d->GetModified());
  // This fixture has no StoreFixture to do it, so the test itself drops the lock names it has set.
  FreeDesignInfo();
}

// ---- Tab order ----

class TabOrderTest : public kittest::DesignedForm {
 protected:
  // Twelve edits on the form and two buttons in the panel.
  void SetUp() override {
    // The two buttons of the base fixture are removed, which leaves the panel ahead of the new
    // edits. Twelve edits are needed to get two-digit numbers: sorted as text, "[10]" would come
    // before "[9]".
    DesignedForm::SetUp();
    b1->Free();
    b2->Free();
    for (int i = 0; i < 12; ++i)
      edits.push_back(Make<TEdit>("Edit" + std::to_string(i), form, 10, 10 + 20 * i, 80, 18));
    inner1 = Make<TButton>("Inner1", panel, 5, 5, 60, 20);
    inner2 = Make<TButton>("Inner2", panel, 5, 35, 60, 20);
    editor = new TFrmTabOrder(nullptr);
    // The editor is given all components of the form, at both levels: 12 edits, the panel and its
    // 2 buttons, 15 in all. FillTree builds the tree from these entries.
    for (int i = 0; i < form->ComponentCount(); ++i)
      editor->Entries->AddObject(form->Components(i)->Name(), form->Components(i));
  }
  void TearDown() override {
    editor->Free();
    DesignedForm::TearDown();
  }
  // Follows siblings and does not descend, so it returns the texts of one level in their displayed
  // order.
  TNames Texts(TTreeNode* First) {
    TNames v;
    for (TTreeNode* n = First; n; n = n->getNextSibling()) v.push_back(n->Text());
    return v;
  }
  // Walks the whole tree, children included, and compares the name without its number, because
  // swaps change the number. Returns null if no node has the name.
  TTreeNode* Node(const std::string& Name) {
    for (TTreeNode* n = editor->TreeViewTabOrder->Items()->GetFirstNode(); n; n = n->GetNext())
      if (TFrmTabOrder::NameOfNode(n->Text()) == Name) return n;
    return nullptr;
  }
  std::vector<TEdit*> edits;
  TButton *inner1 = nullptr, *inner2 = nullptr;
  TFrmTabOrder* editor = nullptr;
};

TEST_F(TabOrderTest, NodesAreNumberedAndKeptInNumericOrder) {
  struct Case {
    const char* Text;
    int Number;
    const char* Name;
  } parts[] = {{"[3] Edit1", 3, "Edit1"}, {"[10] Panel1", 10, "Panel1"}, {"[x] A", 0, "A"}, {"none", 0, ""}};
  // A bracket without a number counts as 0 and still yields the name. A text without brackets
  // gives 0 and an empty name.
  for (const Case& p : parts) {
    EXPECT_EQ(TFrmTabOrder::TabNumberOf(p.Text), p.Number) << p.Text;
    EXPECT_EQ(TFrmTabOrder::NameOfNode(p.Text), p.Name) << p.Text;
  }
  EXPECT_EQ(TFrmTabOrder::TabNumberText(10), "[10] ");
  // Puts the panel first, so the edit with index n gets number n + 1. That is why "[10]" belongs
  // to Edit9 and the last of the 13 nodes is Edit11 with 12.
  panel->SetTabOrder(0);
  editor->FillTree();
  TNames top = Texts(editor->TreeViewTabOrder->Items()->GetFirstNode());
  ASSERT_EQ(top.size(), 13u);
  EXPECT_EQ(top[0], "[0] Panel1");
  EXPECT_EQ(top[9], "[9] Edit8");
  EXPECT_EQ(top[10], "[10] Edit9");
  EXPECT_EQ(top[12], "[12] Edit11");
  TTreeNode* p = Node("Panel1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Texts(p->GetFirstChild()), (TNames{"[0] Inner1", "[1] Inner2"}));
  EXPECT_EQ(p->ImageIndex, 2);
  // Swaps: siblings only; the level is sorted again by number.
  EXPECT_FALSE(editor->SwapNodes(Node("Inner1"), Node("Edit0")));
  EXPECT_FALSE(editor->SwapNodes(Node("Edit0"), Node("Edit0")));
  EXPECT_FALSE(editor->Changed);
  // The two nodes exchange numbers and the level is sorted anew: Edit9 had 10 and moves to the top
  // with 0, while the panel takes 10 and goes to the eleventh place.
  EXPECT_TRUE(editor->SwapNodes(Node("Edit9"), Node("Panel1")));
  top = Texts(editor->TreeViewTabOrder->Items()->GetFirstNode());
  EXPECT_EQ(top[0], "[0] Edit9");
  EXPECT_EQ(top[10], "[10] Panel1");
  EXPECT_TRUE(editor->SwapNodes(Node("Inner2"), Node("Inner1")));
  // Up to here the swaps are kept in the node texts. OK carries the numbers over to the controls,
  // for both levels at once.
  editor->BtnOKClick(nullptr);
  EXPECT_EQ(edits[9]->TabOrder(), 0);
  EXPECT_EQ(panel->TabOrder(), 10);
  EXPECT_EQ(edits[0]->TabOrder(), 1);
  EXPECT_EQ(inner2->TabOrder(), 0);
  EXPECT_EQ(inner1->TabOrder(), 1);
}

TEST_F(TabOrderTest, DragInTheTreeAndTheCommand) {
  editor->FillTree();
  editor->Show();
  TTreeNode* from = Node("Edit0");
  TTreeNode* to = Node("Edit2");
  // Both rectangles are taken once and used for the two drags. That works because the first drag
  // changes nothing, so the nodes are still in place for the second.
  TRect a = from->DisplayRect(true), b = to->DisplayRect(true);
  editor->TreeViewTabOrder->SetSelected(from);
  editor->TreeViewTabOrderMouseDown(editor->TreeViewTabOrder, mbLeft, {}, a.Left + 2, a.Top + 2);
  EXPECT_TRUE(editor->ShowComp->Visible());
  EXPECT_EQ(editor->ShowComp->Caption(), "Edit0");
  // Over a node of another level the cursor says no; a drop on empty space does nothing.
  TTreeNode* child = Node("Inner1");
  TRect c = child->DisplayRect(true);
  // Inner1 is in the panel while the dragged Edit0 is on the form, so the two could not be swapped
  // and the cursor says so during the drag.
  editor->TreeViewTabOrderMouseMove(editor->TreeViewTabOrder, {ssLeft}, c.Left + 2, c.Top + 2);
  EXPECT_EQ(editor->TreeViewTabOrder->Cursor(), crNoDrop);
  editor->TreeViewTabOrderMouseUp(editor->TreeViewTabOrder, mbLeft, {}, 2000, 2000);
  EXPECT_FALSE(editor->ShowComp->Visible());
  EXPECT_FALSE(editor->Changed);
  // The dropped drag has ended, so a new press is needed before the next move and release count as
  // a drag.
  editor->TreeViewTabOrderMouseDown(editor->TreeViewTabOrder, mbLeft, {}, a.Left + 2, a.Top + 2);
  editor->TreeViewTabOrderMouseMove(editor->TreeViewTabOrder, {ssLeft}, b.Left + 2, b.Top + 2);
  EXPECT_EQ(editor->TreeViewTabOrder->Cursor(), crDefault);
  editor->TreeViewTabOrderMouseUp(editor->TreeViewTabOrder, mbLeft, {}, b.Left + 2, b.Top + 2);
  EXPECT_TRUE(editor->Changed);
  // Panel1 comes first: Edit0 is number 1.
  EXPECT_EQ(Node("Edit0")->Text(), "[3] Edit0");
  // Edit0 had number 1 and Edit2 number 3. The drop exchanges the two numbers and does not insert
  // one node in front of the other, so Edit1 keeps 2.
  EXPECT_EQ(Node("Edit2")->Text(), "[1] Edit2");
  // Closed without OK, so the swap was never carried over to the controls. The cases below can
  // therefore start with Edit0 at tab order 1.
  editor->Hide();

  // The command: OK without a swap leaves the designer unmodified; with one it is told.
  Attach(new TRTDesigner);
  CreatePackMenuItems();
  struct Case {
    bool Swap;
    bool Modified;
    int Edit0Order;
  } cases[] = {{false, false, 1}, {true, true, 2}};
  for (const Case& k : cases) {
    // Cleared before each run, so the flag read afterwards belongs to this run of the command.
    d->SetModified(false);
    TNames listed;
    TWhenModal<TFrmTabOrder> act([&](TFrmTabOrder* f) {
      for (TTreeNode* n = f->TreeViewTabOrder->Items()->GetFirstNode(); n; n = n->GetNext())
        listed.push_back(TFrmTabOrder::NameOfNode(n->Text()));
      if (k.Swap) {
        TTreeNode *e0 = nullptr, *e1 = nullptr;
        // Both nodes are looked up before the swap, since the swap sorts the level again and would
        // disturb a walk still going on.
        for (TTreeNode* n = f->TreeViewTabOrder->Items()->GetFirstNode(); n; n = n->GetNext()) {
          if (TFrmTabOrder::NameOfNode(n->Text()) == "Edit0") e0 = n;
          if (TFrmTabOrder::NameOfNode(n->Text()) == "Edit1") e1 = n;
        }
        f->SwapNodes(e0, e1);
      }
      f->BtnOK->Click();
    });
    PackMenuItems()->MTABORDERClick(nullptr);
    ASSERT_TRUE(act.Ran);
    // The tree opened by the command holds the same 15 components as the one filled by hand in
    // SetUp: 13 on the form and 2 in the panel.
    EXPECT_EQ(listed.size(), 15u);
    EXPECT_EQ(d->GetModified(), k.Modified);
    EXPECT_EQ(edits[0]->TabOrder(), k.Edit0Order);
  }
}

// ---- Delete Data ----

class DeleteDataTest : public ::testing::Test, public StoreFixture {};

TEST_F(DeleteDataTest, ButtonStatesFollowTheLines) {
  Put(Store(), "Alpha", 'F', "a");
  Put(Store(), "Beta", 'F', "b");
  Put(Store(), "Gamma", 'F', "c");
  // Two entries that must neither be listed nor deleted: a form whose name begins with "@", and an
  // entry of kind 'S' that shares its name with the form Alpha.
  Put(Store(), "@Hidden", 'F', "h");
  Put(Store(), "Alpha", 'S', "setting");
  // The steps run on one open dialog, each on the lines the previous one left. Gamma goes by index
  // 2, then Alpha by index 0, and the last step deletes Beta through the line the dialog has
  // chosen itself.
  struct Step {
    const char* What;
    int Select; // -1: leave the selection
    bool All;
    TNames Lines;
    int Index;
    bool Enabled;
  } steps[] = {
      {"the last line goes: the new last is chosen", 2, false, {"Alpha", "Beta"}, 1, true},
      {"a middle line goes: the same index is chosen", 0, false, {"Beta"}, 0, true},
      {"the only line goes: both buttons off", -1, false, {}, -1, false},
  };
  std::vector<std::string> seen;
  TWhenModal<TDelDataFrm> act([&](TDelDataFrm* f) {
    seen = Lines(f->FormsListBox->Items());
    EXPECT_EQ(f->FormsListBox->ItemIndex(), 0);
    EXPECT_TRUE(f->DeleteBtn->Enabled() && f->DelAllBtn->Enabled());
    for (const Step& s : steps) {
      if (s.Select >= 0) f->FormsListBox->SetItemIndex(s.Select);
      f->DeleteBtn->Click();
      EXPECT_EQ(Lines(f->FormsListBox->Items()), s.Lines) << s.What;
      // For the last step the index is -1 and is not compared, as the list is empty by then.
      if (s.Index >= 0) EXPECT_EQ(f->FormsListBox->ItemIndex(), s.Index) << s.What;
      EXPECT_EQ(f->DeleteBtn->Enabled(), s.Enabled) << s.What;
      EXPECT_EQ(f->DelAllBtn->Enabled(), s.Enabled) << s.What;
    }
    // There is no OK here. The entries are gone from the store after a plain Close, so deletion
    // takes effect with the click on the button and cannot be taken back by closing.
    f->CloseBtn->Click();
  });
  ShowDeleteDataDialog(Store());
  ASSERT_TRUE(act.Ran);
  EXPECT_EQ(seen, (TNames{"Alpha", "Beta", "Gamma"}));
  for (const char* name : {"Alpha", "Beta", "Gamma"}) EXPECT_EQ(Get(Store(), name, 'F'), "<none>") << name;
  EXPECT_EQ(Get(Store(), "@Hidden", 'F'), "h");
  EXPECT_EQ(Get(Store(), "Alpha", 'S'), "setting");
}

TEST_F(DeleteDataTest, DeleteAllThroughTheCommandAndAStoreWithoutForms) {
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  fx->ShowWaitDialog = false;
  // Builds the system component first; the menu items are looked up on it below.
  fx->EnsureSystem();
  // Every dialog command is bound and can be chosen.
  for (const char* name : {"MSYSTEMFILE", "MDELETEPROJECT", "MALIGN", "MTABORDER", "MFOLDER", "MLOCK", "MVIEWFORM",
                           "MENVSYSTEM", "MUSEUNIT"}) {
    TMenuItem* dialogItem = qxfw::FindSystemMenuItem(fx->SystemComponent(), name);
    ASSERT_NE(dialogItem, nullptr) << name;
    EXPECT_TRUE(dialogItem->Enabled()) << name;
    EXPECT_TRUE(dialogItem->OnClick) << name;
  }
  TMenuItem* item = qxfw::FindSystemMenuItem(fx->SystemComponent(), "MDELETEPROJECT");
  // No forms: both buttons off from the start.
  bool offAtStart = false;
  TWhenModal<TDelDataFrm> empty([&](TDelDataFrm* f) {
    offAtStart = !f->DeleteBtn->Enabled() && !f->DelAllBtn->Enabled() && f->FormsListBox->Items()->Count() == 0;
    f->CloseBtn->Click();
  });
  // The menu item opens the dialog and returns after it closes, so the helper must already be
  // waiting.
  item->Click();
  ASSERT_TRUE(empty.Ran);
  EXPECT_TRUE(offAtStart);
  // Added between two runs of the same menu item, so the second dialog has to read the store again
  // and cannot reuse the empty list.
  Put(Store(), "Alpha", 'F', "a");
  Put(Store(), "Beta", 'F', "b");
  TWhenModal<TDelDataFrm> all([](TDelDataFrm* f) {
    f->DelAllBtn->Click();
    EXPECT_EQ(f->FormsListBox->Items()->Count(), 0);
    EXPECT_FALSE(f->DeleteBtn->Enabled());
    f->CloseBtn->Click();
  });
  item->Click();
  ASSERT_TRUE(all.Ran);
  EXPECT_EQ(Get(Store(), "Alpha", 'F'), "<none>");
  EXPECT_EQ(Get(Store(), "Beta", 'F'), "<none>");
  fx->Free();
}

// ---- Add & Remove ----

TEST(AddRemoveTest, ButtonStatesAndTheResult) {
  InitApplication();
  TStringList selected, candidates;
  SetLines(&selected, {"Form2"});
  SetLines(&candidates, {"Form3", "Module1"});
  TWhenModal<TFrmAddDelete> act([](TFrmAddDelete* f) {
    EXPECT_EQ(f->Caption(), "Use Unit...");
    EXPECT_TRUE(f->BtnAdd->Enabled());
    EXPECT_TRUE(f->BtnDelete->Enabled());
    EXPECT_EQ(f->WaitAddList->ItemIndex(), 0);
    f->BtnAdd->Click(); // Form3
    // After an addition no candidate is chosen, although Module1 is still there. The second click
    // on Add therefore does nothing, instead of running on to the next name.
    EXPECT_EQ(f->WaitAddList->ItemIndex(), -1);
    f->BtnAdd->Click(); // nothing chosen: nothing added
    EXPECT_EQ(Lines(f->SelectedItems->Items()), (TNames{"Form2", "Form3"}));
    f->WaitAddList->SetItemIndex(0);
    f->BtnAdd->Click(); // Module1, the last candidate
    // The last candidate has been taken, so there is nothing left to add. Both the button and the
    // list are switched off until a name comes back.
    EXPECT_FALSE(f->BtnAdd->Enabled());
    EXPECT_FALSE(f->WaitAddList->Enabled());
    f->SelectedItems->SetSelected(0, true);
    // Form2 was selected when the dialog opened and was never a candidate. Removing it still puts
    // it among the candidates, which switches Add and the list on again.
    f->BtnDelete->Click(); // Form2 goes back
    EXPECT_TRUE(f->BtnAdd->Enabled());
    EXPECT_TRUE(f->WaitAddList->Enabled());
    EXPECT_EQ(Lines(f->WaitAddList->Items()), TNames{"Form2"});
    f->BtnOK->Click();
  });
  // The result goes back into the caller's own list: Form2 is out, Form3 and Module1 are in, in
  // the order they were added.
  EXPECT_TRUE(ShowAddRemoveDialog("Use Unit...", &selected, &candidates));
  ASSERT_TRUE(act.Ran);
  EXPECT_EQ(Lines(&selected), (TNames{"Form3", "Module1"}));
  // No candidates: Add stays off; Cancel after changes keeps the list.
  candidates.Clear();
  TWhenModal<TFrmAddDelete> cancel([](TFrmAddDelete* f) {
    EXPECT_FALSE(f->BtnAdd->Enabled());
    f->SelectedItems->SetSelected(0, true);
    f->SelectedItems->SetSelected(1, true);
    // Removes both names inside the dialog, which leaves Delete without anything to act on. After
    // Cancel the caller's list must still hold the two.
    f->BtnDelete->Click();
    EXPECT_FALSE(f->BtnDelete->Enabled());
    f->BtnCancel->Click();
  });
  EXPECT_FALSE(ShowAddRemoveDialog("Use Unit...", &selected, &candidates));
  ASSERT_TRUE(cancel.Ran);
  EXPECT_EQ(Lines(&selected), (TNames{"Form3", "Module1"}));
}

// ---- Environment ----

class EnvironmentTest : public kittest::DesignedForm, public StoreFixture {};

TEST_F(EnvironmentTest, OKWritesTheFiveLinesAndEveryDesignerTakesThem) {
  Attach(new TRTDesigner);
  // These values have to turn up in the dialog's fields. The caption option is off and snapping is
  // on, so a mix-up of the check boxes would show.
  d->SetGridX(8);
  d->SetGridY(8);
  d->SetSnapToGrid(true);
  d->SetShowGrid(true);
  d->SetShowComponentCaption(false);
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  fx->ShowWaitDialog = false;
  fx->EnsureSystem();
  TMenuItem* item = qxfw::FindSystemMenuItem(fx->SystemComponent(), "MENVSYSTEM");
  ASSERT_NE(item, nullptr);
  std::vector<std::string> told;
  // Catches the message about the wrong input and records its text. Without the hook that message
  // would have to be answered by someone.
  DialogHook = [&](TDialogRequest& R) {
    told.push_back(R.Text);
    return mrOk;
  };
  bool stayedOpen = false;
  TWhenModal<TFrmEnvSystem> act([&](TFrmEnvSystem* f) {
    EXPECT_EQ(f->Caption(), "Environment [Designer]");
    EXPECT_EQ(f->EditGSX->Text(), "8");
    EXPECT_TRUE(f->CheckBoxSnap->Checked());
    EXPECT_FALSE(f->CheckBoxComponentCaption->Checked());
    f->EditGSX->SetText("12");
    // No number, so the first OK must give one message and leave the dialog open with mrNone. The
    // second try has blanks around the 6, which are accepted and not kept.
    f->EditGSY->SetText("x");
    f->CheckBoxShow->SetChecked(false);
    f->OK->Click();
    stayedOpen = f->ModalResult() == mrNone;
    f->EditGSY->SetText(" 6 ");
    f->OK->Click();
  });
  item->Click();
  // The hook writes to a local of this test, so it is removed as soon as the dialog is done.
  DialogHook = nullptr;
  ASSERT_TRUE(act.Ran);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(told.size(), 1u);
  // The grid steps are the third and fourth lines, stored without the blanks. Since the switches
  // are stored as T and F, the order of the five lines carries their meaning.
  EXPECT_EQ(Lines(DesignInfo()->EnvironmentData()), (TNames{"T", "F", "12", "6", "F"}));
  // The designer that is already attached takes the new values at once. The defaults of the framix
  // change as well, so designers assigned later get the same grid.
  EXPECT_EQ(d->GridX, 12);
  EXPECT_EQ(d->GridY, 6);
  EXPECT_FALSE(d->ShowGrid);
  EXPECT_EQ(fx->DefGridX, 12);
  EXPECT_FALSE(fx->DefShowGrid);
  fx->Free();
}

// ---- View Form and the wait window ----

class TViewProbeForm : public TForm {
  QX_CLASS(TViewProbeForm, TForm)
  explicit TViewProbeForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};
// Registers the class by name, which is how OpenEntry can create a form from nothing but a text.
QX_IMPLEMENT_CLASS(TViewProbeForm, "KitDialogsTest")

class TViewProbeComponent : public TComponent {
  QX_CLASS(TViewProbeComponent, TComponent)
  explicit TViewProbeComponent(TComponent* AOwner) : TComponent(AOwner) {}
};
QX_IMPLEMENT_CLASS(TViewProbeComponent, "KitDialogsTest")

class ViewFormTest : public kittest::DesignedForm, public StoreFixture {};

TEST_F(ViewFormTest, TheListAndItsLinesFollowTheirObjects) {
  Attach(new TRTDesigner);
  Put(Store(), "Orders", 'F', "x");
  // A store entry whose name starts with "@" is no form to open and must be missing from the list.
  Put(Store(), "@Lock", 'F', "x");
  auto* module = new TDataModule(Application);
  module->SetName("Module1");
  auto* probe = new TViewProbeComponent(Application);
  auto* plain = new TViewProbeComponent(Application);
  RegisterFormImage("TViewProbeComponent", "image");
  TStringList lines;
  ListDesignableForms(Store(), &lines);
  // The registration spans the one listing call and is taken back at once, so it does not affect
  // later tests.
  UnRegisterFormImage("TViewProbeComponent");
  TNames texts = Lines(&lines);
  // The two probes share a class: both are listed, each with its own object.
  EXPECT_EQ(texts, (TNames{"File Orders", "Memory TForm", "DataModule TDataModule", "Memory TViewProbeComponent",
                           "Memory TViewProbeComponent"}));
  // Each line carries its object. This is what ties a line to something that lives, as the text
  // alone is the same for both probes.
  EXPECT_EQ(lines.Objects(1), form);
  EXPECT_EQ(lines.Objects(2), module);
  EXPECT_EQ(lines.Objects(3), probe);
  TFrmViewForm* window = ShowViewForm(&lines);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Caption(), "View Form");
  EXPECT_EQ(window->ListBoxform->Items()->Count(), 5);
  // A second run refreshes the same window and brings it back from minimised.
  window->SetWindowState(wsMinimized);
  // The same pointer shows that no second window was made. The window is not modal, so the test
  // goes on working with it directly.
  EXPECT_EQ(ShowViewForm(&lines), window);
  EXPECT_EQ(window->WindowState(), wsNormal);
  // A freed object takes its line along.
  module->Free();
  // The two probe lines have the same text, so the window has to find the right one by its object.
  // One of them must stay, for the probe that is still alive.
  plain->Free();
  EXPECT_EQ(Lines(window->ListBoxform->Items()), (TNames{"File Orders", "Memory TForm", "Memory TViewProbeComponent"}));
  // Without a builder a double click opens nothing and clears the line's object.
  window->ListBoxform->SetItemIndex(1);
  window->ListBoxformDblClick(window->ListBoxform);
  // The line itself stays and loses its object, so a later double click would have just the text
  // to go by.
  EXPECT_EQ(window->ListBoxform->Items()->Objects(1), nullptr);
  probe->Free();
  window->Free();
}

TEST_F(ViewFormTest, AFileLineOpensItsClassOrTheTClassForDesign) {
  auto* fx = new TFramix(nullptr);
  fx->SetKitActive(true);
  fx->ShowWaitDialog = false;
  StartDesignerCore();
  fx->SetState(1);
  // Neither this name nor the name with a T in front belongs to a class, so nothing is created and
  // the result is null.
  EXPECT_EQ(OpenEntry(nullptr, "NoSuchClassAnywhere"), nullptr);
  // Without an object the entry is opened by name. No class is called ViewProbeForm, so the T is
  // put in front and a new TViewProbeForm is made and given a designer.
  TComponent* opened = OpenEntry(nullptr, "ViewProbeForm");
  auto* probe = dynamic_cast<TViewProbeForm*>(opened);
  ASSERT_NE(probe, nullptr);
  EXPECT_NE(qxfw::DesignerOf(probe), nullptr);
  // A data module is designed on a surface once; the second opening brings that surface up.
  auto* module = new TDataModule(Application);
  module->SetName("ViewModule");
  // A data module is no form and cannot be shown by itself, so what comes back is the surface
  // form, with the module as its designed root.
  auto* surface = dynamic_cast<qxfw::TRTIDataModuleForm*>(OpenEntry(module, "TDataModule"));
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->DesignedRoot(), module);
  surface->Hide();
  // Given the module again, it must find the hidden surface instead of building a second one for
  // the same root, and show it.
  EXPECT_EQ(OpenEntry(module, "TDataModule"), surface);
  EXPECT_TRUE(surface->Visible());
  // Open again through its object: the same form comes to the front.
  probe->Hide();
  EXPECT_EQ(OpenEntry(probe, "TViewProbeForm"), probe);
  EXPECT_TRUE(probe->Visible());
  // Design ends before the framix is freed, and the designer core is stopped after that, as it was
  // started separately.
  fx->SetState(0);
  fx->Free();
  StopDesignerCore();
}

// Records, from the first timer tick, whether a wait window was on the screen.
struct TWaitWatch : public TObject {
  // Starts its timer at once, so it must be created right before the call that is being watched.
  TWaitWatch() : Timer(new TTimer(nullptr)) {
    Timer->SetInterval(1);
    Timer->SetOnTimer(TNotifyEvent::Bind<&TWaitWatch::Tick>(this));
  }
  ~TWaitWatch() override { Timer->Free(); }
  // Looks once and switches itself off: what counts is the screen at the first moment messages are
  // let through. Shown stays false unless a visible wait window with the expected text is found
  // then.
  void Tick(TObject*) {
    Timer->SetEnabled(false);
    Ticked = true;
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
      if (auto* f = dynamic_cast<TRTWaitform*>(Screen->CustomForms(i)); f && f->Visible())
        Shown = f->Label1->Caption() == "Waiting for setup system...";
  }
  TTimer* Timer;
  bool Ticked = false, Shown = false;
};

TEST(WaitFormTest, TheBuilderShowsItWhileTheSystemWindowIsSetUp) {
  InitApplication();
  auto* wait = new TRTWaitform(nullptr);
  EXPECT_EQ(wait->Caption(), "Please wait moment...");
  EXPECT_EQ(wait->ClientWidth(), 337);
  EXPECT_EQ(wait->ClientHeight(), 54);
  wait->Free();
  // Runs once with the wait window and once without, each time with a new framix, so that
  // EnsureSystem has to do the whole setup again.
  for (bool showWait : {true, false}) {
    auto* fx = new TFramix(nullptr);
    fx->SetKitActive(true);
    fx->ShowWaitDialog = showWait;
    TWaitWatch watch;
    // The tick is due by the time the builder lets the pending messages through.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fx->EnsureSystem();
    EXPECT_EQ(watch.Shown, showWait) << showWait;
    // Without the wait window the timer has not fired by the time EnsureSystem returns, although
    // it was due: messages are let through only when there is a window to paint.
    EXPECT_EQ(watch.Ticked, showWait) << showWait;
    // The window must not merely be hidden after the setup. The whole list of forms is searched,
    // and none of this class may be left.
    bool gone = true;
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
      if (dynamic_cast<TRTWaitform*>(Screen->CustomForms(i))) gone = false;
    EXPECT_TRUE(gone);
    fx->Free();
  }
}

} // namespace
