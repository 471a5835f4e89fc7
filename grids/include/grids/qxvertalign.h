// Vertical alignment of the data-entry edit's caption and the report memo, in a scope of its
// own: the forms' label has a vertical alignment of the same name (vaTop ...).
#pragma once

#include "rtl/typinfo.h"

namespace qxgrids {
QX_ENUM(TVertAlign, cvaTop, cvaCenter, cvaBottom);
} // namespace qxgrids
