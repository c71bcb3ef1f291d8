// The exchange commands driven as a person drives them: the file chooser answered, the status
// window watched, the message boxes read, the tables checked.
#include "recipes/exchange_commands.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include "base/msgbox.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "interchange/zxf_test_util.h"
#include "shell/status_dialog.h"
#include "testing/database_fixture.h"
#include "testing/fault_file_system.h"
#include "testing/shell_kit.h"
#include "testing/table_files.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

class ExchangeCommandsTest : public testing::DatabaseTest {
 protected:
  ExchangeCommandsTest() {
    Open();
    StatusDialog* status = shell_.MainStatusDialog(true);
    status->setLineObserver([this, status](int line, const QString& text) {
      lines_.push_back(std::to_string(line) + " " + text.toStdString());
      if (line != 2 || text != cancel_at_) return;
      for (QAbstractButton* button : status->findChildren<QAbstractButton*>()) {
        if (button->text() == "&Cancel") button->click();
      }
    });
  }

  // The name doubles as the recipe's only text line, which is what the M lines of an exported file
  // show. A failed ASSERT here leaves only this helper; the calling test runs on.
  void Store(const std::string& name, const std::string& category = "Ale") {
    RecipeData r;
    r.name = name;
    r.category = category;
    r.unit = "gallons";
    r.lines = {name};
    ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  }

  // Flattens each box to "caption: text" so that a whole run compares as one list; the icon is not
  // part of it.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> shown;
    for (const ShownBox& b : boxes_.shown) shown.push_back(b.caption + ": " + b.text);
    return shown;
  }

  FakeShell shell_;
  ScriptedFiles files_;
  ScriptedBoxes boxes_;
  std::vector<std::string> lines_;
  // The recipe name at which the observer presses Cancel; while it is empty, no recipe name
  // matches and the run goes to its end.
  QString cancel_at_;
};

TEST_F(ExchangeCommandsTest, ExportWritesTheListAndSaysWhatItChanged) {
  Store("Bitter, best");
  Store("Stout");
  files_.answers = {QString::fromStdString(dir() + "swap.zxf")};
  ExportRecipesToZxf(shell_);
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_TRUE(files_.requests[0].save);
  EXPECT_TRUE(files_.requests[0].filter.contains("*.ZXF"));
  // The answer was swap.zxf, yet the file is looked for as SWAP.ZXF: the command puts the file
  // name in capitals. The comma becomes a semicolon only in the D line, where commas separate the
  // fields; the M line keeps "Bitter, best".
  EXPECT_EQ(testing::ReadBytes(dir() + "SWAP.ZXF"),
            "DBitter; best,Ale,0.0,0,,0.000,0.000,T,gallons,0\r\nMBitter, best\r\n"
            "DStout,Ale,0.0,0,,0.000,0.000,T,gallons,0\r\nMStout\r\n");
  EXPECT_EQ(lines_, (std::vector<std::string>{"0 DIDUV Export", "1 Exporting...", "2 Bitter, best",
                                              "2 Stout"}));
  EXPECT_FALSE(shell_.MainStatusDialog(true)->isVisible());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{
                         "DIDUV Export: 1 recipe had commas in a name, category or method; it "
                         "was written as ;"}));
  // Null only if the wait cursor set for the run was taken off again.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  files_.answers.push_back(QString::fromStdString(dir() + "recipes.txt"));
  ExportRecipesToText(shell_);
  EXPECT_TRUE(testing::Exists(dir() + "RECIPES.TXT"));
}

TEST_F(ExchangeCommandsTest, RefusedFilesAreToldInAFileErrorBox) {
  Store("Stout");
  testing::WriteBytes(dir() + "NOTES.ZXF", "Shopping list\r\n");
  struct Case {
    const char* name;
    void (*command)(ShellServices&);
    std::string answer;
    std::string box;  // caption: text; "" for none
  };
  // The refusals come at different depths: swap.txt fails the name check before any export starts,
  // while the missing folder and the bad imports fail inside the run, before its first recipe. The
  // empty answer is a cancelled chooser and must stay silent.
  const Case cases[] = {
      {"export to a name without .ZXF", ExportRecipesToZxf, dir() + "swap.txt",
       "File error: Filename must end with .ZXF"},
      {"export into a missing folder", ExportRecipesToZxf, dir() + "gone/swap.zxf",
       "File error: Invalid filename entered."},
      {"import of a file that is not ZXF", ImportZxfRecipes, dir() + "NOTES.ZXF",
       "File error: " + dir() + "NOTES.ZXF is not an ZXF file."},
      {"import of a missing file", ImportZxfRecipes, dir() + "GONE.ZXF",
       "File error: Cannot open " + dir() + "GONE.ZXF: No such file or directory"},
      {"the chooser cancelled", ImportZxfRecipes, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.shown.clear();
    lines_.clear();
    files_.answers.push_back(QString::fromStdString(c.answer));
    c.command(shell_);
    EXPECT_EQ(Boxes(),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_TRUE(lines_.empty()) << "no status window for a file refused at once";
  }
  EXPECT_EQ(boxes_.shown.size(), 0u);
  EXPECT_FALSE(testing::Exists(dir() + "SWAP.TXT"));
}

// The recipes of a file are committed a batch at a time before the status window shows them, so
// Cancel stops the import after the batch at hand: what it shows and counts is what is stored.
TEST_F(ExchangeCommandsTest, ImportAddsTheRecipesAndSaysHowManyCancelStopsAfterTheBatchAtHand) {
  Store("Stout");
  BuildRecipeList();
  testing::WriteBytes(dir() + "IN.ZXF",
                      "DStout,Ale\r\nDPorter,Dark\r\nMPorter\r\nDMild,Ale\r\nDBock,Lager\r\n");
  const std::string stored = " (a recipe with the same first 25 characters of its name is stored)";
  struct Case {
    const char* name;
    const char* cancel_at;
    std::vector<std::string> lines;
    std::string box;
  };
  // The cases share one database and depend on their order. In the first, Cancel comes at Mild,
  // but Bock is already stored with the same batch: it is counted (Porter, Mild, Bock make 3)
  // though never named. The second therefore finds all four names taken and skips them.
  const Case cases[] = {
      {"cancelled at the third recipe",
       "Mild",
       {"0 DIDUV Import", "1 Importing...", "2 Stout", "2 Porter", "2 Mild"},
       "DIDUV Import: Import cancelled.\nSkipped: Stout" + stored +
           "\nImported: Porter\nImported: Mild\n3 recipes imported, 1 skipped."},
      {"the same file again",
       "",
       {"0 DIDUV Import", "1 Importing...", "2 Stout", "2 Porter", "2 Mild", "2 Bock"},
       "DIDUV Import: Skipped: Stout" + stored + "\nSkipped: Porter" + stored + "\nSkipped: Mild" +
           stored + "\nSkipped: Bock" + stored + "\n0 recipes imported, 4 skipped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines_.clear();
    boxes_.shown.clear();
    cancel_at_ = c.cancel_at;
    files_.answers.push_back(QString::fromStdString(dir() + "IN.ZXF"));
    ImportZxfRecipes(shell_);
    EXPECT_FALSE(files_.requests.back().save);
    EXPECT_EQ(lines_, c.lines);
    EXPECT_EQ(RecipeList().items(), (std::vector<std::string>{"Bock", "Mild", "Porter", "Stout"}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
  }
}

// The power gone the moment the import's summary is shown: the next start finds every recipe
// the import counted.
TEST_F(ExchangeCommandsTest, APowerCutRightAfterTheImportFindsEveryRecipeItCounted) {
  testing::WriteBytes(dir() + "MANY.ZXF", ManyRecipes(1200));
  // The constructor opened the tables on the ordinary file system; they are closed and reopened so
  // that the import's writes go through the one that can lose them.
  Close();
  FaultFileSystem cut(DefaultFileSystem());
  InitEngine(&cut);
  Open();
  files_.answers = {QString::fromStdString(dir() + "MANY.ZXF")};
  ImportZxfRecipes(shell_);
  ASSERT_EQ(Boxes().size(), 1u);
  // The box names the first 20 recipes and counts the rest: 1200 - 20 = 1180.
  EXPECT_TRUE(Boxes()[0].ends_with("\n... and 1180 more.\n1200 recipes imported, 0 skipped."))
      << Boxes()[0];
  cut.DropUnsyncedData();
  InitEngine();  // the program is gone: nothing more is written
  Open();
  // The 1200 imported recipes and one further live record of the area; the last recipe is still
  // read under number 1200.
  EXPECT_EQ(LiveCount(kRecipeArea), 1201);
  RecipeData last;
  ASSERT_TRUE(LoadRecipe(1200, &last));
  EXPECT_EQ(last.name, "Recipe 1200");
  EXPECT_EQ(last.lines, ManyRecipesText(1200));
  Select(kRecipeArea);
  EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay());
}

}  // namespace
}  // namespace diduv
