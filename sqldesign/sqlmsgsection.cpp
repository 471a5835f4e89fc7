// Registers message section 181 with the framework's message manager and
// routes the model's text lookups through it, so message files and stored
// languages replace the built-in texts as for every section.
#include "qxfw/qxmsgman.h"
#include "sqldesign/sqlmsg.h"

namespace qxsd {

namespace {

void ListRows(const qxfw::TAddMessageRow& add) {
  int count = 0;
  const TSQLMessageRow* rows = SQLMessageRows(count);
  for (int i = 0; i < count; ++i) add(rows[i].number, rows[i].tag, rows[i].text);
}

struct TSectionRegistrar {
  TSectionRegistrar() {
    qxfw::RegisterMessageSection(kSQLDesignerSectionName, kSQLDesignerSection, ListRows);
    SetSQLMessageSource([](int number) { return qxfw::MsgText(kSQLDesignerSection, number); });
  }
};

const TSectionRegistrar registrar;

} // namespace

} // namespace qxsd
