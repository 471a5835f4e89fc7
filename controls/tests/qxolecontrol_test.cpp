// The ActiveX control host: a stored control's identifier and state written
// back unchanged, the run-time identifier refused with "Unknown GUID", the
// event bindings cleared, the language's calls answering "OLEObject Not Active!".
#include <gtest/gtest.h>

#include "controls/qxolecontrol.h"
#include "controlstest.h"
#include "formstest.h"
#include "forms/qxforms.h"
#include "host/qxevents.h"
#include "rtl/sysutils.h"

using namespace qxcontrols;

namespace {

// The name Grid1 and these values are what the other tests look up. ControlData is binary, written
// as hex between braces: its 24 digits stand for 12 bytes, the first of them zero.
const char* const kForm =
    "object Ole: TQXForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 300\n"
    "  Height = 200\n"
    "  object Grid1: TQXOleControl\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 200\n"
    "    Height = 120\n"
    "    CLSID = '{0ECD9B64-23AA-11D0-B351-00A0C9055D8E}'\n"
    "    Configuration = 'Customize'\n"
    "    ControlData = {\n"
    "      00A0C9055D8E0102030405FF}\n"
    "  end\n"
    "end\n";

// Checks the published names and the size a host has before any form text is read into it.
TEST(OleControlTest, PublishesTheGenericAndStandardEvents) {
  // binary_search needs a sorted list, so these checks hold only while PublishedNames returns its
  // names in ascending order.
  const auto names = controlstest::PublishedNames(TQXOleControl::StaticClass());
  // "%.2d" pads to two digits, so the twenty names run from VOCEvent00 to VOCEvent19.
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), Format("VOCEvent%.2d", {i}))) << i;
  for (const char* e : {"OnClick", "OnDblClick", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove",
                        "OnMouseUp", "CLSID", "Configuration"})
    EXPECT_TRUE(std::binary_search(names.begin(), names.end(), std::string(e))) << e;
  auto* form = new TForm(nullptr, 0);
  // The form owns the host, so freeing the form at the end frees both.
  auto* host = new TQXOleControl(form);
  EXPECT_EQ(host->Configuration(), "Customize");
  EXPECT_EQ(host->Width(), 100);
  EXPECT_EQ(host->Height(), 50);
  form->Free();
}

TEST(OleControlTest, AStoredControlIsWrittenBackUnchanged) {
  InitApplication();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  controlstest::ReadFormText(kForm, form);
  auto* host = dynamic_cast<TQXOleControl*>(form->FindComponent("Grid1"));
  ASSERT_TRUE(host);
  EXPECT_EQ(host->CLSID(), "{0ECD9B64-23AA-11D0-B351-00A0C9055D8E}");
  // The length 12 is passed because the data starts with a zero byte; without it the string would
  // end there and be empty.
  EXPECT_EQ(host->ControlData(), std::string("\x00\xA0\xC9\x05\x5D\x8E\x01\x02\x03\x04\x05\xFF", 12));
  const std::string text = controlstest::FormText(form);
  EXPECT_NE(text.find("CLSID = '{0ECD9B64-23AA-11D0-B351-00A0C9055D8E}'"), std::string::npos) << text;
  EXPECT_NE(text.find("00A0C9055D8E0102030405FF"), std::string::npos) << text;
  EXPECT_NE(text.find("Width = 200"), std::string::npos);
  form->Free();
}

TEST(OleControlTest, AnIdentifierSetAtRunTimeIsRefused) {
  // SetCLSID does not throw to its caller here: the refusal is read from this recorder, which must
  // exist before the call. The exact one-element list also shows that reading the stored control
  // reported nothing.
  auto handled = std::make_unique<controlstest::THandledExceptions>();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  controlstest::ReadFormText(kForm, form);
  auto* host = static_cast<TQXOleControl*>(form->FindComponent("Grid1"));
  host->SetCLSID("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(handled->Messages(), (std::vector<std::string>{"Unknown GUID"}));
  handled.reset();
  EXPECT_EQ(host->CLSID(), "") << "the host stays empty";
  // The refused identifier takes the stored state with it, so the written form no longer has a
  // ControlData line.
  EXPECT_EQ(controlstest::FormText(form).find("ControlData"), std::string::npos);
  // The language's late-bound calls find no active control.
  Variant result = 5;
  // Caught by hand because the message is compared too. The result starts as 5, so finding it
  // empty proves that the failed call cleared it.
  try {
    host->CallFunction("Refresh", 1, result, Variant(), true);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "OLEObject Not Active!"); }
  EXPECT_TRUE(result.IsEmpty()) << "the result is Unassigned after a failure";
  EXPECT_THROW(host->CallMethod("Refresh", 1, Variant(), false), Exception);
  form->Free();
}

// ClearEventBindings is called directly; no identifier is written in this test.
TEST(OleControlTest, ANewIdentifierClearsTheBoundTexts) {
  InitApplication();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Ole");
  controlstest::ReadFormText(kForm, form);
  auto* host = static_cast<TQXOleControl*>(form->FindComponent("Grid1"));
  qxhost::SetEventText(host, "VOCEvent03", "Note('event')");
  qxhost::SetEventText(host, "OnClick", "Note('click')");
  // Guards the checks below: had the text never been stored, they would find it empty and pass for
  // nothing.
  ASSERT_EQ(qxhost::GetEventText(host, "VOCEvent03"), "Note('event')");
  host->ClearEventBindings();
  EXPECT_EQ(qxhost::GetEventText(host, "VOCEvent03"), "");
  EXPECT_EQ(qxhost::GetEventText(host, "OnClick"), "");
  form->Free();
}

// The bound text runs in the engine and may change its arguments, so the values must come back
// through the same ten variables.
TEST(OleControlTest, AGenericEventHandsItsTenValuesToTheBoundTextByReference) {
  formstest::RequireEngine();
  auto* form = NewObject<qxforms::TQXForm>(nullptr);
  form->SetStoreName("Ole");
  controlstest::ReadFormText(kForm, form);
  auto* host = static_cast<TQXOleControl*>(form->FindComponent("Grid1"));
  // The key joins the form's store name and the called name in capitals: store name "Ole" and
  // CHANGED() give OLE.CHANGED.
  formstest::Host().Sources["OLE.CHANGED"] =
      "EVENT V0, V1, V2, V3, V4, V5, V6, V7, V8, V9\nV0 = V0 + 1\nV1 = V1 + '!'\nV9 = V9 * 2\nRETURN .T.";
  qxhost::SetEventText(host, "VOCEvent07", "CHANGED()");
  ASSERT_TRUE(host->VOCEvent07) << "the bound text hooks the event";
  // Traced through the text: 41 + 1 = 42, 'done' + '!' = "done!" and 2.5 * 2 = 5.0. V2 and the
  // empty V3 are not touched.
  Variant v[10] = {41, "done", 1, Variant(), 1, 1, 1, 1, 1, 2.5};
  host->VOCEvent07(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]);
  EXPECT_EQ(v[0].AsInteger(), 42);
  EXPECT_EQ(v[1].AsString(), "done!");
  EXPECT_EQ(v[2].AsInteger(), 1) << "a value the text leaves alone comes back unchanged";
  EXPECT_EQ(v[2].VarType(), Variant(1).VarType()) << "with its own type";
  EXPECT_TRUE(v[3].IsEmpty()) << "an empty value stays empty";
  EXPECT_DOUBLE_EQ(v[9].AsDouble(), 5.0);
  // Zero means that the parameters put in place for the text were taken off again after it ran.
  EXPECT_EQ(qxhost::EventParamDepth(), 0);
  form->Free();
  // The sources are shared by the tests of the process, so what this one added is removed.
  formstest::Host().Sources.clear();
}

} // namespace
