// The shell's services as the windows see them. Windows never include the main window's header;
// they are handed a ShellServices when they are created and reach the frame only through it:
// enabling commands on menu and toolbar (EnableCommand), the current help context, the typed
// child request, "show the window of recipe N", the main window's status dialog, the program
// launcher, the parent for their dialogs and the program's state (Session). A child window's
// widget may also implement ChildWindow to take commands before the main window, to hear when it
// becomes active and to be asked before it closes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "controls/clipboard_edit.h"
#include "printing/current_printer.h"
#include "shell/window_registry.h"

class QWidget;

namespace diduv {

class DatabaseSession;
class Launcher;
class StatusDialog;

// The help context while the main window has no active child (the initial one). Each window
// folder declares the contexts of its windows and dialogs and registers them (window_registry.h).
inline constexpr int32_t kHelpMainWindow = 1;

// The control ids of the OK and Cancel buttons of dialogs, and of the Help buttons, which call the
// help file at the current context.
inline constexpr int kOkButtonId = 1;
inline constexpr int kCancelButtonId = 2;
inline constexpr int kHelpButtonId = 998;

class ShellServices {
 public:
  virtual ~ShellServices() = default;

  // Enables or grays the menu item of command and the toolbar button of the same command.
  virtual void EnableCommand(int command, bool enabled) = 0;
  // The menu item only, or the toolbar button only (the edit fields keep each in step).
  virtual void EnableMenuCommand(int command, bool enabled) = 0;
  virtual void EnableToolCommand(int command, bool enabled) = 0;
  // Whether the menu item of command is enabled.
  virtual bool CommandEnabled(int command) const = 0;
  // Enables or grays the Edit popup as a whole.
  virtual void EnableEditMenu(bool enabled) = 0;
  // The menu and toolbar targets for a ClipboardEdit.
  virtual EditCommandTargets EditTargets() = 0;

  virtual int32_t HelpContext() const = 0;
  virtual void SetHelpContext(int32_t context) = 0;
  // Opens the help file at context (Help buttons pass HelpContext()).
  virtual void ShowHelp(int32_t context) = 0;

  // The child request: the maker registered for request.kind builds the window, which opens in
  // the document area and becomes the active child. Returns its widget, or null when the maker
  // made none (the user cancelled). A kind no folder registered is a programming error: the
  // brewer is told so, and no window opens.
  virtual QWidget* RequestChild(const ChildRequest& request) = 0;
  // Shows stored recipe recipe_id: the child window that shows it (RecipeNumber) becomes the
  // active one, restored when minimised; when none does, the recipe opens through the registered
  // recipe viewer. Returns the window's widget, or null.
  virtual QWidget* ShowRecipe(int32_t recipe_id) = 0;
  // The recipe of the active child window (its RecipeNumber), 0 when there is none or it is
  // minimised: what Open Log starts from.
  virtual int32_t ActiveRecipeNumber() const = 0;
  // Runs command as the menu would: the active child window first, then the command's server.
  // A window sends a command it leaves to another folder so (a right click in the recipe text
  // asks for Open Log).
  virtual void RunCommand(int command) = 0;

  // The main window's status dialog, created at its first use and kept; null when it cannot be
  // created. Cancel is shown or hidden for this use.
  virtual StatusDialog* MainStatusDialog(bool cancel_shown) = 0;

  // The printer object: the printer the reports go to (its DeviceName() for PrinterBegin).
  virtual const CurrentPrinter& Printer() const = 0;

  // The parent for dialogs and message boxes.
  virtual QWidget* MainWidget() = 0;
  virtual Launcher& ProgramLauncher() = 0;

  // The program's state the windows work on: the database session (database/session.h) with
  // its settings, lists and record buffers, which app/ makes for the run.
  virtual DatabaseSession& Session() = 0;
};

// Implemented by the widget of a child window that wants more than being shown. A window says
// which commands it carries out with SetCommandHandler, one handler per command id; that is the
// one way a child window takes commands.
class ChildWindow {
 public:
  virtual ~ChildWindow() = default;
  // Called when the child becomes the active child (true) and when it stops being it (false);
  // the place to enable or gray its commands and to set the help context.
  virtual void ActivationChanged(bool active) { (void)active; }
  // Every command reaches the active child first: its handler runs, if it has one. True when the
  // child carried the command out.
  virtual bool HandleCommand(int command) {
    auto it = command_handlers_.find(command);
    if (it == command_handlers_.end()) return false;
    it->second();
    return true;
  }
  // Asked before the window closes (also by Close all and Exit, before anything is closed);
  // asks the user about unsaved changes. True when it may close.
  virtual bool CanClose() { return true; }
  // The recipe a recipe or formulator window shows (ID_RCP, 0 for a recipe never saved), which
  // Open Log starts from and ShowRecipe finds; 0 for every other window.
  virtual int32_t RecipeNumber() const { return 0; }
  // Called when the brewer has chosen other methods for the bitterness and colour figures (the
  // session's figure_methods): the place to work the figures out again and name the methods.
  virtual void FigureMethodsChanged() {}

 protected:
  // The window carries out command with handler while it is the active child (a later handler
  // for the same command replaces the earlier one).
  void SetCommandHandler(int command, std::function<void()> handler) {
    command_handlers_[command] = std::move(handler);
  }

 private:
  std::map<int, std::function<void()>> command_handlers_;
};

// Tells every child window of the frame main (MainWidget(); none when it is null) that the
// bitterness and colour methods were changed (ChildWindow::FigureMethodsChanged).
void TellFigureMethodsChanged(QWidget* main);

// Saves the current help context, sets another while it lives, and restores the saved one: what
// every dialog does while it is open.
class ScopedHelpContext {
 public:
  ScopedHelpContext(ShellServices& shell, int32_t context)
      : shell_(shell), saved_(shell.HelpContext()) {
    shell_.SetHelpContext(context);
  }
  ~ScopedHelpContext() { shell_.SetHelpContext(saved_); }
  ScopedHelpContext(const ScopedHelpContext&) = delete;
  ScopedHelpContext& operator=(const ScopedHelpContext&) = delete;

 private:
  ShellServices& shell_;
  int32_t saved_;
};

}  // namespace diduv
