// The installed database session (see session.h).
#include "database/session.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/process_wide.h"

namespace diduv {

namespace {

DatabaseSession*& Installed() {
  static ProcessWide<DatabaseSession*> session("the installed database session");
  return *session;
}

}  // namespace

DatabaseSession& CurrentSession() {
  DatabaseSession* session = Installed();
  if (session == nullptr) {
    // A program or test that reaches the database without making its session: a fault of its
    // own start, shown at once rather than met as a crash somewhere later.
    std::fputs("DiduV: the database was used with no database session installed\n", stderr);
    std::abort();
  }
  return *session;
}

DatabaseSession* InstallSession(DatabaseSession* session) {
  return std::exchange(Installed(), session);
}

}  // namespace diduv
