// Links the ui library the ordinary way and refers to none of its classes: every class of the
// one-of-each form must still be in the class registry, or streaming a form would fail to
// find it. The registrars are static objects nothing else refers to, so this fails when the
// library's objects are taken only on demand.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "rtl/system.h"

TEST(ClassRegistry, FindsEveryClassOfTheOneOfEachForm) {
  std::ifstream in(std::string(QX_TEST_SOURCE_DIR) + "/tests/data/allcontrols.dfm");
  ASSERT_TRUE(in) << "cannot read the one-of-each form";
  const std::regex objectLine(R"(^\s*(?:object|inherited|inline)\s+\w*\s*:\s*(\w+))");
  std::set<std::string> classes;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, objectLine)) classes.insert(m[1]);
  }
  ASSERT_GE(classes.size(), 30u) << "the form lists fewer classes than it holds";
  for (const std::string& name : classes) {
    TClass c = GetClass(name);
    ASSERT_NE(c, nullptr) << name << " is not registered";
    EXPECT_EQ(c->Name, name);
  }
}
