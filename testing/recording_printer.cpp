// The recording printer of the tests (see recording_printer.h).
#include "testing/recording_printer.h"

#include "printing/print_job.h"

namespace diduv::testing {

RecordingPrinter::RecordingPrinter(RecordingDeviceSettings settings)
    : documents_(std::make_shared<std::vector<std::shared_ptr<RecordedDocument>>>()) {
  ProgramPrintJob().SetDeviceFactory(RecordingDeviceFactory(kRecorderName, settings, documents_));
}

RecordingPrinter::~RecordingPrinter() { ProgramPrintJob().SetDeviceFactory(nullptr); }

std::vector<std::string> RecordingPrinter::Lines(int index) const {
  std::vector<std::string> lines;
  if (documents_->empty()) return lines;
  const size_t at = index < 0 ? documents_->size() - 1 : static_cast<size_t>(index);
  if (at >= documents_->size()) return lines;
  const RecordedDocument& doc = *(*documents_)[at];
  for (size_t page = 0; page < doc.pages.size(); ++page) {
    // The empty page the last eject leaves behind is no page of the report.
    if (page + 1 == doc.pages.size() && doc.pages[page].empty()) break;
    if (page > 0) lines.push_back("\f");
    for (const RecordedDocument::Line& line : doc.pages[page]) lines.push_back(line.text);
  }
  return lines;
}

}  // namespace diduv::testing
