// A PDF file written whole or not at all: the one way the program writes one (the preview's Save
// as PDF and Print to a PDF file, the PDF file printer choice, the command line's --pdf). Qt's PDF
// writer tells nothing of a write that failed, and a full disk leaves an empty or cut file behind
// it. So the document goes to a new file beside the one asked for (its name and ".$$$"), which
// takes that name only once it ends with the end mark of its trailer and is on disk; a failure
// removes the new file and leaves a file already there as it was. Files are reached through the
// engine's file system (storage/engine.h), which Qt's writer bypasses only for its own writes.
#pragma once

#include <functional>
#include <string>

#include "storage/status.h"

class QPrinter;

namespace diduv {

// Why file cannot be written, in the system's words: "Is a directory" when it is a folder, else
// "No space left on device" when the disk of its folder is full, else the words of failed (the
// step of the file seam that failed, without its file's name); "" when none of these is known.
std::string WriteFailureReason(const std::string& file, const Status& failed = Status::OK());

// What the user is told: "Cannot write FILE: REASON." ("Cannot write FILE." without a reason).
std::string CannotWriteText(const std::string& file, const std::string& reason);

class PdfFileWriter {
 public:
  explicit PdfFileWriter(std::string file);
  ~PdfFileWriter();  // a new file that did not take the name is removed
  PdfFileWriter(const PdfFileWriter&) = delete;
  PdfFileWriter& operator=(const PdfFileWriter&) = delete;

  // Makes the new file and sets printer to write its PDF there. False, with the reason, when the
  // file is a folder or the new file cannot be made (a missing or read-only folder).
  bool Start(QPrinter* printer);
  // Once the printer's document has ended (painted: without a failure of the painter): checks
  // that the new file is whole, syncs it and gives it the file's name. False, with the reason,
  // when not; the new file is gone then.
  bool Finish(bool painted);

  const std::string& file() const { return file_; }
  // Why the file was not written ("" when no reason is known or nothing failed).
  const std::string& reason() const { return reason_; }
  // CannotWriteText of the file and the reason.
  std::string FailureText() const { return CannotWriteText(file_, reason_); }

 private:
  bool Fail(const Status& failed);

  std::string file_;
  std::string temp_;
  std::string reason_;
  bool started_ = false;
};

// The document paint draws on printer (set up for its page; paint returns false when the painting
// failed) as the whole PDF file file. False with *failure (CannotWriteText) when not.
bool WritePdfFile(const std::string& file, QPrinter* printer,
                  const std::function<bool(QPrinter*)>& paint, std::string* failure);

}  // namespace diduv
