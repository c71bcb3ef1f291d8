// The exchange commands of the Options menu: Export "To ZXF file..." (110), Export "To text
// file..." (130) and "Import ZXF file..." (111). Each asks for the file through the file chooser,
// runs the export or import of interchange/ with the status window of the main window ("DIDUV
// Export" / "Exporting..." or "DIDUV Import" / "Importing..." and the recipe on the second line)
// and the wait cursor, and tells the user in a message box what went wrong, if anything.
// Cancel in the status window stops the run after the recipe at hand.
#pragma once

namespace diduv {

class ShellServices;

// Command 110: the recipes of the recipe list to a ZXF file, whose name must contain ".ZXF".
void ExportRecipesToZxf(ShellServices& shell);
// Command 130: the recipes of the recipe list to a text file.
void ExportRecipesToText(ShellServices& shell);
// Command 111: the recipes of a ZXF file added to the database.
void ImportZxfRecipes(ShellServices& shell);

}  // namespace diduv
