// RecipeWindow (see recipe_window.h).
#include "recipes/recipe_window.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cmath>

#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "controls/edit_fields.h"
#include "controls/program_text.h"
#include "database/lists.h"
#include "database/log_entries.h"
#include "database/recipe_store.h"
#include "database/session.h"
#include "database/settings.h"
#include "recipes/print_options_dialog.h"
#include "recipes/recipe_text.h"
#include "recipes/recipe_windows.h"
#include "reports/recipe_report.h"
#include "shell/accessible_names.h"
#include "shell/command_ids.h"
#include "shell/launcher.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "ui_recipe_details.h"

namespace diduv {

namespace {

// Shown as the caption while file_name_ is empty, that is until the text comes from a recipe or
// file or has been saved.
constexpr char kUntitled[] = "(Untitled)";
constexpr char kRecipeIcon[] = ":/icons/100.png";
constexpr PrintOptionTips kPrintTips = {
    "Print the text of the recipe as the window shows it",
    "Print category, method, gravities, alcohol, volume and aging",
    "Print every brewing log entry of the recipe with its notes"};
// The commands a recipe window serves while it is active.
constexpr int kWindowCommands[] = {kCmSave, kCmSaveToFile, kCmPrint,  kCmEditUndo,
                                   kCmFind, kCmFindNext,   kCmReplace};

// For message texts and the functions of recipe_text.h that take UTF-8. Strings bound for the
// tables go through QStringToCp437 instead.
std::string Utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Fills a combo box from code page 437 items and shows current. An editable box takes current even
// if it is not among the items, limited to capacity characters when typed. In a fixed one findText
// gives -1 for an unknown value, which leaves nothing selected, and capacity plays no part.
void FillCombo(QComboBox* combo, const std::vector<std::string>& items, const std::string& current,
               int capacity) {
  for (const std::string& item : items) combo->addItem(Cp437ToQString(item));
  if (combo->isEditable()) {
    combo->lineEdit()->setMaxLength(capacity);
    combo->setEditText(Cp437ToQString(current));
  } else {
    combo->setCurrentIndex(combo->findText(Cp437ToQString(current)));
  }
}

// The recipe details dialog: shows *details and, on OK with every field agreeing, puts the answers
// into *details. False on Cancel, *details unchanged.
bool AskRecipeDetails(ShellServices& shell, RecipeDetails* details) {
  QDialog dialog(shell.MainWidget());
  Ui::RecipeDetailsDialog ui;
  ui.setupUi(&dialog);
  ui.name->setCapacity(kDetailsNameCapacity);
  ui.sg->setCapacity(kDetailsGravityCapacity);
  ui.sg->setRules(3, 0, 1.999, false);
  ui.fg->setCapacity(kDetailsGravityCapacity);
  ui.fg->setRules(3, 0, 1.999, false);
  ui.volume->setCapacity(kDetailsVolumeCapacity);
  ui.volume->setRules(1, 0, 99.0, false);
  ui.age->setCapacity(kDetailsAgeCapacity);
  ui.age->setRules(0, 0, 99, false);
  SetEditText(*ui.name, details->name);
  SetEditText(*ui.sg, details->sg);
  SetEditText(*ui.fg, details->fg);
  SetEditText(*ui.volume, details->volume);
  SetEditText(*ui.age, details->age_weeks);
  const DatabaseSession& session = shell.Session();
  FillCombo(ui.method, session.method_list.items(), details->method, kDetailsMethodCapacity);
  FillCombo(ui.category, session.category_list.items(), details->category,
            kDetailsCategoryCapacity);
  FillCombo(ui.unit, UnitList(), details->unit, kDetailsUnitCapacity);
  NameControl(ui.unit, QStringLiteral("Volume unit"));
  // OK does not accept directly: FieldsMayClose has to agree first, otherwise the dialog stays
  // open with what was typed.
  QObject::connect(ui.ok, &QPushButton::clicked, &dialog, [&dialog] {
    if (FieldsMayClose(&dialog)) dialog.accept();
  });
  QObject::connect(ui.cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  ui.name->setFocus();
  ui.name->selectAll();
  // Nothing has been written to *details up to here, which is what keeps it unchanged on Cancel.
  if (RunModal(dialog) != QDialog::Accepted) return false;
  details->name = EditText(*ui.name);
  details->method = QStringToCp437(ui.method->currentText());
  details->category = QStringToCp437(ui.category->currentText());
  details->sg = EditText(*ui.sg);
  details->fg = EditText(*ui.fg);
  details->volume = EditText(*ui.volume);
  details->unit = QStringToCp437(ui.unit->currentText());
  details->age_weeks = EditText(*ui.age);
  return true;
}

}  // namespace

// Creates the window and fills it according to open_mode. The result is null when openFile() gives
// no text: the choice was cancelled, the file could not be read, or it was too large and went to
// the external editor. Loading a recipe does not fail this way; a missing one yields an empty
// window.
RecipeWindow* RecipeWindow::Open(ShellServices& shell, int open_mode, int32_t recipe_id) {
  // Read before the constructor runs, because the constructor already sets the help context of a
  // recipe window.
  const int32_t help_context = shell.HelpContext();
  auto* window = new RecipeWindow(shell, open_mode, recipe_id);
  if (open_mode == kOpenTextFile) {
    if (!window->openFile()) {
      delete window;
      // No window came into being: the help context is what it was.
      shell.SetHelpContext(help_context);
      return nullptr;
    }
  } else {
    window->loadRecipe();
  }
  // The caption is made last, since loadRecipe() and openFile() are what set file_name_.
  window->updateCaption();
  return window;
}

// Builds the editor and registers the commands; the text comes later, from loadRecipe() or
// openFile(), which Open() calls.
RecipeWindow::RecipeWindow(ShellServices& shell, int open_mode, int32_t recipe_id)
    : shell_(shell), open_mode_(open_mode), recipe_id_(recipe_id) {
  setWindowIcon(QIcon(QString::fromLatin1(kRecipeIcon)));
  editor_ = new ClipboardEdit(this);
  SetFixedPitch(editor_);
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setToolTip(QStringLiteral(
      "The recipe text. Save (F2) stores it with its details; right-click opens its brewing log"));
  editor_->setAccessibleName(QStringLiteral("Recipe text"));
  editor_->setCommandTargets(shell_.EditTargets());
  editor_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click asks the main window for Open Log, which takes this window's recipe.
  connect(editor_, &QWidget::customContextMenuRequested, this,
          [this] { shell_.RunCommand(kCmOpenLog); });
  // Ties the document's modified flag to the window's, which shows or hides the mark that "[*]" in
  // the title stands for.
  connect(editor_->document(), &QTextDocument::modificationChanged, this,
          &QWidget::setWindowModified);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor_);
  // Focus given to the window goes on to the editor, so typing works as soon as the window is
  // activated.
  setFocusProxy(editor_);
  shell_.SetHelpContext(kHelpRecipeWindow);

  // The result of save() is dropped here; CanClose() is the caller that depends on it.
  SetCommandHandler(kCmSave, [this] { save(); });
  SetCommandHandler(kCmSaveToFile, [this] { saveToFile(); });
  SetCommandHandler(kCmDelete, [this] { deleteRecipe(); });
  SetCommandHandler(kCmPrint, [this] { print(); });
  SetCommandHandler(kCmFind, [this] { find(); });
  SetCommandHandler(kCmReplace, [this] { replace(); });
  SetCommandHandler(kCmFindNext, [this] { findNext(); });
  // The edit commands on the recipe text.
  for (int command :
       {kCmEditCut, kCmEditCopy, kCmEditPaste, kCmEditDelete, kCmEditClear, kCmEditUndo}) {
    // The lambda copies command, as the loop variable is gone by the time a handler runs.
    SetCommandHandler(command, [this, command] { editor_->handleEditCommand(command); });
  }
}

// The status window outlives a print run, since print() just hides it, so it is deleted here.
// Deleting a null pointer does nothing, which covers a window that has none.
RecipeWindow::~RecipeWindow() { delete print_status_.data(); }

void RecipeWindow::loadRecipe() {
  // A new recipe, or an id of 0, has nothing to load and leaves the editor empty.
  if ((open_mode_ != kOpenRecipe && open_mode_ != kOpenTemplate) || recipe_id_ == 0) return;
  RecipeData recipe;
  if (LoadRecipe(recipe_id_, &recipe)) {
    details_ = DetailsOf(recipe);
    editor_->setProgramText(JoinLines(recipe.lines));
    new_file_ = false;
    file_name_ = Cp437ToQString(recipe.name);
    // Loading is not an edit: with the flag cleared, closing an untouched window asks nothing.
    editor_->document()->setModified(false);
    editor_->moveCursor(QTextCursor::Start);
  } else {
    // The recipe is gone (deleted elsewhere): the empty window holds a new recipe.
    recipe_id_ = 0;
  }
  // A window started from a template holds a new recipe with a copy of the template's text.
  if (open_mode_ == kOpenTemplate) recipe_id_ = 0;
}

// Returns true once the editor holds the file's text. In every other case it returns false and
// Open() deletes the window, even if the external editor was started.
bool RecipeWindow::openFile() {
  QString path;
  {
    // The help context for opening files holds for this block alone, so that it is put back before
    // any message below appears.
    ScopedHelpContext help(shell_, kHelpOpenFile);
    FileRequest request;
    request.parent = shell_.MainWidget();
    request.caption = QStringLiteral("Open File");
    request.filter = QStringLiteral("All files (*)");
    request.help = [this] { shell_.ShowHelp(shell_.HelpContext()); };
    path = ChooseFile(request);
  }
  // An empty path means that the file choice was cancelled.
  if (path.isEmpty()) return false;
  // Too large for the editor: the external editor gets the file as its one argument.
  const auto give_to_editor = [&] {
    // A failed start is told to the user, but the result is false either way, as this window has
    // no text to show.
    if (!StartEditor(shell_.ProgramLauncher(), shell_.Session().settings.external_editor(), path)) {
      MsgBox(Utf8(QStringLiteral("The file \"%1\" is larger than %2 bytes, and the external "
                                 "editor \"%3\" could not be started.")
                      .arg(path)
                      .arg(kLargestTextFile)
                      .arg(DisplayText(shell_.Session().settings.external_editor()))),
             "Open File", {MsgButtons::kOk, MsgIcon::kExclamation});
    }
    return false;
  };
  const QFileInfo info(path);
  // A FIFO would hold the window until another program writes to it, a device (/dev/zero)
  // might never end.
  if (info.exists() && !info.isFile()) {
    MsgBox(
        Utf8(QStringLiteral("The file \"%1\" cannot be read: it is not a regular file.").arg(path)),
        "Open File", {MsgButtons::kOk, MsgIcon::kExclamation});
    return false;
  }
  // A file of exactly 20000 bytes is still loaded; one of 20001 goes to the external editor.
  if (info.size() > kLargestTextFile) return give_to_editor();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    MsgBox(Utf8(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString())),
           "Open File", {MsgButtons::kOk, MsgIcon::kExclamation});
    return false;
  }
  // No more than the editor takes, should the file have grown since its size was read.
  const QByteArray bytes = file.read(kLargestTextFile + 1);
  // The read asks for one byte beyond the limit: getting 20001 bytes proves the file too large,
  // while 20000 or fewer are the whole text.
  if (bytes.size() > kLargestTextFile) return give_to_editor();
  // TextFileToUtf8 settles the encoding and turns CR LF into LF, the line end the editor uses.
  editor_->setPlainText(QString::fromStdString(
      TextFileToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))));
  file_name_ = path;
  new_file_ = false;
  editor_->document()->setModified(false);
  editor_->moveCursor(QTextCursor::Start);
  return true;
}

// Room for 72 columns and 22 lines of the editor's font.
QSize RecipeWindow::sizeHint() const {
  // The font's exact advance and line spacing (fractions of a point at 1.5 times the scale), each
  // line laid out a whole number of points high, the text's margins and the editor's frame, and a
  // point for the caret after the last column.
  const QFontMetricsF metrics(editor_->font());
  const qreal margins = 2 * (editor_->document()->documentMargin() + editor_->frameWidth());
  // With an advance of 7.2, a line spacing of 14.3 and margins of 10, the width is 518.4 + 10,
  // rounded up to 529, plus 1: 530. The height rounds the line first: 15 * 22 + 10 + 1 = 341.
  // Rounding just the total would give 326 and cut off the last line.
  return QSize(
      static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar('x')) * 72 + margins)) + 1,
      static_cast<int>(std::ceil(std::ceil(metrics.lineSpacing()) * 22 + margins)) + 1);
}

QString RecipeWindow::caption() const {
  return file_name_.isEmpty() ? QString::fromLatin1(kUntitled) : file_name_;
}

void RecipeWindow::updateCaption() {
  // Qt replaces "[*]" by its modified mark or by nothing, depending on setWindowModified; without
  // the placeholder no mark could appear.
  setWindowTitle(caption() + QStringLiteral("[*]"));
  setWindowModified(editor_->document()->isModified());
}

// The lines come from programText(), the form the store and ProposedDetails take. An empty editor
// gives one empty line, not none.
std::vector<std::string> RecipeWindow::lines() const { return SplitLines(editor_->programText()); }

// The state may belong to the frame around this widget or to a window further out, so the whole
// chain of parents is asked.
bool RecipeWindow::minimised() const {
  for (const QWidget* w = this; w != nullptr; w = w->parentWidget()) {
    if (w->isMinimized()) return true;
  }
  return false;
}

void RecipeWindow::closeWindow() {
  // The document area's frame asks the close check, then closes the window.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    // Closing the frame takes the whole subwindow away; closing this widget alone would leave the
    // frame behind.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(w)) {
      frame->close();
      return;
    }
  }
  // Without a frame nobody else asks the close check, so it is asked here.
  if (CanClose()) close();
}

// The menus are shared by all windows, so a window switches its commands on when it becomes active
// and off when it ceases to be.
void RecipeWindow::ActivationChanged(bool active) {
  for (int command : kWindowCommands) shell_.EnableCommand(command, active);
  shell_.EnableEditMenu(active);
  if (active) {
    // Cut, Copy and Paste follow this editor's selection and the clipboard again.
    editor_->setCommandTargets(shell_.EditTargets());
    // Cut and Copy need a selection, so their state is taken from this editor at the moment of
    // activation.
    const bool selection = editor_->textCursor().hasSelection();
    shell_.EnableCommand(kCmEditCut, selection);
    shell_.EnableCommand(kCmEditCopy, selection);
  } else {
    for (int command : {kCmEditCut, kCmEditCopy, kCmEditPaste}) {
      shell_.EnableCommand(command, false);
    }
  }
  shell_.SetHelpContext(active ? kHelpRecipeWindow : kHelpMainWindow);
}

// An unmodified text closes without a question. No discards the changes, Yes depends on save(),
// and any other answer keeps the window open.
bool RecipeWindow::CanClose() {
  if (!editor_->document()->isModified()) return true;
  const MsgAnswer answer = MsgBox(CloseCheckText(Utf8(file_name_)), kCloseCheckCaption,
                                  {MsgButtons::kYesNoCancel, MsgIcon::kQuestion});
  if (answer == MsgAnswer::kNo) return true;
  if (answer != MsgAnswer::kYes) return false;
  // A save the user cancelled or that was refused keeps the window open with its text.
  return save();
}

// Asks for the details, stores the recipe and brings the window in line with what was stored.
// False means cancelled or not stored; the members and the modified flag are then as before, so
// the user can try again.
bool RecipeWindow::save() {
  const std::vector<std::string> text = lines();
  // Works on a copy, so that Cancel in the dialog leaves details_ alone. A recipe without an id
  // gets details proposed from its text.
  RecipeDetails details = recipe_id_ == 0 ? ProposedDetails(text) : details_;
  if (!AskRecipeDetails(shell_, &details)) return false;

  RecipeData recipe;
  // A stored recipe keeps what the window does not show (its efficiency); one deleted meanwhile
  // is stored as a new recipe by the store.
  const bool stored = recipe_id_ != 0 && LoadRecipe(recipe_id_, &recipe);
  // Set even if the load failed: the old id is what lets the store notice a recipe deleted
  // meanwhile and report stored_as_new.
  recipe.id = recipe_id_;
  recipe.type = std::string(1, 'T');  // a free-text recipe
  // Comes after LoadRecipe, so that the answers replace the loaded values and the rest of the
  // record stays.
  ApplyDetails(details, &recipe);
  recipe.lines = text;
  StoreOptions options;
  // The text is written if there is no stored record, if it was edited, or if the window did not
  // open an existing recipe. Otherwise the details alone are stored.
  options.write_text = !stored || editor_->document()->isModified() || open_mode_ != kOpenRecipe;
  // Counted on the editor's own text, because after conversion to code page 437 a replaced
  // character can't be told from a typed "?".
  const int replaced =
      options.write_text ? CharactersLackingInCp437(Utf8(editor_->toPlainText())) : 0;

  const StoreOutcome outcome = StoreRecipe(&recipe, options);
  switch (outcome.status) {
    case StoreOutcome::Status::kStored:
      break;
    case StoreOutcome::Status::kTooManyLines:
    case StoreOutcome::Status::kDoesNotFit:
    case StoreOutcome::Status::kNoIds:
      MsgBox(outcome.message, "Recipe Not Saved", {MsgButtons::kOk, MsgIcon::kExclamation});
      return false;
    case StoreOutcome::Status::kFailed:
      // The engine has told the user.
      return false;
  }
  if (outcome.stored_as_new) {
    MsgBox(
        "This recipe was deleted from the database while its window was open. It has been "
        "saved again as a new recipe.",
        "Recipe Saved", {MsgButtons::kOk, MsgIcon::kInformation});
  }
  if (replaced > 0) {
    MsgBox(ReplacedCharactersText(replaced), "Recipe Saved",
           {MsgButtons::kOk, MsgIcon::kInformation});
  }
  // Has to come before the modified flag is cleared below, since it may replace the editor's text.
  if (options.write_text) showStoredText(MemoLinesOf(text));
  // From now on the window stands for the stored record, so the next Save updates it instead of
  // adding another.
  recipe_id_ = outcome.id;
  // Taken from the record and not from the dialog's answers, so that details_ matches what was
  // handed to and returned by the store.
  details = DetailsOf(recipe);
  details_ = details;
  file_name_ = Cp437ToQString(recipe.name);
  new_file_ = false;
  // A window begun from a template or file counts as an opened recipe now, which ends the forced
  // writing of the text in later saves.
  open_mode_ = kOpenRecipe;
  editor_->document()->setModified(false);
  updateCaption();
  return true;
}

void RecipeWindow::showStoredText(const std::vector<std::string>& stored) {
  // A line the store broke in two, or a character code page 437 lacks (stored as "?"), shows
  // as the table holds it now, so that the window never shows what a reopened one would not.
  QString shown = Cp437ToQString(JoinLines(stored));
  // JoinLines puts CR LF between lines while the editor's text has LF, so without this any text of
  // two lines or more would seem changed.
  shown.remove(QChar('\r'));
  // Leaving an equal text alone keeps the caret and the undo history, which setPlainText would
  // discard.
  if (shown == editor_->toPlainText()) return;
  // The caret returns to the start of the line with the same number. If the store broke an earlier
  // line in two, that is one line higher in the text than before.
  const int line = editor_->textCursor().blockNumber();
  editor_->setPlainText(shown);
  QTextCursor cursor(editor_->document()->findBlockByNumber(line));
  editor_->setTextCursor(cursor);
}

void RecipeWindow::saveToFile() {
  const QString kept = file_name_;
  FileRequest request;
  request.parent = shell_.MainWidget();
  request.caption = QStringLiteral("Save to File");
  request.filter = QStringLiteral("Text files (*.txt);;All files (*)");
  request.save = true;
  const QString path = ChooseFile(request);
  if (path.isEmpty()) return;
  QString text = editor_->toPlainText();
  const std::string bytes = Utf8ToTextFile(Utf8(text));
  // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed write
  // leaves an existing file as it was.
  QSaveFile file(path);
  bool written = file.open(QIODevice::WriteOnly);
  // Each step runs only if the one before succeeded; a short write counts as a failure and
  // commit() is then skipped.
  written = written && file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                           static_cast<qint64>(bytes.size());
  written = written && file.commit();
  if (!written) {
    MsgBox(Utf8(QStringLiteral("The file \"%1\" could not be written: %2")
                    .arg(path, file.errorString())),
           "Save to File", {MsgButtons::kOk, MsgIcon::kExclamation});
    return;
  }
  file_name_ = kept;
  editor_->document()->setModified(false);
  updateCaption();
}

void RecipeWindow::deleteRecipe() {
  if (MsgBox("Delete Recipe?", "Recipe Deletion", {MsgButtons::kYesNoCancel, MsgIcon::kQuestion}) !=
      MsgAnswer::kYes) {
    return;
  }
  // A recipe not yet saved has no record to delete, so Yes just goes on to close the window.
  if (recipe_id_ != 0) DeleteStoredRecipe(recipe_id_);
  closeWindow();
}

void RecipeWindow::print() {
  // The report is built from the stored record, so a recipe without an id can't be printed.
  if (recipe_id_ == 0) {
    MsgBox("Save the recipe before printing it.", "Print Recipe",
           {MsgButtons::kOk, MsgIcon::kInformation});
    return;
  }
  PrintOptions options;
  // Cancel and a choice with no part ticked both end here without a message.
  if (!AskPrintOptions(shell_.MainWidget(), kPrintTips, &options) || !options.any()) return;
  RecipeData recipe;
  // The record is read afresh, since it may have been changed or deleted elsewhere while the
  // window was open.
  if (!LoadRecipe(recipe_id_, &recipe)) {
    MsgBox("This recipe is no longer in the database. Save it again before printing it.",
           "Print Recipe", {MsgButtons::kOk, MsgIcon::kExclamation});
    return;
  }
  RecipeReport report = RecipeReportOf(recipe);
  report.ibu_method = shell_.Session().figure_methods.ibu;
  // The text is the window's, unsaved edits included, whereas the details are those in the table.
  report.lines = lines();
  if (options.log_entries) report.log_entries = LogEntriesOfRecipe(recipe_id_);
  // The callback holds recipe by reference, so it must not be kept beyond this call.
  PrintRecipeReport(shell_.Printer().DeviceName(), report, options,
                    [this, &recipe] { ShowPrintStatus(this, &print_status_, recipe.name); });
  // The pointer is null if the status window was never shown. It is hidden and kept for the next
  // print.
  if (print_status_ != nullptr) print_status_->HideStatusDialog();
}

void RecipeWindow::find() {
  // The dialog edits a copy, so Cancel keeps the last search for Find Next. Find and Replace share
  // last_search_, and each starts from what the other left.
  SearchRequest request = last_search_;
  if (!AskSearch(shell_.MainWidget(), false, &request)) return;
  last_search_ = request;
  searched_ = true;
  RunSearch(*editor_, last_search_);
}

void RecipeWindow::replace() {
  SearchRequest request = last_search_;
  if (!AskSearch(shell_.MainWidget(), true, &request)) return;
  last_search_ = request;
  searched_ = true;
  RunSearch(*editor_, last_search_);
}

void RecipeWindow::findNext() {
  // Before the first search there is nothing to repeat, so the command acts as Find.
  if (!searched_) {
    find();
    return;
  }
  // Repeats the last request as it stands, which after Replace is the replace request.
  RunSearch(*editor_, last_search_);
}

}  // namespace diduv
