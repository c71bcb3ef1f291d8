// The main window's servers of the commands that keep the data safe, set on the frame's rows of
// the command table (File menu): "Back &Up Now", "Restore From &Backup..." and "&Check Data...".
//
// Restoring and repairing change the files of open tables, so both first close the child
// windows (each asks about unsaved changes; one that refuses stops the command), then the tables,
// and open everything again afterwards as at start (ReopenProgramData). When the data cannot be
// opened again, the program tells why and ends.
#pragma once

namespace diduv {

class ZivuMainWindow;

// A backup of the data as it is, into the data directory's backups folder; tells its path.
void ServeBackUpNow(ZivuMainWindow& window);
// Chooses a backup (starting in the backups folder), checks it, asks, then restores it after a
// backup of the data as it is.
void ServeRestoreFromBackup(ZivuMainWindow& window);
// The data check in the Check Data window, which offers the repair.
void ServeCheckData(ZivuMainWindow& window);

}  // namespace diduv
