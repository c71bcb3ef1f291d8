// GatheredFile: a File in front of another that, while gathering is on, keeps what is written in
// memory and hands it to the file later in few, large writes. The engine puts one in front of
// every table, memo and index file it opens; gathering is on while CommitOnWrite and IndexCommit
// are both off (WritesGather in engine_internal.h), so bulk work (an import, a pack, a run of
// appends before one Commit) pays a handful of writes instead of several per record.
//
// NOTES ON THE DESIGN
// 1. What is gathered is a set of extents (offset -> bytes), merged when they overlap or touch,
//    so that the file's contents are always the file's own bytes with the extents laid over them.
//    Reads, the size and every later write see exactly what a direct write would have left.
// 2. The gathered bytes reach the file (a flush) at Sync (so at every commit and on closing),
//    when they pass the bound, before a read that touches them but does not lie inside one
//    extent (a read inside one is served from it), before a Truncate, and before the first
//    direct write once gathering is off. Nothing else writes them: a GatheredFile destroyed with
//    bytes still gathered drops them, as a power cut would.
// 3. A flush writes the file's body first and its header last (the bytes below header_bytes: the
//    DBF header with its record count, the DBT header with its next free block, the IND header
//    with its covered count), so a flush that stops half-way never leaves a header that speaks
//    of bytes that are not there. Extents are never merged across that boundary.
// 4. A flush first checks, once, that the disk has room for the bytes it adds to the file; when it
//    has not, nothing is written and DiskFull comes back. A write that fails during a flush
//    leaves it and every extent after it gathered (a later flush tries them again); the ones
//    written before it are no longer gathered.
// 5. Extents close together are written as one span: the bytes between them are read from the
//    file and written back unchanged, so a run of small writes (the flag of every deleted record,
//    the memo numbers of a pack, the parent links of index nodes) costs a few large writes.
// 6. before_flush runs first in every flush: the table's file flushes its memo file that way, so
//    a record never reaches the file before the memo text it refers to.
// 7. With a read-ahead set, a read that starts where the last one of the same size ended (a scan
//    of records in file order) reads that many bytes at once and the reads after it are served from
//    them; any write or truncation drops them. Reads anywhere else go to the file as they are.
// 8. With a block cache set, a file of at most its limit keeps what ReadKept brings in (reads of
//    at most kCacheRead bytes out of file order that go on for long, such as a walk in index
//    order, which touches the whole table a record at a time at scattered places): blocks of
//    kCacheBlock bytes at multiples of kCacheBlock, each read whole the first time such a read
//    touches it and holding the file's bytes with the gathered extents laid over them (no flush);
//    such reads then come from the blocks, but for those the read-ahead serves (in file order)
//    where the blocks are not kept. Read never keeps blocks, nor reads from them. Every
//    write is laid over the blocks it touches, whether gathered or written through; a failed write
//    or a truncation drops them all, and so does a file grown past the limit. A block that cannot
//    be read whole is not kept, and the read that needed it comes up short (nothing read), as a
//    read of the file that came up short would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file_system.h"

namespace diduv {

// The bytes a file may gather before they are written (NOTES 2).
inline constexpr size_t kGatherBound = size_t{2} << 20;

class GatheredFile : public File {
 public:
  // gathering is asked at every write; fs and dir are where the free space is asked (fs may be
  // null: no check). path names the file in messages.
  GatheredFile(std::unique_ptr<File> target, FileSystem* fs, std::string path, std::string dir,
               bool (*gathering)(), size_t bound = kGatherBound);
  GatheredFile(const GatheredFile&) = delete;
  GatheredFile& operator=(const GatheredFile&) = delete;
  ~GatheredFile() override;  // drops what is still gathered (NOTES 2)

  Status Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) override;
  // Read, served from and keeping the blocks of NOTES 8 when a block cache is set.
  Status ReadKept(uint64_t offset, size_t n, char* scratch, size_t* bytes_read);
  Status Write(uint64_t offset, std::string_view data) override;
  Status Truncate(uint64_t size) override;
  Status Size(uint64_t* size) override;
  // Flush, then the file's own Sync.
  Status Sync() override;

  // Writes everything gathered to the file (not synced; NOTES 3 to 6). OK when nothing is.
  Status Flush();

  // The bytes below header_bytes are written last in every flush (NOTES 3). 0: none.
  void set_header_bytes(uint64_t header_bytes) { header_bytes_ = header_bytes; }
  void set_before_flush(std::function<Status()> before_flush) {
    before_flush_ = std::move(before_flush);
  }
  // NOTES 7. 0: none.
  void set_read_ahead(size_t bytes) {
    read_ahead_ = bytes;
    ahead_size_ = 0;
  }
  // NOTES 8: the largest file whose blocks are kept. 0: none.
  static constexpr size_t kCacheBlock = 64 * 1024;
  static constexpr size_t kCacheRead = 4096;  // a record of a table is at most 4000 bytes
  void set_block_cache(uint64_t limit) {
    cache_limit_ = limit;
    DropCache();
  }

  bool has_gathered() const { return !extents_.empty(); }
  // The bytes gathered, counting a small overhead per extent (what the bound is compared with).
  size_t gathered_bytes() const { return bytes_ + extents_.size() * kExtentOverhead; }
  // How many flushes wrote something, and how many blocks are kept (for tests and profiles).
  uint64_t flushes() const { return flushes_; }
  size_t cached_blocks() const { return cached_blocks_; }

 private:
  static constexpr size_t kExtentOverhead = 64;
  static constexpr size_t kLargeExtent = 64 * 1024;
  static constexpr uint64_t kMaxGap = 4096;  // NOTES 5
  static constexpr uint64_t kMaxSpan = uint64_t{1} << 20;

  using Extents = std::map<uint64_t, std::string>;

  bool InHeader(uint64_t offset) const { return offset < header_bytes_; }
  // Lays data over the gathered extents at offset (one side of the header boundary).
  void Gather(uint64_t offset, std::string_view data);
  // Merges the extents after `at` that overlap or touch it (same side of the boundary).
  void Absorb(Extents::iterator at);
  bool Touches(uint64_t offset, uint64_t end) const;
  uint64_t GatheredEnd() const;
  Status TargetSize(uint64_t* size);
  // Read without the read-ahead.
  Status ReadThrough(uint64_t offset, size_t n, char* scratch, size_t* bytes_read);
  // Writes the extents of one side of the boundary, in offset order.
  Status WritePart(bool header_part, uint64_t* target_size);
  // NOTES 8: a read served from the blocks (*served false when the file is not cached: the read
  // is the caller's), a block (read when it is not kept; null when it cannot be read whole), a
  // write laid over them, all of them dropped.
  Status CachedRead(uint64_t offset, size_t n, char* scratch, size_t* bytes_read, bool* served);
  const std::string* CachedBlock(uint64_t block, uint64_t size);
  void CacheWrite(uint64_t offset, std::string_view data);
  void DropCache();

  std::unique_ptr<File> target_;
  FileSystem* fs_;
  std::string path_;
  std::string dir_;
  bool (*gathering_)();
  size_t bound_;
  uint64_t header_bytes_ = 0;
  std::function<Status()> before_flush_;
  bool in_before_flush_ = false;

  // NOTES 7: ahead_size_ bytes of the file from ahead_offset_; last_read_end_ where the last read
  // ended.
  size_t read_ahead_ = 0;
  std::string ahead_;
  uint64_t ahead_offset_ = 0;
  size_t ahead_size_ = 0;
  uint64_t last_read_end_ = ~uint64_t{0};
  size_t last_read_size_ = 0;

  // NOTES 8: the blocks by number (an empty string: not kept), and the one kept block that ends
  // before kCacheBlock bytes (where the file ended when it was read), -1 when none.
  uint64_t cache_limit_ = 0;
  std::vector<std::string> cache_;
  size_t cached_blocks_ = 0;
  int64_t short_block_ = -1;

  Extents extents_;
  std::string spare_;  // an empty buffer with the capacity of a flushed extent, for the next one
  size_t bytes_ = 0;
  uint64_t target_size_ = 0;
  bool target_size_known_ = false;
  uint64_t flushes_ = 0;
};

}  // namespace diduv
