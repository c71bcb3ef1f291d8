// The two things the database layer asks of the screen, as seams the shell fills in: the status
// dialog shown while the recipe table is upgraded at start, and the hourglass cursor shown while a
// list is built. Both are the installed session's (database/session.h) and do nothing until the
// shell installs its own, which is what tests rely on.
#pragma once

#include <functional>
#include <string_view>

namespace diduv {

// The status dialog of a long operation that runs before the main window exists.
class StatusSeam {
 public:
  virtual ~StatusSeam() = default;
  // Creates the dialog with no parent and the Cancel button shown, sets its title and first line
  // and shows it with the hourglass cursor. False when the dialog could not be created.
  virtual bool Open(std::string_view title, std::string_view line) = 0;
  // Shows the arrow cursor and hides and destroys the dialog when Open made one. Called once
  // after every Open, whatever it returned.
  virtual void Close() = 0;
};

// The installed status dialog; a no-op one until SetStatusSeam.
StatusSeam& UpgradeStatus();
// Installs the dialog UpgradeRecipeFiles uses (null restores the no-op one) and returns the one
// before. The seam must outlive its use.
StatusSeam* SetStatusSeam(StatusSeam* seam);

// Shows the hourglass (true) or the arrow (false) through the installed handler.
void ShowBusyCursor(bool busy);
using BusyCursorHandler = std::function<void(bool busy)>;
// Installs the cursor handler (none: nothing is shown) and returns the one before.
BusyCursorHandler SetBusyCursorHandler(BusyCursorHandler handler);

}  // namespace diduv
