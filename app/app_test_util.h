// The real main window for app tests: the program started through its application object on an
// empty temporary data directory, with scripted message boxes and dialogs, a recording launcher
// and help viewer, and any engine error failing the test. A test derives its fixture from
// MainWindowFixture and starts the program in SetUp (or later, when it first writes files the
// start reads).
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

namespace diduv {

// What a run of the built program left.
struct ProgramRun {
  int status = -1;  // its exit status; -2 when a signal ended it, -1 when it did not end in 60 s
  std::string out;
  std::string err;
};

// The built program run as a script on a machine without a display runs it: no DISPLAY,
// WAYLAND_DISPLAY, QT_QPA_PLATFORM or XDG_RUNTIME_DIR (Qt's fallback for the last lands in a
// temporary directory of the run, removed at its end), with extra variables set.
ProgramRun RunBuiltProgram(const QStringList& arguments,
                           const std::vector<std::pair<QString, QString>>& extra = {});

class MainWindowFixture : public ::testing::Test {
 protected:
  // The data directory of a fresh start (the program state is fresh already); engine errors fail.
  void SetUp() override;
  // Closes the main window, ends the program, closes its tables and deletes what was left to
  // delete later.
  void TearDown() override;

  // Starts the program; w_ is its main window (a fatal failure when the start fails).
  void StartProgram();

  testing::FreshProgramState fresh_;
  TempDir data_;
  RecordingLauncher launcher_;
  RecordingHelp help_;
  ScriptedBoxes boxes_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ZivuApplication> app_;
  ZivuMainWindow* w_ = nullptr;
};

}  // namespace diduv
