// The main window's servers of the BeerXML commands: 139 "Import &BeerXML file..." (Options) asks
// for a file and imports its recipes, 138 "To &BeerXML file..." (Options, Export) asks for a file
// name and writes the recipes of the recipe list to it; each tells the user what it did.
#pragma once

namespace diduv {

class ZivuMainWindow;

void ServeBeerXmlImport(ZivuMainWindow& window, int command);
void ServeBeerXmlExport(ZivuMainWindow& window, int command);

}  // namespace diduv
