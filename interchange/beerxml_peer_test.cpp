// The export as Brewtarget (Debian's brewtarget package, 3.0.6) takes it. Recipes of Brewtarget's
// own samples and of a file in other programs' shapes are imported here and exported again; then
// Brewtarget imports the original file and our export, each into a fresh user directory of its
// own (`brewtarget --user-dir DIR --from-xml FILE`, no window), and the test reads its SQLite
// tables: every recipe arrives, with its fermentables (amount, mashed), hops (amount, time, use,
// form, type, acids, oils, origin), yeasts, mash steps, boil size and time, its brewers, date,
// fermentation and carbonation, and the OG Brewtarget works out for our export is
// within 0.003 of the one it works out for the original; our export names its bitterness method
// (IBU_METHOD) and Brewtarget takes it as well. Brewtarget not installed is a failure:
// scripts/deps.sh installs it for the tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "brewing/formulation_memo.h"
#include "brewing/units.h"
#include "database/recipe_store.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "interchange/beerxml.h"
#include "interchange/beerxml_import.h"
#include "testing/database_fixture.h"
#include "testing/temp_files.h"

extern char** environ;

namespace diduv {
namespace {

// brewtarget on PATH, or "".
std::string BrewtargetProgram() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t from = 0;
  while (from <= dirs.size()) {
    const size_t colon = std::min(dirs.find(':', from), dirs.size());
    const std::filesystem::path candidate =
        std::filesystem::path(dirs.substr(from, colon - from)) / "brewtarget";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    from = colon + 1;
  }
  return "";
}

// Runs Brewtarget's import of file into the user directory dir, started with an argument list,
// its home and configuration in dir so nothing of the test reaches the real ones, its output in
// dir/brewtarget.log. The exit status, or -1 when it could not start.
int RunBrewtarget(const std::string& program, const std::string& dir, const std::string& file) {
  const std::string log = dir + "/brewtarget.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> env = {"HOME=" + dir,
                                  "XDG_CONFIG_HOME=" + dir + "/.config",
                                  "XDG_DATA_HOME=" + dir + "/.local/share",
                                  "XDG_RUNTIME_DIR=" + dir,
                                  "TMPDIR=" + dir,
                                  "QT_QPA_PLATFORM=offscreen",
                                  "LC_ALL=C.UTF-8"};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {program, "--user-dir", dir, "--from-xml", file};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The rows of a query, each row's columns as texts.
using Rows = std::vector<std::vector<std::string>>;

class Database {
 public:
  explicit Database(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Rows Query(const std::string& sql, const std::string& parameter = "") {
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    if (!parameter.empty())
      sqlite3_bind_text(statement, 1, parameter.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(statement); ++c) {
        const unsigned char* text = sqlite3_column_text(statement, c);
        row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// name without the " (1)", " (2)", ... Brewtarget adds to a name it has already.
std::string WithoutCopyNumber(std::string name) {
  const size_t open = name.rfind(" (");
  if (open != std::string::npos && name.back() == ')' &&
      name.find_first_not_of("0123456789", open + 2) == name.size() - 1 && name.size() > open + 3) {
    name.resize(open);
  }
  return name;
}

// One recipe as Brewtarget keeps it.
struct PeerRecipe {
  std::string name;
  double og = 0;
  double boil_size = 0;
  double boil_time = 0;
  Rows fermentables;  // name, amount (kg), is_mashed; sorted
  Rows hops;          // name, amount (kg), time, use, form; sorted
  Rows yeasts;        // name; sorted
  Rows mash_steps;    // name, temperature, time; in step order
  // The brewers, the date, the fermentation and the carbonation: one row.
  Rows cellar;
};

// The last count recipes of Brewtarget's tables (those it imported last, after its own samples),
// by name without the copy number Brewtarget adds to a name it has already. Its 3.0.6 import leaves
// the recipe's mash unlinked; it makes one mash per recipe, in the recipes' order, so the k-th
// recipe imported has the k-th mash made.
std::map<std::string, PeerRecipe> ImportedRecipes(const std::string& path, size_t count) {
  Database db(path);
  const std::string n = std::to_string(count);
  const Rows recipes = db.Query(
      "SELECT id, name, og, boil_size, boil_time FROM (SELECT * FROM recipe ORDER BY id DESC "
      "LIMIT " +
      n + ") ORDER BY id");
  const Rows mashes =
      db.Query("SELECT id FROM (SELECT id FROM mash ORDER BY id DESC LIMIT " + n + ") ORDER BY id");
  EXPECT_EQ(recipes.size(), count);
  EXPECT_EQ(mashes.size(), count);
  std::map<std::string, PeerRecipe> out;
  for (size_t k = 0; k < recipes.size(); ++k) {
    const std::string& id = recipes[k][0];
    PeerRecipe r;
    r.name = recipes[k][1];
    if (r.name.size() > 4 && r.name.substr(r.name.size() - 4) == " (1)")
      r.name.resize(r.name.size() - 4);
    r.og = std::stod(recipes[k][2]);
    r.boil_size = std::stod(recipes[k][3]);
    r.boil_time = std::stod(recipes[k][4]);
    r.fermentables = db.Query(
        "SELECT f.name, printf('%.3f', f.amount), lower(CAST(f.is_mashed AS TEXT)) IN ('1', "
        "'true') "
        "FROM fermentable f JOIN "
        "fermentable_in_recipe j ON j.fermentable_id = f.id WHERE j.recipe_id = ?1 ORDER BY 1, 2",
        id);
    r.hops = db.Query(
        "SELECT h.name, printf('%.5f', h.amount), printf('%.2f', h.time), h.use, h.form, h.htype, "
        "h.beta, h.hsi, h.origin, h.humulene, h.caryophyllene, h.cohumulone, h.myrcene FROM hop h "
        "JOIN hop_in_recipe j ON j.hop_id = h.id WHERE j.recipe_id = ?1 ORDER BY 1, 3, 4, 2",
        id);
    r.cellar = db.Query(
        "SELECT brewer, assistant_brewer, date, fermentation_stages, primary_age, "
        "printf('%.2f', primary_temp), secondary_age, printf('%.2f', secondary_temp), "
        "tertiary_age, printf('%.2f', tertiary_temp), printf('%.2f', age_temp), carb_volume, "
        "forced_carb, priming_sugar_name, printf('%.2f', carbonationTemp_c), "
        "priming_sugar_equiv, keg_priming_factor FROM recipe WHERE id = ?1",
        id);
    r.yeasts = db.Query(
        "SELECT y.name FROM yeast y JOIN yeast_in_recipe j ON j.yeast_id = y.id WHERE "
        "j.recipe_id = ?1 ORDER BY 1",
        id);
    // Brewtarget numbers an ingredient whose name its inventory holds with other figures (ones
    // that no recipe file of ours keeps, such as its notes): the name is the name without them.
    for (Rows* rows : {&r.fermentables, &r.hops}) {
      for (auto& row : *rows) row[0] = WithoutCopyNumber(row[0]);
      std::sort(rows->begin(), rows->end());
    }
    if (k < mashes.size()) {
      r.mash_steps = db.Query(
          "SELECT name, printf('%.2f', step_temp), printf('%.2f', step_time) FROM mashstep WHERE "
          "mash_id = ?1 AND deleted = 0 ORDER BY step_number, id",
          mashes[k][0]);
    }
    out[r.name] = std::move(r);
  }
  return out;
}

std::string Describe(const Rows& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (const std::string& column : row) text += column + "|";
    text += "\n";
  }
  return text;
}

// The malt list as the formulator reads it.
MaltLookup TableMaltLookup() {
  return [](const std::string& key) -> std::optional<MaltInfo> {
    const std::optional<MaltEntry> malt = FindMalt(key);
    if (!malt) return std::nullopt;
    return MaltInfo{malt->gravity, malt->lovibond, malt->mash};
  };
}

class BeerXmlPeerTest : public testing::DatabaseTest {
 protected:
  BeerXmlPeerTest() {
    CopySeedFiles();
    Open();
  }
};

TEST_F(BeerXmlPeerTest, BrewtargetTakesOurExportWholeWithTheQuantitiesOfTheOriginal) {
  const std::string brewtarget = BrewtargetProgram();
  ASSERT_FALSE(brewtarget.empty())
      << "Brewtarget is not installed (no brewtarget on PATH): this test needs the peer; "
         "scripts/deps.sh test installs Debian's brewtarget package.";

  // One original file of the recipes of both fixtures (both are plain ASCII).
  std::string original = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RECIPES>\n";
  for (const char* fixture : {"brewtarget-samples.xml", "handmade-shapes.xml"}) {
    const std::string bytes =
        testing::ReadBytes(std::string(DIDUV_TESTDATA) + "/beerxml/" + fixture);
    const size_t from = bytes.find("<RECIPE>");
    const size_t to = bytes.rfind("</RECIPES>");
    ASSERT_NE(from, std::string::npos);
    original += bytes.substr(from, to - from);
  }
  original += "</RECIPES>\n";
  const std::string original_file = File("original.xml");
  testing::WriteBytes(original_file, original);
  const size_t count = ReadBeerXml(original).recipes.size();
  ASSERT_EQ(count, 10u);

  const BeerXmlImportReport report = ImportBeerXml(original);
  ASSERT_EQ(report.imported.size(), count)
      << (report.skipped.empty() ? "" : report.skipped[0].reason);
  // And a barley wine designed here, with grains of the malt list and a sugar: Brewtarget must
  // mash its grains and find the gravity the formulator found.
  RecipeData own;
  own.type = "F";
  own.name = "Own Barley Wine";
  own.category = "Barleywine";
  own.volume = 5;
  own.unit = "gallons";
  own.method = "All Grain";
  own.efficiency = 75;
  own.age_weeks = 8;
  FormulationMemo memo{
      {FormulatedMaltLine(18, "lb.", "Pale 2-Row"), FormulatedMaltLine(1, "lb.", "Victory Malt"),
       FormulatedMaltLine(12, "oz.", "Corn Sugar (Dextrose)")},
      {FormulatedHopLine(2, "oz.", "Chinook", 13, 60),
       FormulatedHopLine(1, "oz.", "Cascade", 5.5, 45)},
      std::nullopt};
  own.lines = FormulationMemoLines(memo);
  own.sg = FormulatedFigures(own, memo, TableMaltLookup(), IbuPreferences{}, FigureMethods{}).og;
  own.fg = EstimatedFinalGravity(own.sg);
  ASSERT_EQ(StoreRecipe(&own).status, StoreOutcome::Status::kStored);
  // The export by Tinseth and Morey, so that Brewtarget reads IBU_METHOD too (the program's own
  // utilization table writes none).
  CurrentSession().figure_methods = {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kEbc};
  const std::string ours_file = File("ours.xml");
  ASSERT_TRUE(ExportBeerXml(ours_file).ok);
  EXPECT_NE(testing::ReadBytes(ours_file).find("<IBU_METHOD>Tinseth</IBU_METHOD>"),
            std::string::npos);

  const std::string original_dir = File("bt-original");
  const std::string ours_dir = File("bt-ours");
  std::filesystem::create_directory(original_dir);
  std::filesystem::create_directory(ours_dir);
  ASSERT_EQ(RunBrewtarget(brewtarget, original_dir, original_file), 0)
      << testing::ReadBytes(original_dir + "/brewtarget.log").substr(0, 2000);
  ASSERT_EQ(RunBrewtarget(brewtarget, ours_dir, ours_file), 0)
      << "Brewtarget refused our export:\n"
      << [&] {
           const std::string log = testing::ReadBytes(ours_dir + "/brewtarget.log");
           const size_t error = log.find("ERROR");
           return log.substr(error == std::string::npos ? 0 : error, 2000);
         }();

  const std::map<std::string, PeerRecipe> want =
      ImportedRecipes(original_dir + "/database.sqlite", count);
  const std::map<std::string, PeerRecipe> got =
      ImportedRecipes(ours_dir + "/database.sqlite", count + 1);
  const auto designed = got.find("Own Barley Wine");
  ASSERT_NE(designed, got.end());
  EXPECT_NEAR(designed->second.og, own.sg, 0.003);
  EXPECT_EQ(Describe(designed->second.fermentables),
            "Corn Sugar (Dextrose)|0.340|0|\nPale 2-Row|8.165|1|\nVictory Malt|0.454|1|\n");
  EXPECT_EQ(designed->second.boil_time, 60);
  for (const BeerXmlImportReport::Imported& imported : report.imported) {
    // The name the file gives (UTF-8 of the table's code page 437; these are ASCII).
    SCOPED_TRACE(imported.file_name);
    // A name longer than the recipe table holds is found by its beginning: Brewtarget keeps it
    // whole, and so does our export.
    const auto named = [](const std::map<std::string, PeerRecipe>& recipes,
                          const std::string& name) {
      const auto exact = recipes.find(name);
      if (exact != recipes.end()) return exact;
      return std::find_if(recipes.begin(), recipes.end(),
                          [&name](const auto& entry) { return entry.first.rfind(name, 0) == 0; });
    };
    const auto a = named(want, imported.file_name);
    // A recipe renamed here goes back under its own name.
    const auto b = named(got, imported.file_name);
    if (a == want.end() || b == got.end()) {
      ADD_FAILURE() << "not in Brewtarget's tables (original: " << (a != want.end())
                    << ", ours: " << (b != got.end()) << ")";
      continue;
    }
    const PeerRecipe& in = a->second;
    const PeerRecipe& out = b->second;
    EXPECT_NEAR(out.og, in.og, 0.003);
    EXPECT_NEAR(out.boil_size, in.boil_size, 0.001);
    EXPECT_DOUBLE_EQ(out.boil_time, in.boil_time);
    ASSERT_EQ(out.fermentables.size(), in.fermentables.size()) << Describe(out.fermentables);
    for (size_t i = 0; i < in.fermentables.size(); ++i) {
      SCOPED_TRACE(in.fermentables[i][0]);
      EXPECT_EQ(out.fermentables[i][0], in.fermentables[i][0]);
      // Two decimals of the line's unit: within 5 g.
      EXPECT_NEAR(std::stod(out.fermentables[i][1]), std::stod(in.fermentables[i][1]), 0.0051);
      EXPECT_EQ(out.fermentables[i][2], in.fermentables[i][2]);  // mashed
    }
    EXPECT_EQ(Describe(out.hops), Describe(in.hops));
    EXPECT_EQ(Describe(out.yeasts), Describe(in.yeasts));
    EXPECT_EQ(Describe(out.mash_steps), Describe(in.mash_steps));
    EXPECT_EQ(Describe(out.cellar), Describe(in.cellar));
  }
}

}  // namespace
}  // namespace diduv
