// The frame's rows of the one command table and how the frame shows a row. The window folders add
// their rows through their registration functions (shell/window_registry.h); the main window adds
// these, for the commands it serves itself (Exit, the Edit commands on the field that has the
// focus, the sort order and the toolbar position, packing, the external editor, the calculator
// and calendar, the Window menu, help), and for Save, Save to File and Print, which every child
// window serves. It builds its menu bar and one QAction per row from the whole table: the menu
// text, the key as the action's shortcut, the initial state and the dispatch of the command.
#pragma once

#include <QString>

#include "shell/window_registry.h"

namespace diduv {

class ZivuMainWindow;

// Adds the frame's rows, served by window.
void RegisterFrameCommands(WindowRegistry& registry, ZivuMainWindow& window);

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
