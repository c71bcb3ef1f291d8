// The engine's error state: `ErrorCode` and `ErrorText`, the `HaltOnError` switch and the error
// reporter. Every public operation of the table engine and the date helpers sets `ErrorCode` to 0
// first and raises its failures here. With `HaltOnError` on, a raised error goes to the installed
// reporter at once: the GUI shows "Program halted." and ends the program through its normal end
// path; tests install a recorder. This module knows nothing of tables so that the text and date
// helpers can use it on their own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace diduv {

// What a reporter receives: the code, the whole message ("description (Error # code) text") and
// the caption ("Program halted.").
struct ErrorReport {
  uint16_t code = 0;
  std::string message;
  std::string caption;
};
using ErrorReporter = std::function<void(const ErrorReport&)>;

// The code of the last failure; 0 after an operation that succeeded.
uint16_t ErrorCode();
// The text of the last failure, naming the operation, file and values involved (at most 255
// characters).
const std::string& ErrorText();

// Sets both to "no error". Every public operation calls this first.
void ClearError();
// Records a failure (the text is cut to 255 characters). With `HaltOnError` on, the report goes to
// the reporter and `ErrorText` is cleared; `ErrorCode` keeps the code.
void RaiseError(uint16_t code, std::string_view text);
// Records a failure as RaiseError does but never reports it, whatever `HaltOnError` says: for a
// failure the caller learns of from a result of its own and tells the user about itself.
void SetErrorQuietly(uint16_t code, std::string_view text);

void SetHaltOnError(bool on);
bool HaltOnError();

// Installs the function that receives reports while `HaltOnError` is on; none (the default)
// writes the report to standard error. Returns the reporter that was installed before.
ErrorReporter SetErrorReporter(ErrorReporter reporter);

// The description of a code: "File not found" for 2, "Undefined error" for a code not listed.
std::string ErrorDescription(uint16_t code);
// description + " (Error # " + code + ") " + text.
std::string ErrorMessage(uint16_t code, std::string_view text);

inline constexpr std::string_view kHaltCaption = "Program halted.";

}  // namespace diduv
