// Hop maintenance: the maintenance list over HopNameList, the hop details for one hop (see
// reference_maintenance.h).
#include <QDialog>

#include "controls/edit_fields.h"
#include "database/lists.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "reference/maintenance_list.h"
#include "reference/reference_maintenance.h"
#include "shell/services.h"
#include "storage/text.h"
#include "ui_hop_details.h"

namespace diduv {

namespace {

// Hops have one caption for both Add and Edit.
constexpr char kHopExists[] = "Hop Addition";

// The hop details ("Hop Details") showing *hop (empty fields for a new one); on OK *hop holds what
// was typed. False on Cancel.
bool HopDetails(QWidget* parent, HopEntry* hop) {
  QDialog dialog(parent);
  Ui::HopDetailsDialog ui;
  ui.setupUi(&dialog);
  ui.name->setCapacity(kHopNameCapacity);
  ui.aau->setCapacity(4);
  ui.aau->setRules(1, 0, 99.9, false);
  if (hop->record != 0) {
    // The name as the table holds it, trailing blanks included.
    SetEditText(*ui.name, hop->name);
    SetEditText(*ui.aau, StrReal(hop->alpha, 4, 1));
  }
  if (!RunDetailsDialog(dialog, *ui.buttons, [&ui] { return NameGiven(*ui.name); })) return false;
  hop->name = EditText(*ui.name);
  hop->alpha = ui.aau->value();
  return true;
}

// The hop list shows the names without their trailing blanks, as HopNameList holds them.
std::string LineOf(const HopEntry& hop) { return TrimTrailing(hop.name); }

}  // namespace

void HopMaintenance(ShellServices& shell) {
  MaintenanceList list;
  list.title = QStringLiteral("Hop Maintenance");
  list.list_name = QStringLiteral("Hops");
  list.lines = shell.Session().hop_name_list.items();
  list.name_of = [](const std::string& line) { return line.substr(0, kHopNameCapacity); };
  SetEntryActions<HopEntry>(
      &list, {&HopDetails, &FindReferenceHop, &AddReferenceHop, &UpdateReferenceHop,
              &DeleteReferenceHop, &LineOf, kHopNameCapacity, kHopExists, kHopExists});
  const std::vector<std::string> names = RunMaintenanceList(shell.MainWidget(), list);
  shell.Session().hop_name_list.Clear();
  shell.Session().hop_name_list.AddAll(names);
}

}  // namespace diduv
