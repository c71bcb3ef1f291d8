// Ending on SIGTERM, SIGINT and SIGHUP (see termination.h).
#include "app/termination.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace diduv {

namespace {

int signal_fds[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Nothing can be done about a full pipe: a request is already waiting then.
  [[maybe_unused]] ssize_t written = ::write(signal_fds[0], &byte, 1);
  errno = saved;
}

}  // namespace

bool InstallTerminationSignals(QObject* owner, std::function<void()> request) {
  if (signal_fds[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signal_fds) != 0) return false;
    for (int fd : signal_fds) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  auto* notifier = new QSocketNotifier(signal_fds[1], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [request = std::move(request)] {
    char bytes[16];
    while (::read(signal_fds[1], bytes, sizeof bytes) > 0) {
    }
    request();
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  sigset_t handled;
  sigemptyset(&handled);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
    sigaddset(&handled, sig);
  }
  // A signal that arrived while it was blocked (the program may start with them blocked) is
  // delivered now, to the handler.
  ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  return ok;
}

}  // namespace diduv
