// The preferences file DIDUV.INI (see preferences.h).
#include "database/preferences.h"

#include <charconv>
#include <memory>

#include "database/session.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/file_system.h"

namespace diduv {

namespace {

// Turns the text of DIDUV.INI into a list of lines and back, so that an edit to one setting leaves
// the other lines in their order. Parse gives a key and a value to the lines that are settings,
// Get and Set work on that list, and Text joins it again. ReadPreferences puts the parsed file
// into the current session and then derives the figure methods from it; WritePreferences fills in
// missing settings before it replaces the file.
bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

// An empty text is refused because an empty key in a Line marks a line that is no setting; "=5" is
// therefore kept as plain text.
bool IsKey(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsKeyChar(c)) return false;
  }
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The known settings with the text of their default and the comment a new line of theirs gets.
struct KnownSetting {
  // The key and the comment are views, so the text they point to must outlive the setting; the
  // default is an owned string because std::to_string gives a temporary.
  std::string_view key;
  std::string default_value;
  std::string_view comment;
};

std::vector<KnownSetting> KnownSettings() {
  std::vector<KnownSetting> settings = {
      {kBackupsKeepKey, std::to_string(kDefaultBackupsToKeep),
       "# backups.keep: how many automatic backups the backups folder keeps (1 to 1000)."}};
  // The methods at their defaults, in the order FigureMethodSettings gives them.
  constexpr std::string_view kMethodComments[] = {
      "# ibu.method: how bitterness is worked out: table (the utilization table), tinseth or "
      "rager.",
      "# color.method: how the colour sum becomes the colour shown: sum, morey or daniels.",
      "# color.scale: the scale colours are shown on: srm or ebc (SRM x 1.97)."};
  size_t i = 0;
  for (const auto& [key, value] : FigureMethodSettings(FigureMethods())) {
    // Comments and settings are paired by position: the array must follow the order of
    // FigureMethodSettings and hold at least as many entries, or i runs past its end.
    settings.push_back({key, std::string(value), kMethodComments[i++]});
  }
  return settings;
}

constexpr std::string_view kFileComment =
    "# DiduV preferences: one setting a line, key=value; lines starting with # are comments.";

}  // namespace

Preferences Preferences::Parse(std::string_view bytes) {
  Preferences prefs;
  const bool cut = bytes.size() > kPreferencesMaxBytes;
  if (cut) bytes = bytes.substr(0, kPreferencesMaxBytes);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    // Moved on before the checks below, since a line skipped with continue would otherwise be read
    // again without end.
    start = end + 1;
    // A line the limit cut in two is not the line the file holds.
    if (last && cut) break;
    // CR LF ends a line as LF does; a CR before it is no part of the line either.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > kPreferencesMaxLine) continue;
    Line kept{std::string(line), "", ""};
    const std::string_view trimmed = TrimBlanks(line);
    const size_t equals = trimmed.find('=');
    // The test for an empty line comes first because front() needs a character. The first "="
    // splits the line, so "a=b=c" has the key a and the value b=c.
    if (!trimmed.empty() && trimmed.front() != '#' && equals != std::string_view::npos) {
      const std::string_view key = TrimBlanks(trimmed.substr(0, equals));
      if (IsKey(key)) {
        kept.key = std::string(key);
        kept.value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
      }
    }
    prefs.lines_.push_back(std::move(kept));
  }
  return prefs;
}

std::string Preferences::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.text;
    text += '\n';
  }
  return text;
}

std::optional<std::string> Preferences::Get(std::string_view key) const {
  for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
    if (it->key == key) return it->value;
  }
  return std::nullopt;
}

int Preferences::GetInt(std::string_view key, int fallback, int min, int max) const {
  const std::optional<std::string> value = Get(key);
  if (!value || value->empty()) return fallback;
  int number = 0;
  const char* begin = value->data();
  const char* end = begin + value->size();
  const auto [stop, error] = std::from_chars(begin, end, number);
  // from_chars reports overflow in error and stops at the first character that is no digit, so "5
  // backups" leaves stop before end and gives the fallback. A number out of range is not clamped.
  if (error != std::errc() || stop != end || number < min || number > max) return fallback;
  return number;
}

void Preferences::Set(std::string_view key, std::string_view value) {
  size_t last = lines_.size();
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].key == key) last = i;
  }
  Line line{std::string(key) + "=" + std::string(value), std::string(key), std::string(value)};
  if (last == lines_.size()) {
    lines_.push_back(std::move(line));
    return;
  }
  lines_[last] = std::move(line);
  std::vector<Line> kept;
  kept.reserve(lines_.size());
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i < last && lines_[i].key == key) continue;
    kept.push_back(std::move(lines_[i]));
  }
  lines_ = std::move(kept);
}

void Preferences::AddComment(std::string_view comment) {
  lines_.push_back(Line{std::string(comment), "", ""});
}

Preferences& ProgramPreferences() { return CurrentSession().preferences; }

namespace {

// ReadPreferences without the methods.
bool ReadPreferencesFile() {
  // Emptied first, so that the early returns below leave no settings of an earlier read behind.
  ProgramPreferences() = Preferences();
  const std::string path = DataFilePath(kPreferencesFile);
  std::unique_ptr<File> file;
  if (!EngineFileSystem()->Exists(path) ||
      !EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file).ok()) {
    return false;
  }
  // One byte past the limit tells a file that goes on beyond it.
  std::string bytes(kPreferencesMaxBytes + 1, '\0');
  size_t got = 0;
  if (!file->Read(0, bytes.size(), bytes.data(), &got).ok()) return true;
  bytes.resize(got);
  ProgramPreferences() = Preferences::Parse(bytes);
  return true;
}

}  // namespace

bool ReadPreferences() {
  const bool there = ReadPreferencesFile();
  // Comes after the read because it looks into the preferences just stored. Without a file the
  // methods go back to their defaults.
  CurrentSession().figure_methods = PreferredFigureMethods();
  return there;
}

namespace {

// The comment line of a new file, and a line with its comment for each known setting prefs do
// not set, at its default.
void AddMissingSettings(Preferences& prefs) {
  if (prefs.Text().empty()) prefs.AddComment(kFileComment);
  for (const KnownSetting& setting : KnownSettings()) {
    // A setting with an empty value counts as set and is left alone. For the others the comment is
    // added before Set, which appends a new key at the end, right below it.
    if (prefs.Get(setting.key)) continue;
    prefs.AddComment(setting.comment);
    prefs.Set(setting.key, setting.default_value);
  }
}

}  // namespace

bool WritePreferences(std::string* message) {
  Preferences& prefs = ProgramPreferences();
  AddMissingSettings(prefs);
  const std::string path = DataFilePath(kPreferencesFile);
  const Status s =
      ReplaceFile(EngineFileSystem(), path, DataDirectory() + "DIDUV.$$$", prefs.Text());
  if (s.ok()) return true;
  if (message != nullptr) {
    *message = "The preferences could not be saved in " + path + ": " + s.message();
  }
  return false;
}

int BackupsToKeep() {
  return ProgramPreferences().GetInt(kBackupsKeepKey, kDefaultBackupsToKeep, 1, kMaxBackupsToKeep);
}

FigureMethods PreferredFigureMethods() {
  const Preferences& prefs = ProgramPreferences();
  return FigureMethodsOfSettings([&prefs](std::string_view key) { return prefs.Get(key); });
}

// If the missing settings were left to WritePreferences, the methods would already be set by then
// and would not get their comment lines.
bool SavePreferredFigureMethods(const FigureMethods& methods, std::string* message) {
  CurrentSession().figure_methods = methods;
  // A new file first gets its lines with their comments, whose values these then replace.
  AddMissingSettings(ProgramPreferences());
  for (const auto& [key, value] : FigureMethodSettings(methods)) {
    ProgramPreferences().Set(key, value);
  }
  return WritePreferences(message);
}

}  // namespace diduv
