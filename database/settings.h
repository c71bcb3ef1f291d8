// The settings file ZYMSHST.DAT in the data directory, and the settings it keeps: the recipe sort
// order, the toolbar position, the external editor, the boil volume of the IBU calculation and
// its unit, and the user's category and method names (CategoryList, MethodList). Read once at
// start after the tables are open, written once at the end.
//
// The file is text, one setting per line ended by CR LF, each line a one-letter code and its
// value. Lines are read at most 80 characters long (the rest of a longer line is skipped) and
// their trailing blanks and NULs removed before the code is looked at; unknown codes are ignored.
// Only the first kSettingsFileLimit bytes are read: the settings, every category and every
// method of the largest recipe table take far fewer.
//
//   code  value                             written
//   S     "0" by category, "1" by name      "S0" or "S1"; only for sort order C or N
//   T     the toolbar position letter       "T" and the letter
//   E     the external editor's path        "E" and the path
//   B     the boil volume right-aligned in  "B", StrInt(BoilVolume, 3), the unit letter
//         3 characters, then the unit
//   C     a category name                   one line per CategoryList entry, in order
//   M     a brewing method name             one line per MethodList entry, in order
//   H     a hop name (earlier versions)     never; moved into the reference hops on reading
//
// Lines are written in the order S, T, E, B, the C lines, the M lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "brewing/bitterness.h"

namespace diduv {

inline constexpr std::string_view kSettingsFile = "ZYMSHST.DAT";
inline constexpr size_t kSettingsLineLength = 80;
inline constexpr size_t kExternalEditorLength = 79;
inline constexpr uint64_t kSettingsFileLimit = uint64_t{16} << 20;

// --- The settings ---

// The settings of a session (database/session.h), with the values they have before the file is
// read.
class Settings {
 public:
  // 'C' recipe list by category, 'N' by recipe name; '\0' before the settings are read.
  char sort_order() const { return sort_order_; }
  void set_sort_order(char order) { sort_order_ = order; }
  // 'H' top, 'L' left, 'R' right; '\0' before the settings are read.
  char toolbar_position() const { return toolbar_position_; }
  void set_toolbar_position(char position) { toolbar_position_ = position; }
  // The program started for large recipe text files; "WRITE.EXE" until set. Cut to 79 characters.
  const std::string& external_editor() const { return external_editor_; }
  void set_external_editor(std::string_view path);
  // The boil volume of the hop IBU calculation (0 to 999, the three characters of its line), 5
  // until set. A larger volume is set as 999.
  uint16_t boil_volume() const { return boil_volume_; }
  void set_boil_volume(uint16_t volume);
  // 'g' US gallons, 'l' liters; 'g' until set.
  char boil_volume_unit() const { return boil_volume_unit_; }
  void set_boil_volume_unit(char unit) { boil_volume_unit_ = unit; }
  // Whether ReadSettings has read the file into these settings: only then are they written at the
  // end, so that settings never read never overwrite the user's file with the defaults.
  bool read() const { return read_; }
  void set_read() { read_ = true; }

  // The boil volume and its unit as the hop IBU calculation takes them.
  IbuPreferences ibu_preferences() const { return {boil_volume_, boil_volume_unit_}; }

 private:
  char sort_order_ = '\0';
  char toolbar_position_ = '\0';
  std::string external_editor_ = "WRITE.EXE";
  uint16_t boil_volume_ = 5;
  char boil_volume_unit_ = 'g';
  bool read_ = false;
};

inline constexpr uint16_t kMaxBoilVolume = 999;

// The installed session's settings, for the named operations.
char SortOrder();
void SetSortOrder(char order);
char ToolbarPosition();
void SetToolbarPosition(char position);
const std::string& ExternalEditor();
void SetExternalEditor(std::string_view path);
uint16_t BoilVolume();
void SetBoilVolume(uint16_t volume);
char BoilVolumeUnit();
void SetBoilVolumeUnit(char unit);

// Puts the settings back to their values before the file is read (above).
void ResetSettings();

// --- The file ---

// Reads the settings file of the data directory into the settings, CategoryList and MethodList.
// A hop named by an H line that has no reference row (ID_LOG 0, the exact name) gets one.
// Then, unless CategoryList holds "Dortmund/Export", every style name of the style table is
// added to it, and HopNameList gets every reference hop name. A missing or unreadable file reads
// as an empty one. Without an S line the sort order becomes 'C', without a T line naming H, L or
// R the toolbar position 'H'.
// REQUIRES: OpenDatabase succeeded. Changes the current work area and the hop table's order.
void ReadSettings();

// Writes the settings file of the data directory: to a new file that then replaces the old one,
// so a failed write leaves the old file whole. False, with a message for the user in *message
// when given, when the file could not be written.
bool WriteSettings(std::string* message = nullptr);

// The table-free half of ReadSettings: applies the lines of a settings file's bytes to the
// settings, CategoryList and MethodList and appends the names of its H lines to *hop_names.
// Lines end with CR LF, LF or CR; a Ctrl-Z ends the file. Applies the defaults for a missing S or
// T line at the end.
void ParseSettings(std::string_view bytes, std::vector<std::string>* hop_names);

// The bytes WriteSettings writes.
std::string SettingsText();

}  // namespace diduv
