// Malt maintenance: the maintenance list over the malt table, the malt details for one malt or
// sugar (see reference_maintenance.h).
#include <QCheckBox>
#include <QDialog>

#include "brewing/list_lines.h"
#include "controls/edit_fields.h"
#include "database/reference_store.h"
#include "reference/maintenance_list.h"
#include "reference/reference_maintenance.h"
#include "reference/reference_windows.h"
#include "shell/services.h"
#include "storage/text.h"
#include "ui_malt_details.h"

namespace diduv {

namespace {

// The malt details ("Malt/Sugar Details") showing *malt (empty fields and "Mash" checked for a new
// one); on OK *malt holds what was typed. False on Cancel.
bool MaltDetails(QWidget* parent, MaltEntry* malt) {
  QDialog dialog(parent);
  Ui::MaltDetailsDialog ui;
  ui.setupUi(&dialog);
  ui.name->setCapacity(kMaltNameCapacity);
  ui.gravity->setCapacity(5);
  ui.gravity->setRules(3, 0, 1.999, false);
  ui.lovibond->setCapacity(5);
  ui.lovibond->setRules(1, 0, 999.9, false);
  ui.mash->setChecked(true);
  if (malt->record != 0) {
    SetEditText(*ui.name, TrimRight(malt->name));
    SetEditText(*ui.gravity, StrReal(malt->gravity, 5, 3));
    SetEditText(*ui.lovibond, StrReal(malt->lovibond, 5, 1));
    ui.mash->setChecked(malt->mash);
  }
  if (!RunDetailsDialog(dialog, *ui.buttons, [&ui] { return NameGiven(*ui.name); })) return false;
  malt->name = EditText(*ui.name);
  malt->gravity = ui.gravity->value();
  malt->lovibond = ui.lovibond->value();
  malt->mash = ui.mash->isChecked();
  return true;
}

std::string LineOf(const MaltEntry& m) {
  return MaltListLine(m.name, m.gravity, m.lovibond, m.mash);
}

}  // namespace

void MaltMaintenance(ShellServices& shell) {
  ScopedHelpContext help_context(shell, kHelpMaltMaintenance);
  MaintenanceList list;
  list.title = QStringLiteral("Malt/Sugar Maintenance");
  list.list_name = QStringLiteral("Malts and sugars");
  // The header of the malt list, one word a column.
  list.columns = {QStringLiteral("Name"), QStringLiteral("OG"), QStringLiteral("Color(srm)"),
                  QStringLiteral("Mash")};
  list.tab_stops = {100, 125, 165};
  list.help = [&shell] { shell.ShowHelp(shell.HelpContext()); };
  for (const MaltEntry& malt : ListMalts()) list.lines.push_back(LineOf(malt));
  list.name_of = [](const std::string& line) { return TrimRight(TabField(line, 1)); };
  SetEntryActions<MaltEntry>(&list, {&MaltDetails, &FindMalt, &AddMalt, &UpdateMalt, &DeleteMalt,
                                     &LineOf, kMaltNameCapacity, "Malt Addition", "Malt Update"});
  RunMaintenanceList(shell.MainWidget(), list);
}

}  // namespace diduv
