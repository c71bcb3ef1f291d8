// Text and number helpers. Numbers are formatted from their decimal digits: a double is first
// written with 12 significant digits, the precision of the program's real type, which removes the
// binary noise of values such as 2.675 or (1.060 - 1.010) x 1290; the rounding to the asked
// decimals then works on those digits, halves away from zero, as a person rounding the figures
// would.
#include "storage/text.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "storage/country.h"

namespace diduv {
namespace {

// Significant digits kept of a double before it is rounded for display.
constexpr int kSignificantDigits = 12;

std::string CutToMax(std::string text) {
  if (text.size() > static_cast<size_t>(kMaxText)) text.resize(kMaxText);
  return text;
}

std::string PadLeft(std::string text, int width) {
  width = std::min(width, kMaxText);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// Reads a text of an optional "-", digits, and an optional "." with digits; reading stops at the
// first character that cannot continue the number. No digits give 0; a value beyond the double's
// range gives the largest double of its sign.
double ReadDecimal(std::string_view text) {
  double value = 0;
  auto [ptr, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (ec == std::errc::invalid_argument) return 0;
  if (ec == std::errc::result_out_of_range) {
    // Too large when a digit other than zero comes before the point, else too small.
    std::string_view whole = text.substr(0, text.find('.'));
    if (whole.find_first_of("123456789") == std::string_view::npos) return 0;
    return !text.empty() && text[0] == '-' ? -DBL_MAX : DBL_MAX;
  }
  return value == 0 ? 0 : value;  // no negative zero
}

void RemoveAll(std::string& text, char c) { std::erase(text, c); }

}  // namespace

std::string StrInt(int32_t n, int width) { return PadLeft(std::to_string(n), width); }

size_t FixedPointInto(double x, int decimals, char* out) {
  decimals = std::clamp(decimals, 0, kMaxText);
  // The usual case, a value with no more decimals than asked and below 10^11 when scaled (a
  // stored gravity, weight or percentage): x * 10^decimals lies within a quarter of a whole
  // number N. Then the 12 significant digits of x, which differ from x by at most 0.05 at that
  // scale, also round to N, and N is the answer, written without the scientific form.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  if (decimals <= 10 && std::fabs(x) * kPowersOfTen[decimals] < 1e11) {
    const double scaled = std::fabs(x) * kPowersOfTen[decimals];
    const double whole = std::nearbyint(scaled);
    if (std::fabs(scaled - whole) <= 0.25) {
      uint64_t n = static_cast<uint64_t>(whole);
      char digits[24];
      int count = 0;
      do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      while (count < decimals + 1) digits[count++] = '0';
      size_t o = 0;
      if (x < 0 && whole != 0) out[o++] = '-';
      for (int i = count - 1; i >= decimals; --i) out[o++] = digits[i];
      if (decimals > 0) {
        out[o++] = '.';
        for (int i = decimals - 1; i >= 0; --i) out[o++] = digits[i];
      }
      return o;
    }
  }
  // |x| to kSignificantDigits significant digits with its decimal exponent, then rounded at
  // `decimals` places, halves away from zero; no allocation.
  char sci[64];
  auto [end, ec] = std::to_chars(sci, sci + sizeof(sci), std::fabs(x),
                                 std::chars_format::scientific, kSignificantDigits - 1);
  (void)ec;
  char digits[32];
  int n = 0;
  const char* p = sci;
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && n < static_cast<int>(sizeof(digits))) digits[n++] = *p;
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  const int point = exponent + 1;
  // num: the whole digits (w of them), then the fraction digits.
  char num[1024];
  int w = 0;
  int len = 0;
  if (point <= 0) {
    num[0] = '0';
    std::memset(num + 1, '0', static_cast<size_t>(-point));
    std::memcpy(num + 1 - point, digits, static_cast<size_t>(n));
    w = 1;
    len = 1 - point + n;
  } else if (point >= n) {
    std::memcpy(num, digits, static_cast<size_t>(n));
    std::memset(num + n, '0', static_cast<size_t>(point - n));
    w = point;
    len = point;
  } else {
    std::memcpy(num, digits, static_cast<size_t>(n));
    w = point;
    len = n;
  }
  if (len - w > decimals) {
    const bool round_up = num[w + decimals] >= '5';
    len = w + decimals;
    if (round_up) {
      int i = len - 1;
      while (i >= 0 && num[i] == '9') num[i--] = '0';
      if (i >= 0) {
        ++num[i];
      } else {
        std::memmove(num + 1, num, static_cast<size_t>(len));
        num[0] = '1';
        ++len;
        ++w;
      }
    }
  } else {
    std::memset(num + len, '0', static_cast<size_t>(w + decimals - len));
    len = w + decimals;
  }
  int first = 0;
  while (first < w && num[first] == '0') ++first;
  bool zero = first == w;
  for (int i = w; i < len && zero; ++i) zero = num[i] == '0';
  size_t o = 0;
  if (x < 0 && !zero) out[o++] = '-';
  if (first == w) {
    out[o++] = '0';
  } else {
    std::memcpy(out + o, num + first, static_cast<size_t>(w - first));
    o += static_cast<size_t>(w - first);
  }
  if (decimals > 0) {
    out[o++] = '.';
    std::memcpy(out + o, num + w, static_cast<size_t>(decimals));
    o += static_cast<size_t>(decimals);
  }
  return o;
}

std::string FixedPoint(double x, int decimals) {
  if (std::isnan(x)) return "nan";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  char text[kFixedPointMax];
  return std::string(text, FixedPointInto(x, decimals, text));
}

std::string StrReal(double x, int width, int decimals) {
  std::string text = FixedPoint(x, decimals);
  if (decimals > 0) {
    if (size_t point = text.find('.'); point != std::string::npos) {
      text[point] = Country().decimal_separator;
    }
  }
  return CutToMax(PadLeft(std::move(text), width));
}

double RoundHalfAway(double x, int decimals) {
  if (!std::isfinite(x)) return x;
  return ReadDecimal(FixedPoint(x, decimals));
}

double ValReal(std::string_view input) {
  const char decimal = Country().decimal_separator;
  // Digits with at most one point between them (as exchange files and tables write numbers):
  // every step below leaves them as they are.
  if (decimal == '.' && !input.empty() && input.front() != '.' && input.back() != '.') {
    bool plain = true;
    bool point = false;
    for (const char c : input) {
      if (c == '.' && !point) {
        point = true;
      } else if (c < '0' || c > '9') {
        plain = false;
        break;
      }
    }
    if (plain) return ReadDecimal(input);
  }
  std::string text(input);
  // 1. Currency signs are ignored.
  RemoveAll(text, '$');
  // 2. Leading blanks and plus signs.
  text.erase(0, std::min(text.find_first_not_of(" +"), text.size()));
  // 3. A minus sign: the whole run of signs and blanks before the digits gives one "-".
  if (!text.empty() && text[0] == '-') {
    text.erase(0, std::min(text.find_first_not_of(" +-"), text.size()));
    if (text.empty()) return 0;
    if (text[0] == decimal) text.insert(0, 1, '0');
    text.insert(0, 1, '-');
  }
  // 4. Thousands separators go; the decimal separator becomes ".".
  if (decimal == '.') {
    RemoveAll(text, ',');
  } else {
    RemoveAll(text, '.');
    if (size_t at = text.find(decimal); at != std::string::npos) text[at] = '.';
  }
  // 5. ".5" reads as "0.5".
  if (!text.empty() && text[0] == '.') text.insert(0, 1, '0');
  // 6. The number ends at the first blank.
  text.resize(std::min(text.find(' '), text.size()));
  // 7. Digits, points and a leading minus.
  size_t keep = 0;
  while (keep < text.size() && ((text[keep] >= '0' && text[keep] <= '9') || text[keep] == '.' ||
                                (keep == 0 && text[keep] == '-'))) {
    ++keep;
  }
  text.resize(keep);
  // 8. A final point.
  if (!text.empty() && text.back() == '.') text.pop_back();
  // 9. A second point ends the number ("1.2.3" reads as 1.2).
  return ReadDecimal(text);
}

int16_t ValInt(std::string_view input) {
  std::string text(input);
  auto skip_blanks = [&text] { text.erase(0, std::min(text.find_first_not_of(' '), text.size())); };
  skip_blanks();
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  skip_blanks();
  if (Country().decimal_separator == '.') {
    RemoveAll(text, ',');
  } else {
    RemoveAll(text, '.');
  }
  if (size_t dollar = text.find('$'); dollar != std::string::npos) text.erase(dollar, 1);
  text.resize(std::min(text.find(' '), text.size()));
  // An optional "-" and digits; anything else (a decimal separator, a second "-") ends it.
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{1} << 40);
  }
  if (negative) value = -value;
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

int32_t ValLong(std::string_view text) {
  const double value =
      std::clamp(ValReal(text), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int32_t>(std::trunc(value));
}

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string TrimRight(std::string_view text) { return std::string(TrimmedRight(text)); }

std::string TrimLeft(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return std::string(first == std::string_view::npos ? std::string_view() : text.substr(first));
}

std::string_view TrimmedTrailing(std::string_view text) {
  // Eight bytes at a time while all of them are blanks or NULs (bytes with no bit but 0x20
  // set), then a plain loop (find_last_not_of over a set of two runs a memchr per character).
  while (text.size() >= 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + text.size() - 8, 8);
    if ((word & ~uint64_t{0x2020202020202020}) != 0) break;
    text.remove_suffix(8);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

std::string TrimTrailing(std::string_view text) { return std::string(TrimmedTrailing(text)); }

std::string Replicate(char c, int n) { return std::string(std::clamp(n, 0, kMaxText), c); }

std::string Spaces(int n) { return Replicate(' ', n); }

std::string PadRight(std::string_view text, int n) {
  std::string result(text);
  n = std::min(n, kMaxText);
  if (static_cast<int>(result.size()) < n) result.append(n - result.size(), ' ');
  return result;
}

std::string CenterText(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width) return std::string(text);
  return CutToMax(std::string((width - length) / 2, ' ') + std::string(text));
}

std::string UpperText(std::string_view text) {
  // The lower-case letters of code page 437 that have an upper-case letter in it.
  static constexpr unsigned char kAccented[][2] = {
      {129, 154},  // u umlaut
      {130, 144},  // e acute
      {132, 142},  // a umlaut
      {134, 143},  // a ring
      {135, 128},  // c cedilla
      {145, 146},  // ae
      {148, 153},  // o umlaut
      {164, 165},  // n tilde
  };
  constexpr unsigned char kSharpS = 225;
  const bool german = Country().code == 49;
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      c = static_cast<unsigned char>(c - 'a' + 'A');
    } else if (c == kSharpS && german) {
      result += "SS";  // German writes a capital sharp s as "SS"
      continue;
    } else {
      for (const auto& pair : kAccented) {
        if (pair[0] == c) c = pair[1];
      }
    }
    result.push_back(static_cast<char>(c));
  }
  return CutToMax(std::move(result));
}

uint8_t CountOccurrences(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || text.empty()) return 0;
  int count = 0;
  for (size_t at = text.find(pattern); at != std::string_view::npos && count < 255;
       at = text.find(pattern, at + pattern.size())) {
    ++count;
  }
  return static_cast<uint8_t>(count);
}

int PosNth(int n, std::string_view pattern, std::string_view text) {
  if (n == 0 || pattern.empty() || text.size() < pattern.size()) return 0;
  if (n > 0) {
    for (size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size())) {
      if (--n == 0) return static_cast<int>(at) + 1;
    }
    return 0;
  }
  // From the right end: each occurrence must end before the start of the one found after it.
  size_t from = text.size() - pattern.size();
  while (true) {
    size_t at = text.rfind(pattern, from);
    if (at == std::string_view::npos) return 0;
    if (++n == 0) return static_cast<int>(at) + 1;
    if (at < pattern.size()) return 0;
    from = at - pattern.size();
  }
}

char LogicalChar(bool value) { return value ? 'Y' : 'N'; }

std::string TabField(std::string_view line, int n) {
  std::string_view field;
  for (int i = 0; i < n; ++i) {
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      field = line;
    } else {
      field = line.substr(0, tab);
      line.remove_prefix(tab + 1);
    }
  }
  return std::string(field);
}

size_t FindLineBreak(std::string_view text, size_t from) {
  constexpr char kEndMark = '\x1A';
  size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i end_mark = _mm_set1_epi8(kEndMark);
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const int hits = _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, end_mark)));
    if (hits != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
  if (i < text.size() && text.size() >= from + 16) {
    // The last sixteen bytes at once; those before i were looked at already.
    const size_t last = text.size() - 16;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + last));
    const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
                              _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                              _mm_cmpeq_epi8(v, end_mark)))) >>
                          (i - last);
    return hits != 0 ? i + static_cast<size_t>(__builtin_ctz(hits)) : text.size();
  }
#endif
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n' || c == kEndMark) return i;
  }
  return text.size();
}

uint32_t Fnv1a(std::string_view bytes) {
  uint32_t hash = 2166136261u;
  for (char c : bytes) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace diduv
