// File names: existence through stat(2), and splitting a path at its last "/" and the last "."
// of its last component.
#include "storage/files.h"

#include <sys/stat.h>

namespace diduv {

bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  struct stat st;
  return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FileNameParts SplitFileName(std::string_view path) {
  FileNameParts parts;
  const size_t slash = path.rfind('/');
  const size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  parts.directory = std::string(path.substr(0, name_start));
  std::string_view last = path.substr(name_start);
  // "." and ".." are directory names; a dot that starts the name (".profile") starts no
  // extension.
  const size_t dot = last.rfind('.');
  if (last == "." || last == ".." || dot == std::string_view::npos || dot == 0) {
    parts.name = std::string(last);
  } else {
    parts.name = std::string(last.substr(0, dot));
    parts.extension = std::string(last.substr(dot));
  }
  return parts;
}

std::string DirectoryOf(std::string_view path) {
  std::string dir = SplitFileName(path).directory;
  return dir.empty() ? std::string(".") : dir;
}

}  // namespace diduv
