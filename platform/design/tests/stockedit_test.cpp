// The stock editors of the control layer's types, on real controls and fonts.
#include <gtest/gtest.h>

#include <fstream>

#include "design/stockedit.h"
#include "rtl/sysutils.h"
#include "ui/dialogs.h"
#include "ui/forms.h"
#include "ui/graphics.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

namespace {

// A component with a date, a date-time, a time and a media file name.
class TStamped : public TComponent {
  QX_CLASS(TStamped, TComponent)
  explicit TStamped(TComponent* AOwner) : TComponent(AOwner) {}
  // The three fields share the C++ type double; what makes one a date and another a time is the
  // type info given at registration, and the editors are chosen from that.
  double FDay = 0, FWhen = 0, FClock = 0;
  std::string FFileName, FImeName;
};

// Installs a dialog hook for the length of a scope. The destructor clears the hook, so one that
// captures a test's locals by reference is gone before those locals are, even when an ASSERT
// leaves the test early. It sets nullptr instead of restoring an earlier hook, so two scopes must
// not be nested.
struct HookScope {
  explicit HookScope(TDialogHook H) { DialogHook = std::move(H); }
  ~HookScope() { DialogHook = nullptr; }
};

// The default editor of Instance's property Name, holding Instance.
TPropertyEditorPtr EditorOf(TPersistent* Instance, const std::string& Name) {
  PPropInfo P = GetPropInfo(Instance, Name);
  EXPECT_NE(P, nullptr) << Name;
  // EXPECT_NE records the failure but does not leave the function, so the null case needs its own
  // return.
  if (!P) return nullptr;
  // The 1 is the number of selected instances and must match the single SetPropEntry at index 0.
  // The entry is filled in before Initialize, so the editor already has its instance by then.
  TPropertyEditorPtr E = CreatePropertyEditor(P, 1, nullptr, Instance->ClassType());
  E->SetPropEntry(0, Instance, P);
  E->Initialize();
  return E;
}

// Collects what GetValues hands to its callback, in the order given; the checks on front, back and
// fixed indexes depend on that order.
std::vector<std::string> ValuesOf(const TPropertyEditor& E) {
  std::vector<std::string> V;
  E.GetValues([&](const std::string& S) { V.push_back(S); });
  return V;
}

bool Has(const std::vector<std::string>& V, const std::string& S) {
  return std::find(V.begin(), V.end(), S) != V.end();
}

} // namespace

QX_BEGIN_CLASS(TStamped, "StampUnit")
b.Property("Day", &TStamped::FDay).Type(&TypeInfo_TDate);
b.Property("When", &TStamped::FWhen).Type(&TypeInfo_TDateTime);
b.Property("Clock", &TStamped::FClock).Type(&TypeInfo_TTime);
b.Property("FileName", &TStamped::FFileName);
b.Property("ImeName", &TStamped::FImeName);
QX_END_CLASS(TStamped)

class StockEditors : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registrations are global, so they are cleared before and after a test; otherwise an editor
    // registered elsewhere could take the place of the stock one.
    ClearPropertyEditorRegistrations();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    Button = new TButton(Form.get());
    Button->SetName("Button1");
    // The order of the SetParent calls matters: Button gets tab position 0 and Other gets 1, which
    // the TabOrder case starts from.
    Button->SetParent(Form.get());
    Other = new TButton(Form.get());
    Other->SetName("Button2");
    Other->SetParent(Form.get());
    Item = new TMenuItem(Form.get());
    Stamped = new TStamped(Form.get());
    Stamped->SetName("Stamped1");
  }
  void TearDown() override {
    ClearPropertyEditorRegistrations();
    // The form is destroyed through Free, so the unique_ptr has to give it up first or it would
    // delete it a second time. The buttons, menu item and stamped component are not freed here
    // because the form was passed as their owner.
    Form.release()->Free();
  }
  std::unique_ptr<TForm> Form;
  TButton *Button = nullptr, *Other = nullptr;
  TMenuItem* Item = nullptr;
  TStamped* Stamped = nullptr;
};

// The rows run in order on the same objects, so a later row overwrites an earlier one and the
// checks after the loop see the last value written. A number that has a name is shown by that
// name: 255 is $000000FF, pure red, and comes back as clRed, while 42 has no modal result name and
// stays 42.
TEST_F(StockEditors, ValueTextAndSetValue) {
  TFont* Font = Button->Font();
  struct Case {
    TPersistent* Instance;
    const char* Prop;
    const char* Typed;
    const char* Shown; // what GetValue answers afterwards
  } Cases[] = {
      {Font, "Color", "clRed", "clRed"},
      {Font, "Color", "$00123456", "$00123456"},
      {Font, "Color", "clBtnFace", "clBtnFace"},
      {Font, "Color", "255", "clRed"},
      {Button, "Cursor", "crHourGlass", "crHourGlass"},
      {Button, "Cursor", "-2", "crArrow"},
      {Button, "Cursor", "5", "5"},
      {Font, "Charset", "GREEK_CHARSET", "GREEK_CHARSET"},
      {Font, "Charset", "0", "ANSI_CHARSET"},
      {Font, "Charset", "3", "3"},
      {Font, "Name", "Courier New", "Courier New"},
      {Button, "ModalResult", "mrCancel", "mrCancel"},
      {Button, "ModalResult", "6", "mrYes"},
      {Button, "ModalResult", "42", "42"},
      {Item, "ShortCut", "Ctrl+S", "Ctrl+S"},
      {Item, "ShortCut", "(None)", "(None)"},
      {Item, "ShortCut", "Shift+F5", "Shift+F5"},
      {Button, "TabOrder", "1", "1"},
      {Button, "Caption", "&Save", "&Save"},
      {Button, "Name", "SaveButton", "SaveButton"},
      {Stamped, "Day", "", ""},
      {Stamped, "Clock", "", ""},
  };
  for (const Case& C : Cases) {
    // A new editor is made for each row. Instances are held by pointer, so the row that renames
    // Button to SaveButton does not disturb any lookup.
    TPropertyEditorPtr E = EditorOf(C.Instance, C.Prop);
    ASSERT_TRUE(E) << C.Prop;
    E->SetValue(C.Typed);
    EXPECT_EQ(E->GetValue(), C.Shown) << C.Prop << " " << C.Typed;
  }
  EXPECT_EQ(Font->GetColor(), clRed);
  EXPECT_EQ(Item->ShortCut(), TShortCut(unsigned(scShift) | unsigned(VK_F5)));
  // The rows wrote mrCancel, 6 and then 42; the last one remains.
  EXPECT_EQ(Button->ModalResult(), 42);
  EXPECT_EQ(Button->Name(), "SaveButton");
  EXPECT_EQ(Other->TabOrder(), 0); // the other button moved down
}

TEST_F(StockEditors, DatesRoundTripInTheShortFormats) {
  // A date-time counts days, with the time as the fraction of a day: 13:45:30 is 49530 of 86400
  // seconds, about 0.57326. Adding Day and At therefore gives one valid date-time. The leap day
  // also exercises the calendar check.
  TDateTime Day = EncodeDate(2024, 2, 29), At = EncodeTime(13, 45, 30, 0);
  struct Case {
    const char* Prop;
    std::string Typed;
    double Stored;
  } Cases[] = {
      {"Day", DateToStr(Day), Day},
      {"When", DateTimeToStr(Day + At), Day + At},
      {"Clock", TimeToStr(At), At},
  };
  for (const Case& C : Cases) {
    TPropertyEditorPtr E = EditorOf(Stamped, C.Prop);
    E->SetValue(C.Typed);
    // The tolerance of 1e-6 day is about 0.09 seconds: it absorbs rounding of the fraction, yet a
    // value one second off (about 1.2e-5) would fail.
    EXPECT_NEAR(GetFloatProp(Stamped, C.Prop), C.Stored, 1e-6) << C.Prop;
    EXPECT_EQ(E->GetValue(), C.Typed) << C.Prop;
  }
}

TEST_F(StockEditors, RefusedTextChangesNothing) {
  Button->SetCaption("Keep");
  // The rows cover unknown identifiers, bad hex digits and values out of range. For instance 256
  // is one more than a byte can hold, and 25:99 is wrong in both hour and minute.
  struct Case {
    TPersistent* Instance;
    const char* Prop;
    const char* Typed;
  } Cases[] = {
      {Button->Font(), "Color", "clNoSuchColour"},
      {Button->Font(), "Color", "$12GG"},
      {Button, "Cursor", "crNoSuchCursor"},
      {Button, "Cursor", "40000"},
      {Button->Font(), "Charset", "KLINGON_CHARSET"},
      {Button->Font(), "Charset", "256"},
      {Button, "ModalResult", "mrMaybe"},
      {Item, "ShortCut", "Ctrl+Nothing"},
      {Button, "TabOrder", "-5"},
      {Button, "Name", "1st button"},
      {Button, "Name", "Button2"}, // taken
      {Stamped, "Day", "31/31/31"},
      {Stamped, "When", "tomorrow"},
      {Stamped, "Clock", "25:99"},
  };
  for (const Case& C : Cases) {
    TPropertyEditorPtr E = EditorOf(C.Instance, C.Prop);
    // The old text is read before the refused SetValue, so the second comparison proves that the
    // exception came before anything was stored.
    std::string Before = E->GetValue();
    EXPECT_THROW(E->SetValue(C.Typed), Exception) << C.Prop << " " << C.Typed;
    EXPECT_EQ(E->GetValue(), Before) << C.Prop << " " << C.Typed;
  }
}

TEST_F(StockEditors, ValueLists) {
  TPropertyEditorPtr Color = EditorOf(Button->Font(), "Color");
  std::vector<std::string> Colors = ValuesOf(*Color);
  // The order is fixed: indexes 0 to 15 are the standard colours, 16 to 40 the system colours, 41
  // is clNone and 42 is clDefault. ASSERT stops here on a wrong count, since the lines below index
  // into the list.
  ASSERT_EQ(Colors.size(), 43u); // 16 standard, 25 system colours, clNone, clDefault
  EXPECT_EQ(Colors[0], "clBlack");
  EXPECT_EQ(Colors[8], "clSilver");
  EXPECT_EQ(Colors[15], "clWhite");
  EXPECT_EQ(Colors[16], "clScrollBar");
  EXPECT_EQ(Colors[40], "clInfoBk");
  EXPECT_EQ(Colors[42], "clDefault");
  // A name that is offered in the list must also be readable, or picking it would be refused.
  for (const std::string& N : Colors) {
    TColor C;
    EXPECT_TRUE(IdentToColor(N, C)) << N;
  }

  std::vector<std::string> Cursors = ValuesOf(*EditorOf(Button, "Cursor"));
  EXPECT_TRUE(Has(Cursors, "crDefault") && Has(Cursors, "crHourGlass") && Has(Cursors, "crSQLWait"));
  std::vector<std::string> Charsets = ValuesOf(*EditorOf(Button->Font(), "Charset"));
  EXPECT_EQ(Charsets.size(), 19u);
  EXPECT_EQ(Charsets.front(), "ANSI_CHARSET");
  EXPECT_EQ(Charsets.back(), "OEM_CHARSET");
  EXPECT_EQ(ValuesOf(*EditorOf(Button, "ModalResult")),
            (std::vector<std::string>{"mrNone", "mrOk", "mrCancel", "mrAbort", "mrRetry", "mrIgnore", "mrYes", "mrNo",
                                      "mrAll"}));
  std::vector<std::string> Keys = ValuesOf(*EditorOf(Item, "ShortCut"));
  EXPECT_EQ(Keys.front(), "(None)");
  EXPECT_TRUE(Has(Keys, "Ctrl+A") && Has(Keys, "F12") && Has(Keys, "Shift+Ctrl+F1"));
  // (None) is skipped because it stands for shortcut 0, the same value TextToShortCut gives for
  // text it cannot read.
  for (const std::string& K : Keys)
    if (K != "(None)") { EXPECT_NE(TextToShortCut(K), 0) << K; }

  TPropertyEditorPtr FontName = EditorOf(Button->Font(), "Name");
  // Sorting is left to whoever shows the list: the editor asks for it with paSortList but hands
  // the faces over in the order of Screen's list, as the first entry shows.
  EXPECT_TRUE(FontName->GetAttributes().Contains(paSortList));
  std::vector<std::string> Faces = ValuesOf(*FontName);
  EXPECT_EQ(int(Faces.size()), Screen->Fonts()->Count());
  ASSERT_FALSE(Faces.empty());
  EXPECT_EQ(Faces.front(), Screen->Fonts()->Strings(0));
  TPropertyEditorPtr Ime = EditorOf(Stamped, "ImeName");
  EXPECT_TRUE(Ime->GetAttributes().Contains(paValueList));
  // The name is added after the editor was made, so the list has to be read when GetValues runs.
  // Screen is shared between tests, hence the Clear afterwards.
  Screen->Imes()->Add("Pinyin");
  EXPECT_EQ(ValuesOf(*Ime), (std::vector<std::string>{"Pinyin"}));
  Screen->Imes()->Clear();
}

TEST_F(StockEditors, OneComponentAtATimeForNameAndTabOrder) {
  std::vector<std::string> Shared;
  // With two buttons selected, the callback receives editors for the properties that can be edited
  // together. A name must be unique and a tab position belongs to one control, so those two are
  // left out.
  GetComponentProperties({Button, Other}, tkProperties, [&](TPropertyEditorPtr E) { Shared.push_back(E->GetName()); });
  EXPECT_TRUE(Has(Shared, "Caption"));
  EXPECT_TRUE(Has(Shared, "Font"));
  EXPECT_FALSE(Has(Shared, "Name"));
  EXPECT_FALSE(Has(Shared, "TabOrder"));
  EXPECT_TRUE(EditorOf(Button, "Caption")->GetAttributes().Contains(paAutoUpdate));
}

TEST_F(StockEditors, ARegistrationStillWins) {
  // The plain integer editor replaces the cursor editor for TButton alone, which shows in the
  // text: crArrow appears as -2. The form is no TButton and keeps the stock editor with its names.
  RegisterPropertyEditor(tkInteger, "TButton", "Cursor",
                         [](int N, const TPropertyEditor* P) { return std::make_unique<TIntegerProperty>(N, P); });
  Button->SetCursor(crArrow);
  EXPECT_EQ(EditorOf(Button, "Cursor")->GetValue(), "-2");
  EXPECT_EQ(EditorOf(Form.get(), "Cursor")->GetValue(), "crDefault"); // not a button
  ClearPropertyEditorRegistrations();
}

TEST_F(StockEditors, DialogsThroughTheHook) {
  std::vector<std::string> Kinds;
  bool Ok = true;
  // A media file the dialog picks, in the test's working folder under build/.
  const std::string Picked = ExpandFileName("stock-pick.wav");
  { std::ofstream(Picked) << "RIFF"; }
  // Ok is captured by reference, so the test can switch between Cancel and OK without a new hook.
  // The kind is logged before the Cancel answer, so cancelled dialogs are counted too.
  HookScope Hook([&](TDialogRequest& R) {
    Kinds.push_back(R.Kind);
    if (!Ok) return int(mrCancel);
    if (auto* D = dynamic_cast<TColorDialog*>(R.Dialog)) {
      EXPECT_EQ(D->Color, clMaroon); // starts from the value
      D->Color = TColor(0x00336699);
    } else if (auto* F = dynamic_cast<TFontDialog*>(R.Dialog)) {
      EXPECT_EQ(F->Font()->GetName(), "Courier New");
      F->Font()->SetName("Liberation Sans");
      F->Font()->SetColor(clBlue);
    } else if (R.Kind == "open") {
      // R.Value carries the file name both ways: the current value comes in and the picked one
      // goes out.
      EXPECT_EQ(R.Value, "intro.avi");
      R.Value = Picked;
    }
    return int(mrOk);
  });

  TFont* Font = Button->Font();
  Font->SetColor(clMaroon);
  Font->SetName("Courier New");
  TPropertyEditorPtr Color = EditorOf(Font, "Color");
  EXPECT_TRUE(Color->GetAttributes().Contains(paDialog));
  Ok = false;
  Color->Edit();
  EXPECT_EQ(Font->GetColor(), clMaroon); // Cancel changes nothing
  Ok = true;
  Color->Edit();
  // The picked colour has no identifier, so it is shown in hex.
  EXPECT_EQ(Color->GetValue(), "$00336699");

  // The font dialog writes to both selected buttons' fonts.
  Font->SetColor(clBlack);
  PPropInfo FP = GetPropInfo(Button, "Font");
  // The count of 2 must match the two SetPropEntry calls. One Edit opens a single dialog, which
  // starts from the first button's font.
  TFontProperty FontEditor(2, nullptr);
  FontEditor.SetPropEntry(0, Button, FP);
  FontEditor.SetPropEntry(1, Other, FP);
  EXPECT_TRUE(FontEditor.GetAttributes().Contains(paDialog));
  FontEditor.Edit();
  EXPECT_EQ(Button->Font()->GetName(), "Liberation Sans");
  EXPECT_EQ(Other->Font()->GetName(), "Liberation Sans");
  EXPECT_EQ(Other->Font()->GetColor(), clBlue);

  Stamped->FFileName = "intro.avi";
  // This editor is built directly because the test never registers it for the property; EditorOf
  // would give the default one.
  TMPFilenameProperty Media(1, nullptr);
  Media.SetPropEntry(0, Stamped, GetPropInfo(Stamped, "FileName"));
  Ok = false;
  Media.Edit();
  EXPECT_EQ(Stamped->FFileName, "intro.avi");
  Ok = true;
  Media.Edit();
  EXPECT_EQ(Stamped->FFileName, Picked);
  // One dialog per Edit: the cancelled and the accepted colour, the font, then the cancelled and
  // the accepted file.
  EXPECT_EQ(Kinds, (std::vector<std::string>{"color", "color", "font", "open", "open"}));
}
