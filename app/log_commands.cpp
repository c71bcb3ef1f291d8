// The brewing log's command servers (see log_commands.h).
#include "app/log_commands.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/main_window.h"
#include "log/ibu_preferences.h"
#include "log/log_selection.h"

namespace diduv {

// Opens the brewing log and the IBU preferences for the main window; Open Log passes recipe 0 when
// there is no document area, no active window, a minimised one, or one whose widget is not a
// ChildWindow.
void ServeOpenLog(ZivuMainWindow& window, int /*command*/) {
  int32_t recipe = 0;
  QMdiSubWindow* frame =
      window.documentArea() == nullptr ? nullptr : window.documentArea()->activeSubWindow();
  if (frame != nullptr && !frame->isMinimized()) {
    if (auto* child = dynamic_cast<ChildWindow*>(frame->widget())) recipe = child->RecipeNumber();
  }
  OpenLog(window, recipe);
}

void ServeIbuPreferences(ZivuMainWindow& window, int /*command*/) {
  RunIbuPreferences(window, &window);
}

}  // namespace diduv
