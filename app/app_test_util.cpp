// The main-window fixture of the app tests (see app_test_util.h).
#include "app/app_test_util.h"

#include <QCoreApplication>
#include <QEvent>

#include "app/program_data.h"
#include "database/settings.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv {

void MainWindowFixture::SetUp() {
  SetProgramDataDirectory(data_.slash_path());
  SetErrorReporter(
      [](const ErrorReport& report) { ADD_FAILURE() << "engine error: " << report.message; });
}

void MainWindowFixture::StartProgram() {
  app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
  ASSERT_TRUE(app_->Start());
  w_ = app_->mainWindow();
}

void MainWindowFixture::TearDown() {
  if (w_ != nullptr) w_->close();
  if (app_ != nullptr) app_->End();
  app_.reset();
  CloseProgramTables();
  SetErrorReporter(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace diduv
