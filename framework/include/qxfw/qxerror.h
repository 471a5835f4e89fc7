// Exceptions raised by the framework.
#pragma once

#include "rtl/sysutils.h"

namespace qxfw {

// The message system's exception class.
QX_EXCEPTION(EQXError, Exception);

} // namespace qxfw
