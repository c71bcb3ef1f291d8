// Date texts and day numbers. A date text is read into month, day and year by the separator it
// carries and the country's order; dates are shifted and compared through Julian Day Numbers.
//
// Julian Day Numbers here are the astronomers' whole-day count (1 January 4713 BC of the Julian
// calendar is day 0). The Gregorian calendar applies from 15 October 1582 (day 2299161); before
// it the Julian calendar. From the year 4000 on, every year divisible by 4000 has no 29 February,
// so one day is taken off every 4000 years.
#include "storage/dates.h"

#include <array>
#include <cstdio>
#include <string>

#include "storage/country.h"
#include "storage/error_state.h"

namespace diduv {
namespace {

constexpr uint16_t kInvalidParameter = 220;
constexpr uint16_t kNegativeTime = 242;
constexpr int32_t kFirstGregorianDay = 2299161;  // 15 October 1582

// Days taken off a Gregorian day count by the 4000-year rule for a date whose year, counted from
// 1 March, is march_year.
int64_t FourThousandCorrection(int64_t march_year) {
  return march_year >= 0 ? march_year / 4000 : 0;
}

int64_t GregorianCount(int64_t y, int64_t m, int64_t d) {
  const int64_t a = (14 - m) / 12;
  const int64_t y2 = y + 4800 - a;
  const int64_t m2 = m + 12 * a - 3;
  return d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - y2 / 100 + y2 / 400 - 32045;
}

CivilDate GregorianFromCount(int64_t j) {
  const int64_t a = j + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return CivilDate{static_cast<int>(100 * b + d - 4800 + m / 10),
                   static_cast<int>(m + 3 - 12 * (m / 10)),
                   static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

int64_t JulianCalendarCount(int64_t y, int64_t m, int64_t d) {
  const int64_t a = (14 - m) / 12;
  const int64_t y2 = y + 4800 - a;
  const int64_t m2 = m + 12 * a - 3;
  return d + (153 * m2 + 2) / 5 + 365 * y2 + y2 / 4 - 32083;
}

CivilDate JulianCalendarFromCount(int64_t j) {
  const int64_t c = j + 32082;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return CivilDate{static_cast<int>(d - 4800 + m / 10), static_cast<int>(m + 3 - 12 * (m / 10)),
                   static_cast<int>(e - (153 * m + 2) / 5 + 1)};
}

int MarchYear(const CivilDate& c) { return c.month <= 2 ? c.year - 1 : c.year; }

// The three parts of a date text as month, day and year.
struct DateParts {
  std::string month;
  std::string day;
  std::string year;
};

// A part of a date text is a whole number: digits, after blanks at most.
bool IsWholeNumber(std::string_view part, int* value) {
  size_t i = part.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  int v = 0;
  for (; i < part.size(); ++i) {
    if (part[i] < '0' || part[i] > '9') return false;
    v = v * 10 + (part[i] - '0');
  }
  *value = v;
  return true;
}

std::string ZeroPadded(std::string part, size_t width) {
  if (part.size() < width) part.insert(0, width - part.size(), '0');
  return part;
}

// Splits a date text into its parts in the country's order and rearranges them as month, day,
// year. False when the text does not have the form of a date: two parts of two characters and a
// year of two or four, after short parts are padded with "0".
bool SplitDateText(std::string_view text, DateParts* parts) {
  char separator = '/';
  if (text.find('-') != std::string_view::npos) {
    separator = '-';
  } else if (text.find('.') != std::string_view::npos) {
    separator = '.';
  }
  std::array<std::string, 3> field;
  if (text.find(separator) == std::string_view::npos) {
    // No separator of ours: read by position when the separating places hold something other
    // than digits ("03 01 1996"); a run of digits such as "03011996" is no date text.
    if (text.size() != 8 && text.size() != 10) return false;
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    if (is_digit(text[2]) || is_digit(text[5])) return false;
    field = {std::string(text.substr(0, 2)), std::string(text.substr(3, 2)),
             std::string(text.substr(6))};
  } else {
    size_t first = text.find(separator);
    size_t second = text.find(separator, first + 1);
    if (second == std::string_view::npos) return false;
    field = {ZeroPadded(std::string(text.substr(0, first)), 2),
             ZeroPadded(std::string(text.substr(first + 1, second - first - 1)), 2),
             ZeroPadded(std::string(text.substr(second + 1)), 2)};
  }
  if (field[0].size() != 2 || field[1].size() != 2) return false;
  if (field[2].size() != 2 && field[2].size() != 4) return false;
  if (Country().date_order == DateOrder::kDayMonthYear) std::swap(field[0], field[1]);
  *parts = DateParts{std::move(field[0]), std::move(field[1]), std::move(field[2])};
  return true;
}

// Reads a date text into numbers; *four_digits tells whether the year was given with four.
std::optional<CivilDate> ReadDate(std::string_view text, bool* four_digits) {
  DateParts parts;
  if (!SplitDateText(text, &parts)) return std::nullopt;
  CivilDate date;
  if (!IsWholeNumber(parts.month, &date.month) || !IsWholeNumber(parts.day, &date.day) ||
      !IsWholeNumber(parts.year, &date.year)) {
    return std::nullopt;
  }
  if (four_digits != nullptr) *four_digits = parts.year.size() == 4;
  if (parts.year.size() == 2) date.year += StartCentury();
  return date;
}

bool DateExists(const CivilDate& d) {
  if (d.year < 0 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) {
    return false;
  }
  if (d.day == 31 && (d.month == 4 || d.month == 6 || d.month == 9 || d.month == 11)) return false;
  if (d.month == 2 && (d.day > 29 || (d.day == 29 && !IsLeapYear(d.year)))) return false;
  return true;
}

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%02d", n);
  return buf;
}

std::string FourDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%04d", n);
  return buf;
}

// Month, day and year texts joined in the country's order with its separator.
std::string JoinDate(const std::string& month, const std::string& day, const std::string& year) {
  const CountrySettings& c = Country();
  const std::string sep(1, c.date_separator);
  if (c.date_order == DateOrder::kDayMonthYear) return day + sep + month + sep + year;
  return month + sep + day + sep + year;
}

std::string CenturyDigits() { return TwoDigits(StartCentury() / 100 % 100); }

}  // namespace

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int32_t JulianDay(int year, int month, int day) {
  const bool gregorian =
      year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
  if (!gregorian) return static_cast<int32_t>(JulianCalendarCount(year, month, day));
  const int march_year = month <= 2 ? year - 1 : year;
  return static_cast<int32_t>(GregorianCount(year, month, day) -
                              FourThousandCorrection(march_year));
}

CivilDate CivilFromJulian(int32_t jdn) {
  if (jdn < kFirstGregorianDay) return JulianCalendarFromCount(jdn);
  // Find the correction k for which the Gregorian date of jdn + k carries k; 29 February of a
  // year divisible by 4000 does not exist.
  const int64_t estimate = FourThousandCorrection(MarchYear(GregorianFromCount(jdn)));
  for (int64_t k = estimate > 0 ? estimate - 1 : 0; k <= estimate + 2; ++k) {
    CivilDate c = GregorianFromCount(jdn + k);
    if (FourThousandCorrection(MarchYear(c)) != k) continue;
    if (c.month == 2 && c.day == 29 && c.year % 4000 == 0) continue;
    return c;
  }
  return GregorianFromCount(jdn + estimate);
}

std::string TodayText() {
  const std::tm now = Now();
  int year = now.tm_year + 1900;
  if (!Century()) year %= 100;
  return DateFrom(year, now.tm_mon + 1, now.tm_mday);
}

std::string TimeText() {
  ClearError();
  const std::tm now = Now();
  if (now.tm_hour < 0 || now.tm_hour > 23 || now.tm_min < 0 || now.tm_min > 59 || now.tm_sec < 0 ||
      now.tm_sec > 60) {
    RaiseError(kNegativeTime, "[TimeText]");
    return "  :  :  ";
  }
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%2d:%2d:%2d", now.tm_hour, now.tm_min, now.tm_sec);
  return buf;
}

std::string DateFrom(int year, int month, int day) {
  ClearError();
  const bool two_digits = year < 100;
  CivilDate date{two_digits ? year + StartCentury() : year, month, day};
  if (!DateExists(date)) {
    RaiseError(kInvalidParameter, "[DateFrom(" + std::to_string(year) + "," +
                                      std::to_string(month) + "," + std::to_string(day) + ")]");
  }
  std::string year_text = FourDigits(date.year);
  if (two_digits && !Century()) year_text = year_text.substr(year_text.size() - 2);
  return JoinDate(TwoDigits(month), TwoDigits(day), year_text);
}

std::optional<CivilDate> ReadDateText(std::string_view text) { return ReadDate(text, nullptr); }

bool ValidDate(std::string_view text) {
  std::optional<CivilDate> date = ReadDate(text, nullptr);
  return date.has_value() && DateExists(*date);
}

std::string DatePlus(std::string_view text, int16_t n) {
  ClearError();
  std::string zeroed(text);
  for (char& c : zeroed) {
    if (c == ' ') c = '0';
  }
  bool four_digits = false;
  std::optional<CivilDate> date = ReadDate(zeroed, &four_digits);
  // The result must be a date as well: past 12/31/9999 or before 01/01/0000 there is none.
  const std::optional<CivilDate> later =
      ValidDate(text) && date.has_value()
          ? std::optional<CivilDate>(CivilFromJulian(JulianDay(*date) + n))
          : std::nullopt;
  if (!later.has_value() || !DateExists(*later)) {
    RaiseError(kInvalidParameter,
               "[DatePlus(" + std::string(text) + "," + std::to_string(n) + ")]");
    return zeroed;
  }
  const std::string year = four_digits ? FourDigits(later->year) : TwoDigits(later->year % 100);
  return JoinDate(TwoDigits(later->month), TwoDigits(later->day), year);
}

int32_t DateDiff(std::string_view a, std::string_view b) {
  ClearError();
  if (!ValidDate(a) || !ValidDate(b)) {
    RaiseError(kInvalidParameter, "[DateDiff(" + std::string(a) + "," + std::string(b) + ")]");
    return 0;
  }
  return JulianDay(*ReadDate(a, nullptr)) - JulianDay(*ReadDate(b, nullptr));
}

std::string DateKey(std::string_view text) {
  std::string padded(text.substr(0, 10));
  padded.resize(10, ' ');
  if (IsBlankDateText(padded)) return std::string(8, ' ');
  if (std::optional<CivilDate> date = ReadDate(text.substr(0, 10), nullptr)) {
    return FourDigits(date->year) + TwoDigits(date->month) + TwoDigits(date->day);
  }
  const std::string first = padded.substr(0, 2);
  const std::string second = padded.substr(3, 2);
  const std::string year = padded.substr(6, 4);
  if (Country().date_order == DateOrder::kDayMonthYear) return year + second + first;
  return year + first + second;
}

std::string BlankDateText() {
  const std::string sep(1, Country().date_separator);
  return "  " + sep + "  " + sep + (Century() ? "    " : "  ");
}

bool IsBlankDateText(std::string_view text) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return true;
  if (text.size() != 8 && text.size() != 10) return false;
  const char sep = text[2];
  if (sep != '/' && sep != '-' && sep != '.') return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char want = (i == 2 || i == 5) ? sep : ' ';
    if (text[i] != want) return false;
  }
  return true;
}

std::string StoredDateToText(std::string_view ccyymmdd) {
  std::string stored(ccyymmdd.substr(0, 8));
  stored.resize(8, ' ');
  if (stored.find_first_not_of(' ') == std::string::npos) return BlankDateText();
  const std::string year = Century() ? stored.substr(0, 4) : stored.substr(2, 2);
  return JoinDate(stored.substr(4, 2), stored.substr(6, 2), year);
}

std::string DateTextToStored(std::string_view text) {
  if (IsBlankDateText(text)) return std::string(8, ' ');
  if (std::optional<CivilDate> date = ReadDate(text, nullptr)) {
    return FourDigits(date->year) + TwoDigits(date->month) + TwoDigits(date->day);
  }
  // Not a date text: the characters at the places of the country's order, as they stand.
  std::string padded(text.substr(0, 10));
  padded.resize(10, ' ');
  std::string first = padded.substr(0, 2);
  std::string second = padded.substr(3, 2);
  std::string year = Century() ? padded.substr(6, 4) : CenturyDigits() + padded.substr(6, 2);
  if (year.substr(2) == "  " && Century()) year = CenturyDigits() + year.substr(0, 2);
  if (Country().date_order == DateOrder::kDayMonthYear) std::swap(first, second);
  return year + first + second;
}

}  // namespace diduv
