/*
 * Checks the designer's message rows directly, for numbering, unique tags and shared texts, and
 * then again as a section of the message manager.
 */
#include <gtest/gtest.h>

#include <set>

#include "qxfw/qxerror.h"
#include "qxfw/qxmsgman.h"
#include "sqldesign/sqlmsg.h"

using namespace qxsd;

namespace {

TEST(SqlMessages, SectionRowsAndLookup) {
  int count = 0;
  const TSQLMessageRow* rows = SQLMessageRows(count);
  ASSERT_EQ(count, 138);
  std::set<std::string> tags;
  for (int i = 0; i < count; ++i) {
    // Index 54 holds number 55 and index 55 holds 57, so the last index, 137, holds 139.
    EXPECT_EQ(rows[i].number, i < 55 ? i + 1 : i + 2) << "numbered 1 to 55 and 57 to 139";
    EXPECT_TRUE(tags.insert(rows[i].tag).second) << rows[i].tag;
  }
  EXPECT_EQ(SQLDefaultMessage(88), SQLDefaultMessage(87));
  EXPECT_EQ(SQLDefaultMessage(92), SQLDefaultMessage(87));
  EXPECT_EQ(SQLDefaultMessage(90), SQLDefaultMessage(50));

  // Through the message manager, where the section is registered.
  qxfw::FreeMessageManager();
  EXPECT_EQ(qxfw::MsgText(181, 44), "Too many fields in \"GROUP BY\" statement (maxium is 16 fields ) ");
  EXPECT_EQ(qxfw::MsgText(181, 8), " Invalid table expression ");
  EXPECT_EQ(SQLMsg(139), "Add 'Order' exp");
  // 56 is the gap in the numbering; asking for it throws.
  EXPECT_THROW(qxfw::MsgText(181, 56), qxfw::EQXError);
  EXPECT_THROW(qxfw::RegisterMessageSection("SQLDesigner", 999, [](const qxfw::TAddMessageRow&) {}), qxfw::EQXError);
}

} // namespace
