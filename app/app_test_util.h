// The real main window for app tests: the program started through its application object on an
// empty temporary data directory, with scripted message boxes and dialogs, a recording launcher
// and help viewer, and any engine error failing the test. A test derives its fixture from
// MainWindowFixture and starts the program in SetUp (or later, when it first writes files the
// start reads).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/application.h"
#include "app/main_window.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

namespace diduv {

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
