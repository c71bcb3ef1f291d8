// Text and number helpers used by every window, report and export: fixed-width numbers, tolerant
// reading of numbers typed by a user, trimming, padding, upper-casing in code page 437, counting
// and finding a pattern, and the TAB-separated fields of list lines. Texts are bytes of code page
// 437; a blank is the space character only (a TAB is not a blank). Helpers that build a text from
// a count (StrInt, StrReal, Replicate, Spaces, PadRight, CenterText, UpperText) cut their result
// to kMaxText characters; the others never lengthen what they are given.
//
// Real numbers are doubles. They are rounded on their decimal digits, read to 12 significant
// digits (the precision of the program's real type), so a value that is a half in decimal
// (2.675 to two decimals) rounds away from zero whatever binary noise the double carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace diduv {

// The longest length-prefixed text.
inline constexpr int kMaxText = 255;

// --- Numbers shown and read back ---

// The decimal digits of n, with a leading "-" when negative, right-aligned with blanks to width.
// Never cut: a number wider than width gives a longer text. Width 0 gives the bare digits.
std::string StrInt(int32_t n, int width = 0);

// x rounded to decimals places (halves away from zero) in fixed-point form, right-aligned with
// blanks to width, never cut. Decimals 0 writes no separator; otherwise the separator is the
// country's decimal separator. A value that rounds to zero is written without a "-".
std::string StrReal(double x, int width, int decimals);

// x rounded to decimals places (halves away from zero) in fixed-point form with "." as separator
// whatever the country (the form of N fields in a table file), no padding. Negative decimals
// count as 0. Not finite: "nan", "inf" or "-inf".
std::string FixedPoint(double x, int decimals);
// FixedPoint of a finite x written into out (at least kFixedPointMax bytes), without
// allocating; returns the length. REQUIRES: x finite.
inline constexpr size_t kFixedPointMax = 640;
size_t FixedPointInto(double x, int decimals, char* out);

// x rounded to decimals places, halves away from zero, on its decimal digits (see above).
double RoundHalfAway(double x, int decimals);

// Tolerant reading of a number typed by a user: "$" and the thousands separator are ignored,
// leading blanks and "+" are skipped, the text ends at its first blank or at the first character
// that cannot continue a number. "$1,234.50" gives 1234.5, " +12 kg" gives 12, "-.5" gives -0.5,
// "abc" gives 0; with the decimal separator "," the text "1.234,5" gives 1234.5.
double ValReal(std::string_view text);

// Tolerant reading of a whole number, clamped to -32768..32767. A decimal separator ends the
// number: "12.7" gives 12.
int16_t ValInt(std::string_view text);

// ValReal clamped to -2147483648..2147483647, then truncated toward zero.
int32_t ValLong(std::string_view text);

// --- Texts ---

// Removes trailing blanks.
std::string TrimRight(std::string_view text);
// The part of text before its trailing blanks.
std::string_view TrimmedRight(std::string_view text);
// Removes leading blanks.
std::string TrimLeft(std::string_view text);
// Removes trailing blanks and NUL characters.
std::string TrimTrailing(std::string_view text);
// The same as a view into text, without a copy (eight bytes looked at a time).
std::string_view TrimmedTrailing(std::string_view text);

// n copies of c; n <= 0 gives "", n > 255 gives 255 copies.
std::string Replicate(char c, int n);
// n blanks, with the bounds of Replicate.
std::string Spaces(int n);
// text followed by blanks until it is at least n characters long (at most 255; a longer text is
// kept whole).
std::string PadRight(std::string_view text, int n);
// (width - length) div 2 blanks in front of a text shorter than width, nothing behind; a text as
// long as width or longer is returned unchanged.
std::string CenterText(std::string_view text, int width);

// Upper-case copy: a-z and the accented lower-case letters of code page 437 that have an
// upper-case form (129->154, 130->144, 132->142, 134->143, 135->128, 145->146, 148->153,
// 164->165); in country 49 also 225 (sharp s) -> "SS".
std::string UpperText(std::string_view text);

// How many times pattern occurs in text, left to right, each search starting after the end of the
// previous occurrence. An empty pattern or text gives 0; the count stops at 255.
uint8_t CountOccurrences(std::string_view pattern, std::string_view text);

// The 1-based position of the n-th occurrence of pattern in text (occurrences taken as by
// CountOccurrences); a negative n counts from the right end. 0 when n is 0, the pattern is empty
// or there are fewer than |n| occurrences.
int PosNth(int n, std::string_view pattern, std::string_view text);

// The position of the first CR, LF or 0x1A (the end mark of memos and exchange files) in text
// from `from` on; text.size() when there is none. Sixteen bytes are looked at a time.
size_t FindLineBreak(std::string_view text, size_t from);

// 'Y' for true, 'N' for false.
char LogicalChar(bool value);

// The n-th field (1-based) of a line whose fields are separated by TAB characters; an n beyond
// the number of fields gives the last field; n <= 0 gives "".
std::string TabField(std::string_view line, int n);

// The 32-bit FNV-1a hash of bytes: a check that a small file of ours was written whole.
uint32_t Fnv1a(std::string_view bytes);

}  // namespace diduv
