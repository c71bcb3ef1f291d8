// The recording printer installed as the program's printer for a test: while a RecordingPrinter
// lives, the program's print job opens a recording device for the printer named kRecorderName (the
// name a fake shell's current printer carries), and every document printed on it is kept for the
// test to read line by line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/recording_printer_device.h"

namespace diduv::testing {

inline constexpr char kRecorderName[] = "Recorder";

class RecordingPrinter {
 public:
  explicit RecordingPrinter(RecordingDeviceSettings settings = {});
  ~RecordingPrinter();
  RecordingPrinter(const RecordingPrinter&) = delete;
  RecordingPrinter& operator=(const RecordingPrinter&) = delete;

  // The documents printed so far, in order.
  const std::vector<std::shared_ptr<RecordedDocument>>& documents() const { return *documents_; }
  // The texts of the document's lines, page by page, with "\f" standing for each page break
  // (the document of index -1: the last one); the empty page after the last eject is left out.
  std::vector<std::string> Lines(int index = -1) const;

 private:
  std::shared_ptr<std::vector<std::shared_ptr<RecordedDocument>>> documents_;
};

}  // namespace diduv::testing
