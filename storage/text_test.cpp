// Tests of the text and number helpers, in the default country and in countries with other
// separators (49: decimal comma, 44: decimal point).
#include "storage/text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "storage/country.h"

namespace diduv {
namespace {

// Calls the text and number helpers with literal input and compares the results exactly, mostly
// from tables of rows whose loop sets SCOPED_TRACE so that a failure names its row. The one state
// the tests share is the country code, which decides the decimal separator and some letter rules.
// The fixture sets it to 1 before and after each test, so a test may switch to 49 or 44 without
// putting it back.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCountryCode(1); }
  void TearDown() override { SetCountryCode(1); }
};

// The width is a minimum: 7 at width 5 gets four blanks in front, while 123456 at width 3 keeps
// its six digits. INT32_MIN has a row because its magnitude does not fit in an int32_t.
TEST_F(TextTest, StrIntRightAlignsAndNeverCuts) {
  struct Row {
    int32_t n;
    int width;
    std::string want;
  } rows[] = {
      {7, 5, "    7"},  {123456, 3, "123456"}, {-42, 0, "-42"},
      {-42, 4, " -42"}, {0, 0, "0"},           {INT32_MIN, 0, "-2147483648"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(StrInt(r.n, r.width), r.want);
  }
  // Padding stops at 255 characters, whatever width is asked for.
  EXPECT_EQ(StrInt(1, 300).size(), 255u);
}

// The wanted text follows the decimal a person would write, not the stored binary value: 1.005 is
// held slightly below itself, yet gives 1.01. A carry may add a digit, as 999.995 becomes 1000.00.
TEST_F(TextTest, StrRealRoundsHalvesAwayFromZeroWhateverTheBinaryNoise) {
  struct Row {
    double x;
    int width;
    int decimals;
    std::string want;
  } rows[] = {
      {1.26, 5, 1, "  1.3"},
      {2, 5, 3, "2.000"},
      {12.5, 4, 0, "  13"},
      {-12.5, 0, 0, "-13"},
      {2.675, 0, 2, "2.68"},  // the double is 2.67499999999999982236431605997495353221893310546875
      {1.005, 0, 2, "1.01"},
      {-2.675, 0, 2, "-2.68"},
      {0.125, 0, 2, "0.13"},
      {1.0 - 0.9, 0, 1, "0.1"},
      {999.995, 0, 2, "1000.00"},
      {-0.004, 0, 2, "0.00"},  // no negative zero
      {-0.4, 0, 0, "0"},
      {1e-7, 0, 3, "0.000"},
      {0.0, 6, 2, "  0.00"},
      {1234567.5, 0, 0, "1234568"},
      {1e15, 0, 1, "1000000000000000.0"},
      {(1.060 - 1.010) * 1290, 0, 0, "65"},
      {(1.041 - 0.991) * 1290, 0, 0, "65"},  // the double is 64.49999999999991
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    EXPECT_EQ(StrReal(r.x, r.width, r.decimals), r.want);
  }
}

// Every value of two decimals from -100 to 100, at every number of places from none to four,
// beside the same rounding in whole numbers (halves away from zero); and values at the edge of
// the scale below which a number is written without its scientific form.
TEST_F(TextTest, FixedPointOfEveryValueOfTwoDecimals) {
  // Counting in whole hundredths keeps the expected side free of floating-point error.
  for (int hundredths = -10000; hundredths <= 10000; ++hundredths) {
    for (int decimals = 0; decimals <= 4; ++decimals) {
      // The value in units of 10^-decimals, rounded half away from zero.
      int64_t units = hundredths;
      if (decimals < 2) {
        const int64_t step = decimals == 0 ? 100 : 10;
        // Integer division cuts toward zero, so the rounding is done on the magnitude and the sign
        // put back afterwards. For -1250 hundredths at no decimals: (1250 + 50) / 100 = 13, then
        // -13.
        units = (std::abs(units) + step / 2) / step * (units < 0 ? -1 : 1);
      } else {
        for (int i = 2; i < decimals; ++i) units *= 10;
      }
      int64_t scale = 1;
      for (int i = 0; i < decimals; ++i) scale *= 10;
      // The sign comes from the rounded units, so -4 hundredths at one decimal becomes 0 units and
      // prints as 0.0 without a minus.
      std::string want = (units < 0 ? "-" : "") + std::to_string(std::abs(units) / scale);
      if (decimals > 0) {
        const std::string fraction = std::to_string(std::abs(units) % scale);
        // The remainder has lost its leading zeros: 105 hundredths at two places leaves 5, which
        // must be filled to 05 to give 1.05. It is below scale, so it has at most decimals digits
        // and the subtraction cannot wrap.
        want += "." + std::string(static_cast<size_t>(decimals) - fraction.size(), '0') + fraction;
      }
      ASSERT_EQ(FixedPoint(hundredths / 100.0, decimals), want)
          << hundredths << " hundredths, " << decimals << " places";
    }
  }
  EXPECT_EQ(FixedPoint(99999999.99, 3), "99999999.990");     // just below 10^11 scaled
  EXPECT_EQ(FixedPoint(100000000.005, 3), "100000000.005");  // just above
  EXPECT_EQ(FixedPoint(12345678901.5, 0), "12345678902");
  // The sum is slightly above 0.3 in binary; ten places must not show it.
  EXPECT_EQ(FixedPoint(0.1 + 0.2, 10), "0.3000000000");
}

// Every pair of gravities whose difference times 1290 is a half in decimal rounds up, and the
// alcohol built from it has the one decimal a person reading the figures expects.
TEST_F(TextTest, RoundHalfAwayOnGravityDifferences) {
  int checked = 0;
  for (int sg = 990; sg <= 1200; ++sg) {
    for (int fg = 980; fg < sg; ++fg) {
      // One thousandth of gravity is 1.29 units, hence 129 hundredths. For 1060 and 1010 this is
      // 50 x 129 = 6450, a half. In these ranges only differences of 50 and 150 pass the filter
      // below.
      const int hundredths = (sg - fg) * 129;  // (SG - FG) x 1290 in hundredths
      if (hundredths % 100 != 50) continue;
      // Each gravity is divided on its own before subtracting, so the value carries the binary
      // noise that can put it just under the half.
      const double value = (sg / 1000.0 - fg / 1000.0) * 1290;
      SCOPED_TRACE(std::to_string(sg) + " " + std::to_string(fg));
      EXPECT_EQ(RoundHalfAway(value, 0), hundredths / 100 + 1);
      // Continuing the example, 64.5 rounds to 65 and a tenth of that prints as 6.5; the wanted
      // digits come from integer division and remainder.
      EXPECT_EQ(StrReal(RoundHalfAway(value, 0) / 10, 0, 1),
                std::to_string((hundredths / 100 + 1) / 10) + "." +
                    std::to_string((hundredths / 100 + 1) % 10));
      ++checked;
    }
  }
  // Guards against a filter that skips every pair, which would let the test pass without checking
  // anything.
  EXPECT_GT(checked, 0);
  EXPECT_EQ(RoundHalfAway(-2.675, 2), -2.68);
  EXPECT_EQ(RoundHalfAway(2.674, 2), 2.67);
}

// Only the separator changes with the country; no thousands separators are written. Switching to
// 44 within the test shows that the next call already follows the new country.
TEST_F(TextTest, StrRealUsesTheCountrysDecimalSeparator) {
  SetCountryCode(49);
  EXPECT_EQ(StrReal(1.26, 5, 1), "  1,3");
  EXPECT_EQ(StrReal(1234.5, 0, 2), "1234,50");
  EXPECT_EQ(StrReal(12.5, 4, 0), "  13");
  // The form of table files keeps the point in every country.
  EXPECT_EQ(FixedPoint(1.5, 2), "1.50");
  SetCountryCode(44);
  EXPECT_EQ(StrReal(1.26, 5, 1), "  1.3");
}

TEST_F(TextTest, FixedPointOfValuesThatAreNotNumbers) {
  EXPECT_EQ(FixedPoint(NAN, 2), "nan");
  EXPECT_EQ(FixedPoint(-INFINITY, 2), "-inf");
  // A negative number of places counts as none; it does not round to tens.
  EXPECT_EQ(FixedPoint(3.14159, -1), "3");
}

// Leading blanks, signs and a dollar sign are passed over, and commas between digits are skipped.
// Reading ends at the first character that cannot continue the number, so "1 234" is 1. One minus
// among the leading signs is enough: "--5" and "+-3" are both negative. Text without a number
// gives zero.
TEST_F(TextTest, ValRealReadsWhatUsersType) {
  struct Row {
    const char* text;
    double want;
  } rows[] = {
      {"$1,234.50", 1234.5},
      {" +12 kg", 12},
      {"-.5", -0.5},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" - ", 0},
      {"--5", -5},
      {"- +5", -5},
      {"+-3", -3},
      {"-$5", -5},
      {"12.", 12},
      {".5", 0.5},
      {"1 234", 1},
      {"3-4", 3},
      {"1.2.3", 1.2},
      {"1e5", 1},
      {"-abc", 0},
      {"\t5", 0},  // a TAB is not a blank
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ValReal(r.text), r.want);
  }
  // Values outside the range of a double stop at the largest finite one instead of becoming
  // infinite, and one too small to hold becomes zero.
  EXPECT_EQ(ValReal(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(ValReal("-" + std::string(400, '9')), -DBL_MAX);
  EXPECT_EQ(ValReal("0." + std::string(400, '0') + "1"), 0);
}

// Point and comma swap roles here: the point is skipped as a thousands separator, so "12.5" reads
// as 125 and "-.5" as -5, while a second comma ends the number.
TEST_F(TextTest, ValRealWithDecimalComma) {
  SetCountryCode(49);
  struct Row {
    const char* text;
    double want;
  } rows[] = {
      {"1.234,5", 1234.5}, {"12,5", 12.5}, {"-,5", -0.5}, {",25", 0.25},
      {"1,2,3", 1.2},      {"12.5", 125},  {"$ 3", 3},    {"-.5", -5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ValReal(r.text), r.want);
  }
}

// Results are held to the 16-bit range and fractions are cut, not rounded. Unlike ValReal, a
// second sign makes the text unreadable, so "--5" gives 0.
TEST_F(TextTest, ValIntReadsWholeNumbersAndClamps) {
  struct Row {
    int country;
    const char* text;
    int16_t want;
  } rows[] = {
      {1, "32767", 32767},
      {1, "32768", 32767},
      {1, "-32768", -32768},
      {1, "-40000", -32768},
      {1, "99999999999999999999999", 32767},
      {1, "12.7", 12},
      {1, " + 42", 42},
      {1, "$5", 5},
      {1, "-$5", -5},
      {1, "1,234", 1234},
      {1, "abc", 0},
      {1, "", 0},
      {1, "-", 0},
      {1, "--5", 0},
      {1, "5-3", 5},
      {1, "7 days", 7},
      {49, "1.234", 1234},
      {49, "12,7", 12},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SetCountryCode(r.country);
    EXPECT_EQ(ValInt(r.text), r.want);
  }
}

TEST_F(TextTest, ValLongClampsThenTruncates) {
  EXPECT_EQ(ValLong("3000000000"), INT32_MAX);
  EXPECT_EQ(ValLong("-3000000000"), INT32_MIN);
  // Cutting goes toward zero; rounding down would give -13.
  EXPECT_EQ(ValLong("-12.9"), -12);
  EXPECT_EQ(ValLong("12.9"), 12);
  EXPECT_EQ(ValLong("$1,000"), 1000);
}

// TrimRight and TrimLeft take off blanks but leave tabs, whereas TrimTrailing also takes off NULs,
// in any mixture with blanks. A NUL inside the text stays.
TEST_F(TextTest, TrimmingRemovesBlanksOnly) {
  EXPECT_EQ(TrimRight("\t\t"), "\t\t");
  EXPECT_EQ(TrimRight("ab  "), "ab");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(TrimRight(" a b "), " a b");
  EXPECT_EQ(TrimLeft("  ab "), "ab ");
  EXPECT_EQ(TrimLeft("\tab"), "\tab");
  // The length is given because a string built from the bare literal would end at its first NUL.
  EXPECT_EQ(TrimTrailing(std::string("ab \0 \0", 6)), "ab");
  EXPECT_EQ(TrimTrailing(std::string("a\0b\0", 4)), std::string("a\0b", 3));
  EXPECT_EQ(TrimTrailing(std::string(" \0", 2)), "");
  // Eight bytes at a time, and the rest one by one.
  EXPECT_EQ(TrimTrailing(std::string(40, ' ')), "");
  EXPECT_EQ(TrimTrailing("Pale Ale" + std::string(8, ' ')), "Pale Ale");
  constexpr char kBlanksAndNuls[] = "  \0 \0\0  \0  \0\0 \0 \0  ";
  // sizeof counts the literal's closing NUL, hence the minus one.
  EXPECT_EQ(TrimTrailing("Bock" + std::string(kBlanksAndNuls, sizeof kBlanksAndNuls - 1)), "Bock");
  EXPECT_EQ(TrimTrailing("Mild@" + std::string(15, ' ')), "Mild@");
}

// Counts of zero or less give an empty text and longer ones stop at 255. PadRight, like StrInt,
// never cuts.
TEST_F(TextTest, ReplicateSpacesAndPadding) {
  EXPECT_EQ(Replicate('x', 3), "xxx");
  EXPECT_EQ(Replicate('x', 0), "");
  EXPECT_EQ(Replicate('x', -3), "");
  EXPECT_EQ(Replicate('x', 300).size(), 255u);
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(256).size(), 255u);
  EXPECT_EQ(PadRight("ab", 5), "ab   ");
  EXPECT_EQ(PadRight("abcdef", 3), "abcdef");
  EXPECT_EQ(PadRight("", 0), "");
}

// Blanks are added in front only, and an odd rest is rounded down: "abc" in 6 leaves 3, so one
// blank. Text as wide as the field or wider comes back unchanged.
TEST_F(TextTest, CenterTextPutsHalfTheRestInFront) {
  EXPECT_EQ(CenterText("ab", 6), "  ab");
  EXPECT_EQ(CenterText("abc", 6), " abc");
  EXPECT_EQ(CenterText("abcdef", 6), "abcdef");
  EXPECT_EQ(CenterText("abcdefg", 6), "abcdefg");
  EXPECT_EQ(CenterText("", 3), " ");
}

TEST_F(TextTest, UpperTextMapsCodePageLetters) {
  EXPECT_EQ(UpperText("Pale ale, 1.050 og"), "PALE ALE, 1.050 OG");
  const std::string lower = "\x81\x82\x84\x86\x87\x91\x94\xA4";
  const std::string upper = "\x9A\x90\x8E\x8F\x80\x92\x99\xA5";
  EXPECT_EQ(UpperText(lower), upper);
  // Letters already in upper case must map to themselves.
  EXPECT_EQ(UpperText(upper), upper);
  EXPECT_EQ(UpperText("\xA0\xE1"), "\xA0\xE1");  // a acute has no upper case here; sharp s kept
  SetCountryCode(49);
  // The literal is split because a hex escape takes every hex digit that follows, and the b of
  // "bier" is one. In this country the sharp s becomes two letters, so the text grows.
  EXPECT_EQ(UpperText("Wei\xE1"
                      "bier"),
            "WEISSBIER");
  // 200 letters would double to 400, so the limit of 255 applies to the result.
  EXPECT_EQ(UpperText(std::string(200, '\xE1')).size(), 255u);
}

TEST_F(TextTest, CountOccurrencesLeftToRight) {
  EXPECT_EQ(CountOccurrences("a", "banana"), 3);
  EXPECT_EQ(CountOccurrences("ana", "banana"), 1);  // the second starts inside the first
  EXPECT_EQ(CountOccurrences("an", "banana"), 2);
  EXPECT_EQ(CountOccurrences("\t", "a\tb\tc"), 2);
  EXPECT_EQ(CountOccurrences("", "banana"), 0);
  EXPECT_EQ(CountOccurrences("a", ""), 0);
  // The count stops at 255 as well.
  EXPECT_EQ(CountOccurrences("x", std::string(300, 'x')), 255);
}

// Positions start at 1 and 0 means not found. A negative n searches from the right, and matches do
// not overlap as seen from the end where the search starts: "ana" in "banana" is found at 2 from
// the left but at 4 from the right, and "aa" in "aaaa" at 3, then 1.
TEST_F(TextTest, PosNthFromEitherEnd) {
  const std::string line = "a\tb\tc";
  struct Row {
    int n;
    std::string pattern;
    std::string text;
    int want;
  } rows[] = {
      {2, "\t", line, 4},      {3, "\t", line, 0},      {1, "\t", line, 2},
      {-1, "\t", line, 4},     {-2, "\t", line, 2},     {-3, "\t", line, 0},
      {0, "\t", line, 0},      {1, "", line, 0},        {1, "an", "banana", 2},
      {-1, "an", "banana", 4}, {2, "ana", "banana", 0}, {-1, "ana", "banana", 4},
      {-2, "aa", "aaaa", 1},   {1, "abc", "ab", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.n) + " " + r.pattern + " " + r.text);
    EXPECT_EQ(PosNth(r.n, r.pattern, r.text), r.want);
  }
}

TEST_F(TextTest, LogicalChar) {
  EXPECT_EQ(LogicalChar(true), 'Y');
  EXPECT_EQ(LogicalChar(false), 'N');
}

// Fields count from 1, and a number below that gives an empty text. The last field may itself be
// empty, as after the closing tab of "a\tb\t".
TEST_F(TextTest, TabFieldBeyondTheLastGivesTheLast) {
  struct Row {
    std::string line;
    int n;
    std::string want;
  } rows[] = {
      {"a\tb", 3, "b"},   {"a\tb", 0, ""},   {"a\tb", 1, "a"},  {"a\tb", 2, "b"}, {"a\t\tc", 2, ""},
      {"a\t\tc", 3, "c"}, {"abc", 5, "abc"}, {"a\tb\t", 3, ""}, {"a\tb", -1, ""}, {"", 1, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line + " " + std::to_string(r.n));
    EXPECT_EQ(TabField(r.line, r.n), r.want);
  }
}

}  // namespace
}  // namespace diduv
