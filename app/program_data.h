// The shell's window onto the brewing database: the tables opened at start, the six lists, the
// settings (sort order, toolbar position, external editor) read at start and written at the end.
// Every call the shell makes into database/ goes through these functions (program_data.cpp), so
// the windows of the shell stay apart from the database layer.
#pragma once

#include <string>

namespace diduv {

// The data directory (with its trailing "/"), fixed once by the program body before the tables
// are opened.
void SetProgramDataDirectory(const std::string& directory);
// Locks the data directory for this copy of the program; false, with *message for the user, when
// another copy holds it (or it cannot be locked). UnlockProgramDataDirectory releases it.
bool LockProgramDataDirectory(std::string* message);
void UnlockProgramDataDirectory();
// The end of the program body: every table closed and committed.
void CloseProgramTables();

// The database's screen seams filled in: the status dialog of the upgrade at start and the
// hourglass while a list is built. RemoveScreenSeams puts the database's silent ones back.
void InstallScreenSeams();
void RemoveScreenSeams();

// The first step of building the main window: every table opened, created, seeded or upgraded
// as needed. False, with *message saying why, when the program cannot go on.
bool OpenProgramTables(std::string* message);
// The steps after it: the six lists; the settings file (it also completes the category and hop
// lists); the recipe list.
void CreateProgramLists();
void ReadProgramSettings();
// Whether the settings file has been read in this run (only then may it be written).
bool ProgramSettingsRead();
void BuildProgramRecipeList();
// Empties the recipe list; it is built again in the new order when it is next needed. A filter
// in force is dropped with the list, so the list is never built again without it while UnFilter
// is still offered.
void EmptyProgramRecipeList();

// The settings as the shell reads and changes them. Sort order "C" (by category) or "N" (by
// recipe name), or another value when the settings file set neither; toolbar position "H", "L"
// or "R".
char SortOrderSetting();
void SetSortOrderSetting(char order);
char ToolbarPositionSetting();
void SetToolbarPositionSetting(char position);
const std::string& ExternalEditorSetting();
void SetExternalEditorSetting(const std::string& path);
// The longest path the settings file keeps for the editor.
inline constexpr size_t kExternalEditorCapacity = 79;  // as the settings file keeps it

// Application end: the settings file written, the lists disposed (with the filter buffer).
void WriteProgramSettings();
void DisposeProgramLists();

}  // namespace diduv
