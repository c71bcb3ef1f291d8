// The lists and the summary of the command line (see list_command.h).
#include "app/list_command.h"

#include <iostream>
#include <optional>

#include "app/command_line.h"
#include "app/command_tables.h"
#include "app/program_body.h"
#include "database/listings.h"
#include "storage/cp437.h"
#include "storage/text.h"

namespace diduv {

namespace {

// One field of a row: a text (code page 437 in the tables) or a number as written.
struct Field {
  // Member name in the JSON form; the TAB-separated form prints values alone.
  const char* key;
  std::string value;  // UTF-8
  // When true, the JSON form writes value without quotes, so value must itself be a valid JSON
  // number, with no padding.
  bool number = false;
};
using Row = std::vector<Field>;

Field Text(const char* key, std::string_view cp437) { return {key, Cp437ToUtf8(cp437), false}; }
Field Number(const char* key, long long n) { return {key, std::to_string(n), true}; }
// Three decimals are kept, so 1.01 is written "1.010". The trim takes off any blanks that pad the
// number to its width of 5.
Field Gravity(const char* key, double sg) { return {key, TrimLeft(StrReal(sg, 5, 3)), true}; }
// A date text; an empty date ("  /  /    ", no digit in it) is an empty field.
Field Date(const char* key, std::string_view date) {
  const bool empty = date.find_first_of("0123456789") == std::string_view::npos;
  return {key, empty ? std::string() : std::string(date), false};
}

// Takes UTF-8 and returns it as a quoted JSON string. Bytes from 0x80 up pass unchanged, so an
// a-umlaut stays C3 A4.
std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    // Compared as unsigned: where char is signed, a UTF-8 byte such as C3 would be negative, fall
    // below 0x20 and be escaped as a control character.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (u < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      json += "\\u00";
      json += kHex[u >> 4];
      json += kHex[u & 15];
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string JsonObject(const Row& row) {
  std::string json = "{";
  for (const Field& field : row) {
    // A size over 1 means that a field already follows the opening brace, so a comma is due.
    if (json.size() > 1) json += ",";
    json += JsonString(field.key) + ":" + (field.number ? field.value : JsonString(field.value));
  }
  return json + "}";
}

// A field of a TAB-separated line: no TAB or line break of its own, nor another control
// character.
std::string TabField(std::string text) {
  // Done before TerminalText so that these three become blanks: "Dry", TAB, "Stout" gives "Dry
  // Stout", while an escape character, left to TerminalText, comes out as "?".
  for (char& c : text) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return TerminalText(text);
}

void PrintRows(const std::vector<Row>& rows, bool json, std::ostream& out) {
  if (json) {
    out << "[";
    // The line break comes before each object, not after it, so the last one has no trailing comma
    // and an empty list is still a valid array: "[", line break, "]".
    for (size_t i = 0; i < rows.size(); ++i) out << (i == 0 ? "\n" : ",\n") << JsonObject(rows[i]);
    out << "\n]\n";
    return;
  }
  for (const Row& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) out << (i == 0 ? "" : "\t") << TabField(row[i].value);
    out << "\n";
  }
}

// The arguments of "list" or "info": --json, --data-dir DIR, and the words.
struct Arguments {
  bool json = false;
  std::string data_dir;
  std::vector<std::string> words;
};

// Returns nothing, with *error set, at the first mistake. Options and words may come in any order,
// so "--json recipes" equals "recipes --json".
std::optional<Arguments> Parse(const SubcommandRun& run, std::string* error) {
  std::vector<std::string> args;
  for (const QString& argument : run.arguments)
    args.push_back(argument.toLocal8Bit().toStdString());
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    // Tried before the test for a leading '-', which would otherwise refuse --data-dir as unknown.
    // It gets &i because the value may be an argument of its own that the loop must then skip.
    if (std::optional<std::string> dir = OptionValueAt("--data-dir", args, &i, &missing)) {
      if (missing || dir->empty()) {
        *error = "--data-dir needs a directory.";
        return std::nullopt;
      }
      // When the option is repeated, the last directory counts.
      parsed.data_dir = *dir;
    } else if (args[i] == "--json") {
      parsed.json = true;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      *error = "Unknown option " + args[i] + ".";
      return std::nullopt;
    } else {
      // A lone "-" also lands here, as a word and not an option.
      parsed.words.push_back(args[i]);
    }
  }
  return parsed;
}

// The directory was put into the local 8-bit encoding by Parse, so it is read back from the same
// encoding here.
QString DataDirectoryOf(const SubcommandRun& run, const Arguments& args) {
  if (args.data_dir.empty()) return run.data_directory;
  return ChooseDataDirectory(run.program_directory, QString::fromLocal8Bit(args.data_dir.c_str()))
      .directory;
}

std::vector<Row> RecipeTable() {
  std::vector<Row> rows;
  for (const RecipeRow& r : RecipeRows()) {
    rows.push_back({Number("id", r.id), Text("name", r.name), Text("category", r.category),
                    Text("method", r.method), Gravity("og", r.sg), Gravity("fg", r.fg),
                    Text("type", r.formulated ? "formulated" : "text")});
  }
  return rows;
}

// A recipe of 0 lists the entries of every recipe.
std::vector<Row> LogTable(int32_t recipe) {
  std::vector<Row> rows;
  for (const LogRow& r : LogRows(recipe)) {
    rows.push_back({Number("id", r.id_log), Date("started", r.started), Date("bottled", r.bottled),
                    Number("recipe_id", r.id_rcp), Text("recipe", r.recipe_name)});
  }
  return rows;
}

std::vector<Row> TastingTable(int32_t log) {
  std::vector<Row> rows;
  for (const TastingRow& r : TastingRows(log)) {
    rows.push_back({Number("tasting", r.num_taste), Date("date", r.date), Text("judge", r.judge),
                    Number("score", r.score)});
  }
  return rows;
}

// Why a data directory was chosen, for people and for scripts.
struct ReasonNames {
  DataDirectoryReason reason;
  const char* key;
  const char* text;
};
// NamesOf falls back on the entry at index 3, the user's data location; keep it there when adding
// or moving rows.
constexpr ReasonNames kReasons[] = {
    {DataDirectoryReason::kDataDirOption, "data-dir", "--data-dir"},
    {DataDirectoryReason::kPortableMarker, "portable-marker",
     "the file \"portable\" beside the program (a portable copy)"},
    {DataDirectoryReason::kProgramTables, "program-directory",
     "the tables beside the program (a portable copy)"},
    {DataDirectoryReason::kUserLocation, "user-data-location", "the user's data location"},
    {DataDirectoryReason::kPortableReadOnly, "user-data-location-portable-read-only",
     "the user's data location (the program's directory is marked portable but cannot be "
     "written)"},
};

const ReasonNames& NamesOf(DataDirectoryReason reason) {
  for (const ReasonNames& names : kReasons) {
    if (names.reason == reason) return names;
  }
  return kReasons[3];
}

}  // namespace

int RunList(const SubcommandRun& run, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Arguments> args = Parse(run, &error);
  if (!args) return TellUsageMistake(err, error);
  const std::vector<std::string>& words = args->words;
  const std::string what = words.empty() ? "" : words[0];
  // Words after the list's name. The inner test keeps the unsigned subtraction from wrapping round
  // when there are no words.
  const size_t operands = words.size() - (words.empty() ? 0 : 1);
  // Stays empty for recipes and for logs without an ID; past the checks below, tastings always has
  // one.
  std::optional<int32_t> id;
  if (what == "recipes") {
    if (operands != 0) return TellUsageMistake(err, "list recipes takes no ID.");
  } else if (what == "logs" || what == "tastings") {
    // logs takes 0 or 1 operand, tastings exactly 1. Command line mistakes are all answered before
    // the tables are opened, so they give status 2 whatever the directory holds.
    if (operands > 1 || (what == "tastings" && operands == 0)) {
      return TellUsageMistake(err, what == "logs" ? "list logs takes one RECIPE_ID at most."
                                                  : "list tastings needs one LOGID.");
    }
    if (operands == 1) {
      id = IdArgument(words[1]);
      if (!id)
        return TellUsageMistake(err, words[1] + " is not an ID (a whole number from 1 to 99999).");
    }
  } else {
    return TellUsageMistake(
        err, what.empty() ? "Name what to list: recipes, logs or tastings."
                          : "There is no list of " + what + "; name recipes, logs or tastings.");
  }

  const QString data_directory = DataDirectoryOf(run, *args);
  std::vector<Row> rows;
  {
    // Lives only in this block: the rows hold their own strings, so the tables are let go before
    // anything is printed.
    CommandTables tables(data_directory, err);
    if (!tables.opened()) return kFailureStatus;
    if (what == "recipes") {
      rows = RecipeTable();
    } else if (what == "logs") {
      // Tells an unknown recipe, a failure with status 1, from a stored one without log entries,
      // which gives an empty list and status 0.
      if (id && !RecipeStored(*id)) {
        return TellFailure(err, "There is no recipe with the ID " + std::to_string(*id) +
                                    ". diduv list recipes shows the IDs.");
      }
      rows = LogTable(id.value_or(0));
    } else {
      if (!LogEntryStored(*id)) {
        return TellFailure(err, "There is no log entry with the ID " + std::to_string(*id) +
                                    ". diduv list logs shows the IDs.");
      }
      rows = TastingTable(*id);
    }
  }
  PrintRows(rows, args->json, out);
  out.flush();
  return 0;
}

int RunInfo(const SubcommandRun& run, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Arguments> args = Parse(run, &error);
  if (!args) return TellUsageMistake(err, error);
  if (!args->words.empty()) return TellUsageMistake(err, "info takes no " + args->words[0] + ".");
  DataDirectoryChoice choice{run.data_directory, run.data_directory_reason};
  if (!args->data_dir.empty()) {
    choice =
        ChooseDataDirectory(run.program_directory, QString::fromLocal8Bit(args->data_dir.c_str()));
  }
  // The tables are opened only where they exist, so info on an empty directory succeeds, creates
  // nothing and reports zero counts.
  const bool tables = HoldsRecipeTable(choice.directory);
  RecordCounts counts;
  if (tables) {
    CommandTables opened(choice.directory, err);
    if (!opened.opened()) return kFailureStatus;
    // Counted while the tables are open; the numbers are printed after this block has closed them.
    counts = CountRecords();
  }
  // toStdString gives UTF-8, the encoding JsonString expects.
  const std::string directory = choice.directory.toStdString();
  if (args->json) {
    out << "{" << JsonString("version") << ":" << JsonString(kProgramVersion) << ","
        << JsonString("data_directory") << ":" << JsonString(directory) << ","
        << JsonString("chosen_by") << ":" << JsonString(NamesOf(choice.reason).key) << ","
        << JsonString("tables") << ":" << (tables ? "true" : "false") << ","
        << JsonString("recipes") << ":" << counts.recipes << "," << JsonString("log_entries") << ":"
        << counts.log_entries << "," << JsonString("tastings") << ":" << counts.tastings << "}\n";
  } else {
    out << "DiduV " << kProgramVersion << "\n"
        << "Data directory: " << directory << "\n"
        << "Chosen by: " << NamesOf(choice.reason).text << "\n";
    // The plain form mentions tables only when there are none; the JSON form always carries
    // "tables" as true or false.
    if (!tables) out << "Tables: none yet (made at the first start or import)\n";
    out << "Recipes: " << counts.recipes << "\n"
        << "Log entries: " << counts.log_entries << "\n"
        << "Tastings: " << counts.tastings << "\n";
  }
  out.flush();
  return 0;
}

int RunListSubcommand(const SubcommandRun& run) { return RunList(run, std::cout, std::cerr); }

int RunInfoSubcommand(const SubcommandRun& run) { return RunInfo(run, std::cout, std::cerr); }

}  // namespace diduv
