// The Preferences dialog ("Preferences", beside the hop IBU preferences in the Options menu): how
// the bitterness and colour figures are worked out and shown. Bitterness by the utilization
// table (the program's own), Tinseth or Rager; colour by the colour sum (the program's own),
// Morey or Daniels; colours in SRM or EBC. The choice is kept in the preferences file DIDUV.INI
// of the data directory (database/preferences.h), so a backup carries it; the settings file
// keeps its layout.
#pragma once

class QWidget;

namespace diduv {

class ShellServices;

// Shows the dialog with the session's methods chosen, under its help context (the previous
// context restored after it). On OK the choice is saved (a file that cannot be written is told
// in a message box; the choice holds for this run all the same) and every open window that shows
// figures works them out again by it; on Cancel nothing changes. True on OK.
bool RunPreferences(ShellServices& shell, QWidget* parent);

}  // namespace diduv
