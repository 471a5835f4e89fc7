// The texts of the command language's error codes, served from message
// section 182 "EngineError" of the message manager, so that message files and
// stored languages replace them as every other text.
#pragma once

#include <cstdint>
#include <string>

#include "host/engineerrortexts.h"

struct TEngineContext;

namespace qxhost {

// The text of an error code: codes 63 to 159 and 2001 to 2119 by number
// (a code of those ranges without a row raises the message manager's error
// for a missing row); any other code the text of row 1000 with the code.
std::string GetKernelErrorText(int code);

// The host service QX_GetErrorText: the text of the code, written into the
// result buffer with the letter 'C'; answers the address after the letter.
// Never raises: a failed lookup answers the empty text.
const char* HostGetErrorText(TEngineContext* ctx, int32_t code);

} // namespace qxhost
