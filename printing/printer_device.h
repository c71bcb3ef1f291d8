// PrinterDevice: the few things the line printer asks of a printer. A device is made for one
// document: it opens the printer and starts the document, tells its text and page metrics, draws
// lines of text at positions in its own device units, ejects pages and ends the document. The
// print job (print_job.h) keeps all page arithmetic on its side of this interface, so it runs
// the same on a real printer, a PDF file and the recording device of the tests.
//
// A device is used in this order:
//   BeginDocument; then CharacterHeight and PrintableHeight; any number of DrawText and NewPage;
//   EndDocument (only while the last page status was accepted); Release.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace diduv {

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;

  // Opens the printer and starts a document named job_name ("PRecipe", the name in the printer's
  // queue). title is what the document is to a person ("Recipe - Irish Red Ale", code page 437;
  // may be empty): the name a file of it is proposed under. Returns the page status: above 0 when
  // the device accepts pages, 0 or below when the printer cannot be opened or refuses the
  // document. A device that refused has nothing left to release.
  virtual int BeginDocument(std::string_view job_name, std::string_view title) = 0;

  // The character height of the device's default font, in device units.
  virtual int CharacterHeight() = 0;
  // The height of the printable area of a page, in device units.
  virtual int PrintableHeight() = 0;

  // Draws one line of text in the default font with its top-left corner at (x, y) device units
  // from the top-left corner of the printable area. The text is in the program's character set
  // (code page 437).
  virtual void DrawText(int x, int y, std::string_view text) = 0;

  // Ejects the current page; what follows goes on a fresh page. Returns the new page status
  // (above 0 when the device still accepts pages).
  virtual int NewPage() = 0;

  // Ends the document: what was printed goes to the printer (or the file).
  virtual void EndDocument() = 0;

  // Lets go of the printer. A document not ended by EndDocument is abandoned.
  virtual void Release() = 0;
};

// Makes the device for a printer named by its device name; null when there is no such printer.
using PrinterDeviceFactory =
    std::function<std::unique_ptr<PrinterDevice>(std::string_view device_name)>;

}  // namespace diduv
