// The main window's servers of the exchange commands (Options, Export and Import), set on their
// rows of the command table.
#pragma once

namespace diduv {

class ZivuMainWindow;

// Commands 110 (to ZXF file), 130 (to text file) and 111 (import ZXF file).
void ServeExchangeCommand(ZivuMainWindow& window, int command);

}  // namespace diduv
