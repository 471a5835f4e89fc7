/*
 * Checks which virtual properties a selection is offered and where their values are kept. A
 * registration ties a name and kind to a component class, a parent class and a path; its value
 * lives in the additional property store, or behind a getter and setter, for which gLayers stands
 * in here. Registrations, store and gLayers are all global, so the fixture clears them before it
 * registers anew and builds its form. Names and Editor then ask for the property editors as a
 * designer would.
 */
#include "forms/nvirprop.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <map>

#include "forms/naddprop.h"
#include "formstest.h"
#include "qxfw/qxnewform.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

using namespace qxforms;
using formstest::TCountingDesigner;

namespace {

// Values behind procedures: one integer per component name.
std::map<std::string, int> gLayers;
// Answers for the first selected component only, so the selection must not be empty. A name not
// yet in the map is added with 0.
void GetLayer(const std::vector<TComponent*>& s, const std::string&, const std::string&, Variant& v) {
  v = Variant(gLayers[s.front()->Name()]);
}
// Writes every selected component, which lets one edit reach a whole selection.
void SetLayer(const std::vector<TComponent*>& s, const std::string&, const std::string&, const Variant& v) {
  for (TComponent* c : s) gLayers[c->Name()] = v.AsInteger();
}
void GetOther(const std::vector<TComponent*>&, const std::string&, const std::string&, Variant& v) { v = Variant(7); }

class VirPropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearVirtualProperties();
    AdditionalProperties().Clear();
    gLayers.clear();
    TClass form = qxfw::TNewRootForm::StaticClass();
    // The system's own registrations at start.
    RegisterVirtualProperty("Layer", vkInteger, TComponent::StaticClass(), nullptr, ".", true, GetLayer, SetLayer);
    // Without procedures the value is kept in the additional property store.
    RegisterVirtualProperty("Visible", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
    RegisterVirtualProperty("Caption", vkString, form, nullptr, ".", true, nullptr, nullptr);
    RegisterVirtualProperty("QXLocked", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
    RegisterVirtualProperty("Movable", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
    RegisterVirtualProperty("Name", vkString, form, nullptr, ".", false, nullptr, nullptr);
    // The form is itself a component, so a property registered for a base class would be offered
    // for it too unless its class is excluded.
    for (const char* n : {"Layer"}) ExcludeVirtualProperty(n, vkInteger, form, nullptr, ".");
    for (const char* n : {"Visible", "QXLocked", "Movable"}) ExcludeVirtualProperty(n, vkBoolean, form, nullptr, ".");

    Form = new qxfw::TNewRootForm(nullptr);
    // The store name and kind form the key under which the tests look for stored values: "ORDERS"
    // and 'V'.
    Form->SetStoreName("ORDERS");
    Form->SetKind('V');
    Form->SetDesigner(&Designer);
    // The form owns all four, so freeing it in TearDown frees them as well.
    for (auto [c, n] : {std::pair<TComponent*, const char*>{Button1 = new TButton(Form), "Button1"},
                        {Button2 = new TButton(Form), "Button2"},
                        {Label1 = new TLabel(Form), "Label1"},
                        {Plain = new TComponent(Form), "Plain1"}})
      c->SetName(n);
  }
  void TearDown() override {
    // The designer is a member of the fixture and not owned by the form, so it is detached before
    // the form goes.
    Form->SetDesigner(nullptr);
    Form->Free();
    ClearVirtualProperties();
    AdditionalProperties().Clear();
  }
  static std::vector<std::string> Names(const std::vector<TComponent*>& s, TClass parent = nullptr,
                                        const std::string& path = "") {
    std::vector<std::pair<std::string, TPropertyEditor*>> list;
    GetVirtualPropertyEditors(s, parent, path, list);
    std::vector<std::string> names;
    for (auto& [n, e] : list) names.push_back(n);
    // Sorted, so that the expected lists do not depend on the order of registration.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Gives null when the property is not offered, so a test can assert on it before use.
  static TPropertyEditor* Editor(const std::vector<TComponent*>& s, const std::string& name) {
    std::vector<std::pair<std::string, TPropertyEditor*>> list;
    GetVirtualPropertyEditors(s, nullptr, "", list);
    for (auto& [n, e] : list)
      if (n == name) return e;
    return nullptr;
  }
  TCountingDesigner Designer;
  qxfw::TNewRootForm* Form = nullptr;
  TComponent *Button1 = nullptr, *Button2 = nullptr, *Label1 = nullptr, *Plain = nullptr;
};

using TNames = std::vector<std::string>;

} // namespace

TEST_F(VirPropTest, WhatEachSelectionIsOffered) {
  // A selection is offered only what suits all its components: Plain is no control, so next to
  // Button1 just Layer remains.
  struct Case {
    std::vector<TComponent*> selection;
    TNames offered;
  } cases[] = {
      {{Form}, {"Caption", "Name"}},
      {{Button1, Label1}, {"Layer", "Movable", "QXLocked", "Visible"}},
      {{Button1, Plain}, {"Layer"}},
      {{Button1}, {"Layer", "Movable", "QXLocked", "Visible"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.selection), c.offered);
  EXPECT_TRUE(Names({}).empty());
  EXPECT_TRUE(Names({Button1, nullptr}).empty()) << "a selection holding something else is invalid";
}

TEST_F(VirPropTest, ValuesLiveInTheStoreOrBehindProcedures) {
  std::vector<TComponent*> both{Button1, Button2};
  TPropertyEditor* movable = Editor(both, "Movable");
  ASSERT_NE(movable, nullptr);
  EXPECT_EQ(movable->GetValue(), "True");
  // Written past the editor, so the designer hears nothing of it.
  WriteAdditionalProperty("ORDERS", 'V', "Button2", "Movable", "", varBoolean, Variant(false));
  EXPECT_FALSE(movable->AllEqual()) << "two buttons with different values";
  movable->SetValue("false");
  EXPECT_TRUE(movable->AllEqual());
  Variant v;
  ReadAdditionalProperty("ORDERS", 'V', "Button1", "Movable", "", varBoolean, v);
  EXPECT_FALSE(v.AsBoolean()) << "setting writes every selected component";
  // One call for the edit, not one for each of the two buttons.
  EXPECT_EQ(Designer.modified, 1);

  TPropertyEditor* layer = Editor(both, "Layer");
  layer->SetValue("4");
  EXPECT_EQ(gLayers["Button1"], 4);
  EXPECT_EQ(gLayers["Button2"], 4);
  EXPECT_EQ(layer->GetValue(), "4");
  EXPECT_THROW(layer->SetValue("four"), Exception);
  EXPECT_THROW(movable->SetValue("maybe"), Exception);
  EXPECT_EQ(gLayers["Button1"], 4) << "a refused text writes nothing";
  // The second call came from setting Layer to 4; the two refused texts added none.
  EXPECT_EQ(Designer.modified, 2);

  // The form's own values go under "#Self".
  Editor({Form}, "Caption")->SetValue("Orders");
  ReadAdditionalProperty("ORDERS", 'V', kSelfComponent, "Caption", "", varString, v);
  EXPECT_EQ(v.AsString(), "Orders");
}

TEST_F(VirPropTest, LevelsBelowTheTopAndDuplicateNames) {
  TClass font = TFont::StaticClass();
  // The path ".." covers the levels below the top, while "Font.Style" names one level exactly. So
  // Font lists Tint alone and Font.Style lists both. A null class sets no condition.
  RegisterVirtualProperty("Tint", vkInteger, nullptr, font, "..", true, GetOther, nullptr);
  RegisterVirtualProperty("Deep", vkString, nullptr, nullptr, "Font.Style", true, nullptr, nullptr);
  EXPECT_EQ(Names({Button1}, font, "Font"), (TNames{"Tint"}));
  EXPECT_EQ(Names({Button1}, font, "Font.Style"), (TNames{"Deep", "Tint"}));
  EXPECT_EQ(Names({Button1}, TComponent::StaticClass(), "Owner"), TNames{}) << "parent class must match";
  TNames top = Names({Button1});
  EXPECT_EQ(std::count(top.begin(), top.end(), "Tint"), 0) << "not at the top";

  // The same name again with the same kind and procedures is harmless ...
  RegisterVirtualProperty("Visible", vkBoolean, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
  EXPECT_EQ(Names({Label1}), (TNames{"Layer", "Movable", "QXLocked", "Visible"}));
  // ... another kind raises when the level is next listed for a new selection.
  RegisterVirtualProperty("Visible", vkInteger, TControl::StaticClass(), nullptr, ".", true, nullptr, nullptr);
  std::vector<std::pair<std::string, TPropertyEditor*>> list;
  try {
    // Button2 alone has not been listed in this test before, so the list is built now and meets
    // both kinds of Visible.
    GetVirtualPropertyEditors({Button2}, nullptr, "", list);
    FAIL() << "no duplicate error";
  } catch (const Exception& e) { EXPECT_EQ(e.Message, "Virtual Property Name Duplicate: Visible"); }
}

// A form designed again has another designer: the selection's object is made
// anew for it (the old one would tell a designer that is gone).
TEST_F(VirPropTest, TheSameSelectionUnderAnotherDesignerIsBuiltAgain) {
  TVirtualObject* first = GetVirtualObject({Button1});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Designer(), &Designer);
  // While the designer stays the same, the same selection gives the same object.
  EXPECT_EQ(GetVirtualObject({Button1}), first);
  TCountingDesigner next;
  Form->SetDesigner(&next);
  TVirtualObject* second = GetVirtualObject({Button1});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Designer(), &next);
  // The other designer is a local of this test, so the form must let go of it before the test
  // returns.
  Form->SetDesigner(&Designer);
}
