// The recording printer device of the tests.
#include "testing/recording_printer_device.h"

#include <utility>

namespace diduv {

// The factory makes a device for each request that names its printer and puts a fresh document in
// the shared list. The device writes what it is asked into that document, which the list keeps
// after the device is gone. Text goes to the last page, and an accepted new-page request starts
// the next.
std::vector<RecordedDocument::Line> RecordedDocument::AllLines() const {
  std::vector<Line> lines;
  for (const Page& page : pages) lines.insert(lines.end(), page.begin(), page.end());
  return lines;
}

RecordingPrinterDevice::RecordingPrinterDevice(RecordingDeviceSettings settings,
                                               std::shared_ptr<RecordedDocument> document)
    : settings_(settings), document_(std::move(document)) {}

int RecordingPrinterDevice::BeginDocument(std::string_view job_name, std::string_view title) {
  document_->job_name = std::string(job_name);
  document_->title = std::string(title);
  document_->begun = settings_.begin_status > 0;
  if (document_->begun) document_->pages.emplace_back();
  return settings_.begin_status;
}

void RecordingPrinterDevice::DrawText(int x, int y, std::string_view text) {
  // Text drawn before any page exists still gets one.
  if (document_->pages.empty()) document_->pages.emplace_back();
  document_->pages.back().push_back({x, y, std::string(text)});
}

int RecordingPrinterDevice::NewPage() {
  ++document_->new_page_requests;
  // With 3 set, requests 1 and 2 succeed; the third and later ones add no page, so further text
  // stays on the current one.
  if (settings_.fail_new_page_at > 0 &&
      document_->new_page_requests >= settings_.fail_new_page_at) {
    return 0;
  }
  ++document_->ejected_pages;
  document_->pages.emplace_back();
  return 1;
}

PrinterDeviceFactory RecordingDeviceFactory(
    std::string device_name, RecordingDeviceSettings settings,
    std::shared_ptr<std::vector<std::shared_ptr<RecordedDocument>>> documents) {
  return [device_name = std::move(device_name), settings,
          documents](std::string_view name) -> std::unique_ptr<PrinterDevice> {
    if (name != device_name) return nullptr;
    auto document = std::make_shared<RecordedDocument>();
    // Listed before BeginDocument runs, so a refused document appears too.
    documents->push_back(document);
    return std::make_unique<RecordingPrinterDevice>(settings, document);
  };
}

}  // namespace diduv
