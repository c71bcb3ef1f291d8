// Menu 101 and accelerator table 101 (see menu_table.h).
#include "app/command_table.h"

#include "shell/command_ids.h"

namespace diduv {

namespace {

using Kind = MenuEntry::Kind;

MenuEntry Item(int id, const char* text, bool grayed = false, bool checked = false) {
  return MenuEntry{Kind::kItem, id, text, grayed, checked, {}};
}

MenuEntry Separator() { return MenuEntry{Kind::kSeparator, 0, "", false, false, {}}; }

MenuEntry Popup(const char* text, std::vector<MenuEntry> entries, bool grayed = false) {
  return MenuEntry{Kind::kPopup, 0, text, grayed, false, std::move(entries)};
}

std::vector<MenuEntry> BuildMenu101() {
  return {
      Popup("&File",
            {
                Item(kCmNewRecipe, "&New Recipe\tAlt-N"),
                Item(kCmFormulateRecipe, "Formulate Recipe..."),
                Item(kCmGetRecipe, "&Get Recipe...\tF3"),
                Item(kCmGetTemplate, "Get &Template...\tAlt-T"),
                Item(kCmOpenFile, "&Open File..."),
                Item(kCmSave, "&Save...\tF2", true),
                Item(kCmSaveToFile, "Save to &File...", true),
                Item(kCmDelete, "&Delete..."),
                Item(kCmOpenLog, "Open &Log...\tAlt-L"),
                Item(kCmPrint, "&Print...\tAlt-P", true),
                Item(kCmPrinterSetup, "P&rinter setup..."),
                Separator(),
                Item(kCmExit, "E&xit\tAlt-X"),
            }),
      Popup("&Edit",
            {
                Item(kCmEditUndo, "&Undo\bAlt+BkSp"),
                Separator(),
                Item(kCmEditCut, "&Cut\bShift+Del", true),
                Item(kCmEditCopy, "C&opy\bCtrl+Ins", true),
                Item(kCmEditPaste, "&Paste\bShift+Ins", true),
                Item(kCmEditDelete, "&Delete\bDel"),
                Item(kCmEditClear, "C&lear All\bCtrl+Del"),
            },
            /*grayed=*/true),
      Popup("&Search",
            {
                Item(kCmFilterRecipes, "Filter &ZIVU Recipes"),
                Item(kCmFind, "&Find..."),
                Item(kCmFindNext, "Find &Next\bF4"),
                Item(kCmReplace, "&Replace..."),
            }),
      Popup("&Options",
            {
                Popup("&Sort Order",
                      {
                          Item(kCmSortByCategory, "by &Category", false, true),
                          Item(kCmSortByName, "by &Recipe Name"),
                      }),
                Popup("&Toolbar",
                      {
                          Item(kCmToolbarHorizontal, "&Horizontal "),
                          Item(kCmToolbarLeft, "&Left Vertical"),
                          Item(kCmToolbarRight, "&Right Vertical"),
                      }),
                Item(kCmPackDatabase, "&Pack Database"),
                Popup("E&xport",
                      {
                          Item(kCmExportZxf, "To &ZXF file..."),
                          Item(kCmExportText, "To &text file..."),
                      }),
                Item(kCmImportZxf, "&Import ZXF file..."),
                Separator(),
                Item(kCmHopMaintenance, "&Hop Maintenance..."),
                Item(kCmMaltMaintenance, "&Malt Maintenance..."),
                Item(kCmStyleMaintenance, "&AHA Style Maintenance..."),
                Item(kCmConfigureEditor, "&Configure External Editor..."),
                Item(kCmIbuPreferences, "Set &Hop IBU Preferences..."),
            }),
      Popup("&Tools",
            {
                Item(kCmCalculator, "Calculator"),
                Item(kCmCalendar, "Calendar"),
                Item(kCmHopIbuCalculator, "Hop IBU Calculator...", true),
                Item(kCmJudgeLog, "Judge Log entry...", true),
                Item(kCmPrintLabels, "Print Beer Labels...", true),
            }),
      Popup("&Window",
            {
                Item(kCmCloseAll, "Close &all"),
                Item(kCmCascade, "&Cascade\tShift+F5"),
                Item(kCmTile, "&Tile\tShift+F4"),
                Item(kCmArrangeIcons, "Arrange &Icons"),
            }),
      Popup("&Help",
            {
                Item(kCmHelpIndex, "Help &Index"),
                Item(kCmHelpOnHelp, "&Help on Help"),
                Item(kCmHelpOnTopic, "Help on &Topic"),
                Item(kCmBrewingTutorial, "&Brewing Tutorial"),
                Separator(),
                Item(kCmAbout, "&About"),
            }),
  };
}

}  // namespace

const std::vector<MenuEntry>& Menu101() {
  static const std::vector<MenuEntry> menu = BuildMenu101();
  return menu;
}

QString MenuDisplayText(const char* stored) {
  QString text = QString::fromLatin1(stored);
  text.replace(QChar('\b'), QChar('\t'));
  return text;
}

const std::vector<Accelerator>& Accelerators101() {
  static const std::vector<Accelerator> table = {
      {QKeySequence(Qt::ALT | Qt::Key_N), kCmNewRecipe},
      {QKeySequence(Qt::Key_F3), kCmGetRecipe},
      {QKeySequence(Qt::ALT | Qt::Key_T), kCmGetTemplate},
      {QKeySequence(Qt::Key_F2), kCmSave},
      {QKeySequence(Qt::ALT | Qt::Key_L), kCmOpenLog},
      {QKeySequence(Qt::ALT | Qt::Key_P), kCmPrint},
      {QKeySequence(Qt::ALT | Qt::Key_X), kCmExit},
      {QKeySequence(Qt::ALT | Qt::Key_Backspace), kCmEditUndo},
      {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kCmEditCut},
      {QKeySequence(Qt::CTRL | Qt::Key_Insert), kCmEditCopy},
      {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kCmEditPaste},
      {QKeySequence(Qt::CTRL | Qt::Key_Delete), kCmEditClear},
      {QKeySequence(Qt::Key_F4), kCmFindNext},
      {QKeySequence(Qt::SHIFT | Qt::Key_F5), kCmCascade},
      {QKeySequence(Qt::SHIFT | Qt::Key_F4), kCmTile},
      {QKeySequence(Qt::Key_F1), kCmHelpOnTopic},
  };
  return table;
}

}  // namespace diduv
