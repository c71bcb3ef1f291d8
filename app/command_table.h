// Menu 101 and accelerator table 101 as data: every popup and item in order with its id, its text
// as stored, its initial state and the separators, and every accelerator key with its command.
// The main window builds its menu bar and its key translation from these tables.
//
// Texts are stored as in the original resource: "\t" before a key name, "\b" (character 8) before
// a key name that is right-aligned. On screen both become Qt's tab, which puts the key name in
// the menu's shortcut column.
#pragma once

#include <QKeySequence>
#include <QString>
#include <vector>

namespace diduv {

struct MenuEntry {
  enum class Kind { kItem, kSeparator, kPopup };
  Kind kind = Kind::kItem;
  int id = 0;                      // the command id of an item
  const char* text = "";           // as stored
  bool grayed = false;             // initial state
  bool checked = false;            // initial check mark
  std::vector<MenuEntry> entries;  // the items of a popup
};

// The popups of the menu bar, in order: File, Edit, Search, Options, Tools, Window, Help.
const std::vector<MenuEntry>& Menu101();

// The position of the Window menu among the popups (counting from 0), where the frame lists its
// child windows.
inline constexpr int kWindowMenuPosition = 5;

// The text as shown: "\b" becomes "\t".
QString MenuDisplayText(const char* stored);

struct Accelerator {
  QKeySequence key;
  int command;
};

// Accelerator table 101: exactly the keys of the menu's key column.
const std::vector<Accelerator>& Accelerators101();

}  // namespace diduv
