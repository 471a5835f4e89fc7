// A driver table interface made by a database server (data set kind 1).
#pragma once

#include <memory>

#include "data/qxdbcom.h"
#include "data/qxdbintf.h"

// Raises when the server makes no tables.
std::shared_ptr<IQXDBTable> NewDriverTable(TQXDBDatabaseServer* Server);
