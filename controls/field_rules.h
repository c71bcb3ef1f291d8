// The rules of the validated edit fields, kept apart from the widgets: which characters a number
// or date field accepts while typing, what "+" and "-" make of a date, how a number field reads
// its text, and the "Data error" message a field gives when its dialog is confirmed. Texts are
// bytes of code page 437, as everywhere below the widgets.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace diduv {

inline constexpr std::string_view kDataErrorCaption = "Data error";
inline constexpr std::string_view kFieldRequired = "Field is required";
inline constexpr std::string_view kValueMustBeNumeric = "Value must be numeric";
inline constexpr std::string_view kDateMustBe = "Date must be MM/DD/CCYY";

// The rules of a NumberEdit.
struct NumberRules {
  int decimals = 0;  // used for the range message only
  double minimum = 0;
  double maximum = 0;
  bool required = false;
};

// Typing into a NumberEdit: backspace, "+", "-", ".", the country's decimal separator and the
// digits are accepted; everything else is dropped with a beep.
bool NumberKeyAccepted(char c);
// Typing into a DateEdit (other than "+" and "-", which step the date): backspace, "/" and the
// digits.
bool DateKeyAccepted(char c);

// The number a NumberEdit's text stands for: the whole text after any leading blanks must be a
// number, an optional sign, digits with at most one decimal point (either "." or the country's
// decimal separator) and at least one digit; no exponent, since the readers of the texts stop at
// it. nullopt when it is not.
// Every value StrReal writes reads back through here, in every country setting.
std::optional<double> ReadFieldNumber(std::string_view text);

// The text with a typed "." turned into the country's decimal separator when that is another
// character and the text does not hold it already, so that ValReal, which every reader of a
// number text uses, reads the value the field check accepted ("1.5" -> "1,5" in country 49).
// Unchanged where the separator is ".".
std::string NormalizeFieldNumber(std::string_view text);

// "Value must be between " + minimum + " and " + maximum, the bounds written with decimals places
// and without leading blanks.
std::string RangeMessage(const NumberRules& rules);

// The message a field gives when its dialog is confirmed, or nullopt when it lets the dialog close.
// RequiredEdit: only a text with no character at all is refused (blanks count as filled).
std::optional<std::string> CheckRequiredText(std::string_view text);
// NumberEdit: an empty text passes unless required; otherwise it must read as a number within
// minimum..maximum (inclusive).
std::optional<std::string> CheckNumberText(std::string_view text, const NumberRules& rules);
// DateEdit: an empty text is refused when required; the empty date "  /  /    " and a text of
// blanks pass (required or not); anything else must be a date of exactly 10 characters that
// exists.
std::optional<std::string> CheckDateText(std::string_view text, bool required);

// What "+" (days 1) or "-" (days -1) makes of a DateEdit's text: the date a day later or earlier
// when the text is a valid date of exactly 10 characters, otherwise today's date.
std::string StepDateText(std::string_view text, int days);

}  // namespace diduv
