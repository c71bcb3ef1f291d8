// Pieces the ZXF and BeerXML readers and writers share: automatic flushing and halting switched
// off for a run, the engine's reason for its last failure, and the system's reason for a failed
// file operation without the path the status names.
#pragma once

#include <string>

#include "storage/engine.h"
#include "storage/error_state.h"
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

// Switches HaltOnError off while it lives: an import tells its failures itself.
class HaltingOff {
 public:
  HaltingOff() : halt_(HaltOnError()) { SetHaltOnError(false); }
  ~HaltingOff() { SetHaltOnError(halt_); }
  HaltingOff(const HaltingOff&) = delete;
  HaltingOff& operator=(const HaltingOff&) = delete;

 private:
  bool halt_;
};

// The reason of the engine's last failure, in the words of its error messages.
inline std::string FailureReason() {
  if (ErrorCode() == 0) return "the recipe table refused the write";
  return ErrorMessage(ErrorCode(), ErrorText());
}

// "No such file or directory" from "/tmp/X.ZXF: No such file or directory".
inline std::string ReasonOf(const Status& status, const std::string& path) {
  const std::string& text = status.message();
  if (text.compare(0, path.size() + 2, path + ": ") == 0) return text.substr(path.size() + 2);
  return text.empty() ? "unknown error" : text;
}

}  // namespace diduv::zxf_internal
