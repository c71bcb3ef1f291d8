// The BeerXML commands of the Options menu: "Import BeerXML file..." asks for a file and imports
// its recipes (the summary in a box, its first 20 names); Export "To BeerXML file..." asks for a
// file name and writes the recipes of the recipe list to it; each tells the user what it did.
#pragma once

namespace diduv {

class ShellServices;

void ImportBeerXmlRecipes(ShellServices& shell);
void ExportRecipesToBeerXml(ShellServices& shell);

}  // namespace diduv
