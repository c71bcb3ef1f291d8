// The brewing log's registration with the frame (see log_windows.h).
#include "log/log_windows.h"

#include "log/ibu_preferences.h"
#include "log/log_selection.h"
#include "log/log_window.h"
#include "log/preferences_dialog.h"
#include "shell/command_ids.h"
#include "shell/services.h"

namespace diduv {

// Fills the frame's registry with what the log offers: a maker that turns a child request into a
// log window, rows for the File, Options and Tools menus, and the texts of the help contexts.
// Nothing is opened here: the lambdas capture nothing and are handed the shell when they run. Open
// Log and the two preferences commands bring their handler along, while the Tools commands are
// registered without one and marked grayed.
void RegisterLogWindows(WindowRegistry& registry) {
  registry.AddChildMaker(kLogWindowKind, [](ShellServices& shell, const ChildRequest& r) {
    // Both ids go on as they came, so telling a new entry (log_id 0) from a stored one is left to
    // LogWindow.
    return new LogWindow(shell, r.log_id, r.recipe_id);
  });

  // Open Log starts from the recipe of the active recipe or formulator window, if any.
  registry.AddCommand(
      Command(kCmOpenLog, kFileMenu, 90, "Open &Log...\tAlt-L")
          .Key("Alt+L")
          .Serve([](ShellServices& shell, int) { OpenLog(shell, shell.ActiveRecipeNumber()); }));
  registry.AddCommand(
      Command(kCmIbuPreferences, kOptionsMenu, 80, "Set &Hop IBU Preferences...")
          .Serve([](ShellServices& shell, int) { RunIbuPreferences(shell, shell.MainWidget()); }));
  registry.AddCommand(
      Command(kCmPreferences, kOptionsMenu, 81, "P&references...")
          .Serve([](ShellServices& shell, int) { RunPreferences(shell, shell.MainWidget()); }));
  // The log window's own commands.
  registry.AddCommand(
      Command(kCmHopIbuCalculator, kToolsMenu, 30, "Hop IBU Calculator...").Grayed().NeedsChild());
  registry.AddCommand(
      Command(kCmJudgeLog, kToolsMenu, 40, "Judge Log entry...").Grayed().NeedsChild());
  registry.AddCommand(Command(kCmPrintLabels, kToolsMenu, 50, "Print Beer Labels...").Grayed());

  registry.AddHelpContext(kHelpLogWindow, "the log window");
  registry.AddHelpContext(kHelpIbuCalculator, "the hop IBU calculator");
  registry.AddHelpContext(kHelpJudging, "judging a batch");
  registry.AddHelpContext(kHelpIbuPreferences, "the hop IBU preferences");
  registry.AddHelpContext(kHelpPreferences, "the preferences of bitterness and color");
}

}  // namespace diduv
