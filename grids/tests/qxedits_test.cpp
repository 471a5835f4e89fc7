// The captioned edit: its geometry, the entry rules through real focus moves,
// spin buttons, the record-level checks of its data set, form images, and the
// screen panel's caption settings.
#include "grids/qxedits.h"

#include <gtest/gtest.h>

#include "editsdata.h"
#include "forms/qxscreen.h"
#include "gridstest.h"
#include "grids/qxdbedit.h"
#include "grids/qxlist.h"
#include "host/qxkernel.h"
#include "qx/freeprobe.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/forms.h"
#include "ui/panel.h"

using namespace qxgrids;
using gridstest::Keys;

namespace {

// The numbers follow from the defaults: caption 60 plus gap 5 puts the edit part at 65, and a
// lowered frame of 2 puts the inner edit at 67. Its width is then 180 - 67 - 2 = 111, with 2 left
// for the right side of the frame.
TEST(CaptionedEditGeometry, PartsFollowCaptionSettings) {
  gridstest::RequireEngine();
  auto* form = new TForm(nullptr);
  auto* e = new TQXEdit(form);
  e->SetParent(form);
  EXPECT_EQ(e->Width(), 180);
  EXPECT_EQ(e->Height(), 25);
  EXPECT_EQ(e->CapWidth(), 60);
  EXPECT_EQ(e->CapGap(), 5);
  EXPECT_EQ(e->EditRect().Left, 65);
  // The inner edit sits inside the lowered frame with its line.
  EXPECT_EQ(e->InnerEdit()->Left(), 67);
  EXPECT_EQ(e->InnerEdit()->Width(), 180 - 67 - 2);
  // The caption height is held between 0 and the control's height of 25: -3 becomes 0, 99 becomes
  // 25, and 10 stays as it is.
  for (auto [set, got] : {std::pair{-3, 0}, {99, 25}, {10, 10}}) {
    e->SetCapHeight(set);
    EXPECT_EQ(e->CapHeight(), got) << set;
  }
  // The loop leaves the height at 10. The sums below count on a caption of full height.
  e->SetCapHeight(25);
  // Above: as wide as the edit part was, as high as caption, gap and edit part.
  e->SetCapStyle(csupper);
  // 180 less the 65 taken by caption and gap leaves 115. The edit part then starts at 25 + 5 = 30
  // and the whole control is 55 high.
  EXPECT_EQ(e->Width(), 115);
  EXPECT_EQ(e->Height(), 25 + 5 + 25);
  EXPECT_EQ(e->EditRect().Top, 30);
  EXPECT_EQ(e->EditRect().Width(), 115);
  // Borders change the frame width around the inner edit.
  e->SetCapStyle(csLeft);
  // The inset is measured from the current edit rectangle, so the check holds for each border
  // without assuming where the edit part starts.
  for (auto [border, inset] : {std::pair{bdLowered, 2}, {bdRaised, 2}, {bdFrame, 1}, {bdNormal, 0}}) {
    e->SetBorder(border);
    EXPECT_EQ(e->InnerEdit()->Left(), e->EditRect().Left + inset);
  }
  form->Free();
}

// Three edits stand 30 apart with tab order 0 to 2, so a move forward or back has one expected
// target. The form owns them and the vector only holds plain pointers, which must not be used once
// the form is gone.
class CaptionedEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gridstest::RequireEngine();
    items = std::make_unique<gridstest::TItemsTable>();
    items->Form->SetBounds(0, 0, 400, 200);
    for (int i = 0; i < 3; ++i) {
      auto* e = new TQXEdit(items->Form);
      e->SetName("Edit" + std::to_string(i + 1));
      e->SetParent(items->Form);
      e->SetTop(10 + 30 * i);
      e->SetTabOrder(i);
      edits.push_back(e);
    }
    // Focus moves need a shown form, and its pending messages are handled before a test starts
    // moving the focus.
    items->Form->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The keyboard state outlives a test, so keys or shifts left from one would otherwise reach
    // the next.
    SetCurrentKeyboardState({});
    items.reset();
  }
  // The focus is looked for on the inner edits, since they take it rather than the captioned edit
  // around them. Null means that none of the three has it.
  TQXEdit* FocusedEdit() {
    for (TQXEdit* e : edits)
      if (e->InnerEdit()->Focused()) return e;
    return nullptr;
  }
  // Messages are processed after the move so that anything the entry or exit has posted is
  // finished before the caller checks the result.
  void Focus(TQXEdit* e) {
    e->InnerEdit()->SetFocus();
    Application->ProcessMessages();
  }
  std::unique_ptr<gridstest::TItemsTable> items;
  std::vector<TQXEdit*> edits;
};

// With When false on the middle edit, Tab from the first must land on the third, and Shift+Tab
// from the third must land on the first. A skip that always went forward would fail the second
// half.
TEST_F(CaptionedEditTest, WhenSkipsAFieldInTheDirectionOfTheMove) {
  edits[1]->When()->SetSource(".F.");
  Focus(edits[0]);
  ASSERT_EQ(FocusedEdit(), edits[0]);
  Keys(edits[0]->InnerEdit(), "{Tab}");
  Application->ProcessMessages();
  EXPECT_EQ(FocusedEdit(), edits[2]);
  EXPECT_TRUE(edits[1]->WhenSkipped());
  Keys(edits[2]->InnerEdit(), "{S-Tab}");
  Application->ProcessMessages();
  EXPECT_EQ(FocusedEdit(), edits[0]);
  // Up moves to the control before the owning edit.
  edits[1]->When()->SetSource("");
  // With its When emptied the middle edit can be entered again, so Up from the third must stop
  // there and not go on to the first.
  Focus(edits[2]);
  Keys(edits[2]->InnerEdit(), "{Up}");
  Application->ProcessMessages();
  EXPECT_EQ(FocusedEdit(), edits[1]);
}

// A numeric field holding 0 counts as empty and takes the default 7, while 5 is kept. Each round
// first posts its starting quantity, so the second does not see the 7 stored by the first.
TEST_F(CaptionedEditTest, DefaultFillsOnlyAnEmptyFieldOnEntry) {
  for (auto [qty, shown] : {std::pair{0, "7"}, {5, "5"}}) {
    SCOPED_TRACE(qty);
    items->Table->Edit();
    items->Table->FieldByName("QTY")->SetAsInteger(qty);
    items->Table->Post();
    edits[0]->SetDataSet(items->Table);
    edits[0]->SetDataField("QTY");
    edits[0]->Default()->SetSource("7");
    // The focus is put elsewhere first, so that the next move is a real entry into the bound edit,
    // which is when the default is filled in.
    Focus(edits[1]);
    Focus(edits[0]);
    EXPECT_EQ(edits[0]->InnerEdit()->Value(), shown);
    Focus(edits[1]);
    // Posting depends on the state because a round in which nothing was filled in may leave the
    // table browsing, with nothing to post.
    if (items->Table->State() == dsEdit) items->Table->Post();
    EXPECT_EQ(items->Table->FieldByName("QTY")->AsString(), shown);
  }
}

TEST_F(CaptionedEditTest, ValidChecksTheTypedValueBeforeThePost) {
  items->Table->SetValid(true);
  TQXEdit* e = edits[0];
  e->SetDataSet(items->Table);
  e->SetDataField("DAY");
  e->SetPict("@D");
  e->Valid()->SetSource("DTOS(DAY) == '20261225'");
  // The compact stamp typed is in the field before Valid runs: the post passes.
  Focus(e);
  // The six digits are read as month 12, day 25 and year 26, which DTOS turns into 20261225. Were
  // the field still to hold its old date when Valid runs, the post would throw.
  Keys(e->InnerEdit(), "122526");
  items->Table->Post();
  EXPECT_EQ(items->Table->State(), dsBrowse);
  // A failing Valid abandons the post: the stored record keeps its date.
  Focus(edits[1]);
  Focus(e);
  Keys(e->InnerEdit(), "010126");
  // The refused post raises EAbort and leaves the table in edit state with the typed 1 January
  // still pending. Cancel has to drop that before the field shows the stored date again.
  EXPECT_THROW(items->Table->Post(), EAbort);
  EXPECT_EQ(items->Table->State(), dsEdit);
  items->Table->Cancel();
  EXPECT_EQ(DateToStr(items->Table->FieldByName("DAY")->AsDateTime()), DateToStr(EncodeDate(2026, 12, 25)));
}

// Only the return character is counted, so other characters reaching the handler do not disturb
// the result.
struct TReturnPresses : TObject {
  int Count = 0;
  void Press(TObject*, char& Key) { Count += Key == '\r'; }
};

// Return in a captioned edit reaches its key press once (a program takes the entry there), whether
// or not a character follows the taken key, and the focus moves on.
TEST_F(CaptionedEditTest, ReturnReachesTheKeyPressOnceAndMovesOn) {
  for (const bool CharFollows : {false, true}) {
    SCOPED_TRACE(CharFollows ? "a character after the key" : "the key alone, as the display brings it");
    TReturnPresses Presses;
    edits[0]->OnKeyPress = TKeyPressEvent::Bind<&TReturnPresses::Press>(&Presses);
    Focus(edits[0]);
    TQXDBEdit* inner = edits[0]->InnerEdit();
    // The key down alone must already bring the press. When the character message follows, it must
    // not bring a second one, so the count is 1 in both rounds.
    inner->Perform(WM_KEYDOWN, VK_RETURN, 0);
    if (CharFollows) inner->Perform(WM_CHAR, VK_RETURN, 0);
    Application->ProcessMessages();
    EXPECT_EQ(Presses.Count, 1);
    EXPECT_EQ(FocusedEdit(), edits[1]);
    // The counter lives only for this round, so the event is unbound before it goes out of scope.
    edits[0]->OnKeyPress = nullptr;
  }
}

// The text is stepped by hand through the edges: 99 goes up to 100 and stops there, then a step of
// 30 down gives 70.
TEST_F(CaptionedEditTest, SpinButtonsStepWithinTheirRange) {
  TQXEdit* e = edits[0];
  e->SetSpinButton(true);
  EXPECT_EQ(e->GetText(), "0");
  ASSERT_NE(e->UpButton(), nullptr);
  EXPECT_LT(e->InnerEdit()->Width(), 180 - 67 - 2); // the buttons take their room
  // The expression's result type serves as the trace that it ran: a number sets it to 'N'. It is
  // set back to 0 before the refused step, so a run there would show.
  e->UpBtnFun()->SetSource("1");
  e->SetText("99");
  e->SpinStep(true);
  EXPECT_EQ(e->GetText(), "100");
  EXPECT_EQ(e->UpBtnFun()->ResultType, 'N');
  e->UpBtnFun()->ResultType = 0;
  e->SpinStep(true); // beyond SpinMax: nothing changes, UpBtnFun does not run
  EXPECT_EQ(e->GetText(), "100");
  EXPECT_EQ(e->UpBtnFun()->ResultType, 0);
  e->SetSpinValue(30);
  e->SpinStep(false);
  EXPECT_EQ(e->GetText(), "70");
  // A bound field that is no number refuses them.
  TQXEdit* named = edits[1];
  named->SetDataSet(items->Table);
  named->SetDataField("NAME");
  // The exception is caught by hand because its message is checked too. After the refusal the spin
  // button setting must still read false.
  try {
    named->SetSpinButton(true);
    FAIL() << "no error";
  } catch (const EQxEditError& x) { EXPECT_EQ(x.Message, "Because of Mask, validate not pass."); }
  EXPECT_FALSE(named->SpinButton());
}

// Clearing the data set must leave the expression alone, and an edit showing an expression takes
// no focus and is no tab stop.
TEST_F(CaptionedEditTest, AssigningNoDataSetKeepsTheExpression) {
  TQXEdit* e = edits[0];
  e->Exp()->SetSource("1+1");
  e->SetDataSet(nullptr);
  EXPECT_EQ(e->Exp()->GetSource(), "1+1");
  EXPECT_FALSE(e->CanFocus());
  EXPECT_FALSE(e->TabStopValue());
}

TEST(CaptionedEditImage, StreamsWithItsFormAndTakesPanelCaptions) {
  gridstest::RequireEngine();
  const char* text = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  object Panel1: TQXScreenPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    CaptionWidth = 80
    CaptionGap = 9
    object Edit1: TQXEdit
      Left = 10
      Top = 10
      Width = 200
      Height = 25
      Caption = 'Name'
      Pict = '!!!'
      When.Source = '.T.'
      Warning = 'No'
      SpinMax = 50
      CapStyle = csupper
      Border = bdFrame
    end
  end
end
)";
  auto* form = new TForm(nullptr);
  TStringStream in(qx::rtl::ObjectTextToBinary(text));
  ReadComponentRes(&in, form);
  auto* e = dynamic_cast<TQXEdit*>(form->FindComponent("Edit1"));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Caption(), "Name");
  EXPECT_EQ(e->Pict(), "!!!");
  // Pict is handed on to the inner edit as its mask, so the value read from the form must arrive
  // there as well.
  EXPECT_EQ(e->InnerEdit()->EditMask(), "!!!");
  EXPECT_EQ(e->When()->GetSource(), ".T.");
  EXPECT_EQ(e->Warning(), "No");
  EXPECT_EQ(e->SpinMax(), 50);
  EXPECT_EQ(e->CapStyle(), csupper);
  EXPECT_EQ(e->Border(), bdFrame);
  // The panel arranged it with its caption settings.
  auto* panel = dynamic_cast<qxforms::TQXScreenPanel*>(form->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  panel->ReArrange();
  // The edit's own defaults are 60 and 5, so 80 and 9 can only have come from the panel.
  EXPECT_EQ(e->CapWidth(), 80);
  EXPECT_EQ(e->CapGap(), 9);
  // Written again, it keeps what was set and leaves out empty expressions.
  TStringStream out("");
  WriteComponentToStream(&out, form);
  std::string written = qx::rtl::ObjectBinaryToText(out.DataString());
  EXPECT_NE(written.find("Pict = '!!!'"), std::string::npos) << written;
  // The search covers the whole written text, so it works only as long as nothing else in this
  // form has a name or value containing that word.
  EXPECT_EQ(written.find("Valid"), std::string::npos) << written;
  form->Free();
}

// The data-entry controls call the user's events in the middle of their own
// key and mouse handling; a handler that frees the control, its parent or its
// form ends the handling there (nothing of the freed control is touched).
struct TFreeingHandlers : TObject {
  // Set anew in each round before any message is sent; all the handlers free whatever it points
  // to, whichever event they are bound to.
  TObject* target = nullptr;
  void Notify(TObject*) { target->Free(); }
  void Key(TObject*, uint16_t&, TShiftState) { target->Free(); }
  void KeyPress(TObject*, char&) { target->Free(); }
  void Mouse(TObject*, TMouseButton, TShiftState, int, int) { target->Free(); }
};

// Six events times three victims give eighteen rounds, each with a new form, since the round
// before has destroyed its own.
TEST(ControlLifetime, EntryControlHandlersFreeControlParentOrForm) {
  gridstest::RequireEngine();
  enum class TKind { MaskedKeyDown, MaskedKeyPress, MaskedClick, CaptionedMouseDown, CaptionedMouseUp, ListKeyPress };
  // Indexed by the enum's value, so the order here must follow the order of TKind.
  static const char* const names[] = {"masked edit key down",      "masked edit key press",   "masked edit click",
                                      "captioned edit mouse down", "captioned edit mouse up", "list key press"};
  TFreeingHandlers handlers;
  for (int victim = 0; victim < 3; ++victim)
    for (TKind kind : {TKind::MaskedKeyDown, TKind::MaskedKeyPress, TKind::MaskedClick, TKind::CaptionedMouseDown,
                       TKind::CaptionedMouseUp, TKind::ListKeyPress}) {
      SCOPED_TRACE(std::string(names[int(kind)]) + " frees the " +
                   (victim == 0   ? "control"
                    : victim == 1 ? "panel"
                                  : "form"));
      auto* form = new qx::test::TFreeProbe<TForm>(nullptr);
      form->SetBounds(10, 10, 400, 300);
      auto* panel = new qx::test::TFreeProbe<TPanel>(form);
      // The form owns both panel and control, but the control's parent is the panel. Freeing the
      // panel therefore takes the control with it, and freeing the form takes all three.
      panel->SetParent(form);
      panel->SetBounds(5, 5, 380, 280);
      TWinControl* control = nullptr;
      switch (kind) {
        case TKind::MaskedKeyDown:
        case TKind::MaskedKeyPress:
        case TKind::MaskedClick: {
          auto* e = new qx::test::TFreeProbe<TQXDBEdit>(form);
          e->SetEditMask("99/99/9999;1;_");
          if (kind == TKind::MaskedKeyDown) e->OnKeyDown = TKeyEvent::Bind<&TFreeingHandlers::Key>(&handlers);
          if (kind == TKind::MaskedKeyPress)
            e->OnKeyPress = TKeyPressEvent::Bind<&TFreeingHandlers::KeyPress>(&handlers);
          if (kind == TKind::MaskedClick) e->OnClick = TNotifyEvent::Bind<&TFreeingHandlers::Notify>(&handlers);
          control = e;
          break;
        }
        case TKind::CaptionedMouseDown:
        case TKind::CaptionedMouseUp: {
          auto* e = new qx::test::TFreeProbe<TQXEdit>(form);
          if (kind == TKind::CaptionedMouseDown)
            e->OnMouseDown = TMouseEvent::Bind<&TFreeingHandlers::Mouse>(&handlers);
          else
            e->OnMouseUp = TMouseEvent::Bind<&TFreeingHandlers::Mouse>(&handlers);
          control = e;
          break;
        }
        case TKind::ListKeyPress: {
          auto* l = new qx::test::TFreeProbe<TQXList>(form);
          l->OnKeyPress = TKeyPressEvent::Bind<&TFreeingHandlers::KeyPress>(&handlers);
          control = l;
          break;
        }
      }
      control->SetParent(panel);
      control->SetBounds(5, 5, 200, 25);
      // Chosen only after the control exists and has its parent, since the pointer may be to the
      // control itself.
      handlers.target = victim == 0   ? static_cast<TObject*>(control)
                        : victim == 1 ? static_cast<TObject*>(panel)
                                      : static_cast<TObject*>(form);
      form->Show();
      const LPARAM at = MAKELPARAM(3, 5); // on the captioned edit's caption
      switch (kind) {
        case TKind::MaskedKeyDown: control->Perform(WM_KEYDOWN, VK_RIGHT, 0); break;
        case TKind::MaskedKeyPress:
        case TKind::ListKeyPress: control->Perform(WM_CHAR, '1', 0); break;
        case TKind::CaptionedMouseDown: control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at); break;
        // A click and a mouse up both need the button pressed first. In these two cases no handler
        // is bound to the press, so the freeing happens during the later step.
        case TKind::MaskedClick:
        case TKind::CaptionedMouseUp:
          control->Perform(WM_LBUTTONDOWN, MK_LBUTTON, at);
          control->Perform(WM_LBUTTONUP, 0, at);
          break;
      }
      // The freed objects nest: the control alone counts 1, the panel with its control 2, and the
      // form with both 3.
      EXPECT_EQ(qx::test::FreedProbes(), victim + 1);
      // With victim 2 the handler has already freed the form, and a second Free would hit a dead
      // object.
      if (victim < 2) form->Free();
      Application->ProcessMessages();
      // Released last, after messages still waiting have been handled, and in each round, because
      // the count above must start from zero.
      qx::test::ReleaseFreedProbes();
    }
}

} // namespace
