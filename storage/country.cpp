// Country settings, the clock seam and the century rule. The settings are process-wide and fixed
// at start-up; the program has one thread, so plain globals serve.
#include "storage/country.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace diduv {
namespace {

CountrySettings g_country;
Clock g_clock;
bool g_century = false;
int g_start_century = 0;  // 0 until fixed by start-up, a test or the first use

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

const CountrySettings& Country() { return g_country; }

void SetCountryCode(int code) { g_country = SettingsFor(code); }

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

void SetClock(Clock clock) { g_clock = std::move(clock); }

std::tm Now() { return g_clock ? g_clock() : SystemNow(); }

void SetCentury(bool on) { g_century = on; }

bool Century() { return g_century; }

int StartCentury() {
  if (g_start_century == 0) g_start_century = (Now().tm_year + 1900) / 100 * 100;
  return g_start_century;
}

void SetStartCentury(int century) { g_start_century = century; }

void InitCountryAndCentury() {
  SetCountryCode(CountryCodeFromEnvironment());
  g_century = false;
  g_start_century = (Now().tm_year + 1900) / 100 * 100;
}

}  // namespace diduv
