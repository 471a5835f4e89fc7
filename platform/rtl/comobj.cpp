// The exception of automation objects and of the data drivers' safe calls.
#include "rtl/comobj.h"

#include "rtl/typinfo.h"

QX_IMPLEMENT_CLASS(EOleException, "ComObj")
