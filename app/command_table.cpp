// The one command table (see command_table.h).
#include "app/command_table.h"

#include "app/backup_commands_app.h"
#include "app/beerxml_commands.h"
#include "app/exchange_commands_app.h"
#include "app/log_commands.h"
#include "app/main_window.h"
#include "app/recipes_commands.h"
#include "app/reference_commands.h"
#include "shell/command_ids.h"

namespace diduv {

namespace {

// A row of the table: R(id, menu, text) with the optional columns set through the helpers below,
// so each row says only what is special about it.
struct Row : CommandRow {
  Row(int command, const char* popup, const char* menu_text, CommandServer serve = nullptr) {
    id = command;
    menu = popup;
    text = menu_text;
    server = serve;
  }
  Row& Key(const char* k) {
    key = k;
    return *this;
  }
  Row& SeparatorBefore() {
    separator_before = true;
    return *this;
  }
  Row& Grayed() {
    grayed = true;
    return *this;
  }
  // Needs a child window: grayed when the frame is set up.
  Row& NeedsChild() {
    grayed_at_setup = true;
    return *this;
  }
  Row& Checkable(bool initially_checked = false) {
    checkable = true;
    checked = initially_checked;
    return *this;
  }
};

void Child(ZivuMainWindow& w, uint8_t mode) { w.RequestChild(mode, 0, 0); }

constexpr CommandServer kEditFocus = [](ZivuMainWindow& w, int command) {
  w.editFocusCommand(command);
};

constexpr char kFile[] = "&File";
constexpr char kEdit[] = "&Edit";
constexpr char kSearch[] = "&Search";
constexpr char kSortOrder[] = "&Options/&Sort Order";
constexpr char kToolbar[] = "&Options/&Toolbar";
constexpr char kOptions[] = "&Options";
constexpr char kExport[] = "&Options/E&xport";
constexpr char kTools[] = "&Tools";
constexpr char kWindow[] = "&Window";
constexpr char kHelp[] = "&Help";

std::vector<CommandRow> BuildTable() {
  using W = ZivuMainWindow;
  const Row rows[] = {
      // File
      Row(kCmNewRecipe, kFile, "&New Recipe\tAlt-N", [](W& w, int) { Child(w, kChildRecipe); })
          .Key("Alt+N"),
      Row(kCmFormulateRecipe, kFile, "Formulate Recipe...",
          [](W& w, int) { Child(w, kChildFormulator); }),
      Row(kCmGetRecipe, kFile, "&Get Recipe...\tF3", ServeGetRecipe).Key("F3"),
      Row(kCmGetTemplate, kFile, "Get &Template...\tAlt-T", ServeGetTemplate).Key("Alt+T"),
      Row(kCmOpenFile, kFile, "&Open File...", [](W& w, int) { Child(w, kChildRecipeFromFile); }),
      Row(kCmSave, kFile, "&Save...\tF2").Key("F2").Grayed().NeedsChild(),
      Row(kCmSaveToFile, kFile, "Save to &File...").Grayed(),
      Row(kCmDelete, kFile, "&Delete...", ServeDeleteRecipe),
      Row(kCmOpenLog, kFile, "Open &Log...\tAlt-L", ServeOpenLog).Key("Alt+L"),
      Row(kCmPrint, kFile, "&Print...\tAlt-P").Key("Alt+P").Grayed().NeedsChild(),
      Row(kCmPrinterSetup, kFile, "P&rinter setup...", [](W& w, int) { w.printerSetup(); }),
      Row(kCmBackUpNow, kFile, "Back &Up Now", ServeBackUpNow).SeparatorBefore(),
      Row(kCmRestoreBackup, kFile, "Restore From &Backup...", ServeRestoreFromBackup),
      Row(kCmCheckData, kFile, "&Check Data...", ServeCheckData),
      Row(kCmExit, kFile, "E&xit\tAlt-X", [](W& w, int) { w.close(); })
          .Key("Alt+X")
          .SeparatorBefore(),
      // Edit: the active window's edit field, or the field that has the focus.
      Row(kCmEditUndo, kEdit, "&Undo\bAlt+BkSp", kEditFocus).Key("Alt+Backspace").NeedsChild(),
      Row(kCmEditCut, kEdit, "&Cut\bShift+Del", kEditFocus)
          .Key("Shift+Del")
          .SeparatorBefore()
          .Grayed()
          .NeedsChild(),
      Row(kCmEditCopy, kEdit, "C&opy\bCtrl+Ins", kEditFocus).Key("Ctrl+Ins").Grayed().NeedsChild(),
      Row(kCmEditPaste, kEdit, "&Paste\bShift+Ins", kEditFocus)
          .Key("Shift+Ins")
          .Grayed()
          .NeedsChild(),
      Row(kCmEditDelete, kEdit, "&Delete\bDel", kEditFocus),
      Row(kCmEditClear, kEdit, "C&lear All\bCtrl+Del", kEditFocus).Key("Ctrl+Del"),
      // Search
      Row(kCmFilterRecipes, kSearch, "Filter &ZIVU Recipes", ServeFilterRecipes),
      Row(kCmFind, kSearch, "&Find...").NeedsChild(),
      Row(kCmFindNext, kSearch, "Find &Next\bF4").Key("F4").NeedsChild(),
      Row(kCmReplace, kSearch, "&Replace...").NeedsChild(),
      // Options
      Row(kCmSortByCategory, kSortOrder, "by &Category", ServeSortOrder).Checkable(true),
      Row(kCmSortByName, kSortOrder, "by &Recipe Name", ServeSortOrder).Checkable(),
      Row(kCmToolbarHorizontal, kToolbar, "&Horizontal ",
          [](W& w, int) { w.toolbarPosition(ToolbarPlacement::kHorizontal); })
          .Checkable(),
      Row(kCmToolbarLeft, kToolbar, "&Left Vertical",
          [](W& w, int) { w.toolbarPosition(ToolbarPlacement::kLeft); })
          .Checkable(),
      Row(kCmToolbarRight, kToolbar, "&Right Vertical",
          [](W& w, int) { w.toolbarPosition(ToolbarPlacement::kRight); })
          .Checkable(),
      Row(kCmPackDatabase, kOptions, "&Pack Database", [](W& w, int) { w.packDatabase(); }),
      Row(kCmExportZxf, kExport, "To &ZXF file...", ServeExchangeCommand),
      Row(kCmExportText, kExport, "To &text file...", ServeExchangeCommand),
      Row(kCmExportBeerXml, kExport, "To &BeerXML file...", ServeBeerXmlExport),
      Row(kCmImportZxf, kOptions, "&Import ZXF file...", ServeExchangeCommand),
      Row(kCmImportBeerXml, kOptions, "Import &BeerXML file...", ServeBeerXmlImport),
      Row(kCmHopMaintenance, kOptions, "&Hop Maintenance...", ServeHopMaintenance)
          .SeparatorBefore(),
      Row(kCmMaltMaintenance, kOptions, "&Malt Maintenance...", ServeMaltMaintenance),
      Row(kCmStyleMaintenance, kOptions, "&AHA Style Maintenance...", ServeStyleMaintenance),
      Row(kCmConfigureEditor, kOptions, "&Configure External Editor...",
          [](W& w, int) { w.configureEditor(); }),
      Row(kCmIbuPreferences, kOptions, "Set &Hop IBU Preferences...", ServeIbuPreferences),
      // Tools
      Row(kCmCalculator, kTools, "Calculator", [](W& w, int) { w.startCalculator(); }),
      Row(kCmCalendar, kTools, "Calendar", [](W& w, int) { w.startCalendar(); }),
      Row(kCmHopIbuCalculator, kTools, "Hop IBU Calculator...").Grayed().NeedsChild(),
      Row(kCmJudgeLog, kTools, "Judge Log entry...").Grayed().NeedsChild(),
      Row(kCmPrintLabels, kTools, "Print Beer Labels...").Grayed(),
      // Window
      Row(kCmCloseAll, kWindow, "Close &all", [](W& w, int) { w.closeAll(); }),
      Row(kCmCascade, kWindow, "&Cascade\tShift+F5", [](W& w, int) { w.cascade(); })
          .Key("Shift+F5"),
      Row(kCmTile, kWindow, "&Tile\tShift+F4", [](W& w, int) { w.tile(); }).Key("Shift+F4"),
      Row(kCmArrangeIcons, kWindow, "Arrange &Icons", [](W& w, int) { w.arrangeIcons(); }),
      // Help
      Row(kCmHelpIndex, kHelp, "Help &Index", [](W& w, int) { w.helpIndex(); }),
      Row(kCmHelpOnHelp, kHelp, "&Help on Help", [](W& w, int) { w.helpOnHelp(); }),
      Row(kCmHelpOnTopic, kHelp, "Help on &Topic", [](W& w, int) { w.ShowHelp(w.HelpContext()); })
          .Key("F1"),
      Row(kCmBrewingTutorial, kHelp, "&Brewing Tutorial",
          [](W& w, int) { w.ShowHelp(kHelpBrewingTutorial); }),
      Row(kCmAbout, kHelp, "&About", [](W& w, int) { w.ShowAbout(); }).SeparatorBefore(),
  };
  return std::vector<CommandRow>(std::begin(rows), std::end(rows));
}

}  // namespace

const std::vector<CommandRow>& CommandTable() {
  static const std::vector<CommandRow> table = BuildTable();
  return table;
}

const CommandRow* FindCommandRow(int command) {
  for (const CommandRow& row : CommandTable()) {
    if (row.id == command) return &row;
  }
  return nullptr;
}

bool PopupGrayed(const QString& path) { return path == QLatin1String(kEdit); }

QString MenuDisplayText(const char* stored) {
  QString text = QString::fromLatin1(stored);
  text.replace(QChar('\b'), QChar('\t'));
  return text;
}

QString CommandToolTip(const char* stored) {
  QString text = MenuDisplayText(stored);
  text = text.section(QChar('\t'), 0, 0).trimmed();
  // "&&" is a literal ampersand; a single "&" marks the mnemonic.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QChar('&'));
  text.replace(QChar('\x01'), QChar('&'));
  return text;
}

}  // namespace diduv
