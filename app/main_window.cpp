// ZivuMainWindow (see main_window.h).
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShortcut>
#include <QShortcutEvent>

#include "app/frame_layout.h"
#include "app/owl_toolbar.h"
#include "app/program_data.h"
#include "app/windows.h"
#include "base/msgbox.h"
#include "controls/clipboard_edit.h"
#include "controls/program_text.h"
#include "database/maintenance.h"
#include "database/session.h"
#include "printing/print_job.h"
#include "shell/command_ids.h"
#include "shell/help_viewer.h"
#include "shell/launcher.h"
#include "shell/printer_device_qt.h"
#include "shell/seams.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"
#include "storage/files.h"
#include "ui_about_dialog.h"

namespace diduv {

namespace {

// Builds the program's main window and routes its commands. Menu items, toolbar buttons and
// accelerator keys end in DispatchCommand, which offers a command to the active child window first
// and then to the server in the command table. The constructor opens the tables and builds the
// menus and toolbar; SetupWindow must follow, as it creates the document area that child windows
// need. LayoutFrame shares the client area between the toolbar and the document area. Closing asks
// the children before any of them goes, and RequestTermination postpones it while an operation or
// dialog is active.
constexpr char kMainTitle[] = "DiduV - Brewer's database";
constexpr char kToolbarResource[] = "Toolbar_1";

// The client area of the frame: the toolbar and the document area are its children, laid out by
// the frame after every change of size.
class FrameClient : public QWidget {
 public:
  explicit FrameClient(QWidget* parent) : QWidget(parent) {}
  // Set by the main window after construction; until then a change of size does nothing more.
  std::function<void()> resized;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (resized) resized();
  }
};

// The frame of a child window in the document area. Closing asks the child first, unless it has
// already agreed (Close all and Exit ask every child before closing any).
class ChildFrame : public QMdiSubWindow {
 public:
  // A closed frame deletes itself together with its child widget, so a pointer to it that is kept
  // across events needs a QPointer.
  ChildFrame() { setAttribute(Qt::WA_DeleteOnClose); }
  void agreeToClose() { agreed_ = true; }

 protected:
  // A widget that is not a ChildWindow closes without a question. Once agreed, further close
  // events do not ask again.
  void closeEvent(QCloseEvent* event) override {
    if (!agreed_) {
      if (auto* child = dynamic_cast<ChildWindow*>(widget()); child && !child->CanClose()) {
        event->ignore();
        return;
      }
    }
    agreed_ = true;
    QMdiSubWindow::closeEvent(event);
  }

 private:
  bool agreed_ = false;
};

// Gives null for a null window and for a widget that is not a ChildWindow, so callers test one
// pointer for both.
ChildWindow* ChildOf(QMdiSubWindow* window) {
  return window == nullptr ? nullptr : dynamic_cast<ChildWindow*>(window->widget());
}

// The menu bar's style: the desktop's, with the menu bar entered from the keyboard by pressing and
// releasing Alt alone, as on every desktop that has menu bars; a popup's letter (unshifted) then
// opens it.
class KeyboardMenuBarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

// The menu bar. A key of the accelerator table that is also the mnemonic of a popup (Alt+T: Get
// Template beside "&Tools") belongs to its command while the command is enabled, as accelerators
// were translated before the menu saw the key; the menu bar passes such a key to the command's
// action and opens the popup only while the command is grayed. Such a popup is opened from the
// keyboard as every popup can be: Alt pressed and released alone, then its letter (Alt, then T
// opens Tools), or F10 and the arrow keys.
class FrameMenuBar : public QMenuBar {
 public:
  explicit FrameMenuBar(QWidget* parent) : QMenuBar(parent) {
    auto* style = new KeyboardMenuBarStyle;
    style->setParent(this);
    setStyle(style);
    // F10 opens the first popup; the arrow keys go on from there.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), parent);
    connect(f10, &QShortcut::activated, this, [this] {
      if (!actions().isEmpty()) setActiveAction(actions().first());
    });
  }

  // Whether key is the mnemonic of a popup of the bar.
  bool isMnemonic(const QKeySequence& key) const {
    for (const QAction* popup : actions()) {
      if (QKeySequence::mnemonic(popup->text()) == key) return true;
    }
    return false;
  }
  void claimKey(const QKeySequence& key, QAction* action) { claimed_[key] = action; }

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::Shortcut) {
      auto it = claimed_.find(static_cast<QShortcutEvent*>(event)->key());
      if (it != claimed_.end() && it->second->isEnabled()) {
        it->second->trigger();
        return true;
      }
    }
    return QMenuBar::event(event);
  }

 private:
  std::map<QKeySequence, QAction*> claimed_;
};

}  // namespace

ZivuMainWindow::ZivuMainWindow(MainWindowDeps deps) {
  launcher_ = deps.launcher;
  if (launcher_ == nullptr) {
    own_launcher_ = std::make_unique<ProcessLauncher>(this);
    launcher_ = own_launcher_.get();
  }
  help_ = deps.help;
  if (help_ == nullptr) {
    own_help_ = std::make_unique<HelpViewer>(nullptr);
    help_ = own_help_.get();
  }

  // The tables.
  opened_ = OpenProgramTables(&open_message_);

  // The frame.
  setWindowTitle(QString::fromLatin1(kMainTitle));
  setWindowIcon(QIcon(QStringLiteral(":/icons/100.png")));
  auto* client = new FrameClient(this);
  client->resized = [this] { LayoutFrame(); };
  client_ = client;
  setCentralWidget(client_);
  RegisterFrameCommands(registry_, *this);
  RegisterWindows(registry_);
  createMenus();
  if (!opened_) return;

  // The lists and the settings. The recipe list stays empty until its first user builds it
  // (Get Recipe, Delete, a save, an export, as after a change of the sort order): a start on
  // many recipes does not wait for a list it may never show.
  CreateProgramLists();
  ReadProgramSettings();

  // The toolbar.
  toolbar_ = new OWLToolbar(client_, QString::fromLatin1(kToolbarResource),
                            ToolbarPlacementFromLetter(ToolbarPositionSetting()));
  connect(toolbar_, &OWLToolbar::commandPosted, this, &ZivuMainWindow::DispatchCommand,
          Qt::QueuedConnection);
  toolbar_->setCommandText([this](int command) {
    const CommandRow* row = registry_.FindCommand(command);
    return row == nullptr ? QString() : CommandToolTip(row->text);
  });

  // The printer object: the system's default printer; the program's print job opens it.
  printer_ = DefaultCurrentPrinter();
  ProgramPrintJob().SetDeviceFactory(QtPrinterDeviceFactory(&printer_));
}

ZivuMainWindow::~ZivuMainWindow() {
  // The printer object goes with the main window.
  ProgramPrintJob().SetDeviceFactory(nullptr);
  if (help_ != nullptr) help_->CloseHelp();
}

void ZivuMainWindow::createMenus() {
  auto* bar = new FrameMenuBar(this);
  setMenuBar(bar);
  const std::vector<const CommandRow*> rows = registry_.CommandsInMenuOrder();
  for (const QString& popup : WindowRegistry::PopupOrder()) popupMenu(popup);
  for (const CommandRow* r : rows) {
    const CommandRow& row = *r;
    QMenu* menu = popupMenu(QString::fromLatin1(row.menu));
    if (row.separator_before) menu->addSeparator();
    QAction* action = menu->addAction(MenuDisplayText(row.text));
    action->setData(row.id);
    action->setEnabled(!row.grayed);
    // Check marks belong to the commands, not to the click: a checkable action would toggle
    // itself before the command decides.
    action->setCheckable(row.checkable);
    action->setChecked(row.checked);
    checked_[row.id] = row.checked;
    const int id = row.id;
    connect(action, &QAction::triggered, this, [this, id, action] {
      if (action->isCheckable()) action->setChecked(checked_[id]);
      DispatchCommand(id);
    });
    actions_[row.id] = action;
  }
  // The accelerator table: each key is its action's shortcut, live while the action is enabled
  // and the frame is the active window (a modal dialog takes the keys while it is open).
  for (const CommandRow* r : rows) {
    const CommandRow& row = *r;
    if (*row.key == '\0') continue;
    const QKeySequence key = QKeySequence::fromString(QString::fromLatin1(row.key));
    if (bar->isMnemonic(key)) {
      bar->claimKey(key, actions_.at(row.id));
    } else {
      actions_.at(row.id)->setShortcut(key);
    }
  }
  edit_menu_ = popups_.at(QString::fromLatin1(kEditMenu));
  window_menu_ = menuBar()->actions().at(kWindowMenuPosition)->menu();
  connect(window_menu_, &QMenu::aboutToShow, this, &ZivuMainWindow::updateWindowMenu);
}

// Creates the menu of a path on first use, parents first, and returns the same one afterwards. For
// "A/B/C" the title is "C" and the call repeats with "A/B", then "A"; a path without a slash goes
// straight to the menu bar.
QMenu* ZivuMainWindow::popupMenu(const QString& path) {
  if (auto it = popups_.find(path); it != popups_.end()) return it->second;
  const qsizetype slash = path.lastIndexOf('/');
  const QString title = path.mid(slash + 1);
  QMenu* menu = slash < 0 ? menuBar()->addMenu(title) : popupMenu(path.left(slash))->addMenu(title);
  if (PopupGrayed(path)) menu->setEnabled(false);
  popups_[path] = menu;
  return menu;
}

void ZivuMainWindow::SetupWindow() {
  // The document area.
  mdi_ = new QMdiArea(client_);
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->lower();
  // The document area's ground in the desktop's own dark shade (Qt's is a fixed gray).
  mdi_->setBackground(palette().brush(QPalette::Dark));
  connect(mdi_, &QMdiArea::subWindowActivated, this, &ZivuMainWindow::subWindowActivated);
  LayoutFrame();

  // The commands that need a child window.
  for (const CommandRow* row : registry_.CommandsInMenuOrder()) {
    if (row->grayed_at_setup) EnableCommand(row->id, false);
  }

  // The sort order.
  if (SortOrderSetting() == 'C') {
    setChecked(kCmSortByCategory, true);
    setChecked(kCmSortByName, false);
  } else if (SortOrderSetting() == 'N') {
    setChecked(kCmSortByCategory, false);
    setChecked(kCmSortByName, true);
  }

  // The toolbar position.
  switch (ToolbarPositionSetting()) {
    case 'H':
      setChecked(kCmToolbarHorizontal, true);
      break;
    case 'L':
      setChecked(kCmToolbarLeft, true);
      break;
    case 'R':
      setChecked(kCmToolbarRight, true);
      break;
    default:
      break;
  }
}

void ZivuMainWindow::ShowAbout() {
  QDialog dialog(this);
  Ui::AboutDialog ui;
  ui.setupUi(&dialog);
  ui.icon->setPixmap(QPixmap(QStringLiteral(":/icons/100.png")));
  ui.icon->setAccessibleName(QStringLiteral("The program's icon, a mug of beer"));
  connect(ui.ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  RunModal(dialog);
}

void ZivuMainWindow::ReplaceChildMaker(ChildKind kind, ChildMaker maker) {
  registry_.ReplaceChildMaker(kind, std::move(maker));
}

QWidget* ZivuMainWindow::activeChild() const {
  QMdiSubWindow* window = mdi_ == nullptr ? nullptr : mdi_->activeSubWindow();
  return window == nullptr ? nullptr : window->widget();
}

// A child that returns true has dealt with the command and the window's own server is not called.
// The enabled state is not tested here; translateAccelerator does that before it calls.
void ZivuMainWindow::DispatchCommand(int command) {
  if (mdi_ != nullptr) {
    if (ChildWindow* child = ChildOf(mdi_->activeSubWindow());
        child && child->HandleCommand(command)) {
      return;
    }
  }
  HandleOwnCommand(command);
}

bool ZivuMainWindow::HandleOwnCommand(int command) {
  const CommandRow* row = registry_.FindCommand(command);
  if (row == nullptr || !row->server) return false;
  row->server(*this, command);
  return true;
}

void ZivuMainWindow::printerSetup() { RunPrinterSetup(this, &printer_); }

void ZivuMainWindow::startCalculator() {
  const QString calculator = QString::fromLatin1(kCalculatorProgram);
  if (launcher_->Start(calculator, {})) return;
  // Otherwise the command would do nothing and say nothing.
  const QStringList& looked_for = ProcessLauncher::DesktopCandidates(calculator);
  const QString text =
      QStringLiteral(
          "No calculator program could be started.\n\nDiduV looks for these on the "
          "PATH: %1.\n\nInstall one of them, for example: apt install %2")
          .arg(looked_for.join(QStringLiteral(", ")), looked_for.value(0));
  MsgBox(text.toStdString(), "Calculator", {MsgButtons::kOk, MsgIcon::kInformation});
}

void ZivuMainWindow::startCalendar() {
  launcher_->Start(QString::fromLatin1(kCalendarProgram), {});
}

void ZivuMainWindow::helpIndex() { help_->ShowIndex(); }

void ZivuMainWindow::helpOnHelp() { help_->ShowHelpOnHelp(); }

void ZivuMainWindow::cascade() {
  if (mdi_ != nullptr) mdi_->cascadeSubWindows();
}

void ZivuMainWindow::tile() {
  if (mdi_ != nullptr) mdi_->tileSubWindows();
}

// A field in another window, such as a dialog, is left alone. ClipboardEdit is tried first so that
// its own handling wins over the direct calls further down.
void ZivuMainWindow::editFocusCommand(int command) {
  // The standard edit commands act on the field that has the focus when its window has not
  // taken them itself.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus->window() != this) return;
  if (auto* clipboard_edit = dynamic_cast<ClipboardEdit*>(focus)) {
    clipboard_edit->handleEditCommand(command);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(focus)) {
    switch (command) {
      case kCmEditCut:
        line->cut();
        break;
      case kCmEditCopy:
        line->copy();
        break;
      case kCmEditPaste:
        line->paste();
        break;
      case kCmEditDelete:
        // Delete removes the selection only, as it does in the text editors.
        if (line->hasSelectedText()) line->del();
        break;
      case kCmEditClear:
        line->clear();
        break;
      case kCmEditUndo:
        line->undo();
        break;
    }
    return;
  }
  if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
    switch (command) {
      case kCmEditCut:
        text->cut();
        break;
      case kCmEditCopy:
        text->copy();
        break;
      case kCmEditPaste:
        text->paste();
        break;
      case kCmEditDelete:
        // Does nothing without a selection, so no test is needed. The cursor is a copy, but its
        // edits change the document itself.
        text->textCursor().removeSelectedText();
        break;
      case kCmEditClear:
        text->clear();
        break;
      case kCmEditUndo:
        text->undo();
        break;
    }
    return;
  }
}

QAction* ZivuMainWindow::commandAction(int command) const {
  auto it = actions_.find(command);
  return it == actions_.end() ? nullptr : it->second;
}

bool ZivuMainWindow::commandChecked(int command) const {
  auto it = checked_.find(command);
  return it != checked_.end() && it->second;
}

// Check marks should be changed through here: the triggered handler restores from checked_, so a
// mark set on the action alone would be lost at the next click.
void ZivuMainWindow::setChecked(int command, bool checked) {
  checked_[command] = checked;
  if (QAction* action = commandAction(command)) action->setChecked(checked);
}

void ZivuMainWindow::EnableCommand(int command, bool enabled) {
  EnableMenuCommand(command, enabled);
  EnableToolCommand(command, enabled);
}

void ZivuMainWindow::EnableMenuCommand(int command, bool enabled) {
  if (QAction* action = commandAction(command)) action->setEnabled(enabled);
}

void ZivuMainWindow::EnableToolCommand(int command, bool enabled) {
  if (toolbar_ != nullptr) toolbar_->EnableTool(command, enabled);
}

// A command without a menu item counts as disabled, so its key is not translated either.
bool ZivuMainWindow::CommandEnabled(int command) const {
  QAction* action = commandAction(command);
  return action != nullptr && action->isEnabled();
}

void ZivuMainWindow::EnableEditMenu(bool enabled) {
  if (edit_menu_ != nullptr) edit_menu_->setEnabled(enabled);
}

// The two functions may be kept longer than the window lives. The QPointer turns them into calls
// that do nothing once it is gone.
EditCommandTargets ZivuMainWindow::EditTargets() {
  QPointer<ZivuMainWindow> self(this);
  return EditCommandTargets{[self](int command, bool enabled) {
                              if (self) self->EnableMenuCommand(command, enabled);
                            },
                            [self](int command, bool enabled) {
                              if (self) self->EnableToolCommand(command, enabled);
                            }};
}

void ZivuMainWindow::ShowHelp(int32_t context) { help_->ShowContext(context); }

QWidget* ZivuMainWindow::RequestChild(const ChildRequest& request) {
  if (mdi_ == nullptr) return nullptr;
  const ChildMaker* maker = registry_.FindMaker(request.kind);
  if (maker == nullptr) {
    // A request no folder registered a window for: the program's fault, said as it is.
    const std::string kind(request.kind.name);
    qCritical("No window is registered for the child request \"%s\".", kind.c_str());
    MsgBox("DiduV has no window of the kind \"" + kind + "\" to open.", "Program error",
           {MsgButtons::kOk, MsgIcon::kStop});
    return nullptr;
  }
  QWidget* widget = (*maker)(*this, request);
  if (widget == nullptr) return nullptr;
  auto* frame = new ChildFrame;
  frame->setWidget(widget);
  if (widget->windowIcon().isNull()) frame->setWindowIcon(windowIcon());
  mdi_->addSubWindow(frame);
  widget->show();
  frame->show();
  mdi_->setActiveSubWindow(frame);
  return widget;
}

QWidget* ZivuMainWindow::ShowRecipe(int32_t recipe_id) {
  if (mdi_ == nullptr || recipe_id == 0) return nullptr;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (ChildWindow* child = ChildOf(window); child && child->RecipeNumber() == recipe_id) {
      if (window->isMinimized()) window->showNormal();
      mdi_->setActiveSubWindow(window);
      return window->widget();
    }
  }
  return RequestChild({registry_.recipeViewer(), recipe_id});
}

int32_t ZivuMainWindow::ActiveRecipeNumber() const {
  QMdiSubWindow* window = mdi_ == nullptr ? nullptr : mdi_->activeSubWindow();
  if (window == nullptr || window->isMinimized()) return 0;
  ChildWindow* child = ChildOf(window);
  return child == nullptr ? 0 : child->RecipeNumber();
}

DatabaseSession& ZivuMainWindow::Session() { return CurrentSession(); }

// The dialog is created on first use and reused by later operations; a later call changes just
// whether Cancel is shown.
StatusDialog* ZivuMainWindow::MainStatusDialog(bool cancel_shown) {
  if (status_dialog_ == nullptr) {
    status_dialog_ = StatusDialog::OpenStatusDialog(this, cancel_shown);
  } else {
    status_dialog_->SetCancelShown(cancel_shown);
  }
  return status_dialog_;
}

void ZivuMainWindow::subWindowActivated(QMdiSubWindow* window) {
  // The document area forgets its active child while the frame is in the background; the child
  // stays the active one, as in any multiple-document frame.
  if (window == nullptr && active_child_ != nullptr && !isActiveWindow() &&
      active_child_->isVisible() && mdi_->subWindowList().contains(active_child_.data())) {
    return;
  }
  // A repeated signal for the same window is no change, so the child is not notified twice.
  if (window == active_child_) return;
  // The outgoing child is told first. active_child_ already names the new window when that one is
  // notified.
  if (ChildWindow* old_child = ChildOf(active_child_)) old_child->ActivationChanged(false);
  active_child_ = window;
  if (ChildWindow* new_child = ChildOf(window)) new_child->ActivationChanged(true);
}

void ZivuMainWindow::updateWindowMenu() {
  // The four commands stay; the open child windows follow them.
  const QList<QAction*> actions = window_menu_->actions();
  // Entries from index 4 on were added at the last opening, the separator included: with two
  // windows that is indexes 4, 5 and 6. The list is a copy, so removing actions does not shift the
  // indexes.
  for (qsizetype i = 4; i < actions.size(); ++i) {
    window_menu_->removeAction(actions[i]);
    delete actions[i];
  }
  if (mdi_ == nullptr) return;
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  window_menu_->addSeparator();
  int number = 1;
  for (QMdiSubWindow* window : windows) {
    // A recipe name is shown as it is: "&" is no mnemonic here.
    QString title = window->windowTitle();
    title.replace('&', QStringLiteral("&&"));
    // The first nine windows get their digit as mnemonic. From the tenth on there is none, since
    // "&10" would share the 1 with the first window.
    const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                     : QStringLiteral("%1 %2").arg(number).arg(title);
    QAction* action = window_menu_->addAction(text);
    action->setCheckable(true);
    action->setChecked(window == mdi_->activeSubWindow());
    // The entry stays in the menu until the next opening, by which time its window may have been
    // deleted.
    QPointer<QMdiSubWindow> target(window);
    connect(action, &QAction::triggered, this, [this, target] {
      if (target) mdi_->setActiveSubWindow(target);
    });
    ++number;
  }
}

// Hands the free rectangle from child to child, each taking its strip off, and gives the document
// area what is left. If a toolbar takes 30 off the top of 800 by 600, the document area gets 800
// by 570 starting at 30.
void ZivuMainWindow::LayoutFrame() {
  const EdgeRect client{0, 0, client_->width(), client_->height()};
  EdgeRect rest = client;
  for (QObject* child : client_->children()) {
    if (!child->isWidgetType() || child == mdi_) continue;
    FrameLayoutEvent event(1, client, &rest);
    // Must be sent, not posted: the event lives on the stack, and rest has to be updated before
    // the next child sees it.
    QApplication::sendEvent(child, &event);
  }
  if (mdi_ != nullptr) {
    // Strips larger than a very small window would make these sizes negative, hence the lower
    // limit of 0.
    mdi_->setGeometry(rest.left, rest.top, std::max(0, rest.width()), std::max(0, rest.height()));
  }
}

// The setting is stored before the list is emptied, so whatever fills the list next finds the new
// order.
void ZivuMainWindow::sortOrder(char order) {
  setChecked(kCmSortByCategory, order == 'C');
  setChecked(kCmSortByName, order == 'N');
  SetSortOrderSetting(order);
  EmptyProgramRecipeList();
}

void ZivuMainWindow::toolbarPosition(ToolbarPlacement position) {
  if (toolbar_ == nullptr || toolbar_->GetPosition() == position) return;
  SetToolbarPositionSetting(ToolbarPlacementLetter(position));
  // The toolbar stays hidden until LayoutFrame has placed it, so it is not seen in its new shape
  // at the old place.
  toolbar_->hide();
  toolbar_->SetPosition(position);
  LayoutFrame();
  toolbar_->show();
  setChecked(kCmToolbarHorizontal, position == ToolbarPlacement::kHorizontal);
  setChecked(kCmToolbarLeft, position == ToolbarPlacement::kLeft);
  setChecked(kCmToolbarRight, position == ToolbarPlacement::kRight);
}

// While the status dialog is up, RequestTermination waits instead of closing the window in the
// middle of the work.
void ZivuMainWindow::packDatabase() {
  StatusDialog* status = MainStatusDialog(false);
  if (status == nullptr) return;
  // Set after the early return, because override cursors stack and each one needs its own restore.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  status->SetStatusTitle("Pack ZIVU database");
  status->SetStatusLine1("Packing ZIVU database");
  PackDatabase([status](std::string_view step) { status->SetStatusLine2(std::string(step)); });
  status->HideStatusDialog();
  QApplication::restoreOverrideCursor();
}

void ZivuMainWindow::configureEditor() {
  ScopedHelpContext help_context(*this, kHelpConfigureEditor);
  FileRequest request;
  request.parent = this;
  request.caption = QStringLiteral("Configure Editor");
  request.filter = QStringLiteral("Programs (*)");
  request.help = [this] { ShowHelp(help_context_); };
  const QString chosen = ChooseFile(request);
  if (chosen.isEmpty()) return;
  const std::string path = chosen.toStdString();
  // A path the settings file cannot keep whole would name another program at the next start.
  if (path.size() <= kExternalEditorCapacity && FileExists(path)) {
    SetExternalEditorSetting(path);
  } else {
    MsgBox("Invalid Editor entered.", "Configure Editor", {MsgButtons::kOk, MsgIcon::kStop});
  }
}

// Asks without closing anything, and stops at the first child that refuses.
bool ZivuMainWindow::mayCloseAllChildren() {
  if (mdi_ == nullptr) return true;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (ChildWindow* child = ChildOf(window); child && !child->CanClose()) return false;
  }
  return true;
}

// The children are asked before the first one closes, so a refusal leaves them all open.
void ZivuMainWindow::closeAll() {
  if (!mayCloseAllChildren()) return;
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    // The cast relies on CreateChild, which puts nothing but ChildFrame objects into the document
    // area. Another kind of subwindow added there would break this.
    static_cast<ChildFrame*>(window)->agreeToClose();
    window->close();
  }
}

void ZivuMainWindow::arrangeIcons() {
  if (mdi_ == nullptr) return;
  // Minimised child windows in a row along the bottom of the document area.
  int x = 0;
  // Subwindows are placed in the coordinates of the viewport, which leaves out the scroll bars.
  const int bottom = mdi_->viewport()->height();
  for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (x > 0 && x + size.width() > mdi_->viewport()->width()) x = 0;
    window->move(x, bottom - size.height());
    x += size.width();
  }
}

void ZivuMainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && mdi_ != nullptr) {
    mdi_->setBackground(palette().brush(QPalette::Dark));
  }
}

// Once the children have agreed, close_agreed_ keeps a second close event from asking again and
// makes later termination requests return at once.
void ZivuMainWindow::closeEvent(QCloseEvent* event) {
  if (!close_agreed_) {
    if (!mayCloseAllChildren()) {
      event->ignore();
      return;
    }
    close_agreed_ = true;
    if (mdi_ != nullptr) {
      for (QMdiSubWindow* window : mdi_->subWindowList()) {
        // Marked beforehand, so that closeAllSubWindows does not put the same question to each
        // child again.
        static_cast<ChildFrame*>(window)->agreeToClose();
      }
    }
  }
  if (mdi_ != nullptr) mdi_->closeAllSubWindows();
  help_->CloseHelp();
  event->accept();
  QMainWindow::closeEvent(event);
  // Runs last, when the children and the help viewer have been closed.
  if (closed_hook_) closed_hook_();
}

// Closes the window as soon as nothing stands in the way. Each obstacle leads to a fresh queued
// call that checks everything from the top, so several nested dialogs are dismissed one per round.
void ZivuMainWindow::RequestTermination() {
  if (close_agreed_) return;
  if (StatusDialog::AnyShown()) {
    // An operation is running; it ends the request when its status dialog goes.
    termination_pending_ = true;
    StatusDialog::SetAllHiddenHook([self = QPointer<ZivuMainWindow>(this)] {
      if (self && self->termination_pending_) {
        self->termination_pending_ = false;
        // The hook runs inside the call that hides the dialog, for example in packDatabase.
        // Queuing lets that operation return before the window closes.
        QMetaObject::invokeMethod(self, &ZivuMainWindow::RequestTermination, Qt::QueuedConnection);
      }
    });
    return;
  }
  if (QWidget* modal = QApplication::activeModalWidget()) {
    // Dismiss the dialog, then ask again once its loop has returned. A dialog that will not be
    // dismissed keeps the program running: the user answers it first.
    modal->close();
    if (modal->isVisible()) return;
    // The dialog's own event loop is still on the stack here; a direct call would close the window
    // beneath it.
    QMetaObject::invokeMethod(this, &ZivuMainWindow::RequestTermination, Qt::QueuedConnection);
    return;
  }
  close();
}

}  // namespace diduv
