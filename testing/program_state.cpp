// The reset of all program state (see program_state.h).
#include "testing/program_state.h"

#include <memory>

#include "base/process_wide.h"
#include "database/session.h"

namespace diduv::testing {

namespace {

// The session of the test that runs.
std::unique_ptr<DatabaseSession>& TestSession() {
  static std::unique_ptr<DatabaseSession> session;
  return session;
}

}  // namespace

void RenewSession() {
  auto session = std::make_unique<DatabaseSession>();
  InstallSession(session.get());
  TestSession() = std::move(session);
}

void ResetProgramState() {
  // The tables close (and bind nothing) before the session they were bound to goes.
  ResetProcessWide();
  RenewSession();
}

}  // namespace diduv::testing
