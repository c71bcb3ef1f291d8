// The IBU preferences dialog (see ibu_preferences.h).
#include "log/ibu_preferences.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/edit_fields.h"
#include "database/session.h"
#include "database/settings.h"
#include "log/log_windows.h"
#include "shell/dialog_buttons.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "storage/text.h"

namespace diduv {

// Edits the boil volume and its unit, which live in the session's settings. The controls are
// filled from the settings, OK validates them, and only then are both values written back. Cancel
// returns before either setter is called.
bool RunIbuPreferences(ShellServices& shell, QWidget* parent) {
  ScopedHelpContext help_context(shell, kHelpIbuPreferences);
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Hop IBU Preferences"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);

  auto* volume = new NumberEdit(&dialog);
  volume->setObjectName(QStringLiteral("volume"));
  volume->setCapacity(3);
  volume->setRules(0, 0, 999, true);
  volume->setToolTip(QStringLiteral(
      "Wort in the kettle during the boil, 0 to 999; 0 means the whole batch is boiled"));
  Settings& settings = shell.Session().settings;
  SetEditText(*volume, StrInt(settings.boil_volume(), 3));
  auto* unit = new QComboBox(&dialog);
  unit->setObjectName(QStringLiteral("unit"));
  unit->addItems({QStringLiteral("gallons"), QStringLiteral("liters")});
  // Any stored unit but 'l' shows as gallons; the item order here must match the index test after
  // OK.
  unit->setCurrentIndex(settings.boil_volume_unit() == 'l' ? 1 : 0);
  unit->setToolTip(QStringLiteral("The unit of the boil volume"));
  form->addRow(QStringLiteral("&Boil Volume"), volume);
  form->addRow(QStringLiteral("&Unit"), unit);

  layout->addWidget(OkCancelHelpButtons(dialog, &shell));
  volume->setFocus();
  volume->selectAll();

  if (RunModal(dialog) != QDialog::Accepted) return false;
  // OK closes the dialog only with a valid volume, so the value is 0 to 999 and the narrowing to
  // 16 bits loses nothing.
  settings.set_boil_volume(static_cast<uint16_t>(ValInt(EditText(*volume))));
  settings.set_boil_volume_unit(unit->currentIndex() == 1 ? 'l' : 'g');
  return true;
}

}  // namespace diduv
