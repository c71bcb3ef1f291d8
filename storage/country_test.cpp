// Tests of the country settings, the code taken from the environment, the clock seam and the
// start century.
#include "storage/country.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace diduv {
namespace {

// Saves the variables the country code is read from and restores them afterwards.
class CountryTest : public ::testing::Test {
 protected:
  // SetUp and TearDown pair these names with saved_ by index, so the two arrays must keep the same
  // length and order.
  static constexpr const char* kVariables[] = {"COUNTRY", "LC_ALL", "LC_TIME", "LANG"};

  // Clearing all four variables keeps the locale of the machine running the tests from deciding a
  // result.
  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      const char* value = std::getenv(kVariables[i]);
      // The text is copied because the pointer from getenv need not outlive the unsetenv below.
      // Unset and empty stay distinct: an empty COUNTRY gives code 0, an unset one leaves the
      // choice to the locale.
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(kVariables[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
    // The settings are process-wide, so whatever a test leaves behind would reach the next one.
    // Dropping the clock also drops a lambda that refers to a local of a finished test.
    SetCountryCode(1);
    SetClock(nullptr);
    SetCentury(false);
    SetStartCentury(0);
  }

  std::optional<std::string> saved_[4];
};

// Codes 99 and 0 take the default conventions but are still reported as given, not turned into 1.
TEST_F(CountryTest, SettingsOfEachCode) {
  struct Row {
    int code;
    DateOrder order;
    char date_sep;
    char decimal;
    char thousands;
  } rows[] = {
      {44, DateOrder::kDayMonthYear, '/', '.', ','}, {39, DateOrder::kDayMonthYear, '-', ',', '.'},
      {33, DateOrder::kDayMonthYear, '.', ',', '.'}, {49, DateOrder::kDayMonthYear, '.', ',', '.'},
      {34, DateOrder::kDayMonthYear, '.', ',', '.'}, {2, DateOrder::kDayMonthYear, '.', '.', ','},
      {7, DateOrder::kDayMonthYear, '.', '.', ' '},  {1, DateOrder::kMonthDayYear, '/', '.', ','},
      {99, DateOrder::kMonthDayYear, '/', '.', ','}, {0, DateOrder::kMonthDayYear, '/', '.', ','},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.code);
    SetCountryCode(r.code);
    const CountrySettings& c = Country();
    EXPECT_EQ(c.code, r.code);
    EXPECT_EQ(c.date_order, r.order);
    EXPECT_EQ(c.date_separator, r.date_sep);
    EXPECT_EQ(c.decimal_separator, r.decimal);
    EXPECT_EQ(c.thousands_separator, r.thousands);
  }
}

// The cut to three characters comes before the number is read: "0039" becomes "003" and gives 3,
// "3 9 1 2" becomes "3912", then "391". "44,437,..." becomes "44," and reading stops at the comma.
TEST_F(CountryTest, CountryVariableReadAsTheSystemConfigurationDoes) {
  struct Row {
    const char* value;
    int want;
  } rows[] = {
      {"49", 49}, {"049", 49}, {" 4 4", 44}, {"0039", 3}, {"44,437,C:\\DOS\\COUNTRY.SYS", 44},
      {"abc", 0}, {"", 0},     {"1", 1},     {"007", 7},  {"3 9 1 2", 391},
  };
  setenv("LANG", "de_DE.UTF-8", 1);  // COUNTRY wins over the locale
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    setenv("COUNTRY", r.value, 1);
    EXPECT_EQ(CountryCodeFromEnvironment(), r.want);
  }
}

TEST_F(CountryTest, LocaleMappedToACode) {
  struct Row {
    const char* variable;
    const char* value;
    int want;
  } rows[] = {
      {"LC_ALL", "de_DE.UTF-8", 49}, {"LC_TIME", "en_GB.UTF-8", 44}, {"LANG", "fr_CA", 2},
      {"LANG", "fr_FR.UTF-8", 33},   {"LANG", "it_IT@euro", 39},     {"LANG", "ru_RU.KOI8-R", 7},
      {"LANG", "es_ES", 34},         {"LANG", "en_IE.UTF-8", 44},    {"LANG", "en_US.UTF-8", 1},
      {"LANG", "C.UTF-8", 1},        {"LANG", "POSIX", 1},           {"LANG", "nl_NL", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    // Without this the LC_ALL of the first row would outrank the variable of each later row.
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    unsetenv("LANG");
    setenv(r.variable, r.value, 1);
    EXPECT_EQ(CountryCodeFromEnvironment(), r.want);
  }
  // LC_ALL comes first; an empty one is passed over.
  setenv("LC_ALL", "it_IT", 1);
  setenv("LANG", "de_DE", 1);
  EXPECT_EQ(CountryCodeFromEnvironment(), 39);
  setenv("LC_ALL", "", 1);
  // LC_TIME is still unset from the last pass of the loop, so the search goes on to LANG.
  EXPECT_EQ(CountryCodeFromEnvironment(), 49);
  unsetenv("LC_ALL");
  unsetenv("LANG");
  EXPECT_EQ(CountryCodeFromEnvironment(), 1);
}

TEST_F(CountryTest, StartUpTakesTheCenturyFromTheClock) {
  std::tm tm{};
  tm.tm_year = 95;  // 1995
  tm.tm_mon = 5;
  tm.tm_mday = 1;
  // The clock captures tm by reference, so a later change to tm moves the time without installing
  // another clock.
  SetClock([&tm] { return tm; });
  EXPECT_EQ(Now().tm_year, 95);
  setenv("COUNTRY", "49", 1);
  // Switched on first so that the check after start-up shows the switch being reset.
  SetCentury(true);
  InitCountryAndCentury();
  EXPECT_EQ(Country().code, 49);
  EXPECT_FALSE(Century());
  EXPECT_EQ(StartCentury(), 1900);
  // The start century stays what start-up read, whatever the clock says later.
  tm.tm_year = 103;  // 2003
  EXPECT_EQ(StartCentury(), 1900);
  // Only a new start-up reads the changed clock: (103 + 1900) / 100 * 100 is 2000.
  InitCountryAndCentury();
  EXPECT_EQ(StartCentury(), 2000);
  SetCentury();
  EXPECT_TRUE(Century());
}

TEST_F(CountryTest, NullClockIsTheSystemClock) {
  SetClock(nullptr);
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  EXPECT_EQ(Now().tm_year, local.tm_year);
}

}  // namespace
}  // namespace diduv
