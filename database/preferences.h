// The program's preferences file DIDUV.INI in the data directory: DiduV's own settings, those the
// settings file ZYMSHST.DAT has no line for (its layout is fixed, other copies of the program read
// it). It travels with the data, so a backup carries it. A plain text file of lines ended by LF
// (CR LF is read too), in UTF-8:
//
//   # DiduV preferences: one setting a line, key=value.
//   backups.keep=10
//
// A setting is a line "key=value". The key is made of letters, digits, ".", "_" and "-" (letter
// case counts); blanks around the key and around the value are not part of them. A key given
// twice has its last value. A line whose first character that is not a blank is "#" is a comment.
// Comments, lines that are no setting and settings the program does not know are kept as they
// are, in their places, when the file is written again, so a file a later version wrote keeps
// what that version put into it.
//
// The reader holds at most kPreferencesMaxBytes of the file, and lines of at most
// kPreferencesMaxLine bytes: the rest of a longer file and longer lines are neither read nor
// written back.
//
// The settings the program knows:
//
//   key            value                                                   default
//   backups.keep   how many automatic backups the backups folder keeps,    10
//                  1 to 1000: the newest are kept, older ones removed
//   ibu.method     how bitterness is worked out: table, tinseth or rager   table
//   color.method   how the colour sum is shown: sum, morey or daniels      sum
//   color.scale    the scale colours are shown on: srm or ebc              srm
//
// The three methods (brewing/figure_methods.h) are read into the session's figure_methods
// whenever the file is read; a name the program does not know reads as the default.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "brewing/figure_methods.h"

namespace diduv {

inline constexpr std::string_view kPreferencesFile = "DIDUV.INI";
inline constexpr size_t kPreferencesMaxBytes = 64 * 1024;
inline constexpr size_t kPreferencesMaxLine = 1024;

inline constexpr std::string_view kBackupsKeepKey = "backups.keep";
inline constexpr int kDefaultBackupsToKeep = 10;
inline constexpr int kMaxBackupsToKeep = 1000;

class Preferences {
 public:
  // The settings of the bytes of a preferences file, as the reader above takes them (only the
  // first kPreferencesMaxBytes count).
  static Preferences Parse(std::string_view bytes);
  // The file's text: every line kept, in order, each ended by LF.
  std::string Text() const;

  // The value of key; nothing when the file does not set it.
  std::optional<std::string> Get(std::string_view key) const;
  // The value of key as a whole number from min to max; fallback when it is not set, not a whole
  // number (blanks around it aside) or out of that range.
  int GetInt(std::string_view key, int fallback, int min, int max) const;
  // Sets key to value: the line of its last value gets the new one and any earlier lines of the
  // key go; a key not set yet is added as a new line at the end.
  // REQUIRES: key is a key as above; value holds no line end.
  void Set(std::string_view key, std::string_view value);
  // Adds a comment line at the end. REQUIRES: comment starts with "#" and holds no line end.
  void AddComment(std::string_view comment);

 private:
  struct Line {
    std::string text;  // the line as read or as it will be written
    std::string key;   // empty when the line is no setting
    std::string value;
  };
  std::vector<Line> lines_;
};

// The preferences of the installed session (database/session.h), read from the data directory at
// start.
Preferences& ProgramPreferences();

// Reads DIDUV.INI of the data directory into ProgramPreferences, and the methods it keeps into
// the session's figure_methods. A file that is missing or cannot be read reads as an empty one
// (every setting at its default). Returns whether the file was there.
bool ReadPreferences();
// Writes ProgramPreferences to DIDUV.INI of the data directory: a missing file gets a comment
// line first that tells what the file is, and a line for each setting the program knows that it
// does not set (at its default), so a person who opens it finds them. The new file replaces the
// old one only once it is whole on disk. False, with a message for the user in *message when
// given, when it could not be written.
bool WritePreferences(std::string* message = nullptr);

// The backups.keep setting of ProgramPreferences (1 to 1000, 10 when unset or out of range).
int BackupsToKeep();

// The bitterness and colour methods ProgramPreferences keep (ibu.method, color.method,
// color.scale), each at its default when unset or naming no method of its kind.
FigureMethods PreferredFigureMethods();

// The brewer's choice of methods: the session's figure_methods become methods, and they are kept
// in ProgramPreferences and the file written (WritePreferences). False, with a message for the
// user in *message when given, when the file could not be written; the methods hold for this
// run all the same.
bool SavePreferredFigureMethods(const FigureMethods& methods, std::string* message = nullptr);

}  // namespace diduv
