// A recipe file handed to the program with its windows ("diduv FILE", a double-click on the
// file): imported at the start through the menu's own import, as if the user had chosen the file
// there.
#pragma once

#include <QString>

namespace diduv {

class ShellServices;

// Runs the import command that reads the file at path (Options, Import BeerXML file for a BeerXML
// file, Options, Import ZXF file otherwise; told by what the file holds, exchange_file.h) with
// path as the file chosen, then puts the file chooser back. The import tells the user what it did
// as it does from the menu. Returns the command run.
int OpenFileInWindows(ShellServices& shell, const QString& path);

}  // namespace diduv
