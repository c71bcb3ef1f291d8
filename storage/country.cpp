// Country settings, the clock seam and the century rule. The settings are process-wide and fixed
// at start-up; the program has one thread.
#include "storage/country.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "base/process_wide.h"

namespace diduv {
namespace {

CountrySettings& TheCountry() {
  static ProcessWide<CountrySettings> country("the country settings");
  return *country;
}

Clock& TheClock() {
  static ProcessWide<Clock> clock("the clock");
  return *clock;
}

struct CenturySwitches {
  bool century = false;
  int start_century = 0;  // 0 until fixed by start-up, a test or the first use

  bool operator==(const CenturySwitches&) const = default;
};

CenturySwitches& TheCentury() {
  static ProcessWide<CenturySwitches> switches("the century switches");
  return *switches;
}

CountrySettings SettingsFor(int code) {
  CountrySettings s;
  s.code = code;
  switch (code) {
    case 44:
      s.date_order = DateOrder::kDayMonthYear;
      s.date_separator = '/';
      break;
    case 39:
      s.date_order = DateOrder::kDayMonthYear;
      s.date_separator = '-';
      s.decimal_separator = ',';
      s.thousands_separator = '.';
      break;
    case 33:
    case 49:
    case 34:
      s.date_order = DateOrder::kDayMonthYear;
      s.date_separator = '.';
      s.decimal_separator = ',';
      s.thousands_separator = '.';
      break;
    case 2:
      s.date_order = DateOrder::kDayMonthYear;
      s.date_separator = '.';
      break;
    case 7:
      s.date_order = DateOrder::kDayMonthYear;
      s.date_separator = '.';
      s.thousands_separator = ' ';
      break;
    default:
      break;
  }
  return s;
}

// The value of COUNTRY as a "COUNTRY=" line of the system configuration gives it: blanks removed,
// at most 3 characters, leading zeros removed, the digits read as a number (none give 0).
int CodeFromCountryVariable(std::string_view value) {
  std::string text;
  for (char c : value) {
    if (c != ' ') text.push_back(c);
  }
  text.resize(std::min<size_t>(text.size(), 3));
  int code = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    code = code * 10 + (c - '0');
  }
  return code;
}

// A POSIX locale name ("de_DE.UTF-8", "en_GB@euro", "fr_CA") mapped to the country code whose
// conventions it shares; 1 for the rest, the C locale included.
int CodeFromLocale(std::string_view locale) {
  size_t end = locale.find_first_of(".@");
  if (end != std::string_view::npos) locale = locale.substr(0, end);
  std::string_view language = locale.substr(0, locale.find('_'));
  std::string_view territory;
  if (size_t underscore = locale.find('_'); underscore != std::string_view::npos) {
    territory = locale.substr(underscore + 1);
  }
  if (language == "en") {
    if (territory == "GB" || territory == "IE" || territory == "AU" || territory == "NZ") {
      return 44;
    }
    return 1;
  }
  if (language == "fr") return territory == "CA" ? 2 : 33;
  if (language == "de") return 49;
  if (language == "es") return 34;
  if (language == "it") return 39;
  if (language == "ru") return 7;
  return 1;
}

std::tm SystemNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

const CountrySettings& Country() { return TheCountry(); }

void SetCountryCode(int code) { TheCountry() = SettingsFor(code); }

int CountryCodeFromEnvironment() {
  if (const char* value = std::getenv("COUNTRY"); value != nullptr) {
    return CodeFromCountryVariable(value);
  }
  // The first of these that is set and not empty names the locale of dates, as setlocale does.
  for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return CodeFromLocale(value);
  }
  return 1;
}

void SetClock(Clock clock) { TheClock() = std::move(clock); }

std::tm Now() { return TheClock() ? TheClock()() : SystemNow(); }

void SetCentury(bool on) { TheCentury().century = on; }

bool Century() { return TheCentury().century; }

int StartCentury() {
  int& start = TheCentury().start_century;
  if (start == 0) start = (Now().tm_year + 1900) / 100 * 100;
  return start;
}

void SetStartCentury(int century) { TheCentury().start_century = century; }

void InitCountryAndCentury() {
  SetCountryCode(CountryCodeFromEnvironment());
  TheCentury().century = false;
  TheCentury().start_century = (Now().tm_year + 1900) / 100 * 100;
}

}  // namespace diduv
