// BeerXML import and export on the database (see beerxml_import.h).
#include "interchange/beerxml_import.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>

#include "brewing/color.h"
#include "brewing/figure_methods.h"
#include "brewing/gravity.h"
#include "brewing/units.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_lookup.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "interchange/beerxml_notes.h"
#include "interchange/zxf_internal.h"
#include "interchange/zxf_progress.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Pure sucrose gives 46.214 gravity points per pound in one US gallon; BeerXML gives a
// fermentable's extract as a percentage of that (its YIELD), the malt table as the gravity of one
// pound in one gallon (QTY_OG).
constexpr double kSucrosePoints = 0.046214;

// The exact sizes of the units the file's kilograms and liters are turned into and back.
constexpr double kKgPerPound = 0.45359237;
constexpr double kKgPerOunce = kKgPerPound / 16;
constexpr double kLitersPerGallon = 3.785411784;
constexpr double kLitersPerImpGallon = 4.54609;

// The formulator's fields: a batch of 1.0 to 99.0 with one decimal, quantities of malt and hop
// lines up to 999.0 with two, hop minutes up to 99, an efficiency of 1 to 100 %. A new
// formulation has 5 gallons at 75 %; formulated recipes are aged 2 weeks.
constexpr double kMinVolume = 1.0;
constexpr double kMaxVolume = 99.0;
constexpr double kMaxLineQuantity = 999.0;
constexpr int kMaxHopLineMinutes = 99;
constexpr int32_t kDefaultEfficiency = 75;
constexpr int32_t kFormulatedAgeWeeks = 2;
constexpr int32_t kMaxAgeWeeks = 99;
constexpr char kNotesCut[] = "(The rest of the notes did not fit.)";
constexpr char kTasteNotes[] = "Taste notes:";

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  return UpperText(text).find(UpperText(part)) != std::string::npos;
}

// A text of the file as a one-line text of the tables: code page 437, control characters (TAB,
// line breaks) as blanks, blanks trimmed, cut to width.
std::string TableText(std::string_view utf8, size_t width) {
  // The conversion comes first because width counts bytes of code page 437, one to a character,
  // and not bytes of UTF-8.
  std::string text = Utf8ToCp437(utf8);
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  text = TrimLeft(TrimRight(text));
  // The cut can fall just behind a blank, hence the second trim: "Pale Ale" at width 5 gives "Pale
  // " and then "Pale".
  if (text.size() > width) text = TrimRight(text.substr(0, width));
  return text;
}

std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// A text of the file as memo lines: split at CR LF, LF or CR, code page 437, the other control
// characters as blanks, trailing blanks dropped; empty lines at both ends left out.
std::vector<std::string> TextLines(std::string_view utf8) {
  std::vector<std::string> lines;
  std::string line;
  const std::string text = Utf8ToCp437(utf8);
  // The loop runs one step past the end and sees a line feed there, which pushes the last line
  // even when the text has no closing line break.
  for (size_t i = 0; i <= text.size(); ++i) {
    const char c = i < text.size() ? text[i] : '\n';
    if (c == '\r' || c == '\n') {
      lines.push_back(TrimRight(line));
      line.clear();
      // The LF of a CR LF pair is stepped over, so the pair ends one line and not two.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      // A TAB survives here, unlike in TableText.
      line += (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F ? ' ' : c;
    }
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // Only empty lines before the first text are passed over; those between paragraphs stay.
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

// Lines joined by LF, as UTF-8.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // The break is added only once there is text, so empty lines at the start vanish and later
    // ones stay.
    if (!text.empty()) text += '\n';
    text += line;
  }
  return Utf8(text);
}

// --- Units ---

struct Unit {
  std::string_view name;  // as the lines and the recipe table write it
  double size;            // in kilograms or liters
};

constexpr Unit kMaltUnits[] = {
    {"kg.", 1}, {"g.", 0.001}, {"lb.", kKgPerPound}, {"oz.", kKgPerOunce}};
constexpr Unit kHopUnits[] = {{"g.", 0.001}, {"oz.", kKgPerOunce}};
constexpr Unit kVolumeUnits[] = {
    {kUnitLiters, 1}, {kUnitGallons, kLitersPerGallon}, {kUnitImpGal, kLitersPerImpGallon}};

double SizeOf(std::span<const Unit> units, std::string_view name) {
  const std::string trimmed = TrimRight(name);
  for (const Unit& u : units) {
    if (u.name == trimmed) return u.size;
  }
  return units.front().size;
}

struct Quantity {
  double figure = 0;
  std::string unit;
};

// The unit a display text ("1.00 lb", "5.0 gal", "20 L") shows an amount in, if it is one of units.
std::optional<std::string_view> ShownUnit(std::string_view display, std::span<const Unit> units) {
  const size_t at = display.find_first_not_of(" \t0123456789.,+-");
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  const std::string unit = UpperText(TrimRight(TrimLeft(display.substr(at))));
  static const std::map<std::string, std::string_view, std::less<>> kNames = {
      {"LB", "lb."},
      {"LBS", "lb."},
      {"LB.", "lb."},
      {"POUND", "lb."},
      {"POUNDS", "lb."},
      {"OZ", "oz."},
      {"OZ.", "oz."},
      {"OUNCE", "oz."},
      {"OUNCES", "oz."},
      {"KG", "kg."},
      {"KG.", "kg."},
      {"KGS", "kg."},
      {"G", "g."},
      {"G.", "g."},
      {"GR", "g."},
      {"GRAM", "g."},
      {"GRAMS", "g."},
      {"GAL", kUnitGallons},
      {"GALLON", kUnitGallons},
      {"GALLONS", kUnitGallons},
      {"US GAL", kUnitGallons},
      {"IMP GAL", kUnitImpGal},
      {"IMP. GAL", kUnitImpGal},
      {"IMPERIAL GALLONS", kUnitImpGal},
      {"L", kUnitLiters},
      {"LITER", kUnitLiters},
      {"LITERS", kUnitLiters},
      {"LITRE", kUnitLiters},
      {"LITRES", kUnitLiters},
  };
  const auto it = kNames.find(unit);
  if (it == kNames.end()) return std::nullopt;
  for (const Unit& u : units) {
    if (u.name == it->second) return u.name;
  }
  return std::nullopt;
}

// amount (kilograms or liters) in the unit of units that holds it most exactly with decimals
// places and at most high: the shown unit when it fits, else the one whose rounded figure is
// closest (on a tie the one whose figure is 1 or more, then the first). Nothing when no unit holds
// it; a figure below low in every unit stays in the smallest unit.
std::optional<Quantity> Fitted(double amount, std::span<const Unit> units,
                               std::optional<std::string_view> shown, int decimals, double low,
                               double high) {
  const auto figure_in = [&](const Unit& u) { return RoundHalfAway(amount / u.size, decimals); };
  if (shown) {
    for (const Unit& u : units) {
      const double figure = figure_in(u);
      if (u.name == *shown && figure <= high && (figure >= low || amount == 0)) {
        return Quantity{figure, std::string(u.name)};
      }
    }
  }
  const Unit* best = nullptr;
  double best_error = 0;
  bool best_whole = false;
  const Unit* smallest = nullptr;
  for (const Unit& u : units) {
    if (smallest == nullptr || u.size < smallest->size) smallest = &u;
    const double figure = figure_in(u);
    if (figure > high || figure < low) continue;
    const double error = std::fabs(figure * u.size - amount);
    const bool whole = figure >= 1;
    const double tolerance = 1e-9 * std::max(1.0, amount);
    if (best == nullptr || error < best_error - tolerance ||
        (std::fabs(error - best_error) <= tolerance && whole && !best_whole)) {
      best = &u;
      best_error = error;
      best_whole = whole;
    }
  }
  if (best != nullptr) return Quantity{figure_in(*best), std::string(best->name)};
  if (figure_in(*smallest) < low)
    return Quantity{figure_in(*smallest), std::string(smallest->name)};
  return std::nullopt;
}

// --- Recipe fields ---

std::string MethodOf(std::string_view type) {
  // "partial" is tested first, so a type that also mentions extract or grain still comes out as
  // Partial Mash. A type with none of the three words is kept as written, cut to 15 characters.
  if (ContainsIgnoringCase(type, "partial")) return "Partial Mash";
  if (ContainsIgnoringCase(type, "extract")) return "Extract";
  if (ContainsIgnoringCase(type, "grain")) return "All Grain";
  return TableText(type, 15);
}

// BeerXML knows three recipe types, so a method that fits neither of the first two, an empty one
// included, is given as All Grain.
std::string RecipeType(std::string_view method) {
  if (ContainsIgnoringCase(method, "partial")) return "Partial Mash";
  if (ContainsIgnoringCase(method, "extract")) return "Extract";
  return "All Grain";
}

// The efficiency the recipe table keeps of a file's: rounded half away from zero, at most 100;
// below 0.5 (extract recipes often say 0) the formulator's 75.
int32_t StoredEfficiency(double percent) {
  if (!Given(percent) || percent < 0.5) return kDefaultEfficiency;
  return static_cast<int32_t>(std::min(RoundHalfAway(percent, 0), 100.0));
}

int32_t StoredAgeWeeks(double days) {
  if (!Given(days) || days < 0) return kFormulatedAgeWeeks;
  return static_cast<int32_t>(std::min(RoundHalfAway(days / 7, 0), double{kMaxAgeWeeks}));
}

// Whether a fermentable must be mashed, by its type: extracts and sugars give their whole
// extract; grains and adjuncts are mashed.
bool MashedByType(const BeerXmlFermentable& f) {
  return !ContainsIgnoringCase(f.type, "sugar") && !ContainsIgnoringCase(f.type, "extract");
}

// Whether a recipe mashes a fermentable: the file's IS_MASHED when it has one, else by its type,
// except that an extract recipe steeps its grains.
bool Mashed(const BeerXmlFermentable& f, std::string_view recipe_type) {
  if (f.is_mashed) return *f.is_mashed;
  return MashedByType(f) && MethodOf(recipe_type) != "Extract";
}

// The gravity of one pound in one gallon of a fermentable of the file.
double GravityOfYield(double yield_percent) {
  return 1 + std::clamp(yield_percent, 0.0, 100.0) / 100 * kSucrosePoints;
}

// Hops of the kettle (boil, first wort, aroma at the end of the boil) go to the hop lines and
// count for bitterness; dry and mash hops are kept in the notes.
bool KettleHop(std::string_view use) {
  // A hop without a use counts as a kettle hop.
  return !ContainsIgnoringCase(use, "dry") && !ContainsIgnoringCase(use, "mash");
}

int LineMinutes(double minutes) {
  if (!Given(minutes) || minutes < 0) return 0;
  return static_cast<int>(std::min(RoundHalfAway(minutes, 0), double{kMaxHopLineMinutes}));
}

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

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// --- Import ---

// The malt and hop lines, notes and figures a file's recipe becomes, worked out before anything
// is written; a reason when it cannot be stored.
struct Plan {
  std::string reason;
  RecipeData recipe;
  FormulationMemo memo;
  std::map<std::string, MaltInfo> file_malts;  // by malt key: the file's figures
  std::vector<const BeerXmlFermentable*> fermentables;
  std::vector<const BeerXmlHop*> kettle_hops;
};

// A batch of stored recipes is committed once it holds this many: a failed write loses at most
// those, and the commits of a large file cost little.
constexpr size_t kBatchRecipes = 500;

class RecipeImport {
 public:
  explicit RecipeImport(BeerXmlImportReport* report) : report_(*report) {
    // The list the recipes imported join, as a save builds it.
    if (RecipeList().empty()) BuildRecipeList();
    Select(kRecipeArea);
    committed_count_ = RecCount();
  }

  // Imports one recipe of the file; false when the import must stop (report_.failure says why).
  bool Run(const BeerXmlRecipe& r) {
    std::string name = TableText(r.name, 50);
    if (name.empty()) name = "(Untitled)";
    const auto skip = [&](const std::string& shown, std::string reason) {
      report_.skipped.push_back({shown, std::move(reason)});
    };
    const std::vector<std::string> holders = StoredNamesOfKey(name);
    if (std::find(holders.begin(), holders.end(), name) != holders.end()) {
      skip(name, "a recipe of that name is stored");
      return true;
    }
    // A name another recipe's key holds is made unique before the notes are written, which keep
    // the file's name.
    std::string stored = name;
    if (!holders.empty()) {
      stored = UniqueRecipeName(name);
      if (stored.empty()) {
        skip(name, "the first 25 characters of its name are taken, with every number up to 99");
        return true;
      }
    }
    Plan plan = PlanOf(r, name, stored);
    if (!plan.reason.empty()) {
      skip(name, plan.reason);
      return true;
    }
    disagreements_.clear();
    if (!AddReferenceEntries(plan, r)) return LoseUncommitted(name);
    StoreOptions options;
    options.keep_lists_in_step = false;  // the lists take it once it is committed
    const StoreOutcome outcome = StoreRecipe(&plan.recipe, options);
    if (outcome.status == StoreOutcome::Status::kFailed) return LoseUncommitted(name);
    if (outcome.status != StoreOutcome::Status::kStored) {
      skip(name, outcome.message.empty() ? "it could not be stored" : outcome.message);
      return true;
    }
    Pending pending;
    pending.imported = {plan.recipe.name, name, outcome.id};
    pending.line = RecipeLine();
    pending.disagreements = std::move(disagreements_);
    if (!plan.recipe.category.empty()) pending.category = TrimRight(Recipe().CAT_RCP);
    if (!plan.recipe.method.empty()) pending.method = TrimRight(Recipe().TXT_METHOD);
    pending_.push_back(std::move(pending));
    return pending_.size() < kBatchRecipes || Commit();
  }

  // Commits the recipes stored since the last commit, with the malts and hops they added, and
  // reports them; false when a commit failed (report_.failure says why). The lists come first, so
  // that a recipe on disk finds its malts and hops there whatever fails after.
  bool Commit() {
    for (int area : {kHopArea, kMaltArea, kRecipeArea}) {
      Select(area);
      diduv::Commit();
      if (ErrorCode() != 0) return LoseUncommitted("");
    }
    Select(kRecipeArea);
    committed_count_ = RecCount();
    Report(pending_.size());
    return true;
  }

  // At the end: the lines of the recipes imported join RecipeList.
  void Finish() {
    if (!lines_.empty()) RecipeList().AddAll(std::move(lines_));
    Select(kRecipeArea);
  }

 private:
  // A recipe stored but not yet committed, and what the lists take of it once it is.
  struct Pending {
    BeerXmlImportReport::Imported imported;
    std::string line;
    std::string category;
    std::string method;
    std::vector<std::pair<std::string, std::string>> disagreements;
  };

  // Reports the first n pending recipes as imported, with where the file and the lists disagree
  // for them, and the malts and hops added that the tables hold; empties the pending ones.
  void Report(size_t n) {
    for (size_t i = 0; i < n && i < pending_.size(); ++i) {
      Pending& p = pending_[i];
      report_.imported.push_back(std::move(p.imported));
      if (!p.category.empty()) CategoryList().Add(p.category);
      if (!p.method.empty()) MethodList().Add(p.method);
      lines_.push_back(std::move(p.line));
      for (auto& [name, text] : p.disagreements) {
        if (noted_.insert(name).second) report_.disagreements.push_back(std::move(text));
      }
    }
    pending_.clear();
    for (std::string& malt : pending_malts_) {
      if (FindMalt(malt)) report_.added_malts.push_back(std::move(malt));
    }
    for (std::string& hop : pending_hops_) {
      if (!FindReferenceHop(hop)) continue;
      HopNameList().Add(hop);
      report_.added_hops.push_back(std::move(hop));
    }
    pending_malts_.clear();
    pending_hops_.clear();
  }

  // A write or commit that failed: the tables are put back as last committed, which drops what
  // did not reach the disk; the recipes the recipe table still holds are reported, the first it
  // lost (or failed, when it lost none) is named in report_.failure with the engine's reason.
  // Returns false: the import stops.
  bool LoseUncommitted(const std::string& failed) {
    const std::string reason = zxf_internal::FailureReason();
    bool reopened = true;
    for (int area : {kHopArea, kMaltArea, kRecipeArea}) reopened = ReopenTable(area) && reopened;
    Select(kRecipeArea);
    const int32_t count = reopened ? RecCount() : committed_count_;
    const size_t kept = static_cast<size_t>(
        std::clamp(count - committed_count_, 0, static_cast<int32_t>(pending_.size())));
    const std::string lost = kept < pending_.size() ? pending_[kept].imported.file_name : failed;
    Report(kept);
    committed_count_ = count;
    report_.failure = lost.empty() ? "The tables could not be written: " + reason + "."
                                   : "The recipe " + lost + " could not be stored: " + reason +
                                         ". The recipes after it were not imported.";
    if (!reopened) report_.failure += " The tables could not be opened again.";
    return false;
  }

  Plan PlanOf(const BeerXmlRecipe& r, const std::string& name, const std::string& stored) {
    Plan plan;
    RecipeData& recipe = plan.recipe;
    recipe.type = "F";
    recipe.name = stored;
    recipe.category = TableText(r.style.name, 25);
    recipe.method = MethodOf(r.type);
    recipe.efficiency = StoredEfficiency(r.efficiency_percent);
    recipe.age_weeks = StoredAgeWeeks(r.age_days);

    // The batch: in the unit that holds it most exactly; 5 gallons when the file has none.
    if (!Given(r.batch_liters) || r.batch_liters <= 0) {
      recipe.volume = 5;
      recipe.unit = kUnitGallons;
    } else {
      const std::optional<Quantity> batch =
          Fitted(r.batch_liters, kVolumeUnits, ShownUnit(r.display_batch_size, kVolumeUnits), 1,
                 kMinVolume, kMaxVolume);
      if (!batch || batch->figure < kMinVolume) {
        plan.reason = "its batch of " + ShortFigure(r.batch_liters, 2) +
                      " l fits no unit of the recipe's volume (1.0 to 99.0 gallons, imp gal or "
                      "liters)";
        return plan;
      }
      recipe.volume = batch->figure;
      recipe.unit = batch->unit;
    }

    BeerXmlExtras extras;
    for (const BeerXmlFermentable& f : r.fermentables) {
      const std::string line_name = TableText(f.name, kFormulatedLineLength);
      if (line_name.empty()) continue;
      const double kg = Given(f.amount_kg) ? std::max(f.amount_kg, 0.0) : 0;
      const std::optional<Quantity> q =
          Fitted(kg, kMaltUnits, ShownUnit(f.display_amount, kMaltUnits), 2, 0.1, kMaxLineQuantity);
      if (!q) {
        plan.reason = TrimRight(line_name.substr(0, kMaltNameCapacity)) + ": " +
                      ShortFigure(kg, 3) + " kg fits no unit of a malt line (at most 999 kg.)";
        return plan;
      }
      plan.memo.malt_lines.push_back(FormulatedMaltLine(q->figure, q->unit, line_name));
      plan.fermentables.push_back(&f);
      BeerXmlFermentable kept = f;
      kept.amount_kg = kMissing;
      kept.display_amount.clear();
      if (kept.type.empty()) kept.type = MashedByType(f) ? "Grain" : "Sugar";
      kept.is_mashed = Mashed(f, r.type);
      extras.fermentables.push_back(std::move(kept));
      const std::string key = MaltLineKey(plan.memo.malt_lines.back());
      if (!plan.file_malts.count(key)) {
        plan.file_malts[key] =
            MaltInfo{Given(f.yield_percent) ? GravityOfYield(f.yield_percent) : 1,
                     Given(f.color_lovibond) ? f.color_lovibond : 0, Mashed(f, r.type)};
      }
    }
    for (const BeerXmlHop& h : r.hops) {
      const std::string line_name = TableText(h.name, kFormulatedLineLength);
      if (line_name.empty()) continue;
      const double kg = Given(h.amount_kg) ? std::max(h.amount_kg, 0.0) : 0;
      BeerXmlHop kept = h;
      kept.display_amount.clear();
      if (!KettleHop(h.use)) {
        kept.amount_kg = kg;
        extras.hops.push_back(std::move(kept));
        continue;
      }
      const std::optional<Quantity> q =
          Fitted(kg, kHopUnits, ShownUnit(h.display_amount, kHopUnits), 2, 0.1, kMaxLineQuantity);
      if (!q) {
        plan.reason = TrimRight(line_name.substr(0, kHopNameCapacity)) + ": " + ShortFigure(kg, 3) +
                      " kg fits no unit of a hop line (at most 999 oz.)";
        return plan;
      }
      const double alpha = Given(h.alpha_percent) ? std::clamp(h.alpha_percent, 0.0, 99.9) : 0;
      plan.memo.hop_lines.push_back(
          FormulatedHopLine(q->figure, q->unit, line_name, alpha, LineMinutes(h.time_minutes)));
      plan.kettle_hops.push_back(&h);
      kept.amount_kg = kMissing;
      if (kept.use.empty()) kept.use = "Boil";
      extras.hops.push_back(std::move(kept));
    }

    // What the tables cannot hold, at the top of the notes, then the file's notes.
    // The file's name when the recipe table does not hold it as it is: cut, or made unique.
    if (Utf8ToCp437(r.name).size() > 50 || stored != name) extras.whole_name = r.name;
    if (stored != name) extras.stored_name = Utf8(stored);
    extras.brewer = r.brewer;
    extras.assistant_brewer = r.assistant_brewer;
    extras.date = r.date;
    extras.fermentation = r.fermentation;
    extras.boil_liters = r.boil_liters;
    extras.boil_minutes = r.boil_minutes;
    // An efficiency the table cannot hold as it is (a fraction, an extract recipe's 0).
    if (Given(r.efficiency_percent) && r.efficiency_percent >= 0 &&
        r.efficiency_percent != StoredEfficiency(r.efficiency_percent)) {
      extras.efficiency_percent = r.efficiency_percent;
    }
    if (Given(r.age_days) && r.age_days >= 0 &&
        (r.age_days != 7 * std::round(r.age_days / 7) || r.age_days / 7 > kMaxAgeWeeks + 0.5)) {
      extras.age_days = r.age_days;
    }
    if (!r.style.name.empty()) extras.style = r.style;
    extras.yeasts = r.yeasts;
    extras.miscs = r.miscs;
    for (BeerXmlMisc& m : extras.miscs) {
      if (m.type.empty()) m.type = "Other";
      if (m.use.empty()) m.use = "Boil";
    }
    extras.mash = r.mash;
    if (extras.mash) {
      for (BeerXmlMashStep& step : extras.mash->steps) {
        if (step.type.empty()) step.type = "Infusion";
      }
    }
    std::vector<std::string> notes = BeerXmlExtrasLines(extras);
    const std::vector<std::string> free = TextLines(r.notes);
    notes.insert(notes.end(), free.begin(), free.end());
    const std::vector<std::string> taste = TextLines(r.taste_notes);
    if (!taste.empty()) {
      notes.push_back(kTasteNotes);
      notes.insert(notes.end(), taste.begin(), taste.end());
    }
    const auto memo_lines = [&plan, &notes] {
      plan.memo.notes.reset();
      if (!notes.empty()) plan.memo.notes = JoinedNotes(notes);
      return FormulationMemoLines(plan.memo);
    };
    recipe.lines = memo_lines();
    // Notes longer than a recipe's text can hold are cut at their end, and say so, rather than
    // the recipe lost.
    if (MemoLinesOf(recipe.lines).size() > static_cast<size_t>(kMemoMaxLines) && !notes.empty()) {
      while (!notes.empty() &&
             MemoLinesOf(memo_lines()).size() >= static_cast<size_t>(kMemoMaxLines)) {
        notes.pop_back();
      }
      notes.push_back(kNotesCut);
      recipe.lines = memo_lines();
    }

    // Gravities to the table's three decimals, half away from zero; a file's OG that is no
    // gravity the fields take is worked out from the malt lines with the file's figures.
    const double og = Given(r.og) ? RoundHalfAway(r.og, 3) : 0;
    recipe.sg = og >= 0.99 && og <= 1.999 ? og : EstimatedGravity(plan);
    const double fg = Given(r.fg) ? RoundHalfAway(r.fg, 3) : 0;
    recipe.fg =
        fg >= 0.99 && fg <= recipe.sg ? fg : RoundHalfAway(EstimatedFinalGravity(recipe.sg), 3);
    return plan;
  }

  // The original gravity the formulator shows for the malt lines, with the file's figures.
  static double EstimatedGravity(const Plan& plan) {
    const MaltLookup lookup = [&plan](const std::string& key) -> std::optional<MaltInfo> {
      const auto it = plan.file_malts.find(key);
      if (it == plan.file_malts.end()) return std::nullopt;
      return it->second;
    };
    const MaltTotals totals =
        SumMalts(plan.memo.malt_lines, VolumeToUsGallons(plan.recipe.volume, plan.recipe.unit),
                 plan.recipe.efficiency, lookup);
    return RoundHalfAway(totals.gravity, 3);
  }

  // Adds the malts and hops of the plan the reference lists lack, with the file's figures, and
  // notes where an entry of the lists disagrees with the file.
  // Adds the malts and hops of the plan that the reference lists lack, and notes where the lists
  // and the file disagree; false when a write failed.
  bool AddReferenceEntries(const Plan& plan, const BeerXmlRecipe& r) {
    for (size_t i = 0; i < plan.fermentables.size(); ++i) {
      const BeerXmlFermentable& f = *plan.fermentables[i];
      const std::string key_name = TableText(f.name, kMaltNameCapacity);
      const MaltInfo& file = plan.file_malts.at(MaltLineKey(plan.memo.malt_lines[i]));
      if (const std::optional<MaltEntry> malt = FindMalt(key_name)) {
        // Whether it is mashed is the recipe's choice (an extract recipe steeps its grains),
        // not a figure of the malt.
        const bool differs = RoundHalfAway(malt->gravity, 3) != RoundHalfAway(file.gravity, 3) ||
                             RoundHalfAway(malt->lovibond, 1) != RoundHalfAway(file.lovibond, 1);
        if (differs) {
          const auto figures = [](double gravity, double lovibond) {
            return FixedPoint(gravity, 3) + " and " + ShortFigure(lovibond, 1) + " L";
          };
          disagreements_.emplace_back("malt " + UpperText(key_name),
                                      TrimRight(malt->name) + ": the malt list has " +
                                          figures(malt->gravity, malt->lovibond) + ", the file " +
                                          figures(file.gravity, file.lovibond) +
                                          " (the recipe keeps the file's)");
        }
        continue;
      }
      MaltEntry added;
      added.name = key_name;
      added.gravity = RoundHalfAway(file.gravity, 3);
      added.lovibond = std::clamp(file.lovibond, 0.0, 999.9);
      added.mash = MashedByType(f);
      const ReferenceStatus status = AddMalt(&added);
      if (status == ReferenceStatus::kFailed) return false;
      if (status == ReferenceStatus::kDone) pending_malts_.push_back(TrimRight(added.name));
    }
    for (const BeerXmlHop* h : plan.kettle_hops) {
      const std::string key_name = TableText(h->name, kHopNameCapacity);
      if (ReferenceHopKnown(key_name)) continue;
      HopEntry added;
      added.name = key_name;
      added.alpha = Given(h->alpha_percent) ? std::clamp(h->alpha_percent, 0.0, 99.9) : 0;
      const ReferenceStatus status = AddReferenceHop(&added);
      if (status == ReferenceStatus::kFailed) return false;
      if (status == ReferenceStatus::kDone) pending_hops_.push_back(TrimTrailing(added.name));
    }
    if (!r.style.name.empty()) {
      const std::optional<StyleEntry> style = FindStyle(TableText(r.style.name, 25));
      const BeerXmlStyle& s = r.style;
      const auto differs = [](double file, double list, int decimals) {
        return Given(file) && RoundHalfAway(file, decimals) != RoundHalfAway(list, decimals);
      };
      if (style &&
          (differs(s.og_min, style->min_gravity, 3) || differs(s.og_max, style->max_gravity, 3) ||
           differs(s.ibu_min, style->min_ibu, 0) || differs(s.ibu_max, style->max_ibu, 0) ||
           differs(s.color_min, style->min_srm, 1) || differs(s.color_max, style->max_srm, 1) ||
           differs(s.abv_min, style->min_alcohol, 1) ||
           differs(s.abv_max, style->max_alcohol, 1))) {
        disagreements_.emplace_back("style " + UpperText(style->name),
                                    TrimRight(style->name) +
                                        ": the style list's ranges differ from the file's (the "
                                        "recipe keeps the file's)");
      }
    }
    return true;
  }

  // Whether the reference hops hold name, in any letter case (those added by this import and not
  // yet committed too).
  bool ReferenceHopKnown(const std::string& name) const {
    if (FindReferenceHop(name)) return true;
    for (const std::vector<std::string>* names : {&HopNameList().items(), &pending_hops_}) {
      for (const std::string& known : *names) {
        if (UpperText(TrimRight(known)) == UpperText(name)) return true;
      }
    }
    return false;
  }

  BeerXmlImportReport& report_;
  int32_t committed_count_ = 0;  // the records of the recipe table at the last commit
  std::vector<Pending> pending_;
  std::vector<std::string> pending_malts_;  // added since the last commit
  std::vector<std::string> pending_hops_;
  std::vector<std::string> lines_;  // of the recipes imported, for RecipeList
  // Where the file and the lists disagree, by the name of the malt or style: of the recipe being
  // imported, then in each pending one; told once per name, of recipes stored.
  std::vector<std::pair<std::string, std::string>> disagreements_;
  std::set<std::string> noted_;
};

BeerXmlImportReport Failed(std::string message) {
  BeerXmlImportReport report;
  report.message = std::move(message);
  return report;
}

std::string TooLarge() {
  return "The file is larger than " + std::to_string(kMaxBeerXmlBytes >> 20) +
         " MB; it is no recipe file.";
}

// The file's bytes, at most kMaxBeerXmlBytes of them, or false with a message. A device, a pipe
// or a folder is refused by the file system when it is opened, a file whose size is beyond the
// limit before it is read, and one that grows beyond it while it is read at the first byte past
// the limit.
bool ReadFileBytes(const std::string& path, std::string* bytes, std::string* message) {
  std::unique_ptr<File> file;
  Status s = EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file);
  uint64_t size = 0;
  if (s.ok()) s = file->Size(&size);
  if (!s.ok()) {
    *message = "The file cannot be read: " + zxf_internal::ReasonOf(s, path);
    return false;
  }
  if (size > kMaxBeerXmlBytes) {
    *message = TooLarge();
    return false;
  }
  constexpr size_t kChunk = 1u << 20;
  bytes->clear();
  for (;;) {
    const size_t at = bytes->size();
    bytes->resize(at + kChunk);
    size_t read = 0;
    s = file->Read(at, kChunk, bytes->data() + at, &read);
    bytes->resize(at + read);
    if (!s.ok()) {
      *message = "The file cannot be read: " + zxf_internal::ReasonOf(s, path);
      return false;
    }
    if (bytes->size() > kMaxBeerXmlBytes) {
      *message = TooLarge();
      bytes->clear();
      return false;
    }
    if (read == 0) return true;
  }
}

// --- Export ---

// The key of a name in the malt table.
std::string MaltKey(std::string_view name) { return UpperText(name.substr(0, kMaltNameCapacity)); }

// Whether a name of the notes (whole, up to 80 characters) is that of a line (cut to what the
// line holds).
bool SameName(std::string_view line_name, std::string_view noted) {
  return !line_name.empty() &&
         (noted == line_name || (line_name.size() >= kFormulatedLineLength - 20 &&
                                 noted.substr(0, line_name.size()) == line_name));
}

// The extras lines' names are written as table texts: compare in code page 437.
std::string Cp437Name(std::string_view utf8) { return TableText(utf8, kFormulatedLineLength); }

// The figures the malt table gives a malt line, or nullopt.
std::optional<MaltInfo> TableMalt(const std::string& key) {
  const std::optional<MaltEntry> malt = FindMalt(key);
  if (!malt) return std::nullopt;
  return MaltInfo{malt->gravity, malt->lovibond, malt->mash};
}

IbuPreferences ProgramIbuPreferences() {
  return IbuPreferences{static_cast<int>(BoilVolume()), BoilVolumeUnit()};
}

// A style of the recipe's own figures, for a category the style list does not hold.
BeerXmlStyle StyleOfFigures(const BeerXmlFigures& figures, const RecipeData& data) {
  BeerXmlStyle s;
  s.og_min = s.og_max = data.sg > 0 ? data.sg : figures.og;
  s.fg_min = s.fg_max = data.fg > 0 ? data.fg : figures.fg;
  s.ibu_min = s.ibu_max = figures.ibu;
  s.color_min = s.color_max = figures.srm;
  s.abv_min = s.abv_max = AlcoholPercent(s.og_min, s.fg_min);
  return s;
}

void FillMissingRanges(const BeerXmlStyle& from, BeerXmlStyle* s) {
  const auto fill = [](double from_min, double from_max, double* min, double* max) {
    if (!Given(*min) || !Given(*max)) {
      *min = from_min;
      *max = from_max;
    }
  };
  fill(from.og_min, from.og_max, &s->og_min, &s->og_max);
  fill(from.fg_min, from.fg_max, &s->fg_min, &s->fg_max);
  fill(from.ibu_min, from.ibu_max, &s->ibu_min, &s->ibu_max);
  fill(from.color_min, from.color_max, &s->color_min, &s->color_max);
  fill(from.abv_min, from.abv_max, &s->abv_min, &s->abv_max);
}

// The style of a recipe: the one its notes keep when it names the recipe's category, else the
// style list's entry (its unset ranges, 0 to 0, from the recipe's figures), else the recipe's own
// figures.
BeerXmlStyle StyleOf(const RecipeData& data, const BeerXmlExtras& extras,
                     const BeerXmlFigures& figures) {
  const BeerXmlStyle own = StyleOfFigures(figures, data);
  const std::string category = TrimRight(data.category);
  BeerXmlStyle s;
  if (extras.style && !category.empty() &&
      UpperText(TableText(extras.style->name, 25)) == UpperText(category)) {
    s = *extras.style;
  } else if (const std::optional<StyleEntry> style = FindStyle(category);
             style && !category.empty()) {
    s.name = Utf8(TrimRight(style->name));
    s.guide = "AHA";
    const auto range = [](double min, double max, double* to_min, double* to_max) {
      if (min == 0 && max == 0) return;
      *to_min = min;
      *to_max = max;
    };
    range(style->min_gravity, style->max_gravity, &s.og_min, &s.og_max);
    // The style list has no final gravities: those the formulator expects of the range.
    if (Given(s.og_min)) {
      s.fg_min = EstimatedFinalGravity(s.og_min);
      s.fg_max = EstimatedFinalGravity(s.og_max);
    }
    range(style->min_ibu, style->max_ibu, &s.ibu_min, &s.ibu_max);
    range(style->min_srm, style->max_srm, &s.color_min, &s.color_max);
    range(style->min_alcohol, style->max_alcohol, &s.abv_min, &s.abv_max);
  } else {
    s = own;
  }
  if (s.name.empty()) s.name = category.empty() ? "No style" : Utf8(category);
  if (s.category.empty()) s.category = s.name;
  if (s.type.empty()) s.type = StyleType(category);
  FillMissingRanges(own, &s);
  return s;
}

// The fermentable records of the malt lines: the amount from the line, the rest from the notes'
// record of that name, else from the malt table.
void AddFermentables(const FormulationMemo& memo, std::vector<BeerXmlFermentable> noted,
                     BeerXmlRecipe* r) {
  std::vector<bool> used(noted.size(), false);
  for (const std::string& line : memo.malt_lines) {
    const double quantity = ValReal(TabField(line, 1));
    const std::string unit = TrimRight(TabField(line, 2));
    const std::string name = TrimRight(TabField(line, 3));
    BeerXmlFermentable f;
    size_t i = 0;
    while (i < noted.size() && (used[i] || !SameName(name, Cp437Name(noted[i].name)))) ++i;
    if (i < noted.size()) {
      used[i] = true;
      f = noted[i];
    } else {
      f.name = Utf8(name);
      f.yield_percent = 0;
      f.color_lovibond = 0;
      f.type = "Grain";
      f.is_mashed = true;
      if (const std::optional<MaltEntry> malt = FindMalt(name)) {
        f.yield_percent = std::max(0.0, (malt->gravity - 1) / kSucrosePoints * 100);
        f.color_lovibond = malt->lovibond;
        f.is_mashed = malt->mash;
        if (!malt->mash) {
          f.type = !ContainsIgnoringCase(name, "extract") ? "Sugar"
                   : ContainsIgnoringCase(name, "dry")    ? "Dry Extract"
                                                          : "Extract";
        }
      }
    }
    f.amount_kg = quantity * SizeOf(kMaltUnits, unit);
    std::string shown = unit;
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    f.display_amount = FixedPoint(quantity, 2) + " " + shown;
    r->fermentables.push_back(std::move(f));
  }
}

// The hop records: those of the hop lines, each with the use, form and exact time of the notes'
// record of its name whose time the line shows, then the notes' hops that are no line (dry and
// mash hops).
void AddHops(const FormulationMemo& memo, const std::vector<BeerXmlHop>& noted, BeerXmlRecipe* r) {
  std::vector<bool> used(noted.size(), false);
  for (const std::string& line : memo.hop_lines) {
    const double quantity = ValReal(TabField(line, 1));
    const std::string unit = TrimRight(TabField(line, 2));
    const std::string name = TrimRight(TabField(line, 3));
    const std::string minutes = TrimLeft(TabField(line, 5));
    // A time without " min" is 60, as the formulator reads it.
    const double line_minutes = minutes.find(' ') == std::string::npos ? 60 : ValReal(minutes);
    BeerXmlHop h;
    h.name = Utf8(name);
    h.use = "Boil";
    h.time_minutes = line_minutes;
    for (size_t i = 0; i < noted.size(); ++i) {
      if (used[i] || Given(noted[i].amount_kg) || !SameName(name, Cp437Name(noted[i].name)) ||
          LineMinutes(noted[i].time_minutes) != static_cast<int>(line_minutes)) {
        continue;
      }
      used[i] = true;
      h = noted[i];
      if (h.use.empty()) h.use = "Boil";
      if (!Given(h.time_minutes)) h.time_minutes = line_minutes;
      break;
    }
    h.alpha_percent = ValReal(TabField(line, 4));
    h.amount_kg = quantity * SizeOf(kHopUnits, unit);
    std::string shown = unit;
    if (!shown.empty() && shown.back() == '.') shown.pop_back();
    h.display_amount = FixedPoint(quantity, 2) + " " + shown;
    r->hops.push_back(std::move(h));
  }
  for (const BeerXmlHop& h : noted) {
    if (Given(h.amount_kg)) r->hops.push_back(h);
  }
}

void AddFormulated(const RecipeData& data, BeerXmlRecipe* r) {
  const FormulationMemo memo = ReadFormulationMemo(data.lines);
  std::vector<std::string> notes;
  const BeerXmlExtras extras =
      ReadBeerXmlExtras(memo.notes ? NotesLines(*memo.notes) : std::vector<std::string>{}, &notes);

  // The figures with the file's malts where the notes keep them, else the malt table's.
  std::map<std::string, MaltInfo> noted_malts;
  for (const BeerXmlFermentable& f : extras.fermentables) {
    if (!Given(f.yield_percent)) continue;
    noted_malts.emplace(
        MaltKey(Cp437Name(f.name)),
        MaltInfo{GravityOfYield(f.yield_percent), Given(f.color_lovibond) ? f.color_lovibond : 0,
                 f.is_mashed.value_or(MashedByType(f))});
  }
  const MaltLookup lookup = [&noted_malts](const std::string& key) -> std::optional<MaltInfo> {
    const auto it = noted_malts.find(key);
    if (it != noted_malts.end()) return it->second;
    return TableMalt(key);
  };
  const BeerXmlFigures figures = FormulatedFigures(data, memo, lookup, ProgramIbuPreferences(),
                                                   CurrentSession().figure_methods);
  r->est_og = FixedPoint(figures.og, 3);
  r->est_fg = FixedPoint(figures.fg, 3);
  r->est_abv = ShortFigure(figures.abv, 1) + " %";
  r->est_color = ShortFigure(figures.srm, 1) + " SRM";
  r->ibu = ShortFigure(figures.ibu, 1);
  r->ibu_method = figures.ibu_method;
  r->style = StyleOf(data, extras, figures);

  AddFermentables(memo, extras.fermentables, r);
  AddHops(memo, extras.hops, r);
  r->yeasts = extras.yeasts;
  r->miscs = extras.miscs;
  r->mash = extras.mash;
  r->brewer = extras.brewer;
  r->assistant_brewer = extras.assistant_brewer;
  r->date = extras.date;
  r->fermentation = extras.fermentation;
  // The file's name, while the recipe has the name the import gave it.
  if (!extras.whole_name.empty() &&
      (extras.stored_name.empty() ? TableText(extras.whole_name, 50)
                                  : TableText(extras.stored_name, 50)) == data.name) {
    r->name = extras.whole_name;
  }
  if (Given(extras.efficiency_percent) &&
      StoredEfficiency(extras.efficiency_percent) == data.efficiency) {
    r->efficiency_percent = extras.efficiency_percent;
  }
  if (Given(extras.age_days) && StoredAgeWeeks(extras.age_days) == data.age_weeks) {
    r->age_days = extras.age_days;
  }
  // The boil as the notes keep it; else the kettle of the IBU preferences (the batch when none
  // is set) for the longest hop time, at least an hour.
  if (Given(extras.boil_liters)) {
    r->boil_liters = extras.boil_liters;
  } else {
    const IbuPreferences p = ProgramIbuPreferences();
    r->boil_liters = p.boil_volume > 0
                         ? p.boil_volume * (p.boil_volume_unit == 'l' ? 1.0 : kLitersPerGallon)
                         : r->batch_liters;
  }
  if (Given(extras.boil_minutes)) {
    r->boil_minutes = extras.boil_minutes;
  } else {
    double longest = 60;
    for (const BeerXmlHop& h : r->hops) {
      if (KettleHop(h.use) && Given(h.time_minutes)) longest = std::max(longest, h.time_minutes);
    }
    r->boil_minutes = longest;
  }
  // The notes without the extras; the taste notes after their heading.
  const auto taste = std::find(notes.begin(), notes.end(), kTasteNotes);
  r->taste_notes =
      Joined(std::vector<std::string>(taste == notes.end() ? notes.end() : taste + 1, notes.end()));
  notes.erase(taste, notes.end());
  r->notes = Joined(notes);
}

}  // namespace

BeerXmlFigures FormulatedFigures(const RecipeData& recipe, const FormulationMemo& memo,
                                 const MaltLookup& lookup, const IbuPreferences& preferences,
                                 const FigureMethods& methods) {
  BeerXmlFigures figures;
  const double gallons = VolumeToUsGallons(recipe.volume, recipe.unit);
  if (gallons <= 0) return figures;
  const MaltTotals totals = SumMalts(memo.malt_lines, gallons, recipe.efficiency, lookup);
  figures.og = RoundHalfAway(totals.gravity, 3);
  figures.fg = RoundHalfAway(EstimatedFinalGravity(figures.og), 3);
  figures.abv = AlcoholPercent(figures.og, figures.fg);
  figures.srm = ColorSrm(totals.color, methods.color);
  figures.ibu = SumHopIbu(memo.hop_lines, gallons, figures.og > 1 ? figures.og : kDefaultIbuGravity,
                          preferences, methods.ibu);
  // BeerXML spells its methods as the program titles them.
  if (methods.ibu != IbuMethod::kTable) figures.ibu_method = IbuMethodTitle(methods.ibu);
  return figures;
}

BeerXmlImportReport ImportBeerXml(std::string_view bytes) {
  BeerXmlReadResult read = ReadBeerXml(bytes);
  if (!read.ok) return Failed(read.message);
  BeerXmlImportReport report;
  report.ok = true;
  zxf_internal::FlushingOff flushing_off;
  zxf_internal::HaltingOff halting_off;
  RecipeImport import(&report);
  bool go_on = true;
  for (const BeerXmlRecipe& recipe : read.recipes) {
    go_on = import.Run(recipe);
    if (!go_on) break;
  }
  // What was imported is on disk when the import returns: the recipes, their texts and keys, and
  // the malts and hops added.
  if (go_on) import.Commit();
  import.Finish();
  return report;
}

BeerXmlImportReport ImportBeerXmlFile(const std::string& path) {
  std::string bytes, message;
  if (!ReadFileBytes(path, &bytes, &message)) return Failed(message);
  return ImportBeerXml(bytes);
}

std::vector<std::string> ImportSummary(const BeerXmlImportReport& report, size_t max_names) {
  if (!report.ok) return {report.message, "Nothing was imported."};
  std::vector<std::string> lines;
  size_t names = 0;
  const auto name = [&](std::string line) {
    if (names++ < max_names) lines.push_back(std::move(line));
  };
  for (const BeerXmlImportReport::Imported& r : report.imported) {
    name(r.name == r.file_name ? "Imported: " + r.name
                               : "Renamed: " + r.file_name + " -> " + r.name);
  }
  for (const BeerXmlImportReport::Skipped& s : report.skipped) {
    name("Skipped: " + s.name + " (" + s.reason + ")");
  }
  if (names > max_names) lines.push_back("... and " + std::to_string(names - max_names) + " more.");
  lines.push_back(ImportSummary(static_cast<int>(report.imported.size()),
                                static_cast<int>(report.skipped.size())));
  if (!report.failure.empty()) lines.push_back(report.failure);
  const auto list = [&lines](const std::vector<std::string>& names, const char* what) {
    if (names.empty()) return;
    std::string line = std::string(what);
    for (size_t i = 0; i < names.size(); ++i) line += (i == 0 ? " " : ", ") + names[i];
    lines.push_back(line);
  };
  list(report.added_malts, "Added to the malt list:");
  list(report.added_hops, "Added to the hop list:");
  lines.insert(lines.end(), report.disagreements.begin(), report.disagreements.end());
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
  r.batch_liters = data.volume * SizeOf(kVolumeUnits, data.unit);
  r.display_batch_size = FixedPoint(data.volume, 1) + " " +
                         (TrimRight(data.unit) == kUnitLiters   ? "L"
                          : TrimRight(data.unit) == kUnitImpGal ? "imp gal"
                                                                : "gal");
  r.efficiency_percent = data.efficiency;
  if (data.sg > 0) r.og = data.sg;
  if (data.fg > 0) r.fg = data.fg;
  r.age_days = data.age_weeks * 7.0;
  if (data.type == "F") {
    AddFormulated(data, &r);
  } else {
    r.notes = Joined(data.lines);
    BeerXmlFigures figures;
    figures.og = data.sg > 0 ? data.sg : 1.0;
    figures.fg = data.fg > 0 ? data.fg : figures.og;
    r.style = StyleOf(data, BeerXmlExtras{}, figures);
    r.boil_liters = r.batch_liters;
    r.boil_minutes = 60;
  }
  r.equipment.name = r.name;
  r.equipment.batch_liters = r.batch_liters;
  r.equipment.boil_liters = r.boil_liters;
  r.equipment.boil_minutes = r.boil_minutes;
  return r;
}

BeerXmlExportReport ExportBeerXml(const std::string& path) {
  BeerXmlExportReport report;
  if (RecipeList().empty()) BuildRecipeList();
  std::vector<BeerXmlRecipe> recipes;
  {
    zxf_internal::FlushingOff flushing_off;
    const std::vector<std::string> lines = RecipeList().items();
    RecipeLineWalk walk;
    for (const std::string& line : lines) {
      for (const RecipeData& data : walk.RecipesOf(line)) {
        recipes.push_back(BeerXmlOfRecipe(data));
        report.names.push_back(data.name);
      }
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
    report.message = "The file cannot be written: " + zxf_internal::ReasonOf(s, temp);
    return report;
  }
  report.ok = true;
  report.count = static_cast<int>(recipes.size());
  return report;
}

int RunBeerXmlImport(const std::string& path, std::ostream& out, std::ostream& err, int* imported) {
  const BeerXmlImportReport report = ImportBeerXmlFile(path);
  if (imported != nullptr) *imported = static_cast<int>(report.imported.size());
  std::ostream& to = report.ok ? out : err;
  if (!report.ok) to << path << ": ";
  for (const std::string& line : ImportSummary(report)) {
    // The failure goes to err alone: out keeps the names and the figures.
    if (report.ok && line == report.failure) continue;
    to << Cp437ToUtf8(line) << '\n';
  }
  if (!report.failure.empty()) err << Cp437ToUtf8(report.failure) << '\n';
  return report.ok && report.failure.empty() ? 0 : 1;
}

int RunBeerXmlExport(const std::string& path, std::ostream& out, std::ostream& err) {
  const BeerXmlExportReport report = ExportBeerXml(path);
  if (!report.ok) {
    err << path << ": " << Cp437ToUtf8(report.message) << '\n';
    return 1;
  }
  for (const std::string& name : report.names) out << "Exported: " << Cp437ToUtf8(name) << '\n';
  out << Plural(static_cast<size_t>(report.count), "recipe", "recipes") << " written to " << path
      << ".\n";
  return 0;
}

}  // namespace diduv
