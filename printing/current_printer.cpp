// The current printer selection.
#include "printing/current_printer.h"

#include <utility>

namespace diduv {

// Each choice sets the kind, device name and file together, so no PDF file name outlasts its
// choice; an empty printer name means no choice.
void CurrentPrinter::SelectPrinter(std::string device_name) {
  // Tested before the move below, which leaves device_name unspecified.
  kind_ = device_name.empty() ? Kind::kNone : Kind::kPrinter;
  device_name_ = std::move(device_name);
  pdf_file_.clear();
}

void CurrentPrinter::SelectPdfFile(std::string file_name) {
  kind_ = Kind::kPdfFile;
  device_name_ = std::string(kPdfDeviceName);
  pdf_file_ = std::move(file_name);
}

void CurrentPrinter::SelectPreview() {
  kind_ = Kind::kPreview;
  device_name_ = std::string(kPreviewDeviceName);
  pdf_file_.clear();
}

void CurrentPrinter::Clear() {
  kind_ = Kind::kNone;
  device_name_.clear();
  pdf_file_.clear();
}

}  // namespace diduv
