// What kind of recipe file a file is (see exchange_file.h).
#include "interchange/exchange_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

namespace diduv {

namespace {

// Only text is folded to lower case, so end must be passed in lower case or it never matches.
bool EndsWithNoCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  text.remove_prefix(text.size() - end.size());
  for (size_t i = 0; i < end.size(); ++i) {
    // tolower is undefined for negative values, which a plain char above 0x7F can be; hence the
    // cast.
    if (std::tolower(static_cast<unsigned char>(text[i])) != end[i]) return false;
  }
  return true;
}

ExchangeFileKind KindByName(std::string_view name) {
  return EndsWithNoCase(name, ".xml") || EndsWithNoCase(name, ".beerxml")
             ? ExchangeFileKind::kBeerXml
             : ExchangeFileKind::kZxf;
}

}  // namespace

ExchangeFileKind ExchangeKindOfBytes(std::string_view start, std::string_view name) {
  if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
  const size_t first = start.find_first_not_of(" \t\r\n");
  // Blanks are skipped for the "<" only; the "D" below must be the very first character.
  if (first != std::string_view::npos && start[first] == '<') return ExchangeFileKind::kBeerXml;
  if (start.empty() || start[0] == 'D') return ExchangeFileKind::kZxf;
  return KindByName(name);
}

ExchangeFileKind ExchangeKindOfFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return KindByName(path);
  std::string start(kExchangeSniffLength, '\0');
  ssize_t n = -1;
  struct stat st {};
  // Anything but a regular file leaves n at -1 and so goes by its name, unread.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    do {
      // A signal may interrupt the read, which is then repeated.
      n = ::read(fd, start.data(), start.size());
    } while (n < 0 && errno == EINTR);
  }
  ::close(fd);
  if (n < 0) return KindByName(path);
  // Cuts off the unused zero bytes, so an empty file gives an empty start and counts as ZXF.
  start.resize(static_cast<size_t>(n));
  return ExchangeKindOfBytes(start, path);
}

}  // namespace diduv
