// Style maintenance: the maintenance list over the style table, the style details for one style
// (see reference_maintenance.h).
#include <QDialog>

#include "base/msgbox.h"
#include "brewing/list_lines.h"
#include "controls/edit_fields.h"
#include "controls/field_rules.h"
#include "database/reference_store.h"
#include "reference/maintenance_list.h"
#include "reference/reference_maintenance.h"
#include "reference/reference_windows.h"
#include "shell/services.h"
#include "storage/text.h"
#include "ui_style_details.h"

namespace diduv {

namespace {

// Shows the styles as lines of text and edits one of them in a form of a name and four minimum and
// maximum pairs. StyleMaintenance fills the list and hands over the functions that find, add,
// update and delete a style; StyleDetails is called for Add and Edit. On OK the name is checked
// first, then the order of the ranges, and only an accepted form is copied into the entry.
// ReadRanges serves both the check and the final copy, so what was checked is what is saved.
StyleRanges RangesOf(const StyleEntry& s) {
  return StyleRanges{s.min_gravity, s.max_gravity, s.min_alcohol, s.max_alcohol,
                     s.min_ibu,     s.max_ibu,     s.min_srm,     s.max_srm};
}

std::string LineOf(const StyleEntry& s) { return StyleListLine(s.name, RangesOf(s)); }

// The values of the fields; IBUs are whole numbers.
void ReadRanges(const Ui::StyleDetailsDialog& ui, StyleEntry* s) {
  s->min_gravity = ui.min_gravity->value();
  s->max_gravity = ui.max_gravity->value();
  s->min_alcohol = ui.min_alcohol->value();
  s->max_alcohol = ui.max_alcohol->value();
  s->min_ibu = static_cast<int32_t>(ui.min_ibu->value());
  s->max_ibu = static_cast<int32_t>(ui.max_ibu->value());
  s->min_srm = ui.min_srm->value();
  s->max_srm = ui.max_srm->value();
}

// A range whose minimum is above its maximum describes no beer the style comparison could pass:
// it is refused, naming the pair, and its minimum gets the focus.
bool RangesInOrder(const Ui::StyleDetailsDialog& ui) {
  // A scratch entry, so the caller's style stays untouched while the form can still be refused or
  // cancelled.
  StyleEntry typed;
  ReadRanges(ui, &typed);
  const int reversed = FirstReversedRange(typed);
  if (reversed == 0) return true;
  struct Pair {
    const char* label;
    // The order must follow the numbering of FirstReversedRange, which counts pairs from 1 and
    // returns 0 when none is reversed. IBUs of 40 to 30 give 3, so pairs[2] names "Hop IBUs".
    NumberEdit* minimum;
  } const pairs[] = {{"Original Gravity", ui.min_gravity},
                     {"Alcohol Percent", ui.min_alcohol},
                     {"Hop IBUs", ui.min_ibu},
                     {"Color (srm)", ui.min_srm}};
  const Pair& pair = pairs[reversed - 1];
  MsgBox(std::string(pair.label) + ": Minimum is above Maximum", std::string(kDataErrorCaption),
         {MsgButtons::kOk, MsgIcon::kExclamation});
  pair.minimum->selectAll();
  pair.minimum->setFocus();
  return false;
}

// The style details ("AHA Style Details") showing *style (empty fields for a new one); on OK *style
// holds what was typed. False on Cancel.
bool StyleDetails(QWidget* parent, StyleEntry* style) {
  QDialog dialog(parent);
  Ui::StyleDetailsDialog ui;
  ui.setupUi(&dialog);
  ui.name->setCapacity(kStyleNameCapacity);
  for (NumberEdit* gravity : {ui.min_gravity, ui.max_gravity}) {
    // Five characters just hold the upper limit "1.999"; likewise four hold "99.9" for alcohol
    // below.
    gravity->setCapacity(5);
    gravity->setRules(3, 0, 1.999, false);
  }
  for (NumberEdit* alcohol : {ui.min_alcohol, ui.max_alcohol}) {
    alcohol->setCapacity(4);
    alcohol->setRules(1, 0, 99.9, false);
  }
  for (NumberEdit* ibu : {ui.min_ibu, ui.max_ibu}) {
    ibu->setCapacity(5);
    ibu->setRules(0, 0, 100, false);
  }
  for (NumberEdit* srm : {ui.min_srm, ui.max_srm}) {
    srm->setCapacity(5);
    srm->setRules(1, 0, 999.0, false);
  }
  // Record 0 marks a new style, whose fields stay empty.
  if (style->record != 0) {
    const StyleEntry& s = *style;
    // Without the trim, a name padded with blanks could fill the field and leave no room to type.
    SetEditText(*ui.name, TrimRight(s.name));
    SetEditText(*ui.min_gravity, StrReal(s.min_gravity, 5, 3));
    SetEditText(*ui.max_gravity, StrReal(s.max_gravity, 5, 3));
    SetEditText(*ui.min_alcohol, StrReal(s.min_alcohol, 4, 1));
    SetEditText(*ui.max_alcohol, StrReal(s.max_alcohol, 4, 1));
    SetEditText(*ui.min_ibu, StrInt(s.min_ibu, 3));
    SetEditText(*ui.max_ibu, StrInt(s.max_ibu, 3));
    SetEditText(*ui.min_srm, StrReal(s.min_srm, 5, 1));
    SetEditText(*ui.max_srm, StrReal(s.max_srm, 5, 1));
  }
  // The name comes first and stops the check when missing, so one press of OK shows at most one of
  // the two messages.
  const auto check = [&ui] { return NameGiven(*ui.name) && RangesInOrder(ui); };
  if (!RunDetailsDialog(dialog, *ui.buttons, check)) return false;
  // The record number is left alone, so the entry still points at the style it was read from.
  style->name = EditText(*ui.name);
  ReadRanges(ui, style);
  return true;
}

}  // namespace

void StyleMaintenance(ShellServices& shell) {
  // Lives until the function returns, so the context holds for as long as the list is open.
  ScopedHelpContext help_context(shell, kHelpStyleMaintenance);
  MaintenanceList list;
  list.title = QStringLiteral("Recipe Style Maintenance");
  list.list_name = QStringLiteral("AHA styles");
  list.columns = {QStringLiteral("Style"), QStringLiteral("Gravity"), QStringLiteral("Alcohol"),
                  QStringLiteral("IBUs"), QStringLiteral("Color (srm)")};
  list.tab_stops = {100, 125, 145, 155};
  list.help = [&shell] { shell.ShowHelp(shell.HelpContext()); };
  for (const StyleEntry& style : ListStyles()) list.lines.push_back(LineOf(style));
  // Takes the name from the first tab field, so StyleListLine has to keep the name in front.
  list.name_of = [](const std::string& line) { return TrimRight(TabField(line, 1)); };
  // The functions are matched by position, so their order counts.
  SetEntryActions<StyleEntry>(
      &list, {&StyleDetails, &FindStyle, &AddStyle, &UpdateStyle, &DeleteStyle, &LineOf,
              kStyleNameCapacity, "AHA Style Addition", "AHA Style Update"});
  RunMaintenanceList(shell.MainWidget(), list);
}

}  // namespace diduv
