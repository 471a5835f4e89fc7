// The automation object against a server on a private session bus: activation
// and its refusals, calls, reads and writes by name, objects returned by calls
// as children, BeforeDestroy and the owning form's closing, a stored object,
// the name dialog and its two editors.
#include <gtest/gtest.h>

#include "controls/qxoleobj.h"
#include "controlstest.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "host/marshal.h"
#include "host/qxmethods.h"
#include "qx/sessionbus.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"

using namespace qxcontrols;
using controlstest::TWhileModal;
using qxdispatch::EOleException;

namespace {

std::string ServiceScript() { return std::string(QX_SOURCE_DIR) + "/platform/dispatch/tests/automation_service.py"; }

// Talks to the server without going through TQXOleObject, so a test can compare what the object
// reports with what the server really holds. The reply comes back as printed text.
std::string Gdbus(const std::string& Args) { return qx::test::GdbusCall("org.qxtest.Sheet", Args); }

// Uses the standard D-Bus property interface. The reply is a tuple holding one variant, hence
// texts such as "(<'Book1'>,)" for a string and "(<3.0>,)" for a floating-point value.
std::string GetProperty(const std::string& Name) {
  return Gdbus("-o /org/qxtest/Sheet -m org.freedesktop.DBus.Properties.Get org.qxtest.Sheet " + Name);
}

// Turns an outcome into a text to compare: the message of the exception, or "(none)" when F
// returned normally. Only exceptions derived from Exception are caught; others pass through to the
// test framework.
std::string Failure(const std::function<void()>& F) {
  try {
    F();
  } catch (const Exception& E) { return E.Message; }
  return "(none)";
}

// Gives each test its own bus, server and form, so names, property values and the server's call
// log start fresh. The bus is a member, so it goes away after TearDown, when the form and its
// automation objects have already been freed.
class OleObjectTest : public testing::Test {
 protected:
  void SetUp() override {
    // A failure here skips the test body but not TearDown, which is why TearDown asks whether Form
    // was made.
    ASSERT_FALSE(Bus.Address().empty()) << Bus.Log();
    InitApplication();
    Form = NewObject<qxforms::TQXForm>(nullptr);
    Form->SetStoreName("Ole");
  }
  void TearDown() override {
    if (Form) Form->Free();
    formstest::Host().Sources.clear();
    formstest::Host().Printed.clear();
  }
  // The object belongs to Form, which frees it in TearDown. It always gets the name OLE1, so a
  // test calls this at most once. An empty Name leaves the object without a server to activate.
  TQXOleObject* NewOle(const std::string& Name = "org.qxtest.Sheet") {
    auto* o = new TQXOleObject(Form);
    o->SetName("OLE1");
    o->SetOLEName(Name);
    return o;
  }
  qx::test::PrivateSessionBus Bus{ServiceScript(), qx::test::TreePath("qxtest-bus/session.conf")};
  qxforms::TQXForm* Form = nullptr;
};

TEST_F(OleObjectTest, ActivationNeedsANameThatNamesAnObject) {
  TQXOleObject* ole = NewOle("");
  EXPECT_EQ(Failure([&] { ole->SetActive(true); }), "No OLE Name!");
  EXPECT_FALSE(ole->Active());
  // Three ways to miss: a service the bus does not know, a known service with a path where no
  // object lives, and a text that is no bus name. They give the same message and leave neither the
  // active state nor an object behind.
  for (const char* bad : {"org.qxtest.Missing", "org.qxtest.Sheet:/org/qxtest/Nowhere", "not a name"}) {
    ole->SetOLEName(bad);
    EXPECT_EQ(Failure([&] { ole->SetActive(true); }), "Incorrect OLEName!") << bad;
    EXPECT_FALSE(ole->Active());
    EXPECT_FALSE(ole->Dispatch());
  }
  ole->SetOLEName("org.qxtest.Sheet");
  ole->SetActive(true);
  EXPECT_TRUE(ole->Active());
  // Kept to compare identity: the next write must leave this very object in place, not connect to
  // an equal one.
  const auto held = ole->Dispatch();
  // The same name in other letters or with blanks keeps the object; another lets it go.
  ole->SetOLEName("  ORG.QXTEST.SHEET ");
  EXPECT_TRUE(ole->Active());
  EXPECT_EQ(ole->Dispatch(), held);
  // The stored text keeps its first spelling; a name that differs only in case and outer blanks
  // does not replace it.
  EXPECT_EQ(ole->OLEName(), "org.qxtest.Sheet");
  // This spells out service, path and interface. It names the same service, but the text differs,
  // so the object is let go and must be activated again.
  ole->SetOLEName("org.qxtest.Sheet:/org/qxtest/Sheet:org.qxtest.Sheet");
  EXPECT_FALSE(ole->Active());
  EXPECT_FALSE(ole->Dispatch());
}

TEST_F(OleObjectTest, CallsReadsAndWritesReachTheServer) {
  TQXOleObject* ole = NewOle();
  // Inactive: reads give nothing, writes do nothing, calls are refused.
  EXPECT_TRUE(ole->GetPropertyByName("Caption").IsEmpty());
  ole->SetPropertyByName("Caption", Variant("Lost"));
  // Seeded with 7 so that an empty result shows the refused call cleared it.
  Variant result = 7;
  EXPECT_EQ(Failure([&] {
              ole->CallFunction("Add", 1, result, VarArrayOf({1.0, 2.0}), false);
            }),
            "OLEObject Not Active!");
  EXPECT_TRUE(result.IsEmpty());
  EXPECT_EQ(Failure([&] { ole->CallMethod("Note", 1, Variant("x"), false); }), "OLEObject Not Active!");

  ole->SetActive(true);
  // Still the server's first value: the write of "Lost" made while inactive was dropped, not kept
  // for later.
  EXPECT_EQ(GetProperty("Caption"), "(<'Book1'>,)");
  ole->CallFunction("Add", 1, result, VarArrayOf({2.0, 3.0}), false);
  EXPECT_EQ(result.AsInteger(), 5);
  ole->CallFunction("concat", 1, result, VarArrayOf({"ab", "cd"}), false);
  EXPECT_EQ(result.AsString(), "abcd");
  // Test mode answers whether the name is known and calls nothing.
  ole->CallFunction("Note", 1, result, Variant("never"), true);
  EXPECT_TRUE(result.AsBoolean());
  ole->CallFunction("Nothing", 1, result, Variant(), true);
  EXPECT_FALSE(result.AsBoolean());
  result = 7;
  EXPECT_EQ(Failure([&] { ole->CallFunction("Nothing", 1, result, Variant(), false); }), "Function Found Failure!");
  EXPECT_TRUE(result.IsEmpty());
  ole->CallMethod("Note", 1, Variant("once"), false);
  // The server's own log shows what reached it. Note(x), sent while inactive, and Note(never),
  // sent in test mode, are both missing.
  EXPECT_EQ(Gdbus("-o /org/qxtest/Sheet -m org.qxtest.Sheet.Calls"), "('Add(2,3);Note(once)',)");
  // The server's failure comes back as its exception.
  result = 7;
  // Caught by hand to check two fields: Message carries the server's text and Source the D-Bus
  // error name.
  try {
    ole->CallFunction("Fail", 1, result, Variant(), false);
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message, "refused on purpose");
    EXPECT_EQ(e.Source, "org.qxtest.Error.Refused");
  }
  EXPECT_TRUE(result.IsEmpty());

  EXPECT_EQ(ole->GetPropertyByName("Caption").AsString(), "Book1");
  ole->SetPropertyByName("Caption", Variant::FromOleStr("Totals"));
  EXPECT_EQ(GetProperty("Caption"), "(<'Totals'>,)");
  // An integer is written to a floating-point property; the value is converted on the way and the
  // server holds 3.0.
  ole->SetPropertyByName("Ratio", Variant(3));
  EXPECT_EQ(GetProperty("Ratio"), "(<3.0>,)");
  // Once active, a failing read or write raises, unlike the silent empty answer given while
  // inactive.
  EXPECT_THROW(ole->GetPropertyByName("NoSuchProperty"), EOleException);
  EXPECT_THROW(ole->SetPropertyByName("Count", Variant(4)), EOleException);
}

TEST_F(OleObjectTest, ReturnedObjectsAreChildrenThatOutliveDeactivation) {
  TQXOleObject* ole = NewOle();
  ole->SetActive(true);
  Variant page;
  ole->CallFunction("OpenPage", 1, page, Variant("Notes"), false);
  // Replaces the raw object in the variant by a reference to a new TQXOleObject and answers true.
  // With a plain value it answers false and changes nothing.
  ASSERT_TRUE(ole->WrapDispatchResult(page));
  // The reference travels as an integer holding the object's address. ReferencedObject turns it
  // back into an object, and the cast checks its class.
  auto* child =
      dynamic_cast<TQXOleObject*>(qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(page.AsInt64()))));
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->IsChild());
  EXPECT_EQ(child->Owner(), ole);
  // A child has no activation of its own, yet its calls below work: it holds the object it was
  // made for.
  EXPECT_FALSE(child->Active());
  Variant n;
  child->CallFunction("Write", 1, n, Variant("first"), false);
  EXPECT_EQ(n.AsInteger(), 1);
  EXPECT_EQ(child->GetPropertyByName("Title").AsString(), "Notes");
  // A plain value is left alone.
  Variant plain = 12;
  EXPECT_FALSE(ole->WrapDispatchResult(plain));
  EXPECT_EQ(plain.AsInteger(), 12);

  // The child's reference written to the server goes as the object; another object is refused.
  Variant ref = page;
  TQXOleObject::UnwrapObjectValue(ref);
  EXPECT_EQ(ref.VarType(), varDispatch);
  Variant title;
  ole->CallFunction("PageTitle", 1, title, ref, false);
  EXPECT_EQ(title.AsString(), "Notes");
  // A form can be referenced in the same way but has no automation object to pass on, so
  // unwrapping raises.
  Variant formRef = qxhost::ObjectVariant(Form);
  EXPECT_EQ(Failure([&] { TQXOleObject::UnwrapObjectValue(formRef); }), "Assign value not support!");
  Variant number = 5;
  TQXOleObject::UnwrapObjectValue(number);
  EXPECT_EQ(number.AsInteger(), 5);

  ole->SetActive(false);
  child->CallFunction("Write", 1, n, Variant("second"), false);
  EXPECT_EQ(n.AsInteger(), 2) << "the child works on after its parent let its object go";
  EXPECT_EQ(Gdbus("-o /org/qxtest/Sheet/page1 -m org.qxtest.Page.Read"), "('first|second',)");
  ole->Free();
  // page still holds the old address. The lookup answers null for an object that is gone, so the
  // reference can be tested after the parent was freed.
  EXPECT_EQ(qxhost::ReferencedObject(reinterpret_cast<const void*>(intptr_t(page.AsInt64()))), nullptr)
      << "freed with its parent";
}

TEST_F(OleObjectTest, AStoredObjectActivatesWhenTheFormIsRead) {
  // Active stands before OLEName on purpose: applied at once it would fail with "No OLE Name!", so
  // it has to wait until the name is read. OLE2 names a missing service to show that its failure
  // does not stop the reading.
  const std::string text =
      "object Ole: TQXForm\n"
      "  object OLE1: TQXOleObject\n"
      "    Active = True\n"
      "    OLEName = 'org.qxtest.Sheet'\n"
      "    BeforeDestroy.Source = 'Note(''bye'')'\n"
      "  end\n"
      "  object OLE2: TQXOleObject\n"
      "    Active = True\n"
      "    OLEName = 'org.qxtest.Nowhere'\n"
      "  end\n"
      "end\n";
  auto handled = std::make_unique<controlstest::THandledExceptions>();
  controlstest::ReadFormText(text, Form);
  // Copied first, because the reset destroys the recorder that holds the messages.
  const std::vector<std::string> messages = handled->Messages();
  handled.reset();
  auto* ole = dynamic_cast<TQXOleObject*>(Form->FindComponent("OLE1"));
  auto* bad = dynamic_cast<TQXOleObject*>(Form->FindComponent("OLE2"));
  ASSERT_TRUE(ole && bad);
  EXPECT_TRUE(ole->Active()) << "Active applied after the name was read";
  EXPECT_FALSE(bad->Active());
  EXPECT_EQ(messages, (std::vector<std::string>{"Incorrect OLEName!"}));
  EXPECT_EQ(ole->BeforeDestroy()->GetSource(), "Note('bye')");
  const std::string written = controlstest::FormText(Form);
  EXPECT_NE(written.find("OLEName = 'org.qxtest.Sheet'"), std::string::npos) << written;
  EXPECT_NE(written.find("Active = True"), std::string::npos) << written;
  // Quotes inside a string are written as #39, while the text read in had them doubled; both forms
  // stand for Note('bye').
  EXPECT_NE(written.find("BeforeDestroy.Source = 'Note('#39'bye'#39')'"), std::string::npos) << written;
  // Emptied so that freeing the form in TearDown has no text to run; this test supplies no source
  // for Note.
  ole->BeforeDestroy()->SetSource("");
}

TEST_F(OleObjectTest, TheNameDialogListsTheBusNamesSorted) {
  // Built but never shown: the list and the layout are ready after construction. Application owns
  // it, so the test frees it itself.
  auto* dialog = new TQXOleNameForm(Application);
  EXPECT_EQ(dialog->Caption(), "Please select an OleName");
  EXPECT_EQ(dialog->BitBtn1->Caption(), "Ok");
  EXPECT_EQ(dialog->BitBtn2->Caption(), "Cancel");
  TStrings* items = dialog->ListBox1->Items();
  // Exactly three, so the bus's own org.freedesktop.DBus and the unique connection names that
  // start with a colon are left out.
  ASSERT_EQ(items->Count(), 3);
  EXPECT_EQ(items->Strings(0), "org.qxtest.Another");
  EXPECT_EQ(items->Strings(1), "org.qxtest.Sheet");
  EXPECT_EQ(items->Strings(2), "org.qxtest.Started") << "a service the bus can start";
  // The list centred; the buttons one size, 15 below it, spread; the client 15 below them.
  const int w = dialog->ClientWidth();
  // Equal margins left and right: a client 300 wide with a list 200 wide puts Left at 50, and 300
  // - 50 - 200 is 50 again.
  EXPECT_EQ(dialog->ListBox1->Left(), w - dialog->ListBox1->Left() - dialog->ListBox1->Width());
  EXPECT_EQ(dialog->BitBtn1->Width(), dialog->BitBtn2->Width());
  EXPECT_EQ(dialog->BitBtn1->Top(), dialog->ListBox1->Top() + dialog->ListBox1->Height() + 15);
  EXPECT_LT(dialog->BitBtn1->Left() + dialog->BitBtn1->Width(), dialog->BitBtn2->Left());
  EXPECT_EQ(dialog->ClientHeight(), dialog->BitBtn1->Top() + dialog->BitBtn1->Height() + 15);
  EXPECT_EQ(dialog->OleName(), "");
  dialog->ListBox1->SetItemIndex(1);
  // The test sets the index in code and then calls the click handler itself, as a user's click
  // would, before reading OleName.
  dialog->ListBox1->OnClick(dialog->ListBox1);
  EXPECT_EQ(dialog->OleName(), "org.qxtest.Sheet");
  dialog->Free();
}

TEST_F(OleObjectTest, TheEditorsSetTheChosenName) {
  TQXOleObject* ole = NewOle("");
  // The component editor: a double click on a name closes the dialog with it.
  TWhileModal pick([] {
    auto* d = dynamic_cast<TQXOleNameForm*>(Screen->ActiveCustomForm());
    ASSERT_TRUE(d);
    d->ListBox1->SetItemIndex(0);
    d->ListBox1->DblClick();
  });
  TQXOleObjEditor(ole, nullptr).Edit();
  EXPECT_EQ(ole->OLEName(), "org.qxtest.Another");
  // Cancelled: the name stays.
  TWhileModal cancel([] {
    auto* d = dynamic_cast<TQXOleNameForm*>(Screen->ActiveCustomForm());
    ASSERT_TRUE(d);
    d->ListBox1->SetItemIndex(1);
    d->ListBox1->OnClick(d->ListBox1);
    d->SetModalResult(mrCancel);
  });
  TQXOleObjEditor(ole, nullptr).Edit();
  EXPECT_EQ(ole->OLEName(), "org.qxtest.Another");
  // The property editor: OK after a click.
  std::unique_ptr<TPropertyEditor> editor;
  // Only string properties are asked for. The wanted editor is moved out of the callback, since
  // each one is handed over as an owning pointer.
  GetComponentProperties({ole}, TTypeKinds{tkLString}, [&](TPropertyEditorPtr P) {
    if (P->GetName() == "OLEName") editor = std::move(P);
  });
  ASSERT_TRUE(editor);
  EXPECT_TRUE(dynamic_cast<TQXOleNameEditor*>(editor.get())) << "registered for OleName";
  EXPECT_EQ(editor->GetAttributes(), (TPropertyAttributes{paDialog, paSortList, paRevertable}));
  TWhileModal ok([] {
    auto* d = dynamic_cast<TQXOleNameForm*>(Screen->ActiveCustomForm());
    ASSERT_TRUE(d);
    d->ListBox1->SetItemIndex(1);
    d->ListBox1->OnClick(d->ListBox1);
    d->SetModalResult(mrOk);
  });
  editor->Edit();
  EXPECT_EQ(ole->OLEName(), "org.qxtest.Sheet");
}

} // namespace
