#include "qxfw/qxhelp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "ui/forms.h"
#include "fwtest.h"

using namespace qxfw;

namespace {
// Sees the help requests instead of opening them.
struct HelpSeen {
  std::vector<std::string> urls;
  THelpFileNameProvider environment = SetHelpFileNameProvider(EnvironmentProvider());
  HelpSeen() {
    HelpOpener = [this](const std::string& u) {
      urls.push_back(u);
      return true;
    };
  }
  ~HelpSeen() {
    HelpOpener = nullptr;
    SetHelpFileNameProvider(environment);
  }
  // Keeps the installed provider in place while it is asked for.
  static THelpFileNameProvider EnvironmentProvider() {
    THelpFileNameProvider p = SetHelpFileNameProvider(nullptr);
    SetHelpFileNameProvider(p);
    return p;
  }
};

struct THelpThrower : TObject {
  bool Help(uint16_t, intptr_t, bool&) { throw std::runtime_error("viewer gone"); }
};
} // namespace

TEST(HelpKeyword, UsesTheEnvironmentFileAndPutsTheOwnBack) {
  InitApplication();
  fwtest::TempDir dir;
  std::ofstream(dir / "qx20.html") << "<html></html>";
  std::ofstream(dir / "app.html") << "<html></html>";
  HelpSeen seen;
  Application->SetHelpFile(dir / "app.html");

  // The environment's help file, not present here: nothing opens, the own file stays.
  EXPECT_EQ(EnvironmentHelpFileName(), "QX20Help.hlp");
  EXPECT_FALSE(ShowHelpKeyword("BROWSE"));
  EXPECT_TRUE(seen.urls.empty());
  EXPECT_EQ(Application->HelpFile(), dir / "app.html");

  SetHelpFileNameProvider([&] { return dir / "qx20.html"; });
  EXPECT_TRUE(ShowHelpKeyword("BROWSE"));
  ASSERT_EQ(seen.urls.size(), 1u);
  EXPECT_EQ(seen.urls[0], "file://" + dir / "qx20.html" + "?search=BROWSE");
  EXPECT_EQ(Application->HelpFile(), dir / "app.html");

  // A help file that is not there fails, and the own file still comes back.
  SetHelpFileNameProvider([&] { return dir / "missing.html"; });
  EXPECT_FALSE(ShowHelpKeyword("SEEK"));
  EXPECT_EQ(Application->HelpFile(), dir / "app.html");

  // A handler that raises: the own file comes back all the same.
  SetHelpFileNameProvider([&] { return dir / "qx20.html"; });
  THelpThrower thrower;
  Application->OnHelp = THelpEvent::Bind<&THelpThrower::Help>(&thrower);
  EXPECT_THROW(ShowHelpKeyword("SKIP"), std::runtime_error);
  EXPECT_EQ(Application->HelpFile(), dir / "app.html");
  Application->OnHelp = nullptr;
  Application->SetHelpFile("");
}
