// The data-set layer (unit DB): data sets, fields, definitions, parameters,
// data sources and data links, and the in-memory data set.
#pragma once

#include "db/dataset.h"
#include "db/datasource.h"
#include "db/dberrors.h"
#include "db/fielddefs.h"
#include "db/fields.h"
#include "db/memds.h"
#include "db/params.h"
