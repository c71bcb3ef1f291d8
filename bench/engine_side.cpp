// The workloads done by our table engine, the way the program does them: the recipe table in work
// area 1 bound to the program's RecipeRecord buffer, RCPID (order 1, opened "RCPID NOCACHE") and
// RCPNAM (order 2) kept current by the database layer's key makers, recipe texts written and read
// through memo streams, and BuildRecipeList from the database layer. Bulk work runs with
// CommitOnWrite and IndexCommit off and ends with a commit and the closing of the table (which
// writes and syncs the index headers and the memo file); the durable appends run with both on.
#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/side.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv::bench {

namespace {

constexpr int32_t kBatch = 2048;  // recipes made up at a time, outside the timed part

// The first failure the engine reported since the last TakeError.
std::string& FirstError() {
  static std::string error;
  return error;
}

std::string TakeError() {
  std::string e;
  e.swap(FirstError());
  return e;
}

// Starts the engine afresh, its reports recorded instead of ending the program.
void StartEngine() {
  InitEngine();
  SetErrorReporter([](const ErrorReport& report) {
    if (FirstError().empty()) FirstError() = report.message;
  });
  FirstError().clear();
}

KeyMaker IdKeyMaker(int width) {
  if (width == 5) return RecipeIdKey;
  return [width] { return StrInt(Recipe().ID_RCP, width); };
}

std::string IdKey(int32_t id, int width) { return StrInt(id, width); }

// Opens the recipe table of dir in work area 1, with both indexes when asked.
std::string OpenTable(const std::string& dir, int id_width, bool indexes) {
  Select(kRecipeArea);
  USE(dir + std::string(kRecipeTable), &Recipe(), kRecipeRecordSize);
  SetDeleted(true);
  if (indexes) {
    SET_INDEX_TO(dir + std::string(kRecipeIdIndex.opened_as), IdKeyMaker(id_width),
                 kRecipeIdIndex.order);
    SET_INDEX_TO(dir + std::string(kRecipeNameIndex.opened_as), RecipeNameKey,
                 kRecipeNameIndex.order);
  }
  return TakeError();
}

std::string CloseTable() {
  Select(kRecipeArea);
  USE("");
  return TakeError();
}

// A new recipe table in dir with both indexes and the placeholder record, closed again.
std::string CreateTable(const std::string& dir, int id_width) {
  SetDataDirectory(dir);
  if (id_width == 5) {
    CreateRecipeTable();
  } else {
    std::vector<FieldDefinition> fields = RecipeFields();
    fields[0].length = static_cast<uint8_t>(id_width);
    CreateDbf(dir + std::string(kRecipeTable), fields);
  }
  std::string error = OpenTable(dir, id_width, false);
  if (!error.empty()) return error;
  Index_On(IdKeyMaker(id_width), dir + std::string(kRecipeIdIndex.built_as));
  Index_On(RecipeNameKey, dir + std::string(kRecipeNameIndex.built_as));
  error = TakeError();
  if (!error.empty()) return error;
  error = OpenTable(dir, id_width, true);
  if (!error.empty()) return error;
  AddPlaceholderRecord(kRecipeArea);
  error = TakeError();
  if (!error.empty()) return error;
  return CloseTable();
}

// What saving a new recipe does once its ID is chosen (the program's own AppendRecipeRecord):
// the buffer cleared and filled, the text written through a memo stream, the record appended.
// The benchmark numbers the recipes itself, with IDs wider than the program's five digits at a
// million records.
void AppendRecipe(const RecipeData& r) {
  if (!AppendRecipeRecord(r.id, r, r.lines) && FirstError().empty()) {
    FirstError() = "recipe not appended: " + ErrorText();
  }
}

// Appends the recipes first .. last - 1 to the open table; returns the seconds spent appending
// (making the recipes up is not counted).
double AppendRange(int32_t first, int32_t last, std::string* error) {
  double timed = 0;
  std::vector<RecipeData> batch;
  for (int32_t start = first; start < last; start += kBatch) {
    batch.clear();
    for (int32_t id = start; id < std::min(last, start + kBatch); ++id) {
      batch.push_back(MakeRecipe(id));
    }
    Stopwatch clock;
    for (const RecipeData& r : batch) AppendRecipe(r);
    timed += clock.Seconds();
    *error = TakeError();
    if (!error->empty()) break;
  }
  return timed;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

class EngineSide : public Side {
 public:
  const char* name() const override { return "ours"; }

  // The master is filled with no index open and then indexed with Index_On, as after a Pack or
  // a rebuild at start: quicker than appending with RCPID open, whose NOCACHE option syncs the
  // index file after every key, and it does not change what the workloads find.
  std::string BuildMaster(const Plan& plan, const std::string& dir,
                          const std::string& pre_dir) override {
    StartEngine();
    const int width = IdWidthFor(plan.size);
    std::string error = CreateTable(dir, width);
    if (error.empty()) error = OpenTable(dir, width, false);
    if (!error.empty()) return error;
    SetCommitOnWrite(false);
    SetIndexCommit(false);
    const int32_t split = pre_dir.empty() ? plan.size : plan.durable_first_id();
    AppendRange(1, split, &error);
    if (error.empty()) {
      ConvertOnlyFields(IndexKeyFields(kRecipeArea));
      Index_On(IdKeyMaker(width), dir + std::string(kRecipeIdIndex.built_as));
      Index_On(RecipeNameKey, dir + std::string(kRecipeNameIndex.built_as));
      ConvertAllFields();
      error = TakeError();
    }
    const std::string closing = CloseTable();
    if (error.empty()) error = closing;
    if (!error.empty() || pre_dir.empty()) return error;
    CopyDir(dir, pre_dir);
    error = OpenTable(dir, width, true);
    if (error.empty()) AppendRange(split, plan.size, &error);
    const std::string closed = CloseTable();
    return error.empty() ? closed : error;
  }

  TableFiles Files(const std::string& dir) override {
    TableFiles f;
    f.data = FileSize(dir + "ZYMSRCP.DBF");
    f.memo = FileSize(dir + "ZYMSRCP.DBT");
    f.index = FileSize(dir + "RCPID.IND") + FileSize(dir + "RCPNAM.IND");
    return f;
  }

  Outcome BulkAppend(const Plan& plan, const std::string& dir) override {
    Outcome out;
    StartEngine();
    const int width = IdWidthFor(plan.size);
    out.error = CreateTable(dir, width);
    if (out.error.empty()) out.error = OpenTable(dir, width, true);
    if (!out.error.empty()) return out;
    SetCommitOnWrite(false);
    SetIndexCommit(false);
    out.seconds = AppendRange(1, plan.size, &out.error);
    if (!out.error.empty()) return out;
    Stopwatch clock;
    out.check = RecCount();
    Commit();
    USE("");
    out.seconds += clock.Seconds();
    out.error = TakeError();
    return out;
  }

  Outcome DurableAppends(const Plan& plan, const std::string& pre_dir,
                         const std::string& dir) override {
    Outcome out;
    CopyDir(pre_dir, dir);
    StartEngine();
    out.error = OpenTable(dir, IdWidthFor(plan.size), true);
    if (!out.error.empty()) return out;
    SetCommitOnWrite(true);
    SetIndexCommit(true);
    std::vector<RecipeData> recipes;
    for (int32_t id = plan.durable_first_id(); id < plan.size; ++id) {
      recipes.push_back(MakeRecipe(id));
    }
    Stopwatch clock;
    for (const RecipeData& r : recipes) AppendRecipe(r);
    out.seconds = clock.Seconds();
    out.check = RecCount();
    out.error = TakeError();
    const std::string closing = CloseTable();
    if (out.error.empty()) out.error = closing;
    return out;
  }

  Outcome FindById(const Plan& plan, const std::string& master) override {
    Outcome out;
    StartEngine();
    const int width = IdWidthFor(plan.size);
    out.error = OpenTable(master, width, true);
    if (!out.error.empty()) return out;
    SET_ORDER_TO(kRecipeIdIndex.order);
    Stopwatch clock;
    ConvertOnlyFields({"ID_RCP"});  // the lookup reads the ID of the record found
    for (int32_t id : plan.find_ids) {
      FIND(IdKey(id, width));
      if (Found() && Recipe().ID_RCP == id) ++out.check;
    }
    ConvertAllFields();
    out.seconds = clock.Seconds();
    out.error = TakeError();
    CloseTable();
    return out;
  }

  Outcome FindByName(const Plan& plan, const std::string& master) override {
    Outcome out;
    StartEngine();
    out.error = OpenTable(master, IdWidthFor(plan.size), true);
    if (!out.error.empty()) return out;
    SET_ORDER_TO(kRecipeNameIndex.order);
    Stopwatch clock;
    ConvertOnlyFields({"NAM_RCP"});  // the lookup reads the name of the record found
    for (const std::string& prefix : plan.find_prefixes) {
      FIND(prefix);
      if (Found() && StartsWith(Recipe().NAM_RCP, prefix)) ++out.check;
    }
    ConvertAllFields();
    out.seconds = clock.Seconds();
    out.error = TakeError();
    CloseTable();
    return out;
  }

  Outcome WalkByName(const Plan& plan, const std::string& master) override {
    Outcome out;
    StartEngine();
    out.error = OpenTable(master, IdWidthFor(plan.size), true);
    if (!out.error.empty()) return out;
    SET_ORDER_TO(kRecipeNameIndex.order);
    std::string previous;
    bool in_order = true;
    Stopwatch clock;
    // The walk reads the name of each record, and only the name is converted.
    ConvertOnlyFields({"NAM_RCP"});
    GoTop();
    while (!dEOF() && FirstError().empty()) {
      std::string_view key = std::string_view(Recipe().NAM_RCP).substr(0, 25);
      if (key < previous) in_order = false;
      previous.assign(key);
      ++out.check;
      SKIP(1);
    }
    ConvertAllFields();
    out.seconds = clock.Seconds();
    out.error = TakeError();
    if (out.error.empty() && !in_order) out.error = "the walk left name order";
    CloseTable();
    return out;
  }

  Outcome MemoScan(const Plan& plan, const std::string& master) override {
    Outcome out;
    StartEngine();
    out.error = OpenTable(master, IdWidthFor(plan.size), true);
    if (!out.error.empty()) return out;
    SET_ORDER_TO(kRecipeIdIndex.order);
    const std::vector<std::string> words = {kScanWord};
    Stopwatch clock;
    // The recipe filter: each record's text searched for the upper-cased words, the navigation
    // converting only the memo field.
    ConvertOnlyFields({"TXT_RCP"});
    GoTop();
    while (!dEOF() && FirstError().empty()) {
      if (MemoHoldsAnyWord(Recipe().TXT_RCP, words)) ++out.check;
      SKIP(1);
    }
    ConvertAllFields();
    out.seconds = clock.Seconds();
    out.error = TakeError();
    CloseTable();
    return out;
  }

  Outcome BuildIndexes(const Plan& plan, const std::string& master,
                       const std::string& dir) override {
    Outcome out;
    StartEngine();
    const int width = IdWidthFor(plan.size);
    out.error = OpenTable(master, width, false);
    if (!out.error.empty()) return out;
    Stopwatch clock;
    // As the program rebuilds an index (OpenDatabase): only the keys' fields converted.
    ConvertOnlyFields(IndexKeyFields(kRecipeArea));
    Index_On(IdKeyMaker(width), dir + std::string(kRecipeIdIndex.built_as));
    Index_On(RecipeNameKey, dir + std::string(kRecipeNameIndex.built_as));
    ConvertAllFields();
    out.seconds = clock.Seconds();
    out.check = RecCount();
    out.error = TakeError();
    CloseTable();
    return out;
  }

  Outcome ReplaceNames(const Plan& plan, const std::string& master,
                       const std::string& dir) override {
    Outcome out;
    CopyDir(master, dir);
    StartEngine();
    const int width = IdWidthFor(plan.size);
    out.error = OpenTable(dir, width, true);
    if (!out.error.empty()) return out;
    SetCommitOnWrite(false);
    SetIndexCommit(false);
    std::vector<std::string> names;
    for (int32_t id : plan.replace_ids) names.push_back(RenamedName(id));
    Stopwatch clock;
    SET_ORDER_TO(kRecipeIdIndex.order);
    for (size_t i = 0; i < plan.replace_ids.size(); ++i) {
      FIND(IdKey(plan.replace_ids[i], width));
      if (!Found()) break;
      Recipe().NAM_RCP = names[i];
      Replace();
      ++out.check;
    }
    Commit();
    USE("");
    out.seconds = clock.Seconds();
    out.error = TakeError();
    return out;
  }

  Outcome PackDeleted(const Plan& plan, const std::string& master, const std::string& dir,
                      TableFiles* after) override {
    Outcome out;
    CopyDir(master, dir);
    StartEngine();
    const int width = IdWidthFor(plan.size);
    out.error = OpenTable(dir, width, true);
    if (!out.error.empty()) return out;
    SetCommitOnWrite(false);
    SetIndexCommit(false);
    SET_ORDER_TO(kRecipeIdIndex.order);
    for (int32_t id : plan.delete_ids) {
      FIND(IdKey(id, width));
      if (Found()) DeleteRec();
    }
    out.error = CloseTable();
    if (out.error.empty()) out.error = OpenTable(dir, width, true);
    if (!out.error.empty()) return out;
    Stopwatch clock;
    // As the program packs (PackDatabase): the indexes rebuilt from their keys' fields alone.
    ConvertOnlyFields(IndexKeyFields(kRecipeArea));
    Pack();
    ConvertAllFields();
    out.check = RecCount();
    USE("");
    out.seconds = clock.Seconds();
    out.error = TakeError();
    *after = Files(dir);
    return out;
  }

  Outcome RecipeList(const Plan& plan, const std::string& master, char order) override {
    Outcome out;
    StartEngine();
    out.error = OpenTable(master, IdWidthFor(plan.size), true);
    if (!out.error.empty()) return out;
    CreateLists();
    SetSortOrder(order);
    Stopwatch clock;
    BuildRecipeList();
    out.seconds = clock.Seconds();
    out.error = TakeError();
    ListHash hash;
    for (const std::string& line : diduv::RecipeList()) hash.Add(line);
    out.check = hash.value();
    DisposeLists();
    CloseTable();
    return out;
  }
};

}  // namespace

int IdWidthFor(int32_t size) { return size <= kMaxRecordId + 1 ? 5 : 7; }

void ListHash::Add(const std::string& line) {
  for (unsigned char c : line) h_ = (h_ ^ c) * 0x100000001B3ull;
  h_ = (h_ ^ 0) * 0x100000001B3ull;
}

std::unique_ptr<Side> MakeEngineSide() { return std::make_unique<EngineSide>(); }

}  // namespace diduv::bench
