// Numbers read straight from their stored digits: a plain decimal number gives
// the value strtod gives its text; anything else is declined for the general
// conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../storednumber.h"

TEST(StoredNumber, PlainDecimalsReadAsStrtodAndTheRestIsDeclined) {
  // Fifteen significant digits are the most that is read: 123456789012345 passes, while sixteen
  // digits are declined below. Leading zeros do not count towards this, before or after the point.
  const char* Read[] = {"       0", "     123", "  -12.50", "+7", "0.001", "-.5", "5.", "00012.340",
                        "123456789012345", "0.000000000000001", "000000000000000000001", "   1.5\0\0",
                        "99999999.99", "-0", "1234567.8949"};
  for (const char* Text : Read) {
    SCOPED_TRACE(Text);
    double V = -1;
    ASSERT_TRUE(dbase::ReadStoredNumber(Text, int(std::strlen(Text)), V));
    // An exact comparison: the value must be the very double strtod gives, not one close to it.
    EXPECT_EQ(V, std::strtod(Text, nullptr));
  }
  const char* Declined[] = {"", "      ", "-", "+", ".", "-.", "1 2", "1.2.3", "+-5", "1e5", "12a",
                            "1234567890123456", "0.1234567890123456", "1.0000000000000001", " 0x10"};
  for (const char* Text : Declined) {
    SCOPED_TRACE(Text);
    double V = -1;
    EXPECT_FALSE(dbase::ReadStoredNumber(Text, int(std::strlen(Text)), V));
  }
  // Trailing NULs count as blanks.
  const char Padded[] = {' ', '4', '2', '\0', '\0'};
  double V = 0;
  // The length is given by hand because strlen would stop at the first NUL and leave the padding
  // out.
  ASSERT_TRUE(dbase::ReadStoredNumber(Padded, 5, V));
  EXPECT_EQ(V, 42);
}

TEST(StoredNumber, AsciiTextIsCutAndPaddedAndTheRestIsDeclined) {
  struct Case {
    const char* Text;
    const char* Stored;
  };
  const Case Cases[] = {{"", "      "}, {"ab", "ab    "}, {"abcdef", "abcdef"}, {"abcdefgh", "abcdef"}, {" a b", " a b  "}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Text);
    // Six bytes for the field and a terminator that must survive the call. The x's show up if the
    // padding is not written.
    char Out[7] = "xxxxxx";
    ASSERT_TRUE(dbase::WriteStoredText(C.Text, std::strlen(C.Text), 6, Out));
    EXPECT_STREQ(Out, C.Stored);
  }
  char Out[7] = "xxxxxx";
  // The last letter takes two bytes, hence length 5. A declined text leaves the buffer as it was.
  EXPECT_FALSE(dbase::WriteStoredText("caf\xc3\xa9", 5, 6, Out));
  EXPECT_STREQ(Out, "xxxxxx");
}
