// The validation rules of the edit fields, as tables of texts and the verdicts they get.
#include "controls/field_rules.h"

#include <gtest/gtest.h>

#include <ctime>

#include "storage/country.h"
#include "storage/text.h"

namespace diduv {
namespace {

// Feeds texts straight to the rule functions, with no widgets, and compares the message or value
// they return. The tests that run through a table name the row with SCOPED_TRACE, so a failure
// tells which text caused it. Country, century and clock are settings outside the fixture: SetUp
// fixes them before each test, with July 14, 1995 as today, and TearDown clears the clock and
// returns to country 1 for tests that switched.
class FieldRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCountryCode(1);
    SetCentury(true);
    SetClock([] {
      std::tm t{};
      t.tm_year = 1995 - 1900;
      t.tm_mon = 6;  // July
      t.tm_mday = 14;
      return t;
    });
  }
  void TearDown() override {
    SetClock(nullptr);
    SetCountryCode(1);
  }
};

// In the order of NumberRules: decimals, minimum, maximum, required. The 3 decimals affect only
// how the bounds are written, as "0.000" and "1.999".
const NumberRules kGravity{3, 0, 1.999, false};
const NumberRules kRequiredGravity{3, 0, 1.999, true};
const NumberRules kPercent{0, 0, 99, false};

TEST_F(FieldRulesTest, NumberTexts) {
  struct Case {
    const char* name;
    const char* text;
    NumberRules rules;
    const char* message;  // "" when the field lets the dialog close
  };
  // Rows refused as not numeric fail in the parser before the range is looked at: "1-2" stops at
  // the inner sign, and "1e1" at the "e", although 10 would lie within 0 to 99.
  const Case cases[] = {
      {"empty optional passes", "", kGravity, ""},
      {"empty required refused", "", kRequiredGravity, "Field is required"},
      {"inside", "1.050", kGravity, ""},
      {"leading blanks allowed", "  1.050", kGravity, ""},
      {"trailing blank is not a number", "1.050 ", kGravity, "Value must be numeric"},
      {"pasted letter", "1.05x", kGravity, "Value must be numeric"},
      {"lone point", ".", kGravity, "Value must be numeric"},
      {"lone sign", "-", kGravity, "Value must be numeric"},
      {"two points", "1.0.5", kGravity, "Value must be numeric"},
      {"sign inside", "1-2", kGravity, "Value must be numeric"},
      {"blank only", " ", kGravity, "Value must be numeric"},
      {"point first", ".5", kGravity, ""},
      {"plus sign", "+1.5", kGravity, ""},
      {"minimum inclusive", "0", kGravity, ""},
      {"maximum inclusive", "1.999", kGravity, ""},
      {"just above", "2.0", kGravity, "Value must be between 0.000 and 1.999"},
      {"below", "-0.001", kGravity, "Value must be between 0.000 and 1.999"},
      {"no decimals bounds", "100", kPercent, "Value must be between 0 and 99"},
      {"exponent", "1e1", kPercent, "Value must be numeric"},
      {"exponent without digits", "1e", kPercent, "Value must be numeric"},
      {"comma is not a point here", "1,5", kGravity, "Value must be numeric"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> got = CheckNumberText(c.text, c.rules);
    // nullopt is turned into "", so a row with an empty message expects the field to pass.
    EXPECT_EQ(got.value_or(""), c.message);
  }
}

TEST_F(FieldRulesTest, NumberFieldsTakeTheCountrysSeparatorToo) {
  SetCountryCode(49);
  EXPECT_EQ(CheckNumberText("1,050", kGravity), std::nullopt);
  EXPECT_EQ(CheckNumberText("1.050", kGravity), std::nullopt);
  // Compared exactly: the comma becomes a point before parsing, so the result is the same double
  // as the literal. The -1 stands for a text that was refused.
  EXPECT_EQ(ReadFieldNumber("1,05").value_or(-1), 1.05);
  EXPECT_EQ(ReadFieldNumber("1.05").value_or(-1), 1.05);
  // The first comma is taken as the decimal point, and the second ends the number.
  EXPECT_EQ(CheckNumberText("1,0,5", kGravity).value_or(""), "Value must be numeric");
  // The bounds are written as the program writes numbers.
  EXPECT_EQ(RangeMessage(kGravity), "Value must be between 0,000 and 1,999");
  EXPECT_TRUE(NumberKeyAccepted(','));
}

TEST_F(FieldRulesTest, NormalizedNumberTextsReadBackAsChecked) {
  struct Case {
    const char* name;
    int country;
    const char* text;
    const char* normal;
  } cases[] = {
      {"point country keeps the point", 1, "1.5", "1.5"},
      {"comma country takes a typed point", 49, "1.5", "1,5"},
      {"comma country keeps its comma", 49, "1,050", "1,050"},
      {"whole number untouched", 49, "12", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for each row before the calls, because the functions read the country when they run.
    SetCountryCode(c.country);
    const std::string normal = NormalizeFieldNumber(c.text);
    EXPECT_EQ(normal, c.normal);
    // Compares two readers: ValReal on the normalized text and ReadFieldNumber on the text as
    // typed. In country 49 "1.5" becomes "1,5" and both must give 1.5; a refused text would give
    // -1 and fail.
    EXPECT_DOUBLE_EQ(ValReal(normal), ReadFieldNumber(c.text).value_or(-1));
  }
}

TEST_F(FieldRulesTest, RequiredTexts) {
  EXPECT_EQ(CheckRequiredText("").value_or(""), "Field is required");
  EXPECT_EQ(CheckRequiredText("   "), std::nullopt);  // blanks count as filled
  EXPECT_EQ(CheckRequiredText("Pale Ale"), std::nullopt);
}

TEST_F(FieldRulesTest, DateTexts) {
  struct Case {
    const char* name;
    const char* text;
    bool required;
    const char* message;
  };
  // "2/28/95" names a real day but has 7 characters instead of 10. The required flag matters for
  // the text with no characters at all; blanks and the empty date pass before it could count.
  const Case cases[] = {
      {"valid", "02/28/1995", false, ""},
      {"leap day", "02/29/1996", true, ""},
      {"no such day", "02/30/1995", false, "Date must be MM/DD/CCYY"},
      {"short form", "2/28/95", false, "Date must be MM/DD/CCYY"},
      {"garbage", "hello", false, "Date must be MM/DD/CCYY"},
      {"empty date passes even required", "  /  /    ", true, ""},
      {"blanks pass even required", "     ", true, ""},
      {"empty optional", "", false, ""},
      {"empty required", "", true, "Field is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckDateText(c.text, c.required).value_or(""), c.message);
  }
}

TEST_F(FieldRulesTest, DateStepping) {
  struct Case {
    const char* text;
    int days;
    const char* want;
  };
  // The same step from 02/28 gives 03/01 in 1995 but 02/29 in 1996, a leap year.
  const Case cases[] = {
      {"02/28/1995", 1, "03/01/1995"},
      {"03/01/1995", -1, "02/28/1995"},
      {"12/31/1999", 1, "01/01/2000"},
      {"02/28/1996", 1, "02/29/1996"},
      {"2/28/95", 1, "07/14/1995"},      // not 10 characters: today
      {"02/30/1995", -1, "07/14/1995"},  // not a date: today
      {"", 1, "07/14/1995"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The fallback ignores days: an empty text with 1 gives today, not tomorrow.
    EXPECT_EQ(StepDateText(c.text, c.days), c.want);
  }
}

TEST_F(FieldRulesTest, TypedCharacters) {
  // "\b" is the backspace, code 8. It cannot be read in a failure message, so the code is printed
  // as a number.
  for (char c : std::string("0123456789+-.\b")) EXPECT_TRUE(NumberKeyAccepted(c)) << int(c);
  // The comma is refused because country 1 writes a point; under country 49 the same key is
  // accepted.
  for (char c : std::string("xE ,/")) EXPECT_FALSE(NumberKeyAccepted(c)) << c;
  for (char c : std::string("0123456789/\b")) EXPECT_TRUE(DateKeyAccepted(c)) << int(c);
  // Both signs are refused here because DateEdit handles them as steps before it asks this filter.
  for (char c : std::string(".-+a ")) EXPECT_FALSE(DateKeyAccepted(c)) << c;
}

}  // namespace
}  // namespace diduv
