// The recipe text between editor, tables and files (see recipe_text.h).
#include "recipes/recipe_text.h"

#include "storage/cp437.h"

namespace diduv {

namespace {

// The code point at bytes[*at] and the position after it; false on invalid UTF-8.
bool NextCodePoint(std::string_view bytes, size_t* at, char32_t* code_point) {
  // Plain char may be signed, and a byte such as 0xC3 would then be negative and pass the lead <
  // 0x80 test. The caller must ensure that *at is inside bytes.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(*at);
  size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    *code_point = lead;
    ++*at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    // least is the smallest code point that needs this many bytes; C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return false;
  }
  // A sequence cut off by the end of the bytes is invalid. On every failure *at stays where it
  // was.
  if (*at + length > bytes.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(*at + i);
    if ((b & 0xC0) != 0x80) return false;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  *code_point = cp;
  *at += length;
  return true;
}

}  // namespace

// "a\r\nb\n" gives "a", "b" and "": the piece after the last LF is added even when it is empty, so
// the result has at least one line.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      return lines;
    }
    size_t stop = end;
    // Takes off one CR directly before the LF; other CRs stay in the line. The stop > start check
    // keeps an LF at the very beginning from reading before the text.
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

bool IsValidUtf8(std::string_view bytes) {
  size_t at = 0;
  char32_t cp = 0;
  while (at < bytes.size()) {
    if (!NextCodePoint(bytes, &at, &cp)) return false;
  }
  return true;
}

std::string TextFileToUtf8(std::string_view bytes) {
  std::string utf8;
  if (IsValidUtf8(bytes)) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    utf8 = std::string(bytes);
  } else {
    utf8 = Cp437ToUtf8(bytes);
  }
  std::string text;
  text.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    // Drops a CR only when an LF follows; a lone CR is kept.
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    text.push_back(utf8[i]);
  }
  return text;
}

std::string Utf8ToTextFile(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    // Expects LF alone as the line end: a CR LF passed in would come out as CR CR LF.
    if (c == '\n') bytes.push_back('\r');
    bytes.push_back(c);
  }
  return bytes;
}

int CharactersLackingInCp437(std::string_view utf8) {
  int count = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, &at, &cp)) {
      ++count;  // a stray byte is stored as "?" too
      // NextCodePoint has not moved at, so without this step the loop would never end.
      ++at;
      continue;
    }
    if (CodePointToCp437(cp) < 0) ++count;
  }
  return count;
}

std::string ReplacedCharactersText(int count) {
  if (count == 1)
    return "1 character of the text has no place in the recipe table's character "
           "set and was saved as \"?\".";
  return std::to_string(count) +
         " characters of the text have no place in the recipe table's character set and were "
         "saved as \"?\".";
}

}  // namespace diduv
