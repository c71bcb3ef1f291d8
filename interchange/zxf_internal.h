// Pieces the ZXF reader and writer share: automatic flushing switched off for a run, and the
// system's reason for a failed file operation without the path the status names.
#pragma once

#include <string>

#include "storage/engine.h"
#include "storage/status.h"

namespace diduv::zxf_internal {

// Switches off the engine's automatic flushing of tables and indexes while it lives, so a run
// over thousands of recipes does not commit every write; puts the switches back as they were.
class FlushingOff {
 public:
  FlushingOff() : commit_(CommitOnWrite()), index_(IndexCommit()) {
    SetCommitOnWrite(false);
    SetIndexCommit(false);
  }
  ~FlushingOff() {
    SetCommitOnWrite(commit_);
    SetIndexCommit(index_);
  }
  FlushingOff(const FlushingOff&) = delete;
  FlushingOff& operator=(const FlushingOff&) = delete;

 private:
  bool commit_;
  bool index_;
};

// "No such file or directory" from "/tmp/X.ZXF: No such file or directory".
inline std::string ReasonOf(const Status& status, const std::string& path) {
  const std::string& text = status.message();
  if (text.compare(0, path.size() + 2, path + ": ") == 0) return text.substr(path.size() + 2);
  return text.empty() ? "unknown error" : text;
}

}  // namespace diduv::zxf_internal
