// The maintenance dialogs of the three reference lists, started from the Options menu: the hops
// with their usual alpha acid, the malts and sugars with their gravity, colour and whether they
// are mashed, and the beer styles with their ranges. Each shows its list with Add, Edit and
// Delete; Add and Edit open a details dialog whose fields check themselves on OK.
#pragma once

namespace diduv {

class ShellServices;

// Hop maintenance ("Hop Maintenance") over HopNameList. When it closes HopNameList holds the
// dialog's names, so the log window and the IBU calculator (and the settings file at the end) see
// them.
void HopMaintenance(ShellServices& shell);

// Malt maintenance ("Malt/Sugar Maintenance") over the malt table, under its help context.
void MaltMaintenance(ShellServices& shell);

// Style maintenance ("Recipe Style Maintenance") over the style table, under its help context.
void StyleMaintenance(ShellServices& shell);

}  // namespace diduv
