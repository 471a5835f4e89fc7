// The error texts of the command language as message section 182, and the
// engine taking its texts from the message manager.
#include "host/errortexts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "qx/testsupport.h"
#include "qxfw/qxerror.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstore.h"
#include "talvex/definitions.h"
#include "testengine.h"

using namespace qxhost;

namespace {

class ErrorTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    qxfw::SetSupportLibraryPath(HOLMIRD_SO);
    qxfw::SetSystemStoreFile(dir / "SYSTEM.QXS");
    qxfw::FreeMessageManager();
  }
  void TearDown() override { qxfw::FreeMessageManager(); }
  // Makes the message manager take its texts from an INI file.
  void UseIniFile(const std::string& text) {
    std::string path = dir / "QX20Msg.ini";
    std::ofstream(path, std::ios::binary) << text;
    qxfw::GetMessageManager().LoadFromIniFile(path);
  }
  qx::test::ScratchDir dir{"hosterrors"};
};

TEST_F(ErrorTexts, SectionRowsInOrderWithTheirTags) {
  const auto& rows = EngineErrorRows();
  ASSERT_EQ(rows.size(), 213u) << "93 engine codes, 119 host codes, the fallback";
  std::set<int> codes;
  for (const auto& r : rows) {
    EXPECT_TRUE(codes.insert(r.code).second) << r.code;
    EXPECT_EQ(IsKernelErrorCode(r.code), r.code != kNoSuchErrorCode) << r.code;
  }
  EXPECT_EQ(rows.front().code, 63);
  EXPECT_EQ(rows[92].code, 159);
  EXPECT_EQ(rows[93].code, 2001);
  EXPECT_EQ(rows[211].code, 2119);
  EXPECT_EQ(rows.back().code, kNoSuchErrorCode);
  const qxfw::TQXMsgStrings& section = qxfw::GetMessageManager().GetSection(182);
  EXPECT_EQ(section.SectionName(), "EngineError");
  ASSERT_EQ(section.Count(), 213);
  struct Tag {
    int index;
    const char* tag;
    int id;
  };
  for (const Tag& t : {Tag{0, "063", 63}, Tag{39, "103", 103}, Tag{93, "2001", 2001}, Tag{211, "2119", 2119},
                       Tag{212, "NoSuchErrorCode", 1000}}) {
    EXPECT_EQ(section.Tag(t.index), t.tag);
    EXPECT_EQ(section.Id(t.index), t.id);
  }
  // The console harness reads the same texts.
  for (const auto& r : rows)
    if (r.code != kNoSuchErrorCode) { EXPECT_EQ(DefaultKernelErrorText(r.code), qxfw::MsgText(182, r.code)); }
}

TEST_F(ErrorTexts, TextOfACode) {
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {
      {103, "Syntax Error."},
      {2025, "Table Skip Error!"},
      {63, "TALVEX32.dll version too old!! Please update the TALVEX32.dll!!"},
      {159, "Unique Key Not Found! .LTX Create Fail."},
      {2001, "Invalidate Object Pointer!"},
      {2119, "QxsList Error!"},
      {160, "No message for code 160."},
      {7, "No message for code 7."},
      {62, "No message for code 62."},
      {2000, "No message for code 2000."},
      {2120, "No message for code 2120."},
      {5000, "No message for code 5000."},
      {-3, "No message for code -3."},
      {1000, "No message for code 1000."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetKernelErrorText(c.code), c.text) << c.code;
    EXPECT_STREQ(HostGetErrorText(nullptr, c.code), c.text) << c.code;
    EXPECT_EQ(HostGetErrorText(nullptr, c.code)[-1], 'C');
  }
  // In range without a row: the message manager's answer for a missing row;
  // the host service answers the empty text instead of raising.
  EXPECT_THROW(GetKernelErrorText(64), qxfw::EQXError);
  try {
    GetKernelErrorText(112);
  } catch (const qxfw::EQXError& e) { EXPECT_EQ(e.Message, "No such a message index: 112"); }
  EXPECT_STREQ(HostGetErrorText(nullptr, 64), "");
}

TEST_F(ErrorTexts, MessageSourceReplacesTheTexts) {
  UseIniFile("[EngineError]\n082=Unknown name:\nNoSuchErrorCode=Code %d has no text.\n2025=Cannot skip!\n");
  EXPECT_EQ(GetKernelErrorText(82), "Unknown name:");
  EXPECT_EQ(GetKernelErrorText(2025), "Cannot skip!");
  EXPECT_EQ(GetKernelErrorText(103), "Syntax Error.") << "rows not in the file keep their defaults";
  EXPECT_EQ(GetKernelErrorText(7), "Code 7 has no text.");
  // A fallback text whose placeholders do not fit is not used as a pattern.
  UseIniFile("[EngineError]\nNoSuchErrorCode=Code %s %s.\n");
  EXPECT_EQ(GetKernelErrorText(7), "No message for code 7.");
}

TEST_F(ErrorTexts, EngineTakesItsTextsFromTheMessageManager) {
  hosttest::TTestEngine engine(talvex::DefaultDefinitionsText());
  engine.Context()->QX_GetErrorText = HostGetErrorText;
  // 2024-01-07 was a Sunday; day and month names are engine texts 65 and 66.
  EXPECT_EQ(engine.Eval("CDOW(STOD('20240107'))"), "C Sun");
  EXPECT_EQ(engine.Eval("CMONTH(STOD('20240407'))"), "C Apr");
  UseIniFile("[EngineError]\n065=Dom,Lun,Mar,Mie,Jue,Vie,Sab\n066=ene,feb,mar,abr,may,jun,jul,ago,sep,oct,nov,dic\n");
  EXPECT_EQ(engine.Eval("CDOW(STOD('20240107'))"), "C Dom");
  EXPECT_EQ(engine.Eval("CMONTH(STOD('20240407'))"), "C abr");
}

} // namespace
