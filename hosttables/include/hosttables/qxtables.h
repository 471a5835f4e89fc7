// The host services through which the engine reaches work areas and tables:
// the data sets of a designed form's work areas, their records and fields,
// keys, indexes, filters and bulk operations, and the data-base slots. Built
// in the library qxhosttables (above forms and data), which installs its slots
// into the engine context through AddHostSlotInstaller.
#pragma once

#include <string>

#include "talvex/context.h"

class TQXTable;
namespace qxforms {
class TQXCustomForm;
}

namespace qxhost {

// Writes the table slots and the data-base slots with a body.
void FillTableSlots(TEngineContext* Ctx);

// USE's table: a new TQXTable in the form's work area (0: the lowest free
// one) named after the table's file base name; a table already in that area
// is replaced, and keeps its name and area when the new one does not open.
TQXTable* CreateAreaTable(qxforms::TQXCustomForm* Form, int Area, const std::string& DatabaseName,
                          const std::string& TableName);

// SET EXCLUSIVE: read when a table is created for USE.
bool ExclusiveOpen();
void SetExclusiveOpen(bool Value);

// Field values as the engine reads and writes them: a date "YYYYMMDD", a time
// or the time of a date-time as hours, minutes, seconds and hundredths of two
// digits each (so a written text reads back to the same value).
std::string DateTimeFieldText(double Value, bool Date, bool Time);
// Raises the kernel exception 116 ("Invalid Date!") for a text that is no stamp.
double DateTimeOfFieldText(const std::string& Text, bool Date, bool Time);

} // namespace qxhost
