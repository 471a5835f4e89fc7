// Automation objects against a server on a private session bus: calls, property
// reads and writes, returned objects, the server's errors and the values
// refused, each result compared with what gdbus reads from the same server.
// A process uses one session bus: each case runs in a process of its own, as
// ctest runs them.
#include "dispatch/dispatch.h"

#include <gtest/gtest.h>

#include "qx/sessionbus.h"

using namespace qxdispatch;

namespace {

std::string ServiceScript() { return std::string(QX_TEST_SOURCE_DIR) + "/tests/automation_service.py"; }

class Dispatch : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(Bus.Address().empty()) << Bus.Log(); }

  static std::string Gdbus(const std::string& Args) { return qx::test::GdbusCall("org.qxtest.Sheet", Args); }
  static std::string GdbusSheet(const std::string& Member, const std::string& Args) {
    return Gdbus("-o /org/qxtest/Sheet -m org.qxtest.Sheet." + Member + " " + Args);
  }

  static Variant Call(IDispatch& D, const std::string& Name, std::vector<Variant> Args,
                      uint16_t Flags = DISPATCH_METHOD) {
    TDispId id = DISPID_UNKNOWN;
    if (!D.GetIDOfName(Name, id)) throw std::runtime_error("no member " + Name);
    return D.Invoke(id, Flags, Args);
  }

  // A value as gdbus writes it (GVariant text).
  static std::string Text(const Variant& V) {
    if (V.IsArray()) {
      std::string s = "[";
      for (int i = V.ArrayLowBound(); i <= V.ArrayHighBound(); ++i)
        s += (i > V.ArrayLowBound() ? ", " : "") + Text(V.GetElement(i));
      return s + "]";
    }
    switch (V.VarType()) {
      case varString: return "'" + V.AsString() + "'";
      case varBoolean: return V.AsBoolean() ? "true" : "false";
      case varDouble: {
        std::string s = FloatToStr(V.AsDouble());
        return s.find('.') == std::string::npos ? s + ".0" : s;
      }
      default: return V.AsString();
    }
  }
  // gdbus's reply: one value as "(v,)", several as a tuple.
  static std::string Reply(const Variant& V, bool Several = false) {
    if (!Several) return "(" + Text(V) + ",)";
    std::string t = Text(V);
    return "(" + t.substr(1, t.size() - 2) + ")";
  }

  qx::test::PrivateSessionBus Bus{ServiceScript(), qx::test::TreePath("qxtest-bus/session.conf")};
};

TEST_F(Dispatch, CallsGiveWhatGdbusReads) {
  TDispatchRef sheet = CreateOleObject("org.qxtest.Sheet");
  struct Case {
    const char* Name;
    std::vector<Variant> Args;
    const char* GdbusArgs;
    bool Several;
  };
  // Language numbers arrive as doubles and are typed by the member's signature.
  const Case cases[] = {
      {"add", {2.0, 3.0}, "2 3", false},
      {"Add", {-7.0, int64_t(10)}, "-- -7 10", false},
      {"Concat", {"ab", "cd"}, "ab cd", false},
      {"Scale", {4.0}, "4.0", false},
      {"Sum", {VarArrayOf({1.0, 2.0, 39.0})}, "[1,2,39]", false},
      {"Split", {"x,yz,"}, "x,yz,", false},
      {"Kind", {"text"}, "\"<'text'>\"", false},
      {"Kind", {true}, "\"<true>\"", false},
      {"Kind", {2.5}, "\"<2.5>\"", false},
      {"Both", {4.0}, "4", true},
      {"Record", {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Variant result = Call(*sheet, c.Name, c.Args);
    const std::string expected = GdbusSheet(c.Name == std::string("add") ? "Add" : c.Name, c.GdbusArgs);
    if (std::string(c.Name) == "Record")
      EXPECT_EQ("((" + Text(result).substr(1, Text(result).size() - 2) + "),)", expected);
    else
      EXPECT_EQ(Reply(result, c.Several), expected);
  }
  EXPECT_EQ(Call(*sheet, "Add", {2.0, 3.0}).VarType(), varInteger);
  // A method without a result gives an empty value.
  EXPECT_TRUE(Call(*sheet, "Note", {"seen"}).IsEmpty());
  // Each call reached the server once (gdbus's calls are among them).
  EXPECT_EQ(GdbusSheet("Calls", ""), "('Add(2,3);Add(2,3);Add(-7,10);Add(-7,10);Add(2,3);Note(seen)',)");
}

TEST_F(Dispatch, PropertiesGoThroughTheBusPropertyInterface) {
  TDispatchRef sheet = CreateOleObject("org.qxtest.Sheet");
  const std::string get = "-o /org/qxtest/Sheet -m org.freedesktop.DBus.Properties.Get org.qxtest.Sheet ";
  EXPECT_EQ(Call(*sheet, "caption", {}, DISPATCH_PROPERTYGET).AsString(), "Book1");
  Call(*sheet, "Caption", {"Totals"}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(Gdbus(get + "Caption"), "(<'Totals'>,)");
  Call(*sheet, "Ratio", {0.75}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(Gdbus(get + "Ratio"), "(<0.75>,)");
  EXPECT_EQ(Call(*sheet, "Ratio", {}, DISPATCH_PROPERTYGET).AsDouble(), 0.75);
  Call(*sheet, "Visible", {1.0}, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(Gdbus(get + "Visible"), "(<true>,)");
  EXPECT_EQ(Call(*sheet, "Count", {}, DISPATCH_PROPERTYGET).AsInteger(), 3);
  // Read-only, a property called as a method, a method read as a property.
  for (auto [name, flags] : {std::pair{"Count", DISPATCH_PROPERTYPUT}, std::pair{"Caption", DISPATCH_METHOD},
                             std::pair{"Add", DISPATCH_PROPERTYGET}}) {
    try {
      Call(*sheet, name, flags == DISPATCH_PROPERTYPUT ? std::vector<Variant>{5.0} : std::vector<Variant>{}, flags);
      ADD_FAILURE() << name;
    } catch (const EOleException& e) { EXPECT_EQ(e.ErrorCode, DISP_E_MEMBERNOTFOUND) << name; }
  }
  EXPECT_EQ(Gdbus(get + "Count"), "(<3>,)");
}

TEST_F(Dispatch, ReturnedPathsAreObjectsOfTheSameService) {
  TDispatchRef sheet = CreateOleObject("org.qxtest.Sheet");
  const Variant page = Call(*sheet, "OpenPage", {"Notes"});
  ASSERT_EQ(page.VarType(), varDispatch);
  TDispatchRef p = VariantDispatch(page);
  ASSERT_TRUE(p);
  EXPECT_EQ(Call(*p, "Write", {"one"}).AsInteger(), 1);
  EXPECT_EQ(Call(*p, "Write", {"two"}).AsInteger(), 2);
  EXPECT_EQ(Gdbus("-o /org/qxtest/Sheet/page1 -m org.qxtest.Page.Read"), "('one|two',)");
  Call(*p, "Title", {"Renamed"}, DISPATCH_PROPERTYPUT);
  // The object goes back to its server as its path.
  EXPECT_EQ(Call(*sheet, "PageTitle", {page}).AsString(), "Renamed");
  EXPECT_EQ(Call(*sheet, "PageTitle", {"/org/qxtest/Sheet/page1"}).AsString(), "Renamed");
  TDispId id;
  EXPECT_FALSE(p->GetIDOfName("Add", id));
}

TEST_F(Dispatch, FailuresAndRefusedValuesRaiseTheOleException) {
  TDispatchRef sheet = CreateOleObject("org.qxtest.Sheet");
  try {
    Call(*sheet, "Fail", {});
    ADD_FAILURE();
  } catch (const EOleException& e) {
    EXPECT_EQ(e.Message, "refused on purpose");
    EXPECT_EQ(e.Source, "org.qxtest.Error.Refused");
    EXPECT_EQ(e.ErrorCode, DISP_E_EXCEPTION);
  }
  struct Case {
    const char* Name;
    std::vector<Variant> Args;
    int32_t Code;
  };
  const Case cases[] = {
      {"Add", {1.0}, DISP_E_BADPARAMCOUNT},
      {"Add", {"x", 1.0}, DISP_E_TYPEMISMATCH},
      {"Add", {3e10, 1.0}, DISP_E_TYPEMISMATCH},
      {"Sum", {5.0}, DISP_E_TYPEMISMATCH},
      {"PageTitle", {"not a path"}, DISP_E_TYPEMISMATCH},
      {"Kind", {Variant()}, DISP_E_TYPEMISMATCH},
      // The server's file descriptor is not taken.
      {"OpenLog", {}, DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    try {
      Call(*sheet, c.Name, c.Args);
      ADD_FAILURE() << c.Name;
    } catch (const EOleException& e) { EXPECT_EQ(e.ErrorCode, c.Code) << c.Name << ": " << e.Message; }
  }
  TDispId id;
  EXPECT_FALSE(sheet->GetIDOfName("NoSuchMember", id));
  EXPECT_EQ(id, DISPID_UNKNOWN);
  // The bus's own interfaces are not the object's members.
  EXPECT_FALSE(sheet->GetIDOfName("Get", id));
  EXPECT_THROW(sheet->Invoke(99, DISPATCH_METHOD, {}), EOleException);
  // The object still answers after all that.
  EXPECT_EQ(Call(*sheet, "Add", {1.0, 1.0}).AsInteger(), 2);
}

TEST_F(Dispatch, NamesThatDoNotNameAnObjectAreRefused) {
  for (const char* name :
       {"", "   ", "nodots", "org.qxtest.Missing", "org.qxtest.Sheet:/org/qxtest/Nowhere",
        "org.qxtest.Sheet:relative/path", "org.qxtest.Sheet:/org/qxtest/Sheet:org.qxtest.Nothing",
        "org.qxtest.Sheet:/org/qxtest/Sheet:bad iface", "org..Sheet", "1org.qxtest", "org.qxtest.Sheet:/:x.y:z"}) {
    EXPECT_THROW(CreateOleObject(name), EOleException) << "'" << name << "'";
  }
  TDispatchRef explicitly = CreateOleObject(" org.qxtest.Sheet:/org/qxtest/Sheet:org.qxtest.Sheet ");
  EXPECT_EQ(Call(*explicitly, "Concat", {"a", "b"}).AsString(), "ab");
  // No page is open yet: the node is there but offers nothing.
  EXPECT_THROW(CreateOleObject("org.qxtest.Sheet:/org/qxtest/Sheet/page1"), EOleException);
  Call(*explicitly, "OpenPage", {"First"});
  TDispatchRef page = CreateOleObject("org.qxtest.Sheet:/org/qxtest/Sheet/page1");
  EXPECT_EQ(Call(*page, "Title", {}, DISPATCH_PROPERTYGET).AsString(), "First");
}

TEST_F(Dispatch, AServiceThatIsNotRunningIsStarted) {
  // The bus's names and those it can start, without connection names, sorted.
  EXPECT_EQ(AutomationServerNames(),
            (std::vector<std::string>{"org.qxtest.Another", "org.qxtest.Sheet", "org.qxtest.Started"}));
  EXPECT_EQ(Gdbus("-o /org/qxtest/Sheet -m org.qxtest.Sheet.Calls").find("Error"), std::string::npos);
  TDispatchRef started = CreateOleObject("org.qxtest.Started");
  EXPECT_EQ(Call(*started, "Add", {20.0, 22.0}).AsInteger(), 42);
}

TEST(DispatchWithoutBus, NoBusMeansNoObjectAndNoNames) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qxtest-bus", 1);
  EXPECT_THROW(CreateOleObject("org.qxtest.Sheet"), EOleException);
  EXPECT_TRUE(AutomationServerNames().empty());
}

TEST(DispatchVariants, ArgumentListsAndDispatchValues) {
  EXPECT_TRUE(ArgumentList(Variant()).empty());
  EXPECT_EQ(ArgumentList(Variant("a")).size(), 1u);
  const std::vector<Variant> args = ArgumentList(VarArrayOf({"t", 5.0}));
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].AsString(), "t");
  EXPECT_EQ(args[1].AsDouble(), 5.0);
  EXPECT_EQ(VariantDispatch(Variant(3)), nullptr);
}

} // namespace
