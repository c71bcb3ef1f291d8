// The program body of diduv: the command line, the start order and the end order.
//
// Start, in this order:
//   1. the table engine's country settings and error reporting (a message box "Program halted."
//      that ends the program through the end path), the message boxes, the engine's work areas;
//      the data directory computed and four-digit years switched on;
//   2. the number of files the program may hold open raised to at least 35;
//   3. the data directory locked (a second copy on the same directory is refused) and, in the
//      user's data location, seeded with the malt and style lists on the first start;
//   4. the application object: the main window, its setup and the About dialog, the message loop,
//      then the application's end (settings written, lists disposed);
//   5. every table closed and committed, the lock released; exit status 0.
// SIGTERM, SIGINT and SIGHUP end the program through the same path as Exit.
#pragma once

#include <QString>
#include <string>

namespace diduv {

// The data directory: dir_override when given; else the program's directory when it is
// writable (a portable install, the build tree); else the user's data location
// (~/.local/share/DiduV/). Always with a trailing "/".
QString ComputeDataDirectory(const QString& program_directory, const QString& dir_override);

// True when a file can be created in directory.
bool DirectoryWritable(const QString& directory);

// Creates directory when needed and copies the seed files ZYMSMALT.SDF and ZYMSAHA.SDF from the
// program's directory into it when they are not there yet. False, with *message, when the
// directory cannot be created.
bool PrepareDataDirectory(const QString& directory, const QString& program_directory,
                          std::string* message);

// Raises the limit of open files to at least count (never lowers it).
void RaiseOpenFileLimit(int count);

// The whole program; returns its exit status.
int RunProgram(int argc, char** argv);

}  // namespace diduv
