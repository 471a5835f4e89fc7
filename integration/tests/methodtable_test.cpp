// The generic method-object class over name tables, the conformance of every
// registered table with the host's search and refusals, and the behaviour of
// the class library's members as the engine calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "data/qxbrowse.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "controls/qxchart.h"
#include "controls/qxstatus.h"
#include "controls/qxtreeview.h"
#include "dbctrls/dbgrids.h"
#include "forms/qxforms.h"
#include "grids/qxdbgrid.h"
#include "grids/qxedits.h"
#include "host/qxkernelerror.h"
#include "integration/methodtable.h"
#include "membercall.h"
#include "rtl/classes.h"
#include "ui/bevel.h"
#include "ui/controls.h"
#include "ui/extctrls.h"
#include "ui/forms.h"
#include "ui/menus.h"
#include "ui/stdctrls.h"

using namespace qxhost;
using namespace qxintegration;

namespace {

// One engine argument: a type letter and the value's address.
struct TArg {
  char Letter;
  double Number = 0;
  std::string Text;
  const void* Pointer = nullptr;
  static TArg N(double V) { return TArg{'N', V}; }
  static TArg C(const std::string& V) { return TArg{'C', 0, V}; }
  static TArg P(TObject* O) { return TArg{'P', 0, "", ObjectReference(O)}; }
  void* Address() {
    if (Letter == 'N') return &Number;
    if (Letter == 'C') return Text.data();
    return const_cast<void*>(Pointer);
  }
};

struct TCall {
  TParameterStore Buffer{256};
  bool Handled = false;
  // Calls as the engine does: arguments indexed from 1.
  TCall(TObject* O, const std::string& Name, std::vector<TArg> Args) {
    std::string letters = " ";
    std::vector<void*> values{nullptr};
    for (TArg& a : Args) {
      letters += a.Letter;
      values.push_back(a.Address());
    }
    Handled = CallMember(O, Name, int32_t(Args.size()), letters.c_str(), values.data(), Buffer);
  }
  double Number() const {
    double d = 0;
    std::memcpy(&d, Buffer.Value(), sizeof d);
    return d;
  }
  std::string Text() const { return Buffer.Value(); }
  TObject* Object() const {
    const void* p = nullptr;
    std::memcpy(&p, Buffer.Value(), sizeof p);
    return ReferencedObject(p);
  }
};

using membercall::Failure;
using membercall::TOwned;
template <class T>
TOwned<T> Make() {
  return TOwned<T>(new T(nullptr));
}

bool Dummy(TObject*, TQXParamList&, bool) { return true; }
bool Other(TObject*, TQXParamList&, bool) { return false; }

TEST(MethodTable, OneActionPerIdAndTheFirstEntryOfAKindAndName) {
  // Two names of one id must share the action.
  EXPECT_THROW(TQXTableMethodObj({Method("A", 1, {}, tcNone, Dummy), Method("B", 1, {}, tcNone, Other)}),
               std::logic_error);
  TQXTableMethodObj t({Method("Same", 1, {}, tcNone, Dummy), Property("Same", 100, tcInteger, acRead, Other),
                       Method("Same", 2, {tcInteger}, tcNone, Other), Method("Alias", 1, {}, tcNone, Dummy)});
  bool indexed = false;
  const TQXMemberEntry* m = t.FindEntry("sAME", mkMethod, indexed);
  ASSERT_TRUE(indexed && m);
  EXPECT_EQ(m->Id, 1);
  EXPECT_EQ(t.FindEntry("same", mkProperty, indexed)->Id, 100);
  EXPECT_EQ(t.FindEntry("alias", mkMethod, indexed)->Id, 1);
  EXPECT_EQ(t.FindEntry("Missing", mkMethod, indexed), nullptr);
  // The host sees the table in its order.
  std::vector<std::string> seen;
  t.EnumMethods([&](const TQXMemberEntry& e) { seen.push_back(e.Name + ":" + std::to_string(e.Id)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"Same:1", "Same:100", "Same:2", "Alias:1"}));
  TQXParamList list;
  EXPECT_TRUE(t.CallMethod(nullptr, 1, list, false));
  EXPECT_FALSE(t.CallMethod(nullptr, 100, list, false));
  EXPECT_FALSE(t.CallMethod(nullptr, 55, list, false)); // no such id
}

// An instance of each served class for the conformance walk.
TOwned<TObject> Instance(TClass C) {
  static const std::map<std::string, std::function<TObject*()>> make = {
      {"TObject", [] { return new TObject; }},
      {"TPersistent", [] { return new TPersistent; }},
      {"TComponent", [] { return new TComponent(nullptr); }},
      {"TControl", [] { return new TButton(nullptr); }},
      {"TWinControl", [] { return new TPanel(nullptr); }},
      {"TStrings", [] { return new TStringList; }},
      {"TMenu", [] { return new TMainMenu(nullptr); }},
      {"TGraphicsObject", [] { return new TPen; }},
      {"TStream", [] { return new TMemoryStream; }},
      {"TCustomForm", [] { return new TForm(nullptr); }},
      {"TForm", [] { return new TForm(nullptr); }},
      {"TNewRootForm", [] { return new qxforms::TQXForm(nullptr); }},
      {"TQXCustomForm", [] { return new qxforms::TQXForm(nullptr); }},
      {"TQXForm", [] { return new qxforms::TQXForm(nullptr); }},
      {"TDataSet", [] { return new TQXTable(nullptr); }},
      {"TQXDataset", [] { return new TQXTable(nullptr); }},
      {"TQXParams", [] { return new TQXParams; }},
      {"TQxCustomGrid", [] { return new qxgrids::TQXGrid(nullptr); }},
      {"TCustomGrid", [] { return new TDBGrid(nullptr); }},
      {"TCustomDBGrid", [] { return new TDBGrid(nullptr); }},
      // Panels of a status bar and a node of a tree, both kept for the run.
      {"TQXStatusPanels",
       [] {
         static auto* bar = new qxcontrols::TQXStatusBar(nullptr);
         return new qxcontrols::TQXStatusPanels(bar);
       }},
      {"TQXTreeNode",
       [] {
         static auto* tree = new qxcontrols::TQXTreeView(nullptr);
         return tree->AddChild(nullptr, "node");
       }},
      {"TQXChart", [] { return new qxcontrols::TQXBarChart(nullptr); }},
      // A column collection of a grid kept for the run.
      {"TDbGridColumns",
       [] {
         static auto* grid = new qxgrids::TQXGrid(nullptr);
         return new qxgrids::TDbGridColumns(grid, qxgrids::TQxColumn::StaticClass());
       }},
  };
  auto it = make.find(C->Name);
  if (it != make.end()) return TOwned<TObject>(it->second());
  // Other classes make themselves as NEWOBJ makes them.
  return TOwned<TObject>(C->IsAbstract() ? nullptr : C->Create(nullptr));
}

std::string Lower(std::string S) {
  for (char& c : S) c = char(std::tolower(static_cast<unsigned char>(c)));
  return S;
}

// Every name of every registered table is found at its level by kind (also
// under its aliases and in any case), and the host's refusals hold.
TEST(MethodTable, EveryRegisteredTableConformsToTheSearch) {
  ASSERT_FALSE(Registrations().empty());
  for (const TQXRegistration& r : Registrations()) {
    SCOPED_TRACE(r.Served->Name);
    // A class whose members are also found at run time asks its object first
    // (an automation object not active refuses every name): its programs check it.
    if (r.MethodObj->IsDynamic()) continue;
    TOwned<TObject> o = Instance(r.Served);
    ASSERT_TRUE(o) << "no instance for the conformance walk of " << r.Served->Name;
    ASSERT_EQ(FindMethodObjClass(r.Served), r.MethodObj);
    for (const TQXTableEntry& e : r.MethodObj->Table()) {
      SCOPED_TRACE(e.Name);
      TQXParamList list;
      TQXFoundMember m = FindMember(o.get(), Lower(e.Name), e.Kind, false, &list);
      // A derived level may hide the name; the instance's own class is the served one or a plain descendant.
      ASSERT_NE(m.MethodObj, nullptr);
      if (m.MethodObj != r.MethodObj) continue;
      const size_t declared = e.Params.size() == 1 && e.Params[0] == tcNone ? 0 : e.Params.size();
      EXPECT_EQ(m.DeclaredCount, int32_t(declared));
      EXPECT_EQ(list.GetParamType(kResultIndex), e.Result);
      EXPECT_EQ(list.ExtraArgs(), e.Optional);
      // The first entry of the kind and name decides the id.
      for (const TQXTableEntry& f : r.MethodObj->Table())
        if (f.Kind == e.Kind && SameText(f.Name, e.Name)) {
          EXPECT_EQ(m.Id, f.Id);
          break;
        }
      if (e.Kind == mkMethod && declared > size_t(e.Optional > 0 ? e.Optional : 0)) {
        // Too few arguments: the wrong-count refusal, before the method runs.
        EXPECT_EQ(Failure([&] { TCall(o.get(), e.Name, {}); }),
                  std::string("Incorrect number of parameters when call method: ") + e.Name + "!");
      }
      if (e.Kind == mkProperty && declared == 0 && !(e.Access & 2)) {
        const std::string text = "x";
        EXPECT_EQ(Failure([&] { AccessProperty(o.get(), e.Name, Variant(text), nullptr); }),
                  std::string("Property: ") + e.Name + " is read-only!");
      }
      if (e.Kind == mkProperty && declared > 0) {
        TParameterStore buffer(64);
        EXPECT_EQ(Failure([&] { AccessProperty(o.get(), e.Name, Variant(), &buffer); }),
                  "Incorrect number of parameters!");
      }
    }
  }
  auto p = Make<TPanel>();
  EXPECT_EQ(Failure([&] { TCall(p.get(), "NoSuchMember", {TArg::N(1)}); }), "Method: NoSuchMember Not Found!");
}

// The drawing, class and form names of the class library's bases are found at
// the level that lists them, from the classes programs hold.
TEST(MethodTable, DrawingClassAndFormNamesAnswerAtTheirLevels) {
  struct TRow {
    std::function<TObject*()> Make;
    std::vector<const char*> Methods, Properties;
    const char* Level;
  };
  const TRow rows[] = {
      {[] { return new TStringList; }, {"ClassType", "ClassParent", "InheritsFrom"}, {}, "TObject"},
      {[] { return new TCanvas; },
       {"Arc",        "Chord",   "Draw",     "DrawFocusRect", "Ellipse",   "FillRect", "FloodFill", "FrameRect",
        "LineTo",     "Lock",    "MoveTo",   "Pie",           "Rectangle", "Refresh",  "RoundRect", "StretchDraw",
        "TextHeight", "TextOut", "TextRect", "TextWidth",     "TryLock",   "UnLock"},
       {"Handle", "LockCount", "PenPosX", "PenPosY", "Pixels", "Brush", "Pen"},
       "TCanvas"},
      {[] { return new TBrush; }, {"Assign"}, {"Bitmap", "Color", "Handle", "Style"}, "TBrush"},
      {[] { return new TPicture; },
       {"Assign", "LoadFromFile", "RegisterClipboardFormat", "RegisterFileFormat", "RegisterFileFormatRes",
        "SaveToFile", "SupportsClipboardFormat", "UnregisterGraphicClass"},
       {"Bitmap", "Graphic", "Height", "Icon", "MetaFile", "Width"},
       "TPicture"},
      {[] { return new TBitmap; }, {"LoadFromFile"}, {}, "TBitmap"},
      {[] { return new TIcon; }, {"Assign"}, {}, "TPersistent"},
      {[] { return new TPen; }, {"Assign"}, {"Color", "Handle", "Mode", "Style", "Width"}, "TPen"},
      {[] { return new TPanel(nullptr); }, {}, {"Canvas"}, "TCustomControl"},
      {[] { return new TPanel(nullptr); }, {}, {"Brush"}, "TWinControl"},
      {[] { return new TBevel(nullptr); }, {}, {"Canvas"}, "TGraphicControl"},
      {[] { return new qxforms::TQXForm(nullptr); },
       {"GetFormImage", "Print", "SendCancelMode"},
       {"ActiveOleControl", "Canvas", "Designer", "DropTarget"},
       "TCustomForm"},
      {[] { return new qxforms::TQXForm(nullptr); }, {}, {"Brush"}, "TWinControl"},
      {[] { return new TForm(nullptr); },
       {"DisableAutoRange", "EnableAutoRange", "ScrollInView"},
       {},
       "TScrollingWinControl"},
      {[] { return new TMainMenu(nullptr); }, {"SetOle2MenuHandle"}, {}, "TMainMenu"},
  };
  for (const TRow& r : rows) {
    TOwned<TObject> o(r.Make());
    SCOPED_TRACE(o->ClassName());
    const TQXMethodObj* level = FindMethodObjClass(FindClass(r.Level));
    ASSERT_NE(level, nullptr) << r.Level << " has no table";
    for (const auto& [names, kind] : {std::pair{&r.Methods, mkMethod}, std::pair{&r.Properties, mkProperty}})
      for (const char* name : *names) {
        TQXParamList list;
        TQXFoundMember m = FindMember(o.get(), Lower(name), kind, false, &list);
        EXPECT_EQ(m.MethodObj, level) << name;
      }
  }
}

TEST(ClassLibraryMembers, ControlsAnswerAtTheirLevels) {
  auto owner = Make<TPanel>();
  TPanel& panel = *owner;
  auto* button = new TButton(&panel);
  // SetBounds of TControl is found from a windowed control's class.
  TCall(&panel, "SetBounds", {TArg::N(5), TArg::N(6), TArg::N(200), TArg::N(100)});
  EXPECT_EQ(panel.Left(), 5);
  EXPECT_EQ(panel.Width(), 200);
  button->SetParent(&panel);
  button->SetBounds(10, 10, 40, 20);
  TParameterStore count(64);
  ASSERT_TRUE(AccessProperty(&panel, "componentcount", Variant(), &count));
  double n = 0;
  std::memcpy(&n, count.Value(), sizeof n);
  EXPECT_EQ(n, 1);
  // An indexed property with its index reads; with one more argument it has no write branch.
  TCall first(&panel, "Components", {TArg::N(0)});
  EXPECT_EQ(first.Object(), button);
  TCall twice(&panel, "Components", {TArg::N(0), TArg::P(&panel)});
  EXPECT_FALSE(twice.Handled);
  EXPECT_EQ(panel.ComponentCount(), 1);
  TCall control(&panel, "Controls", {TArg::N(0)});
  EXPECT_EQ(control.Object(), button);
  // Scaling and scrolling move the children.
  TCall(&panel, "ScaleBy", {TArg::N(2), TArg::N(1)});
  EXPECT_EQ(button->Left(), 20);
  EXPECT_EQ(button->Width(), 80);
  EXPECT_EQ(panel.Width(), 400);
  TCall(&panel, "ScrollBy", {TArg::N(-5), TArg::N(3)});
  EXPECT_EQ(button->Left(), 15);
  EXPECT_EQ(button->Top(), 23);
  // CheckShiftState: bit N of 0 to 6.
  struct {
    double Shift, N;
    bool Expected;
  } shifts[] = {{5, 0, true}, {5, 1, false}, {64, 6, true}, {255, 7, false}, {255, -1, false}};
  for (auto& s : shifts) {
    TCall c(button, "checkshiftstate", {TArg::N(s.Shift), TArg::N(s.N)});
    EXPECT_EQ(c.Buffer.Letter(), 'L');
    EXPECT_EQ(c.Text() == "T", s.Expected) << s.Shift << " " << s.N;
  }
}

TEST(ClassLibraryMembers, ObjectArgumentsAreClassTested) {
  auto panelOwner = Make<TPanel>();
  auto buttonOwner = Make<TButton>();
  TPanel& panel = *panelOwner;
  TButton& button = *buttonOwner;
  TStringList lines;
  // Parent takes a windowed control; a string list is an invalid cast, nil passes.
  EXPECT_EQ(Failure([&] { TCall(&panel, "InsertControl", {TArg::P(&lines)}); }), "Invalid class typecast");
  EXPECT_EQ(Failure([&] { TCall(&panel, "ContainsControl", {TArg::P(&lines)}); }), "Invalid class typecast");
  EXPECT_EQ(Failure([&] { TCall(&lines, "AddStrings", {TArg::P(&panel)}); }), "Invalid class typecast");
  const void* ref = ObjectReference(&lines);
  EXPECT_THROW(AccessProperty(&button, "Parent", Variant(int64_t(reinterpret_cast<intptr_t>(&ref))), nullptr),
               EInvalidCast);
  const void* panelRef = ObjectReference(&panel);
  ASSERT_TRUE(AccessProperty(&button, "Parent", Variant(int64_t(reinterpret_cast<intptr_t>(&panelRef))), nullptr));
  EXPECT_EQ(button.Parent(), &panel);
  button.SetParent(nullptr);
}

TEST(ClassLibraryMembers, StringListsByName) {
  TStringList lines;
  TCall(&lines, "Add", {TArg::C("Name=Anna")});
  TCall added(&lines, "add", {TArg::C("City=Oslo")});
  EXPECT_EQ(added.Number(), 1);
  TCall value(&lines, "Values", {TArg::C("City")});
  EXPECT_EQ(value.Text(), "Oslo");
  TCall(&lines, "Values", {TArg::C("City"), TArg::C("Rome")});
  EXPECT_EQ(lines.Values("City"), "Rome");
  TCall(&lines, "Strings", {TArg::N(0), TArg::C("Name=Bo")});
  EXPECT_EQ(lines.Strings(0), "Name=Bo");
  TCall names(&lines, "Names", {TArg::N(1)});
  EXPECT_EQ(names.Text(), "City");
  TCall(&lines, "Exchange", {TArg::N(0), TArg::N(1)});
  EXPECT_EQ(lines.Strings(0), "City=Rome");
  TStringList copy;
  TCall(&copy, "Assign", {TArg::P(&lines)});
  TCall same(&copy, "Equals", {TArg::P(&lines)});
  EXPECT_EQ(same.Text(), "T");
  EXPECT_THROW(TCall(&lines, "Strings", {TArg::N(9)}), Exception);
  // GetText hands out a text buffer the program owns; SetText takes only such a buffer.
  TCall text(&lines, "GetText", {});
  TObject* buffer = text.Object();
  ASSERT_NE(buffer, nullptr);
  EXPECT_TRUE(IsLanguageOwned(buffer));
  TStringList other;
  TCall(&other, "SetText", {TArg::P(buffer)});
  EXPECT_EQ(other.Text(), lines.Text());
  EXPECT_EQ(Failure([&] { TCall(&other, "SetText", {TArg::P(&copy)}); }), "Invalid class typecast");
  const void* ref = ObjectReference(buffer);
  TCall(buffer, "Free", {});
  EXPECT_EQ(ReferencedObject(ref), nullptr);
  // A freed buffer's id is refused, never dereferenced.
  TArg dead{'P', 0, "", ref};
  EXPECT_THROW(TCall(&other, "SetText", {dead}), EQXParameterError);
}

TEST(ClassLibraryMembers, DestroyActsOnlyOnObjectsTheLanguageOwns) {
  auto formOwner = Make<TPanel>();
  TPanel& form = *formOwner;
  auto* mine = new TButton(&form);
  auto* designed = new TButton(&form);
  // A designed component (not made by the language) is refused with the object error.
  EXPECT_THROW(TCall(designed, "Free", {}), EQXKernelException);
  EXPECT_THROW(TCall(designed, "Destroy", {}), EQXKernelException);
  EXPECT_EQ(form.ComponentCount(), 2);
  MarkLanguageOwned(mine);
  const void* ref = ObjectReference(mine);
  TCall(mine, "Destroy", {});
  EXPECT_EQ(ReferencedObject(ref), nullptr);
  EXPECT_EQ(form.ComponentCount(), 1);
  // A new object at the freed address is not owned.
  auto* next = new TButton(&form);
  EXPECT_FALSE(IsLanguageOwned(next));
}

} // namespace

namespace {

struct TClickCounter : TObject {
  int Count = 0;
  void Clicked(TObject*) { ++Count; }
};

TEST(StandardMembers, MenusDispatchAndAnswerTheirParents) {
  auto menu = Make<TMainMenu>();
  auto* file = new TMenuItem(menu.get());
  auto* open = new TMenuItem(menu.get());
  TClickCounter counter;
  open->OnClick = TNotifyEvent::Bind<&TClickCounter::Clicked>(&counter);
  const int& clicks = counter.Count;
  TCall(menu.get(), "Add", {TArg::P(file)});
  TCall(file, "Add", {TArg::P(open)});
  TCall hit(menu.get(), "DispatchCommand", {TArg::N(double(open->Command()))});
  EXPECT_EQ(hit.Text(), "T");
  EXPECT_EQ(clicks, 1);
  TCall miss(menu.get(), "DispatchCommand", {TArg::N(99999)});
  EXPECT_EQ(miss.Text(), "F");
  // A top-level item's parent is the menu; a sub-item's is its item.
  TParameterStore parent(64);
  ASSERT_TRUE(AccessProperty(file, "Parent", Variant(), &parent));
  const void* p = nullptr;
  std::memcpy(&p, parent.Value(), sizeof p);
  EXPECT_EQ(ReferencedObject(p), menu.get());
  ASSERT_TRUE(AccessProperty(open, "Parent", Variant(), &parent));
  std::memcpy(&p, parent.Value(), sizeof p);
  EXPECT_EQ(ReferencedObject(p), file);
  TCall found(menu.get(), "FindItem", {TArg::N(double(open->Command())), TArg::N(0)});
  EXPECT_EQ(found.Object(), open);
  // Items must be menu items.
  EXPECT_EQ(Failure([&] { TCall(menu.get(), "Add", {TArg::P(menu.get())}); }), "Invalid class typecast");
  // A plain main menu has no conditions to refresh.
  EXPECT_EQ(Failure([&] { TCall(menu.get(), "Refresh", {}); }), "Invalid class typecast");
}

} // namespace

namespace {

TEST(GraphicsMembers, PensBrushesAndStreams) {
  TPen pen, other;
  other.SetColor(TColor(255));
  other.SetWidth(3);
  TCall(&pen, "Assign", {TArg::P(&other)});
  EXPECT_EQ(pen.GetWidth(), 3);
  TBrush brush;
  // A brush is no pen.
  EXPECT_EQ(Failure([&] { TCall(&pen, "Assign", {TArg::P(&brush)}); }), "Invalid class typecast");
  TMemoryStream source, target;
  source.Write("abcdef", 6);
  TCall(&source, "Seek", {TArg::N(2), TArg::N(0)});
  EXPECT_EQ(source.Position(), 2);
  TCall copied(&target, "CopyFrom", {TArg::P(&source), TArg::N(3)});
  EXPECT_EQ(copied.Number(), 3);
  EXPECT_EQ(target.Size(), 3);
  EXPECT_THROW(TCall(&source, "Seek", {TArg::N(0), TArg::N(7)}), EStreamError);
}

} // namespace

namespace {

// A computed edit (one with an Exp expression) takes no focus and stays
// read-only; a plain one does both as asked.
TEST(DataEntryMembers, AComputedEditRefusesFocusAndStaysReadOnly) {
  auto form = Make<TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* edit = new qxgrids::TQXEdit(form.get());
  edit->SetParent(form.get());
  form->Show();
  // Property writes as the engine hands them over: the number's address.
  auto write = [&](const char* Name, double Value) {
    return AccessProperty(edit, Name, Variant(int64_t(reinterpret_cast<intptr_t>(&Value))), nullptr);
  };
  EXPECT_EQ(TCall(edit, "CanFocus", {}).Text(), "T");
  EXPECT_TRUE(write("ReadOnly", 1));
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_TRUE(write("ReadOnly", 0));
  EXPECT_FALSE(edit->ReadOnly());
  edit->Exp()->SetSource("1 + 1");
  EXPECT_EQ(TCall(edit, "CanFocus", {}).Text(), "F");
  EXPECT_TRUE(write("ReadOnly", 1));
  ASSERT_TRUE(edit->InnerEdit()->ReadOnly());
  EXPECT_TRUE(write("ReadOnly", 0));
  EXPECT_TRUE(edit->InnerEdit()->ReadOnly());
  // The password character by its code, both ways.
  EXPECT_TRUE(write("PassChar", '*'));
  EXPECT_EQ(edit->InnerEdit()->PasswordChar(), '*');
  TParameterStore buffer(64);
  ASSERT_TRUE(AccessProperty(edit, "PassChar", Variant(), &buffer));
  double code = 0;
  std::memcpy(&code, buffer.Value(), sizeof code);
  EXPECT_EQ(code, 42);
}

} // namespace

namespace {

// A query's parameters by their exact name and by position, as objects.
TEST(DataSetMembers, QueryParametersByExactNameAndPosition) {
  auto query = TOwned<TQXSQL>(new TQXSQL(nullptr));
  for (const char* name : {"Cust", "Since"}) {
    auto p = std::make_unique<TQXParam>();
    p->Name = name;
    query->Params().Add(std::move(p));
  }
  TCall found(query.get(), "ParamByName", {TArg::C("Since")});
  EXPECT_EQ(found.Object(), query->Params().GetItem(1));
  EXPECT_EQ(TCall(query.get(), "ParamByName", {TArg::C("since")}).Object(), nullptr);
  EXPECT_EQ(TCall(query.get(), "ParamItems", {TArg::N(0)}).Object(), query->Params().GetItem(0));
  EXPECT_EQ(TCall(query.get(), "ParamItems", {TArg::N(2)}).Object(), nullptr);
  TQXParams* params = query->ParamsObject();
  EXPECT_EQ(TCall(params, "Items", {TArg::N(1)}).Object(), query->Params().GetItem(1));
  EXPECT_EQ(TCall(params, "ParamByName", {TArg::C("Cust")}).Object(), query->Params().GetItem(0));
  EXPECT_EQ(TCall(params, "Count", {}).Number(), 2);
}

} // namespace

namespace {

// Browse shows the table in the browse window the database tools install.
TEST(DataSetMembers, BrowseShowsTheTableInTheInstalledWindow) {
  auto table = TOwned<TQXTable>(new TQXTable(nullptr));
  TQXDataset* shown = nullptr;
  SetBrowseFormProc([&](TQXDataset* D) { shown = D; });
  TCall(table.get(), "Browse", {});
  SetBrowseFormProc(nullptr);
  EXPECT_EQ(shown, table.get());
  TCall(table.get(), "browse", {}); // none installed: nothing happens
}

} // namespace
