// Tests of the date and time texts, the day numbers and the D-field conversions, in the default
// country (month/day/year) and in day/month/year countries (49 with ".", 44 with "/", 39 with
// "-").
#include "storage/dates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "storage/country.h"
#include "storage/error_state.h"

namespace diduv {
namespace {

// Fills a std::tm for the clock seam by that type's own counting: years from 1900 and months from
// 0, so 2003, 7, 4 becomes tm_year 103, tm_mon 6, tm_mday 4. Nothing is normalised here, so an
// hour of -1 stays -1, which the error case of TimeText needs.
std::tm ClockAt(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

// Country, century switch, start century, clock, halting and error state are shared by the whole
// program, so the fixture sets them before a test and puts them back after it. A test may
// therefore change them freely without restoring them itself.
class DateTest : public ::testing::Test {
 protected:
  // Halting is off so that a failing call leaves its code and text to be read with ErrorCode and
  // ErrorText instead of going to the reporter. Four-digit years and the start century 1900 are
  // the base that the tables below count on unless a row sets its own.
  void SetUp() override {
    SetCountryCode(1);
    SetCentury(true);
    SetStartCentury(1900);
    SetHaltOnError(false);
    ClearError();
  }
  // The values differ from those of SetUp: century switch off, start century 0, halting on. The
  // null clock takes away a lambda that a test installed, so its fixed time does not reach the
  // next test.
  void TearDown() override {
    SetCountryCode(1);
    SetCentury(false);
    SetStartCentury(0);
    SetClock(nullptr);
    SetHaltOnError(true);
    ClearError();
  }
};

// A two-digit year is judged by the year it stands for: "02/29/96" is 1996 and exists, "02/29/97"
// is 1997 and does not. 1900 and 2000 cover the rules for 100 and 400. A blank before a digit
// passes (" 1/ 2/1996"), a blank behind one does not ("1 /2/1996").
TEST_F(DateTest, ValidDateMonthDayYear) {
  struct Row {
    const char* text;
    bool want;
  } rows[] = {
      {"02/29/2000", true},  {"02/29/1900", false},  {"04/31/1995", false}, {"13/01/1995", false},
      {"12/31/1999", true},  {"02/30/1996", false},  {"02/29/1996", true},  {"00/10/1995", false},
      {"01/00/1995", false}, {"01/32/1995", false},  {"1/2/1996", true},    {"02/29/96", true},
      {"02/29/97", false},   {"1/2/6", true},        {"01-02-1996", true},  {"01.02.1996", true},
      {"01 02 1996", true},  {"01021996", false},    {"  /  /    ", false}, {"", false},
      {"01/02/199", false},  {"01/02/19960", false}, {"1/2/3/4", false},    {"ab/cd/efgh", false},
      {"01/02", false},      {" 1/ 2/1996", true},   {"1 /2/1996", false},
  };
  for (const Row& r : rows) {
    // The rows share one expectation, so the trace adds the row's text to a failure message;
    // without it the failing row could not be told.
    SCOPED_TRACE(r.text);
    EXPECT_EQ(ValidDate(r.text), r.want);
  }
}

// The country decides which part is the month: "31/12/1999" exists in country 44, while
// "12/31/1999" would need a month 31. The row with "/" in country 49 shows that the separator
// comes from the text and need not be the country's.
TEST_F(DateTest, ValidDateDayMonthYear) {
  struct Row {
    int country;
    const char* text;
    bool want;
  } rows[] = {
      {49, "29.02.2000", true}, {49, "31.04.1995", false}, {49, "01.13.1995", false},
      {49, "13.01.1995", true}, {44, "31/12/1999", true},  {44, "12/31/1999", false},
      {39, "31-12-1999", true}, {49, "31/12/1999", true},  {49, "29.02.1900", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SetCountryCode(r.country);
    EXPECT_EQ(ValidDate(r.text), r.want);
  }
}

TEST_F(DateTest, ReadDateTextGivesTwoDigitYearsTheStartCentury) {
  EXPECT_EQ(ReadDateText("03/01/96"), (CivilDate{1996, 3, 1}));
  // From here a two-digit year belongs to 2000, so "03" gives 2003, while the four-digit 1996 on
  // the following line must stay as it is.
  SetStartCentury(2000);
  EXPECT_EQ(ReadDateText("03/01/03"), (CivilDate{2003, 3, 1}));
  EXPECT_EQ(ReadDateText("03/01/1996"), (CivilDate{1996, 3, 1}));
  EXPECT_EQ(ReadDateText("13/45/1996"), (CivilDate{1996, 13, 45}));  // read, not checked
  EXPECT_EQ(ReadDateText("  /  /    "), std::nullopt);
}

// The result takes the country's separator, not the text's: "12-31-1999" comes back with "/". Its
// year width does follow the text, so "12/31/99" gives "01/01/00" although the century switch is
// on. One day before 10/15/1582 is 10/04/1582, because the dates between were left out, and -32768
// is the lowest value n can hold.
TEST_F(DateTest, DatePlusAcrossMonthsYearsAndCountries) {
  struct Row {
    int country;
    const char* text;
    int16_t n;
    const char* want;
  } rows[] = {
      {1, "12/31/1999", 1, "01/01/2000"},      {1, "03/01/1996", -1, "02/29/1996"},
      {1, "03/01/1900", -1, "02/28/1900"},     {1, "12/31/99", 1, "01/01/00"},
      {1, "01/01/1996", 366, "01/01/1997"},    {1, "12-31-1999", 1, "01/01/2000"},
      {1, "1/2/1996", 0, "01/02/1996"},        {1, "10/15/1582", -1, "10/04/1582"},
      {1, "01/01/2000", -32768, "04/15/1910"}, {49, "31.12.1999", 1, "01.01.2000"},
      {44, "31/12/1999", 1, "01/01/2000"},     {39, "01-03-1996", -1, "29-02-1996"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SetCountryCode(r.country);
    EXPECT_EQ(DatePlus(r.text, r.n), r.want);
    // A failed DatePlus returns a date text as well, so the code has to be checked to know that
    // the result was computed.
    EXPECT_EQ(ErrorCode(), 0);
  }
}

TEST_F(DateTest, DatePlusOfAnInvalidDate) {
  EXPECT_EQ(DatePlus("02/30/1996", 1), "02/30/1996");
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(ErrorText(), "[DatePlus(02/30/1996,1)]");
  // The returned text has its blanks turned into "0", but the error text below quotes the argument
  // with the blanks as they were passed.
  EXPECT_EQ(DatePlus("  /  /    ", -1), "00/00/0000");
  EXPECT_EQ(ErrorText(), "[DatePlus(  /  /    ,-1)]");
  // A later success clears the error.
  EXPECT_EQ(DatePlus("02/28/1996", 1), "02/29/1996");
  EXPECT_EQ(ErrorCode(), 0);
}

// The years end at 9999 and start at 0. The first two rows return the same "12/31/9999", once as a
// computed date and once as the unchanged argument, and just the error code tells them apart.
TEST_F(DateTest, DatePlusBeyondTheYearsOfADate) {
  const struct {
    const char* text;
    int16_t n;
    const char* want;
    uint16_t code;
  } kCases[] = {
      {"12/30/9999", 1, "12/31/9999", 0},
      {"12/31/9999", 1, "12/31/9999", 220},
      {"12/01/9999", 100, "12/01/9999", 220},
      {"01/01/0000", -1, "01/01/0000", 220},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DatePlus(c.text, c.n), c.want);
    EXPECT_EQ(ErrorCode(), c.code);
  }
  // This reads the error left by the last row of the loop, so the row for 01/01/0000 must stay
  // last in the table.
  EXPECT_EQ(ErrorText(), "[DatePlus(01/01/0000,-1)]");
}

// With halting on, a failed DateDiff must hand one report to the installed reporter, with the
// message text for the code in front of the bracketed call.
TEST_F(DateTest, DatePlusErrorReachesTheReporterWhenHalting) {
  std::vector<ErrorReport> reports;
  // The lambda holds a reference to the local vector, so the earlier reporter is kept here and put
  // back before the vector goes out of scope.
  ErrorReporter before = SetErrorReporter([&](const ErrorReport& r) { reports.push_back(r); });
  SetHaltOnError(true);
  DateDiff("x", "01/01/1996");
  // Restoring comes before the checks because a failing ASSERT_EQ leaves the test at once and
  // would skip it.
  SetErrorReporter(before);
  // ASSERT_EQ rather than EXPECT_EQ: with no report, reports[0] below would read past the end of
  // an empty vector.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, 220);
  EXPECT_EQ(reports[0].message, "Invalid parameter (Error # 220) [DateDiff(x,01/01/1996)]");
}

// From 02/28 to 03/01 is 2 days in 2000 and 1 in 1900, which had no leap day. The century from
// 1900 to 2000 is 100 * 365 days plus 24 leap days, 36524. 10/04/1582 and 10/15/1582 are
// neighbours, and a two-digit year equals its four-digit form.
TEST_F(DateTest, DateDiffCountsDaysFromBToA) {
  struct Row {
    int country;
    const char* a;
    const char* b;
    int32_t want;
  } rows[] = {
      {1, "01/01/1996", "12/31/1995", 1},     {1, "12/31/1995", "01/01/1996", -1},
      {1, "03/01/2000", "02/28/2000", 2},     {1, "03/01/1900", "02/28/1900", 1},
      {1, "01/01/2000", "01/01/1900", 36524}, {1, "10/15/1582", "10/04/1582", 1},
      {1, "03/01/96", "03/01/1996", 0},       {49, "01.01.1996", "31.12.1995", 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.a) + " " + r.b);
    SetCountryCode(r.country);
    EXPECT_EQ(DateDiff(r.a, r.b), r.want);
    EXPECT_EQ(ErrorCode(), 0);
  }
  // 0 is also the difference of two equal dates, so the error code checked next is what marks the
  // failure.
  EXPECT_EQ(DateDiff("01/01/1996", "02/30/1996"), 0);
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(ErrorText(), "[DateDiff(01/01/1996,02/30/1996)]");
}

// The century switch shortens just a year that was given below 100: with the switch off, 1996
// stays "1996" while 96 gives "96". With it on, 96 is written as "1996" and, with start century
// 2000, 3 as "2003".
TEST_F(DateTest, DateFromBuildsTheCountrysText) {
  struct Row {
    int country;
    bool century;
    int start;
    int y, m, d;
    const char* want;
  } rows[] = {
      {1, true, 1900, 1996, 3, 1, "03/01/1996"},
      {1, false, 1900, 1996, 3, 1, "03/01/1996"},  // given with four digits
      {1, false, 1900, 96, 3, 1, "03/01/96"},
      {1, true, 1900, 96, 3, 1, "03/01/1996"},
      {1, false, 2000, 3, 1, 2, "01/02/03"},
      {1, true, 2000, 3, 1, 2, "01/02/2003"},
      {49, true, 1900, 1996, 3, 1, "01.03.1996"},
      {44, true, 1900, 1996, 3, 1, "01/03/1996"},
      {39, false, 1900, 96, 3, 1, "01-03-96"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    SetCountryCode(r.country);
    SetCentury(r.century);
    SetStartCentury(r.start);
    EXPECT_EQ(DateFrom(r.y, r.m, r.d), r.want);
    EXPECT_EQ(ErrorCode(), 0);
  }
}

// The text is built from the parts even when the date does not exist, so month 13 appears as
// "13/01/1995". In the last row the text shows the completed year 1995, but the error text repeats
// the 95 that was passed.
TEST_F(DateTest, DateFromOfADateThatDoesNotExist) {
  struct Row {
    int y, m, d;
    const char* text;
    const char* error;
  } rows[] = {
      {1995, 2, 29, "02/29/1995", "[DateFrom(1995,2,29)]"},
      {1995, 13, 1, "13/01/1995", "[DateFrom(1995,13,1)]"},
      {1995, 0, 1, "00/01/1995", "[DateFrom(1995,0,1)]"},
      {1995, 1, 32, "01/32/1995", "[DateFrom(1995,1,32)]"},
      {1995, 4, 31, "04/31/1995", "[DateFrom(1995,4,31)]"},
      {1996, 2, 30, "02/30/1996", "[DateFrom(1996,2,30)]"},
      {95, 2, 29, "02/29/1995", "[DateFrom(95,2,29)]"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(DateFrom(r.y, r.m, r.d), r.text);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(ErrorText(), r.error);
  }
  // A call that succeeds must clear the error left by the last row.
  EXPECT_EQ(DateFrom(1996, 2, 29), "02/29/1996");
  EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(DateTest, TodayTextFollowsTheCenturySwitch) {
  SetClock([] { return ClockAt(2003, 7, 4); });
  // The start century has to match the clock's year: the two-digit "03" of the first check then
  // stands for 2003.
  SetStartCentury(2000);
  SetCentury(false);
  EXPECT_EQ(TodayText(), "07/04/03");
  SetCentury(true);
  EXPECT_EQ(TodayText(), "07/04/2003");
  SetCountryCode(49);
  EXPECT_EQ(TodayText(), "04.07.2003");
  // The last two digits of 2000 are 0, which must still fill two places as "00".
  SetClock([] { return ClockAt(2000, 1, 1); });
  SetCentury(false);
  EXPECT_EQ(TodayText(), "01.01.00");
}

TEST_F(DateTest, TimeTextFromTheClock) {
  struct Row {
    int h, m, s;
    const char* want;
  } rows[] = {
      {9, 5, 3, " 9: 5: 3"},
      {23, 59, 59, "23:59:59"},
      {0, 0, 0, " 0: 0: 0"},
      {12, 30, 0, "12:30: 0"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    // The lambda refers to the row of this pass, which is still alive when TimeText calls the
    // clock below. The next pass installs a new lambda.
    SetClock([&r] { return ClockAt(2003, 7, 4, r.h, r.m, r.s); });
    EXPECT_EQ(TimeText(), r.want);
    EXPECT_EQ(ErrorCode(), 0);
  }
  // An hour of -1 lies outside the day, which gives the blank time text and code 242.
  SetClock([] { return ClockAt(2003, 7, 4, -1, 0, 0); });
  EXPECT_EQ(TimeText(), "  :  :  ");
  EXPECT_EQ(ErrorCode(), 242);
}

// Day 0 is 1 January of the year -4712, counted with a year 0. 4 and 15 October 1582 have the
// neighbouring numbers 2299160 and 2299161, so the change of calendar leaves no gap in the count.
// Each row is checked in both directions.
TEST_F(DateTest, JulianDayKnownDays) {
  struct Row {
    int y, m, d;
    int32_t jdn;
  } rows[] = {
      {2000, 1, 1, 2451545},   {1582, 10, 15, 2299161}, {1582, 10, 4, 2299160}, {-4712, 1, 1, 0},
      {1858, 11, 17, 2400001}, {1995, 12, 31, 2450083}, {1970, 1, 1, 2440588},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.m) + "-" + std::to_string(r.d));
    EXPECT_EQ(JulianDay(r.y, r.m, r.d), r.jdn);
    EXPECT_EQ(CivilFromJulian(r.jdn), (CivilDate{r.y, r.m, r.d}));
  }
}

// Walks day by day through the calendar reform, the present and the first 4000-year leap day
// that is dropped: every day number has one date, the next day number the next date.
TEST_F(DateTest, JulianDayRoundTripsDayByDay) {
  // Steps the calendar with a month table instead of day numbers, so a mistake in JulianDay that
  // CivilFromJulian undoes still shows up here.
  auto next_day = [](CivilDate d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool gregorian =
        d.year > 1582 || (d.year == 1582 && (d.month > 10 || (d.month == 10 && d.day >= 15)));
    // Julian years are leap whenever 4 divides them, so 1500 has a 29 February although
    // IsLeapYear(1500) is false. Gregorian years follow IsLeapYear, except that multiples of 4000
    // have no leap day.
    bool leap = gregorian ? IsLeapYear(d.year) && d.year % 4000 != 0 : d.year % 4 == 0;
    int length = d.month == 2 && leap ? 29 : kDays[d.month - 1];
    // Must come before the day is raised, which would otherwise give 5 October, a date this
    // calendar does not have.
    if (d.year == 1582 && d.month == 10 && d.day == 4) return CivilDate{1582, 10, 15};
    if (++d.day > length) {
      d.day = 1;
      if (++d.month > 12) {
        d.month = 1;
        ++d.year;
      }
    }
    return d;
  };
  // 365 * 120 steps are a little under 120 years, so the walk from 1500 passes October 1582 and
  // the walk from 3990 passes the end of February 4000.
  for (CivilDate start : {CivilDate{1500, 1, 1}, CivilDate{3990, 1, 1}}) {
    CivilDate d = start;
    int32_t jdn = JulianDay(d);
    for (int i = 0; i < 365 * 120; ++i) {
      // ASSERT stops at the first wrong day; one slip would otherwise repeat for the thousands of
      // days after it.
      ASSERT_EQ(CivilFromJulian(jdn), d) << jdn;
      ASSERT_EQ(JulianDay(d), jdn);
      d = next_day(d);
      ++jdn;
    }
  }
  // 4000 has no 29 February, so 1 March follows 28 February directly; in 2000 the leap day lies
  // between them.
  EXPECT_EQ(JulianDay(4000, 3, 1) - JulianDay(4000, 2, 28), 1);
  EXPECT_EQ(JulianDay(2000, 3, 1) - JulianDay(2000, 2, 28), 2);
}

// "ab/cd/efgh" cannot be read as a date, so its characters are taken by position: year, then the
// first pair as month and the second as day, "efghabcd". In country 49 the pairs change places,
// which gives "efghcdab".
TEST_F(DateTest, DateKeySortsByDateInEveryCountry) {
  struct Row {
    int country;
    const char* text;
    const char* want;
  } rows[] = {
      {1, "03/01/1996", "19960301"},
      {1, "  /  /    ", "        "},
      {1, "", "        "},
      {1, "03/01/96", "19960301"},
      {1, "3/1/1996", "19960301"},
      {1, "ab/cd/efgh", "efghabcd"},
      {1, "03/01/1996 extra", "19960301"},
      {49, "01.03.1996", "19960301"},
      {49, "  .  .    ", "        "},
      {44, "01/03/1996", "19960301"},
      {39, "01-03-1996", "19960301"},
      {49, "ab.cd.efgh", "efghcdab"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SetCountryCode(r.country);
    EXPECT_EQ(DateKey(r.text), r.want);
  }
  // Keys of day/month/year texts sort as the dates do.
  SetCountryCode(49);
  // Sorted as plain texts, 02.01.1997 would come before 15.06.1996; the keys put the year first
  // and so give the order of the dates.
  std::vector<std::string> texts = {"02.01.1997", "31.12.1996", "01.02.1996", "15.06.1996"};
  std::vector<std::string> keys;
  for (const std::string& t : texts) keys.push_back(DateKey(t));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"19960201", "19960615", "19961231", "19970102"}));
}

// The separator of the blank text follows the country and its width the century switch, 8
// characters without the century and 10 with it.
TEST_F(DateTest, BlankDateTexts) {
  EXPECT_EQ(BlankDateText(), "  /  /    ");
  SetCentury(false);
  EXPECT_EQ(BlankDateText(), "  /  /  ");
  SetCountryCode(49);
  EXPECT_EQ(BlankDateText(), "  .  .  ");
  SetCentury(true);
  EXPECT_EQ(BlankDateText(), "  .  .    ");

  // Country 49 and four-digit years are still set, yet blanks with "/" or "-" and the short forms
  // must count too: the check does not depend on the current settings.
  for (const char* blank : {"", "        ", "          ", "  /  /  ", "  /  /    ", "  -  -  ",
                            "  -  -    ", "  .  .  ", "  .  .    ", "   "}) {
    SCOPED_TRACE(blank);
    EXPECT_TRUE(IsBlankDateText(blank));
  }
  // Two different separators, a single digit, or three blanks in the year place ("  /  /   ") are
  // enough to make a text not blank.
  for (const char* text : {"  /  .    ", "01/01/1996", "  /  / 9  ", "  /  /   ", "x"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsBlankDateText(text));
  }
}

// Both settings shape the text: country 44 without the century turns "20030704" into "04/07/03".
// An empty stored value is padded to blanks and so gives the blank date.
TEST_F(DateTest, StoredDateToText) {
  struct Row {
    int country;
    bool century;
    const char* stored;
    const char* want;
  } rows[] = {
      {1, true, "19960301", "03/01/1996"},  {1, false, "19960301", "03/01/96"},
      {49, true, "19960301", "01.03.1996"}, {44, false, "20030704", "04/07/03"},
      {39, true, "19960301", "01-03-1996"}, {1, true, "        ", "  /  /    "},
      {49, false, "        ", "  .  .  "},  {1, true, "", "  /  /    "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want);
    SetCountryCode(r.country);
    SetCentury(r.century);
    EXPECT_EQ(StoredDateToText(r.stored), r.want);
  }
}

// The year's width in the text decides, not the century switch: "1996" is kept, while "96" gets
// the start century and becomes 2096 when that is 2000. This holds for unreadable texts too, where
// "ab/cd/ef" gives "19efabcd".
TEST_F(DateTest, DateTextToStored) {
  struct Row {
    int country;
    bool century;
    int start;
    const char* text;
    const char* want;
  } rows[] = {
      {1, true, 1900, "03/01/1996", "19960301"},
      {1, false, 1900, "03/01/96", "19960301"},
      {1, false, 2000, "03/01/96", "20960301"},
      {1, true, 1900, "03/01/96", "19960301"},
      {1, false, 1900, "03/01/1996", "19960301"},  // four digits kept whatever the switch
      {1, true, 1900, "3/1/1996", "19960301"},
      {49, true, 1900, "01.03.1996", "19960301"},
      {44, true, 1900, "01/03/1996", "19960301"},
      {39, false, 1900, "01-03-96", "19960301"},
      {1, true, 1900, "  /  /    ", "        "},
      {1, true, 1900, "  .  .  ", "        "},
      {1, true, 1900, "", "        "},
      {1, true, 1900, "ab/cd/efgh", "efghabcd"},
      {49, true, 1900, "ab.cd.efgh", "efghcdab"},
      {1, false, 1900, "ab/cd/ef", "19efabcd"},
      {1, true, 1900, "ab/cd/ef", "19efabcd"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    SetCountryCode(r.country);
    SetCentury(r.century);
    SetStartCentury(r.start);
    EXPECT_EQ(DateTextToStored(r.text), r.want);
  }
}

// What a D field stores reads back as the same date text in every country and year width.
TEST_F(DateTest, StoredDatesRoundTrip) {
  for (int country : {1, 44, 49, 39, 2, 7}) {
    for (bool century : {true, false}) {
      SetCountryCode(country);
      SetCentury(century);
      // These dates lie in the start century 1900, which the round trip needs when the switch is
      // off: 1900 is shortened to "00" and completed to 1900 again. A date of another century
      // would come back changed.
      for (const char* stored : {"19960301", "19991231", "19000101", "        "}) {
        SCOPED_TRACE(std::to_string(country) + " " + stored);
        const std::string text = StoredDateToText(stored);
        EXPECT_EQ(DateTextToStored(text), stored);
        EXPECT_EQ(StoredDateToText(DateTextToStored(text)), text);
      }
    }
  }
}

}  // namespace
}  // namespace diduv
