// The error state of the engine and the descriptions of its error codes.
#include "storage/error_state.h"

#include <cstdio>

#include "base/process_wide.h"

namespace diduv {
namespace {

// Keeps one process-wide record of the last failure and turns numeric codes into readable
// messages. The setters and getters all work on the single object behind State(), so a change made
// through one is seen by the others at once. A raised failure is stored first; if halting is on,
// its code is then looked up in the table, formatted into one message and passed to the reporter,
// or to standard error if none is installed. The formatting functions at the end read no shared
// state and can be called at any time.
struct Description {
  // Both bounds are inclusive, and a single code has the same value in both. The entry 1203 to
  // 1299 gives one text to 97 codes.
  uint16_t first;
  uint16_t last;
  const char* text;
};

// Codes 1-162 are operating-system and file-system conditions, 200-209 run-time conditions, 210
// and above the engine's own.
constexpr Description kDescriptions[] = {
    {1, 1, "Invalid DOS function code"},
    {2, 2, "File not found"},
    {3, 3, "Path not found"},
    {4, 4, "Too many open files"},
    {5, 5, "File access denied"},
    {6, 6, "Invalid file handle"},
    {8, 8, "Not enough memory"},
    {9, 9, "Memory block address invalid"},
    {10, 10, "Environment invalid"},
    {11, 11, "Format invalid"},
    {12, 12, "Invalid file access code"},
    {13, 13, "Data invalid"},
    {14, 14, "Unknown unit"},
    {20, 20, "Unknown unit"},
    {15, 15, "Invalid drive number"},
    {16, 16, "Cannot remove current directory"},
    {17, 17, "Cannot rename across drives"},
    {18, 18, "Too many open files"},
    {19, 19, "Disk write-protected"},
    {21, 21, "Drive not ready"},
    {22, 22, "Unknown command"},
    {23, 23, "CRC error in data"},
    {24, 24, "Bad drive request structure length"},
    {25, 25, "Disk seek error"},
    {26, 26, "Unknown media type"},
    {27, 27, "Disk sector not found"},
    {28, 28, "Printer out of paper"},
    {29, 29, "Device write fault"},
    {30, 30, "Device read fault"},
    {31, 31, "General failure"},
    {32, 32, "File sharing violation"},
    {33, 33, "File lock violation"},
    {34, 34, "Disk change invalid"},
    {35, 35, "File Control Block unavailable"},
    {36, 36, "File sharing buffer overflow"},
    {50, 50, "Unsupported network request"},
    {51, 51, "Remote machine not listening"},
    {52, 52, "Duplicate name on network"},
    {53, 53, "Network name not found"},
    {54, 54, "Network busy"},
    {55, 55, "Device no longer exists on network"},
    {56, 56, "Net-Bios command limit exceeded"},
    {57, 57, "Error in network adapter hardware"},
    {58, 58, "Incorrect response from network"},
    {59, 59, "Unexpected network error"},
    {60, 60, "Remote adapter incompatible"},
    {100, 100, "Disk read error"},
    {101, 101, "Disk write error (probable cause: Disk Full)."},
    {102, 102, "File not assigned"},
    {103, 103, "File not open"},
    {104, 104, "File not open for input"},
    {105, 105, "File not open for output"},
    {106, 106, "Invalid numeric format"},
    {150, 150, "Disk write-protected"},
    {151, 151, "Unknown unit"},
    {152, 152, "Drive not ready"},
    {153, 153, "Unknown command"},
    {154, 154, "CRC error in data"},
    {155, 155, "Bad drive request structure length"},
    {156, 156, "Disk seek error"},
    {157, 157, "Unknown media type"},
    {158, 158, "Disk sector not found"},
    {159, 159, "Printer out of paper"},
    {160, 160, "Device write fault"},
    {161, 161, "Device read fault"},
    {162, 162, "File sharing violation"},
    {200, 200, "Division by zero error"},
    {201, 201, "Range check error"},
    {202, 202, "Stack overflow error"},
    {203, 203, "Heap overflow error"},
    {204, 204, "Invalid pointer operation"},
    {205, 205, "Floating point overflow"},
    {206, 206, "Floating point underflow"},
    {207, 207, "Invalid floating point operation"},
    {208, 208, "Overlay-manager not installed"},
    {209, 209, "Overlay file read error"},
    {210, 210, "Not a dBASE data file"},
    {211, 211, "Invalid database field type encountered"},
    {212, 212, "Request beyond range"},
    {213, 213, "End of file found unexpectedly"},
    {214, 214, "File already in use"},
    {215, 215, "No database in use"},
    {216, 216, "Invalid size"},
    {217, 217, "Insufficient memory"},
    {218, 218, "Invalid pointer specified"},
    {219, 219, "Cannot duplicate file handle"},
    {220, 220, "Invalid parameter"},
    {221, 221, "Index file not open"},
    {222, 222, "Corrupted index file"},
    {223, 223, "Index version mismatch"},
    {224, 224, "Cyclical relationship detected"},
    {225, 225, "Exclusive Use() required"},
    {226, 226, "BROWSE not active"},
    {227, 227, "Insufficient disk space "},
    {228, 228, "Unbalanced Push/Pop operation "},
    {229, 229, "dBASE IV memo files not supported"},
    {230, 230, "No dBASE memory variables loaded"},
    {231, 231, "Screen library not open"},
    {239, 239, "Missing colon in time"},
    {240, 240, "Non-numeric character in time"},
    {241, 241, "Invalid time specified"},
    {242, 242, "Negative time specified"},
    {243, 243, "TimeDiff result negative"},
    {254, 254, "Mirel internal error"},
    {1003, 1003, "Invalid memo address"},
    {1004, 1004, "Disk full"},
    {1005, 1005, "Memo file write error"},
    {1007, 1007, "Memo file is already open"},
    {1012, 1012, "Insufficient disk space to pack memo file"},
    {1017, 1017, "Cannot lock memo file"},
    {1018, 1018, "Cannot unlock memo file"},
    {1019, 1019, "Invalid memo operation: database not open or no memo field in database"},
    {1100, 1100, "Not a valid operation on Linked List"},
    {1101, 1101, "Virtual File Manager Unit not Linked in"},
    {1102, 1102, "Virtual File Memory Management Error"},
    {1103, 1103, "Invalid Operation "},
    {1200, 1200, "Record not locked"},
    {1201, 1201, "File not locked"},
    {1202, 1202, "Semaphore file error"},
    {1203, 1299, "Network Error"},
    {1300, 1300, "File format not supported"},
};

// The defaults matter: until SetHaltOnError(false) is called, the first raised error is already
// reported, and with no reporter set it goes to standard error.
struct ErrorState {
  uint16_t code = 0;
  std::string text;
  bool halt_on_error = true;
  ErrorReporter reporter;
};

// The function-local static is built on the first call, so code that runs during the start-up of
// another source file can already use the error state.
ErrorState& State() {
  static ProcessWide<ErrorState> state("the error state, its reporter and HaltOnError",
                                       ResetPhase::kValues, nullptr, [](const ErrorState& s) {
                                         // True only while each field still has its default value.
                                         // A field added to ErrorState needs its own condition
                                         // here, or a changed value in it would go unnoticed.
                                         return s.code == 0 && s.text.empty() && s.halt_on_error &&
                                                !s.reporter;
                                       });
  return *state;
}

}  // namespace

uint16_t ErrorCode() { return State().code; }
// Returns a reference to the live string, not a snapshot: the next ClearError, RaiseError or
// SetErrorQuietly changes what it shows. Copy it to keep the text across another operation.
const std::string& ErrorText() { return State().text; }

void ClearError() {
  State().code = 0;
  State().text.clear();
}

// Returns normally once the reporter has returned, so the caller must still leave its own
// operation after the failure. The code should not be 0, since that value reads as "no error"
// afterwards.
void RaiseError(uint16_t code, std::string_view text) {
  ErrorState& s = State();
  s.code = code;
  // The cut counts bytes, so 300 bytes keep the first 255, while a shorter or empty text is taken
  // whole.
  s.text.assign(text.substr(0, 255));
  if (!s.halt_on_error) return;
  // The message is built while s.text still holds the details, so this must come before the clear
  // below. The report owns its strings, so a reporter that calls ClearError does not change the
  // report it is reading.
  ErrorReport report{code, ErrorMessage(code, s.text), std::string(kHaltCaption)};
  // Clearing before the call means ErrorText() is already empty inside the reporter, which has to
  // take the details from the report's message. ErrorCode() still returns the code there.
  s.text.clear();  // reading the text through the reporter clears it
  if (s.reporter) {
    // Copy: the reporter may install another one while it runs.
    ErrorReporter reporter = s.reporter;
    reporter(report);
  } else {
    std::fprintf(stderr, "%s: %s\n", report.caption.c_str(), report.message.c_str());
  }
}

// With halting off, this leaves the same state as RaiseError. With halting on, it differs in that
// the text also stays readable afterwards.
void SetErrorQuietly(uint16_t code, std::string_view text) {
  ErrorState& s = State();
  s.code = code;
  s.text.assign(text.substr(0, 255));
}

// Affects later RaiseError calls only; an error already recorded is not reported when the switch
// is turned on.
void SetHaltOnError(bool on) { State().halt_on_error = on; }
bool HaltOnError() { return State().halt_on_error; }

// Handing back the previous reporter lets a caller install its own for a while and restore the old
// one afterwards. An empty function brings back the output to standard error.
ErrorReporter SetErrorReporter(ErrorReporter reporter) {
  // The move leaves the stored function in an unspecified state, so the assignment that follows is
  // needed even when the new reporter is empty.
  ErrorReporter before = std::move(State().reporter);
  State().reporter = std::move(reporter);
  return before;
}

std::string ErrorDescription(uint16_t code) {
  // A linear scan in which the first match wins. It does not rely on sorted entries, and the table
  // is not sorted: 20 stands between 14 and 15. Code 1250 matches 1203 to 1299, while 7 matches
  // nothing and falls through.
  for (const Description& d : kDescriptions) {
    if (code >= d.first && code <= d.last) return d.text;
  }
  return "Undefined error";
}

// For code 2 and text "BREWS" the result is "File not found (Error # 2) BREWS". With an empty text
// the message ends in the space after the bracket.
std::string ErrorMessage(uint16_t code, std::string_view text) {
  std::string m = ErrorDescription(code);
  m += " (Error # ";
  m += std::to_string(code);
  m += ") ";
  m += text;
  return m;
}

}  // namespace diduv
