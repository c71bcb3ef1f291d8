// The shell's services as the windows see them. Windows never include the main window's header;
// they are handed a ShellServices when they are created and reach the frame only through it:
// enabling commands on menu and toolbar (EnableCommand), the current help context, the child
// request that opens recipe, formulator and log windows, the main window's status dialog, the
// program launcher, the parent for their dialogs and the program's state (Session). A child
// window's widget may also implement ChildWindow to take commands before the main window, to hear
// when it becomes active and to be asked before it closes.
#pragma once

#include <cstdint>

#include "controls/clipboard_edit.h"
#include "printing/current_printer.h"

class QWidget;

namespace diduv {

class DatabaseSession;
class Launcher;
class StatusDialog;

// The help contexts, one int32 for the whole program; 1 while the main window has no active
// child.
inline constexpr int32_t kHelpMainWindow = 1;
inline constexpr int32_t kHelpRecipeWindow = 2;
inline constexpr int32_t kHelpLogWindow = 3;
inline constexpr int32_t kHelpIbuCalculator = 4;
inline constexpr int32_t kHelpOpenFile = 5;
inline constexpr int32_t kHelpConfigureEditor = 6;
inline constexpr int32_t kHelpGetRecipe = 7;
inline constexpr int32_t kHelpGetTemplate = 8;
inline constexpr int32_t kHelpFilter = 9;
inline constexpr int32_t kHelpJudging = 10;
inline constexpr int32_t kHelpBrewingTutorial = 11;
inline constexpr int32_t kHelpFormulator = 12;
inline constexpr int32_t kHelpMaltMaintenance = 13;
inline constexpr int32_t kHelpStyleMaintenance = 14;
inline constexpr int32_t kHelpIbuPreferences = 15;
inline constexpr int32_t kHelpContextCount = 15;

// The control ids of the OK and Cancel buttons of dialogs, and of the Help buttons, which call the
// help file at the current context.
inline constexpr int kOkButtonId = 1;
inline constexpr int kCancelButtonId = 2;
inline constexpr int kHelpButtonId = 998;

// The kinds of child window a child request creates.
enum ChildMode : uint8_t {
  kChildRecipe = 0,          // RecipeWindow for recipe parameter 1 (0: a new recipe)
  kChildRecipeFromFile = 1,  // RecipeWindow that first asks for a text file
  kChildLog = 2,             // LogWindow for recipe parameter 1 and log entry parameter 2
  kChildTemplate = 3,        // RecipeWindow started from a template
  kChildFormulator = 4,      // FormulatorWindow for recipe parameter 1 (0: a new formulation)
};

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

  // The child request: set the mode and the parameters, then create the child. CreateChild
  // returns the new child's widget, or null when the mode makes none (or the user cancelled).
  virtual void SetChildMode(uint8_t mode) = 0;
  virtual void SetChildParameters(int32_t parameter1, int32_t parameter2) = 0;
  virtual QWidget* CreateChild() = 0;
  QWidget* RequestChild(uint8_t mode, int32_t parameter1, int32_t parameter2) {
    SetChildMode(mode);
    SetChildParameters(parameter1, parameter2);
    return CreateChild();
  }
  // Runs command as the menu would: the active child window first, then the main window. A
  // window sends a command it leaves to the main window so (a right click in the recipe text
  // asks for Open Log, which the main window serves with the window's RecipeNumber).
  virtual void RunCommand(int command) = 0;

  // Message 0x0401: wparam 0 sets child mode 0, 1 sets mode 4 (other values keep the mode);
  // lparam becomes parameter 1; then a child is created.
  virtual QWidget* OpenRecipeMessage(uint16_t wparam, int32_t lparam) = 0;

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

// Implemented by the widget of a child window that wants more than being shown.
class ChildWindow {
 public:
  virtual ~ChildWindow() = default;
  // Called when the child becomes the active child (true) and when it stops being it (false);
  // the place to enable or gray its commands and to set the help context.
  virtual void ActivationChanged(bool active) { (void)active; }
  // Every command reaches the active child first; true when the child carried it out.
  virtual bool HandleCommand(int command) {
    (void)command;
    return false;
  }
  // Asked before the window closes (also by Close all and Exit, before anything is closed);
  // asks the user about unsaved changes. True when it may close.
  virtual bool CanClose() { return true; }
  // The recipe a recipe or formulator window shows (ID_RCP, 0 for a recipe never saved), which
  // Open Log starts from; 0 for every other window.
  virtual int32_t RecipeNumber() const { return 0; }
};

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
