// The one command table: menu 101, accelerator table 101 and who serves each command, one row per
// command. The main window builds its menu bar and one QAction per row from these rows: its menu
// text, its key as the action's shortcut, its initial state, and the dispatch of its command.
//
// Every command reaches the active child window first (ChildWindow::HandleCommand); a command the
// child does not take goes to the row's server. A row without a server is served by child windows
// only (Save, Print, Find, ...): the recipe, formulator and log windows enable it while they are
// active.
//
// Menu texts are stored as in the menu resource: "\t" before a key name, "\b" (character 8)
// before a key name that is right-aligned. On screen both become Qt's tab, which puts the key name
// in the menu's shortcut column.
#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

namespace diduv {

class ZivuMainWindow;

// Serves command in the main window when no child window took it.
using CommandServer = void (*)(ZivuMainWindow& window, int command);

struct CommandRow {
  int id = 0;
  // The popup path of the item in menu 101, popups separated by "/" ("&Options/E&xport"). Popups
  // appear in the order of their first row.
  const char* menu = "";
  const char* text = "";  // the menu text as stored
  // The accelerator key in QKeySequence's portable form ("Alt+N"), "" for none.
  const char* key = "";
  bool separator_before = false;   // a separator line stands before the item
  bool grayed = false;             // grayed in the menu resource
  bool grayed_at_setup = false;    // needs a child window: grayed when the frame is set up
  bool checkable = false;          // carries a check mark that its command sets
  bool checked = false;            // the initial check mark
  CommandServer server = nullptr;  // null: child windows only
};

// The rows in menu order.
const std::vector<CommandRow>& CommandTable();
// The row of command, or null.
const CommandRow* FindCommandRow(int command);

// The popups of the menu bar that are grayed as a whole in the menu resource ("&Edit").
bool PopupGrayed(const QString& path);

// The position of the Window menu among the popups (counting from 0), where the frame lists its
// child windows.
inline constexpr int kWindowMenuPosition = 5;

// The text as shown: "\b" becomes "\t".
QString MenuDisplayText(const char* stored);
// The text without its key name and without the "&" of its mnemonic (a toolbar button's tooltip).
QString CommandToolTip(const char* stored);

}  // namespace diduv
