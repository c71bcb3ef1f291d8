// The windows of the program as the main window knows them: the child maker of each child mode
// (recipe, recipe from a file, template, formulator, log window). The only place that names the
// concrete window classes besides the command servers of app/.
#pragma once

namespace diduv {

class ZivuMainWindow;

// Installs the child makers of every window on window.
void RegisterWindows(ZivuMainWindow& window);

}  // namespace diduv
