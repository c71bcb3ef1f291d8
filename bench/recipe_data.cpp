// The made-up recipes and the workload plans (see recipe_data.h).
#include "bench/recipe_data.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace diduv::bench {

namespace {

// SplitMix64: small, fast and the same on every platform (unlike the standard distributions).
class Rng {
 public:
  // The seed is the whole state, so two generators with equal seeds give the same numbers in the
  // same order.
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // The products wrap modulo 2^64, which unsigned arithmetic defines, so the sequence does not
    // depend on the compiler.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in lo..hi, both included.
  int Between(int lo, int hi) {
    // The remainder picks one of hi - lo + 1 values: Between(5, 60) takes it modulo 56 and gives 5
    // + 0..55. It needs lo <= hi; with hi = lo - 1 it would divide by zero.
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
  }
  // Takes one draw whatever the answer. Chance(70) is true for 1..70 out of 1..100.
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  // N comes from the array itself, so adding a word to a table changes the modulus and with it the
  // data made from that table.
  template <size_t N>
  const char* Pick(const char* const (&words)[N]) {
    return words[Next() % N];
  }

 private:
  uint64_t state_;
};

// Separate seeds keep the draws for recipes, new names and plans apart. Changing one changes the
// data behind the results, so timings from before and after no longer compare.
constexpr uint64_t kRecipeSeed = 0x5EED0F0B4E3A11ull;
constexpr uint64_t kRenameSeed = 0xA17E4EDB4A3E1ull;
constexpr uint64_t kPlanSeed = 0x9A1A5EEDull;

const char* const kAdjectives[] = {
    "Old",    "Golden", "Dark",    "Hoppy",  "Smoky",  "Crisp",  "Rusty",    "Velvet",
    "Summer", "Winter", "Autumn",  "Spring", "Lazy",   "Wild",   "Honey",    "Midnight",
    "Copper", "Amber",  "Ruby",    "Black",  "Bitter", "Mellow", "Double",   "Imperial",
    "Little", "Big",    "Harvest", "Foggy",  "Cloudy", "Royal",  "Brewer's", "Grandpa's"};
const char* const kNouns[] = {"Dog",        "Barrel", "Mill",    "Creek",  "Harbor",   "Fox",
                              "Oak",        "Anchor", "Lantern", "Kettle", "Bridge",   "Hollow",
                              "Meadow",     "Raven",  "Badger",  "Cellar", "Forge",    "Orchard",
                              "Summit",     "Valley", "Tavern",  "Garden", "Porch",    "Canyon",
                              "Lighthouse", "Monk",   "Goat",    "Owl",    "Windmill", "Hearth"};
const char* const kBeers[] = {"Pale Ale",    "Porter",     "Stout",  "Bitter",     "Brown Ale",
                              "Lager",       "Pilsner",    "Bock",   "Wheat",      "Barleywine",
                              "Mild",        "Scotch Ale", "Saison", "Cream Ale",  "Altbier",
                              "Kolsch",      "IPA",        "Dunkel", "Doppelbock", "Red Ale",
                              "Oktoberfest", "Rauchbier",  "Wit",    "Tripel",     "Dubbel"};
const char* const kExtras[] = {"Special",    "Reserve", "Extra",     "Light",        "Strong",
                               "Export",     "Classic", "Revisited", "with Honey",   "with Oats",
                               "Second Try", "for Dad", "Christmas", "Summer Batch", "Club Recipe"};
// An entry must fit the 25 characters that a selection list line gives the category; the longest
// here, Belgian Strong Ale, has 18.
const char* const kCategories[] = {"Barley Wine",
                                   "Belgian Strong Ale",
                                   "Belgian Ale",
                                   "Brown Ale",
                                   "English Pale Ale",
                                   "American Pale Ale",
                                   "India Pale Ale",
                                   "English Bitter",
                                   "Scottish Ale",
                                   "Porter",
                                   "Stout",
                                   "Imperial Stout",
                                   "Bock",
                                   "Doppelbock",
                                   "Munich Dunkel",
                                   "Schwarzbier",
                                   "Munich Helles",
                                   "Dortmund Export",
                                   "Classic Pilsener",
                                   "American Lager",
                                   "Vienna",
                                   "Maerzen",
                                   "Oktoberfest",
                                   "Altbier",
                                   "Koelsch",
                                   "Weizen",
                                   "Berliner Weisse",
                                   "Fruit Beer",
                                   "Herb Beer",
                                   "Smoked Beer",
                                   "California Common",
                                   "Cream Ale"};
const char* const kMethods[] = {"All grain", "Extract", "Partial mash", "Extract+grain"};
const char* const kMalts[] = {
    "Light malt extract", "Amber malt extract", "Dark malt extract", "Pale malt (2-row)",
    "Crystal 40L",        "Crystal 120L",       "Munich malt",       "Vienna malt",
    "Chocolate malt",     "Black patent malt",  "Roasted barley",    "Wheat malt",
    "Flaked oats",        "Dextrin malt",       "Corn sugar",        "Honey"};
// Hallertau is the one table entry that holds the scan word, so a recipe matches only when a hop
// line drew it. Without it the word searches would find nothing.
const char* const kHops[] = {
    "Cascade",  "Hallertau",       "Saaz",       "Fuggles",         "East Kent Goldings",
    "Tettnang", "Northern Brewer", "Willamette", "Chinook",         "Centennial",
    "Perle",    "Cluster",         "Bullion",    "Styrian Goldings"};
const char* const kYeasts[] = {
    "Wyeast 1056 American Ale",  "Wyeast 1028 London Ale", "Wyeast 2124 Bohemian Lager",
    "Wyeast 3068 Weihenstephan", "dry ale yeast",          "Edme dry yeast",
    "lager yeast from the club", "Wyeast 1084 Irish Ale"};
// Entries must begin with a lower-case ASCII letter, because NoteLine capitalises the first one by
// arithmetic.
const char* const kNoteWords[] = {
    "boil",   "wort",   "cool", "rack",   "bottle",   "prime",    "sparge",  "mash",   "steep",
    "grains", "stir",   "well", "the",    "and",      "until",    "clear",   "after",  "days",
    "weeks",  "at",     "room", "cellar", "keep",     "cold",     "gently",  "then",   "add",
    "a",      "little", "more", "carboy", "airlock",  "bubbling", "stopped", "taste",  "good",
    "hops",   "aroma",  "head", "color",  "slightly", "sweet",    "dry",     "finish", "with"};

// The format must use its arguments in this order: the double, the string, then the int. A format
// that stops after the string is fine, since surplus arguments are ignored. Longer output is cut
// at 127 characters.
std::string Format(const char* fmt, double a, const char* b, int c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  return buf;
}

std::string MakeName(Rng& rng) {
  // The length aimed at, not a promise: a short start may pass it (see the loop below).
  const size_t target = static_cast<size_t>(rng.Between(10, 50));
  std::string name = rng.Pick(kAdjectives);
  name += ' ';
  name += rng.Pick(kNouns);
  // The beer itself, then extras while they fit the length aimed at.
  std::vector<std::string> more = {rng.Pick(kBeers)};
  if (rng.Chance(50)) more.push_back("#" + std::to_string(rng.Between(1, 999)));
  // All four extras are drawn even if few fit, so the number of draws does not depend on where the
  // loop below stops.
  for (int i = 0; i < 4; ++i) more.push_back(rng.Pick(kExtras));
  for (const std::string& w : more) {
    // The first word that would pass the target ends the name, but not before it has 10
    // characters. With target 10, "Old Dog" (7) still takes " Porter" and ends at 14. Even the
    // shortest parts, as in "Old Fox IPA", give 11, so the lower limit holds.
    if (name.size() + 1 + w.size() > target && name.size() >= 10) break;
    name += ' ';
    name += w;
  }
  // The present word tables never reach this cut; it keeps the 50-character limit if longer words
  // are added. A cut can end on a blank, hence the trimming after it.
  if (name.size() > 50) name.resize(50);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

std::string NoteLine(Rng& rng) {
  const size_t target = static_cast<size_t>(rng.Between(20, 70));
  std::string line = rng.Pick(kNoteWords);
  // Turns "boil" into "Boil"; this works because the word tables hold plain ASCII.
  line[0] = static_cast<char>(line[0] - 'a' + 'A');
  while (line.size() < target) {
    const std::string w = rng.Pick(kNoteWords);
    if (line.size() + 1 + w.size() > 70) break;
    line += ' ';
    line += w;
  }
  line += '.';
  return line;
}

void MakeLines(Rng& rng, std::vector<std::string>* lines) {
  // The count includes the heading, so a text has 4 to 59 lines after it. The loop compares with
  // the size of the vector, which must therefore come in empty.
  const int count = rng.Between(5, 60);
  lines->reserve(static_cast<size_t>(count));
  lines->push_back("Ingredients:");
  while (static_cast<int>(lines->size()) < count) {
    // Ten equal chances: two for malt, two for hops, one each for yeast and mash, and the
    // remaining four (6 to 9) for a free note.
    switch (rng.Between(0, 9)) {
      case 0:
      case 1:
        // Drawing tenths as whole numbers gives 0.2 to 13.0 lb, which one decimal prints without
        // loss.
        lines->push_back(Format("  %.1f lb %s", rng.Between(2, 130) / 10.0, rng.Pick(kMalts)));
        break;
      case 2:
      case 3:
        lines->push_back(Format("  %.1f oz %s hops (%d min)", rng.Between(2, 30) / 10.0,
                                rng.Pick(kHops), rng.Between(0, 12) * 5));
        break;
      case 4:
        lines->push_back(std::string("  1 pkg ") + rng.Pick(kYeasts));
        break;
      case 5:
        // Format passes its string before its int, so the fixed word "about" fills the %s and the
        // minutes (30 to 120) reach the %d.
        lines->push_back(Format("Mash at %.0f F for %s %d minutes.", rng.Between(148, 158), "about",
                                rng.Between(3, 12) * 10));
        break;
      default:
        lines->push_back(NoteLine(rng));
        break;
    }
  }
}

// Changes ASCII letters only and ignores the locale, the same folding that LIKE uses by default.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string RecipeData::Text() const {
  // A recipe without lines, such as the placeholder, gives an empty text.
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

RecipeData MakeRecipe(int32_t id) {
  RecipeData r;
  r.id = id;
  // Returns before anything is drawn, so the placeholder keeps the default values of the other
  // fields.
  if (id == 0) return r;
  // Multiplying by an odd constant modulo 2^64 maps different IDs to different values, so no two
  // recipes share a seed.
  Rng rng(kRecipeSeed ^ (static_cast<uint64_t>(id) * 0x100000001B3ull));
  // The fields below draw from one generator in turn. A draw added or moved here changes the
  // fields that come after it.
  r.type = rng.Chance(70) ? "T" : "F";
  r.name = MakeName(rng);
  r.category = rng.Pick(kCategories);
  r.volume = rng.Between(25, 150) / 10.0;
  r.unit = "gallons";
  r.age_weeks = rng.Between(1, 16);
  r.method = rng.Pick(kMethods);
  // Gives 1.030 to 1.110, while the final gravity below is 1.005 to 1.025, so fg is lower than sg
  // in every recipe.
  r.sg = 1.0 + rng.Between(30, 110) / 1000.0;
  r.fg = 1.0 + rng.Between(5, 25) / 1000.0;
  r.efficiency = rng.Between(60, 85);
  // Made last, so a change to how lines are drawn leaves the other fields of a recipe as they
  // were.
  MakeLines(rng, &r.lines);
  return r;
}

std::string RenamedName(int32_t id) {
  // The same mixing of the ID as in MakeRecipe under another seed, so the new name needs no look
  // at the old one.
  Rng rng(kRenameSeed ^ (static_cast<uint64_t>(id) * 0x100000001B3ull));
  return MakeName(rng);
}

// The word must already be in upper case, since only the text is folded. Lines are searched one at
// a time, so a word split over two lines does not count.
bool TextHoldsWord(const RecipeData& recipe, const std::string& upper_word) {
  for (const std::string& line : recipe.lines) {
    std::string upper(line);
    for (char& c : upper) c = Upper(c);
    if (upper.find(upper_word) != std::string::npos) return true;
  }
  return false;
}

Plan MakePlan(int32_t size) {
  Plan plan;
  plan.size = size;
  // The size is part of the seed, so plans for different sizes are shuffled differently, while one
  // size gives the same plan in every run.
  Rng rng(kPlanSeed ^ static_cast<uint64_t>(size));
  // Sizes 0 and 1 leave no recipes; without the max a size of 0 would turn -1 into a huge vector
  // length.
  std::vector<int32_t> ids(static_cast<size_t>(std::max(size - 1, 0)));
  // Counts from 1, which keeps the placeholder out of all four lists.
  std::iota(ids.begin(), ids.end(), 1);
  auto shuffle = [&rng](std::vector<int32_t>& v) {
    // A Fisher-Yates shuffle from the back: each place swaps with one at or before it. It is
    // written out because the standard does not fix the order std::shuffle gives.
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[rng.Next() % i]);
  };
  const size_t finds = std::min<size_t>(ids.size(), 10000);
  // Each shuffle starts from the order the one before left, so the lists below depend on the order
  // of these steps.
  shuffle(ids);
  plan.find_ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(finds));
  shuffle(ids);
  for (size_t i = 0; i < finds; ++i) {
    // Makes the whole recipe again for its name. The prefix is 5 to 15 characters or the full name
    // if that is shorter; it may fit several names, so a search by it need not land on this ID.
    const std::string name = MakeRecipe(ids[i]).name;
    const size_t length = std::min<size_t>(name.size(), static_cast<size_t>(rng.Between(5, 15)));
    plan.find_prefixes.push_back(name.substr(0, length));
  }
  // Rounds down: 100000 records hold 99999 recipes, which gives 9999. With fewer than 10 recipes
  // both lists stay empty.
  const size_t tenth = ids.size() / 10;
  shuffle(ids);
  plan.replace_ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(tenth));
  // Shuffled again, so an ID may be both in this list and in replace_ids.
  shuffle(ids);
  plan.delete_ids.assign(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(tenth));
  return plan;
}

}  // namespace diduv::bench
