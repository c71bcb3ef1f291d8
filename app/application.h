// ZivuApplication: the application object "Zivu". It creates the main window (which builds
// itself in the program's start order), runs the setup and shows the About dialog, runs the
// message loop until the main window is gone, and at its end writes the settings file and
// disposes the lists. The keys of the accelerator table are the shortcuts of the main window's
// actions.
#pragma once

#include <memory>

#include "app/main_window.h"

namespace diduv {

inline constexpr char kApplicationName[] = "Zivu";

class ZivuApplication {
 public:
  explicit ZivuApplication(MainWindowDeps deps = {});
  ~ZivuApplication();

  // Builds and shows the main window and shows the About dialog. False when the tables could not
  // be opened (the reason was shown); the program then ends.
  bool Start();
  // The message loop, until the main window has closed. Returns the loop's exit code.
  int Run();
  // The application's end: the settings file written and the lists disposed. Runs once.
  void End();

  ZivuMainWindow* mainWindow() const { return main_window_.get(); }

 private:
  MainWindowDeps deps_;
  std::unique_ptr<ZivuMainWindow> main_window_;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace diduv
