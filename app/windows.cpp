// The child makers of the program's windows (see windows.h).
#include "app/windows.h"

#include "app/main_window.h"
#include "log/log_window.h"

namespace diduv {

void RegisterWindows(ZivuMainWindow& window) {
  // Each window adds its maker: window.SetChildMaker(kChild..., [](ShellServices& shell,
  // int32_t parameter1, int32_t parameter2) -> QWidget* { ... });
  window.SetChildMaker(kChildLog, [](ShellServices& shell, int32_t recipe, int32_t log) -> QWidget* {
    return new LogWindow(shell, log, recipe);
  });
}

}  // namespace diduv
