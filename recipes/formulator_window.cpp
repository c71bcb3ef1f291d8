// FormulatorWindow (see formulator_window.h).
#include "recipes/formulator_window.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include "base/msgbox.h"
#include "brewing/figure_methods.h"
#include "brewing/list_lines.h"
#include "controls/edit_fields.h"
#include "controls/field_rules.h"
#include "controls/program_text.h"
#include "database/formulation_store.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "database/settings.h"
#include "recipes/formulator_dialogs.h"
#include "recipes/print_options_dialog.h"
#include "recipes/recipe_windows.h"
#include "recipes/style_comparison.h"
#include "reports/formulator_report.h"
#include "shell/accessible_names.h"
#include "shell/command_ids.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "storage/text.h"
#include "ui_formulator_window.h"

namespace diduv {

namespace {

// Runs the window in which a recipe is put together from malts and hops while its figures are
// worked out. The ingredient lines, notes, figures and recipe id live in model_; name, style,
// method, volume, unit and efficiency live in the form's controls until formulation() joins the
// two. Changes to an ingredient go into model_ first, then a recalculation redraws the lists from
// it and shows new figures. Saving, printing and the text file all start from formulation().
// OpenedFormulation gives the same result for a stored recipe without a window.
constexpr char kFormulatorCaption[] = "Recipe Formulator";
// Shown in the title as long as the recipe id is 0, that is, until the first save.
constexpr char kUntitled[] = "(Untitled)";
constexpr PrintOptionTips kPrintTips = {
    "The malts, the hops and the notes",
    "Style, method, gravity, alcohol, volume, color and bitterness",
    "The brewing log entries of a saved recipe"};
// The malt list keeps the list box's default tab stops (every 32 dialog units); the hop list has
// its own at 25, 40 and 100, and one more for the boil time.
const QList<int> kMaltStops = {32, 64};
const QList<int> kHopStops = {25, 40, 100, 130};

// The order counts: a new recipe takes the first unit. OpenedFormulation matches against this same
// list, so it and the window agree.
const std::vector<std::string> kVolumeUnits = {"gallons", "imp gal", "liters"};

// Handed to RecalculateMalts as its lookup and used by showMalts to mark lines, so a line is muted
// exactly when this finds no malt. An empty result is a normal answer, not an error.
std::optional<MaltInfo> TableMalt(const std::string& key) {
  const std::optional<MaltEntry> malt = FindMalt(key);
  if (!malt) return std::nullopt;
  return MaltInfo{malt->gravity, malt->lovibond, malt->mash};
}

std::string ComboText(const QComboBox& box) { return QStringToCp437(box.currentText()); }

// Selects the first entry of box that begins with text (letter case ignored); an entry that is
// not in the list is added, so a stored value is never lost by a save.
void SelectBeginningWith(QComboBox* box, const std::string& text) {
  // Compared in code page 437, the form the stored text is in.
  std::vector<std::string> entries;
  for (int i = 0; i < box->count(); ++i) entries.push_back(QStringToCp437(box->itemText(i)));
  int at = FirstLineBeginningWith(entries, text);
  // An empty text is not added as an entry; if it matches none, the box is left with nothing
  // selected.
  if (at < 0 && !text.empty()) {
    box->addItem(Cp437ToQString(text));
    at = box->count() - 1;
  }
  box->setCurrentIndex(at);
}

}  // namespace

// Fills the style box and also serves OpenedFormulation, so a stored style finds the same full
// line in both.
std::vector<std::string> FormulatorStyleLines() {
  std::vector<std::string> styles;
  for (const StyleEntry& s : ReferenceStyles()) {
    styles.push_back(StyleListLine(
        s.name, StyleRanges{s.min_gravity, s.max_gravity, s.min_alcohol, s.max_alcohol, s.min_ibu,
                            s.max_ibu, s.min_srm, s.max_srm}));
  }
  return styles;
}

// Does what showStored and a recalculation do, but without controls. A stored text that begins an
// entry becomes the whole entry, as "imp" becomes "imp gal"; one that fits none is kept.
Formulation OpenedFormulation(const RecipeData& recipe, const DatabaseSession& session) {
  const auto beginning_with = [](const std::vector<std::string>& entries, const std::string& text) {
    const int at = FirstLineBeginningWith(entries, text);
    return at >= 0 ? entries[static_cast<size_t>(at)] : text;
  };
  Formulation f = FormulationOf(recipe);
  f.style_line = beginning_with(FormulatorStyleLines(), f.style_line);
  f.unit = beginning_with(kVolumeUnits, f.unit);
  f.method = beginning_with(session.method_list.items(), f.method);
  f.volume = NormalizeFieldNumber(f.volume);
  f.efficiency = NormalizeFieldNumber(f.efficiency);
  f.methods = session.figure_methods;
  // Comes last, because it reads the completed unit and the normalized volume and efficiency from
  // f.
  RecalculateMalts(InputsOf(f), TableMalt, session.settings.ibu_preferences(), f.methods,
                   &f.figures);
  return f;
}

// Id 0 asks for a new recipe. For any other id the recipe must exist, or no window is made and the
// caller gets null. The window deletes itself when closed.
FormulatorWindow* FormulatorWindow::Open(ShellServices& shell, int32_t recipe_id) {
  if (recipe_id != 0 && !RecipeExists(recipe_id)) return nullptr;
  return new FormulatorWindow(shell, recipe_id);
}

FormulatorWindow::FormulatorWindow(ShellServices& shell, int32_t recipe_id, QWidget* parent)
    : tDialogWindow(shell, parent), shell_(shell), ui_(std::make_unique<Ui::FormulatorWindow>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->setupUi(form());
  FinishForm();
  setScrollable(true);
  setWindowIcon(QIcon(QStringLiteral(":/icons/102.png")));
  // Has to come before the recipe is shown, since showStored and showNew select entries in lists
  // that are filled here.
  setUpControls();
  RecipeData stored;
  // A recipe that cannot be loaded leads to the form for a new one.
  if (recipe_id != 0 && LoadRecipe(recipe_id, &stored)) {
    showStored(FormulationOf(stored));
  } else {
    showNew();
  }
}

// Defined here because the unique_ptr needs the complete Ui::FormulatorWindow to delete it, and
// its header is included in this file.
FormulatorWindow::~FormulatorWindow() = default;

void FormulatorWindow::setUpControls() {
  ui_->volume->setRules(1, 1.0, 99.0, true);
  // Four characters hold the largest volume, 99.0, as the three of the efficiency hold 100.
  ui_->volume->setCapacity(4);
  ui_->efficiency->setRules(0, 1, 100, true);
  ui_->efficiency->setCapacity(3);

  ui_->style->setLines(FormulatorStyleLines());
  // After setLines, because follow repaints the header and a later change of the stops would not.
  ui_->styleHeader->follow(ui_->style);
  for (const std::string& unit : kVolumeUnits) ui_->unit->addItem(Cp437ToQString(unit));
  NameControl(ui_->unit, QStringLiteral("Recipe volume unit"));
  for (const std::string& method : shell_.Session().method_list) {
    ui_->method->addItem(Cp437ToQString(method));
  }

  connect(ui_->maltPick, &QPushButton::clicked, this, &FormulatorWindow::pickMalts);
  connect(ui_->maltUnpick, &QPushButton::clicked, this, [this] { unpick(Ingredient::kMalt); });
  connect(ui_->maltPlus, &QPushButton::clicked, this,
          [this] { step(Ingredient::kMalt, kQuantityStep); });
  connect(ui_->maltMinus, &QPushButton::clicked, this,
          [this] { step(Ingredient::kMalt, -kQuantityStep); });
  connect(ui_->maltEdit, &QPushButton::clicked, this, &FormulatorWindow::editMalt);
  connect(ui_->hopPick, &QPushButton::clicked, this, &FormulatorWindow::pickHops);
  connect(ui_->hopUnpick, &QPushButton::clicked, this, [this] { unpick(Ingredient::kHop); });
  connect(ui_->hopPlus, &QPushButton::clicked, this,
          [this] { step(Ingredient::kHop, kQuantityStep); });
  connect(ui_->hopMinus, &QPushButton::clicked, this,
          [this] { step(Ingredient::kHop, -kQuantityStep); });
  connect(ui_->hopEdit, &QPushButton::clicked, this, &FormulatorWindow::editHop);
  connect(ui_->notes, &QPushButton::clicked, this, &FormulatorWindow::editNotes);

  SetCommandHandler(kCmSave, [this] { save(); });
  SetCommandHandler(kCmSaveToFile, [this] { saveToFile(); });
  SetCommandHandler(kCmDelete, [this] { deleteRecipe(); });
  SetCommandHandler(kCmPrint, [this] { print(); });

  // Keeps the model's row in step with the list; unpick, step and edit act on the model's row, not
  // on the list. Code that refills a list has to block this signal.
  connect(ui_->malts, &QListWidget::currentRowChanged, this,
          [this](int row) { model_.malts.selected = row; });
  connect(ui_->hops, &QListWidget::currentRowChanged, this,
          [this](int row) { model_.hops.selected = row; });
  connect(ui_->malts, &QListWidget::itemDoubleClicked, this, [this] { editMalt(); });
  connect(ui_->hops, &QListWidget::itemDoubleClicked, this, [this] { editHop(); });
  // Recalculates when the field is left or Enter is pressed, not at each key, so a half-typed
  // number is not worked with.
  connect(ui_->volume, &QLineEdit::editingFinished, this, [this] { recalculateMalts(); });
  connect(ui_->efficiency, &QLineEdit::editingFinished, this, [this] { recalculateMalts(); });
  // Connected after the units were added above; adding the first one changes the current index and
  // would recalculate with no recipe shown yet.
  connect(ui_->unit, &QComboBox::currentIndexChanged, this, [this] { recalculateMalts(); });
}

void FormulatorWindow::showNew() {
  model_ = Formulation{};
  // With no styles in the table, -1 leaves the box without a selection.
  ui_->style->setCurrentIndex(ui_->style->count() > 0 ? 0 : -1);
  SetEditText(*ui_->volume, model_.volume);
  SetEditText(*ui_->efficiency, model_.efficiency);
  ui_->unit->setCurrentIndex(0);
  // Prefers the second method: with two or more entries the index is 1, with one it is 0, and with
  // none it is -1.
  ui_->method->setCurrentIndex(ui_->method->count() > 1 ? 1 : ui_->method->count() - 1);
  setCaption();
  recalculateMalts();
}

void FormulatorWindow::showStored(const Formulation& stored) {
  model_ = stored;
  SetEditText(*ui_->name, model_.name);
  // The stored category, unit and method select the first entry of their lists that begins with
  // them; one the lists no longer hold is shown as it was stored.
  SelectBeginningWith(ui_->style, model_.style_line);
  SetEditText(*ui_->volume, model_.volume);
  SetEditText(*ui_->efficiency, model_.efficiency);
  {
    // Selecting the unit would set off a recalculation while the form is half filled; the one at
    // the end covers it.
    const QSignalBlocker quiet(ui_->unit);
    SelectBeginningWith(ui_->unit, model_.unit);
  }
  SelectBeginningWith(ui_->method, model_.method);
  setCaption();
  recalculateMalts();
}

// Starts from a copy of model_ to carry over id, ingredients, notes and figures, then lets the
// controls override the rest. Although const, it normalizes the two number fields on the form as a
// side effect.
Formulation FormulatorWindow::formulation() const {
  Formulation f = model_;
  f.name = EditText(*ui_->name);
  f.style_line = ComboText(*ui_->style);
  f.method = ComboText(*ui_->method);
  f.volume = NumberText(*ui_->volume);
  f.unit = ComboText(*ui_->unit);
  f.efficiency = NumberText(*ui_->efficiency);
  return f;
}

void FormulatorWindow::setCaption() {
  // Takes the name from model_, not from the field, so a newly typed name reaches the title only
  // once it has been saved.
  const std::string name = model_.recipe_id == 0 ? std::string(kUntitled) : TrimRight(model_.name);
  setWindowTitle(QString::fromLatin1(kFormulatorCaption).left(40) + QStringLiteral(" - ") +
                 Cp437ToQString(name.substr(0, 37)));
}

void FormulatorWindow::showMalts() {
  // Refilling the list moves its current row; without the block the handler would overwrite
  // model_.malts.selected before it is restored below.
  const QSignalBlocker quiet(ui_->malts);
  ShowTabbedLines(ui_->malts, model_.malts.lines, kMaltStops);
  // A malt the malt table no longer holds adds its weight only; the line says why.
  for (int row = 0; row < ui_->malts->count(); ++row) {
    // Rows and model lines share their index, as the list was just filled from these lines.
    const std::string& line = model_.malts.lines[static_cast<size_t>(row)];
    if (!TableMalt(MaltLineKey(line))) {
      MuteLine(ui_->malts->item(row), QString::fromLatin1(kMaltNotInTableTip));
    }
  }
  ui_->malts->setCurrentRow(model_.malts.selected);
}

void FormulatorWindow::showHops() {
  // Blocked for the same reason as in showMalts: the refill would otherwise change the selected
  // hop in the model.
  const QSignalBlocker quiet(ui_->hops);
  ShowTabbedLines(ui_->hops, model_.hops.lines, kHopStops);
  ui_->hops->setCurrentRow(model_.hops.selected);
}

void FormulatorWindow::showFigures() {
  ui_->totalMalt->setText(Cp437ToQString(model_.figures.total_malt));
  ui_->color->setText(Cp437ToQString(model_.figures.color));
  ui_->origGrav->setText(Cp437ToQString(model_.figures.orig_grav));
  ui_->hopIbus->setText(Cp437ToQString(model_.figures.hop_ibus));
  // The labels name the methods of the figures when they are not the program's own.
  const FigureMethods& methods = model_.methods;
  ui_->colorLabel->setText(QString::fromStdString(ColorLabel("Color", methods)));
  ui_->ibuLabel->setText(QString::fromStdString(IbuLabel("Hop IBUs", methods.ibu)));
  ui_->color->setToolTip(
      QStringLiteral("Color of the beer %1, from the Lovibond of each malt")
          .arg(methods.color == ColorMethod::kSum && methods.scale == ColorScale::kSrm
                   ? QStringLiteral("in SRM")
                   : QStringLiteral("(%1)").arg(QString::fromStdString(ColorWords(methods)))));
  ui_->hopIbus->setToolTip(
      methods.ibu == IbuMethod::kTable
          ? QStringLiteral(
                "Bitterness in IBU, estimated with the utilization table of the hop IBU calculator")
          : QStringLiteral("Bitterness in IBU, estimated by %1's formula")
                .arg(QString::fromStdString(std::string(IbuMethodTitle(methods.ibu)))));
}

// Redraws the hops as well as the malts, so it also serves for changes to the whole form, such as
// volume, unit or a newly shown recipe.
void FormulatorWindow::recalculateMalts() {
  showMalts();
  showHops();
  // Read from the session at each recalculation, so a changed choice of methods takes effect in an
  // open window the next time something is worked out.
  model_.methods = shell_.Session().figure_methods;
  RecalculateMalts(InputsOf(formulation()), TableMalt, shell_.Session().settings.ibu_preferences(),
                   model_.methods, &model_.figures);
  showFigures();
}

// The shorter way for a change to the hops alone: the malt list is not rebuilt and its malts are
// not looked up again.
void FormulatorWindow::recalculateHops() {
  showHops();
  model_.methods = shell_.Session().figure_methods;
  RecalculateHops(InputsOf(formulation()), shell_.Session().settings.ibu_preferences(),
                  model_.methods, &model_.figures);
  showFigures();
}

namespace {

// The malt table's lines as the malt selection lists them.
std::vector<std::string> MaltLines() {
  std::vector<std::string> lines;
  for (const MaltEntry& malt : ListMalts()) {
    lines.push_back(MaltListLine(malt.name, malt.gravity, malt.lovibond, malt.mash));
  }
  return lines;
}

}  // namespace

bool FormulatorWindow::linesToPick(const EmptyPick& empty,
                                   const std::function<std::vector<std::string>()>& lines_of,
                                   std::vector<std::string>* lines) {
  *lines = lines_of();
  if (!lines->empty()) return true;
  // A first start has no hops: they are added in their maintenance, which the brewer may open
  // from here; the selection follows once it holds some.
  const std::string maintenance = empty.maintenance;
  if (MsgBox("There are no " + std::string(empty.what) + " to pick yet.\n\nYou add them in " +
                 "Options, " + maintenance + ". Open " + maintenance + " now?",
             empty.caption, {MsgButtons::kYesNo, MsgIcon::kQuestion}) != MsgAnswer::kYes) {
    return false;
  }
  // The list is read a second time after the command, which is why the caller passes a function
  // and not the lines. If it is still empty, the result is false and no selection opens.
  shell_.RunCommand(empty.command);
  *lines = lines_of();
  return !lines->empty();
}

void FormulatorWindow::pickMalts() {
  std::vector<std::string> lines;
  if (!linesToPick({"malts", "Pick Malts", "Malt Maintenance", kCmMaltMaintenance}, MaltLines,
                   &lines)) {
    return;
  }
  const auto picked = PickLines(shell_.MainWidget(), MaltSelectionSpec(), lines);
  // Only Cancel ends here; confirming with nothing selected goes on with an empty pick.
  if (!picked) return;
  // The lines come back exactly as MaltLines made them, so PickMalts gets the table's own text and
  // not what the list displays.
  PickMalts(*picked, &model_.malts);
  recalculateMalts();
}

void FormulatorWindow::pickHops() {
  std::vector<std::string> lines;
  if (!linesToPick({"hops", "Pick Hops", "Hop Maintenance", kCmHopMaintenance}, ReferenceHopLines,
                   &lines)) {
    return;
  }
  const auto picked = PickLines(shell_.MainWidget(), HopSelectionSpec(), lines);
  if (!picked) return;
  PickHops(*picked, &model_.hops);
  // Hops alone have changed, so the malts need no new lookup.
  recalculateHops();
}

// Acts on the row the model has as selected. The model is changed first, because the recalculation
// redraws the list and its current row from it.
void FormulatorWindow::unpick(Ingredient kind) {
  if (kind == Ingredient::kMalt) {
    UnpickLine(&model_.malts);
    recalculateMalts();
  } else {
    UnpickLine(&model_.hops);
    recalculateHops();
  }
}

// The sign of step tells plus from minus; both buttons of a list come through here.
void FormulatorWindow::step(Ingredient kind, double step) {
  if (kind == Ingredient::kMalt) {
    StepQuantity(kind, step, &model_.malts);
    recalculateMalts();
  } else {
    StepQuantity(kind, step, &model_.hops);
    recalculateHops();
  }
}

void FormulatorWindow::editMalt() {
  const int row = model_.malts.selected;
  // Reached from the button as well as by a double click, so there may be no selected line, or no
  // lines at all.
  if (row < 0 || row >= static_cast<int>(model_.malts.lines.size())) return;
  // Refers into the vector while the dialog is open, so no malt line may be added or removed until
  // the new text is assigned.
  std::string& line = model_.malts.lines[static_cast<size_t>(row)];
  MaltDetails details = MaltDetailsOf(line);
  if (!EditMaltDetails(shell_.MainWidget(), &details)) return;
  line = MaltLineOf(details);
  recalculateMalts();
}

void FormulatorWindow::editHop() {
  const int row = model_.hops.selected;
  if (row < 0 || row >= static_cast<int>(model_.hops.lines.size())) return;
  HopDetails details = HopDetailsOf(model_.hops.lines[static_cast<size_t>(row)]);
  if (!EditHopDetails(shell_.MainWidget(), &details)) return;
  // The alpha acid typed here becomes the hop list's value for all later uses; an emptied field
  // leaves the reference hop as it was.
  if (!TrimRight(details.alpha).empty()) {
    // Happens as soon as the details are confirmed, not when the recipe is saved; closing the
    // window without saving does not take it back.
    SetReferenceHopAlpha(TrimRight(details.name), ValReal(details.alpha));
  }
  model_.hops.lines[static_cast<size_t>(row)] = HopLineOf(details);
  recalculateHops();
}

void FormulatorWindow::editNotes() {
  // A recipe may come without notes; the dialog needs a text to start from, so an empty one is
  // made.
  if (!model_.notes) model_.notes.emplace();
  // The dialog edits a copy, which reaches the model only on OK. It is stored with the recipe at
  // the next save.
  std::string notes = *model_.notes;
  if (EditFormulatorNotes(shell_.MainWidget(), shell_.EditTargets(), &notes)) {
    model_.notes = std::move(notes);
  }
}

void FormulatorWindow::save() {
  Formulation f = formulation();
  // Both checks come before anything is written, and either can stop the save with the form left
  // as it is.
  if (!ConfirmStyleComparison(shell_.MainWidget(), ui_->name, f)) return;
  if (!FieldsMayClose(form())) return;
  RecipeData recipe = FormulationRecipe(f);
  const StoreOutcome outcome = StoreFormulation(&recipe);
  if (outcome.status != StoreOutcome::Status::kStored) {
    // A refused write has been reported by the engine; the other refusals are told here.
    if (outcome.status != StoreOutcome::Status::kFailed) {
      MsgBox(outcome.message, "Save Recipe", {MsgButtons::kOk, MsgIcon::kExclamation});
    }
    return;
  }
  // With the id taken over, Delete and the next save work on this recipe instead of treating it as
  // new. Name and id are enough: the other fields are read from the form each time.
  model_.recipe_id = outcome.id;
  model_.name = f.name;
  setCaption();
}

// Saves without closing; save has no step that ends the window.
void FormulatorWindow::okPressed() { save(); }

void FormulatorWindow::cancelPressed() { closeWithoutSaving(); }

// The flag lets CanClose agree without checking the fields, so a wrong entry cannot hold up Cancel
// or the close after a deletion. It is cleared afterwards, so that a window that stays open is
// checked again at its next close.
void FormulatorWindow::closeWithoutSaving() {
  close_unchecked_ = true;
  closeWindow();
  close_unchecked_ = false;
}

// The flag is tested first, so that FieldsMayClose is not even called when leaving without saving.
bool FormulatorWindow::CanClose() { return close_unchecked_ || FieldsMayClose(form()); }

void FormulatorWindow::deleteRecipe() {
  if (MsgBox("Delete Recipe?", "Recipe Deletion", {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) !=
      MsgAnswer::kYes) {
    return;
  }
  // A recipe that was not saved yet has nothing to delete. In that case, and when the deletion
  // fails, the window stays open with its contents.
  if (model_.recipe_id == 0 || !DeleteStoredRecipe(model_.recipe_id)) return;
  closeWithoutSaving();
}

void FormulatorWindow::saveToFile() {
  FileRequest request;
  request.parent = shell_.MainWidget();
  request.caption = QStringLiteral("Save to File");
  request.filter = QStringLiteral("Text files (*.txt);;All files (*)");
  request.save = true;
  const QString path = ChooseFile(request);
  // An empty path means that no file was chosen.
  if (path.isEmpty()) return;
  // A file for people: UTF-8, each line ended by CR LF.
  QByteArray bytes;
  // Uses the form as it stands, so the recipe need not be saved first, and writing the file does
  // not save it.
  for (const std::string& line : FormulationFileLines(formulation())) {
    bytes += Cp437ToQString(line).toUtf8();
    bytes += "\r\n";
  }
  QFile file(path);
  // A short write counts as a failure. The flush is part of the test because QFile buffers: a full
  // disk may show only when the bytes leave the buffer. The file is not opened in text mode, so
  // the line ends go out as built above.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    MsgBox("Could not write " + path.toStdString() + ": " + file.errorString().toStdString(),
           "Save to File", {MsgButtons::kOk, MsgIcon::kExclamation});
  }
}

void FormulatorWindow::print() {
  PrintOptions options;
  // Confirming with no part chosen prints nothing, just like Cancel.
  if (!AskPrintOptions(shell_.MainWidget(), kPrintTips, &options) || !options.any()) return;
  const Formulation f = formulation();
  // The callback holds f by reference, so it may run only while this call lasts. The report is
  // made from this one copy of the form.
  PrintFormulatorReport(shell_.Printer().DeviceName(), f, options,
                        [this, &f] { ShowPrintStatus(this, &print_status_, TrimRight(f.name)); });
  // The status window exists only if the callback was run, hence the test.
  if (print_status_ != nullptr) print_status_->HideStatusDialog();
}

// The commands belong to the active window, so they are switched off when this one loses that
// place, and the help topic goes back to the main window's.
void FormulatorWindow::windowActivated(bool active) {
  for (int command : {kCmSave, kCmSaveToFile, kCmPrint}) shell_.EnableCommand(command, active);
  shell_.SetHelpContext(active ? kHelpFormulator : kHelpMainWindow);
}

}  // namespace diduv
