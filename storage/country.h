// Country settings and the century rule, fixed once at start-up and read by the text, number and
// date helpers and by the table engine's date fields. The country code comes from the COUNTRY
// environment variable when it exists, otherwise from the locale (LC_ALL, LC_TIME, LANG) mapped to
// the codes below; tests set a code directly.
//
//   code          date form   decimal / thousands
//   44            DD/MM/YY    "." / ","
//   39            DD-MM-YY    "," / "."
//   33, 49, 34    DD.MM.YY    "," / "."
//   2             DD.MM.YY    "." / ","
//   7             DD.MM.YY    "." / " "
//   other (1)     MM/DD/YY    "." / ","
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace diduv {

enum class DateOrder : uint8_t { kMonthDayYear, kDayMonthYear };

struct CountrySettings {
  int code = 1;
  DateOrder date_order = DateOrder::kMonthDayYear;
  char date_separator = '/';
  char decimal_separator = '.';
  char thousands_separator = ',';

  bool operator==(const CountrySettings&) const = default;
};

// The settings in force.
const CountrySettings& Country();
// Fixes the settings for a country code (the table above).
void SetCountryCode(int code);
// The country code the environment asks for: COUNTRY (blanks removed, at most 3 characters,
// leading zeros removed, read as a number) when set, else the locale mapped to a code, else 1.
int CountryCodeFromEnvironment();

// The wall clock as the helpers see it (TodayText, TimeText, the century of two-digit years).
// Tests install a fixed clock; null restores the system clock.
using Clock = std::function<std::tm()>;
void SetClock(Clock clock);
std::tm Now();

// Four-digit years in date texts (off at start; the program switches it on).
void SetCentury(bool on = true);
bool Century();

// The century a two-digit year belongs to: that of the current date read at start-up
// (InitCountryAndCentury), so 1900 in 1995 and 2000 in 2003. Before start-up, the century of
// the clock's date at the first call.
int StartCentury();
// Fixes the start century (1900, 2000, ...); 0 makes the next use read it from the clock again.
// For tests.
void SetStartCentury(int century);

// Start-up: country code from the environment, century switch off, start century from the clock.
void InitCountryAndCentury();

}  // namespace diduv
