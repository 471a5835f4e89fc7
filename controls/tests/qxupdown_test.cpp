// The family's up-down and hot key box: what they publish, attaching an
// associate (and the ones refused), a refused change, the hot key's short cut,
// and the Associate editor's list.
#include "controls/qxupdown.h"

#include <gtest/gtest.h>

#include "controlstest.h"
#include "ui/menus.h"
#include "ui/panel.h"

using namespace qxcontrols;

namespace {

// Stands for the data-aware edit: its class name alone keeps it from being an associate.
class TDBEdit : public TEdit {
  QX_CLASS(TDBEdit, TEdit)
  using TEdit::TEdit;
};
// The refusal case below uses this descendant, whose own class name is not TDBEdit, so the check
// has to look at the ancestors' names too.
class TBoundEdit : public TDBEdit {
  QX_CLASS(TBoundEdit, TDBEdit)
  using TDBEdit::TDBEdit;
};
QX_IMPLEMENT_CLASS(TDBEdit, "DBCtrls")
QX_IMPLEMENT_CLASS(TBoundEdit, "ControlsTest")

TEST(QXUpDown, PublishedListsAndStoredValues) {
  // The whole list is compared, so a property newly published fails here just as a missing one
  // does.
  EXPECT_EQ(controlstest::PublishedNames(TQXUpDown::StaticClass()),
            controlstest::WithBase({"AlignButton", "Associate",   "ArrowKeys",   "Enabled",        "Min",
                                    "Max",         "Increment",   "Orientation", "ParentShowHint", "PopupMenu",
                                    "Position",    "ShowHint",    "TabOrder",    "TabStop",        "Thousands",
                                    "Visible",     "Wrap",        "OnChanging",  "OnClick",        "OnEnter",
                                    "OnExit",      "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
  EXPECT_EQ(controlstest::PublishedNames(TQXHotKey::StaticClass()),
            controlstest::WithBase({"AutoSize", "Enabled", "HotKey", "InvalidKeys", "Modifiers", "ParentShowHint",
                                    "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnEnter", "OnExit",
                                    "OnMouseDown", "OnMouseMove", "OnMouseUp"}));
  auto* form = new TForm(nullptr, 0);
  auto* edit = new TEdit(form);
  // Associate is written to the form text as this name, so the edit needs one before the form is
  // stored.
  edit->SetName("Edit1");
  edit->SetParent(form);
  auto* ud = new TQXUpDown(form);
  ud->SetName("Spin1");
  ud->SetParent(form);
  ud->SetAssociate(edit);
  auto* hk = new TQXHotKey(form);
  hk->SetName("Key1");
  hk->SetParent(form);
  // Width and HotKey are read before anything sets them: these are the values of a new control.
  EXPECT_EQ(hk->Width(), 121);
  EXPECT_EQ(hk->HotKey(), ShortCut('A', TShiftState{ssAlt}));
  const TShortCut ctrlShiftF5 = ShortCut(VK_F5, TShiftState{ssCtrl, ssShift});
  hk->SetHotKey(ctrlShiftF5);
  EXPECT_EQ(hk->HotKey(), ctrlShiftF5);
  const std::string text = controlstest::FormText(form);
  // Plain substring searches. Modifiers still reads [hkAlt] although HotKey is now Ctrl+Shift+F5:
  // setting the one leaves the other alone.
  for (const char* line : {"Associate = Edit1", "Min = 0", "Position = 0", "Wrap = False", "Modifiers = [hkAlt]",
                           "InvalidKeys = [hcNone, hcShift]"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  auto* copy = new TForm(nullptr, 0);
  controlstest::ReadFormText(text, copy);
  auto* ud2 = dynamic_cast<TQXUpDown*>(copy->FindComponent("Spin1"));
  auto* hk2 = dynamic_cast<TQXHotKey*>(copy->FindComponent("Key1"));
  ASSERT_TRUE(ud2 && hk2);
  // The stored name must resolve to the copy's own Edit1; a link to the first form's edit, still
  // alive here, would fail.
  EXPECT_EQ(ud2->Associate(), copy->FindComponent("Edit1"));
  EXPECT_EQ(hk2->HotKey(), ctrlShiftF5);
  copy->Free();
  form->Free();
}

TEST(QXUpDown, AssociatesTakenAndRefused) {
  auto* form = new TForm(nullptr, 0);
  auto make = [&](TWinControl* c, const char* name, TWinControl* parent) {
    c->SetName(name);
    c->SetParent(parent);
    return c;
  };
  auto* edit = static_cast<TEdit*>(make(new TEdit(form), "Edit1", form));
  auto* ud = static_cast<TQXUpDown*>(make(new TQXUpDown(form), "Spin1", form));
  auto* other = static_cast<TQXUpDown*>(make(new TQXUpDown(form), "Spin2", form));
  auto* panel = make(new TPanel(form), "Panel1", form);
  // Owned by the form like the others but parented to the panel, so only the parent sets it apart
  // from Edit1.
  auto* elsewhere = make(new TEdit(form), "Edit2", panel);
  auto* bound = make(new TBoundEdit(form), "DBEdit1", form);

  // Set before attaching, so the "42" in the edit can come only from SetAssociate itself.
  ud->SetPosition(42);
  ud->SetAssociate(edit);
  EXPECT_EQ(ud->Associate(), edit);
  EXPECT_EQ(edit->Text(), "42") << "the associate shows the position";

  // A control already taken by another up-down on the parent.
  try {
    // Here the refusal raises, unlike the silent ones further down, and the message names both the
    // control and its present up-down.
    other->SetAssociate(edit);
    ADD_FAILURE() << "taken twice";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Edit1 is already associated with Spin1"); }
  // The exception must leave no half-made link behind.
  EXPECT_EQ(other->Associate(), nullptr);

  // Another parent, an up-down, a data-aware edit: silently none.
  for (TWinControl* refused : {elsewhere, static_cast<TWinControl*>(ud), bound}) {
    SCOPED_TRACE(refused->Name());
    other->SetAssociate(refused);
    EXPECT_EQ(other->Associate(), nullptr);
  }
  // Shows that the refused edit is not linked behind a nil Associate: a hidden link would replace
  // "kept" with "7".
  bound->SetText("kept");
  other->SetPosition(7);
  EXPECT_EQ(bound->Text(), "kept");

  // OnChanging refusing keeps the position.
  struct Refuser : TObject {
    // Allow is passed by reference; clearing it is how a handler vetoes the step.
    void Changing(TObject*, bool& Allow) { Allow = false; }
  } refuser;
  // The event keeps the address of a local object, so refuser has to live as long as ud can fire
  // it; the form is freed before this scope ends.
  ud->OnChanging = TUDChangingEvent::Bind<&Refuser::Changing>(&refuser);
  ud->Press(btNext);
  EXPECT_EQ(ud->Position(), 42);

  // The inspector's list for Associate: the form's windowed controls but the up-down itself.
  TPropertyEditorPtr prop = CreatePropertyEditor(GetPropInfo(ud, "Associate"), 1, nullptr, ud->ClassType());
  ASSERT_TRUE(dynamic_cast<TQXPEUpDown*>(prop.get()));
  prop->SetPropEntry(0, ud, GetPropInfo(ud, "Associate"));
  std::vector<std::string> names;
  prop->GetValues([&](const std::string& n) { names.push_back(n); });
  // Names come in order of creation, without Spin1 itself. The list is wider than what
  // SetAssociate takes: Edit2 and DBEdit1 are offered although both were refused above.
  EXPECT_EQ(names, (std::vector<std::string>{"Edit1", "Spin2", "Panel1", "Edit2", "DBEdit1"}));
  // Sorting is left to the inspector through this attribute, which is why the names above may
  // arrive unsorted.
  EXPECT_TRUE(prop->GetAttributes().Contains(paSortList));
  form->Free();
}

} // namespace
