// A PDF file written whole or not at all (see pdf_file.h).
#include "shell/pdf_file.h"

#include <QFileInfo>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/files.h"

namespace diduv {

namespace {

QString NameOf(const std::string& file) { return QString::fromLocal8Bit(file.c_str()); }

// Whether the file at path is a whole PDF file, on disk: it ends with the end mark of its trailer,
// and it is synced.
Status CheckWholePdf(FileSystem* fs, const std::string& path) {
  std::unique_ptr<File> file;
  Status s = fs->Open(path, OpenMode::kReadWrite, &file);
  uint64_t size = 0;
  if (s.ok()) s = file->Size(&size);
  std::string tail(std::min<uint64_t>(size, 64), '\0');
  size_t got = 0;
  if (s.ok()) s = file->Read(size - tail.size(), tail.size(), tail.data(), &got);
  if (s.ok() && tail.substr(0, got).find("%%EOF") == std::string::npos) {
    return Status::IoError(path + ": the PDF file was cut short", 29);
  }
  if (s.ok()) s = file->Sync();
  return s;
}

}  // namespace

std::string WriteFailureReason(const std::string& file, const Status& failed) {
  if (QFileInfo(NameOf(file)).isDir()) return std::strerror(EISDIR);
  uint64_t free = 0;
  if (EngineFileSystem()->FreeSpace(DirectoryOf(file), &free).ok() && free == 0) {
    return std::strerror(ENOSPC);
  }
  if (failed.ok()) return "";
  // The system's words, without the name of the file they were said of.
  const std::string& text = failed.message();
  const std::string::size_type at = text.rfind(": ");
  return at == std::string::npos ? text : text.substr(at + 2);
}

std::string CannotWriteText(const std::string& file, const std::string& reason) {
  return "Cannot write " + file + (reason.empty() ? "" : ": " + reason) + ".";
}

PdfFileWriter::PdfFileWriter(std::string file) : file_(std::move(file)), temp_(file_ + ".$$$") {}

PdfFileWriter::~PdfFileWriter() {
  if (started_) static_cast<void>(EngineFileSystem()->Delete(temp_));
}

bool PdfFileWriter::Start(QPrinter* printer) {
  reason_.clear();
  if (QFileInfo(NameOf(file_)).isDir()) return Fail(Status::OK());
  std::unique_ptr<File> made;
  const Status s = EngineFileSystem()->Open(temp_, OpenMode::kCreate, &made);
  if (!s.ok()) return Fail(s);
  made.reset();
  started_ = true;
  if (printer->outputFormat() != QPrinter::PdfFormat) printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(NameOf(temp_));
  return true;
}

bool PdfFileWriter::Finish(bool painted) {
  if (!started_) return false;
  FileSystem* fs = EngineFileSystem();
  Status s =
      painted ? CheckWholePdf(fs, temp_) : Status::IoError(temp_ + ": the PDF writer stopped", 29);
  if (s.ok()) s = fs->Rename(temp_, file_);
  if (!s.ok()) return Fail(s);
  started_ = false;
  // The file is whole either way; the folder's sync only makes its new name durable sooner.
  static_cast<void>(fs->SyncDir(DirectoryOf(file_)));
  return true;
}

bool PdfFileWriter::Fail(const Status& failed) {
  // Asked while the new file still takes its room on the disk.
  reason_ = WriteFailureReason(file_, failed);
  if (started_) static_cast<void>(EngineFileSystem()->Delete(temp_));
  started_ = false;
  return false;
}

bool WritePdfFile(const std::string& file, QPrinter* printer,
                  const std::function<bool(QPrinter*)>& paint, std::string* failure) {
  PdfFileWriter writer(file);
  const bool written = writer.Start(printer) && writer.Finish(paint(printer));
  if (!written) *failure = writer.FailureText();
  return written;
}

}  // namespace diduv
