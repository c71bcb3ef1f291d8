// The recipe text between the editor, the tables and text files. The editor holds lines; the
// recipe's memo holds the same lines as code page 437 bytes; a text file on this platform is
// UTF-8 with CR LF between its lines. Reading a file accepts LF or CR LF, and a file that is not
// valid UTF-8 (an old file written on a DOS machine) is read as code page 437. Pure code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

// The largest text file the recipe window loads; a larger one goes to the external editor.
inline constexpr int64_t kLargestTextFile = 20000;

// The lines of a text whose lines end in LF or CR LF: every line without its line end; a text
// ending in a line end has an empty last line; "" is one empty line.
std::vector<std::string> SplitLines(std::string_view text);
// The lines joined by CR LF, no line end after the last.
std::string JoinLines(const std::vector<std::string>& lines);

// Whether bytes are valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The text of a file as UTF-8 with LF line ends: the bytes themselves when they are valid UTF-8
// (a leading byte order mark dropped), otherwise read as code page 437; every CR LF becomes LF.
std::string TextFileToUtf8(std::string_view bytes);

// The bytes a text file gets for utf8 (lines separated by LF): UTF-8 with CR LF between lines.
std::string Utf8ToTextFile(std::string_view utf8);

// How many characters of utf8 code page 437 lacks (each is stored as "?").
int CharactersLackingInCp437(std::string_view utf8);

// What the user is told after a save that replaced count characters by "?".
std::string ReplacedCharactersText(int count);

}  // namespace diduv
