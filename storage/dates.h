// Date and time texts: today's date and the time of day, building, checking and shifting date
// texts, the difference of two dates, the sortable key of a date, and the conversions between the
// CCYYMMDD form of D fields in table files and the date text of record buffers. Date texts follow
// the country settings (country.h): order month/day/year or day/month/year, the country's
// separator, two-digit years unless the century switch is on ("MM/DD/CCYY" in the default
// country). A two-digit year belongs to the start century.
//
// Days are counted as Julian Day Numbers: the Gregorian calendar from 15 October 1582, the Julian
// calendar before it, and from the year 4000 on one day fewer every 4000 years.
//
// DateFrom, DatePlus, DateDiff, TodayText and TimeText clear the error state first and raise
// their failures with code 220 (242 for the time) through storage/error_state.h; the other
// functions leave the error state alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace diduv {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The Julian Day Number of a calendar date (Gregorian from 1582-10-15, Julian before).
int32_t JulianDay(int year, int month, int day);
inline int32_t JulianDay(const CivilDate& d) { return JulianDay(d.year, d.month, d.day); }
// The calendar date of a Julian Day Number; the inverse of JulianDay for every existing date.
CivilDate CivilFromJulian(int32_t jdn);

// Leap year: divisible by 400, or divisible by 4 and not by 100.
bool IsLeapYear(int year);

// Today's date (from the clock seam) as DateFrom builds it; with the century switch off the year
// has two digits.
std::string TodayText();

// The time of day (from the clock seam) in 8 characters: hours, minutes and seconds each
// right-aligned with a blank in 2 characters, joined by ":" (9:05:03 gives " 9: 5: 3"). A clock
// outside the day gives "  :  :  " and error 242.
std::string TimeText();

// The date text of year, month and day: month and day in 2 digits, a year below 100 in the start
// century, the year in 4 digits, cut to its last 2 when it was given with two digits and the
// century switch is off; in the country's order and separator. A date that does not exist sets
// error 220 "[DateFrom(year,month,day)]"; the text is still returned.
std::string DateFrom(int year, int month, int day);

// Reads a date text in the country's order. The separator is taken from the text ("-" when
// present, else ".", else "/"); each part may be given with one digit; the year has 2 or 4
// digits (two-digit years in the start century). Returns the date when the parts are whole
// numbers, whatever their range; nullopt otherwise. Use ValidDate to know that the date exists.
std::optional<CivilDate> ReadDateText(std::string_view text);

// True when text is a date that exists.
bool ValidDate(std::string_view text);

// The date n days after text (before it when n is negative), with four-digit years when text had
// them, else two. An invalid date, or a result outside the years 0 to 9999, sets error 220
// "[DatePlus(text,n)]" and returns text with its blanks changed to "0".
std::string DatePlus(std::string_view text, int16_t n);

// The number of days from b to a (a - b). Either text invalid: error 220 "[DateDiff(a,b)]" and 0.
int32_t DateDiff(std::string_view a, std::string_view b);

// The 8-character key CCYYMMDD of a date text read in the country's order, so keys sort by date in
// every country setting; a blank or empty date gives 8 blanks. A text that cannot be read as a
// date gives the characters at the year, month and day positions of the country's order.
std::string DateKey(std::string_view text);

// --- D fields of table files ---

// The blank date text of a record buffer: "  /  /    " with four-digit years, "  /  /  " without,
// with the country's separator.
std::string BlankDateText();

// True for an empty text, a text of blanks only, and the blank date forms with "/", "-" or "."
// ("  /  /  ", "  -  -    ", ...).
bool IsBlankDateText(std::string_view text);

// The date text of a stored CCYYMMDD (8 characters; shorter is padded with blanks): year (4
// digits with the century switch on, else the last 2), month and day in the country's order and
// separator. 8 blanks give BlankDateText().
std::string StoredDateToText(std::string_view ccyymmdd);

// The stored CCYYMMDD of a buffer's date text: 8 blanks for a blank date; otherwise the date read
// in the country's order, a two-digit year given the start century. A text that cannot be read
// as a date is taken by the positions of the country's order.
std::string DateTextToStored(std::string_view text);

}  // namespace diduv
