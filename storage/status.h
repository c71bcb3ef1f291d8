// Status: the result of a step below the engine (the file seam and the codecs of the DBF, DBT and
// IND formats). It carries the code the engine will report (a DOS-style system code such as 2 for
// "File not found", or one of the engine's own codes) and a text saying what went wrong. Decoders
// return a Corruption status and never throw.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace diduv {

class [[nodiscard]] Status {
 public:
  enum class Kind : uint8_t { kOk, kNotFound, kIoError, kCorruption, kDiskFull, kShortRead };

  Status() = default;

  static Status OK() { return Status(); }
  // The file or directory does not exist (code 2).
  static Status NotFound(std::string_view msg) { return Status(Kind::kNotFound, 2, msg); }
  // A failure of the operating system; code is the DOS-style code errno maps to.
  static Status IoError(std::string_view msg, uint16_t code) {
    return Status(Kind::kIoError, code, msg);
  }
  // The bytes of a file are not what the format allows.
  static Status Corruption(std::string_view msg, uint16_t code = 210) {
    return Status(Kind::kCorruption, code, msg);
  }
  // No room left on the disk (code 101, "Disk write error (probable cause: Disk Full).").
  static Status DiskFull(std::string_view msg) { return Status(Kind::kDiskFull, 101, msg); }
  // The file ended before the bytes asked for (code 100, "Disk read error").
  static Status ShortRead(std::string_view msg) { return Status(Kind::kShortRead, 100, msg); }

  bool ok() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  bool IsNotFound() const { return kind_ == Kind::kNotFound; }
  bool IsDiskFull() const { return kind_ == Kind::kDiskFull; }
  bool IsCorruption() const { return kind_ == Kind::kCorruption; }
  // The code the engine reports for this failure; 0 when ok.
  uint16_t code() const { return code_; }
  const std::string& message() const { return message_; }
  std::string ToString() const;

 private:
  Status(Kind kind, uint16_t code, std::string_view msg)
      : kind_(kind), code_(code), message_(msg) {}

  Kind kind_ = Kind::kOk;
  uint16_t code_ = 0;
  std::string message_;
};

// Maps an errno value to the DOS-style code the engine reports (ENOENT -> 2, EACCES -> 5, ENOSPC
// -> 101, ...). The one place where errno numbers are interpreted.
uint16_t SystemCodeFromErrno(int err);

}  // namespace diduv
