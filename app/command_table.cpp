// The frame's rows of the command table (see command_table.h).
#include "app/command_table.h"

#include "app/backup_commands_app.h"
#include "app/main_window.h"
#include "shell/accessible_names.h"
#include "shell/command_ids.h"

namespace diduv {

namespace {

// A path names the popups from the menu bar down, parted by "/", so this one is the Sort Order
// popup inside Options. The "&" of each mnemonic is part of the path's text.
constexpr char kSortOrder[] = "&Options/&Sort Order";
constexpr char kToolbar[] = "&Options/&Toolbar";

}  // namespace

// Each server added here holds a plain pointer to window and may run long after this function has
// returned, so window must outlive every dispatch through the registry.
void RegisterFrameCommands(WindowRegistry& registry, ZivuMainWindow& window) {
  ZivuMainWindow* w = &window;
  // A server calling a member of the main window.
  const auto serve = [w](void (ZivuMainWindow::*member)()) {
    // The member pointer is captured by value, because serve's own parameter is gone by the time
    // the server runs. The services and the command's number are dropped: a member served this way
    // takes no arguments.
    return [w, member](ShellServices&, int) { (w->*member)(); };
  };
  // Passes the command's number on, so one server does for all the Edit rows and editFocusCommand
  // tells them apart.
  const auto edit_focus = [w](ShellServices&, int command) { w->editFocusCommand(command); };
  const auto add = [&registry](CommandRow row) { registry.AddCommand(std::move(row)); };

  // File: the commands every child window serves, printer setup, Exit.
  add(Command(kCmSave, kFileMenu, 60, "&Save...\tF2").Key("F2").Grayed().NeedsChild());
  add(Command(kCmSaveToFile, kFileMenu, 70, "Save to &File...").Grayed());
  add(Command(kCmPrint, kFileMenu, 100, "&Print...\tAlt-P").Key("Alt+P").Grayed().NeedsChild());
  add(Command(kCmPrinterSetup, kFileMenu, 110, "P&rinter setup...")
          .Serve(serve(&ZivuMainWindow::printerSetup)));
  // The data as a whole: backups, restoring one, the data check.
  const auto safety = [w](void (*server)(ZivuMainWindow&)) {
    // Like serve, but for free functions that take the window by reference.
    return [w, server](ShellServices&, int) { server(*w); };
  };
  add(Command(kCmBackUpNow, kFileMenu, 111, "Back &Up Now")
          .SeparatorBefore()
          .Serve(safety(&ServeBackUpNow)));
  add(Command(kCmRestoreBackup, kFileMenu, 112, "Restore From &Backup...")
          .Serve(safety(&ServeRestoreFromBackup)));
  add(Command(kCmCheckData, kFileMenu, 113, "&Check Data...").Serve(safety(&ServeCheckData)));
  // Exit goes through QWidget::close, which sends a close event the window can still refuse,
  // rather than ending the program outright.
  add(Command(kCmExit, kFileMenu, 120, "E&xit\tAlt-X")
          .Key("Alt+X")
          .SeparatorBefore()
          .Serve([w](ShellServices&, int) { w->close(); }));

  // Edit: the active window's edit field, or the field that has the focus.
  add(Command(kCmEditUndo, kEditMenu, 10, "&Undo\bAlt+BkSp")
          .Key("Alt+Backspace")
          .NeedsChild()
          .Serve(edit_focus));
  // The key stands twice, in the text for the reader and in Key for the shortcut, so a changed key
  // must be changed in both. The two may be spelled differently, as Undo's "Alt+BkSp" and
  // "Alt+Backspace" are.
  add(Command(kCmEditCut, kEditMenu, 20, "&Cut\bShift+Del")
          .Key("Shift+Del")
          .SeparatorBefore()
          .Grayed()
          .NeedsChild()
          .Serve(edit_focus));
  add(Command(kCmEditCopy, kEditMenu, 30, "C&opy\bCtrl+Ins")
          .Key("Ctrl+Ins")
          .Grayed()
          .NeedsChild()
          .Serve(edit_focus));
  add(Command(kCmEditPaste, kEditMenu, 40, "&Paste\bShift+Ins")
          .Key("Shift+Ins")
          .Grayed()
          .NeedsChild()
          .Serve(edit_focus));
  // Here "Del" is menu text only: the row sets no Key.
  add(Command(kCmEditDelete, kEditMenu, 50, "&Delete\bDel").Serve(edit_focus));
  add(Command(kCmEditClear, kEditMenu, 60, "C&lear All\bCtrl+Del")
          .Key("Ctrl+Del")
          .Serve(edit_focus));

  // Options.
  const auto sort = [w](ShellServices&, int command) {
    // Category gives 'C' and any other command 'N', so a further sort row sharing this server
    // would sort by name.
    w->sortOrder(command == kCmSortByCategory ? 'C' : 'N');
  };
  add(Command(kCmSortByCategory, kSortOrder, 10, "by &Category").Checkable(true).Serve(sort));
  add(Command(kCmSortByName, kSortOrder, 11, "by &Recipe Name").Checkable().Serve(sort));
  // The placement is bound when the row is made, so unlike sort this server need not look at the
  // command's number.
  const auto toolbar = [w](ToolbarPlacement position) {
    return [w, position](ShellServices&, int) { w->toolbarPosition(position); };
  };
  add(Command(kCmToolbarHorizontal, kToolbar, 20, "&Horizontal ")
          .Checkable()
          .Serve(toolbar(ToolbarPlacement::kHorizontal)));
  add(Command(kCmToolbarLeft, kToolbar, 21, "&Left Vertical")
          .Checkable()
          .Serve(toolbar(ToolbarPlacement::kLeft)));
  add(Command(kCmToolbarRight, kToolbar, 22, "&Right Vertical")
          .Checkable()
          .Serve(toolbar(ToolbarPlacement::kRight)));
  add(Command(kCmPackDatabase, kOptionsMenu, 30, "&Pack Database")
          .Serve(serve(&ZivuMainWindow::packDatabase)));
  add(Command(kCmConfigureEditor, kOptionsMenu, 70, "&Configure External Editor...")
          .Serve(serve(&ZivuMainWindow::configureEditor)));

  // Tools.
  add(Command(kCmCalculator, kToolsMenu, 10, "Calculator")
          .Serve(serve(&ZivuMainWindow::startCalculator)));
  add(Command(kCmCalendar, kToolsMenu, 20, "Calendar")
          .Serve(serve(&ZivuMainWindow::startCalendar)));

  // Window.
  add(Command(kCmCloseAll, kWindowMenu, 10, "Close &all").Serve(serve(&ZivuMainWindow::closeAll)));
  add(Command(kCmCascade, kWindowMenu, 20, "&Cascade\tShift+F5")
          .Key("Shift+F5")
          .Serve(serve(&ZivuMainWindow::cascade)));
  add(Command(kCmTile, kWindowMenu, 30, "&Tile\tShift+F4")
          .Key("Shift+F4")
          .Serve(serve(&ZivuMainWindow::tile)));
  add(Command(kCmArrangeIcons, kWindowMenu, 40, "Arrange &Icons")
          .Serve(serve(&ZivuMainWindow::arrangeIcons)));

  // Help.
  add(Command(kCmHelpIndex, kHelpMenu, 10, "Help &Index").Serve(serve(&ZivuMainWindow::helpIndex)));
  add(Command(kCmHelpOnHelp, kHelpMenu, 20, "&Help on Help")
          .Serve(serve(&ZivuMainWindow::helpOnHelp)));
  // HelpContext is asked when the command runs, not when the row is added, so F1 follows the
  // window's state at that moment.
  add(Command(kCmHelpOnTopic, kHelpMenu, 30, "Help on &Topic")
          .Key("F1")
          .Serve([w](ShellServices&, int) { w->ShowHelp(w->HelpContext()); }));
  add(Command(kCmBrewingTutorial, kHelpMenu, 40, "&Brewing Tutorial")
          .Serve([w](ShellServices&, int) { w->ShowHelp(kHelpBrewingTutorial); }));
  add(Command(kCmAbout, kHelpMenu, 50, "&About")
          .SeparatorBefore()
          .Serve(serve(&ZivuMainWindow::ShowAbout)));

  registry.AddHelpContext(kHelpMainWindow, "the main window");
  registry.AddHelpContext(kHelpConfigureEditor, "Configure External Editor");
  registry.AddHelpContext(kHelpBrewingTutorial, "the brewing tutorial");
}

// The whole path must match, "&" included: "&Edit" is true, "Edit" and "&Options/&Sort Order" are
// false.
bool PopupGrayed(const QString& path) { return path == QLatin1String(kEditMenu); }

// Turns "C&opy\bCtrl+Ins" into "C&opy\tCtrl+Ins", since Qt sets what follows a tab in a menu text
// apart as the key. The bytes are read as Latin-1, one character each, so a UTF-8 letter in a
// row's text would come out as two.
QString MenuDisplayText(const char* stored) {
  QString text = QString::fromLatin1(stored);
  text.replace(QChar('\b'), QChar('\t'));
  return text;
}

// Going through MenuDisplayText first leaves one separator to cut at, whichever the row used:
// "&Save...\tF2" gives "Save...". A text without a key is kept whole, and trimming drops the blank
// at the end of "&Horizontal ".
QString CommandToolTip(const char* stored) {
  QString text = MenuDisplayText(stored);
  return WithoutMnemonic(text.section(QChar('\t'), 0, 0).trimmed());
}

}  // namespace diduv
