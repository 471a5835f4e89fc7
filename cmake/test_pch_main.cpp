// The target that builds the test binaries' shared precompiled headers; it
// holds no test of its own.
#include <gtest/gtest.h>
