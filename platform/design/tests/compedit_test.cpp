// Component editors: which editor a component gets, and what the default
// editor edits when it walks the component's properties.
#include <gtest/gtest.h>

#include <vector>

#include "design/compedit.h"
#include "rtl/sysutils.h"

namespace {

// Publishes two strings and three events. The order of registration below, not that of the fields,
// is what the tests of the walk are built on.
class TWidget : public TComponent {
  QX_CLASS(TWidget, TComponent)
  explicit TWidget(TComponent* AOwner) : TComponent(AOwner) {}
  std::string FCaption, FPicture;
  TNotifyEvent OnEnter, OnClick, OnExit;
};
// This class and the next add nothing of their own; they supply inheritance distance for the
// lookup of the nearest registered class.
class TFancyWidget : public TWidget {
  QX_CLASS(TFancyWidget, TWidget)
  using TWidget::TWidget;
};
class TFancierWidget : public TFancyWidget {
  QX_CLASS(TFancierWidget, TFancyWidget)
  using TFancyWidget::TFancyWidget;
};
// Only events that the default editor does not prefer.
class TQuietWidget : public TComponent {
  QX_CLASS(TQuietWidget, TComponent)
  explicit TQuietWidget(TComponent* AOwner) : TComponent(AOwner) {}
  std::string FCaption;
  TNotifyEvent OnEnter, OnExit;
};

} // namespace

QX_BEGIN_CLASS(TWidget, "WidgetUnit")
b.Property("Caption", &TWidget::FCaption);
// Comes before OnClick on purpose: an editor that merely took the first event would pick this one,
// so the expected "OnClick" proves the preference.
b.Event("OnEnter", &TWidget::OnEnter);
b.Event("OnClick", &TWidget::OnClick);
// Sits after OnClick, so an editor that stops here has already walked past the preferred event and
// must still not edit it.
b.Property("Picture", &TWidget::FPicture);
b.Event("OnExit", &TWidget::OnExit);
QX_END_CLASS(TWidget)
QX_BEGIN_CLASS(TFancyWidget, "WidgetUnit")
QX_END_CLASS(TFancyWidget)
QX_BEGIN_CLASS(TFancierWidget, "WidgetUnit")
QX_END_CLASS(TFancierWidget)
QX_BEGIN_CLASS(TQuietWidget, "WidgetUnit")
b.Property("Caption", &TQuietWidget::FCaption);
// The first of two events without preference, hence the one the default editor falls back to.
b.Event("OnEnter", &TQuietWidget::OnEnter);
b.Event("OnExit", &TQuietWidget::OnExit);
QX_END_CLASS(TQuietWidget)

namespace {

// Names of the properties whose editor's Edit ran.
std::vector<std::string> gEdited;

// Wraps either editor base so that Edit just logs the property name and none of the real editing
// runs.
template <class Base>
class TRecordingProperty : public Base {
 public:
  using Base::Base;
  // The this-> is required: GetName comes from a base that depends on the template parameter and
  // would not be found otherwise.
  void Edit() override { gEdited.push_back(this->GetName()); }
};

// Edits the picture at once and stops, as the image editor does.
class TPictureFirstEditor : public TDefaultEditor {
 public:
  using TDefaultEditor::TDefaultEditor;

 protected:
  // The name test ignores case, so "PICTURE" meets the property registered as "Picture". All other
  // properties go to the inherited method, which keeps the choice of event working.
  void EditProperty(TPropertyEditorPtr& Prop, bool& Continue) override {
    if (SameText(Prop->GetName(), "PICTURE")) {
      Prop->Edit();
      Continue = false;
      return;
    }
    TDefaultEditor::EditProperty(Prop, Continue);
  }
};

class TTaggedEditor : public TComponentEditor {
 public:
  // Inside the initialiser list Tag means the parameter, which is moved into the member of the
  // same name.
  TTaggedEditor(TComponent* C, IDesignerHook* D, std::string Tag) : TComponentEditor(C, D), Tag(std::move(Tag)) {}
  std::string Tag;
};
// The lambda captures the tag by value, since the factory outlives the argument it was made from.
TComponentEditorFactory Tagged(const std::string& Tag) {
  return [Tag](TComponent* C, IDesignerHook* D) { return std::make_unique<TTaggedEditor>(C, D, Tag); };
}
// Reports which editor a component gets, by tag or as "default". It also checks that the editor
// carries the component it was asked for, null included.
std::string TagOf(TComponent* C) {
  TComponentEditorPtr e = GetComponentEditor(C, nullptr);
  EXPECT_EQ(e->Component(), C);
  if (auto* t = dynamic_cast<TTaggedEditor*>(e.get())) return t->Tag;
  return dynamic_cast<TDefaultEditor*>(e.get()) ? "default" : "other";
}

class ComponentEditors : public ::testing::Test {
 protected:
  // Catch-all registrations make each event and string property come up with a recording editor;
  // without them gEdited would stay empty.
  void SetUp() override {
    gEdited.clear();
    RegisterPropertyEditor(tkMethod, "", "", [](int Count, const TPropertyEditor* Parent) {
      return std::make_unique<TRecordingProperty<TMethodProperty>>(Count, Parent);
    });
    RegisterPropertyEditor(TypeInfo<std::string>(), "", "", [](int Count, const TPropertyEditor* Parent) {
      return std::make_unique<TRecordingProperty<TStringProperty>>(Count, Parent);
    });
  }
  // The registrations are global, so they are dropped here to keep them from reaching the next
  // test.
  void TearDown() override { ClearPropertyEditorRegistrations(); }
  // Owns the components that the tests create with new and frees them with the fixture.
  TComponent Root{nullptr};
};

} // namespace

TEST_F(ComponentEditors, TheNearestRegisteredClassWinsElseTheDefaultEditor) {
  auto* plain = new TWidget(&Root);
  auto* fancy = new TFancyWidget(&Root);
  auto* fancier = new TFancierWidget(&Root);
  auto* quiet = new TQuietWidget(&Root);
  EXPECT_EQ(TagOf(plain), "default");
  RegisterComponentEditor(TWidget::StaticClass(), Tagged("widget"));
  RegisterComponentEditor(TFancyWidget::StaticClass(), Tagged("fancy"));
  RegisterComponentEditor(TFancyWidget::StaticClass(), Tagged("fancy, later"));
  // Registered last but for the farther class: it must replace "widget" for TWidget itself without
  // touching TFancyWidget or its descendant.
  RegisterComponentEditor(TWidget::StaticClass(), Tagged("widget, after fancy"));
  struct {
    TComponent* C;
    const char* Want;
  } cases[] = {
      {plain, "widget, after fancy"},
      {fancy, "fancy, later"},   // its own class beats a later ancestor's
      {fancier, "fancy, later"}, // the nearest ancestor
      {quiet, "default"},        // nothing registered up its line
      {nullptr, "default"},
  };
  for (const auto& c : cases) EXPECT_EQ(TagOf(c.C), c.Want) << (c.C ? c.C->ClassName() : "nil");
}

TEST_F(ComponentEditors, TheDefaultEditorEditsThePreferredEventElseTheFirst) {
  auto* w = new TWidget(&Root);
  // The editor is constructed directly, so component editor registrations play no part in the
  // outcome.
  TDefaultEditor(w, nullptr).Edit();
  EXPECT_EQ(gEdited, std::vector<std::string>{"OnClick"});
  gEdited.clear();
  auto* q = new TQuietWidget(&Root);
  TDefaultEditor(q, nullptr).Edit();
  EXPECT_EQ(gEdited, std::vector<std::string>{"OnEnter"});
}

TEST_F(ComponentEditors, ASubclassThatStopsTheWalkEditsOnlyItsProperty) {
  auto* w = new TWidget(&Root);
  TPictureFirstEditor e(w, nullptr);
  e.Edit();
  // Caption, OnEnter and OnClick are met before Picture, yet only Picture is recorded. Events are
  // therefore remembered during the walk and edited at its end, which Continue = false prevents.
  EXPECT_EQ(gEdited, std::vector<std::string>{"Picture"});
  // Without the property the walk runs to the end and edits the event.
  gEdited.clear();
  auto* q = new TQuietWidget(&Root);
  TPictureFirstEditor(q, nullptr).Edit();
  EXPECT_EQ(gEdited, std::vector<std::string>{"OnEnter"});
}
