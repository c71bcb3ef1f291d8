// The hop IBU preferences ("Hop IBU Preferences"): the boil volume the hop IBU calculation corrects
// the gravity with, in gallons or liters, kept in the settings file.
#pragma once

class QWidget;

namespace diduv {

class ShellServices;

// Shows the preferences with the boil volume and its unit under their help context (the previous
// context restored after it). On OK the settings take the dialog's volume (0 to 999, required)
// and unit; on Cancel nothing changes. True on OK.
bool RunIbuPreferences(ShellServices& shell, QWidget* parent);

}  // namespace diduv
