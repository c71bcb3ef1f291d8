// The validation rules of the edit fields (see field_rules.h).
#include "controls/field_rules.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "storage/country.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Judges field texts without touching a widget: the key filters look at one character, the checks
// at the whole text, returning a message or nullopt. CheckNumberText parses through
// ReadFieldNumber, as NumberEdit::value does, so a text that passes is read back by the same code.
// The decimal separator is fetched from Country() on each call, so the same text can pass in one
// country setting and fail in another.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char kBackspace = 8;

}  // namespace

bool NumberKeyAccepted(char c) {
  return c == kBackspace || c == '+' || c == '-' || c == '.' || c == Country().decimal_separator ||
         IsDigit(c);
}

bool DateKeyAccepted(char c) { return c == kBackspace || c == '/' || IsDigit(c); }

std::optional<double> ReadFieldNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const char separator = Country().decimal_separator;
  std::string normal;  // the number with "." as its decimal point, for from_chars
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  // Counts digits on both sides of the point, so ".5" passes while "." and "-" are refused.
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      normal += c;
      ++digits;
    } else if ((c == '.' || c == separator) && !point) {
      normal += '.';
      point = true;
    } else {
      // A second point ends the scan like any other stray character: "1.0.5" stops at index 3 of
      // 5, and the length test below refuses it.
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  if (i != text.size()) return std::nullopt;
  double value = 0;
  const char* first = normal.data();
  const char* last = normal.data() + normal.size();
  // from_chars takes no leading "+" and reads "-" itself; a lone "." before digits is fine.
  auto [end, ec] = std::from_chars(first, last, value);
  // A number too large for a double comes back as an error and is refused like a text that is no
  // number.
  if (ec != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string NormalizeFieldNumber(std::string_view text) {
  std::string normal(text);
  const char separator = Country().decimal_separator;
  // A text that already holds the separator is left alone, since turning its point as well would
  // give it two.
  if (separator == '.' || normal.find(separator) != std::string::npos) return normal;
  // Changes the first point only: in country 49 "1.0.5" becomes "1,0.5", which ReadFieldNumber
  // still refuses.
  if (size_t point = normal.find('.'); point != std::string::npos) normal[point] = separator;
  return normal;
}

std::string RangeMessage(const NumberRules& rules) {
  return "Value must be between " + TrimLeft(StrReal(rules.minimum, 0, rules.decimals)) + " and " +
         TrimLeft(StrReal(rules.maximum, 0, rules.decimals));
}

std::optional<std::string> CheckRequiredText(std::string_view text) {
  if (text.empty()) return std::string(kFieldRequired);
  return std::nullopt;
}

std::optional<std::string> CheckNumberText(std::string_view text, const NumberRules& rules) {
  // Handled before parsing, where an empty text would come back as not numeric. A single blank is
  // not empty and does get that message.
  if (text.empty()) {
    if (rules.required) return std::string(kFieldRequired);
    return std::nullopt;
  }
  std::optional<double> value = ReadFieldNumber(text);
  if (!value) return std::string(kValueMustBeNumeric);
  // NaN would slip through both comparisons, but the parser takes no letters, so none can arrive
  // here.
  if (*value < rules.minimum || *value > rules.maximum) return RangeMessage(rules);
  return std::nullopt;
}

std::optional<std::string> CheckDateText(std::string_view text, bool required) {
  if (text.empty()) {
    if (required) return std::string(kFieldRequired);
    return std::nullopt;
  }
  // Has to come before the length test, which would refuse a text of five blanks.
  if (IsBlankDateText(text)) return std::nullopt;
  if (text.size() != 10 || !ValidDate(text)) return std::string(kDateMustBe);
  return std::nullopt;
}

std::string StepDateText(std::string_view text, int days) {
  // days is narrowed to 16 bits, so callers must stay within -32768 to 32767; DateEdit passes 1 or
  // -1.
  if (text.size() == 10 && ValidDate(text)) return DatePlus(text, static_cast<int16_t>(days));
  return TodayText();
}

}  // namespace diduv
