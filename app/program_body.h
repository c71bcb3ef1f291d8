// The program body of diduv: the command line, the start order and the end order.
//
// The command line comes first (command_line.h): --help, --version and the subcommands are
// answered without any application object, so they work without a display. The program with its
// windows then checks that there is a display to show them on (else one line on standard error and
// exit status 1, as when Qt cannot open the display it names), and goes on in this order:
//   1. the table engine's country settings and error reporting (a message box "Program halted."
//      that ends the program through the end path), the message boxes, the engine's work areas;
//      the data directory computed and four-digit years switched on;
//   2. the number of files the program may hold open raised to at least 35;
//   3. the data directory created, seeded with the malt and style lists when it has none, and
//      locked (a second copy on the same directory is refused); a restore cut short there
//      finished; the preferences read; the data backed up when it changed since the newest
//      backup;
//   4. the application object: the main window, its setup and the About dialog, the message loop
//      (a file named on the command line imported first, open_file.h), then the application's
//      end (settings written, lists disposed);
//   5. every table closed and committed, the lock released; exit status 0.
// SIGTERM, SIGINT and SIGHUP end the program through the same path as Exit, also while a message
// box of the start (a second copy, a data directory that cannot be made) is shown.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace diduv {

inline constexpr char kProgramVersion[] = "3.1";

// The file whose presence beside the program makes the program's directory the data directory.
inline constexpr char kPortableMarker[] = "portable";

// The directory of the program file (with or without an application object).
QString ProgramDirectory();

// Why a data directory was chosen.
enum class DataDirectoryReason {
  kDataDirOption,     // --data-dir named it
  kPortableMarker,    // a file named "portable" lies beside the program
  kProgramTables,     // the program's directory holds the tables
  kUserLocation,      // the user's data location, the usual place
  kPortableReadOnly,  // the user's data location: the program's directory is portable but
                      // cannot be written
};

struct DataDirectoryChoice {
  QString directory;  // with a trailing "/"
  DataDirectoryReason reason = DataDirectoryReason::kUserLocation;
};

// The data directory: dir_override when given; else the program's directory when it is a
// portable install (it already holds the recipe table ZYMSRCP.DBF, or a file named "portable"
// lies beside the program) and writable; else the user's data location (~/.local/share/DiduV/).
// A build tree or an installed program's directory is never chosen by itself.
DataDirectoryChoice ChooseDataDirectory(const QString& program_directory,
                                        const QString& dir_override);
// ChooseDataDirectory's directory.
QString ComputeDataDirectory(const QString& program_directory, const QString& dir_override);

// True when a file can be created in directory.
bool DirectoryWritable(const QString& directory);

// Creates directory when needed and gives it the seed files ZYMSMALT.SDF and ZYMSAHA.SDF when it
// has none: those beside the program, else the ones compiled into it. Seed files already in the
// directory are the user's and stay. False, with *message, when the directory cannot be created.
bool PrepareDataDirectory(const QString& directory, const QString& program_directory,
                          std::string* message);

// The table engine made ready as the program needs it, with or without windows: country settings,
// the halting error reporter (its message box, or standard error when no message boxes are
// installed), the work areas, four-digit years, the open-file limit.
void InitProgramEngine();
// Step 3 of the start: the data directory prepared, made the engine's, and locked. False, with
// *message for the user, when it cannot be created or another copy holds it.
bool OpenDataDirectory(const QString& data_directory, const QString& program_directory,
                       std::string* message);
// Every table closed and committed, the lock released.
void CloseDataDirectory();

// Why the program with its windows cannot show them, for the user, or "" when it can try: the
// platforms Qt is to try (-platform among argv, else qpa_platform, the value of QT_QPA_PLATFORM)
// are X alone and no X display is named (-display among argv, else display, the value of
// DISPLAY), or none are named and neither an X display nor wayland_display (WAYLAND_DISPLAY) is.
std::string MissingDisplay(int argc, char** argv, const QByteArray& qpa_platform,
                           const QByteArray& display, const QByteArray& wayland_display);

// Raises the limit of open files to at least count (never lowers it).
void RaiseOpenFileLimit(int count);

// The whole program; returns its exit status.
int RunProgram(int argc, char** argv);

}  // namespace diduv
