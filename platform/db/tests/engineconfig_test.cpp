// The engine configuration file: defaults, aliases, what is never written, and a
// save that fails part-way leaving the old file.
#include "db/engineconfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "db/dberrors.h"
#include "dbtestutil.h"
#include "qx/testsupport.h"
#include "qx/fileio.h"


// Takes one configuration file through three TEngineConfig objects: C builds and saves it, D loads
// it after a hand edit and saves it again under injected faults, and E shows what finally reached
// the disk. The file's path is static state set by SetConfigFile, so it must be set before the
// first Load and is set back to empty at the end. Sections, value names and aliases are looked up
// without regard to case.
TEST(EngineConfig, AliasesDefaultsAndSecrets) {
  qx::test::ScratchDir S;
  TEngineConfig::SetConfigFile(S / "cfg/engine.cfg");
  TEngineConfig C;
  C.Load();
  EXPECT_EQ(C.Value("\\DRIVERS\\DBASE\\INIT", "type"), "FILE");
  EXPECT_EQ(C.Value("drivers\\dbase\\init", "LEVEL"), "5");
  EXPECT_EQ(C.Children("DRIVERS"), (std::vector<std::string>{"DBASE", "SQLITE", "POSTGRESQL"}));
  EXPECT_EQ(C.Value("DRIVERS\\POSTGRESQL\\INIT", "TYPE"), "SERVER");
  // The empty driver name comes back as STANDARD in AliasParams. The last argument decides whether
  // Save writes the alias, which is why SCRATCH must be missing from the file.
  C.AddAlias("SALES", "", {{"PATH", S.Path()}, {"USER NAME", "ann"}, {"PASSWORD", "secret"}}, true);
  C.AddAlias("SCRATCH", "DBASE", {{"PATH", "/tmp"}}, false);
  EXPECT_THROW(C.AddAlias("sales", "", {}, true), EDatabaseError);
  EXPECT_EQ(C.AliasNames(), (std::vector<std::string>{"SALES", "SCRATCH"}));
  EXPECT_EQ(C.AliasParams("sales"),
            (TEngineConfig::TEntries{{"DRIVER", "STANDARD"}, {"PATH", S.Path()}, {"USER NAME", "ann"}}));
  C.Save();
  std::string Text = qx::test::ReadBytes(S / "cfg/engine.cfg");
  EXPECT_EQ(Text.find("secret"), std::string::npos);
  EXPECT_EQ(Text.find("PASSWORD"), std::string::npos);
  EXPECT_EQ(Text.find("SCRATCH"), std::string::npos);
  std::string Out;
  EXPECT_EQ(
      dbtest::Run("crudini --get " + dbtest::Quote(S / "cfg/engine.cfg") + " 'DATABASES\\SALES\\DB INFO' PATH", &Out),
      0);
  EXPECT_EQ(Out, S.Path() + "\n");
  // A PASSWORD put into the file by hand is not listed back.
  std::ofstream((S / "cfg/engine.cfg"), std::ios::app) << "[DATABASES\\HAND\\DB INFO]\nPASSWORD=x\nPATH=/h\n";
  TEngineConfig D;
  D.Load();
  EXPECT_EQ(D.AliasNames(), (std::vector<std::string>{"SALES", "HAND"}));
  EXPECT_EQ(D.AliasParams("HAND"), (TEngineConfig::TEntries{{"PATH", "/h"}}));
  EXPECT_EQ(D.Value("DATABASES\\HAND\\DB INFO", "PASSWORD"), "");
  // A save that fails at any step leaves the old file whole.
  std::string Before = qx::test::ReadBytes(S / "cfg/engine.cfg");
  // Without a pending change the old and the new file could be equal, and the comparison with
  // Before would prove nothing.
  D.DeleteAlias("SALES");
  // N moves the fault one step further on each pass. The loop ends at the first N that no longer
  // fires.
  for (long N = 1;; ++N) {
    qx::fileio::InjectFault(N, qx::fileio::Fault::FailOnward);
    bool Threw = false;
    try {
      D.Save();
    } catch (const EDatabaseError&) { Threw = true; }
    bool Fired = qx::fileio::FaultFired();
    qx::fileio::ClearFault();
    if (!Fired) break;
    EXPECT_TRUE(Threw) << N;
    EXPECT_EQ(qx::test::ReadBytes(S / "cfg/engine.cfg"), Before) << N;
  }
  D.Save();
  TEngineConfig E;
  E.Load();
  EXPECT_EQ(E.AliasNames(), std::vector<std::string>{"HAND"});
  TEngineConfig::SetConfigFile("");
}
