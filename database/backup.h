// Backups of the data directory, and putting one back.
//
// A backup is one zip file named DiduV-YYYYMMDD-HHMMSS.zip (the local time it was taken; a second
// backup within the same second gets "-2", "-3", ... before ".zip") holding every data file of
// the data directory at its root, byte for byte: the tables, memos and indexes (.DBF, .DBT,
// .IND), the settings file ZYMSHST.DAT and any other .DAT file, the seed files (.SDF) and the
// preferences file DIDUV.INI. Nothing else of the directory goes in: not the lock, not the
// backups folder, not the program and its files beside a portable install's data. A backup is
// written as its name + ".part" and takes its name once it is whole and on disk, so a backup that
// was cut short never passes for one.
//
// The data directory's own backups live in its folder backups/ (so a portable install carries
// them); the newest N of them are kept (the preferences' backups.keep), older ones are removed
// after each backup made there. Files of other names in that folder (the upgrade's ZYMO* tables
// stay in the data directory itself) are never touched.
//
// Restoring goes in three steps, so that however the program ends on the way (a crash, a power
// cut) the next start finds either the data as it was or the backup's, whole:
//   1. StageRestore writes the data files of the zip into the hidden folder .diduv-restore/ of
//      the data directory, syncs them and checks the copy as `diduv check` does; a zip that lacks
//      a table or holds a damaged one is refused and the folder removed. The data directory
//      itself is not touched.
//   2. RestoreStaged first backs up the data as it is (when there are tables), then writes the
//      plan: the list of staged files with the names they take and of the data files to remove
//      (those the backup lacks), as .diduv-restore/.plan, renamed into place once synced. The
//      moment the plan is there, the restore has happened.
//   3. It carries the plan out: the removals, then each staged file renamed over the data file
//      of its name (a rename replaces a file at once); the folder synced; the plan removed, then
//      the staging folder.
// FinishInterruptedRestore, at the start of every run, carries out a plan it finds (step 3 again;
// every step of it can be made twice) and removes a staging folder without a plan (the restore
// never happened).
//
// Every function here reaches files through the engine's file system and expects the data lock
// held (data_lock.h), so no other copy of the program writes meanwhile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/status.h"

namespace diduv {

inline constexpr std::string_view kBackupFolderName = "backups";
inline constexpr std::string_view kRestoreFolderName = ".diduv-restore";

// Whether name (a file name without folder) is one of the data's files, which a backup holds and
// a restore puts back: its extension is .DBF, .DBT, .IND, .SDF or .DAT, or it is DIDUV.INI, in
// any letter case; printable ASCII without "/" or "\", not starting with ".".
bool IsDataFileName(std::string_view name);

// Whether dir holds the recipe table ZYMSRCP.DBF, in any letter case: a data directory with data.
bool HoldsDataTables(const std::string& dir);

// The data files of dir (with or without its trailing "/"), sorted.
Status ListDataFiles(const std::string& dir, std::vector<std::string>* names);

// The backups folder of a data directory: dir + "backups/".
std::string BackupFolderOf(const std::string& data_dir);

// The backups in folder (full paths), newest first (by the time in their names).
std::vector<std::string> BackupsIn(const std::string& folder);

// Writes every data file of data_dir into a new backup in folder (made when missing, with the
// folders above it) and sets *path to it. On failure nothing is left behind and the status says
// what went wrong; there being no data file at all is a failure too.
// REQUIRES: the tables of data_dir are closed or committed.
Status MakeBackup(const std::string& data_dir, const std::string& folder, std::string* path);

// Removes the backups of folder beyond the newest keep (never the file protect, nor files of
// other names) and the ".part" files of backups that were never finished. Returns the paths
// removed.
std::vector<std::string> RemoveOldBackups(const std::string& folder, int keep,
                                          const std::string& protect = "");

// Whether the data files of data_dir differ from those in the newest backup of folder: a file
// added or gone, or other bytes. True when folder has no backup or the newest cannot be read.
bool DataChangedSinceNewestBackup(const std::string& data_dir, const std::string& folder);

// The backup at the start of the program: when data_dir holds its recipe table and its data
// changed since the newest backup in its backups folder, a new backup there (its path in *path),
// then the backups beyond the newest keep removed. *path empty when none was needed.
Status BackUpIfChanged(const std::string& data_dir, int keep, std::string* path);

// Step 1 above: the zip's data files written into the staging folder of data_dir and checked.
// False with a message for the user in *refusal (saying that nothing was changed) when the zip
// cannot be read, lacks one of the six tables or their memo files, holds a table or memo that the
// check finds damaged, or cannot be copied (the disk is full); the staging folder is then gone
// again. An index is made from its table: one the zip lacks, or holds in disagreement with its
// table, is not restored, and the next start builds it afresh.
// REQUIRES: the country and century settings of the program (the check's index keys follow
// them).
// REQUIRES: no restore staged or under way in data_dir (FinishInterruptedRestore has run).
bool StageRestore(const std::string& zip, const std::string& data_dir, std::string* refusal);
// Removes what StageRestore staged, when the restore is not wanted after all.
void DiscardStagedRestore(const std::string& data_dir);

// Steps 2 and 3 above. When data_dir holds a recipe table, its data is backed up first into its
// backups folder (the path in *backup_path, "" when there was nothing to back up) and the
// backups beyond the newest keep are removed, never protect (the zip being restored). A failed
// backup stops the restore before anything changes. A failure after the plan is there is told
// in the status; the next start finishes the restore.
// REQUIRES: StageRestore succeeded; the tables of data_dir are closed.
Status RestoreStaged(const std::string& data_dir, int keep, const std::string& protect,
                     std::string* backup_path);

// At the start of a run, after the data lock is taken and before any table is opened: finishes
// a restore whose plan is in place, or removes a staging folder left without one. False, with a
// message for the user, when a file of the plan cannot be put in place (the data is then half
// restored and must not be opened; the next start tries again).
bool FinishInterruptedRestore(const std::string& data_dir, std::string* message);

}  // namespace diduv
