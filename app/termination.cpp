// Ending on SIGTERM, SIGINT and SIGHUP (see termination.h).
#include "app/termination.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

#include "base/process_wide.h"

namespace diduv {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pair of sockets the signal handler writes to and the loop reads from: -1 until the
// signals are installed. Its reset gives the signals their default handling back and closes the
// pair.
struct SignalPipe {
  int fds[2] = {-1, -1};

  bool operator==(const SignalPipe& other) const {
    return fds[0] == other.fds[0] && fds[1] == other.fds[1];
  }
};

int* SignalFds() {
  static ProcessWide<SignalPipe> pipe(
      "the termination signals' socket pair", ResetPhase::kValues,
      [](SignalPipe& p) {
        for (int sig : kSignals) ::signal(sig, SIG_DFL);
        for (int& fd : p.fds) {
          if (fd >= 0) ::close(fd);
          fd = -1;
        }
      },
      nullptr);
  return pipe->fds;
}

// The pair is made before the handler is installed, so the handler only reads it.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Nothing can be done about a full pipe: a request is already waiting then.
  [[maybe_unused]] ssize_t written = ::write(SignalFds()[0], &byte, 1);
  errno = saved;
}

}  // namespace

bool InstallTerminationSignals(QObject* owner, std::function<void()> request) {
  int* fds = SignalFds();
  if (fds[0] < 0) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return false;
    for (int i : {0, 1}) ::fcntl(fds[i], F_SETFL, ::fcntl(fds[i], F_GETFL) | O_NONBLOCK);
  }
  const int read_fd = fds[1];
  auto* notifier = new QSocketNotifier(read_fd, QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner,
                   [read_fd, request = std::move(request)] {
                     char bytes[16];
                     while (::read(read_fd, bytes, sizeof bytes) > 0) {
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
  for (int sig : kSignals) {
    ok = ::sigaction(sig, &action, nullptr) == 0 && ok;
    sigaddset(&handled, sig);
  }
  // A signal that arrived while it was blocked (the program may start with them blocked) is
  // delivered now, to the handler.
  ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
  return ok;
}

}  // namespace diduv
