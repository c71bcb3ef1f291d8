// The shell's window onto the brewing database: the tables opened at start, the six lists, the
// settings (sort order, toolbar position, external editor) read at start and written at the end.
// Every call the shell makes into database/ goes through these functions (program_data.cpp), so
// the windows of the shell stay apart from the database layer.
#pragma once

#include <functional>
#include <string>

namespace diduv {

// The data directory (with its trailing "/"), fixed once by the program body before the tables
// are opened.
void SetProgramDataDirectory(const std::string& directory);
// Locks the data directory for this copy of the program, then finishes (or undoes) a restore
// that was cut short there (database/backup.h); false, with *message for the user, when another
// copy holds it (or it cannot be locked), or when an interrupted restore cannot be finished (the
// lock is then given up again). UnlockProgramDataDirectory releases it.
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
// lists). The recipe list is left empty: its first user builds it.
void CreateProgramLists();
void ReadProgramSettings();
// Whether the settings file has been read in this run (only then may it be written).
bool ProgramSettingsRead();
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

// Application end: the settings file written (only when it was read in this run), the lists
// disposed (with the filter buffer).
void WriteProgramSettings();
void DisposeProgramLists();

// The preferences file DIDUV.INI read (and written with its settings at their defaults when the
// data directory has none, so a person finds them), then the backup at the start: when the data
// changed since the newest backup in the backups folder, a new one there, the newest
// backups.keep kept. False, with *message for the user, when the backup could not be made.
// REQUIRES: the data directory locked, no table open.
bool BackUpProgramDataAtStart(std::string* message);

// Back Up Now: every table committed and the settings written, then a new backup in the backups
// folder (its path in *path), the newest backups.keep kept. False, with *message, on failure.
bool BackUpProgramData(std::string* path, std::string* message);

// Every open table committed, so the files on disk hold all of it (before a backup or a check
// while the program runs).
void CommitProgramTables();

// Work on the data with the tables closed, as restoring or repairing it needs: the settings
// written, the tables closed, the lists disposed; then with_tables_closed; then, when it returns
// true, everything opened again as at start (tables, lists, settings). False, with
// *message for the user when the tables could not be opened again, or at once when
// with_tables_closed returned false: the program cannot go on with the data and must end (the
// settings are not written again at its end).
// REQUIRES: no window holds a record of the tables (the child windows are closed).
bool ReopenProgramData(const std::function<bool()>& with_tables_closed, std::string* message);

}  // namespace diduv
