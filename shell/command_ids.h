// The command ids of menu 101, accelerator table 101 and the toolbar. Every menu item, key and
// toolbar button sends one of these to the main window, which offers it to the active child
// window first (command_table.h).
#pragma once

#include "controls/edit_commands.h"

namespace diduv {

// File
inline constexpr int kCmNewRecipe = 101;
inline constexpr int kCmFormulateRecipe = 135;
inline constexpr int kCmGetRecipe = 102;
inline constexpr int kCmGetTemplate = 114;
inline constexpr int kCmOpenFile = 104;
inline constexpr int kCmSave = 103;
inline constexpr int kCmSaveToFile = 123;
inline constexpr int kCmDelete = 105;
inline constexpr int kCmOpenLog = 107;
inline constexpr int kCmPrint = 106;
inline constexpr int kCmPrinterSetup = 119;
inline constexpr int kCmBackUpNow = 140;
inline constexpr int kCmRestoreBackup = 141;
inline constexpr int kCmCheckData = 142;
inline constexpr int kCmExit = 24340;
// Edit: kCmEditUndo, kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditDelete, kCmEditClear
// (controls/edit_commands.h).
// Search
inline constexpr int kCmFilterRecipes = 129;
inline constexpr int kCmFind = 24326;
inline constexpr int kCmFindNext = 24328;
inline constexpr int kCmReplace = 24327;
// Options
inline constexpr int kCmSortByCategory = 112;
inline constexpr int kCmSortByName = 113;
inline constexpr int kCmToolbarHorizontal = 126;
inline constexpr int kCmToolbarLeft = 127;
inline constexpr int kCmToolbarRight = 128;
inline constexpr int kCmPackDatabase = 109;
inline constexpr int kCmExportZxf = 110;
inline constexpr int kCmExportText = 130;
inline constexpr int kCmImportZxf = 111;
inline constexpr int kCmExportBeerXml = 138;
inline constexpr int kCmImportBeerXml = 139;
inline constexpr int kCmHopMaintenance = 131;
inline constexpr int kCmMaltMaintenance = 133;
inline constexpr int kCmStyleMaintenance = 134;
inline constexpr int kCmConfigureEditor = 125;
inline constexpr int kCmIbuPreferences = 137;
// Tools
inline constexpr int kCmCalculator = 115;
inline constexpr int kCmCalendar = 116;
inline constexpr int kCmHopIbuCalculator = 117;
inline constexpr int kCmJudgeLog = 132;
inline constexpr int kCmPrintLabels = 118;
// Window
inline constexpr int kCmCloseAll = 24338;
inline constexpr int kCmCascade = 24337;
inline constexpr int kCmTile = 24336;
inline constexpr int kCmArrangeIcons = 24335;
// Help
inline constexpr int kCmHelpIndex = 120;
inline constexpr int kCmHelpOnHelp = 122;
inline constexpr int kCmHelpOnTopic = 124;
inline constexpr int kCmBrewingTutorial = 136;
inline constexpr int kCmAbout = 121;

}  // namespace diduv
