// GatheredFile: gathering writes in memory and flushing them in large writes (the design notes are
// in gathered_file.h).
#include "storage/gathered_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace diduv {

// The target is owned here, while fs and gathering are plain pointers that must stay valid for as
// long as writes and flushes are made.
GatheredFile::GatheredFile(std::unique_ptr<File> target, FileSystem* fs, std::string path,
                           std::string dir, bool (*gathering)(), size_t bound)
    : target_(std::move(target)),
      fs_(fs),
      path_(std::move(path)),
      dir_(std::move(dir)),
      gathering_(gathering),
      bound_(bound) {}

GatheredFile::~GatheredFile() = default;

// The target is asked for its size once. Write, Truncate and WritePart then keep target_size_
// current, and clear target_size_known_ when their call on the target fails, because the length is
// then uncertain and has to be asked again.
Status GatheredFile::TargetSize(uint64_t* size) {
  if (!target_size_known_) {
    Status s = target_->Size(&target_size_);
    if (!s.ok()) return s;
    target_size_known_ = true;
  }
  *size = target_size_;
  return Status::OK();
}

// Extents on one side never overlap, so the walk from the back can stop at the first body extent.
// With nothing gathered the result is 0.
uint64_t GatheredFile::GatheredEnd() const {
  uint64_t end = 0;
  // The last extent of either side of the boundary ends furthest.
  for (auto it = extents_.rbegin(); it != extents_.rend(); ++it) {
    end = std::max(end, it->first + it->second.size());
    if (!InHeader(it->first)) break;
  }
  return end;
}

// Both ranges are half-open. With bytes gathered from 20 to 23, a read of 17 to 20 does not touch
// them, while one of 22 to 30 does; the second is found through the extent that starts before
// offset.
bool GatheredFile::Touches(uint64_t offset, uint64_t end) const {
  if (extents_.empty() || end <= offset) return false;
  auto it = extents_.upper_bound(offset);
  if (it != extents_.end() && it->first < end) return true;
  if (it == extents_.begin()) return false;
  --it;
  return it->first + it->second.size() > offset;
}

// Where both hold bytes, those of `at` win because they are newer; only the tail of a follower is
// kept. With `at` covering 10 to 20 and the next 15 to 25, keep_from is 5, the bytes 20 to 25 are
// appended, and bytes_ goes from 20 to 25 and then, less the follower's 10, to 15.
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
      const size_t needed = at + data.size();
      if (needed > bytes.capacity() && bytes.capacity() >= kLargeExtent) {
        // A large extent grows at once to all the bound leaves room for, so that a long run of
        // writes in file order (a memo pack, a bulk append) copies its bytes once instead of at
        // every doubling.
        const size_t room = bound_ > gathered_bytes() ? bound_ - gathered_bytes() : 0;
        bytes.reserve(std::max(needed, at + room));
      }
      bytes.append(data);
      bytes_ += data.size();
      Absorb(prev);
      return;
    }
  }
  Extents::iterator placed;
  if (spare_.capacity() >= data.size() && !InHeader(offset)) {
    // The buffer of an extent written at the last flush: a run of appends grows it again
    // without reallocating (the header's few bytes need none).
    spare_.assign(data);
    placed = extents_.emplace_hint(it, offset, std::move(spare_));
    spare_ = std::string();
  } else {
    placed = extents_.emplace_hint(it, offset, std::string(data));
  }
  bytes_ += data.size();
  Absorb(placed);
}

Status GatheredFile::Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) {
  // Reads of read_ahead_ bytes or more bypass the buffer, as it could not hold more than one of
  // them.
  if (read_ahead_ > 0 && n < read_ahead_) {
    if (ahead_size_ > 0 && offset >= ahead_offset_ && offset + n <= ahead_offset_ + ahead_size_) {
      std::memcpy(scratch, ahead_.data() + (offset - ahead_offset_), n);
      *bytes_read = n;
      last_read_end_ = offset + n;
      last_read_size_ = n;
      return Status::OK();
    }
    // last_read_end_ starts at the highest offset, so an ordinary first read does not pass for the
    // continuation of a scan.
    if (offset == last_read_end_ && n == last_read_size_) {
      // A scan in file order: read ahead (through the gathered bytes, flushed when touched).
      ahead_size_ = 0;
      ahead_.resize(read_ahead_);
      size_t got = 0;
      // ahead_size_ is already 0 here, so a failed read leaves no half-filled buffer to serve
      // later reads from.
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

Status GatheredFile::ReadKept(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) {
  const bool next_in_file = offset == last_read_end_ && n == last_read_size_;
  if (cache_limit_ > 0 && n <= kCacheRead && !(next_in_file && cached_blocks_ == 0)) {
    // Kept blocks serve; a read in file order goes to the read-ahead, which needs no blocks (a
    // walk in an index whose order is the file's); any other read keeps its blocks.
    const uint64_t first = offset / kCacheBlock;
    const uint64_t last = (offset + n - 1) / kCacheBlock;
    const bool kept = last < cache_.size() && !cache_[first].empty() && !cache_[last].empty();
    const bool in_order = read_ahead_ > 0 && ((ahead_size_ > 0 && offset >= ahead_offset_ &&
                                               offset + n <= ahead_offset_ + ahead_size_) ||
                                              next_in_file);
    if (kept || !in_order) {
      bool served = false;
      Status s = CachedRead(offset, n, scratch, bytes_read, &served);
      if (!s.ok() || served) {
        last_read_end_ = offset + n;
        last_read_size_ = n;
        return s;
      }
    }
  }
  return Read(offset, n, scratch, bytes_read);
}

Status GatheredFile::ReadThrough(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) {
  if (!extents_.empty()) {
    // A read inside one extent (a record or a memo written since the last flush, looked at
    // again) is served from it: the extent holds the latest of those bytes.
    if (auto it = extents_.upper_bound(offset); n > 0 && it != extents_.begin()) {
      --it;
      if (offset + n <= it->first + it->second.size()) {
        std::memcpy(scratch, it->second.data() + (offset - it->first), n);
        *bytes_read = n;
        return Status::OK();
      }
    }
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
    if (s.ok()) s = target_->Write(offset, data);
    if (s.ok()) {
      if (target_size_known_) target_size_ = std::max(target_size_, offset + data.size());
      CacheWrite(offset, data);
    } else {
      target_size_known_ = false;
      DropCache();
    }
    return s;
  }
  if (data.empty()) return Status::OK();
  // Room first: a write that cannot be gathered leaves nothing of itself behind.
  if (!extents_.empty() && gathered_bytes() + data.size() + kExtentOverhead > bound_) {
    Status s = Flush();
    if (!s.ok()) {
      DropCache();
      return s;
    }
  }
  if (InHeader(offset) && offset + data.size() > header_bytes_) {
    const size_t head = static_cast<size_t>(header_bytes_ - offset);
    Gather(offset, data.substr(0, head));
    Gather(header_bytes_, data.substr(head));
  } else {
    Gather(offset, data);
  }
  CacheWrite(offset, data);
  return Status::OK();
}

Status GatheredFile::CachedRead(uint64_t offset, size_t n, char* scratch, size_t* bytes_read,
                                bool* served) {
  *served = false;
  uint64_t size = 0;
  Status s = Size(&size);
  if (!s.ok()) return s;
  if (size > cache_limit_) {
    DropCache();
    return Status::OK();
  }
  size_t done = 0;
  while (done < n && offset + done < size) {
    const uint64_t at = offset + done;
    const std::string* block = CachedBlock(at / kCacheBlock, size);
    if (block == nullptr) {
      // The file gave fewer bytes than it holds: the read comes up short, as that read would.
      *bytes_read = 0;
      *served = true;
      return Status::OK();
    }
    const size_t in = static_cast<size_t>(at % kCacheBlock);
    if (in >= block->size()) break;
    const size_t take = std::min(n - done, block->size() - in);
    std::memcpy(scratch + done, block->data() + in, take);
    done += take;
  }
  *bytes_read = done;
  *served = true;
  return Status::OK();
}

const std::string* GatheredFile::CachedBlock(uint64_t block, uint64_t size) {
  if (block < cache_.size() && !cache_[block].empty()) return &cache_[block];
  const uint64_t start = block * kCacheBlock;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(kCacheBlock, size - start));
  uint64_t own = 0;
  if (!TargetSize(&own).ok()) return nullptr;
  // The file's own bytes (a block past its end is the gathered bytes alone, zeros between).
  const size_t from_file =
      static_cast<size_t>(own > start ? std::min<uint64_t>(want, own - start) : 0);
  std::string bytes(want, '\0');
  size_t got = 0;
  if (from_file > 0 &&
      (!target_->Read(start, from_file, bytes.data(), &got).ok() || got < from_file)) {
    return nullptr;
  }
  // The gathered extents laid over them.
  const uint64_t end = start + want;
  auto it = extents_.upper_bound(start);
  if (it != extents_.begin()) --it;
  for (; it != extents_.end() && it->first < end; ++it) {
    const uint64_t from = std::max(start, it->first);
    const uint64_t to = std::min(end, it->first + it->second.size());
    if (from >= to) continue;
    std::memcpy(bytes.data() + (from - start), it->second.data() + (from - it->first), to - from);
  }
  if (block >= cache_.size()) cache_.resize(static_cast<size_t>(block) + 1);
  cache_[block] = std::move(bytes);
  ++cached_blocks_;
  if (want < kCacheBlock) short_block_ = static_cast<int64_t>(block);
  return &cache_[block];
}

void GatheredFile::CacheWrite(uint64_t offset, std::string_view data) {
  if (cached_blocks_ == 0 || data.empty()) return;
  const uint64_t end = offset + data.size();
  // A write past the end of the short block leaves bytes between that the block lacks.
  if (short_block_ >= 0) {
    const uint64_t block_end =
        static_cast<uint64_t>(short_block_) * kCacheBlock + cache_[short_block_].size();
    if (offset > block_end) {
      cache_[short_block_].clear();
      --cached_blocks_;
      short_block_ = -1;
    }
  }
  for (uint64_t block = offset / kCacheBlock; block <= (end - 1) / kCacheBlock; ++block) {
    if (block >= cache_.size()) break;
    std::string& bytes = cache_[block];
    if (bytes.empty()) continue;
    const uint64_t start = block * kCacheBlock;
    const uint64_t from = std::max(start, offset);
    const uint64_t to = std::min(start + kCacheBlock, end);
    if (to - start > bytes.size()) bytes.resize(static_cast<size_t>(to - start));
    std::memcpy(bytes.data() + (from - start), data.data() + (from - offset), to - from);
    if (static_cast<int64_t>(block) == short_block_ && bytes.size() == kCacheBlock) {
      short_block_ = -1;
    }
  }
}

void GatheredFile::DropCache() {
  cache_.clear();
  cached_blocks_ = 0;
  short_block_ = -1;
}

Status GatheredFile::Truncate(uint64_t size) {
  ahead_size_ = 0;
  DropCache();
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
  // The flag keeps a callback that leads back to this Flush from calling itself again.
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
  // Only bytes past the present end count: an extent from 10 to 310 on a file of 10 bytes adds
  // 300, one inside the file adds 0.
  for (const auto& [offset, bytes] : extents_) {
    const uint64_t end = offset + bytes.size();
    if (end > size) growth += end - std::max(offset, size);
  }
  if (growth > 0 && fs_ != nullptr) {
    uint64_t free = 0;
    // When the free space cannot be told, the flush goes on and the writes themselves decide.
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
  // The span's bytes are the file's, read, with the extents laid over them: it needs no fill.
  std::unique_ptr<char[]> span;
  size_t span_capacity = 0;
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
      const size_t span_size = static_cast<size_t>(end - start);
      if (span_size > span_capacity) {
        span.reset(new char[span_size]);
        span_capacity = span_size;
      }
      const size_t inside = static_cast<size_t>(std::min(end, *target_size) - start);
      // Past the file's end the extents cover every byte; zeros all the same, as before.
      std::memset(span.get() + inside, 0, span_size - inside);
      size_t got = 0;
      s = target_->Read(start, inside, span.get(), &got);
      if (s.ok() && got == inside) {
        for (auto it = first;; ++it) {
          std::memcpy(span.get() + (it->first - start), it->second.data(), it->second.size());
          if (it == last) break;
        }
        s = target_->Write(start, std::string_view(span.get(), span_size));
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
      // The largest buffer is kept for the next extent while writes gather (at most the bound).
      if (it->second.capacity() > spare_.capacity() && it->second.capacity() <= 2 * bound_ &&
          gathering_ != nullptr && gathering_()) {
        spare_.swap(it->second);
        spare_.clear();
      }
      const bool done = it == last;
      it = extents_.erase(it);
      if (done) break;
    }
  }
}

}  // namespace diduv
