// GatheredFile: gathering writes in memory and flushing them in large writes (the design notes are
// in gathered_file.h).
#include "storage/gathered_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace diduv {

GatheredFile::GatheredFile(std::unique_ptr<File> target, FileSystem* fs, std::string path,
                           std::string dir, bool (*gathering)(), size_t bound)
    : target_(std::move(target)),
      fs_(fs),
      path_(std::move(path)),
      dir_(std::move(dir)),
      gathering_(gathering),
      bound_(bound) {}

GatheredFile::~GatheredFile() = default;

Status GatheredFile::TargetSize(uint64_t* size) {
  if (!target_size_known_) {
    Status s = target_->Size(&target_size_);
    if (!s.ok()) return s;
    target_size_known_ = true;
  }
  *size = target_size_;
  return Status::OK();
}

uint64_t GatheredFile::GatheredEnd() const {
  uint64_t end = 0;
  // The last extent of either side of the boundary ends furthest.
  for (auto it = extents_.rbegin(); it != extents_.rend(); ++it) {
    end = std::max(end, it->first + it->second.size());
    if (!InHeader(it->first)) break;
  }
  return end;
}

bool GatheredFile::Touches(uint64_t offset, uint64_t end) const {
  if (extents_.empty() || end <= offset) return false;
  auto it = extents_.upper_bound(offset);
  if (it != extents_.end() && it->first < end) return true;
  if (it == extents_.begin()) return false;
  --it;
  return it->first + it->second.size() > offset;
}

void GatheredFile::Absorb(Extents::iterator at) {
  const bool head = InHeader(at->first);
  uint64_t end = at->first + at->second.size();
  auto next = std::next(at);
  while (next != extents_.end() && next->first <= end && InHeader(next->first) == head) {
    const uint64_t next_end = next->first + next->second.size();
    if (next_end > end) {
      const size_t keep_from = static_cast<size_t>(end - next->first);
      at->second.append(next->second, keep_from, std::string::npos);
      bytes_ += next->second.size() - keep_from;
      end = next_end;
    }
    bytes_ -= next->second.size();
    next = extents_.erase(next);
  }
}

void GatheredFile::Gather(uint64_t offset, std::string_view data) {
  const uint64_t end = offset + data.size();
  auto it = extents_.upper_bound(offset);
  if (it != extents_.begin()) {
    auto prev = std::prev(it);
    const uint64_t prev_end = prev->first + prev->second.size();
    if (prev_end >= offset && InHeader(prev->first) == InHeader(offset)) {
      std::string& bytes = prev->second;
      const size_t at = static_cast<size_t>(offset - prev->first);
      if (end <= prev_end) {
        std::memcpy(bytes.data() + at, data.data(), data.size());
        return;
      }
      bytes_ -= bytes.size() - at;
      bytes.resize(at);
      bytes.append(data);
      bytes_ += data.size();
      Absorb(prev);
      return;
    }
  }
  auto placed = extents_.emplace_hint(it, offset, std::string(data));
  bytes_ += data.size();
  Absorb(placed);
}

Status GatheredFile::Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) {
  if (read_ahead_ > 0 && n < read_ahead_) {
    if (ahead_size_ > 0 && offset >= ahead_offset_ && offset + n <= ahead_offset_ + ahead_size_) {
      std::memcpy(scratch, ahead_.data() + (offset - ahead_offset_), n);
      *bytes_read = n;
      last_read_end_ = offset + n;
      last_read_size_ = n;
      return Status::OK();
    }
    if (offset == last_read_end_ && n == last_read_size_) {
      // A scan in file order: read ahead (through the gathered bytes, flushed when touched).
      ahead_size_ = 0;
      ahead_.resize(read_ahead_);
      size_t got = 0;
      Status s = ReadThrough(offset, read_ahead_, ahead_.data(), &got);
      if (!s.ok()) {
        *bytes_read = 0;
        return s;
      }
      ahead_offset_ = offset;
      ahead_size_ = got;
      *bytes_read = std::min(n, got);
      std::memcpy(scratch, ahead_.data(), *bytes_read);
      last_read_end_ = offset + n;
      last_read_size_ = n;
      return Status::OK();
    }
  }
  last_read_end_ = offset + n;
  last_read_size_ = n;
  return ReadThrough(offset, n, scratch, bytes_read);
}

Status GatheredFile::ReadThrough(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) {
  if (!extents_.empty()) {
    bool needs = Touches(offset, offset + n);
    if (!needs) {
      // A read past the file's own end would miss bytes gathered further on.
      uint64_t size = 0;
      Status s = TargetSize(&size);
      if (!s.ok()) return s;
      needs = offset + n > size && GatheredEnd() > size;
    }
    if (needs) {
      Status s = Flush();
      if (!s.ok()) {
        *bytes_read = 0;
        return s;
      }
    }
  }
  return target_->Read(offset, n, scratch, bytes_read);
}

Status GatheredFile::Write(uint64_t offset, std::string_view data) {
  ahead_size_ = 0;
  if (gathering_ == nullptr || !gathering_()) {
    Status s = Flush();
    if (!s.ok()) return s;
    s = target_->Write(offset, data);
    if (s.ok()) {
      if (target_size_known_) target_size_ = std::max(target_size_, offset + data.size());
    } else {
      target_size_known_ = false;
    }
    return s;
  }
  if (data.empty()) return Status::OK();
  // Room first: a write that cannot be gathered leaves nothing of itself behind.
  if (!extents_.empty() && gathered_bytes() + data.size() + kExtentOverhead > bound_) {
    Status s = Flush();
    if (!s.ok()) return s;
  }
  if (InHeader(offset) && offset + data.size() > header_bytes_) {
    const size_t head = static_cast<size_t>(header_bytes_ - offset);
    Gather(offset, data.substr(0, head));
    Gather(header_bytes_, data.substr(head));
  } else {
    Gather(offset, data);
  }
  return Status::OK();
}

Status GatheredFile::Truncate(uint64_t size) {
  ahead_size_ = 0;
  // What lies at or past the new end is dropped from the gathered extents, the rest is flushed.
  for (auto it = extents_.begin(); it != extents_.end();) {
    if (it->first >= size) {
      bytes_ -= it->second.size();
      it = extents_.erase(it);
      continue;
    }
    const uint64_t end = it->first + it->second.size();
    if (end > size) {
      bytes_ -= static_cast<size_t>(end - size);
      it->second.resize(static_cast<size_t>(size - it->first));
    }
    ++it;
  }
  Status s = Flush();
  if (!s.ok()) return s;
  s = target_->Truncate(size);
  if (s.ok()) {
    target_size_ = size;
    target_size_known_ = true;
  } else {
    target_size_known_ = false;
  }
  return s;
}

Status GatheredFile::Size(uint64_t* size) {
  uint64_t own = 0;
  Status s = TargetSize(&own);
  if (!s.ok()) return s;
  *size = std::max(own, GatheredEnd());
  return Status::OK();
}

Status GatheredFile::Sync() {
  Status s = Flush();
  if (!s.ok()) return s;
  return target_->Sync();
}

Status GatheredFile::Flush() {
  if (extents_.empty()) return Status::OK();
  if (before_flush_ && !in_before_flush_) {
    in_before_flush_ = true;
    Status s = before_flush_();
    in_before_flush_ = false;
    if (!s.ok()) return s;
  }
  uint64_t size = 0;
  Status s = TargetSize(&size);
  if (!s.ok()) return s;
  // NOTES 4: the room for what the flush adds, asked once.
  uint64_t growth = 0;
  for (const auto& [offset, bytes] : extents_) {
    const uint64_t end = offset + bytes.size();
    if (end > size) growth += end - std::max(offset, size);
  }
  if (growth > 0 && fs_ != nullptr) {
    uint64_t free = 0;
    if (fs_->FreeSpace(dir_, &free).ok() && free < growth) {
      return Status::DiskFull(path_ + ": no room for " + std::to_string(growth) + " bytes");
    }
  }
  ++flushes_;
  s = WritePart(/*header_part=*/false, &size);
  if (s.ok()) s = WritePart(/*header_part=*/true, &size);
  return s;
}

Status GatheredFile::WritePart(bool header_part, uint64_t* target_size) {
  std::string span;
  while (true) {
    auto first = header_part ? extents_.begin() : extents_.lower_bound(header_bytes_);
    if (first == extents_.end() || InHeader(first->first) != header_part) return Status::OK();
    // NOTES 5: the extents that follow closely, with the bytes between them inside the file.
    const uint64_t start = first->first;
    uint64_t end = start + first->second.size();
    auto last = first;
    for (auto next = std::next(first);
         next != extents_.end() && InHeader(next->first) == header_part; ++next) {
      const uint64_t next_end = next->first + next->second.size();
      if (next->first - end > kMaxGap || next->first > *target_size ||
          next_end - start > kMaxSpan) {
        break;
      }
      end = next_end;
      last = next;
    }
    Status s;
    if (last == first) {
      s = target_->Write(start, first->second);
    } else {
      span.assign(static_cast<size_t>(end - start), '\0');
      const uint64_t inside = std::min(end, *target_size) - start;
      size_t got = 0;
      s = target_->Read(start, static_cast<size_t>(inside), span.data(), &got);
      if (s.ok() && got == inside) {
        for (auto it = first;; ++it) {
          std::memcpy(span.data() + (it->first - start), it->second.data(), it->second.size());
          if (it == last) break;
        }
        s = target_->Write(start, span);
      } else {
        // The bytes between could not be read: the first extent alone, the others next round.
        last = first;
        end = start + first->second.size();
        s = target_->Write(start, first->second);
      }
    }
    if (!s.ok()) {
      target_size_known_ = false;
      return s;
    }
    *target_size = std::max(*target_size, end);
    target_size_ = *target_size;
    for (auto it = first;;) {
      bytes_ -= it->second.size();
      const bool done = it == last;
      it = extents_.erase(it);
      if (done) break;
    }
  }
}

}  // namespace diduv
