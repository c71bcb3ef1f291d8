// What a window folder tells the frame about itself. Each folder has one registration function
// (RegisterRecipeWindows, RegisterLogWindows, RegisterReferenceWindows) that app/ calls once while
// the main window is built; it adds:
//
//  - the makers of its child windows, one per kind of child request (ChildRequest);
//  - its rows of the one command table: menu item, key, initial state, and the server that
//    carries the command out when no child window took it;
//  - its help contexts, so that the help file can be checked for a topic of each.
//
// The frame builds its menu bar, its QActions and their keys from the rows, creates children
// through the makers, and finds nothing else about the windows: a window folder is the only place
// that names its windows. Registering a kind, a command or a menu place twice is a programming
// error and ends the program at once with a message saying which (it happens at start, before a
// brewer has typed anything).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace diduv {

class ShellServices;

// A kind of child window, named by the folder that makes it ("recipe window", "log window").
// Folders declare their kinds as constants in their registration header.
struct ChildKind {
  std::string_view name;
  friend bool operator==(const ChildKind&, const ChildKind&) = default;
};

// The one child request: which kind of window, and the recipe and log entry it opens (0: a new
// one, or none).
struct ChildRequest {
  ChildKind kind;
  int32_t recipe_id = 0;  // ID_RCP
  int32_t log_id = 0;     // ID_LOG
  friend bool operator==(const ChildRequest&, const ChildRequest&) = default;
};

// Builds the child window of a request; null when there is none (the user cancelled choosing a
// file, or the recipe is gone).
using ChildMaker = std::function<QWidget*(ShellServices& shell, const ChildRequest& request)>;

// Carries out command in the frame when the active child window did not take it.
using CommandServer = std::function<void(ShellServices& shell, int command)>;

// The popups of the menu bar, the frame's, in their order (WindowRegistry::PopupOrder). A row
// names its popup by these, and a submenu as "<popup>/<submenu>".
inline constexpr char kFileMenu[] = "&File";
inline constexpr char kEditMenu[] = "&Edit";
inline constexpr char kSearchMenu[] = "&Search";
inline constexpr char kOptionsMenu[] = "&Options";
inline constexpr char kToolsMenu[] = "&Tools";
inline constexpr char kWindowMenu[] = "&Window";
inline constexpr char kHelpMenu[] = "&Help";

// A row of the command table: one menu item with its key. Menu texts are stored as in the menu
// resource: "\t" before a key name, "\b" (character 8) before a key name that is right-aligned;
// on screen both become the tab that puts the key name in the menu's shortcut column.
struct CommandRow {
  int id = 0;
  // The popup path of the item, popups separated by "/" ("&Options/E&xport"). The menu bar's
  // popups are the frame's (File, Edit, Search, Options, Tools, Window, Help, in that order).
  const char* menu = "";
  // Where the item stands in its popup: items (and submenus, at the place of their first item)
  // are in ascending place. Two rows of one popup never share a place.
  int place = 0;
  const char* text = "";
  // The accelerator key in QKeySequence's portable form ("Alt+N"), "" for none.
  const char* key = "";
  bool separator_before = false;  // a separator line stands before the item
  bool grayed = false;            // grayed in the menu resource
  bool grayed_at_setup = false;   // needs a child window: grayed when the frame is set up
  bool checkable = false;         // carries a check mark that its command sets
  bool checked = false;           // the initial check mark
  CommandServer server;           // null: served by child windows only (Save, Print, ...)

  CommandRow& Key(const char* k) {
    key = k;
    return *this;
  }
  CommandRow& SeparatorBefore() {
    separator_before = true;
    return *this;
  }
  CommandRow& Grayed() {
    grayed = true;
    return *this;
  }
  // Needs a child window: grayed when the frame is set up.
  CommandRow& NeedsChild() {
    grayed_at_setup = true;
    return *this;
  }
  CommandRow& Checkable(bool initially_checked = false) {
    checkable = true;
    checked = initially_checked;
    return *this;
  }
  CommandRow& Serve(CommandServer serve) {
    server = std::move(serve);
    return *this;
  }
};

// A server that runs operation on the shell, whatever the command.
inline CommandServer ServeWith(void (*operation)(ShellServices& shell)) {
  return [operation](ShellServices& shell, int) { operation(shell); };
}

// A row with its place and text; the other columns through the setters above.
inline CommandRow Command(int id, const char* menu, int place, const char* text) {
  CommandRow row;
  row.id = id;
  row.menu = menu;
  row.place = place;
  row.text = text;
  return row;
}

class WindowRegistry {
 public:
  // The maker of kind. REQUIRES: no maker of kind yet (else the program ends).
  void AddChildMaker(ChildKind kind, ChildMaker maker);
  // A row of the command table. REQUIRES: no row with its id, none at its place in its popup.
  void AddCommand(CommandRow row);
  // A help context a window or dialog of the folder sets, with what it is for ("the log
  // window"). REQUIRES: the context is not registered yet.
  void AddHelpContext(int32_t context, std::string what);
  // The kind that shows a stored recipe no window shows yet (ShellServices::ShowRecipe).
  // REQUIRES: set once, to a kind with a maker.
  void SetRecipeViewer(ChildKind kind);

  // The maker of kind, or null.
  const ChildMaker* FindMaker(ChildKind kind) const;
  // Replaces the maker of a registered kind (tests make their own children so).
  // REQUIRES: kind has a maker.
  void ReplaceChildMaker(ChildKind kind, ChildMaker maker);
  ChildKind recipeViewer() const { return recipe_viewer_; }
  // The row of command, or null.
  const CommandRow* FindCommand(int command) const;
  // Every row in menu order: by popup in the order of the frame's popups (PopupOrder), then by
  // place (a submenu at the place of its first row).
  std::vector<const CommandRow*> CommandsInMenuOrder() const;
  const std::map<int32_t, std::string>& helpContexts() const { return help_contexts_; }

  // The top-level popups of the menu bar in order.
  static const std::vector<QString>& PopupOrder();

 private:
  std::map<std::string, ChildMaker, std::less<>> makers_;
  std::vector<CommandRow> rows_;
  std::map<int32_t, std::string> help_contexts_;
  ChildKind recipe_viewer_;
};

// Ends the program with message: what a programming error in the registration does.
[[noreturn]] void RegistrationFailed(const std::string& message);

}  // namespace diduv
