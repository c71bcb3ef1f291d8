// The exchange commands of the Options menu: Export "To ZXF file...", Export "To text file..."
// and "Import ZXF file...". Each asks for the file through the file chooser,
// runs the export or import of interchange/ with the status window of the main window ("DIDUV
// Export" / "Exporting..." or "DIDUV Import" / "Importing..." and the recipe on the second line)
// and the wait cursor, and tells the user in a message box what went wrong, if anything.
// Cancel in the status window stops the run after the recipe at hand.
#pragma once

namespace diduv {

class ShellServices;

// Export to a ZXF file: the recipes of the recipe list to a ZXF file, whose name must contain
// ".ZXF".
void ExportRecipesToZxf(ShellServices& shell);
// Export to a text file: the recipes of the recipe list to a text file.
void ExportRecipesToText(ShellServices& shell);
// Import ZXF file: the recipes of a ZXF file added to the database.
void ImportZxfRecipes(ShellServices& shell);

}  // namespace diduv
