// The program's texts on screen (see program_text.h).
#include "controls/program_text.h"

#include "storage/cp437.h"

namespace diduv {

namespace {

// True when text is well-formed UTF-8 with at least one multi-byte sequence.
bool LooksLikeUtf8(const std::string& text) {
  bool multibyte = false;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int follow = 0;
    // ASCII bytes fit both encodings, so they are skipped without counting as evidence for UTF-8.
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
    } else {
      // Bytes 0x80 to 0xC1 and above 0xF4 cannot start a sequence: "M\x84rzen" fails at its second
      // byte and is read as code page 437.
      return false;
    }
    // The sequence would run past the end, so a text cut off inside a character is not taken as
    // UTF-8.
    if (i + follow >= text.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto f = static_cast<unsigned char>(text[i + k]);
      if ((f & 0xC0) != 0x80) return false;
    }
    multibyte = true;
    i += follow + 1;
  }
  return multibyte;
}

}  // namespace

QString DisplayText(const std::string& text) {
  // UTF-8 is tested first because every byte has a meaning in code page 437, so the opposite test
  // could rule nothing out.
  if (LooksLikeUtf8(text)) return QString::fromStdString(text);
  return Cp437ToQString(text);
}

QString Cp437ToQString(const std::string& bytes) {
  return QString::fromStdString(Cp437ToUtf8(bytes));
}

std::string QStringToCp437(const QString& text) { return Utf8ToCp437(text.toStdString()); }

}  // namespace diduv
