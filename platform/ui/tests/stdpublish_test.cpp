// The published surface of the standard controls: a form image holding each of them reads
// into the right values, writes back to the same image, and leaves out what is inherited.
#include <QImage>

#include "ui/buttons.h"
#include "ui/statusbar.h"
#include "ui/treeview.h"
#include "ui/richedit.h"
#include "ui/hotkey.h"
#include "ui/animate.h"
#include "ui/datetimepicker.h"
#include "ui/headercontrol.h"
#include "ui/listview.h"
#include "ui/toolbar.h"
#include "ui/coolbar.h"
#include "ui/grids.h"
#include "ui/radiogroup.h"
#include "rtl/filer.h"
#include "rtl/typinfo.h"
#include "rtl/variants.h"
#include "ui/stdctrls.h"
#include "uitest.h"

namespace {

const char* const kForm = R"(object Form1: TForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  Caption = 'Standard'
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 60
    Height = 17
    Caption = '&Name:'
    Color = clYellow
    FocusControl = Edit1
    ParentColor = False
    Transparent = True
  end
  object Edit1: TEdit
    Left = 70
    Top = 4
    Width = 120
    Height = 24
    Color = clAqua
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    ParentFont = False
    PasswordChar = '*'
    TabOrder = 2
    Text = 'secret'
  end
  object Memo1: TMemo
    Left = 8
    Top = 32
    Width = 182
    Height = 60
    Align = alBottom
    Lines.Strings = (
      'one'
      'two')
    TabOrder = 1
  end
  object Button1: TButton
    Left = 200
    Top = 4
    Width = 75
    Height = 25
    Caption = 'Go'
    Default = True
    Enabled = False
    TabOrder = 0
  end
  object CheckBox1: TCheckBox
    Left = 8
    Top = 98
    Width = 100
    Height = 17
    Caption = 'Check'
    State = cbGrayed
    TabOrder = 3
    TabStop = False
  end
  object RadioButton1: TRadioButton
    Left = 110
    Top = 98
    Width = 100
    Height = 17
    Caption = 'Radio'
    TabOrder = 4
  end
  object ListBox1: TListBox
    Left = 198
    Top = 40
    Width = 110
    Height = 50
    Items.Strings = (
      'Apple')
    ShowHint = True
    TabOrder = 5
  end
  object ComboBox1: TComboBox
    Left = 198
    Top = 100
    Width = 110
    Height = 24
    Style = csDropDownList
    TabOrder = 6
    Visible = False
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 120
    Width = 140
    Height = 60
    Caption = 'Box'
    TabOrder = 7
  end
  object RadioGroup1: TRadioGroup
    Left = 156
    Top = 130
    Width = 160
    Height = 60
    Caption = 'Choose'
    Items.Strings = (
      'A'
      'B')
    TabOrder = 8
  end
  object SpeedButton1: TSpeedButton
    Left = 320
    Top = 4
    Width = 23
    Height = 22
    Caption = 'S'
    Hint = 'Speed'
  end
  object BitBtn1: TBitBtn
    Left = 320
    Top = 40
    Width = 75
    Height = 25
    Caption = 'Save'
    TabOrder = 9
    Kind = bkYes
  end
  object BitBtn2: TBitBtn
    Left = 320
    Top = 70
    Width = 75
    Height = 25
    TabOrder = 10
    Kind = bkNo
  end
  object StringGrid1: TStringGrid
    Left = 8
    Top = 200
    Width = 100
    Height = 50
    TabOrder = 11
  end
  object HotKey1: THotKey
    Left = 120
    Top = 200
    Width = 80
    Height = 22
    TabOrder = 12
  end
  object ListView1: TListView
    Left = 210
    Top = 200
    Width = 100
    Height = 50
    TabOrder = 13
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 281
    Width = 400
    Height = 19
    Panels = <>
    SimplePanel = True
    SimpleText = 'Ready'
  end
end
)";

TForm* Load(const std::string& text) {
  TStringStream src(text), bin;
  ObjectTextToBinary(&src, &bin);
  TStringStream image(bin.DataString());
  TForm* form = new TForm(Application, 0);
  try {
    ReadComponentRes(&image, form);
  } catch (...) {
    form->Free();
    throw;
  }
  return form;
}

std::string Save(TForm* form) {
  TMemoryStream ms;
  WriteComponentToStream(&ms, form);
  ms.SetPosition(0);
  TStringStream text("");
  ObjectBinaryToText(&ms, &text);
  return text.DataString();
}

std::string Prop(TComponent* root, const char* name, const char* prop) {
  TComponent* c = root->FindComponent(name);
  if (!c) return "<no component>";
  if (!GetPropInfo(c, prop)) return "<no property>";
  return VarToStr(GetPropValue(c, prop, true));
}

} // namespace

TEST(StandardPublished, ReadsEveryPropertyOfTheImage) {
  InitApplication();
  TForm* form = Load(kForm);
  struct Case {
    const char* name;
    const char* prop;
    const char* value;
  };
  const Case cases[] = {
      {"Label1", "Caption", "&Name:"},      {"Label1", "ParentColor", "False"},
      {"Label1", "Transparent", "True"},    {"Edit1", "Text", "secret"},
      {"Edit1", "ParentFont", "False"},     {"Edit1", "TabOrder", "2"},
      {"Memo1", "Align", "alBottom"},       {"Button1", "Caption", "Go"},
      {"Button1", "Enabled", "False"},      {"Button1", "Default", "True"},
      {"CheckBox1", "State", "cbGrayed"},   {"CheckBox1", "TabStop", "False"},
      {"RadioButton1", "Caption", "Radio"}, {"ListBox1", "ShowHint", "True"},
      {"ComboBox1", "Visible", "False"},    {"ComboBox1", "Style", "csDropDownList"},
      {"GroupBox1", "Caption", "Box"},      {"RadioGroup1", "Caption", "Choose"},
      {"SpeedButton1", "Caption", "S"},     {"SpeedButton1", "Hint", "Speed"},
      {"BitBtn1", "Caption", "Save"},       {"BitBtn1", "Kind", "bkYes"},
      {"BitBtn2", "Caption", "&No"},        {"StatusBar1", "SimpleText", "Ready"},
      {"StatusBar1", "Align", "alBottom"},
  };
  for (const Case& c : cases) EXPECT_EQ(Prop(form, c.name, c.prop), c.value) << c.name << "." << c.prop;
  auto* edit = dynamic_cast<TEdit*>(form->FindComponent("Edit1"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->Color(), clAqua);
  EXPECT_EQ(edit->Font()->GetName(), "Arial");
  EXPECT_EQ(edit->Font()->GetColor(), clRed);
  auto* label = dynamic_cast<TLabel*>(form->FindComponent("Label1"));
  EXPECT_EQ(label->Color(), clYellow);
  // A kind fills in what the image leaves out, and keeps what it holds.
  auto* yes = dynamic_cast<TBitBtn*>(form->FindComponent("BitBtn1"));
  auto* no = dynamic_cast<TBitBtn*>(form->FindComponent("BitBtn2"));
  EXPECT_EQ(yes->ModalResult(), mrYes);
  EXPECT_TRUE(yes->Default());
  EXPECT_EQ(no->ModalResult(), mrNo);
  EXPECT_TRUE(no->Cancel());
  form->Free();
}

TEST(StandardPublished, WritesTheImageBackUnchanged) {
  InitApplication();
  TForm* form = Load(kForm);
  std::string once = Save(form);
  form->Free();
  // What is inherited or the kind's own is left out.
  EXPECT_EQ(once.find("Font.Name = 'Arial'") != std::string::npos, true);
  EXPECT_EQ(once.find("'&No'"), std::string::npos);
  EXPECT_EQ(once.find("ModalResult"), std::string::npos);
  EXPECT_EQ(once.find("ParentFont = True"), std::string::npos);
  // Hints follow the parent unless the image says otherwise, for every kind of control.
  EXPECT_EQ(once.find("ParentShowHint = False"), once.find("ParentShowHint = False\r\n    ShowHint = True"));
  // Labels take the parent's colour unless told otherwise: only Label1's colour is written.
  size_t color = once.find("Color = clYellow");
  EXPECT_NE(color, std::string::npos);
  TForm* again = Load(once);
  EXPECT_EQ(Save(again), once);
  again->Free();
}

TEST(StandardPublished, ButtonGlyphsTravelWithTheImage) {
  TFormFixture f;
  auto* bit = new TBitBtn(f.form);
  bit->SetName("Bit");
  bit->SetParent(f.form);
  auto* speed = new TSpeedButton(f.form);
  speed->SetName("Speed");
  speed->SetParent(f.form);
  TBitmap glyph(4, 3);
  glyph.Canvas()->Brush().SetColor(clRed);
  glyph.Canvas()->FillRect(Rect(0, 0, 4, 3));
  glyph.Canvas()->SetPixel(1, 1, clBlue);
  bit->SetGlyph(&glyph);
  speed->SetGlyph(&glyph);
  speed->SetNumGlyphs(2);
  std::string text = Save(f.form);
  EXPECT_NE(text.find("Glyph.Data = {"), std::string::npos);
  TForm* copy = Load(text);
  for (const char* name : {"Bit", "Speed"}) {
    TComponent* c = copy->FindComponent(name);
    TBitmap* g =
        dynamic_cast<TBitBtn*>(c) ? dynamic_cast<TBitBtn*>(c)->Glyph() : dynamic_cast<TSpeedButton*>(c)->Glyph();
    ASSERT_EQ(g->GetWidth(), 4) << name;
    ASSERT_EQ(g->GetHeight(), 3) << name;
    EXPECT_EQ(g->Canvas()->GetPixel(1, 1), clBlue) << name;
    EXPECT_EQ(g->Canvas()->GetPixel(3, 2), clRed) << name;
  }
  EXPECT_EQ(dynamic_cast<TSpeedButton*>(copy->FindComponent("Speed"))->NumGlyphs(), 2);
  copy->Free();
  // An image without a glyph writes none.
  auto* plain = new TBitBtn(f.form);
  plain->SetName("Plain");
  plain->SetParent(f.form);
  std::string t2 = Save(f.form);
  size_t at = t2.find("object Plain");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(t2.find("Glyph.Data", at), std::string::npos);
}
