// File names: whether a file exists, and a path split into its directory, base name and
// extension. Paths use "/" as separator; whole names and extensions are kept (no 8.3 limits).
#pragma once

#include <string>
#include <string_view>

namespace diduv {

// True when name is an existing file of any kind but a directory (read-only and hidden files
// included). Symbolic links are followed.
bool FileExists(const std::string& name);

struct FileNameParts {
  std::string directory;  // up to and including the last "/"; "" when the path has none
  std::string name;       // the last component without its extension
  std::string extension;  // from the last "." of the last component, the dot included; ""
                          // when there is none or the only dot starts the component
};

// Splits path into its parts; directory + name + extension gives path back.
FileNameParts SplitFileName(std::string_view path);

// The folder a file is in, to list, sync or ask for free space: the directory part of path (with
// its "/"), or "." when path has none.
std::string DirectoryOf(std::string_view path);

}  // namespace diduv
