// The Pascal unit of a form: the text operations, handler declarations from
// the events' method types, a new unit, a second run with its backup, the
// update of a hand-edited unit (new uses entries and fields, stale field
// lines), a unit that belongs to another class. Free Pascal compiles the
// written unit beside its form file when it is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ui/dialogs.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"
#include "ui/timer.h"
#include "rtl/filer.h"
#include "qx/testsupport.h"
#include "qxfw/qxstore.h"
#include "qxfw/rtcontroller.h"
#include "kit/ctrlcore.h"
#include "kit/fixdfm.h"
#include "kit/frmtopas.h"
#include "kit/kitstart.h"
#include "kit/rtdesign.h"

using namespace qxkit;

// A component of a unit Free Pascal does not have, with an event that returns a value.
QX_EVENT(TLookupEvent, bool(TObject* Sender, const std::string& Key, const std::vector<int32_t>& Values, int& Count));
class TLookupProbe : public TComponent {
  QX_CLASS(TLookupProbe, TComponent)
  explicit TLookupProbe(TComponent* AOwner) : TComponent(AOwner) {}
  TLookupEvent OnLookup;
};
QX_BEGIN_CLASS(TLookupProbe, "LookupCtrls")
b.Event("OnLookup", &TLookupProbe::OnLookup);
QX_END_CLASS(TLookupProbe)

// The designed form's class, with the handlers its events name.
class TOrderForm : public TForm {
  QX_CLASS(TOrderForm, TForm)
  explicit TOrderForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  void FormCreate(TObject*) {}
  void Button1Click(TObject*) {}
  void Edit1KeyPress(TObject*, char&) {}
  bool LookupTheCustomerAccountOfTheOrderEntry(TObject*, const std::string&, const std::vector<int32_t>&, int&) {
    return false;
  }
};
QX_BEGIN_CLASS(TOrderForm, "OrderEntry")
b.Method<&TOrderForm::FormCreate>("FormCreate");
b.Method<&TOrderForm::Button1Click>("Button1Click");
b.Method<&TOrderForm::Edit1KeyPress>("Edit1KeyPress");
b.Method<&TOrderForm::LookupTheCustomerAccountOfTheOrderEntry>("LookupTheCustomerAccountOfTheOrderEntry");
QX_END_CLASS(TOrderForm)

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines after the header blocks.
std::vector<std::string> Body(const std::vector<std::string>& lines) {
  size_t i = 0;
  while (i < lines.size() && (lines[i].rfind("//", 0) == 0 || lines[i].empty())) ++i;
  return {lines.begin() + long(i), lines.end()};
}

void SetHandler(TComponent* c, const char* event, TComponent* root, const char* handler) {
  SetMethodProp(c, GetPropInfo(c->ClassType(), event),
                TMethod{root->MethodAddress(handler), static_cast<void*>(static_cast<TObject*>(root))});
}

// Compiles the unit with Free Pascal against stub units of the class library's
// units it lacks; the form file stands beside the unit, as its directive asks.
void Compile(const qx::test::ScratchDir& dir, const std::string& unit, const std::string& formFile) {
  if (std::system("command -v fpc >/dev/null 2>&1") != 0) return;
  const char* stubs[][2] = {
      {"Windows", ""},
      {"Messages", ""},
      {"Graphics", ""},
      {"Dialogs", ""},
      {"Controls", "TControl = class(TComponent) end; TWinControl = class(TControl) end;"},
      {"Forms", "TForm = class(TComponent) end; TDataModule = class(TComponent) end;"},
      {"StdCtrls", "TButton = class(TComponent) end; TEdit = class(TComponent) end;"},
      {"ExtCtrls", "TTimer = class(TComponent) end; TPanel = class(TComponent) end;"},
      {"LookupCtrls", "TLookupProbe = class(TComponent) end;"},
  };
  std::string stubDir = dir / "stubs";
  std::system(("mkdir -p " + stubDir).c_str());
  for (auto& s : stubs)
    std::ofstream(stubDir + "/" + s[0] + ".pas")
        << "unit " << s[0] << ";\n{$mode delphi}\ninterface\nuses Classes;\n"
        << (*s[1] ? std::string("type ") + s[1] + "\n" : std::string()) << "implementation\nend.\n";
  ASSERT_TRUE(::FileExists(formFile)) << formFile;
  std::string log = dir / "fpc-unit.log";
  std::string cmd = "cd " + dir.Path() + " && fpc -Mdelphi -Cn -vew -Fu" + stubDir + " -FU" + stubDir + " " + unit +
                    " >" + log + " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadText(unit) << "\n" << ReadText(log);
}

class UnitWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    SetKitWorkFolder(dir.Path());
    form = new TOrderForm(Application);
    form->SetName("OrderForm");
    button = Make<TButton>("Button1");
    edit = Make<TEdit>("Edit1");
    probe = new TLookupProbe(form);
    probe->SetName("Probe1");
    SetHandler(form, "OnCreate", form, "FormCreate");
    SetHandler(button, "OnClick", form, "Button1Click");
    SetHandler(edit, "OnKeyPress", form, "Edit1KeyPress");
    SetHandler(probe, "OnLookup", form, "LookupTheCustomerAccountOfTheOrderEntry");
    designer = new TRTDesigner;
  }
  void TearDown() override {
    designer->Free();
    form->Free();
    SetKitWorkFolder("");
  }
  template <class T>
  T* Make(const std::string& name) {
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(form);
    return c;
  }
  qx::test::ScratchDir dir{"qxunitwriter"};
  TOrderForm* form = nullptr;
  TButton* button = nullptr;
  TEdit* edit = nullptr;
  TLookupProbe* probe = nullptr;
  TRTDesigner* designer = nullptr;
};

TEST(UnitWriterText, SplitWordAndLineSearch) {
  struct Split {
    std::string Text;
    char Sep;
    std::vector<std::string> Pieces;
  };
  std::string a76(76, 'a');
  std::string a100(100, 'a');
  Split splits[] = {
      {"short, text;", ',', {"short, text;"}},
      {std::string(77, 'x'), ',', {std::string(77, 'x')}},
      // The 77th character is the separator: the first piece is 77 characters.
      {a76 + ", tail", ',', {a76 + ",", "tail"}},
      // Cut after the last separator within the first 77.
      {"alpha, " + a76, ',', {"alpha,", a76}},
      // No separator in the first 77: a hard cut at 77, and the split ends.
      {a100, ' ', {std::string(77, 'a'), std::string(23, 'a')}},
  };
  for (const Split& s : splits) EXPECT_EQ(TFormToPas::SplitLine(s.Text, s.Sep), s.Pieces) << s.Text;

  struct Word {
    std::string Line;
    bool Holds;
  } words[] = {
      {"uses", true},          {"  uses  ", true},
      {"uses Windows;", true}, {"  uses Windows", true},
      {" uses", true},         {"{ no uses here }", true},
      {"usesX", false},        {"  reuses x", false},
      {"  uses,", false},      {"implementation uses", false},
  };
  for (const Word& w : words) EXPECT_EQ(TFormToPas::IsWordLine(w.Line, "uses"), w.Holds) << w.Line;

  std::vector<std::string> lines = {
      "type",                            // 0
      "  { Button1 in a comment }",      // 1: an opened and closed comment: examined
      "  (* Button1 inside",             // 2: opens a comment: examined
      "     Button1 still inside",       // 3: inside: skipped
      "     ends *) Button10: TButton;", // 4: closes it: examined, but Button10 is no Button1
      "  x: string = '{'; // Button1",   // 5: quoted brace; the name after "//" does not count
      "    button1: TButton;",           // 6: names compare without case
  };
  EXPECT_EQ(TFormToPas::FindLine("Button1", lines, 0, 7), 1);
  EXPECT_EQ(TFormToPas::FindLine("Button1", lines, 2, 7), 2);
  EXPECT_EQ(TFormToPas::FindLine("Button1", lines, 3, 7), 6);
  EXPECT_EQ(TFormToPas::FindLine("Button1", lines, 3, 6), -1);
  EXPECT_EQ(TFormToPas::FindLine("still", lines, 0, 7), -1);
  EXPECT_EQ(TFormToPas::FindLine("Button10", lines, 0, 7), 4);
  EXPECT_EQ(TFormToPas::FindLine("TButton", lines, 5, 6), -1);
}

TEST(UnitWriterText, DeclarationsFollowTheEventsMethodTypes) {
  struct Case {
    PTypeInfo Type;
    std::string Declaration;
  } cases[] = {
      {TypeInfo<TNotifyEvent>(), "Click(Sender: TObject);"},
      {TypeInfo<TKeyPressEvent>(), "Click(Sender: TObject; var Key: Char);"},
      {TypeInfo<TKeyEvent>(), "Click(Sender: TObject; var Key: Word; Shift: TShiftState);"},
      {TypeInfo<TMouseEvent>(),
       "Click(Sender: TObject; Button: TMouseButton; Shift: TShiftState; X: Integer; Y: Integer);"},
      {TypeInfo<TCloseEvent>(), "Click(Sender: TObject; var Action: TCloseAction);"},
      // A function: the parameter text keeps the blank after its last parameter.
      {TypeInfo<TLookupEvent>(),
       "Click(Sender: TObject; const Key: string; const Values: array of Integer; var Count: Integer ): Boolean;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TFormToPas::BuildDeclaration("Click", GetMethodTypeData(c.Type)), c.Declaration) << c.Type->Name;
}

TEST_F(UnitWriterTest, ANewUnitHoldsTheFieldsUsesAndAnEmptyBodyPerHandler) {
  auto* timer = new TTimer(form);
  timer->SetName("Timer1");
  TFormToPas::WriteUnit(form, designer);
  std::string file = dir / "OrderEntry.pas";
  ASSERT_TRUE(::FileExists(file));
  EXPECT_FALSE(::FileExists(dir / "OrderEntry._pa"));
  std::vector<std::string> lines = ReadLines(file);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("//--------------- Modified on: ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "// Framix Convert form to DFM and PAS");
  EXPECT_EQ(lines[2], "// Created File: " + (dir / "OrderEntry.PAS"));
  EXPECT_EQ(lines[3], "//-----------------------------------------------------------------------");
  EXPECT_EQ(lines[4], "");
  std::vector<std::string> expected = {
      "unit OrderEntry;",
      "",
      "interface",
      "",
      "uses",
      "  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,",
      "  StdCtrls, LookupCtrls, ExtCtrls;",
      "",
      "type",
      "  TOrderForm = class(TForm)",
      "    Button1: TButton;",
      "    Edit1: TEdit;",
      "    Probe1: TLookupProbe;",
      "    Timer1: TTimer;",
      "    procedure FormCreate(Sender: TObject);",
      "    procedure Button1Click(Sender: TObject);",
      "    procedure Edit1KeyPress(Sender: TObject; var Key: Char);",
      "    function LookupTheCustomerAccountOfTheOrderEntry(Sender: TObject; const Key:",
      "      string; const Values: array of Integer; var Count: Integer ): Boolean;",
      "  private",
      "    { Private declarations }",
      "  public",
      "    { Public declarations }",
      "  end;",
      "",
      "var",
      "  OrderForm: TOrderForm;",
      "",
      "implementation",
      "",
      "{$R *.DFM}",
      "",
      "procedure TOrderForm.FormCreate(Sender: TObject);",
      "begin",
      "",
      "end;",
      "",
      "procedure TOrderForm.Button1Click(Sender: TObject);",
      "begin",
      "",
      "end;",
      "",
      "procedure TOrderForm.Edit1KeyPress(Sender: TObject; var Key: Char);",
      "begin",
      "",
      "end;",
      "",
      "function TOrderForm.LookupTheCustomerAccountOfTheOrderEntry(Sender: TObject;",
      "  const Key: string; const Values: array of Integer; var Count: Integer ):",
      "  Boolean;",
      "begin",
      "",
      "end;",
      "",
      "end.",
  };
  EXPECT_EQ(Body(lines), expected);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 77u + 6u) << line;
  // Without a designer no handler is declared.
  std::remove(file.c_str());
  TFormToPas::WriteUnit(form, nullptr);
  EXPECT_EQ(ReadText(file).find("procedure"), std::string::npos);
  std::remove(file.c_str());
  TFormToPas::WriteUnit(form, designer);
  // The form file beside it, then Free Pascal compiles the pair.
  DialogHook = [](TDialogRequest&) { return int(mrYes); };
  ExportFormToDfm(form, false);
  DialogHook = nullptr;
  timer->Free();
  Compile(dir, file, dir / "OrderEntry.DFM");
}

TEST_F(UnitWriterTest, ASecondRunKeepsTheUnitAndBacksUpTheFirst) {
  TFormToPas::WriteUnit(form, designer);
  std::string file = dir / "OrderEntry.pas", backup = dir / "OrderEntry._pa";
  std::string first = ReadText(file);
  TFormToPas::WriteUnit(form, designer);
  EXPECT_EQ(ReadText(backup), first);
  std::vector<std::string> lines = ReadLines(file);
  // A second header block above the first, naming the backup.
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[2], "// Backup File: " + (dir / "OrderEntry._PA"));
  EXPECT_EQ(lines[3], "// Created File: " + (dir / "OrderEntry.PAS"));
  EXPECT_EQ(lines[6].rfind("//--------------- Modified on: ", 0), 0u) << lines[6];
  EXPECT_EQ(Body(lines), Body(ReadLines(backup))) << "fields and uses stay as they were";
  // A third run backs up the second.
  std::string second = ReadText(file);
  TFormToPas::WriteUnit(form, designer);
  EXPECT_EQ(ReadText(backup), second);
}

TEST_F(UnitWriterTest, AnEditedUnitGainsNewComponentsAndLosesDeletedOnes) {
  std::string file = dir / "OrderEntry.pas";
  std::ofstream(file) << R"(unit OrderEntry;

interface

uses Windows, SysUtils, Classes, Forms,
  StdCtrls;

type
  TOrderForm = class(TForm)
    Button1: TButton;
    OldLabel: TLabel;

    Edit1: TEdit;
    { a brace comment: kept }
    // a line comment: kept
    Gone3: TButton; (* in (parentheses) *)
    Gone: TButton; { the name is no component's }
    Stale2: TEdit;
    procedure Button1Click(Sender: TObject);
    Button9: TButton;
  private
    FCount: Integer;
  end;

var
  OrderForm: TOrderForm;

implementation

{$R *.DFM}

procedure TOrderForm.Button1Click(Sender: TObject);
begin
  ShowMessage('uses');
end;

end.
)";
  auto* timer = new TTimer(form);
  timer->SetName("Timer1");
  auto* panel = Make<TPanel>("Panel1");
  TFormToPas::WriteUnit(form, designer);
  std::vector<std::string> expected = {
      "unit OrderEntry;",
      "",
      "interface",
      "",
      "uses",
      "  LookupCtrls, ExtCtrls,",
      " Windows, SysUtils, Classes, Forms,",
      "  StdCtrls;",
      "",
      "type",
      "  TOrderForm = class(TForm)",
      "    Button1: TButton;",
      "    Edit1: TEdit;",
      "    Panel1: TPanel;",
      "    Timer1: TTimer;",
      "    Probe1: TLookupProbe;",
      "    { a brace comment: kept }",
      "    // a line comment: kept",
      "    Gone3: TButton; (* in (parentheses) *)",
      "    procedure Button1Click(Sender: TObject);",
      "    Button9: TButton;",
      "  private",
      "    FCount: Integer;",
      "  end;",
  };
  std::vector<std::string> body = Body(ReadLines(file));
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + long(expected.size())), expected);
  EXPECT_EQ(body.back(), "end.");
  EXPECT_NE(ReadText(dir / "OrderEntry._pa").find("OldLabel: TLabel;"), std::string::npos);
  panel->Free();
  timer->Free();
}

TEST_F(UnitWriterTest, AClassWithoutSectionsKeepsItsEndAndWhatFollows) {
  std::string file = dir / "OrderEntry.pas";
  std::ofstream(file) << "unit OrderEntry;\ninterface\nuses Forms, StdCtrls, LookupCtrls;\ntype\n"
                         "  TOrderForm = class(TForm)\n    Button1: TButton;\n    Old1: TButton;\n  end;\n\n"
                         "var\n  OrderForm: TOrderForm;\n\nimplementation\n\nend.\n";
  TFormToPas::WriteUnit(form, designer);
  EXPECT_EQ(Body(ReadLines(file)),
            (std::vector<std::string>{"unit OrderEntry;", "interface", "uses Forms, StdCtrls, LookupCtrls;", "type",
                                      "  TOrderForm = class(TForm)", "    Button1: TButton;",
                                      "    Probe1: TLookupProbe;", "    Edit1: TEdit;", "  end;", "", "var",
                                      "  OrderForm: TOrderForm;", "", "implementation", "", "end."}));
}

TEST_F(UnitWriterTest, AUnitOfAnotherClassIsReplacedAndKeptAsTheBackup) {
  std::string file = dir / "OrderEntry.pas";
  std::string other = "unit OrderEntry;\ninterface\ntype\n  TSomethingElse = class\n  end;\nimplementation\nend.\n";
  std::ofstream(file) << other;
  TFormToPas::WriteUnit(form, designer);
  EXPECT_EQ(ReadText(dir / "OrderEntry._pa"), other);
  std::vector<std::string> lines = ReadLines(file);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2], "// Backup File: " + (dir / "OrderEntry._PA"));
  std::vector<std::string> body = Body(lines);
  ASSERT_GE(body.size(), 10u);
  EXPECT_EQ(body[0], "unit OrderEntry;");
  EXPECT_EQ(body[9], "  TOrderForm = class(TForm)");
  EXPECT_EQ(ReadText(file).find("TSomethingElse"), std::string::npos);
}

TEST_F(UnitWriterTest, AFolderThatCannotBeWrittenRaises) {
  SetKitWorkFolder(dir / "missing");
  EXPECT_THROW(TFormToPas::WriteUnit(form, designer), Exception);
  EXPECT_FALSE(::FileExists(dir / "missing/OrderEntry.pas"));
}

// An opened form file: the unit takes the file's name, folder and class; the
// handlers named in the file are declared from their events' types.
class LoadedUnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    SetKitWorkFolder(dir.Path());
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::GetSetStoreFolder(dir.Path());
    qxfw::GetSetStoreFile("Kit.RBD");
    StartDesignerCore();
    controller = new qxfw::TRTController(nullptr);
  }
  void TearDown() override {
    for (int i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* f = dynamic_cast<TRTLoadForm*>(Application->Components(i))) f->Free();
    controller->Free();
    StopDesignerCore();
    qxfw::ControllerHooks() = {};
    KitDesignerCreatedHook() = nullptr;
    SetKitWorkFolder("");
  }
  qx::test::ScratchDir dir{"qxloadedunit"};
  qxfw::TRTController* controller = nullptr;
};

TEST_F(LoadedUnitTest, AnOpenedFormFileGetsItsUnitBesideIt) {
  std::string file = dir / "orders.dfm";
  {
    TStringStream text(R"(object Orders: TOrders
  Caption = 'Orders'
  OnCreate = FormCreate
  object Button1: TButton
    Caption = 'Post'
    OnClick = Button1Click
  end
  object Edit1: TEdit
    OnKeyPress = Edit1KeyPress
    OnExit = Button1Click
  end
end
)");
    TFileStream out(file, fmCreate);
    ObjectTextToResource(&text, &out);
  }
  TRTLoadForm* form = ImportDfm(file, controller);
  ASSERT_NE(form, nullptr);
  TFormToPas::WriteUnit(form, qxfw::DesignerOf(form));
  std::vector<std::string> body = Body(ReadLines(dir / "orders.pas"));
  std::vector<std::string> expected = {
      "unit orders;",
      "",
      "interface",
      "",
      "uses",
      "  Windows, Messages, SysUtils, Classes, Graphics, Controls, Forms, Dialogs,",
      "  StdCtrls;",
      "",
      "type",
      "  TOrders = class(TForm)",
      "    Button1: TButton;",
      "    Edit1: TEdit;",
      "    procedure FormCreate(Sender: TObject);",
      "    procedure Button1Click(Sender: TObject);",
      "    procedure Edit1KeyPress(Sender: TObject; var Key: Char);",
  };
  ASSERT_GE(body.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + long(expected.size())), expected);
  std::string text = ReadText(dir / "orders.pas");
  EXPECT_NE(text.find("{$R *.dfm}"), std::string::npos) << text;
  EXPECT_NE(text.find("procedure TOrders.Edit1KeyPress(Sender: TObject; var Key: Char);"), std::string::npos);
  Compile(dir, dir / "orders.pas", file);
}

} // namespace
