// Ending through the normal path when the system asks: SIGTERM (logout, shutdown), SIGINT
// (Ctrl+C) and SIGHUP (the terminal went away). The signal handler only writes a byte into a
// pipe (the one thing it may safely do); a socket notifier on the other end runs the program's
// request on the event loop, where the windows are asked and the end path runs as on Exit.
#pragma once

#include <functional>

class QObject;

namespace diduv {

// Installs the handlers; request runs on the event loop once per signal received. owner is the
// parent of the notifier. False when the pipe or the handlers could not be set up.
bool InstallTerminationSignals(QObject* owner, std::function<void()> request);

}  // namespace diduv
