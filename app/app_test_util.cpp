// The main-window fixture of the app tests (see app_test_util.h).
#include "app/app_test_util.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include "app/program_data.h"
#include "database/settings.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv {

// Runs the built program as a child process, and carries the main-window fixture from SetUp
// through StartProgram to TearDown. The data directory and the error reporter are set before the
// application object exists, because its start already uses them. TearDown also copes with a test
// that never started the program or whose start failed.
ProgramRun RunBuiltProgram(const QStringList& arguments,
                           const std::vector<std::pair<QString, QString>>& extra) {
  TempDir temp;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
    env.remove(name);
  }
  env.insert("TMPDIR", temp.path());
  // Set last, so a caller can put back a display variable removed above or replace TMPDIR.
  for (const auto& [name, value] : extra) env.insert(name, value);
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QCoreApplication::applicationDirPath() + "/diduv", arguments);
  ProgramRun run;
  if (!program.waitForFinished(60000)) {
    program.kill();
    // Reaps the killed process; run keeps status -1 and empty output, as when the program could
    // not be launched.
    program.waitForFinished();
    return run;
  }
  run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  run.out = program.readAllStandardOutput().toStdString();
  run.err = program.readAllStandardError().toStdString();
  return run;
}

void MainWindowFixture::SetUp() {
  SetProgramDataDirectory(data_.slash_path());
  SetErrorReporter(
      [](const ErrorReport& report) { ADD_FAILURE() << "engine error: " << report.message; });
}

void MainWindowFixture::StartProgram() {
  app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
  ASSERT_TRUE(app_->Start());
  w_ = app_->mainWindow();
  // The frame is the active window once the About dialog has gone, as a person finds it; its
  // keys work only then.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
}

void MainWindowFixture::TearDown() {
  // w_ points into app_, so it is closed before app_ is reset.
  if (w_ != nullptr) w_->close();
  if (app_ != nullptr) app_->End();
  app_.reset();
  CloseProgramTables();
  SetErrorReporter(nullptr);
  // No event loop runs here, so pending deleteLater() calls need this push.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace diduv
