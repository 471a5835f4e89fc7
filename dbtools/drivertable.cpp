#include "dbtools/drivertable.h"

#include "rtl/sysutils.h"

std::shared_ptr<IQXDBTable> NewDriverTable(TQXDBDatabaseServer* Server) {
  std::shared_ptr<IQXDBDataSet> DS;
  QXCheck(Server->CreateDataSet(1, DS));
  auto T = std::dynamic_pointer_cast<IQXDBTable>(DS);
  if (!T) throw Exception("The database server makes no tables");
  return T;
}
