// ZipWriter and ZipReader over libarchive (see zip_archive.h). libarchive is given callbacks that
// read and write through the File of the seam; its own error texts are passed on in the statuses.
#include "database/zip_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace diduv {

namespace {

// The piece size for copying a source in, for libarchive's reads and for unpacking, so memory use
// does not grow with the file.
constexpr size_t kChunk = 256 * 1024;

// libarchive's error code for a failure of ours inside a callback.
constexpr int kCallbackFailed = -1;

// archive_error_string gives null when no error text is set, and a std::string must not be built
// from null.
std::string ArchiveText(archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? std::string(text) : std::string("unknown zip error");
}

}  // namespace

// --- ZipWriter ---

ZipWriter::~ZipWriter() {
  // Freeing an archive that is still open closes it, which can call Write again. That works here
  // because file_ is destroyed only after this body has run.
  if (archive_ != nullptr) archive_write_free(archive_);
}

// libarchive's write callback; self is the writer that Create passed to archive_write_open. Bytes
// are written one after another, and offset_ moves on only when a write succeeded.
ssize_t ZipWriter::Write(archive* a, void* self, const void* buffer, size_t length) {
  auto* w = static_cast<ZipWriter*>(self);
  Status s =
      w->file_->Write(w->offset_, std::string_view(static_cast<const char*>(buffer), length));
  if (!s.ok()) {
    // libarchive keeps just a code and a text, so the full Status is saved here for Failure to
    // return.
    w->write_failure_ = s;
    archive_set_error(a, EIO, "%s", s.message().c_str());
    return kCallbackFailed;
  }
  w->offset_ += length;
  return static_cast<ssize_t>(length);
}

Status ZipWriter::Failure(const std::string& what) {
  if (!write_failure_.ok()) return write_failure_;
  return Status::IoError(path_ + ": " + what + ": " + ArchiveText(archive_), 29);
}

Status ZipWriter::Create(FileSystem* fs, const std::string& path) {
  path_ = path;
  Status s = fs->Open(path, OpenMode::kCreate, &file_);
  if (!s.ok()) return s;
  archive_ = archive_write_new();
  if (archive_ == nullptr) return Status::IoError(path + ": out of memory", 8);
  // The steps run in order and stop at the first one refused. Opening comes last because the
  // format and its options must be set before it, and it hands libarchive this object's address,
  // which must stay the same from then on.
  if (archive_write_set_format_zip(archive_) != ARCHIVE_OK ||
      archive_write_zip_set_compression_deflate(archive_) != ARCHIVE_OK ||
      archive_write_set_format_option(archive_, "zip", "compression-level", "1") != ARCHIVE_OK ||
      // Blocks are for tapes; a zip ends where its last byte is.
      archive_write_set_bytes_in_last_block(archive_, 1) != ARCHIVE_OK ||
      archive_write_open(archive_, this, nullptr, &ZipWriter::Write, nullptr) != ARCHIVE_OK) {
    return Failure("cannot start the zip");
  }
  return Status::OK();
}

Status ZipWriter::AddFile(const std::string& name, File* source, uint64_t size, std::time_t mtime) {
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, name.c_str());
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  // The size goes into the entry's header before any data, so it must be known beforehand and the
  // loop below copies exactly that many bytes.
  archive_entry_set_size(entry, static_cast<la_int64_t>(size));
  archive_entry_set_mtime(entry, mtime, 0);
  const int header = archive_write_header(archive_, entry);
  archive_entry_free(entry);
  if (header != ARCHIVE_OK) return Failure("cannot add " + name);
  // The buffer is no larger than the file needs, but at least one byte. A source of 600 KiB is
  // asked for in pieces of 256, 256 and 88 KiB; an empty one skips the loop.
  std::string chunk(static_cast<size_t>(std::min<uint64_t>(kChunk, std::max<uint64_t>(size, 1))),
                    '\0');
  for (uint64_t offset = 0; offset < size;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk.size(), size - offset));
    size_t got = 0;
    Status s = source->Read(offset, want, chunk.data(), &got);
    if (!s.ok()) return s;
    // Without this check a source shorter than size would keep the loop running forever, as offset
    // would no longer grow.
    if (got == 0) return Status::ShortRead(name + " ended while it was being copied");
    if (archive_write_data(archive_, chunk.data(), got) < 0) return Failure("cannot add " + name);
    offset += got;
  }
  // Ending the entry here reports a late failure under this file's name instead of at the next
  // AddFile or Finish.
  if (archive_write_finish_entry(archive_) != ARCHIVE_OK) return Failure("cannot add " + name);
  return Status::OK();
}

Status ZipWriter::Finish() {
  // Closing writes the central directory through Write, so it must come before the sync and before
  // file_ is let go.
  if (archive_write_close(archive_) != ARCHIVE_OK) return Failure("cannot finish the zip");
  Status s = file_->Sync();
  file_.reset();
  return s;
}

// --- ZipReader ---

ZipReader::~ZipReader() {
  if (archive_ != nullptr) archive_read_free(archive_);
}

ssize_t ZipReader::Read(archive* a, void* self, const void** buffer) {
  auto* r = static_cast<ZipReader*>(self);
  // The buffer is a member because libarchive goes on using the returned pointer after the
  // callback has ended, until the next read.
  r->buffer_.resize(kChunk);
  size_t got = 0;
  Status s = r->file_->Read(r->position_, r->buffer_.size(), r->buffer_.data(), &got);
  if (!s.ok()) {
    r->read_failure_ = s;
    archive_set_error(a, EIO, "%s", s.message().c_str());
    return kCallbackFailed;
  }
  r->position_ += got;
  *buffer = r->buffer_.data();
  // A count of 0 tells libarchive that the file has ended.
  return static_cast<ssize_t>(got);
}

// Only moves position_, from which the next Read starts; SEEK_SET keeps base at 0. In a file of
// 1000 bytes, SEEK_END with offset -22 gives 978.
int64_t ZipReader::Seek(archive*, void* self, int64_t offset, int whence) {
  auto* r = static_cast<ZipReader*>(self);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(r->position_);
  if (whence == SEEK_END) base = static_cast<int64_t>(r->size_);
  const int64_t target = base + offset;
  if (target < 0) return ARCHIVE_FATAL;
  r->position_ = static_cast<uint64_t>(target);
  return target;
}

Status ZipReader::Failure(const std::string& what) {
  // A failed read of the file is returned as it was, so that it is not reported as a corrupt zip.
  if (!read_failure_.ok()) return read_failure_;
  return Status::Corruption(path_ + ": " + what + ": " + ArchiveText(archive_));
}

Status ZipReader::Open(FileSystem* fs, const std::string& path) {
  path_ = path;
  Status s = fs->Open(path, OpenMode::kReadOnly, &file_);
  // The size is needed before the archive is opened, because finding the central directory starts
  // with a seek from the end.
  if (s.ok()) s = file_->Size(&size_);
  if (!s.ok()) return s;
  archive_ = archive_read_new();
  if (archive_ == nullptr) return Status::IoError(path + ": out of memory", 8);
  // The seekable reader trusts the zip's central directory, as every zip program does.
  if (archive_read_support_format_zip_seekable(archive_) != ARCHIVE_OK ||
      archive_read_set_callback_data(archive_, this) != ARCHIVE_OK ||
      archive_read_set_read_callback(archive_, &ZipReader::Read) != ARCHIVE_OK ||
      archive_read_set_seek_callback(archive_, &ZipReader::Seek) != ARCHIVE_OK ||
      archive_read_open1(archive_) != ARCHIVE_OK) {
    return Failure("not a zip file that can be read");
  }
  return Status::OK();
}

bool ZipReader::Next(ZipEntry* entry) {
  archive_entry* e = nullptr;
  const int r = archive_read_next_header(archive_, &e);
  if (r == ARCHIVE_EOF) return false;
  // A warning still leaves a usable entry, so the walk goes on.
  if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
    status_ = Failure("cannot read the list of its files");
    return false;
  }
  // The entry e belongs to the archive and is reused by the next header, so its values are copied
  // out.
  const char* name = archive_entry_pathname(e);
  entry->name = name != nullptr ? name : "";
  entry->regular = archive_entry_filetype(e) == AE_IFREG;
  entry->size = archive_entry_size_is_set(e) ? archive_entry_size(e) : -1;
  return true;
}

Status ZipReader::ReadData(const std::function<Status(std::string_view piece)>& sink,
                           uint64_t limit) {
  std::string chunk(kChunk, '\0');
  uint64_t total = 0;
  for (;;) {
    const la_ssize_t got = archive_read_data(archive_, chunk.data(), chunk.size());
    if (got < 0) return Failure("cannot read a file of it");
    if (got == 0) return Status::OK();
    total += static_cast<uint64_t>(got);
    // Counts the bytes really unpacked and checks before the sink sees them. With a limit of 300
    // KiB and an entry of 400, the sink gets the first 256 KiB and then Corruption is returned, so
    // the caller must drop what it already took.
    if (total > limit) return Status::Corruption(path_ + ": a file of it is larger than it says");
    Status s = sink(std::string_view(chunk.data(), static_cast<size_t>(got)));
    if (!s.ok()) return s;
  }
}

}  // namespace diduv
