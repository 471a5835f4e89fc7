// Objects, properties, method objects and event bindings as the engine reaches
// them: programs on a designed form run by the real engine, and the host
// services called the way the engine calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxeventprop.h"
#include "host/qxevents.h"
#include "host/qxkernel.h"
#include "host/qxmacobj.h"
#include "host/qxmethods.h"
#include "host/qxsysapi.h"
#include "hosttest.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxsystem.h"
#include "rtl/classes.h"
#include "qxfw/qxstreams.h"
#include "rtl/handles.h"
#include "ui/extctrls.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

using namespace qxhost;

namespace {

// An object as the host hands it to the engine.
QXObject Ref(TObject* O) { return const_cast<void*>(ObjectReference(O)); }

// What the controls' method object offers, as members of the family report
// them: an alias pair, a method with a result, an indexed property.
class TControlMethods : public TQXMethodObj {
 public:
  void EnumMethods(const TQXMemberEntryProc& Entry) const override {
    Entry({mkMethod, "BringToFront", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "BringFront", 1, {0}, 0, 1, 0});
    Entry({mkMethod, "SetBounds", 8, {3, 3, 3, 3}, 0, 1, 0});
    Entry({mkMethod, "CheckShiftState", 11, {3, 3}, 11, 1, 0});
    Entry({mkMethod, "Place", 12, {3, 3, 3}, 3, 1, 2}); // two may be left out
    Entry({mkMethod, "Join", 13, {8}, 8, 1, -2});       // the rest gathered
    Entry({mkMethod, "Adopt", 14, {ptObject}, 11, 1, 0});
    Entry({mkProperty, "Parent", 103, {0}, ptObject, 3, 0});
    Entry({mkProperty, "Shown", 105, {0}, 11, 3, 0});
    Entry({mkProperty, "Tag2", 106, {0}, 3, 1, 0}); // read-only
    Entry({mkProperty, "Cells", 107, {3}, 8, 3, 0});
  }
  bool CallMethod(TObject* Object, int32_t Id, TQXParamList& L, bool Setting) const override {
    auto* c = static_cast<TControl*>(Object);
    switch (Id) {
      case 1: c->SetTag(c->Tag() + 1); return true;
      case 8:
        c->SetBounds(L.GetValue(0).AsInteger(), L.GetValue(1).AsInteger(), L.GetValue(2).AsInteger(),
                     L.GetValue(3).AsInteger());
        return true;
      case 11:
        L.SetValue(kResultIndex, Variant((L.GetValue(0).AsInteger() & L.GetValue(1).AsInteger()) != 0));
        return true;
      case 12: {
        int n = 0;
        for (int i = 0; i < 3; ++i)
          if (!L.GetValue(i).IsEmpty()) ++n;
        L.SetValue(kResultIndex, Variant(n));
        return true;
      }
      case 13: {
        std::string s = L.GetValue(0).AsString();
        Variant rest = L.GetValue(1);
        if (!rest.IsEmpty())
          for (int i = rest.ArrayLowBound(); i <= rest.ArrayHighBound(); ++i) s += "|" + rest.GetElement(i).AsString();
        L.SetValue(kResultIndex, Variant(s));
        return true;
      }
      case 14: L.SetValue(kResultIndex, Variant(ParamObject(L, 0) == nullptr)); return true;
      case 103:
        if (Setting)
          c->SetParent(dynamic_cast<TWinControl*>(ParamObject(L, kAssignIndex)));
        else
          L.SetValue(kResultIndex, ObjectVariant(c->Parent()));
        return true;
      case 105:
        if (Setting)
          c->SetVisible(L.GetValue(kAssignIndex).AsBoolean());
        else
          L.SetValue(kResultIndex, Variant(c->Visible()));
        return true;
      case 106: L.SetValue(kResultIndex, Variant(int(c->Tag()))); return true;
      case 107: {
        const int i = L.GetValue(0).AsInteger();
        if (Setting)
          cells[i] = L.GetValue(kAssignIndex).AsString();
        else
          L.SetValue(kResultIndex, Variant(cells[i]));
        return true;
      }
      default: return false;
    }
  }
  mutable std::map<int, std::string> cells;
};

// The family's button event object: OnClick pushes the sender and, for the
// test, an Accept flag by reference that the handler reads back.
class TButtonEvents : public TQXCompEventObj {
  QX_CLASS(TButtonEvents, TQXCompEventObj)
  using TQXCompEventObj::TQXCompEventObj;
  bool GetEventHandler(const std::string& Name, TMethod& Code) override {
    if (!SameText(Name, "OnClick")) return TQXCompEventObj::GetEventHandler(Name, Code);
    Code = MakeMethod<&TButtonEvents::Click>(this);
    return true;
  }
  void Click(TObject* Sender) {
    TQXParamList* l = PushEventParams({ptObject, 11 | kByRefFlag}, {ObjectVariant(Sender), Variant(false)}, 0);
    try {
      DoEvent("OnClick");
    } catch (...) {
      PopEventParams(l);
      throw;
    }
    accepted = l->GetValue(1).AsBoolean();
    PopEventParams(l);
  }
  static inline bool accepted = false;
};
QX_IMPLEMENT_CLASS(TButtonEvents, "QXTest")

TControlMethods gControlMethods;

// Compiled procedures of the form, served to the engine as the procedure
// manager would.
std::map<std::string, std::string> gPrograms;
const char* TestProgram(TEngineContext*, const char* form, const char* proc, int32_t) {
  auto it = gPrograms.find(UpperCase(std::string(form) + "." + proc));
  return it == gPrograms.end() ? "" : it->second.c_str();
}

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hosttest::RequireEngine();
    ctx = EngineContext();
    savedProgram = ctx->QX_GetProgram;
    ctx->QX_GetProgram = TestProgram;
    RegisterMethodObjClass(TControl::StaticClass(), &gControlMethods);
    RegisterEventObjClass(TButton::StaticClass(), &MakeEventObj<TButtonEvents>);
    RegisterEventObjClass(qxfw::TNewRootForm::StaticClass(), &MakeEventObj<TQXCompEventObj>);
    form = qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "ORDERS", 'V', "");
    form->SetKind('V');
    btn = new TButton(form);
    btn->SetName("BTN");
    btn->SetParent(form);
    btn->SetCaption("OK");
    panel = new TPanel(form);
    panel->SetName("PNL");
    panel->SetParent(form);
  }
  void TearDown() override {
    form->Free();
    FreeEventObjects();
    UnregisterEventObjClass(TButton::StaticClass());
    UnregisterEventObjClass(qxfw::TNewRootForm::StaticClass());
    UnregisterMethodObjClass(TControl::StaticClass());
    ctx->QX_GetProgram = savedProgram;
    gPrograms.clear();
  }
  // The value of an expression evaluated on the form, as text with its letter.
  std::string Eval(const std::string& text) {
    uint8_t type = 0;
    std::string result;
    RunMacroText(text, "ORDERS", btn, type, result);
    return std::string(1, char(type ? type : '0')) + " " + result;
  }
  void Run(const std::string& source) {
    std::string code = ctx->ENG_qxintcompile(ctx, source.c_str(), "ORDERS");
    gPrograms["ORDERS.TESTRUN"] = code;
    Eval("TESTRUN()");
  }
  TEngineContext* ctx = nullptr;
  QX_GetProgram_t savedProgram = nullptr;
  qxfw::TNewRootForm* form = nullptr;
  TButton* btn = nullptr;
  TPanel* panel = nullptr;
  hosttest::TDialogLog dialogs;
};

TEST_F(ObjectsTest, ProgramReadsAndWritesPropertiesAndCallsMethods) {
  Run("BTN.CAPTION = 'Save'\n"
      "BTN.SETBOUNDS(5, 6, 70, 20)\n"
      "BTN.BRINGTOFRONT()\n"
      "BTN.BRINGFRONT()\n"
      "BTN.SHOWN = 0\n"
      "x = BTN.CELLS(3, 'three')\n");
  EXPECT_TRUE(dialogs.Requests.empty()) << dialogs.Requests[0].memoText;
  EXPECT_EQ(btn->Caption(), "Save");
  EXPECT_EQ(btn->Left(), 5);
  EXPECT_EQ(btn->Top(), 6);
  EXPECT_EQ(btn->Width(), 70);
  EXPECT_EQ(btn->Tag(), 2); // the alias reaches the same member
  EXPECT_FALSE(btn->Visible());
  EXPECT_EQ(gControlMethods.cells[3], "three");
  // Read back: one argument reads the indexed property, two wrote it.
  EXPECT_EQ(Eval("BTN.CELLS(3)"), "C three");
  EXPECT_EQ(Eval("BTN.CAPTION"), "C Save");
  EXPECT_EQ(Eval("BTN.CHECKSHIFTSTATE(6, 2)"), "L T");
  EXPECT_EQ(Eval("BTN.SHOWN"), "N 0"); // a member's boolean read as a property is a number
  EXPECT_EQ(Eval("BTN.LEFT + 1"), "N 6");
}

TEST_F(ObjectsTest, OnClickRunsItsTextWithAByReferenceParameter) {
  SetEventText(btn, "OnClick", "  CLICKED()  ");
  EXPECT_EQ(GetEventText(btn, "onclick"), "CLICKED()");
  std::string code =
      ctx->ENG_qxintcompile(ctx, "EVENT Sender, Accept\nAccept = .T.\nBTN.CAPTION = Sender.Name", "ORDERS");
  gPrograms["ORDERS.CLICKED"] = code;
  TButtonEvents::accepted = false;
  btn->Click();
  EXPECT_TRUE(dialogs.Requests.empty()) << dialogs.Requests[0].memoText;
  EXPECT_TRUE(TButtonEvents::accepted);
  EXPECT_EQ(btn->Caption(), "BTN");
  EXPECT_EQ(EventParamDepth(), 0);

  // The sender is read-only: writing it is refused and reported.
  gPrograms["ORDERS.CLICKED"] = ctx->ENG_qxintcompile(ctx, "EVENT Sender, Accept\nSender = 1", "ORDERS");
  btn->Click();
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_NE(dialogs.Requests[0].memoText.find("This event parameter can't be set value!"), std::string::npos)
      << dialogs.Requests[0].memoText;
  EXPECT_EQ(EventParamDepth(), 0);

  // Not in design state.
  dialogs.Requests.clear();
  hosttest::SwitchSystemState(qxfw::ssDesign);
  ASSERT_EQ(qxfw::GetSystemState(), qxfw::ssDesign);
  btn->SetCaption("x");
  gPrograms["ORDERS.CLICKED"] = code;
  btn->Click();
  hosttest::SwitchSystemState(qxfw::ssRun);
  EXPECT_EQ(btn->Caption(), "x");
}

TEST_F(ObjectsTest, EventDataSavesAndLoadsThroughTheFormSection) {
  SetEventText(btn, "OnClick", "CLICKED()");
  SetEventText(form, "OnClick", "   "); // blanks are no binding
  TMemoryStream section;
  SaveEventSection(form, &section);
  // Count; the button with one binding (name, count, event, text); the form
  // with none.
  EXPECT_EQ(section.Size(), 4 + (4 + 3) + 4 + (4 + 7) + (4 + 9) + (4 + 6) + 4);

  // A fresh form reads the section; the bindings apply once it is open, and
  // one for a component that no longer exists is dropped.
  TMemoryStream extra;
  qxfw::StreamWriteInteger(&extra, 2);
  extra.CopyFrom(&section, 0);
  form->Free();
  FreeEventObjects();
  form = qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "ORDERS", 'V', "");
  form->SetKind('V');
  btn = new TButton(form);
  btn->SetName("BTN");
  LoadEventSection("orders", 'V', &section);
  EXPECT_EQ(GetEventText(btn, "OnClick"), "");
  ApplyPendingBindings(form);
  EXPECT_EQ(GetEventText(btn, "OnClick"), "CLICKED()");

  // A form without bindings writes an empty section; an empty one reads as none.
  btn->Free();
  btn = nullptr;
  TMemoryStream empty;
  SaveEventSection(form, &empty);
  EXPECT_EQ(empty.Size(), 0);
  LoadEventSection("ORDERS", 'V', &empty);
  ApplyPendingBindings(form);
  btn = new TButton(form);
  btn->SetName("BTN");
  EXPECT_EQ(GetEventText(btn, "OnClick"), "");

  // A component of no designed form keeps no binding.
  TButton loose(nullptr);
  SetEventText(&loose, "OnClick", "X()");
  EXPECT_EQ(GetEventText(&loose, "OnClick"), "");
}

// A form of the same name that ended without Free (deleted) is no longer among
// the screen's forms: the section read goes to the live one.
TEST_F(ObjectsTest, EventDataReadAfterAFormWasDeletedGoesToTheLiveForm) {
  SetEventText(btn, "OnClick", "CLICKED()");
  TMemoryStream section;
  SaveEventSection(form, &section);
  qxfw::TNewRootForm* gone =
      qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "LEDGER", 'V', "");
  gone->SetKind('V');
  qxfw::TNewRootForm* live =
      qxfw::TNewRootForm::CreateStored(qxfw::TNewRootForm::StaticClass(), nullptr, "LEDGER", 'V', "");
  live->SetKind('V');
  auto* liveBtn = new TButton(live);
  liveBtn->SetName("BTN");
  delete gone;
  LoadEventSection("LEDGER", 'V', &section);
  ApplyPendingBindings(live);
  EXPECT_EQ(GetEventText(liveBtn, "OnClick"), "CLICKED()");
  live->Free();
}

TEST_F(ObjectsTest, ServicesCheckObjectsAndElementAddresses) {
  auto element = [](int32_t i) {
    std::string s = "[....";
    std::memcpy(s.data() + 1, &i, 4);
    return s;
  };
  TStringList lines;
  THandleTable::Instance().Add(&lines);
  ctx->QX_WriteProperty(ctx, Ref(&lines), element(5).c_str(), "six");
  EXPECT_EQ(lines.Count(), 6);
  EXPECT_EQ(lines.Get(4), "");
  EXPECT_EQ(lines.Get(5), "six");
  const char* v = ctx->QX_ReadProperty(ctx, Ref(&lines), element(5).c_str());
  EXPECT_EQ(v[-1], 'C');
  EXPECT_STREQ(v, "six");

  struct Refused {
    int32_t index;
    const char* message;
  };
  // Below 0 and beyond what the engine can address are refused, the list untouched.
  for (const Refused& r :
       {Refused{-1, "ARRAY WRITE index out of bound: 0"}, Refused{16385, "ARRAY WRITE index out of bound: 16386"}}) {
    dialogs.Requests.clear();
    ctx->QX_WriteProperty(ctx, Ref(&lines), element(r.index).c_str(), "x");
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_NE(dialogs.Requests[0].memoText.find(r.message), std::string::npos) << dialogs.Requests[0].memoText;
    EXPECT_EQ(lines.Count(), 6);
    ctx->ENG_qxerrclear(ctx);
  }

  // Unknown members read as undefined without an error.
  dialogs.Requests.clear();
  ObjectReference(btn); // as QX_GetObject hands it out
  v = ctx->QX_ReadProperty(ctx, Ref(btn), "NoSuchThing");
  EXPECT_EQ(v[-1], 'U');
  EXPECT_TRUE(dialogs.Requests.empty());

  // A nil, freed or forged reference is error 2001 and answers the neutral value.
  auto* gone = new TButton(nullptr);
  const void* goneRef = ObjectReference(gone);
  gone->Free();
  int forged = 0;
  for (QXObject bad : {QXObject(nullptr), const_cast<void*>(goneRef), QXObject(&forged)}) {
    dialogs.Requests.clear();
    EXPECT_FALSE(ctx->QX_HasProperty(ctx, bad, "Caption"));
    EXPECT_EQ(ctx->QX_DelForm(ctx, bad), 0);
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_NE(dialogs.Requests[0].codeText.find("2001"), std::string::npos) << dialogs.Requests[0].codeText;
    EXPECT_NE(dialogs.Requests[1].codeText.find("2001"), std::string::npos) << dialogs.Requests[1].codeText;
    ctx->ENG_qxerrclear(ctx);
  }
  // DelForm on a form answers success; on a component that is no form it closes nothing.
  ObjectReference(form);
  dialogs.Requests.clear();
  EXPECT_EQ(ctx->QX_DelForm(ctx, Ref(form)), 1);
  EXPECT_TRUE(dialogs.Requests.empty());
  dialogs.Requests.clear();
  EXPECT_EQ(ctx->QX_DelForm(ctx, Ref(btn)), 0);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  ctx->ENG_qxerrclear(ctx);

  // Forms by name: a missing one is nil without an error, "None" the form.
  dialogs.Requests.clear();
  EXPECT_EQ(ctx->QX_GetObject(ctx, "NOFORM", "BTN"), nullptr);
  EXPECT_EQ(ctx->QX_GetObject(ctx, "orders", "none"), Ref(form));
  EXPECT_EQ(ctx->QX_GetObject(ctx, "ORDERS", "btn"), Ref(btn));
  EXPECT_EQ(ctx->QX_GetFormObject(ctx, Ref(form), "ORDERS"), Ref(form));
  EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(ObjectsTest, BridgeChecksArgumentCountsAndTypes) {
  TParameterStore buffer(256);
  auto call = [&](const char* name, std::vector<std::pair<char, const void*>> args) {
    std::string letters = " ";
    std::vector<void*> values{nullptr};
    for (auto& [l, v] : args) {
      letters += l;
      values.push_back(const_cast<void*>(v));
    }
    return CallMember(btn, name, int32_t(args.size()), letters.c_str(), values.data(), buffer);
  };
  double one = 1, zero = 0;
  // Too few arguments for SetBounds; Place lets two trailing ones go.
  EXPECT_THROW(call("SetBounds", {{'N', &one}}), ECallQXMethod);
  ASSERT_TRUE(call("Place", {{'N', &one}}));
  EXPECT_EQ(buffer.Letter(), 'N');
  double n;
  std::memcpy(&n, buffer.Value(), 8);
  EXPECT_EQ(n, 1);
  // Extra arguments are ignored by a method declaring 0 or more spares...
  EXPECT_TRUE(call("CheckShiftState", {{'N', &one}, {'N', &one}, {'N', &one}}));
  // ...and gathered into one array by one declaring -2.
  ASSERT_TRUE(call("Join", {{'C', "a"}, {'C', "b"}, {'N', &one}, {'L', "T"}}));
  EXPECT_STREQ(buffer.Value(), "a|b|1|True");
  // An object parameter takes 0 as nil and refuses other numbers.
  ASSERT_TRUE(call("Adopt", {{'N', &zero}}));
  EXPECT_EQ(buffer.Value()[0], 'T');
  EXPECT_THROW(call("Adopt", {{'N', &one}}), EQXParameterError);
  // An indexed property with a wrong count, a member nobody has.
  EXPECT_THROW(call("Cells", {}), ECallQXMethod);
  EXPECT_THROW(call("Cells", {{'N', &one}, {'C', "a"}, {'C', "b"}}), ECallQXMethod);
  EXPECT_THROW(call("Nothing", {}), ECallQXMethod);

  // Plain properties: read-only refused for writing; the parent found on a
  // subclass with no method object of its own (TButton through TControl).
  EXPECT_THROW(AccessProperty(btn, "Tag2", Variant(std::string("1")), nullptr), EAccessQXProperty);
  ASSERT_TRUE(AccessProperty(btn, "Parent", Variant(), &buffer));
  EXPECT_EQ(buffer.Letter(), 'p');
  EXPECT_EQ(ReferencedObject(*reinterpret_cast<void* const*>(buffer.Value())), form);
  const void* panelRef = ObjectReference(panel);
  ASSERT_TRUE(AccessProperty(btn, "Parent", Variant(int64_t(reinterpret_cast<intptr_t>(&panelRef))), nullptr));
  EXPECT_EQ(btn->Parent(), panel);
  EXPECT_TRUE(HasCallableMember(btn, "cells"));
  EXPECT_FALSE(HasCallableMember(btn, "Shown"));
  EXPECT_TRUE(HasPlainProperty(btn, "shown"));
}

TEST_F(ObjectsTest, FormsCreateAndDeleteComponentsAndEditLists) {
  // Components are made and freed by the designed form's own run-time
  // creation (the forms layer, tested there); a form that is not open is
  // error 117 before anything else.
  EXPECT_EQ(ctx->QX_NewObject(ctx, "TButton", "X", "NOFORM", "", 0, 0, 0), nullptr);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  ctx->ENG_qxerrclear(ctx);
  // Only a component owned by a designed form can be deleted.
  EXPECT_FALSE(ctx->QX_DelObject(ctx, Ref(form)));
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  EXPECT_NE(dialogs.Requests[1].memoText.find("This Object can't be deleted!"), std::string::npos)
      << dialogs.Requests[1].memoText << "|" << dialogs.Requests[1].codeText;
  ctx->ENG_qxerrclear(ctx);

  TStringList lines;
  lines.Add("a");
  lines.Add("b");
  lines.Add("c");
  ObjectReference(&lines);
  ctx->QX_ListInsert(ctx, Ref(&lines), 1);
  EXPECT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.Get(1), "");
  ctx->QX_ListDelete(ctx, Ref(&lines), 2, 10); // stops at the end of the list
  EXPECT_EQ(lines.Count(), 2);
  EXPECT_EQ(ctx->QX_GetArrayCount(ctx, Ref(&lines)), 2);

  EXPECT_EQ(ctx->QX_StrToColor(ctx, "clRed"), 0x0000FF);
  EXPECT_EQ(ctx->QX_StrToKey(ctx, "Ctrl+A"), TextToShortCut("Ctrl+A"));
  EXPECT_NE(ctx->QX_StrToKey(ctx, "Ctrl+A"), 0);
}

TEST_F(ObjectsTest, InspectorEditsTheBoundTextOfEvents) {
  auto* second = new TButton(form);
  second->SetName("BTN2");
  TQXMethodProperty prop(2);
  prop.SetPropEntry(0, btn, GetPropInfo(btn, "OnClick"));
  prop.SetPropEntry(1, second, GetPropInfo(second, "OnClick"));
  prop.SetValue("  Pressed()  ");
  EXPECT_EQ(prop.GetValue(), "Pressed()");
  EXPECT_EQ(GetEventText(second, "OnClick"), "Pressed()");
  std::vector<std::string> values;
  prop.GetValues([&](const std::string& v) { values.push_back(v); });
  EXPECT_EQ(values, (std::vector<std::string>{"*Editor*"}));
  // The published event reads as its bound text too.
  ObjectReference(btn);
  const char* v = ctx->QX_ReadProperty(ctx, Ref(btn), "OnClick");
  EXPECT_EQ(v[-1], 'C');
  EXPECT_STREQ(v, "Pressed()");
}

TEST_F(ObjectsTest, TheRegistryGivesEventsTheBoundTextEditor) {
  TPropertyEditorPtr e = CreatePropertyEditor(GetPropInfo(btn, "OnClick"), 1, nullptr, btn->ClassType());
  ASSERT_TRUE(dynamic_cast<TQXMethodProperty*>(e.get()));
  e->SetPropEntry(0, btn, GetPropInfo(btn, "OnClick"));
  e->SetValue("Go()");
  EXPECT_EQ(GetEventText(btn, "OnClick"), "Go()");
  // Off a designed form the event keeps naming a handler of its root.
  TButton loose(nullptr);
  TPropertyEditorPtr l = CreatePropertyEditor(GetPropInfo(&loose, "OnClick"), 1, nullptr, loose.ClassType());
  l->SetPropEntry(0, &loose, GetPropInfo(&loose, "OnClick"));
  EXPECT_EQ(l->GetValue(), "");
  EXPECT_THROW(l->SetValue("Go()"), EPropertyError);
  EXPECT_TRUE(l->GetAttributes().Contains(paSortList));
}

TEST_F(ObjectsTest, ProgramsReachTheSystemApiObjectByItsName) {
  // The data layer answers for the named system objects.
  qxfw::TSystemHooks& hooks = qxfw::SystemHooks();
  auto isName = std::move(hooks.IsGlobalObjectName);
  auto find = std::move(hooks.FindGlobalObject);
  hooks.IsGlobalObjectName = [](const std::string& n) { return SameText(n, "_Sys_Qx20_Api"); };
  hooks.FindGlobalObject = [](const std::string&) { return static_cast<TObject*>(GetQX20Api()); };
  EXPECT_EQ(Eval("_Sys_Qx20_Api.IsFaxModem()"), "N 3");
  EXPECT_TRUE(dialogs.Requests.empty()) << dialogs.Requests[0].memoText;
  hooks.IsGlobalObjectName = std::move(isName);
  hooks.FindGlobalObject = std::move(find);
}

// Members known only at run time (late-bound objects).
class TLateBound : public TComponent {
  QX_CLASS(TLateBound, TComponent)
  using TComponent::TComponent;
};
QX_IMPLEMENT_CLASS(TLateBound, "QXTest")

class TLateBoundMethods : public TQXMethodObj {
 public:
  bool IsDynamic() const override { return true; }
  bool FindDynamic(TObject*, const std::string& Name, uint8_t Kind) const override {
    return Kind == mkMethod && SameText(Name, "Sum");
  }
  bool CallDynamic(TObject*, const std::string&, TQXParamList& L, uint8_t, bool) const override {
    // Every argument arrives gathered in one array; the result type is the object's to declare.
    double sum = 0;
    Variant args = L.GetValue(0);
    for (int i = args.ArrayLowBound(); i <= args.ArrayHighBound(); ++i) sum += args.GetElement(i).AsDouble();
    L.SetParamType(kAssignIndex, 12);
    L.SetValue(kResultIndex, Variant(sum));
    return true;
  }
};

TEST(MethodObjects, LateBoundMembersGetEveryArgumentAndOthersAreNotFound) {
  TLateBoundMethods methods;
  RegisterMethodObjClass(TLateBound::StaticClass(), &methods);
  EXPECT_THROW(RegisterMethodObjClass(TLateBound::StaticClass(), &methods), ECallQXMethod);
  TLateBound object(nullptr);
  TParameterStore buffer(64);
  double a = 2, b = 3.5;
  void* values[] = {nullptr, &a, &b};
  ASSERT_TRUE(CallMember(&object, "sum", 2, " NN", values, buffer));
  double sum;
  std::memcpy(&sum, buffer.Value(), 8);
  EXPECT_EQ(buffer.Letter(), 'N');
  EXPECT_EQ(sum, 5.5);
  // A quick look counts every name of a late-bound class as present.
  EXPECT_TRUE(HasCallableMember(&object, "Anything"));
  EXPECT_THROW(CallMember(&object, "Other", 0, " ", values, buffer), ECallQXMethod);
  UnregisterMethodObjClass(TLateBound::StaticClass());
  EXPECT_FALSE(HasCallableMember(&object, "Sum"));
}

TEST(EventParamStack, PushPopAndByReferenceTypes) {
  TButton button(nullptr);
  TQXCompEventObj events(&button);
  EXPECT_THROW(events.PushEventParams({3, 3}, {Variant(1)}, 0), Exception);
  TParameterStore buffer(64);
  EXPECT_THROW(GetEventParam(0, buffer), Exception); // empty stack
  GetEventParam(kResultIndex, buffer);               // no sender: nil
  EXPECT_EQ(buffer.Letter(), 'p');

  // 0x400C takes the type of the value given, by reference.
  TQXParamList* outer = events.PushEventParams({ptObject, 0x400C}, {ObjectVariant(&button), Variant(7)}, 0);
  EXPECT_EQ(outer->GetParamType(1), 3 | kByRefFlag);
  TQXParamList* inner = events.PushEventParams({8}, {Variant(std::string("x"))}, 0);
  EXPECT_EQ(EventParamDepth(), 2);
  GetEventParam(0, buffer); // the top list
  EXPECT_EQ(buffer.Letter(), 'C');
  EXPECT_THROW(SetEventParam(0, 'C', "y"), Exception); // not by reference
  events.PopEventParams(inner);
  double eight = 8;
  EXPECT_TRUE(SetEventParam(1, 'N', &eight));
  EXPECT_EQ(outer->GetValue(1).AsInteger(), 8);
  GetEventParam(1, buffer);
  EXPECT_EQ(buffer.Letter(), 'L'); // exact letters: a 32-bit integer
  TQXParamList stranger;
  events.PopEventParams(&stranger); // not on the stack: nothing happens
  EXPECT_EQ(EventParamDepth(), 1);
  events.PopEventParams(outer);
  EXPECT_THROW(events.PopEventParams(outer), Exception);
}

TEST(ParamList, CellsKeepTheirDeclaredTypes) {
  TQXParamList l;
  l.SetCount(2);
  l.SetParamType(0, 7);
  l.SetParamType(1, 3 | kByRefFlag);
  l.SetParamType(kResultIndex, 12);
  EXPECT_THROW(l.SetParamType(0, 99), EQXParameterError);
  EXPECT_THROW(l.SetValue(0, Variant(std::string("x"))), EQXParameterError);
  EXPECT_THROW(l.GetValue(2), EQXParameterError);
  l.BindFromEngine(2, " DN", std::vector<void*>{nullptr, const_cast<char*>("20200102"), nullptr}.data());
  EXPECT_EQ(l.GetValue(0).VarType(), varDate);
  EXPECT_THROW(l.SetParamType(0, 5), EQXParameterError); // bound
  EXPECT_TRUE(l.IsByRef(1));
  // A result declared 12 holding an integer marked as an object reaches the engine as 'p'.
  TStringList strings;
  l.SetValue(kResultIndex, ObjectVariant(&strings));
  l.SetResultIsObject(true);
  TParameterStore buffer(64);
  l.PutResultToStore(buffer, false);
  EXPECT_EQ(buffer.Letter(), 'a');
  l.PutToStore(0, buffer, true, false);
  EXPECT_EQ(buffer.Letter(), 'D');
  EXPECT_STREQ(buffer.Value(), "20200102");
}

} // namespace
