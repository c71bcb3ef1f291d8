// A printer device that prints nowhere: it records the document it is given (its job name, its
// pages with every line and the position it was drawn at, how it was ended) so tests can check
// the line printer's page arithmetic. Its metrics and its failures are set by the test.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printing/printer_device.h"

namespace diduv {

// What a RecordingPrinterDevice was asked to do, kept after the device itself is gone.
struct RecordedDocument {
  struct Line {
    int x = 0;
    int y = 0;
    std::string text;
  };
  using Page = std::vector<Line>;

  std::string job_name;
  std::string title;   // what the document is to a person (DocumentTitle)
  bool begun = false;  // BeginDocument accepted the document
  int new_page_requests = 0;
  int ejected_pages = 0;  // new-page requests the device accepted
  bool ended = false;     // EndDocument was called
  bool released = false;  // Release was called
  // pages[i] holds the lines drawn on the i-th page; the last one is the page in progress.
  std::vector<Page> pages;

  // Every line drawn, in order, whatever its page.
  std::vector<Line> AllLines() const;
};

// How a RecordingPrinterDevice behaves.
struct RecordingDeviceSettings {
  int character_height = 20;
  int printable_height = 1000;
  int begin_status = 1;      // the page status BeginDocument returns
  int fail_new_page_at = 0;  // the n-th NewPage (from 1) returns 0, and every one after it
};

class RecordingPrinterDevice : public PrinterDevice {
 public:
  RecordingPrinterDevice(RecordingDeviceSettings settings,
                         std::shared_ptr<RecordedDocument> document);

  int BeginDocument(std::string_view job_name, std::string_view title) override;
  int CharacterHeight() override { return settings_.character_height; }
  int PrintableHeight() override { return settings_.printable_height; }
  void DrawText(int x, int y, std::string_view text) override;
  int NewPage() override;
  void EndDocument() override { document_->ended = true; }
  void Release() override { document_->released = true; }

 private:
  RecordingDeviceSettings settings_;
  std::shared_ptr<RecordedDocument> document_;
};

// A factory for the print job that knows one printer, device_name, and records every document
// printed on it into *documents (one entry per PrinterBegin that reached the device).
PrinterDeviceFactory RecordingDeviceFactory(
    std::string device_name, RecordingDeviceSettings settings,
    std::shared_ptr<std::vector<std::shared_ptr<RecordedDocument>>> documents);

}  // namespace diduv
