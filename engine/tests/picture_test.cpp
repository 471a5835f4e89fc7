// Picture templates: building, formatting texts and numbers, stripping.
#include <gtest/gtest.h>

#include "picture.h"
#include "strfuncs.h"

using namespace talvex::lib;

// Checks picture templates in both directions: buildTemplate turns a picture into a mask,
// formatText and formatNumber lay a value into it, and stripTemplate gets the plain value back.
// The PictureEnv passed along carries the lock key in and an error code with its detail out. Most
// tests are tables of value, picture and wanted text. The later ones run the same work through an
// engine context and over pseudo-random input.
TEST(Picture, BuildTemplates) {
  PictureEnv env;
  std::string abc = "abc", six = "230501", one = "a";
  // The 10 counts digits and point but not the commas: seven integer digits, the point and two
  // decimals, which the commas stretch to 12 characters.
  EXPECT_EQ(buildTemplate(env, "@N10.2", nullptr, 0), "9,999,999.99");
  EXPECT_EQ(buildTemplate(env, "@n7", nullptr, 0), "9,999,999");
  // A width after the function letter wins over the value, so "abc" gets five places here; without
  // a width the value's own length decides, giving three.
  EXPECT_EQ(buildTemplate(env, "@!5", &abc, 0), "!!!!!");
  EXPECT_EQ(buildTemplate(env, "@!", &abc, 0), "!!!");
  EXPECT_EQ(buildTemplate(env, "@S", &abc, 0), "XXX");
  EXPECT_EQ(buildTemplate(env, "@R", &one, 0), "XX"); // at least two
  EXPECT_EQ(buildTemplate(env, "@D", &abc, 0), "##/##/##");
  EXPECT_EQ(buildTemplate(env, "@D1", &six, 0), "######");
  EXPECT_EQ(buildTemplate(env, "@D6", &six, 0), "########");
  EXPECT_EQ(buildTemplate(env, "@D8", &abc, 0), "###.##.##");
  // The sign of the number picks the marker: 5 gets CR under @C and -5 gets DB under @Y. Where the
  // marker does not apply, blanks of the same length stand in, so columns keep their width.
  EXPECT_EQ(buildTemplate(env, "@C 999", nullptr, 5), "999 CR");
  EXPECT_EQ(buildTemplate(env, "@C 999", nullptr, -5), "999   ");
  EXPECT_EQ(buildTemplate(env, "@Y 999", nullptr, -5), "999 DB");
  EXPECT_EQ(buildTemplate(env, "@( 999", nullptr, -5), "(999)");
  EXPECT_EQ(buildTemplate(env, "@( 999", nullptr, 5), " 999 ");
  EXPECT_EQ(buildTemplate(env, "@R 99-99", nullptr, 5), "99-99");
  EXPECT_EQ(buildTemplate(env, "@!999", &abc, 0).size(), 256u); // width capped
  // Default numeric templates: integer digits (and the sign), then decimals.
  EXPECT_EQ(buildTemplate(env, "@Z", nullptr, 1234.5), "9999.9");
  // -12 takes two digits and one place for the sign. 0.05 still gets an integer place before its
  // two decimals, and the tiny fraction of 1.0001 adds no decimals.
  EXPECT_EQ(buildTemplate(env, "@Z", nullptr, -12), "999");
  EXPECT_EQ(buildTemplate(env, "@Z", nullptr, 0.05), "9.99");
  EXPECT_EQ(buildTemplate(env, "@Z", nullptr, 1.0001), "9");
}

// With @R the literals are inserted between the value's characters: the ten letters of
// "abcdefghij" fill the ten ! places and come out as 12 characters. Dates are read as year, month,
// day, so 20230501 becomes 05/01/23 under @D and 01/05/2023 under @D4, while a six-character date
// passes unchanged.
TEST(Picture, FormatTextTable) {
  PictureEnv env;
  struct Case {
    const char* value;
    const char* picture;
    const char* want;
  } cases[] = {
      {"abc", "!!!", "ABC"},
      {"123", "@R (999)", "(123)"},
      {"abcdefghij", "@R !!!-!!!-!!!!", "ABC-DEF-GHIJ"},
      {"T", "Y", "Y"},
      {"T", "L", "T"},
      {"F", "Y", "N"},
      {"Y", "L", "T"},
      {"abcdef", "XX-XX", "ab-de"}, // literals overlay a value character
      {"ab", "XXXX", "ab  "},       // used up: blanks
      {"hello", "@!", "HELLO"},
      {"20230501", "@D", "05/01/23"},
      {"230501", "@D", "230501"},
      {"20230501", "@D4", "01/05/2023"},
      {"1234.5", "@N8.2", " 1,234.50"},
      {"abc", "", "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatText(env, c.value, c.picture), c.want) << c.value << " | " << c.picture;
}

// A number too wide for its mask turns the digit places into stars: 1234.5 needs four integer
// places and 999.99 has three, so the result is ***.** and not a cut number. @( keeps the bracket
// at the edge, "( 12)", where @) sets it against the digits, "(12) ".
TEST(Picture, FormatNumberTable) {
  PictureEnv env;
  struct Case {
    double x;
    const char* picture;
    const char* want;
  } cases[] = {
      {1234.5, "999.99", "***.**"},
      {12.5, "999.99", " 12.50"},
      {-12, "@( 999", "( 12)"},
      {-12, "@) 999", "(12) "},
      {12, "@( 999", "  12 "},
      {0, "@Z 999", "   "},
      {12, "@B 99999", "12   "},
      {5, "@C 999", "  5 CR"},
      {-5, "@C 999", "  5   "},
      {-5, "@Y 999", "  5 DB"},
      {12.5, "$$$,$$9.99", "$$$$$12.50"},
      {12.5, "***,**9.99", "*****12.50"},
      {-1234, "999,999", " -1,234"},
      {-123, "999,999", "   -123"},
      {123, "999,999", "    123"},
      {123456.789, "@E 999,999.99", "123,456.79"},
      {-1234.5, "@E 999,999.99", " -1,234.50"},
      {1234567, "@E 999,999.99", "*******.**"}, // commas too
      {12.5, "@n6.2", " 12.50"}, // the same template from either case
      {3, "@N6.2", "  3.00"},
      {-3, "@n6.2", " -3.00"},
      {1234.5, "@Z", "1234.5"},
      {-12, "@Z", "-12"},
      {0.05, "@Z", "0.05"},
      {1, "9", "1"},
      {10, "9", "*"},
      {7, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(env, c.x, c.picture, false), c.want) << c.x << " | " << c.picture;
  // With the last argument true the minus stays inside the brackets; with false the same number
  // gives "( 12)".
  EXPECT_EQ(formatNumber(env, -12, "@( 999", true), "(-12)");
}

// The last argument selects how the text is read. In these rows 0 handles it as the picture's own
// kind, 1 gives a bare number without blanks or commas, and 2 keeps the leading blanks and fills
// the decimals, so "12." under two decimals ends as 12.00.
TEST(Picture, StripTemplates) {
  PictureEnv env;
  EXPECT_EQ(stripTemplate(env, "1,234.50", "9,999.99", 1), "1234.50");
  EXPECT_EQ(stripTemplate(env, "  -12.5 ", "9999.99", 1), "-12.5");
  EXPECT_EQ(stripTemplate(env, "1-2-3", "99999", 1), "123"); // a minus only in front
  EXPECT_EQ(stripTemplate(env, "  12.  ", "9999.99", 2), "  12.00");
  EXPECT_EQ(stripTemplate(env, "(123)", "@R (999)", 0), "123");
  EXPECT_EQ(stripTemplate(env, "ABC-DEF-GHIJ", "@R !!!-!!!-!!!!", 0), "ABCDEFGHIJ");
  // Stripping a date returns it as year, month, day in eight characters, with the century added to
  // a two-digit year. Six plain digits stay as they are, and four digits are no date and give
  // eight blanks.
  EXPECT_EQ(stripTemplate(env, "05/01/23", "@D", 0), "20230501");
  EXPECT_EQ(stripTemplate(env, "05/01/2023", "@D2", 0), "20230501");
  EXPECT_EQ(stripTemplate(env, "230501", "@D", 0), "230501");
  EXPECT_EQ(stripTemplate(env, "0501", "@D", 0), "        ");
  // XXX cuts the value to its three places, but the width in @S3 does not shorten it when
  // stripping.
  EXPECT_EQ(stripTemplate(env, "abcdef", "XXX", 0), "abc");
  EXPECT_EQ(stripTemplate(env, "abcdef", "@S3", 0), "abcdef");
  EXPECT_EQ(stripTemplate(env, "1,234", "@N", 0), " 1234"); // @N: number, right-aligned
}

TEST(Picture, DataLockFunction) {
  PictureEnv env;
  env.lockKey = "0123456789";
  // stripTemplate locks and formatText unlocks. The text after @L takes part in the key, so
  // reading with @LOTHER must not give the value back.
  std::string locked = stripTemplate(env, "Secret", "@LKEY", 0);
  EXPECT_NE(locked, "Secret");
  EXPECT_EQ(formatText(env, locked, "@LKEY"), "Secret");
  EXPECT_EQ(formatText(env, locked, "@LOTHER") == "Secret", false);
  EXPECT_EQ(env.error, 0);
  // A value of 300 characters is too long to lock: the result is empty, and the env holds error
  // 106 with the picture as detail.
  std::string big(300, 'x');
  EXPECT_EQ(formatText(env, big, "@LKEY"), "");
  EXPECT_EQ(env.error, 106);
  EXPECT_EQ(env.errorDetail, "@LKEY");
  // A number is written with STR first, then locked.
  std::string n = formatNumber(env, 12.5, "@L", false);
  EXPECT_EQ(formatText(env, n, "@L"), "12.5");
}

TEST(Picture, MultiByteValuesStayValid) {
  PictureEnv env;
  // "é" and "日" are 2 and 3 bytes: templates that cut them blank the
  // broken bytes instead of leaving half a character.
  const std::string texts[] = {"héllo", "日本語テキスト", "aé日b", "€€€"};
  const char* pictures[] = {"XX", "XXXX", "XX-XX", "@R XX-XX", "@!", "@!4", "!!!!!", "X"};
  for (const auto& t : texts)
    for (const char* p : pictures) {
      std::string r = formatText(env, t, p);
      EXPECT_TRUE(utf8Valid(r)) << t << " | " << p;
      // Broken bytes are replaced one for one by blanks, so the result keeps the template's length
      // in bytes, not in characters.
      EXPECT_EQ(r.size(), buildTemplate(env, p, &t, 0).size()) << t << " | " << p;
      std::string s = stripTemplate(env, t, p, 0);
      EXPECT_TRUE(utf8Valid(s)) << t << " | " << p;
    }
  // The value has six bytes and the mask four: the first character uses three, and the fourth byte
  // would begin a cut character, so it becomes a blank.
  EXPECT_EQ(formatText(env, "日本", "XXXX"), "日 ");
}

#include "strfuncs_harness.h"

TEST(Picture, EngineServices) {
  fnlib_test::Harness h;
  InstallPictureServices(h.ctx());
  TEngineContext* ctx = h.ctx();
  // The last argument tells whether the text is a number (1) or plain text (0). The lower-case e
  // works because the service upper-cases the picture.
  EXPECT_STREQ(ctx->ENG_qxtranspict(ctx, "1234.5", "@e 999,999.99", 1), "  1,234.50");
  EXPECT_STREQ(ctx->ENG_qxtranspict(ctx, "abc", "@!", 0), "ABC"); // picture upper-cased
  EXPECT_STREQ(ctx->ENG_qxuntranspict(ctx, "1,234.50", "9,999.99", 1), "1234.50");
  EXPECT_STREQ(ctx->ENG_qxuntranspict(ctx, "(123)", "@R (999)", 0), "123");
  EXPECT_STREQ(ctx->ENG_qxtransformat(ctx, "", "@N10.2"), "9,999,999.99");
  EXPECT_STREQ(ctx->ENG_qxtransformat(ctx, "20230501", "@D"), "##/##/##");
  EXPECT_TRUE(h.errors.empty());
  std::string big(300, 'x');
  // Through the service a failed lock still returns an empty text, and the error reaches the
  // host's list instead of staying in an env.
  EXPECT_STREQ(ctx->ENG_qxtranspict(ctx, big.c_str(), "@LKEY", 0), "");
  ASSERT_EQ(h.errors.size(), 1u);
  EXPECT_EQ(h.errors[0], std::make_pair(106, std::string("@LKEY")));
}

TEST(Picture, RandomPicturesAndValuesAreSafe) {
  // Pictures and values built from the interesting characters: every result
  // has the template's length and stays valid UTF-8 when the value was.
  PictureEnv env;
  const std::string pictureChars = "@9#XNA!LY*$,.()-/ RZBCDSEN01234";
  const std::string valueChars[] = {"a", "Z", "1", "9", "-", ".", ",", " ", "T", "é", "日"};
  // The fixed seed repeats the same sequence on each run, so a failing round can be found again.
  // The shift drops the low bits, which repeat quickly in a generator of this kind.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string pic;
    if (next(3) == 0) pic = "@";
    for (uint32_t k = next(12); k > 0; --k) pic += pictureChars[next(pictureChars.size())];
    std::string value;
    // The 11 must match the number of entries in valueChars; a larger figure would read past the
    // array.
    for (uint32_t k = next(10); k > 0; --k) value += valueChars[next(11)];
    // The divisor runs from 1 to 1000, so it is never zero, and x stays between -1000000 and
    // 999999.
    double x = (static_cast<double>(next(2000000)) - 1000000) / (1 + next(1000));
    bool locked = pic.size() >= 2 && pic[0] == '@' && pic[1] == 'L'; // binary by design
    std::string t = formatText(env, value, pic);
    ASSERT_TRUE(locked || utf8Valid(t)) << "'" << value << "' '" << pic << "'";
    std::string n = formatNumber(env, x, pic, next(2) == 0);
    ASSERT_TRUE(locked || utf8Valid(n)) << x << " '" << pic << "'";
    // Without a leading @ the picture is itself the template, so its size can be compared
    // directly.
    if (!pic.empty() && pic[0] != '@') {
      ASSERT_EQ(t.size(), pic.size()) << "'" << value << "' '" << pic << "'";
      ASSERT_EQ(n.size(), pic.size()) << x << " '" << pic << "'";
    }
    for (int kind = 0; kind <= 2; ++kind) {
      std::string s = stripTemplate(env, t, pic, kind);
      // The floor of 8 is for dates, where a shorter text can strip to eight characters.
      ASSERT_LE(s.size(), std::max<size_t>(t.size(), 8)) << "'" << t << "' '" << pic << "'";
    }
    ASSERT_EQ(env.error, 0);
  }
}
