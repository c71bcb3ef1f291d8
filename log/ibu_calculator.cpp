// The hop IBU calculator dialog (see ibu_calculator.h).
#include "log/ibu_calculator.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "brewing/units.h"
#include "controls/edit_fields.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/session.h"
#include "log/log_windows.h"
#include "shell/accessible_names.h"
#include "shell/dialog_buttons.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Adds up the bitterness of a log entry's hop rows and lets the user edit those rows in a dialog.
// RunHopIbuCalculator only moves texts between the HopRows and its controls; the figures come from
// CalculateIbu for edited rows and from PrefilledIbu for rows taken from a recipe. BatchVolume
// gives the US gallons that such a calculation needs. Inside the dialog, each row's RowControls is
// shared by the combo box handlers, which note how the name was entered, and by AlphaSelfFill,
// which acts on that note.
constexpr size_t kIbuTextLength = 5;
// The batch volume of an entry whose recipe is gone, in US gallons.
constexpr double kDefaultBatchVolume = 5.0;

// The controls of one row, with whether its name was chosen from the list (only a chosen name
// fills the alpha acid).
struct RowControls {
  NumberEdit* quantity = nullptr;
  QComboBox* unit = nullptr;
  QComboBox* name = nullptr;
  NumberEdit* alpha = nullptr;
  NumberEdit* minutes = nullptr;
  // Starts false, so a name already in the row when the dialog opens does not trigger the fill;
  // the user has to pick one from the list first.
  bool name_chosen = false;
};

// Fills an empty (or zero) alpha acid field from the reference hop when it receives the focus.
class AlphaSelfFill : public QObject {
 public:
  // The filter belongs to parent, but row is only borrowed and must live as long as the filter can
  // receive events.
  AlphaSelfFill(RowControls* row, QObject* parent) : QObject(parent), row_(row) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // All the conditions must hold, so an alpha acid above 0 is never overwritten. An empty field
    // is treated like 0 here.
    if (event->type() == QEvent::FocusIn && watched == row_->alpha && row_->name_chosen &&
        ValReal(EditText(*row_->alpha)) == 0) {
      const std::string alpha = ReferenceHopAlpha(QStringToCp437(row_->name->currentText()));
      // With no reference alpha for the name, the field stays as it is.
      if (!alpha.empty()) {
        SetEditText(*row_->alpha, alpha);
        // With the filled value selected, the user's first keystroke replaces it.
        row_->alpha->selectAll();
      }
    }
    // The event is passed on after the fill, so the field still does its own focus handling.
    return QObject::eventFilter(watched, event);
  }

 private:
  RowControls* row_;
};

}  // namespace

// Quantity and unit are read only when the recipe was found. For example, 20 liters x 0.2642 gives
// 5.284 US gallons.
double BatchVolume(const RecipeBatch& batch) {
  return batch.found ? VolumeToUsGallons(batch.quantity, batch.unit) : kDefaultBatchVolume;
}

std::string PrefilledIbu(const HopRows& rows, double volume, double gravity,
                         const IbuPreferences& preferences, IbuMethod method) {
  double sum = 0;
  for (const HopRow& row : rows) {
    if (row.empty()) continue;
    double amount = ValReal(row.quantity);
    // Every unit other than "oz" is taken as grams, an empty one included: 28 g x 0.0353 is about
    // 0.99 oz.
    if (row.unit != "oz") amount *= kGramsToOz;
    sum += HopIbu(volume, amount, ValReal(row.alpha), ValInt(row.minutes), gravity, preferences,
                  method);
  }
  return StrReal(sum, 5, 1);
}

IbuCalculation CalculateIbu(const HopRows& rows, double batch_volume,
                            const std::string& gravity_text, const IbuPreferences& preferences,
                            IbuMethod method, const SortedTextList& hop_names) {
  std::vector<IbuCalculatorRow> calculator_rows;
  // Empty rows are passed along too, because counted_rows is used below to index rows; leaving one
  // out here would shift the names against the figures.
  for (const HopRow& row : rows) {
    calculator_rows.push_back({row.quantity, row.unit, row.alpha, row.minutes});
  }
  const IbuCalculatorResult result =
      IbuCalculatorTotal(calculator_rows, batch_volume, gravity_text, preferences, method);
  IbuCalculation calculation;
  // The cut keeps the text within the five characters of the IBU field even when the total needs
  // more than the requested width.
  calculation.ibu_text = StrReal(result.total, 5, 1).substr(0, kIbuTextLength);
  for (size_t index : result.counted_rows) {
    const std::string name = TrimRight(rows[index].name);
    // Trailing blanks are gone before the comparison, so a name of blanks only counts as none, and
    // a padded name still matches its entry in hop_names.
    if (name.empty() || hop_names.Contains(name)) continue;
    bool listed = false;
    // A new hop used in two counted rows, say at 60 and at 15 minutes, is offered once.
    for (const std::string& n : calculation.new_names) listed = listed || n == name;
    if (!listed) calculation.new_names.push_back(name);
  }
  return calculation;
}

// Fills one grid line of controls per hop row, runs the dialog and copies the texts back on OK. It
// calculates nothing itself; the caller passes the changed rows on to CalculateIbu.
bool RunHopIbuCalculator(ShellServices& shell, QWidget* parent, HopRows* rows) {
  ScopedHelpContext help_context(shell, kHelpIbuCalculator);
  // Outlives the dialog, whose handlers refer to it.
  std::array<RowControls, kHopRowCount> controls;
  QDialog dialog(parent);
  // The title names the bitterness method when it is not the program's own table.
  dialog.setWindowTitle(
      QString::fromStdString(IbuLabel("Hop IBU Calculator", shell.Session().figure_methods.ibu)));
  auto* layout = new QVBoxLayout(&dialog);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  const char* headings[] = {"Qty ", "UOM", "Hop Name", "Hop AA%", "Minutes"};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(QString::fromLatin1(headings[c])), 0, c);

  QStringList hop_names;
  for (const std::string& name : shell.Session().hop_name_list) hop_names << Cp437ToQString(name);

  for (size_t r = 0; r < kHopRowCount; ++r) {
    RowControls& row = controls[r];
    const HopRow& data = (*rows)[r];
    const int line = static_cast<int>(r) + 1;

    row.quantity = new NumberEdit(&dialog);
    row.quantity->setCapacity(static_cast<int>(kHopQuantityLength));
    row.quantity->setRules(2, 0, 900.0, false);
    row.quantity->setToolTip(
        QStringLiteral("Amount of hops, 0 to 900; an empty amount leaves the row out"));
    SetEditText(*row.quantity, data.quantity);

    row.unit = new QComboBox(&dialog);
    row.unit->addItems({QStringLiteral("oz"), QStringLiteral("g")});
    // Any unit but "g" shows as ounces, so a row without a unit starts at "oz".
    row.unit->setCurrentIndex(data.unit == "g" ? 1 : 0);
    row.unit->setToolTip(QStringLiteral("Ounces or grams"));

    row.name = new QComboBox(&dialog);
    row.name->setEditable(true);
    // A typed name is not added to this box's list; CalculateIbu reports new names through
    // new_names instead.
    row.name->setInsertPolicy(QComboBox::NoInsert);
    row.name->addItems(hop_names);
    row.name->lineEdit()->setMaxLength(static_cast<int>(kHopNameLength));
    // Adding items to an empty box selects the first one, which would show a hop the row does not
    // have. The index is cleared before the text is set, since clearing it afterwards would wipe
    // the text.
    row.name->setCurrentIndex(-1);
    row.name->setEditText(Cp437ToQString(data.name));
    row.name->setMinimumContentsLength(static_cast<int>(kHopNameLength));
    row.name->setToolTip(
        QStringLiteral("Hop variety: choose one from the list or type a new name"));
    // The captured row refers to an element of controls, not to a loop local, so it stays valid
    // after this pass. Both signals come from user actions only: picking an item does not emit
    // textEdited, and setting the text above emits neither.
    QObject::connect(row.name, &QComboBox::activated, &dialog, [&row] { row.name_chosen = true; });
    QObject::connect(row.name->lineEdit(), &QLineEdit::textEdited, &dialog,
                     [&row] { row.name_chosen = false; });

    row.alpha = new NumberEdit(&dialog);
    row.alpha->setCapacity(static_cast<int>(kHopAlphaLength));
    row.alpha->setRules(1, 0, 99.9, false);
    row.alpha->setToolTip(QStringLiteral("Alpha acid in percent, 0 to 99.9"));
    SetEditText(*row.alpha, data.alpha);
    // Installed once row.alpha is set, as the filter compares the watched object with that
    // pointer.
    row.alpha->installEventFilter(new AlphaSelfFill(&row, &dialog));

    row.minutes = new NumberEdit(&dialog);
    row.minutes->setCapacity(static_cast<int>(kHopMinutesLength));
    row.minutes->setRules(0, 0, 99, false);
    row.minutes->setToolTip(QStringLiteral("Boil time in minutes, 0 to 99"));
    SetEditText(*row.minutes, data.minutes);

    // Named by column and row: "quantity1" ... "minutes6"; spoken as "Hop 1 quantity" ...
    QWidget* widgets[] = {row.quantity, row.unit, row.name, row.alpha, row.minutes};
    const char* columns[] = {"quantity", "unit", "name", "alpha", "minutes"};
    const char* spoken[] = {"quantity", "unit", "name", "alpha acid", "boil minutes"};
    for (int c = 0; c < 5; ++c) {
      widgets[c]->setObjectName(QString::fromLatin1(columns[c]) + QString::number(line));
      grid->addWidget(widgets[c], line, c);
      NameControl(widgets[c],
                  QStringLiteral("Hop %1 %2").arg(line).arg(QString::fromLatin1(spoken[c])));
    }
  }
  // Row by row, left to right.
  QWidget* previous = nullptr;
  for (RowControls& row : controls) {
    for (QWidget* w : {static_cast<QWidget*>(row.quantity), static_cast<QWidget*>(row.unit),
                       static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.alpha),
                       static_cast<QWidget*>(row.minutes)}) {
      if (previous != nullptr) QWidget::setTabOrder(previous, w);
      previous = w;
    }
  }

  layout->addWidget(OkCancelHelpButtons(dialog, &shell));
  controls[0].quantity->setFocus();

  // Cancel leaves before the first write, so *rows is either replaced as a whole or untouched.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  for (size_t r = 0; r < kHopRowCount; ++r) {
    const RowControls& row = controls[r];
    HopRow& data = (*rows)[r];
    data.quantity = EditText(*row.quantity);
    // Every row gets "oz" or "g" here, even one that came in without a unit.
    data.unit = QStringToCp437(row.unit->currentText());
    data.name = QStringToCp437(row.name->currentText()).substr(0, kHopNameLength);
    data.alpha = EditText(*row.alpha);
    data.minutes = EditText(*row.minutes);
  }
  return true;
}

}  // namespace diduv
