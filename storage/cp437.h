// Code page 437, the character set of the tables' texts, and UTF-8, the text of this platform's
// screens and of files meant for people. Bytes 0x00-0x1F and 0x7F stand for the control
// characters themselves, so CR, LF and TAB survive; 0x80-0xFF are the code page's letters, box
// drawing and symbols.
#pragma once

#include <string>
#include <string_view>

namespace diduv {

// The Unicode code point of a code page 437 byte.
char32_t Cp437ToCodePoint(unsigned char byte);
// The code page 437 byte of a code point, or -1 when the code page lacks it.
int CodePointToCp437(char32_t code_point);

// Code page 437 bytes as UTF-8.
std::string Cp437ToUtf8(std::string_view bytes);
// UTF-8 as code page 437 bytes; a character the code page lacks, and each byte of invalid UTF-8,
// becomes "?".
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace diduv
