// The program's texts on screen. Texts from the tables are bytes of code page 437; texts the
// program builds from file names and paths of this platform are UTF-8. DisplayText takes either:
// a text that is valid UTF-8 and holds a non-ASCII character is read as UTF-8 (code page 437
// letters almost never form valid UTF-8 sequences), anything else as code page 437. Widgets show
// the result as plain text only, never as rich text.
#pragma once

#include <QString>
#include <string>

namespace diduv {

QString DisplayText(const std::string& text);
// Code page 437 bytes, and back ("?" for a character the code page lacks).
QString Cp437ToQString(const std::string& bytes);
std::string QStringToCp437(const QString& text);

}  // namespace diduv
