// Reading and writing the settings file, and the settings themselves.
#include "database/settings.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "database/lists.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr std::string_view kCheckedCategory = "Dortmund/Export";
constexpr char kEndOfFile = 0x1A;

Settings& Values() { return CurrentSession().settings; }

// Splits the bytes of a text file into lines as the settings reader sees them: a line ends at
// CR LF, LF or a lone CR; only its first 80 characters are kept; a Ctrl-Z ends the file. The
// bytes may come in pieces of any size.
class LineSplitter {
 public:
  using Sink = std::function<void(const std::string& line)>;
  explicit LineSplitter(Sink sink) : sink_(std::move(sink)) {}

  // False once the end-of-file character has been seen.
  bool Feed(std::string_view bytes) {
    for (char c : bytes) {
      if (ended_) return false;
      if (after_cr_) {
        after_cr_ = false;
        if (c == '\n') continue;
      }
      if (c == kEndOfFile) {
        ended_ = true;
      } else if (c == '\r' || c == '\n') {
        EndLine();
        after_cr_ = c == '\r';
      } else if (line_.size() < kSettingsLineLength) {
        line_.push_back(c);
        pending_ = true;
      } else {
        pending_ = true;
      }
    }
    return !ended_;
  }

  // The last line, when the file does not end with a line end; one empty line for an empty file.
  void Finish() {
    if (pending_ || lines_ == 0) EndLine();
  }

 private:
  void EndLine() {
    sink_(line_);
    line_.clear();
    pending_ = false;
    ++lines_;
  }

  Sink sink_;
  std::string line_;
  bool pending_ = false;
  bool after_cr_ = false;
  bool ended_ = false;
  size_t lines_ = 0;
};

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// One line of the file, untrimmed (the B line's length rule looks at the untrimmed line).
void ApplyLine(const std::string& raw, std::vector<std::string>* hop_names) {
  const std::string line = TrimTrailing(raw);
  if (line.empty()) return;
  const std::string_view value = std::string_view(line).substr(1);
  Settings& v = Values();
  switch (line[0]) {
    case 'S':
      v.set_sort_order(!value.empty() && value[0] == '1' ? 'N' : 'C');
      break;
    case 'T':
      // Only a letter the toolbar knows; anything else leaves the position to its default.
      if (!value.empty() && std::string_view("HLR").find(value[0]) != std::string_view::npos) {
        v.set_toolbar_position(value[0]);
      }
      break;
    case 'E':
      // An empty path could not be started; the editor stays as it was.
      if (!value.empty()) v.set_external_editor(value);
      break;
    case 'B': {
      if (raw.size() < 4) break;
      // The volume stands in characters 2 to 4; a negative or non-numeric one is ignored together
      // with its unit. 0 is a volume like any other: the IBU calculation takes it to mean that
      // the whole batch is boiled.
      const std::string volume = TrimLeft(TrimRight(std::string_view(line).substr(1, 3)));
      if (!AllDigits(volume)) break;
      v.set_boil_volume(static_cast<uint16_t>(ValInt(volume)));
      // Only a unit the IBU calculation knows; any other character (a NUL from a damaged file)
      // would be written back as a unit that no longer reads as itself.
      if (line.size() >= 5 && (line[4] == 'g' || line[4] == 'l')) v.set_boil_volume_unit(line[4]);
      break;
    }
    case 'C':
      if (!value.empty()) CategoryList().Add(value);
      break;
    case 'M':
      if (!value.empty()) MethodList().Add(value);
      break;
    case 'H': {
      std::string name = TrimRight(value);
      if (!name.empty()) hop_names->push_back(std::move(name));
      break;
    }
    default:
      break;
  }
}

void ApplyDefaults() {
  Settings& v = Values();
  if (v.sort_order() != 'C' && v.sort_order() != 'N') v.set_sort_order('C');
  const char position = v.toolbar_position();
  if (position != 'H' && position != 'L' && position != 'R') v.set_toolbar_position('H');
}

// Reads the file in pieces, so a huge file of garbage costs no more memory than a line, and no
// further than kSettingsFileLimit, so a huge one costs no more time than a settings file can
// need. A FIFO or a device is not opened (the file seam opens regular files only for reading).
void ReadSettingsFile(std::vector<std::string>* hop_names) {
  LineSplitter splitter([hop_names](const std::string& line) { ApplyLine(line, hop_names); });
  std::unique_ptr<File> file;
  const std::string path = DataFilePath(kSettingsFile);
  if (EngineFileSystem()->Exists(path) &&
      EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file).ok()) {
    constexpr size_t kChunk = 64 * 1024;
    std::string chunk(kChunk, '\0');
    uint64_t offset = 0;
    while (offset < kSettingsFileLimit) {
      size_t got = 0;
      if (!file->Read(offset, kChunk, chunk.data(), &got).ok() || got == 0) break;
      offset += got;
      if (!splitter.Feed(std::string_view(chunk.data(), got))) break;
    }
  }
  splitter.Finish();
}

// Gives a hop named by an H line a reference hop (alpha 0) unless one of that very name is there.
void MoveHopIntoTable(const std::string& name) {
  HopEntry hop{0, name, 0};
  AddReferenceHop(&hop);
}

void AddStyleNamesToCategories() {
  for (const StyleEntry& style : ListStyles()) CategoryList().Add(TrimTrailing(style.name));
}

void AddReferenceHopNames() {
  for (const HopEntry& hop : ListReferenceHops()) HopNameList().Add(TrimTrailing(hop.name));
}

}  // namespace

void Settings::set_external_editor(std::string_view path) {
  external_editor_.assign(path.substr(0, kExternalEditorLength));
}

void Settings::set_boil_volume(uint16_t volume) { boil_volume_ = std::min(volume, kMaxBoilVolume); }

char SortOrder() { return Values().sort_order(); }
void SetSortOrder(char order) { Values().set_sort_order(order); }
char ToolbarPosition() { return Values().toolbar_position(); }
void SetToolbarPosition(char position) { Values().set_toolbar_position(position); }
const std::string& ExternalEditor() { return Values().external_editor(); }
void SetExternalEditor(std::string_view path) { Values().set_external_editor(path); }
uint16_t BoilVolume() { return Values().boil_volume(); }
void SetBoilVolume(uint16_t volume) { Values().set_boil_volume(volume); }
char BoilVolumeUnit() { return Values().boil_volume_unit(); }
void SetBoilVolumeUnit(char unit) { Values().set_boil_volume_unit(unit); }

void ResetSettings() { Values() = Settings(); }

void ParseSettings(std::string_view bytes, std::vector<std::string>* hop_names) {
  LineSplitter splitter([hop_names](const std::string& line) { ApplyLine(line, hop_names); });
  splitter.Feed(bytes);
  splitter.Finish();
  ApplyDefaults();
}

void ReadSettings() {
  std::vector<std::string> hop_names;
  Select(kHopArea);
  GoTop();
  SET_ORDER_TO(kHopNameIndex.order);
  ReadSettingsFile(&hop_names);
  ApplyDefaults();
  for (const std::string& name : hop_names) MoveHopIntoTable(name);
  if (!CategoryList().Contains(kCheckedCategory)) AddStyleNamesToCategories();
  AddReferenceHopNames();
  Values().set_read();
}

std::string SettingsText() {
  const Settings& v = Values();
  std::string text;
  auto line = [&text](std::string_view s) {
    text.append(s);
    text.append("\r\n");
  };
  if (v.sort_order() == 'C') line("S0");
  if (v.sort_order() == 'N') line("S1");
  line(v.toolbar_position() == '\0' ? std::string("T") : std::string("T") + v.toolbar_position());
  line("E" + v.external_editor());
  std::string boil = "B" + StrInt(v.boil_volume(), 3);
  if (v.boil_volume_unit() != '\0') boil.push_back(v.boil_volume_unit());
  line(boil);
  for (const std::string& name : CategoryList()) line("C" + name);
  for (const std::string& name : MethodList()) line("M" + name);
  return text;
}

bool WriteSettings(std::string* message) {
  const std::string path = DataFilePath(kSettingsFile);
  const Status s =
      ReplaceFile(EngineFileSystem(), path, DataDirectory() + "ZYMSHST.$$$", SettingsText());
  if (s.ok()) return true;
  // The old settings file is untouched.
  if (message != nullptr) {
    *message = "The settings could not be saved in " + path + ": " + s.message();
  }
  return false;
}

}  // namespace diduv
