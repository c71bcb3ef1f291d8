// ZivuMainWindow: the program's frame, a multiple-document window with menu 101, the toolbar and
// the document area in which recipe, formulator and log windows open. Every command (menu item,
// accelerator key, toolbar button) reaches the active child window first and the main window
// otherwise; the main window serves its own commands (sort order, toolbar position, packing, the
// calculator and calendar, printer setup, the external editor, help, About, the Window menu,
// Exit) and opens child windows through the child request. It implements the ShellServices the
// windows use.
//
// Building follows the program's start order: the tables are opened (OpenProgramTables); the
// frame gets its title, icon, menu 101 (built from the command table) and the Window menu at
// position 5; then the six lists, the settings file and the recipe list; the toolbar from
// "Toolbar_1" at the position of the settings; the printer object.
// SetupWindow then makes the document area, grays the commands that need a child window and sets
// the check marks of the sort order and the toolbar position; ShowAbout shows the About dialog.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/command_table.h"
#include "app/toolbar_data.h"
#include "shell/services.h"
#include "shell/status_dialog.h"

class QAction;
class QMdiArea;
class QMenu;

namespace diduv {

class HelpService;
class OWLToolbar;

// Builds the child window of a child request from its parameters; null when there is none (the
// user cancelled choosing a file, or the mode's window does not exist).
using ChildMaker =
    std::function<QWidget*(ShellServices& shell, int32_t parameter1, int32_t parameter2)>;

// The outside services the main window uses; null members get the real ones.
struct MainWindowDeps {
  Launcher* launcher = nullptr;
  HelpService* help = nullptr;
};

class ZivuMainWindow : public QMainWindow, public ShellServices {
 public:
  explicit ZivuMainWindow(MainWindowDeps deps = {});
  ~ZivuMainWindow() override;

  // False when the tables could not be opened; open_message() says why.
  bool opened() const { return opened_; }
  const std::string& open_message() const { return open_message_; }

  // The setup after building: the document area, the commands grayed, the check marks of the
  // sort order and the toolbar position (the About dialog is ShowAbout).
  void SetupWindow();
  void ShowAbout();

  // Installs the window a child mode creates (the concrete windows register theirs).
  void SetChildMaker(uint8_t mode, ChildMaker maker);

  // Runs a command as the menu would: the active child first, then the server of its row in the
  // command table.
  void DispatchCommand(int command);
  // The server of command's row; false for a command no row serves (child windows only).
  bool HandleOwnCommand(int command);

  // The commands the main window serves itself (the servers of their rows).
  void sortOrder(char order);
  void toolbarPosition(ToolbarPlacement position);
  void packDatabase();
  void configureEditor();
  void printerSetup();
  void startCalculator();
  void startCalendar();
  void helpIndex();
  void helpOnHelp();
  void closeAll();
  void cascade();
  void tile();
  void arrangeIcons();
  // The edit commands on the field that has the focus, when its window has not taken them.
  void editFocusCommand(int command);

  // Lays out the frame: the layout message to each child of the client area (the toolbar takes
  // its strip), then the document area gets what is left.
  void LayoutFrame();

  // Ends the program as Exit does, also when the request comes from outside (a signal): a modal
  // dialog still open is dismissed first, an operation with a status dialog is let finish.
  void RequestTermination();

  // Called once the main window has agreed to close (the application ends its loop).
  void SetClosedHook(std::function<void()> hook) { closed_hook_ = std::move(hook); }

  // ShellServices.
  void EnableCommand(int command, bool enabled) override;
  void EnableMenuCommand(int command, bool enabled) override;
  void EnableToolCommand(int command, bool enabled) override;
  bool CommandEnabled(int command) const override;
  void EnableEditMenu(bool enabled) override;
  EditCommandTargets EditTargets() override;
  int32_t HelpContext() const override { return help_context_; }
  void SetHelpContext(int32_t context) override { help_context_ = context; }
  void ShowHelp(int32_t context) override;
  void SetChildMode(uint8_t mode) override { child_mode_ = mode; }
  void SetChildParameters(int32_t parameter1, int32_t parameter2) override {
    child_parameter1_ = parameter1;
    child_parameter2_ = parameter2;
  }
  QWidget* CreateChild() override;
  QWidget* OpenRecipeMessage(uint16_t wparam, int32_t lparam) override;
  void RunCommand(int command) override { DispatchCommand(command); }
  StatusDialog* MainStatusDialog(bool cancel_shown) override;
  const CurrentPrinter& Printer() const override { return printer_; }
  QWidget* MainWidget() override { return this; }
  Launcher& ProgramLauncher() override { return *launcher_; }
  // The session the program body installed for the run.
  DatabaseSession& Session() override;

  // For tests and the frame.
  QAction* commandAction(int command) const;
  bool commandChecked(int command) const;
  QMenu* editMenu() const { return edit_menu_; }
  QMenu* windowMenu() const { return window_menu_; }
  QMdiArea* documentArea() const { return mdi_; }
  OWLToolbar* toolbar() const { return toolbar_; }
  QWidget* frameClient() const { return client_; }
  uint8_t childMode() const { return child_mode_; }
  int32_t childParameter1() const { return child_parameter1_; }
  int32_t childParameter2() const { return child_parameter2_; }
  StatusDialog* keptStatusDialog() const { return status_dialog_; }
  // The widget of the active child window, or null.
  QWidget* activeChild() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void createMenus();
  QMenu* popupMenu(const QString& path);
  void updateWindowMenu();
  void subWindowActivated(QMdiSubWindow* window);
  void setChecked(int command, bool checked);
  bool mayCloseAllChildren();
  bool translateAccelerator(QObject* watched, QEvent* event);

  bool opened_ = false;
  std::string open_message_;
  std::unique_ptr<Launcher> own_launcher_;
  std::unique_ptr<HelpService> own_help_;
  Launcher* launcher_ = nullptr;
  HelpService* help_ = nullptr;

  QWidget* client_ = nullptr;
  QMdiArea* mdi_ = nullptr;
  OWLToolbar* toolbar_ = nullptr;
  QMenu* edit_menu_ = nullptr;
  QMenu* window_menu_ = nullptr;
  std::map<int, QAction*> actions_;
  std::map<int, bool> checked_;
  std::map<QString, QMenu*> popups_;
  CurrentPrinter printer_;
  QPointer<StatusDialog> status_dialog_;
  QPointer<QMdiSubWindow> active_child_;

  uint8_t child_mode_ = 0;
  int32_t child_parameter1_ = 0;
  int32_t child_parameter2_ = 0;
  std::array<ChildMaker, 5> child_makers_;
  int32_t help_context_ = kHelpMainWindow;

  bool close_agreed_ = false;
  bool termination_pending_ = false;
  std::function<void()> closed_hook_;
};

}  // namespace diduv
