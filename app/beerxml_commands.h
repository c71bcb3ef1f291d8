// The main window's servers of the BeerXML commands: Options, "Import &BeerXML file..." asks for a
// file and imports its recipes (the summary in a box, its first 20 names); Options, Export, "To
// &BeerXML file..." asks for a file name and writes the recipes of the recipe list to it; each
// tells the user what it did.
#pragma once

namespace diduv {

class ZivuMainWindow;

void ServeBeerXmlImport(ZivuMainWindow& window, int command);
void ServeBeerXmlExport(ZivuMainWindow& window, int command);

}  // namespace diduv
