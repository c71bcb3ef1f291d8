// ZivuMainWindow: the program's frame, a multiple-document window with the menu bar, the toolbar
// and the document area in which the child windows open. The window folders register their child
// makers, commands and help contexts with it (app/windows.h); it knows no window itself. Every
// command (menu item, key, toolbar button) reaches the active child window first and the server
// of its row otherwise; the main window serves its own commands (sort order, toolbar position,
// packing, the calculator and calendar, printer setup, the external editor, help, About, the
// Window menu, Exit) and creates the children the windows request. It implements the
// ShellServices the windows use.
//
// Building follows the program's start order: the tables are opened (OpenProgramTables); the
// frame gets its title, icon, its commands (its own and the folders') and the menu bar built from
// them, with the Window menu at position 5; then the six lists, the settings file and the recipe
// list; the toolbar from "Toolbar_1" at the position of the settings; the printer object.
// SetupWindow then makes the document area, grays the commands that need a child window and sets
// the check marks of the sort order and the toolbar position; ShowAbout shows the About dialog.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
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

// The frame's help contexts (the window folders declare their own).
inline constexpr int32_t kHelpConfigureEditor = 6;   // the Configure Editor chooser
inline constexpr int32_t kHelpBrewingTutorial = 11;  // the Brewing Tutorial topic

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

  // The commands, child makers and help contexts registered by the frame and the folders.
  const WindowRegistry& registry() const { return registry_; }
  // Replaces the maker of a registered kind of child window (tests make their own children).
  void ReplaceChildMaker(ChildKind kind, ChildMaker maker);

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
  QWidget* RequestChild(const ChildRequest& request) override;
  QWidget* ShowRecipe(int32_t recipe_id) override;
  int32_t ActiveRecipeNumber() const override;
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
  StatusDialog* keptStatusDialog() const { return status_dialog_; }
  // The widget of the active child window, or null.
  QWidget* activeChild() const;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createMenus();
  QMenu* popupMenu(const QString& path);
  void updateWindowMenu();
  void subWindowActivated(QMdiSubWindow* window);
  void setChecked(int command, bool checked);
  bool mayCloseAllChildren();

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

  WindowRegistry registry_;
  int32_t help_context_ = kHelpMainWindow;

  bool close_agreed_ = false;
  bool termination_pending_ = false;
  std::function<void()> closed_hook_;
};

}  // namespace diduv
