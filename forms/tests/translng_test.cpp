// Language switching: collecting, switching, linking, limits and the stream.
#include "forms/translng.h"

#include <gtest/gtest.h>

#include "forms/qxforms.h"
#include "host/qxmacobj.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "rtl/sysutils.h"
#include "ui/stdctrls.h"

using namespace qxforms;

namespace {

// Stand-ins for the report system's classes, known to the switcher by name.
class TQXReportForm : public TQXCustomForm {
  QX_CLASS(TQXReportForm, TQXCustomForm)
  using TQXCustomForm::TQXCustomForm;
};
// Inherits Caption and Hint from TLabel, so the report test shows both being left out by class
// name and not for want of the property.
class TQXRptField : public TLabel {
  QX_CLASS(TQXRptField, TLabel)
  using TLabel::TLabel;
};
// A component with an expression property and a property of another type.
class TExprHolder : public TComponent {
  // Creates its expression object itself and deletes it in the destructor; nothing else may free
  // it.
  QX_CLASS(TExprHolder, TComponent)
  explicit TExprHolder(TComponent* AOwner) : TComponent(AOwner), FValid(new qxhost::TQXMacroObject(this)) {}
  ~TExprHolder() override { delete FValid; }
  qxhost::TQXMacroObject* Valid() const { return FValid; }
  // Copies into the owned object instead of taking the pointer, so the caller keeps ownership of
  // V.
  void SetValid(qxhost::TQXMacroObject* V) { FValid->Assign(V); }
  // An integer property with a published setter, there to reach the error for a type that is
  // neither string nor expression.
  int Default() const { return 1; }
  void SetDefault(int) {}

 private:
  qxhost::TQXMacroObject* FValid;
};

// Collecting needs a form with a designer set; this hook satisfies that check and handles no
// message itself.
struct TNullDesigner : IDesignerHook {
  bool IsDesignMsg(TControl*, TMessage&) override { return false; }
  void Modified() override {}
};

// Gives the message of a thrown Exception, or "(none)" when f returns normally, so a missing error
// fails the comparison instead of passing unnoticed.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) { return e.Message; }
  return "(none)";
}

class TranLangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = NewObject<TQXForm>(nullptr);
    form->SetStoreName("Lang");
    // Must be set before a test adds a component, because Collect returns early when the form has
    // no designer.
    form->SetDesigner(&designer);
    button = new TButton(form);
    button->SetName("Button1");
    button->SetCaption("Save");
    button->SetHint("Saves the order");
  }
  void TearDown() override {
    form->SetDesigner(nullptr);
    form->Free();
  }
  // The form owns the switcher, so TearDown frees it along with the button.
  TQXTranLang* Switcher(bool link = false) {
    auto* s = new TQXTranLang(form);
    s->SetLinkActive(link);
    return s;
  }
  // Renders each entry as its name, its value and its group texts in stored order; the button's
  // caption starts as "Caption=Save [Save|Save]".
  static std::vector<std::string> Values(TObjectPropValues* o) {
    std::vector<std::string> v;
    for (int i = 0; i < o->SavePropValues()->Count(); ++i) {
      TPropValue* p = o->SavePropValues()->Value(i);
      std::string groups;
      for (int g = 0; g < p->GroupValues()->Count(); ++g) groups += (g ? "|" : "") + p->GroupValues()->Get(g);
      v.push_back(p->PropName() + "=" + p->Value() + " [" + groups + "]");
    }
    return v;
  }
  TNullDesigner designer;
  TQXForm* form = nullptr;
  TButton* button = nullptr;
};

} // namespace

// Registration gives the classes the names the switcher looks for, and publishes the two holder
// properties that it finds by name.
QX_BEGIN_CLASS(TQXReportForm, "FormsTest")
QX_END_CLASS(TQXReportForm)
QX_BEGIN_CLASS(TQXRptField, "FormsTest")
QX_END_CLASS(TQXRptField)
QX_BEGIN_CLASS(TExprHolder, "FormsTest")
b.Property("Valid", &TExprHolder::Valid, &TExprHolder::SetValid);
b.Property("Default", &TExprHolder::Default, &TExprHolder::SetDefault);
QX_END_CLASS(TExprHolder)

TEST_F(TranLangTest, CollectsTranslatableTextsAndSwitchesGroups) {
  TQXTranLang* s = Switcher();
  TObjectPropValues* o = s->SaveObjects()->AddObject(button);
  // In the order the class publishes them.
  EXPECT_EQ(Values(o), (std::vector<std::string>{"Hint=Saves the order [Saves the order|Saves the order]",
                                                 "Caption=Save [Save|Save]"}));
  EXPECT_EQ(o->DisplayName(), "Button1");

  s->SetGroupIndex(1);
  EXPECT_EQ(button->Caption(), "Save");
  // Put changes only the stored text. Setting index 1 again, though it is already current, is what
  // writes "Speichern" to the button.
  o->SavePropValues()->Find("Caption")->GroupValues()->Put(1, "Speichern");
  s->SetGroupIndex(1);
  EXPECT_EQ(button->Caption(), "Speichern");
  s->SetGroupIndex(0);
  EXPECT_EQ(button->Caption(), "Save");

  // Index -1 blanks every collected property; the group texts stay stored for the next switch.
  s->SetGroupIndex(-1);
  EXPECT_EQ(button->Caption(), "");
  EXPECT_EQ(button->Hint(), "");

  // A value without a group value at the position takes its original.
  o->SavePropValues()->Find("Caption")->GroupValues()->Delete(1);
  s->SetGroupIndex(1);
  EXPECT_EQ(button->Caption(), "Save");
  EXPECT_EQ(ErrorOf([&] { s->SetGroupIndex(2); }), "Group Index Beyond Limits");

  // Counts: 1 is ignored; lowering below the index switches to the last group.
  s->SetGroupCount(1);
  EXPECT_EQ(s->GroupCount(), 2);
  s->SetGroupCount(3);
  // Only Hint gets a text at index 2. Caption has a single group text left, so at index 2 it shows
  // its original.
  o->SavePropValues()->Find("Hint")->GroupValues()->Add("Hint three");
  s->SetGroupIndex(2);
  EXPECT_EQ(button->Hint(), "Hint three");
  // Index 2 is past the new last group 1, so the switcher trims Hint's third text and then
  // switches to 1.
  s->SetGroupCount(2);
  EXPECT_EQ(s->GroupIndex(), 1);
  EXPECT_EQ(o->SavePropValues()->Find("Hint")->GroupValues()->Count(), 2);
  EXPECT_EQ(button->Hint(), "Saves the order");

  // Removing the component drops its values.
  button->Free();
  button = nullptr;
  // The switcher heard of the removal through Notification with opRemove and deleted the button's
  // entry there.
  EXPECT_EQ(s->SaveObjects()->Count(), 0);
}

TEST_F(TranLangTest, LinkedSwitchersSwitchTogether) {
  auto* label = new TLabel(form);
  label->SetName("Label1");
  label->SetCaption("Name");
  TQXTranLang* a = Switcher(true);
  TQXTranLang* b = Switcher(true);
  TQXTranLang* loner = Switcher(false);
  // Each switcher holds one component, so a text that changes shows which switcher wrote it.
  a->SaveObjects()->AddObject(button)->SavePropValues()->Find("Caption")->GroupValues()->Put(1, "Sichern");
  b->SaveObjects()->AddObject(label)->SavePropValues()->Find("Caption")->GroupValues()->Put(1, "Name (de)");
  auto* extra = new TLabel(form);
  extra->SetName("Label2");
  extra->SetCaption("Street");
  loner->SaveObjects()->AddObject(extra)->SavePropValues()->Find("Caption")->GroupValues()->Put(1, "Strasse");

  a->SetGroupIndex(1);
  EXPECT_EQ(button->Caption(), "Sichern");
  EXPECT_EQ(label->Caption(), "Name (de)");
  EXPECT_EQ(b->GroupIndex(), 1);
  EXPECT_EQ(extra->Caption(), "Street") << "a switcher without LinkActive is not switched";
  loner->SetGroupIndex(1);
  EXPECT_EQ(extra->Caption(), "Strasse");
  EXPECT_EQ(a->GroupIndex(), 1);
  loner->SetGroupIndex(0);
  EXPECT_EQ(button->Caption(), "Sichern") << "nor does it switch the others";
}

TEST_F(TranLangTest, ReportFormsAndFieldsAndOtherPropertyKinds) {
  auto* report = NewObject<TQXReportForm>(nullptr);
  report->SetDesigner(&designer);
  auto* field = new TQXRptField(report);
  field->SetName("Field1");
  field->SetCaption("Total");
  field->SetHint("Sum");
  auto* onReport = new TButton(report);
  onReport->SetName("B");
  onReport->SetCaption("Print");
  onReport->SetHint("Prints");
  auto* s = new TQXTranLang(report);
  // The field loses Caption for its own class and Hint for the form's class; the button below
  // loses only Hint.
  EXPECT_TRUE(Values(s->SaveObjects()->AddObject(field)).empty()) << "neither a field's caption nor a hint";
  EXPECT_EQ(Values(s->SaveObjects()->AddObject(onReport)), (std::vector<std::string>{"Caption=Print [Print|Print]"}));
  report->SetDesigner(nullptr);
  report->Free();

  // An expression property is collected by its source and written back as one.
  auto* holder = new TExprHolder(form);
  holder->SetName("Holder");
  holder->Valid()->SetSource("x > 1");
  TQXTranLang* t = Switcher();
  TObjectPropValues* o = t->SaveObjects()->AddObject(holder);
  EXPECT_EQ(Values(o), (std::vector<std::string>{"Valid=x > 1 [x > 1|x > 1]"}));
  o->SavePropValues()->Find("Valid")->GroupValues()->Put(1, "x > 2");
  t->SetGroupIndex(1);
  EXPECT_EQ(holder->Valid()->GetSource(), "x > 2");

  // Stored names that the component does not publish, or publish as another type.
  auto* bad = static_cast<TPropValue*>(o->SavePropValues()->Add());
  // This entry was added last, so Valid is written before it fails.
  bad->SetPropName("Default");
  EXPECT_EQ(ErrorOf([&] { t->SetGroupIndex(0); }), "Only String Or TQXMacroObject Property Type Can Be Assigned");
  EXPECT_EQ(holder->Valid()->GetSource(), "x > 1") << "values written before the failure stay";
  bad->SetPropName("Colour");
  EXPECT_EQ(ErrorOf([&] { t->SetGroupIndex(0); }), "ColourNot Defined");

  // Without a designer nothing is collected.
  form->SetDesigner(nullptr);
  TQXTranLang* idle = Switcher();
  EXPECT_TRUE(Values(idle->SaveObjects()->AddObject(button)).empty());
  form->SetDesigner(&designer);
}

TEST_F(TranLangTest, PropValuesTravelInTheStream) {
  TQXTranLang* s = Switcher();
  s->SetName("Lang1");
  // Set before collecting, yet collecting stores two texts whatever the count; the Add below
  // supplies the one at index 2.
  s->SetGroupCount(3);
  TObjectPropValues* o = s->SaveObjects()->AddObject(button);
  o->SavePropValues()->Find("Caption")->GroupValues()->Add("Enregistrer");
  TMemoryStream image;
  WriteComponentToStream(&image, s);
  std::string bytes(static_cast<const char*>(image.Memory()), size_t(image.Size()));
  std::string text = qx::rtl::ObjectBinaryToText(bytes);
  EXPECT_NE(text.find("PropValues"), std::string::npos) << text;
  EXPECT_NE(text.find("'Enregistrer'"), std::string::npos) << text;

  // Read into a fresh switcher of the same form: the group values come back.
  form->SetDesigner(nullptr);
  // Without a designer the copy cannot collect from the button, so whatever it holds came from the
  // stream.
  auto* copy = new TQXTranLang(form);
  image.SetPosition(0);
  // Gives up the name "Lang1" to the copy, which reads it from the image; one owner cannot hold
  // two components of the same name.
  s->SetName("Lang0");
  ReadComponentFromStream(&image, copy);
  ASSERT_EQ(copy->SaveObjects()->Count(), 1);
  TObjectPropValues* c = copy->SaveObjects()->Object(0);
  // A lone component's image leaves the reference to its form's button open;
  // binding it now keeps what was read (the loading mark), a later change does not.
  if (!c->Component()) c->SetComponent(button);
  EXPECT_EQ(Values(c), Values(o));
  EXPECT_EQ(copy->GroupCount(), 3);
  // Once the loading mark is used up, a new component clears the entries, and with no designer
  // none are collected anew.
  auto* other = new TButton(form);
  c->SetComponent(other);
  EXPECT_TRUE(Values(c).empty());
  form->SetDesigner(&designer);
}
