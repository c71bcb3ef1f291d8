// A ZXF import that meets a full disk or a power cut. The import commits its recipes a batch at a
// time and counts a recipe as imported only once it is committed; a write that fails puts the
// recipe table back as last committed. So, whatever the disk holds and wherever the power goes:
// every recipe the import reported is in the table with its text, the table holds nothing else of
// the file (no record past its header's count, no memo text nobody refers to, no index key of a
// recipe not stored), and the lists and the settings take only the recipes stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_lookup.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_test_util.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"
#include "testing/table_files.h"

namespace diduv {
namespace {

constexpr char kDir[] = "/data/";
constexpr char kZxf[] = "/data/IN.ZXF";
// More than one batch of the import, with a recipe already stored among them.
constexpr int kRecipes = 2600;

using Files = std::map<std::string, std::string>;

class ImportFaultTest : public ::testing::Test {
 protected:
  ImportFaultTest() {
    testing::ResetProgramState();
    before_ = SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r.message); });
    // A database in use: one recipe of the file is stored already (the import skips it).
    MemoryFileSystem fs;
    Start(&fs);
    RecipeData stored;
    stored.name = "Recipe " + std::to_string(kSkipped);
    stored.category = "Cat " + std::to_string(kSkipped);
    EXPECT_EQ(StoreRecipe(&stored).status, StoreOutcome::Status::kStored);
    CloseAllAreas();
    start_ = fs.FilesIn(kDir);
    start_[kZxf] = ManyRecipes(kRecipes);
  }
  ~ImportFaultTest() override {
    testing::ResetProgramState();
    SetErrorReporter(before_);
  }

  // The program started on fs as at start, the lists empty.
  void Start(FileSystem* fs) {
    testing::ResetProgramState();
    SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r.message); });
    InitEngine(fs);
    SetDataDirectory(kDir);
    SetCentury(true);
    reports_.clear();
    const OpenResult opened = OpenDatabase();
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_TRUE(reports_.empty()) << reports_.front();
  }

  // Every recipe stored with its text, in ID order, by name.
  std::map<std::string, std::vector<std::string>> Stored() {
    std::map<std::string, std::vector<std::string>> all;
    Select(kRecipeArea);
    SET_ORDER_TO(kRecipeIdIndex.order);
    std::vector<int32_t> ids;
    for (GoTop(); !dEOF() && ErrorCode() == 0; SKIP(1)) {
      if (Recipe().ID_RCP > 0) ids.push_back(Recipe().ID_RCP);
    }
    for (int32_t id : ids) {
      RecipeData r;
      EXPECT_TRUE(LoadRecipe(id, &r)) << id;
      all[r.name] = r.lines;
    }
    return all;
  }

  // The recipes of the file stored: a run from the first on (the one stored before the import
  // aside), each with its whole text. Returns how many.
  int ImportedPrefix(const std::map<std::string, std::vector<std::string>>& stored) {
    int found = 0;
    bool gap = false;
    for (int i = 1; i <= kRecipes; ++i) {
      if (i == kSkipped) continue;
      auto it = stored.find("Recipe " + std::to_string(i));
      if (it == stored.end()) {
        gap = true;
        continue;
      }
      EXPECT_FALSE(gap) << "Recipe " << i << " is stored after one that is not";
      EXPECT_EQ(it->second, ManyRecipesText(i)) << i;
      ++found;
    }
    EXPECT_EQ(static_cast<int>(stored.size()), found + 1) << "something else was stored";
    return found;
  }

  static constexpr int kSkipped = 7;
  Files start_;
  std::vector<std::string> reports_;
  ErrorReporter before_;
};

struct Heard {
  std::vector<std::string> imported;
  int skipped = 0;
};

ImportResult Import(Heard* heard) {
  return ZxfImport(kZxf, [heard](const ExchangeStep& step) {
    if (step.kind == ExchangeStep::Kind::kImported) {
      heard->imported.push_back(step.name);
    } else {
      ++heard->skipped;
    }
    return true;
  });
}

// For every size of free space from none to enough: the import stores a first run of the file's
// recipes, reports exactly those, names the first recipe it could not store with the reason, and
// leaves neither the tables nor the lists with anything of the others.
TEST_F(ImportFaultTest, AFullDiskStoresWhatItReportsAndKeepsNothingOfTheRest) {
  int runs = 0;
  for (uint64_t space = 0;; space += 96 * 1024, ++runs) {
    SCOPED_TRACE("free space " + std::to_string(space));
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start_) fs.memory()->SetContents(path, bytes);
    Start(&fs);
    fs.SetDiskSpace(space);
    Heard heard;
    const ImportResult result = Import(&heard);

    // What it says is what the table holds, in the session and on disk.
    const std::map<std::string, std::vector<std::string>> stored = Stored();
    EXPECT_EQ(ImportedPrefix(stored), result.imported);
    EXPECT_EQ(static_cast<int>(heard.imported.size()), result.imported);
    for (const std::string& name : heard.imported) EXPECT_TRUE(stored.count(name)) << name;
    EXPECT_EQ(CategoryList().size(), static_cast<size_t>(result.imported));
    EXPECT_EQ(MethodList().size(), static_cast<size_t>(result.imported));
    for (const std::string& name : heard.imported) {
      const std::string n = name.substr(name.find(' ') + 1);
      EXPECT_TRUE(CategoryList().Contains("Cat " + n) && MethodList().Contains("M " + n)) << n;
    }
    if (result.status == ImportResult::Status::kDone) {
      EXPECT_EQ(result.imported, kRecipes - 1);
      EXPECT_EQ(result.skipped, 1);
      break;
    }
    ASSERT_EQ(result.status, ImportResult::Status::kFailed) << result.message;
    EXPECT_TRUE(reports_.empty()) << "the import tells its failure itself: " << reports_.front();
    const std::string first_lost =
        "Recipe " + std::to_string(result.imported + 1 + (result.imported + 1 >= kSkipped ? 1 : 0));
    // The reason is the engine's for the write that failed: a full disk, always named.
    const std::string told = "The recipe " + first_lost + " could not be stored: Disk ";
    EXPECT_EQ(result.message.substr(0, told.size()), told) << result.message;
    EXPECT_TRUE(result.message.ends_with(". The recipes after it were not imported."))
        << result.message;
    // No index keeps a recipe that is not stored, no memo block is kept for one.
    EXPECT_FALSE(RecipeNameKeyStored(first_lost));
    Select(kRecipeArea);
    EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay());

    // The end path and the next start find the same, without rebuilding an index.
    fs.ClearFaults();
    CloseAllAreas();
    const std::string id_index = fs.memory()->Contents("/data/RCPID.IND");
    const std::string name_index = fs.memory()->Contents("/data/RCPNAM.IND");
    Start(&fs);
    EXPECT_EQ(Stored(), stored);
    EXPECT_TRUE(fs.memory()->Contents("/data/RCPID.IND") == id_index) << "RCPID rebuilt";
    EXPECT_TRUE(fs.memory()->Contents("/data/RCPNAM.IND") == name_index) << "RCPNAM rebuilt";
    Select(kRecipeArea);
    EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay());
    if (HasFailure()) break;
  }
  EXPECT_GT(runs, 3);
  std::printf("[ full disk ] import of %d recipes: %d sizes of free space, each told the truth\n",
              kRecipes, runs);
}

// The power cut at every write of an import, and right after it returns: the next start finds
// every recipe the import had reported (with its text) and of the others at most those of the
// batch at hand, and no byte past what the headers say.
TEST_F(ImportFaultTest, APowerCutAnywhereLosesNoRecipeTheImportReported) {
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("cut at write " + std::to_string(n));
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start_) fs.memory()->SetContents(path, bytes);
    Start(&fs);
    fs.CutPower(n, n % 2 == 0 ? 7 : 0);
    Heard heard;
    const ImportResult result = Import(&heard);
    const bool fired = fs.fault_fired();
    fs.DropUnsyncedData();  // the power is gone (after the import returned, when it never came)
    Start(&fs);
    const std::map<std::string, std::vector<std::string>> stored = Stored();
    const int found = ImportedPrefix(stored);
    for (const std::string& name : heard.imported) EXPECT_TRUE(stored.count(name)) << name;
    EXPECT_GE(found, static_cast<int>(heard.imported.size()));
    Select(kRecipeArea);
    EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay());
    if (!fired) {
      EXPECT_EQ(result.status, ImportResult::Status::kDone);
      EXPECT_EQ(found, kRecipes - 1);
      break;
    }
    if (HasFailure()) break;
  }
  std::printf("[ power cut ] import of %d recipes: %d cut points, none lost a reported recipe\n",
              kRecipes, n - 1);
}

}  // namespace
}  // namespace diduv
