// BeerXML import and export on the database (see beerxml_import.h).
#include "interchange/beerxml_import.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>

#include "brewing/formulation.h"
#include "brewing/units.h"
#include "database/formulation_memo.h"
#include "database/lists.h"
#include "database/recipe_lookup.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/tables.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Pure sucrose gives 46.214 gravity points per pound in one US gallon; BeerXML gives a
// fermentable's extract as a percentage of that (its YIELD), the malt table as the gravity of one
// pound in one gallon (QTY_OG).
constexpr double kSucrosePoints = 0.046214;
// The formulator's limits: batch 1.0 to 99.0, efficiency 1 to 100 %; a new formulation has 5
// gallons at 75 %. Formulated recipes are aged 2 weeks.
constexpr double kMinVolume = 1.0;
constexpr double kMaxVolume = 99.0;
constexpr int32_t kDefaultEfficiency = 75;
constexpr int32_t kFormulatedAgeWeeks = 2;
// The widest quantities the formulator's lines and dialogs take.
constexpr double kMaxLineQuantity = 999.0;
constexpr char kNotesCut[] = "(The rest of the notes did not fit.)";

double Clamped(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return UpperText(text).find(UpperText(part)) != std::string::npos;
}

// A text of the file as a one-line text of the tables: code page 437, control characters (TAB,
// line breaks) as blanks, blanks trimmed, cut to width.
std::string TableText(std::string_view utf8, size_t width) {
  std::string text = Utf8ToCp437(utf8);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  text = TrimLeft(TrimRight(text));
  if (text.size() > width) text = TrimRight(text.substr(0, width));
  return text;
}

// A text of the file as memo lines: split at CR LF, LF or CR, code page 437, the other control
// characters as blanks, trailing blanks dropped; empty lines at both ends left out.
std::vector<std::string> TextLines(std::string_view utf8) {
  std::vector<std::string> lines;
  std::string line;
  const std::string text = Utf8ToCp437(utf8);
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c == '\r' || c == '\n') {
      lines.push_back(TrimRight(line));
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F ? ' ' : c;
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

// Notes lines as the formulator keeps its notes: each line followed by CR LF.
std::string JoinedNotes(const std::vector<std::string>& lines) {
  std::string notes;
  for (const std::string& line : lines) notes += line + "\r\n";
  return notes;
}

// A number for the notes: up to decimals places, without leading blanks.
std::string Figure(double x, int decimals) { return TrimLeft(StrReal(x, 0, decimals)); }

// An amount as the brewer saw it: "1.00 lb" -> 1.00 and "lb.". The units the formulator knows
// (weights), and the batch volume units ("5.0 gal"). Unknown units give nothing.
struct Shown {
  double quantity = 0;
  std::string unit;
};

// The positive number of a shown amount with the unit after it, upper-cased.
std::optional<Shown> NumberAndUnit(std::string_view display) {
  const double q = ReadBeerXmlNumber(display);
  const size_t at = display.find_first_not_of(" \t0123456789.,+-");
  if (!Given(q) || q <= 0 || at == std::string_view::npos) return std::nullopt;
  return Shown{q, UpperText(TrimRight(TrimLeft(display.substr(at))))};
}

std::optional<Shown> ShownWeight(std::string_view display) {
  const std::optional<Shown> shown = NumberAndUnit(display);
  if (!shown) return std::nullopt;
  const double q = shown->quantity;
  const std::string& unit = shown->unit;
  if (unit == "LB" || unit == "LBS" || unit == "LB." || unit == "POUNDS" || unit == "POUND") {
    return Shown{q, "lb."};
  }
  if (unit == "OZ" || unit == "OZ." || unit == "OUNCES" || unit == "OUNCE") return Shown{q, "oz."};
  if (unit == "KG" || unit == "KG." || unit == "KGS") return Shown{q, "kg."};
  if (unit == "G" || unit == "G." || unit == "GR" || unit == "GRAMS" || unit == "GRAM") {
    return Shown{q, "g."};
  }
  return std::nullopt;
}

std::optional<Shown> ShownVolume(std::string_view display) {
  const std::optional<Shown> shown = NumberAndUnit(display);
  if (!shown) return std::nullopt;
  const double q = shown->quantity;
  const std::string& unit = shown->unit;
  if (unit == "IMP GAL" || unit == "IMP. GAL" || unit == "IMPERIAL GALLONS") {
    return Shown{q, std::string(kUnitImpGal)};
  }
  if (unit == "GAL" || unit == "GALLONS" || unit == "GALLON" || unit == "US GAL") {
    return Shown{q, std::string(kUnitGallons)};
  }
  if (unit == "L" || unit == "LITERS" || unit == "LITRES" || unit == "LITER" || unit == "LITRE") {
    return Shown{q, std::string(kUnitLiters)};
  }
  return std::nullopt;
}

// The batch of a file's recipe as the recipe table holds it: the shown volume when the file gives
// one in a unit of the program, else BATCH_SIZE in liters (in gallons when more than 99 liters);
// 5 gallons when the file has none.
Shown BatchOf(const BeerXmlRecipe& r) {
  if (const std::optional<Shown> shown = ShownVolume(r.display_batch_size)) {
    if (shown->quantity >= kMinVolume && shown->quantity <= kMaxVolume) return *shown;
  }
  if (!Given(r.batch_liters) || r.batch_liters <= 0) return Shown{5, std::string(kUnitGallons)};
  if (r.batch_liters <= kMaxVolume) {
    return Shown{Clamped(RoundHalfAway(r.batch_liters, 1), kMinVolume, kMaxVolume),
                 std::string(kUnitLiters)};
  }
  return Shown{Clamped(RoundHalfAway(r.batch_liters * kLitersToUsGal, 1), kMinVolume, kMaxVolume),
               std::string(kUnitGallons)};
}

std::string MethodOf(std::string_view type) {
  if (ContainsIgnoringCase(type, "partial")) return "Partial Mash";
  if (ContainsIgnoringCase(type, "extract")) return "Extract";
  if (ContainsIgnoringCase(type, "grain")) return "All Grain";
  return TableText(type, 15);
}

// Extracts and sugars give their whole extract; grains and adjuncts are mashed.
bool Mashed(std::string_view fermentable_type) {
  return !ContainsIgnoringCase(fermentable_type, "sugar") &&
         !ContainsIgnoringCase(fermentable_type, "extract");
}

// Hops of the kettle (boil, first wort, aroma at the end of the boil) go to the hop list and
// count for bitterness; dry and mash hops are told in the notes.
bool KettleHop(std::string_view use) {
  return !ContainsIgnoringCase(use, "dry") && !ContainsIgnoringCase(use, "mash");
}

class RecipeImport {
 public:
  explicit RecipeImport(BeerXmlImportReport* report) : report_(*report) {}

  void Run(const BeerXmlRecipe& r) {
    std::string name = TableText(r.name, 50);
    if (name.empty()) name = "(Untitled)";
    if (RecipeNameKeyStored(name)) {
      report_.skipped.push_back(name + ": a recipe of that name is in the database");
      return;
    }
    RecipeData recipe;
    recipe.type = "F";
    recipe.name = name;
    recipe.category = TableText(r.style.name, 25);
    const Shown batch = BatchOf(r);
    recipe.volume = batch.quantity;
    recipe.unit = batch.unit;
    recipe.method = MethodOf(r.type);
    // Extract recipes often carry an efficiency of 0, which the formulator does not take.
    recipe.efficiency =
        Given(r.efficiency_percent) && r.efficiency_percent >= 0.5
            ? static_cast<int32_t>(Clamped(std::round(r.efficiency_percent), 1, 100))
            : kDefaultEfficiency;
    recipe.age_weeks = Given(r.age_days)
                           ? static_cast<int32_t>(Clamped(std::round(r.age_days / 7), 0, 99))
                           : kFormulatedAgeWeeks;

    FormulationMemo memo;
    for (const BeerXmlFermentable& f : r.fermentables) AddMaltLine(f, &memo);
    for (const BeerXmlHop& h : r.hops) AddHopLine(h, &memo);
    std::vector<std::string> notes = Notes(r);
    const auto memo_lines = [&memo, &notes] {
      memo.notes.reset();
      if (!notes.empty()) memo.notes = JoinedNotes(notes);
      return FormulationMemoLines(memo);
    };
    recipe.lines = memo_lines();
    // Notes longer than a recipe's text can hold are cut, and say so, rather than the recipe lost.
    if (MemoLinesOf(recipe.lines).size() > static_cast<size_t>(kMemoMaxLines) && !notes.empty()) {
      while (!notes.empty() &&
             MemoLinesOf(memo_lines()).size() >= static_cast<size_t>(kMemoMaxLines)) {
        notes.pop_back();
      }
      notes.push_back(kNotesCut);
      recipe.lines = memo_lines();
    }

    recipe.sg = Given(r.og) && r.og >= 0.99 && r.og < 2 ? RoundHalfAway(r.og, 3)
                                                        : EstimatedGravity(memo, recipe);
    recipe.fg = Given(r.fg) && r.fg >= 0.99 && r.fg <= recipe.sg
                    ? RoundHalfAway(r.fg, 3)
                    : RoundHalfAway(EstimatedFinalGravity(recipe.sg), 3);

    const StoreOutcome outcome = StoreRecipe(&recipe);
    if (outcome.status == StoreOutcome::Status::kStored) {
      report_.imported.push_back(name);
    } else {
      report_.skipped.push_back(name + ": " + outcome.message);
    }
  }

 private:
  void AddMaltLine(const BeerXmlFermentable& f, FormulationMemo* memo) {
    const std::string name = TableText(f.name, kMaltNameCapacity);
    if (name.empty()) return;
    std::optional<MaltEntry> malt = FindMalt(name);
    if (!malt) {
      MaltEntry added;
      added.name = name;
      added.gravity =
          Given(f.yield_percent)
              ? RoundHalfAway(1 + Clamped(f.yield_percent, 0, 100) / 100 * kSucrosePoints, 3)
              : 1.0;
      added.lovibond = Given(f.color_lovibond) ? Clamped(f.color_lovibond, 0, 999.9) : 0;
      added.mash = Mashed(f.type);
      if (AddMalt(&added) == ReferenceStatus::kDone) {
        report_.added_malts.push_back(TrimRight(added.name));
        malt = added;
      }
    }
    const std::string line_name = malt ? malt->name : name;
    Shown amount;
    if (const std::optional<Shown> shown = ShownWeight(f.display_amount)) {
      amount = *shown;
    } else {
      const double kg = Given(f.amount_kg) ? std::max(f.amount_kg, 0.0) : 0;
      amount = kg >= 1 ? Shown{kg, "kg."} : Shown{kg * 1000, "g."};
    }
    memo->malt_lines.push_back(
        FormulatedMaltLine(Clamped(amount.quantity, 0, kMaxLineQuantity), amount.unit, line_name));
  }

  // The reference hop of the name: the one of exactly that name, else one that differs only in
  // letter case, else a new one with the file's alpha.
  std::optional<HopEntry> ReferenceHop(const std::string& name, double alpha) {
    if (std::optional<HopEntry> hop = FindReferenceHop(name)) return hop;
    for (const std::string& known : HopNameList()) {
      if (UpperText(known) == UpperText(name)) {
        if (std::optional<HopEntry> hop = FindReferenceHop(known)) return hop;
      }
    }
    HopEntry added;
    added.name = name;
    added.alpha = alpha;
    if (AddReferenceHop(&added) != ReferenceStatus::kDone) return std::nullopt;
    const std::string shown = TrimTrailing(added.name);
    HopNameList().Add(shown);
    report_.added_hops.push_back(shown);
    return added;
  }

  void AddHopLine(const BeerXmlHop& h, FormulationMemo* memo) {
    const std::string name = TableText(h.name, kHopNameCapacity);
    if (name.empty()) return;
    const double file_alpha = Given(h.alpha_percent) ? Clamped(h.alpha_percent, 0, 99.9) : 0;
    const std::optional<HopEntry> hop = ReferenceHop(name, file_alpha);
    const double alpha = Given(h.alpha_percent) ? file_alpha : hop ? hop->alpha : 0;
    Shown amount;
    if (const std::optional<Shown> shown = ShownWeight(h.display_amount);
        shown && (shown->unit == "oz." || shown->unit == "g.")) {
      amount = *shown;
    } else {
      amount = Shown{(Given(h.amount_kg) ? std::max(h.amount_kg, 0.0) : 0) * 1000, "g."};
    }
    const double minutes = Given(h.time_minutes) ? std::max(h.time_minutes, 0.0) : 0;
    if (KettleHop(h.use)) {
      memo->hop_lines.push_back(FormulatedHopLine(
          Clamped(amount.quantity, 0, kMaxLineQuantity), amount.unit, hop ? hop->name : name, alpha,
          static_cast<int>(std::round(std::min(minutes, 99.0)))));
      return;
    }
    const std::string when = minutes >= 1440 ? Figure(minutes / 1440, 1) + " days"
                                             : Figure(std::round(minutes), 0) + " min";
    pending_hop_notes_.push_back((ContainsIgnoringCase(h.use, "dry") ? "Dry hop: " : "Mash hop: ") +
                                 Figure(amount.quantity, 2) + " " + amount.unit + " " + name +
                                 ", " + Figure(alpha, 1) + "%, " + when);
  }

  static std::string AmountText(double amount, bool weight) {
    if (!Given(amount)) return "";
    if (weight) return amount < 1 ? Figure(amount * 1000, 1) + " g" : Figure(amount, 2) + " kg";
    return amount < 1 ? Figure(amount * 1000, 1) + " ml" : Figure(amount, 2) + " l";
  }

  std::vector<std::string> Notes(const BeerXmlRecipe& r) {
    std::vector<std::string> notes = TextLines(r.notes);
    const std::vector<std::string> taste = TextLines(r.taste_notes);
    if (!taste.empty()) {
      notes.push_back("Taste notes:");
      notes.insert(notes.end(), taste.begin(), taste.end());
    }
    const auto add = [&notes](std::string line) { notes.push_back(TableText(line, kMaxText)); };
    for (const BeerXmlYeast& y : r.yeasts) {
      std::string line = "Yeast: " + y.name;
      const std::string source = TrimLeft(TrimRight(y.laboratory + " " + y.product_id));
      if (!source.empty()) line += " (" + source + ")";
      const std::string kind = TrimLeft(TrimRight(y.type + " " + y.form));
      if (!kind.empty()) line += ", " + kind;
      const std::string amount = AmountText(y.amount, y.amount_is_weight);
      if (!amount.empty()) line += ", " + amount;
      add(line);
    }
    for (const BeerXmlMisc& m : r.miscs) {
      std::string line = "Misc: " + m.name;
      const std::string amount = AmountText(m.amount, m.amount_is_weight);
      if (!amount.empty()) line += ", " + amount;
      if (!m.use.empty()) line += ", " + m.use;
      if (Given(m.time_minutes)) line += ", " + Figure(std::round(m.time_minutes), 0) + " min";
      add(line);
    }
    for (std::string& line : pending_hop_notes_) notes.push_back(std::move(line));
    pending_hop_notes_.clear();
    for (const BeerXmlMashStep& s : r.mash_steps) {
      std::string line = "Mash step: " + s.name;
      if (!s.type.empty()) line += ", " + s.type;
      if (Given(s.temperature_c)) line += ", " + Figure(s.temperature_c, 1) + " C";
      if (Given(s.time_minutes)) line += ", " + Figure(std::round(s.time_minutes), 0) + " min";
      add(line);
    }
    return notes;
  }

  // The original gravity the formulator shows for the malt lines.
  static double EstimatedGravity(const FormulationMemo& memo, const RecipeData& recipe) {
    const MaltLookup lookup = [](const std::string& key) -> std::optional<MaltInfo> {
      const std::optional<MaltEntry> malt = FindMalt(key);
      if (!malt) return std::nullopt;
      return MaltInfo{malt->gravity, malt->lovibond, malt->mash};
    };
    const MaltTotals totals = SumMalts(
        memo.malt_lines, VolumeToUsGallons(recipe.volume, recipe.unit), recipe.efficiency, lookup);
    return RoundHalfAway(totals.gravity, 3);
  }

  BeerXmlImportReport& report_;
  std::vector<std::string> pending_hop_notes_;
};

// The engine's automatic commits off while it lives: one import or export is many writes.
class CommitsOff {
 public:
  CommitsOff() : commit_(CommitOnWrite()), index_(IndexCommit()) {
    SetCommitOnWrite(false);
    SetIndexCommit(false);
  }
  ~CommitsOff() {
    SetCommitOnWrite(commit_);
    SetIndexCommit(index_);
  }

 private:
  bool commit_;
  bool index_;
};

// The style type BeerXML asks for, from the style's name (code page 437).
std::string StyleType(std::string_view name) {
  for (std::string_view lager :
       {"lager", "pils", "bock", "helles", "dunkel", "maerzen", "oktoberfest", "schwarzbier",
        "vienna", "dortmund", "california"}) {
    if (ContainsIgnoringCase(name, lager) && !ContainsIgnoringCase(name, "weizen")) return "Lager";
  }
  for (std::string_view wheat : {"wheat", "weizen", "weisse", "wit"}) {
    if (ContainsIgnoringCase(name, wheat)) return "Wheat";
  }
  if (ContainsIgnoringCase(name, "mead")) return "Mead";
  if (ContainsIgnoringCase(name, "cider")) return "Cider";
  return "Ale";
}

std::string RecipeType(std::string_view method) {
  if (ContainsIgnoringCase(method, "partial")) return "Partial Mash";
  if (ContainsIgnoringCase(method, "extract")) return "Extract";
  return "All Grain";
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return Utf8(text);
}

// "1.00 lb" from a line's quantity and unit.
std::string DisplayAmount(double quantity, std::string_view unit) {
  std::string u(TrimRight(unit));
  if (!u.empty() && u.back() == '.') u.pop_back();
  return FixedPoint(quantity, 2) + " " + u;
}

double KilogramsOf(double quantity, std::string_view unit) {
  const std::string u = TrimRight(unit);
  if (u == "kg.") return quantity;
  if (u == "g.") return quantity / 1000;
  if (u == "oz.") return quantity / kOuncesPerLb / kKgToLb;
  return quantity / kKgToLb;  // "lb."
}

void AddFormulated(const RecipeData& data, BeerXmlRecipe* r) {
  const FormulationMemo memo = ReadFormulationMemo(data.lines);
  for (const std::string& line : memo.malt_lines) {
    BeerXmlFermentable f;
    const double quantity = ValReal(TabField(line, 1));
    const std::string unit = TrimRight(TabField(line, 2));
    const std::string name = TrimRight(TabField(line, 3));
    f.name = Utf8(name);
    f.amount_kg = KilogramsOf(quantity, unit);
    f.display_amount = DisplayAmount(quantity, unit);
    f.yield_percent = 0;
    f.color_lovibond = 0;
    f.type = "Grain";
    if (const std::optional<MaltEntry> malt = FindMalt(name)) {
      f.yield_percent = std::max(0.0, (malt->gravity - 1) / kSucrosePoints * 100);
      f.color_lovibond = malt->lovibond;
      if (!malt->mash) {
        f.type = !ContainsIgnoringCase(name, "extract") ? "Sugar"
                 : ContainsIgnoringCase(name, "dry")    ? "Dry Extract"
                                                        : "Extract";
      }
    }
    r->fermentables.push_back(std::move(f));
  }
  double longest = 0;
  for (const std::string& line : memo.hop_lines) {
    BeerXmlHop h;
    const double quantity = ValReal(TabField(line, 1));
    const std::string unit = TrimRight(TabField(line, 2));
    h.name = Utf8(TrimRight(TabField(line, 3)));
    h.alpha_percent = ValReal(TabField(line, 4));
    const std::string minutes = TrimLeft(TabField(line, 5));
    h.time_minutes = minutes.find(' ') == std::string::npos ? 60 : ValReal(minutes);
    h.amount_kg = unit == "g." ? quantity / 1000 : quantity / kOuncesPerLb / kKgToLb;
    h.display_amount = DisplayAmount(quantity, unit);
    h.use = "Boil";
    longest = std::max(longest, h.time_minutes);
    r->hops.push_back(std::move(h));
  }
  if (!memo.hop_lines.empty()) r->boil_minutes = std::max(longest, 60.0);
  if (memo.notes) r->notes = Joined(NotesLines(*memo.notes));
}

BeerXmlImportReport Failed(std::string message) {
  BeerXmlImportReport report;
  report.message = std::move(message);
  return report;
}

// The file's bytes, or false with a message.
bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* message) {
  std::unique_ptr<File> file;
  Status s = EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file);
  uint64_t size = 0;
  if (s.ok()) s = file->Size(&size);
  if (!s.ok()) {
    *message = "The file cannot be read: " + s.message();
    return false;
  }
  if (size > kMaxBeerXmlBytes) {
    *message = "The file is larger than " + std::to_string(kMaxBeerXmlBytes >> 20) +
               " MB; it is no recipe file.";
    return false;
  }
  bytes->resize(static_cast<size_t>(size));
  size_t read = 0;
  s = file->Read(0, bytes->size(), bytes->data(), &read);
  if (!s.ok()) {
    *message = "The file cannot be read: " + s.message();
    return false;
  }
  bytes->resize(read);
  return true;
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

BeerXmlImportReport ImportBeerXml(std::string_view bytes) {
  BeerXmlReadResult read = ReadBeerXml(bytes);
  if (!read.ok) return Failed(read.message);
  BeerXmlImportReport report;
  report.ok = true;
  CommitsOff commits_off;
  RecipeImport import(&report);
  for (const BeerXmlRecipe& recipe : read.recipes) import.Run(recipe);
  return report;
}

BeerXmlImportReport ImportBeerXmlFile(const std::string& path) {
  std::string bytes, message;
  if (!ReadWholeFile(path, &bytes, &message)) return Failed(message);
  return ImportBeerXml(bytes);
}

std::vector<std::string> ImportSummary(const BeerXmlImportReport& report) {
  if (!report.ok) return {report.message, "Nothing was imported."};
  std::vector<std::string> lines;
  lines.push_back("Imported " + Plural(report.imported.size(), "recipe", "recipes") +
                  (report.imported.empty() ? "." : ":"));
  for (const std::string& name : report.imported) lines.push_back("  " + name);
  if (!report.skipped.empty()) {
    lines.push_back("Skipped " + Plural(report.skipped.size(), "recipe", "recipes") + ":");
    for (const std::string& why : report.skipped) lines.push_back("  " + why);
  }
  const auto list = [&lines](const std::vector<std::string>& names, const char* what) {
    if (names.empty()) return;
    std::string line = std::string(what);
    for (size_t i = 0; i < names.size(); ++i) line += (i == 0 ? " " : ", ") + names[i];
    lines.push_back(line);
  };
  list(report.added_malts, "Added to the malt list:");
  list(report.added_hops, "Added to the hop list:");
  return lines;
}

BeerXmlRecipe BeerXmlOfRecipe(int32_t id) {
  RecipeData data;
  if (!LoadRecipe(id, &data)) return BeerXmlRecipe();
  return BeerXmlOfRecipe(data);
}

BeerXmlRecipe BeerXmlOfRecipe(const RecipeData& data) {
  BeerXmlRecipe r;
  r.name = Utf8(data.name);
  r.type = RecipeType(data.method);
  r.brewer = "";
  const double gallons = VolumeToUsGallons(data.volume, data.unit);
  r.batch_liters = gallons / kLitersToUsGal;
  r.boil_liters = r.batch_liters;
  r.display_batch_size = FixedPoint(data.volume, 1) + " " +
                         (data.unit == kUnitLiters   ? "L"
                          : data.unit == kUnitImpGal ? "imp gal"
                                                     : "gal");
  r.efficiency_percent = data.efficiency;
  if (data.sg > 0) r.og = data.sg;
  if (data.fg > 0) r.fg = data.fg;
  r.age_days = data.age_weeks * 7.0;

  r.style.name = Utf8(data.category);
  r.style.category = r.style.name;
  r.style.type = StyleType(data.category);
  if (const std::optional<StyleEntry> style = FindStyle(data.category)) {
    r.style.guide = "AHA";
    r.style.og_min = style->min_gravity;
    r.style.og_max = style->max_gravity;
    // The style table has no final gravities: those the formulator expects of the range.
    r.style.fg_min = EstimatedFinalGravity(style->min_gravity);
    r.style.fg_max = EstimatedFinalGravity(style->max_gravity);
    r.style.ibu_min = style->min_ibu;
    r.style.ibu_max = style->max_ibu;
    r.style.color_min = style->min_srm;
    r.style.color_max = style->max_srm;
    r.style.abv_min = style->min_alcohol;
    r.style.abv_max = style->max_alcohol;
  }
  if (data.type == "F") {
    AddFormulated(data, &r);
  } else {
    r.notes = Joined(data.lines);
  }
  return r;
}

BeerXmlExportReport ExportBeerXml(const std::string& path) {
  BeerXmlExportReport report;
  if (RecipeList().empty()) BuildRecipeList();
  std::vector<BeerXmlRecipe> recipes;
  {
    CommitsOff commits_off;
    const std::vector<std::string> lines = RecipeList().items();
    RecipeLineWalk walk;
    for (const std::string& line : lines) {
      for (const RecipeData& data : walk.RecipesOf(line)) recipes.push_back(BeerXmlOfRecipe(data));
    }
  }
  const std::string document = WriteBeerXml(recipes);
  const std::string temp = path + ".$$$";
  std::unique_ptr<File> file;
  Status s = EngineFileSystem()->Open(temp, OpenMode::kCreate, &file);
  if (s.ok()) s = file->Write(0, document);
  if (s.ok()) s = file->Sync();
  file.reset();
  if (s.ok()) s = EngineFileSystem()->Rename(temp, path);
  if (!s.ok()) {
    static_cast<void>(EngineFileSystem()->Delete(temp));
    // The system's reason only: the file beside path is the export's own, not the user's.
    std::string reason = s.message();
    if (reason.rfind(temp + ": ", 0) == 0) reason.erase(0, temp.size() + 2);
    report.message = "The file cannot be written: " + reason;
    return report;
  }
  report.ok = true;
  report.count = static_cast<int>(recipes.size());
  return report;
}

int RunBeerXmlImport(const std::string& path, std::ostream& out, std::ostream& err) {
  const BeerXmlImportReport report = ImportBeerXmlFile(path);
  std::ostream& to = report.ok ? out : err;
  if (!report.ok) to << path << ": ";
  for (const std::string& line : ImportSummary(report)) to << Cp437ToUtf8(line) << '\n';
  return report.ok ? 0 : 1;
}

int RunBeerXmlExport(const std::string& path, std::ostream& out, std::ostream& err) {
  const BeerXmlExportReport report = ExportBeerXml(path);
  if (!report.ok) {
    err << path << ": " << Cp437ToUtf8(report.message) << '\n';
    return 1;
  }
  out << "Exported " << Plural(static_cast<size_t>(report.count), "recipe", "recipes") << " to "
      << path << ".\n";
  return 0;
}

}  // namespace diduv
