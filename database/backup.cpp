// Backups and restoring them (see backup.h).
#include "database/backup.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <optional>

#include "database/data_check.h"
#include "database/preferences.h"
#include "database/tables.h"
#include "database/zip_archive.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr std::string_view kBackupPrefix = "DiduV-";
constexpr std::string_view kBackupExtension = ".zip";
constexpr std::string_view kPartSuffix = ".part";
constexpr std::string_view kPlanFile = ".plan";
constexpr std::string_view kPlanTemp = ".plan.$$$";
constexpr std::string_view kPlanEnd = "end";
constexpr size_t kMaxNameLength = 255;
constexpr size_t kChunk = 256 * 1024;

// The files a restore cannot do without: the six tables and the memo files of three of them.
constexpr std::string_view kRequiredFiles[] = {"ZYMSRCP.DBF", "ZYMSRCP.DBT",  "ZYMSLOG.DBF",
                                               "ZYMSLOG.DBT", "ZYMSHOP.DBF",  "ZYMSTST.DBF",
                                               "ZYMSTST.DBT", "ZYMSMALT.DBF", "ZYMSAHA.DBF"};

FileSystem* Fs() { return EngineFileSystem(); }

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string WithoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

std::string StagingFolder(const std::string& data_dir) {
  return WithSlash(data_dir) + std::string(kRestoreFolderName) + "/";
}

// The file of dir called name in any letter case; "" when there is none.
std::string FindIgnoringCase(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& n : names) {
    if (SameIgnoringCase(n, name)) return n;
  }
  return "";
}

// A backup's name read back: its time stamp ("YYYYMMDD-HHMMSS") and its number within the second
// (1 for none).
struct BackupName {
  std::string stamp;
  int number = 1;
};

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<BackupName> ReadBackupName(std::string_view name) {
  if (name.substr(0, kBackupPrefix.size()) != kBackupPrefix) return std::nullopt;
  if (name.size() < kBackupPrefix.size() + 15 + kBackupExtension.size()) return std::nullopt;
  if (name.substr(name.size() - kBackupExtension.size()) != kBackupExtension) return std::nullopt;
  std::string_view rest = name.substr(kBackupPrefix.size(),
                                      name.size() - kBackupPrefix.size() - kBackupExtension.size());
  const std::string_view stamp = rest.substr(0, 15);
  if (!AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' || !AllDigits(stamp.substr(9, 6))) {
    return std::nullopt;
  }
  BackupName read{std::string(stamp), 1};
  rest.remove_prefix(15);
  if (!rest.empty()) {
    if (rest[0] != '-' || rest.size() > 10 || !AllDigits(rest.substr(1))) return std::nullopt;
    read.number = std::stoi(std::string(rest.substr(1)));
  }
  return read;
}

std::string StampOf(const std::tm& t) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// Creates folder and every folder above it that is missing.
Status CreateFolders(const std::string& folder) {
  const std::string path = WithoutSlash(folder);
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    Status s = Fs()->CreateDir(path.substr(0, slash));
    if (!s.ok()) return s;
  }
  return Fs()->CreateDir(path);
}

// Deletes every file of the staging folder, the plan with them, then the folder.
void RemoveStaging(const std::string& data_dir) {
  const std::string staging = StagingFolder(data_dir);
  std::vector<std::string> names;
  if (Fs()->List(WithoutSlash(staging), &names).ok()) {
    for (const std::string& name : names) static_cast<void>(Fs()->Delete(staging + name));
  }
  for (std::string_view hidden : {kPlanTemp, kPlanFile}) {
    if (Fs()->Exists(staging + std::string(hidden))) {
      static_cast<void>(Fs()->Delete(staging + std::string(hidden)));
    }
  }
  static_cast<void>(Fs()->DeleteDir(WithoutSlash(staging)));
}

// The plan of a restore (backup.h, step 2).
struct Plan {
  std::vector<std::string> removals;                          // data files to delete
  std::vector<std::pair<std::string, std::string>> installs;  // staged name, name it takes
};

std::string PlanText(const Plan& plan) {
  std::string text;
  for (const std::string& name : plan.removals) text += "remove\t" + name + "\n";
  for (const auto& [staged, target] : plan.installs) {
    text += "install\t" + staged + "\t" + target + "\n";
  }
  return text + std::string(kPlanEnd) + "\n";
}

bool ReadPlan(std::string_view text, Plan* plan) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line == kPlanEnd) return start == text.size();
    const std::string first = TabField(line, 1);
    if (first == "remove") {
      plan->removals.push_back(TabField(line, 2));
    } else if (first == "install") {
      plan->installs.emplace_back(TabField(line, 2), TabField(line, 3));
    } else {
      return false;
    }
  }
  return false;
}

Status ReadWhole(const std::string& path, size_t limit, std::string* bytes) {
  std::unique_ptr<File> file;
  Status s = Fs()->Open(path, OpenMode::kReadOnly, &file);
  if (!s.ok()) return s;
  bytes->assign(limit, '\0');
  size_t got = 0;
  s = file->Read(0, limit, bytes->data(), &got);
  bytes->resize(got);
  return s;
}

// Step 3: every removal, then every install, each skipped when it is done already; then the plan
// and the staging folder go.
Status CarryOut(const std::string& data_dir, const Plan& plan) {
  const std::string dir = WithSlash(data_dir);
  const std::string staging = StagingFolder(data_dir);
  for (const std::string& name : plan.removals) {
    if (!Fs()->Exists(dir + name)) continue;
    Status s = Fs()->Delete(dir + name);
    if (!s.ok()) return s;
  }
  for (const auto& [staged, target] : plan.installs) {
    if (!Fs()->Exists(staging + staged)) continue;
    Status s = Fs()->Rename(staging + staged, dir + target);
    if (!s.ok()) return s;
  }
  Status s = Fs()->SyncDir(WithoutSlash(dir));
  if (!s.ok()) return s;
  s = Fs()->Delete(staging + std::string(kPlanFile));
  if (!s.ok()) return s;
  RemoveStaging(data_dir);
  return Status::OK();
}

std::string Named(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Copies the current entry of zip into the staging folder as name, synced.
Status StageEntry(ZipReader& zip, const ZipEntry& entry, const std::string& path) {
  std::unique_ptr<File> file;
  Status s = Fs()->Open(path, OpenMode::kCreate, &file);
  if (!s.ok()) return s;
  uint64_t offset = 0;
  const uint64_t limit = entry.size >= 0 ? static_cast<uint64_t>(entry.size) : UINT64_MAX;
  s = zip.ReadData(
      [&](std::string_view piece) {
        Status w = file->Write(offset, piece);
        offset += piece.size();
        return w;
      },
      limit);
  if (s.ok() && entry.size >= 0 && offset != static_cast<uint64_t>(entry.size)) {
    s = Status::Corruption(entry.name + " is shorter in the zip than it says");
  }
  if (s.ok()) s = file->Sync();
  return s;
}

// --- The fingerprint of the newest backup ---
//
// Comparing every data file with the newest backup inflates the whole zip (38 MB for 100 000
// recipes) at every start. The fingerprint, the data directory's hidden file .diduv-backup, lets
// a start trust a file's stamp instead: it names the newest backup (its name and the zip's own
// stamp), every data file that backup holds, and for each the stamp the file had while its bytes
// were the ones in the zip, when that stamp can be trusted. A start whose data files are the
// zip's and all have their stamps is unchanged without reading a byte; any other file is
// compared with the zip as before, and a comparison that finds the same bytes records the
// file's stamp for the next start. A fingerprint that is missing, damaged, or of another zip
// counts for nothing.
//
// A stamp is trusted when
//   1. it is the same before the file's bytes were read and after (nothing wrote meanwhile),
//   2. the file was synced before the second stamp (no power cut can leave the file with that
//      stamp and other bytes), and
//   3. the file's modification time lies more than a second before the moment the stamps began
//      to be taken (the stamp of a file made then, the fingerprint's temporary file beside the
//      data, so on the same file system and clock). A write after the first stamp sets the
//      modification time to its own moment, later than that, so it never gives the stamp
//      recorded; a file written within the same tick of the clock as its stamp was taken would,
//      and is compared at the next start instead. The second covers a clock set back a little.
// A stamp also holds the change time, which every write and every change of the times sets and
// nothing sets back: a file written and given its old modification time again (a copy that keeps
// times) does not pass for unchanged.
//
// File, numbers in decimal, fields separated by TAB:
//   "DiduV backup fingerprint 1"
//   "zip", the backup's file name, its stamp
//   "file", a data file's name, its stamp or "-" when it has none trusted (one line per file)
//   "check", the FNV-1a hash of every byte before this line in 8 hex digits
// where a stamp is device:inode:size:modified_ns:changed_ns. The file is written to
// .diduv-backup.$$$ and renamed into place; it is not synced (a fingerprint lost to a power cut
// only means a comparison, and one cut short fails its check).

constexpr std::string_view kFingerprintFile = ".diduv-backup";
constexpr std::string_view kFingerprintTemp = ".diduv-backup.$$$";
constexpr std::string_view kFingerprintMagic = "DiduV backup fingerprint 1";
constexpr int64_t kStampMargin = 1000000000;  // ns: a clock set back a little

struct Fingerprint {
  std::string zip;
  FileStamp zip_stamp;
  // Every data file of the zip, with its trusted stamp when it has one.
  std::map<std::string, std::optional<FileStamp>> files;
  bool operator==(const Fingerprint&) const = default;
};

std::string StampText(const FileStamp& s) {
  return std::to_string(s.device) + ":" + std::to_string(s.inode) + ":" + std::to_string(s.size) +
         ":" + std::to_string(s.modified_ns) + ":" + std::to_string(s.changed_ns);
}

bool ReadStamp(std::string_view text, FileStamp* stamp) {
  uint64_t values[5];
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    if (i > 0 && (at == end || *at++ != ':')) return false;
    const auto [next, error] = std::from_chars(at, end, values[i]);
    if (error != std::errc() || next == at) return false;
    at = next;
  }
  if (at != end || values[3] > INT64_MAX || values[4] > INT64_MAX) return false;
  *stamp = {values[0], values[1], values[2], static_cast<int64_t>(values[3]),
            static_cast<int64_t>(values[4])};
  return true;
}

std::string HashText(std::string_view bytes) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(Fnv1a(bytes)));
  return text;
}

std::string FingerprintText(const Fingerprint& fp) {
  std::string text = std::string(kFingerprintMagic) + "\n";
  text += "zip\t" + fp.zip + "\t" + StampText(fp.zip_stamp) + "\n";
  for (const auto& [name, stamp] : fp.files) {
    text += "file\t" + name + "\t" + (stamp ? StampText(*stamp) : "-") + "\n";
  }
  return text + "check\t" + HashText(text) + "\n";
}

// False when there is no whole fingerprint in data_dir.
bool ReadFingerprint(const std::string& data_dir, Fingerprint* fp) {
  std::string text;
  if (!ReadWhole(WithSlash(data_dir) + std::string(kFingerprintFile), 1 << 20, &text).ok()) {
    return false;
  }
  const size_t check = text.rfind("check\t");
  if (check == std::string::npos ||
      text.substr(check) != "check\t" + HashText(text.substr(0, check)) + "\n") {
    return false;
  }
  std::string_view rest = std::string_view(text).substr(0, check);
  bool zip_seen = false;
  bool first = true;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) return false;
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (first) {
      if (line != kFingerprintMagic) return false;
      first = false;
      continue;
    }
    const std::string kind = TabField(line, 1);
    const std::string name = TabField(line, 2);
    const std::string stamp = TabField(line, 3);
    if (line != kind + "\t" + name + "\t" + stamp) return false;
    FileStamp read;
    if (kind == "zip" && !zip_seen && ReadStamp(stamp, &read)) {
      fp->zip = name;
      fp->zip_stamp = read;
      zip_seen = true;
    } else if (kind == "file" && IsDataFileName(name) && stamp == "-") {
      fp->files[name] = std::nullopt;
    } else if (kind == "file" && IsDataFileName(name) && ReadStamp(stamp, &read)) {
      fp->files[name] = read;
    } else {
      return false;
    }
  }
  return zip_seen && !first;
}

std::optional<FileStamp> StampOfFile(const std::string& path) {
  FileStamp stamp;
  if (!Fs()->Stamp(path, &stamp).ok()) return std::nullopt;
  return stamp;
}

// The stamps of the data files while their bytes are read (into a backup, or compared with one)
// and the fingerprint they make. Its temporary file is made first: its stamp is the moment the
// stamps began (rule 3 above). A file system without stamps makes no fingerprint.
class StampRecorder {
 public:
  explicit StampRecorder(const std::string& data_dir)
      : path_(WithSlash(data_dir) + std::string(kFingerprintFile)),
        temp_(WithSlash(data_dir) + std::string(kFingerprintTemp)) {
    std::unique_ptr<File> file;
    if (!Fs()->Open(temp_, OpenMode::kCreate, &file).ok()) return;
    file.reset();
    if (const std::optional<FileStamp> began = StampOfFile(temp_)) {
      began_ns_ = began->modified_ns;
      ok_ = true;
    } else {
      static_cast<void>(Fs()->Delete(temp_));
    }
  }
  ~StampRecorder() {
    if (ok_) static_cast<void>(Fs()->Delete(temp_));
  }
  StampRecorder(const StampRecorder&) = delete;
  StampRecorder& operator=(const StampRecorder&) = delete;

  // The stamp of path taken before its bytes are read.
  std::optional<FileStamp> Before(const std::string& path) const {
    return ok_ ? StampOfFile(path) : std::nullopt;
  }
  // After all of file's bytes were read: the stamp to trust, if any (rules 1 to 3 above).
  std::optional<FileStamp> After(const std::string& path, File* file,
                                 const std::optional<FileStamp>& before) const {
    // (Times before 1970 are not written: a stamp holds no sign.)
    if (!before || before->modified_ns < 0 || before->changed_ns < 0 ||
        before->modified_ns >= began_ns_ - kStampMargin || !file->Sync().ok()) {
      return std::nullopt;
    }
    const std::optional<FileStamp> after = StampOfFile(path);
    return after == before ? after : std::nullopt;
  }

  // Writes fp as the data directory's fingerprint (its zip_stamp filled in from zip); nothing
  // when the stamps could not be taken. A failure leaves no fingerprint (none is better than a
  // wrong one) and is not reported: the next start compares the bytes.
  void Write(Fingerprint fp, const std::string& zip) {
    if (!ok_) return;
    const std::optional<FileStamp> zip_stamp = StampOfFile(zip);
    std::unique_ptr<File> file;
    Status s = zip_stamp ? Fs()->Open(temp_, OpenMode::kCreate, &file) : Status::NotFound(zip);
    if (s.ok()) {
      fp.zip = Named(zip);
      fp.zip_stamp = *zip_stamp;
      s = file->Write(0, FingerprintText(fp));
    }
    file.reset();
    if (s.ok()) s = Fs()->Rename(temp_, path_);
    if (s.ok()) {
      ok_ = false;  // the temporary file is the fingerprint now
    } else if (Fs()->Exists(path_)) {
      static_cast<void>(Fs()->Delete(path_));
    }
  }

 private:
  std::string path_;
  std::string temp_;
  int64_t began_ns_ = 0;
  bool ok_ = false;
};

}  // namespace

bool IsDataFileName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
  for (char c : name) {
    if (c < 0x20 || c > 0x7E || c == '/' || c == '\\') return false;
  }
  const std::string upper = Upper(name);
  if (upper == kPreferencesFile) return true;
  const size_t dot = upper.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view extension = std::string_view(upper).substr(dot);
  for (std::string_view known : {".DBF", ".DBT", ".IND", ".SDF", ".DAT"}) {
    if (extension == known) return true;
  }
  return false;
}

bool HoldsDataTables(const std::string& dir) {
  std::vector<std::string> names;
  return ListDataFiles(dir, &names).ok() &&
         !FindIgnoringCase(names, std::string(kRecipeTable) + ".DBF").empty();
}

Status ListDataFiles(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  std::vector<std::string> all;
  Status s = Fs()->List(WithoutSlash(dir), &all);
  if (!s.ok()) return s;
  for (std::string& name : all) {
    if (IsDataFileName(name)) names->push_back(std::move(name));
  }
  std::sort(names->begin(), names->end());
  return Status::OK();
}

std::string BackupFolderOf(const std::string& data_dir) {
  return WithSlash(data_dir) + std::string(kBackupFolderName) + "/";
}

std::vector<std::string> BackupsIn(const std::string& folder) {
  std::vector<std::string> names;
  std::vector<std::pair<BackupName, std::string>> found;
  if (Fs()->List(WithoutSlash(folder), &names).ok()) {
    for (const std::string& name : names) {
      if (const std::optional<BackupName> read = ReadBackupName(name))
        found.emplace_back(*read, name);
    }
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.stamp != b.first.stamp) return a.first.stamp > b.first.stamp;
    return a.first.number > b.first.number;
  });
  std::vector<std::string> paths;
  for (const auto& [read, name] : found) paths.push_back(WithSlash(folder) + name);
  return paths;
}

namespace {

// status with every from in its message replaced by to.
Status Renamed(const Status& status, const std::string& from, const std::string& to) {
  std::string message = status.message();
  for (size_t at = message.find(from); at != std::string::npos; at = message.find(from, at)) {
    message.replace(at, from.size(), to);
    at += to.size();
  }
  switch (status.kind()) {
    case Status::Kind::kOk:
      return status;
    case Status::Kind::kNotFound:
      return Status::NotFound(message);
    case Status::Kind::kCorruption:
      return Status::Corruption(message, status.code());
    case Status::Kind::kDiskFull:
      return Status::DiskFull(message);
    case Status::Kind::kShortRead:
      return Status::ShortRead(message);
    case Status::Kind::kIoError:
      break;
  }
  return Status::IoError(message, status.code());
}

// text as a sentence: with a full stop at its end.
std::string Sentence(std::string text) {
  if (!text.empty() && text.back() != '.') text += '.';
  return text;
}

}  // namespace

Status MakeBackup(const std::string& data_dir, const std::string& folder, std::string* path) {
  path->clear();
  std::vector<std::string> names;
  Status s = ListDataFiles(data_dir, &names);
  if (!s.ok()) return s;
  if (names.empty()) return Status::NotFound("There is no data in " + data_dir + " to back up.");
  s = CreateFolders(folder);
  if (!s.ok()) return s;

  std::tm now = Now();
  const std::string stamp = StampOf(now);
  // A backup of a second that has some already takes a number above theirs, so that it sorts
  // as the newest even when an older one of that second was removed.
  int first_number = 1;
  std::vector<std::string> present;
  if (Fs()->List(WithoutSlash(folder), &present).ok()) {
    for (std::string_view file : present) {
      if (file.ends_with(kPartSuffix)) file.remove_suffix(kPartSuffix.size());
      const std::optional<BackupName> read = ReadBackupName(file);
      if (read && read->stamp == stamp) first_number = std::max(first_number, read->number + 1);
    }
  }
  std::string name;
  for (int number = first_number;; ++number) {
    name = std::string(kBackupPrefix) + stamp + (number > 1 ? "-" + std::to_string(number) : "") +
           std::string(kBackupExtension);
    const std::string candidate = WithSlash(folder) + name;
    if (!Fs()->Exists(candidate) && !Fs()->Exists(candidate + std::string(kPartSuffix))) break;
  }
  const std::string final_path = WithSlash(folder) + name;
  const std::string part = final_path + std::string(kPartSuffix);
  const std::time_t when = std::mktime(&now);
  StampRecorder stamps(data_dir);
  Fingerprint fingerprint;
  {
    ZipWriter zip;
    s = zip.Create(Fs(), part);
    for (size_t i = 0; s.ok() && i < names.size(); ++i) {
      const std::string data_file = WithSlash(data_dir) + names[i];
      const std::optional<FileStamp> before = stamps.Before(data_file);
      std::unique_ptr<File> file;
      uint64_t size = 0;
      s = Fs()->Open(data_file, OpenMode::kReadOnly, &file);
      if (s.ok()) s = file->Size(&size);
      if (s.ok()) s = zip.AddFile(names[i], file.get(), size, when);
      if (s.ok()) fingerprint.files[names[i]] = stamps.After(data_file, file.get(), before);
    }
    if (s.ok()) s = zip.Finish();
  }
  if (s.ok()) s = Fs()->Rename(part, final_path);
  if (!s.ok()) {
    static_cast<void>(Fs()->Delete(part));
    // The file being written is named as the backup it was to become.
    return Renamed(s, part, final_path);
  }
  static_cast<void>(Fs()->SyncDir(WithoutSlash(folder)));
  stamps.Write(std::move(fingerprint), final_path);
  *path = final_path;
  return Status::OK();
}

std::vector<std::string> RemoveOldBackups(const std::string& folder, int keep,
                                          const std::string& protect) {
  std::vector<std::string> removed;
  const std::vector<std::string> backups = BackupsIn(folder);
  for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < backups.size(); ++i) {
    if (backups[i] == protect) continue;
    if (Fs()->Delete(backups[i]).ok()) removed.push_back(backups[i]);
  }
  std::vector<std::string> names;
  if (Fs()->List(WithoutSlash(folder), &names).ok()) {
    for (const std::string& name : names) {
      if (name.size() <= kPartSuffix.size() ||
          name.substr(name.size() - kPartSuffix.size()) != kPartSuffix ||
          !ReadBackupName(name.substr(0, name.size() - kPartSuffix.size()))) {
        continue;
      }
      const std::string path = WithSlash(folder) + name;
      if (Fs()->Delete(path).ok()) removed.push_back(path);
    }
  }
  return removed;
}

bool DataChangedSinceNewestBackup(const std::string& data_dir, const std::string& folder) {
  const std::vector<std::string> backups = BackupsIn(folder);
  if (backups.empty()) return true;
  std::vector<std::string> names;
  if (!ListDataFiles(data_dir, &names).ok()) return true;
  const std::string dir = WithSlash(data_dir);

  // The files whose stamps say they hold the zip's bytes.
  Fingerprint fingerprint;
  std::vector<std::string> known;
  if (ReadFingerprint(data_dir, &fingerprint) && fingerprint.zip == Named(backups.front()) &&
      StampOfFile(backups.front()) == fingerprint.zip_stamp) {
    if (fingerprint.files.size() != names.size()) return true;
    for (const std::string& name : names) {
      const auto it = fingerprint.files.find(name);
      if (it == fingerprint.files.end()) return true;  // a file the zip does not hold
      if (it->second && StampOfFile(dir + name) == it->second) known.push_back(name);
    }
    if (known.size() == names.size()) return false;
  } else {
    fingerprint = Fingerprint();
  }

  // The others compared with the zip, byte for byte.
  ZipReader zip;
  if (!zip.Open(Fs(), backups.front()).ok()) return true;
  StampRecorder stamps(data_dir);
  Fingerprint seen;
  ZipEntry entry;
  std::string mine(kChunk, '\0');
  while (zip.Next(&entry)) {
    if (!entry.regular || !IsDataFileName(entry.name)) continue;
    if (!std::binary_search(names.begin(), names.end(), entry.name)) return true;
    if (std::binary_search(known.begin(), known.end(), entry.name)) {
      seen.files[entry.name] = fingerprint.files[entry.name];
      continue;
    }
    const std::string data_file = dir + entry.name;
    const std::optional<FileStamp> before = stamps.Before(data_file);
    std::unique_ptr<File> file;
    uint64_t size = 0;
    if (!Fs()->Open(data_file, OpenMode::kReadOnly, &file).ok() || !file->Size(&size).ok() ||
        entry.size < 0 || static_cast<uint64_t>(entry.size) != size) {
      return true;
    }
    uint64_t offset = 0;
    const Status same = zip.ReadData(
        [&](std::string_view piece) {
          if (mine.size() < piece.size()) mine.resize(piece.size());
          size_t got = 0;
          Status s = file->Read(offset, piece.size(), mine.data(), &got);
          if (!s.ok()) return s;
          if (got != piece.size() || std::string_view(mine.data(), got) != piece) {
            return Status::Corruption("differs");
          }
          offset += got;
          return Status::OK();
        },
        size);
    if (!same.ok() || offset != size) return true;
    seen.files[entry.name] = stamps.After(data_file, file.get(), before);
  }
  if (!zip.status().ok() || seen.files.size() != names.size()) return true;
  // The same bytes: the stamps found trustworthy spare the next start this comparison.
  seen.zip = fingerprint.zip;
  seen.zip_stamp = fingerprint.zip_stamp;
  if (!(seen == fingerprint)) stamps.Write(std::move(seen), backups.front());
  return false;
}

Status BackUpIfChanged(const std::string& data_dir, int keep, std::string* path) {
  path->clear();
  const std::string folder = BackupFolderOf(data_dir);
  if (!HoldsDataTables(data_dir) || !DataChangedSinceNewestBackup(data_dir, folder)) {
    return Status::OK();
  }
  Status s = MakeBackup(data_dir, folder, path);
  if (s.ok()) RemoveOldBackups(folder, keep, *path);
  return s;
}

bool StageRestore(const std::string& zip_path, const std::string& data_dir, std::string* refusal) {
  const std::string zip_name = Named(zip_path);
  const std::string nothing_changed = "Nothing was changed.";
  const std::string staging = StagingFolder(data_dir);
  RemoveStaging(data_dir);
  auto refuse = [&](const std::string& why) {
    RemoveStaging(data_dir);
    // After a list of findings on its own line, else in the same line.
    *refusal = why + (why.ends_with('\n') ? "" : " ") + nothing_changed;
    return false;
  };

  ZipReader zip;
  Status s = zip.Open(Fs(), zip_path);
  if (!s.ok()) {
    return refuse(zip_name + " cannot be restored: it is not a zip file DiduV can read (" +
                  s.message() + ").");
  }
  s = CreateFolders(staging);
  if (!s.ok()) {
    return refuse("The data cannot be restored: the folder " + staging + " cannot be made (" +
                  s.message() + ").");
  }
  std::vector<std::string> staged;
  ZipEntry entry;
  while (zip.Next(&entry)) {
    // A backup holds its files at its root; anything in a folder of the zip, or not a data
    // file, is no part of the data and never written.
    if (!entry.regular || !IsDataFileName(entry.name)) continue;
    if (!FindIgnoringCase(staged, entry.name).empty()) {
      return refuse(zip_name + " cannot be restored: it holds " + entry.name + " twice.");
    }
    s = StageEntry(zip, entry, staging + entry.name);
    if (!s.ok()) {
      return refuse(zip_name + " cannot be restored: " + entry.name + " could not be copied (" +
                    s.message() + ").");
    }
    staged.push_back(entry.name);
  }
  if (!zip.status().ok()) {
    return refuse(zip_name + " cannot be restored: " + zip.status().message() + ".");
  }
  s = Fs()->SyncDir(WithoutSlash(staging));
  if (!s.ok()) return refuse("The data cannot be restored: " + s.message() + ".");

  std::vector<std::string> missing;
  for (std::string_view required : kRequiredFiles) {
    if (FindIgnoringCase(staged, required).empty()) missing.emplace_back(required);
  }
  if (!missing.empty()) {
    std::string list;
    for (size_t i = 0; i < missing.size(); ++i) {
      list += (i == 0 ? "" : (i + 1 == missing.size() ? " and " : ", ")) + missing[i];
    }
    return refuse(zip_name + " is not a backup of DiduV's data: it lacks " + list + ".");
  }

  const DataCheckResult check = CheckData(staging);
  std::string damage;
  int shown = 0;
  for (const CheckFinding& finding : check.findings) {
    if (finding.warning() || finding.kind == CheckFinding::Kind::kMissingIndex) continue;
    if (finding.kind == CheckFinding::Kind::kBadIndex) {
      // An index is made from its table: one that disagrees with it is not restored, and the
      // next start builds it afresh, as it builds a missing one.
      static_cast<void>(Fs()->Delete(staging + finding.file));
      continue;
    }
    if (shown++ < 5) damage += "\n" + Sentence(finding.Line());
  }
  if (!check.ran || shown > 0) {
    if (!check.ran) damage = "\n" + Sentence(check.failure);
    if (shown > 5) damage += "\n(And " + std::to_string(shown - 5) + " more.)";
    return refuse(zip_name + " cannot be restored: it holds damaged data:" + damage + "\n");
  }
  return true;
}

void DiscardStagedRestore(const std::string& data_dir) { RemoveStaging(data_dir); }

Status RestoreStaged(const std::string& data_dir, int keep, const std::string& protect,
                     std::string* backup_path) {
  backup_path->clear();
  if (HoldsDataTables(data_dir)) {
    const std::string folder = BackupFolderOf(data_dir);
    Status s = MakeBackup(data_dir, folder, backup_path);
    if (!s.ok()) {
      return Status::IoError("The data as it is could not be backed up first (" + s.message() +
                                 "), so nothing was restored.",
                             s.code());
    }
    RemoveOldBackups(folder, keep, protect);
  }

  const std::string staging = StagingFolder(data_dir);
  std::vector<std::string> staged;
  std::vector<std::string> current;
  Status s = Fs()->List(WithoutSlash(staging), &staged);
  if (s.ok()) s = ListDataFiles(data_dir, &current);
  if (!s.ok()) return s;
  Plan plan;
  for (const std::string& name : current) {
    if (FindIgnoringCase(staged, name).empty()) plan.removals.push_back(name);
  }
  for (const std::string& name : staged) {
    // A data file of another letter case is replaced under its own name, so the directory never
    // holds two spellings of one table.
    const std::string existing = FindIgnoringCase(current, name);
    plan.installs.emplace_back(name, existing.empty() ? name : existing);
  }
  s = ReplaceFile(Fs(), staging + std::string(kPlanFile), staging + std::string(kPlanTemp),
                  PlanText(plan));
  if (!s.ok()) {
    RemoveStaging(data_dir);
    return Status::IoError("The data could not be restored (" + s.message() + "); it is as it was.",
                           s.code());
  }
  s = CarryOut(data_dir, plan);
  if (!s.ok()) {
    return Status::IoError("The restore could not be finished (" + s.message() +
                               "). DiduV finishes it when it is started again.",
                           s.code());
  }
  return Status::OK();
}

bool FinishInterruptedRestore(const std::string& data_dir, std::string* message) {
  message->clear();
  const std::string staging = StagingFolder(data_dir);
  const std::string plan_path = staging + std::string(kPlanFile);
  if (!Fs()->Exists(plan_path)) {
    std::vector<std::string> names;
    // A staging folder without its plan: the restore never happened.
    if (Fs()->List(WithoutSlash(staging), &names).ok()) RemoveStaging(data_dir);
    return true;
  }
  std::string text;
  Plan plan;
  Status s = ReadWhole(plan_path, 1 << 20, &text);
  if (s.ok() && !ReadPlan(text, &plan))
    s = Status::Corruption("its plan " + plan_path + " is damaged");
  if (s.ok()) s = CarryOut(data_dir, plan);
  if (s.ok()) return true;
  *message = "A restore of the data in " + data_dir +
             " was interrupted, and it cannot be finished (" + s.message() +
             "). Nothing more is changed; start DiduV again once the cause is mended.";
  return false;
}

}  // namespace diduv
