// The command ids that more than one folder knows: the commands every child window may serve
// (Save, Print, Delete, ...), Open Log, which the recipe window asks for, Hop and Malt
// Maintenance, which the formulator offers, the imports, which the
// program runs for a file handed to it, the edit commands, and the frame's own commands. A folder's
// other commands are declared in its registration header (recipes/recipe_windows.h,
// log/log_windows.h, reference/reference_windows.h). Every menu item, key and toolbar button sends
// its id to the main window, which offers it to the active child window first.
#pragma once

#include "controls/edit_commands.h"

namespace diduv {

// Served by the active child window (the recipe, formulator and log windows).
inline constexpr int kCmSave = 103;
inline constexpr int kCmSaveToFile = 123;
inline constexpr int kCmDelete = 105;
inline constexpr int kCmPrint = 106;
inline constexpr int kCmFind = 24326;
inline constexpr int kCmFindNext = 24328;
inline constexpr int kCmReplace = 24327;
// Edit: kCmEditUndo, kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditDelete, kCmEditClear
// (controls/edit_commands.h).
// Open Log (the log folder's command, asked for by the recipe window's right click).
inline constexpr int kCmOpenLog = 107;
// Hop and Malt Maintenance (the reference folder's commands, offered by the formulator when it has
// no hops or malts to pick).
inline constexpr int kCmHopMaintenance = 131;
inline constexpr int kCmMaltMaintenance = 133;
// The recipes folder's imports, which the program also runs for a file handed to it at start.
inline constexpr int kCmImportZxf = 111;
inline constexpr int kCmImportBeerXml = 139;

// The frame's own commands.
inline constexpr int kCmPrinterSetup = 119;
// Keeping the data safe: backups, restoring one, the data check.
inline constexpr int kCmBackUpNow = 140;
inline constexpr int kCmRestoreBackup = 141;
inline constexpr int kCmCheckData = 142;
inline constexpr int kCmExit = 24340;
inline constexpr int kCmSortByCategory = 112;
inline constexpr int kCmSortByName = 113;
inline constexpr int kCmToolbarHorizontal = 126;
inline constexpr int kCmToolbarLeft = 127;
inline constexpr int kCmToolbarRight = 128;
inline constexpr int kCmPackDatabase = 109;
inline constexpr int kCmConfigureEditor = 125;
inline constexpr int kCmCalculator = 115;
inline constexpr int kCmCalendar = 116;
inline constexpr int kCmCloseAll = 24338;
inline constexpr int kCmCascade = 24337;
inline constexpr int kCmTile = 24336;
inline constexpr int kCmArrangeIcons = 24335;
inline constexpr int kCmHelpIndex = 120;
inline constexpr int kCmHelpOnHelp = 122;
inline constexpr int kCmHelpOnTopic = 124;
inline constexpr int kCmBrewingTutorial = 136;
inline constexpr int kCmAbout = 121;

}  // namespace diduv
