// The main window's servers of the exchange commands (see exchange_commands_app.h).
#include "app/exchange_commands_app.h"

#include "app/main_window.h"
#include "recipes/exchange_commands.h"
#include "shell/command_ids.h"

namespace diduv {

void ServeExchangeCommand(ZivuMainWindow& window, int command) {
  switch (command) {
    case kCmExportZxf:
      ExportRecipesToZxf(window);
      break;
    case kCmExportText:
      ExportRecipesToText(window);
      break;
    case kCmImportZxf:
      ImportZxfRecipes(window);
      break;
    default:
      break;
  }
}

}  // namespace diduv
