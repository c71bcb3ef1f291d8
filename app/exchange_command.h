// The exchange commands of the command line, for scripts and backups: the work of the Export and
// Import menu commands without a window.
//
//   diduv export FILE.ZXF [--data-dir DIR]            the recipes as a ZXF exchange file
//   diduv export --text FILE.TXT [--data-dir DIR]     the recipes as a text file for people
//   diduv export --beerxml FILE.xml [--data-dir DIR]  the recipes as BeerXML
//   diduv import FILE [--data-dir DIR]                the recipes of a ZXF or BeerXML file added
//
// "--text=FILE", "--beerxml=FILE" and "--data-dir=DIR" are the same. An import reads a BeerXML
// file by its XML and anything else as ZXF, whatever the file's name (exchange_file.h). The data
// directory follows the program's rules (--data-dir, else the program's directory when writable,
// else the user's data location) and is locked against a running copy. File names are used
// exactly as given. Each command prints a line per recipe written, imported or skipped (with the
// reason) and a summary, and ends with 0 on success, 1 with a one-line message on any failure, 2
// for a command line it does not understand (the forms of command_line.h). No window is made, so
// no display is needed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace diduv {

// True when args (the arguments after the program's name) ask for an exchange command: their
// first word that is not the --data-dir option is "export" or "import".
bool IsExchangeCommand(const std::vector<std::string>& args);

// Runs the exchange command of args (as IsExchangeCommand accepts them); the recipe lines and the
// summary go to out, failures to err. Returns the exit status. Leaves the tables closed and the
// data directory unlocked.
int RunExchangeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace diduv
