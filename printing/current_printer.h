// CurrentPrinter: the printer the reports go to, chosen once at start-up (the system's default
// printer, or the preview on screen when none is installed) and changed through printer setup. It
// is an installed printer, named by its device name, a PDF file, or the preview on screen, from
// which the pages can be printed or saved as a PDF file, so every report can be printed on a
// machine without a printer. The reports hand its device name to PrinterBegin.
#pragma once

#include <string>
#include <string_view>

namespace diduv {

// The device names of the PDF-file and preview choices. Installed printers are named by the
// system.
inline constexpr std::string_view kPdfDeviceName = "PDF file";
inline constexpr std::string_view kPreviewDeviceName = "Preview on screen";

class CurrentPrinter {
 public:
  enum class Kind { kNone, kPrinter, kPdfFile, kPreview };

  // No printer chosen: PrinterBegin fails with "Printer Initialization failed".
  CurrentPrinter() = default;

  // Chooses the installed printer named device_name.
  void SelectPrinter(std::string device_name);
  // Chooses a PDF file; each document printed replaces the file.
  void SelectPdfFile(std::string file_name);
  // Chooses the preview on screen.
  void SelectPreview();
  // Chooses nothing.
  void Clear();

  Kind kind() const { return kind_; }
  // The installed printer's name, kPdfDeviceName for a PDF file, kPreviewDeviceName for the
  // preview, "" when nothing is chosen.
  const std::string& DeviceName() const { return device_name_; }
  // The file a PDF choice writes ("" for a printer).
  const std::string& pdf_file() const { return pdf_file_; }

 private:
  Kind kind_ = Kind::kNone;
  std::string device_name_;
  std::string pdf_file_;
};

}  // namespace diduv
