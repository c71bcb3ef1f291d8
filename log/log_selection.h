// Open Log: the log entries of a recipe (or of every recipe) in the log selection, from
// which the brewer opens one, or adds a new entry for the recipe.
#pragma once

#include <cstdint>

class QWidget;

namespace diduv {

class ShellServices;

struct LogSelection {
  enum class Choice { kCancel, kEdit, kAdd };
  Choice choice = Choice::kCancel;
  int32_t id_log = 0;  // for kEdit: the entry chosen
};

// Shows the log selection ("Log Selection") over the items of LogList (the first selected). "Add"
// is enabled only when add_enabled. "Edit" and a double-click choose the selected entry.
LogSelection RunLogSelection(ShellServices& shell, bool add_enabled);

// Open Log for the recipe id_rcp (0: no recipe window is active): LogList is built for that
// recipe or for all; with no entries a recipe gets a new entry at once and without a recipe the
// brewer is told "No Log entries exist."; otherwise the selection dialog decides which log
// window the shell opens.
void OpenLog(ShellServices& shell, int32_t id_rcp);

}  // namespace diduv
