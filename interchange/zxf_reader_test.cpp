// Importing ZXF files into real tables: the reading rules for lines and fields, the skip rule by
// name key, new IDs in file order, the lists in step, the refusals, and a failed write leaving no
// half recipe.
#include "interchange/zxf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/lists.h"
#include "database/settings.h"
#include "interchange/zxf_test_util.h"
#include "storage/country.h"

namespace diduv {
namespace {

class ZxfImportTest : public ExchangeTest {
 protected:
  ImportResult Import(const std::string& bytes) {
    Write("IN.ZXF", bytes);
    return ZxfImport(File("IN.ZXF"));
  }
};

constexpr char kPale[] = "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75";

// What arrives from a file: the names and texts of the recipes stored, in ID order.
struct Arrived {
  std::string name;
  std::vector<std::string> lines;
  bool operator==(const Arrived&) const = default;
};

TEST_F(ZxfImportTest, LinesOfTheFileBecomeRecipesWithTheirTexts) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Arrived> want;
  };
  const std::string long_line(255, 'x');
  const std::string longer = std::string(200, 'a') + " " + std::string(99, 'b');
  const Case cases[] = {
      {"a recipe without text, then one with",
       std::string(kPale) + "\r\nDStout,Stout,5.0,6,Extract,1.060,1.018,F,gallons,70\r\nMStout\r\n",
       {{"Pale Ale", {}}, {"Stout", {"Stout"}}}},
      {"last recipe with one text line and no line end",
       std::string(kPale) + "\r\nMPale Ale",
       {{"Pale Ale", {"Pale Ale"}}}},
      {"empty first line", "\r\n" + std::string(kPale) + "\r\nMone\r\n", {{"Pale Ale", {"one"}}}},
      {"LF only and a lone CR",
       std::string(kPale) + "\nMone\rMtwo\n",
       {{"Pale Ale", {"one", "two"}}}},
      {"a CR ending the file ends its line",
       std::string(kPale) + "\r\nMone\r",
       {{"Pale Ale", {"one"}}}},
      {"Ctrl-Z at the end is no line",
       std::string(kPale) + "\r\nMone\r\n\x1a",
       {{"Pale Ale", {"one"}}}},
      {"other lines carry nothing, empty text lines stay",
       std::string(kPale) + "\r\nXjunk\r\n\r\nMone\r\nM\r\nMthree\r\n",
       {{"Pale Ale", {"one", "", "three"}}}},
      {"a text line before any recipe is ignored",
       "\r\nMstray\r\n" + std::string(kPale) + "\r\n",
       {{"Pale Ale", {}}}},
      {"a 255-character text line comes back whole",
       std::string(kPale) + "\r\nM" + long_line,
       {{"Pale Ale", {long_line}}}},
      {"a longer text line is broken at its last blank, every character kept",
       std::string(kPale) + "\r\nM" + longer,
       {{"Pale Ale", {std::string(200, 'a') + " ", std::string(99, 'b')}}}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    std::filesystem::remove_all(dir());
    std::filesystem::create_directories(dir());
    Open();
    const ImportResult result = Import(c.bytes);
    EXPECT_EQ(result.status, ImportResult::Status::kDone) << result.message;
    std::vector<Arrived> got;
    for (const RecipeData& r : Stored()) got.push_back({r.name, r.lines});
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(result.imported, static_cast<int>(c.want.size()));
  }
}

TEST_F(ZxfImportTest, FieldsOfARecipeLineReadByTheirRules) {
  struct Case {
    const char* name;
    std::string line;
    RecipeData want;
  };
  RecipeData pale = Sample("Pale Ale");
  pale.category = "Ale";
  RecipeData formulated = pale;
  formulated.type = "F";
  formulated.unit = "liters";
  RecipeData defaults;
  defaults.name = "Only a name";
  defaults.unit = "gallons";
  RecipeData empty_type_unit = pale;
  RecipeData garbage = defaults;
  garbage.name = "Odd";
  garbage.category = std::string(25, 'c');
  garbage.method = std::string(15, 'm');
  RecipeData trailing = pale;
  trailing.efficiency = 0;
  const Case cases[] = {
      {"all ten fields", kPale, pale},
      {"formulated, in liters", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,F,liters,75", formulated},
      {"missing fields empty or default", "DOnly a name", defaults},
      {"empty type and unit: T and gallons", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,,,75",
       empty_type_unit},
      {"blank type and unit read as empty", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012, ,  ,75",
       empty_type_unit},
      {"no numbers, long texts cut to their fields",
       "DOdd," + std::string(30, 'c') + ",x,y," + std::string(20, 'm') + ",a,b", garbage},
      {"anything after a tenth comma is ignored",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75,extra,fields", pale},
      {"the last field present loses its trailing blanks",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons   ", trailing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeData got = ParseRecipeLine(c.line);
    EXPECT_EQ(got, c.want);
  }
  // Numbers carry the point whatever the country.
  SetCountryCode(49);
  EXPECT_DOUBLE_EQ(ParseRecipeLine(kPale).sg, 1.05);
  EXPECT_DOUBLE_EQ(ParseRecipeLine(kPale).volume, 5.0);
  EXPECT_EQ(Country().decimal_separator, ',');
}

TEST_F(ZxfImportTest, RecipesNamedLikeStoredOnesInTheirFirst25CharactersAreSkipped) {
  Store(Sample("American Pale Ale Number 1"));
  const std::string file =
      "DAmerican Pale Ale Number 2,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMskipped\r\n"
      "Damerican pale ale number 2,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMkept\r\n"
      "DBrown,Ale\r\nMfirst brown\r\n"
      "DBrown,Ale\r\nMsecond brown, same file\r\n"
      "D,Nameless\r\n"
      "D   ,Blank name\r\n";
  std::vector<ExchangeStep> steps;
  Write("IN.ZXF", file);
  const ImportResult result = ZxfImport(File("IN.ZXF"), [&](const ExchangeStep& s) {
    steps.push_back(s);
    return true;
  });
  ASSERT_EQ(result.status, ImportResult::Status::kDone) << result.message;
  EXPECT_EQ(result.imported, 2);
  EXPECT_EQ(result.skipped, 4);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"American Pale Ale Number 1",
                                                     "american pale ale number 2", "Brown"}));
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, ExchangeStep::Kind::kSkipped);
  EXPECT_FALSE(steps[0].reason.empty());
  EXPECT_EQ(steps[1].kind, ExchangeStep::Kind::kImported);
  EXPECT_EQ(steps[3].kind, ExchangeStep::Kind::kSkipped);
  RecipeData brown;
  ASSERT_TRUE(LoadRecipe(3, &brown));
  EXPECT_EQ(brown.lines, (std::vector<std::string>{"first brown"}));

  // The same file again adds nothing.
  const ImportResult again = ZxfImport(File("IN.ZXF"));
  EXPECT_EQ(again.imported, 0);
  EXPECT_EQ(again.skipped, 6);
  EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ZxfImportTest, NewRecipesGetNewIdsInFileOrderAndJoinTheLists) {
  Store(Sample("Old"));
  Store(Sample("Older"));
  SetSortOrder('C');
  BuildRecipeList();
  ASSERT_EQ(RecipeList().size(), 2u);
  SetCommitOnWrite(true);
  SetIndexCommit(true);
  const ImportResult result = Import("DZeta,Wheat,5.0,4,Decoction\r\nDAlpha,Bock,5.0,4,Lager\r\n");
  EXPECT_TRUE(CommitOnWrite() && IndexCommit()) << "the switches are back on after the run";
  ASSERT_EQ(result.status, ImportResult::Status::kDone) << result.message;
  RecipeData r;
  ASSERT_TRUE(LoadRecipe(3, &r));
  EXPECT_EQ(r.name, "Zeta");
  ASSERT_TRUE(LoadRecipe(4, &r));
  EXPECT_EQ(r.name, "Alpha");
  std::vector<std::string> built_now = RecipeList().items();
  BuildRecipeList();
  EXPECT_EQ(built_now, RecipeList().items());
  EXPECT_TRUE(CategoryList().Contains("Wheat"));
  EXPECT_TRUE(MethodList().Contains("Lager"));

  // A list not built yet stays for its next user to build whole.
  RecipeList().Clear();
  ASSERT_EQ(Import("DGamma,Ale\r\n").imported, 1);
  EXPECT_TRUE(RecipeList().empty());
}

TEST_F(ZxfImportTest, FilesThatCannotBeReadAsZxfImportNothing) {
  struct Case {
    const char* name;
    std::string path;
    std::string bytes;  // written to path when not empty
    ImportResult::Status status;
    std::string message;
  };
  std::filesystem::create_directories(File("FOLDER.ZXF"));
  const Case cases[] = {
      {"missing file", File("NONE.ZXF"), "", ImportResult::Status::kCannotOpen,
       "Cannot open " + File("NONE.ZXF") + ": No such file or directory"},
      {"a folder", File("FOLDER.ZXF"), "", ImportResult::Status::kCannotOpen,
       "Cannot open " + File("FOLDER.ZXF") + ": Is a directory"},
      {"first line no recipe line", File("NOTES.ZXF"), "Notes\r\n" + std::string(kPale) + "\r\n",
       ImportResult::Status::kNotZxf, File("NOTES.ZXF") + " is not an ZXF file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.empty()) testing::WriteBytes(c.path, c.bytes);
    const ImportResult result = ZxfImport(c.path);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(Stored().empty());
  }
}

// The recipes are committed a batch at a time before progress hears of them, so a cancel stops
// the import after the batch at hand; what it counts is what the table holds.
TEST_F(ZxfImportTest, CancelStopsAfterTheBatchAtHandCountingWhatIsStored) {
  Write("IN.ZXF", ManyRecipes(1500));
  int heard = 0;
  const ImportResult result =
      ZxfImport(File("IN.ZXF"), [&](const ExchangeStep&) { return ++heard < 2; });
  EXPECT_EQ(result.status, ImportResult::Status::kCancelled);
  EXPECT_EQ(heard, 2);
  EXPECT_GE(result.imported, 2);
  EXPECT_LT(result.imported, 1500);
  EXPECT_EQ(result.imported, LiveCount(kRecipeArea) - 1);  // the placeholder besides
}

TEST_F(ZxfImportTest, AFailedWriteLeavesNoHalfRecipe) {
  Store(Sample("Stored before"));
  Write("IN.ZXF", std::string(kPale) + "\r\nMPale Ale\r\nM//MALT\r\nM8 lb pale malt\r\n");
  ExpectBeforeOrAfterAtEveryFailedWrite([&] { ZxfImport(File("IN.ZXF")); });
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Stored before", "Pale Ale"}));
}

}  // namespace
}  // namespace diduv
