// The system API object's members as the host serves them, checked against
// the system objects' name table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/qxmethods.h"
#include "host/parameterstore.h"
#include "host/qxsysapi.h"
#include "membercall.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxprjoptions.h"
#include "ui/graphics.h"
#include "rtl/variants.h"

using namespace qxhost;

namespace {

// A string parameter crosses as either string code.
std::string Kinds(const std::vector<int32_t>& Codes) {
  // One letter for each code, so a signature compares as text: {8, 256, 11} becomes "CCL". A code
  // not listed here gives '?', which no row of the table contains, so an unexpected type fails the
  // comparison.
  std::string out;
  for (int32_t c : Codes) out += c == 8 || c == 256 ? 'C' : c == 11 ? 'L' : c == 3 ? 'I' : c == 0 ? '-' : '?';
  return out;
}

TEST(SystemObjects, TheApiObjectServesItsNameTable) {
  struct TRow {
    const char* Name;
    int32_t Id;
    const char* Params;
    int32_t Result; // -1: the host answers the opened form as an object
  } const table[] = {
      {"NewSpecialForm", 0, "CCC", -1},       {"SetDictTableCaption", 1, "CCCL", 0},
      {"SetDictFieldCaption", 2, "CCCCL", 0}, {"SetDictIndexCaption", 3, "CCCCL", 0},
      {"SaveDataDictToFile", 4, "-", 0},      {"IsFaxModem", 5, "-", 3},
  };
  const TQXMethodObj* m = FindMethodObjClass(TQX20Api::StaticClass());
  ASSERT_NE(m, nullptr);
  std::vector<TQXMemberEntry> served;
  m->EnumMethods([&](const TQXMemberEntry& e) { served.push_back(e); });
  // Stops here on a different count, so the index below stays inside the table. Rows are compared
  // by position, so the order in which the members are served is checked too.
  ASSERT_EQ(served.size(), std::size(table));
  for (size_t i = 0; i < served.size(); ++i) {
    SCOPED_TRACE(table[i].Name);
    EXPECT_EQ(served[i].Kind, mkMethod);
    EXPECT_EQ(served[i].Name, table[i].Name);
    EXPECT_EQ(served[i].Id, table[i].Id);
    // A method without parameters is served with a single code 0, written "-" in the table; an
    // empty list would give "" and fail.
    EXPECT_EQ(Kinds(served[i].ParamTypes), table[i].Params);
    EXPECT_EQ(served[i].ResultType, table[i].Result < 0 ? ptObject : table[i].Result);
    EXPECT_EQ(served[i].Access, 1);
    EXPECT_EQ(served[i].ExtraArgs, 0);
  }
}

} // namespace

namespace {

// An empty variant with a buffer reads the property; the writes pass a value and a null buffer.
// The text is copied into the returned string before the buffer goes out of scope.
std::string ReadText(TObject* O, const char* Name) {
  TParameterStore buffer(256);
  EXPECT_TRUE(AccessProperty(O, Name, Variant(), &buffer));
  return buffer.Value();
}

double ReadNumber(TObject* O, const char* Name) {
  TParameterStore buffer(64);
  EXPECT_TRUE(AccessProperty(O, Name, Variant(), &buffer));
  double d = 0;
  // The buffer holds the number as the raw bytes of a double, not as text, so they are copied out;
  // copying also makes no demand on the buffer's alignment.
  std::memcpy(&d, buffer.Value(), sizeof d);
  return d;
}

// A number written as the engine writes it: the address of its double.
void WriteNumber(TObject* O, const char* Name, double Value) {
  // The address is that of the parameter, valid only until this function returns, so the property
  // has to take the number during the call.
  ASSERT_TRUE(AccessProperty(O, Name, Variant(int64_t(reinterpret_cast<intptr_t>(&Value))), nullptr));
}

TEST(SystemObjects, EnvironmentAndProjectOptionsByName) {
  qxfw::TQXEnvironment env;
  env.SaveOnChange = false; // the saving write belongs to the environment's own tests
  WriteNumber(&env, "StayOnTop", 0);
  EXPECT_FALSE(env.StayOnTop);
  EXPECT_EQ(ReadNumber(&env, "stayontop"), 0);
  WriteNumber(&env, "GridSizeX", 12);
  EXPECT_EQ(env.GridSizeX, 12);
  ASSERT_TRUE(AccessProperty(&env, "HelpFile", Variant(std::string("own.hlp")), nullptr));
  EXPECT_EQ(env.HelpFile, "own.hlp");
  qxfw::TPrjOptionsMan options;
  options.AppTitle = "Orders";
  options.TrayShowPrjName = false;
  // The tray caption is computed: with the project name off it falls back to the application
  // title. Once TrayShowDefine is on, the defined text "Shop" wins. As a computed value it cannot
  // be written, and the attempt throws.
  EXPECT_EQ(ReadText(&options, "TrayCaption"), "Orders");
  WriteNumber(&options, "TrayShowDefine", 1);
  ASSERT_TRUE(AccessProperty(&options, "TrayDefineText", Variant(std::string("Shop")), nullptr));
  EXPECT_EQ(ReadText(&options, "TrayCaption"), "Shop");
  EXPECT_THROW(AccessProperty(&options, "TrayCaption", Variant(std::string("x")), nullptr), EAccessQXProperty);
  WriteNumber(&options, "HintSecond", 2500);
  EXPECT_EQ(options.HintSecond, 2500);
  // The project's icons are the objects it keeps, and read only.
  EXPECT_EQ(membercall::ObjectOfValue(membercall::Member(&options, "AppIcon")),
            static_cast<TObject*>(&options.AppIcon()));
  EXPECT_EQ(membercall::ObjectOfValue(membercall::Member(&options, "TrayIcon")),
            static_cast<TObject*>(&options.TrayIcon()));
  EXPECT_THROW(AccessProperty(&options, "TrayIcon", Variant(std::string("x")), nullptr), EAccessQXProperty);
}

} // namespace
