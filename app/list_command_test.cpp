// The lists and the summary of the command line: a line per row with the ID first (TAB-separated,
// UTF-8) or JSON, the counts and why the data directory was chosen, the mistakes and failures in
// one line with their status; and a script's round of the real program without a display: list,
// then print and export by the IDs it listed.
#include "app/list_command.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <sstream>

#include "app/app_test_util.h"
#include "app/command_line.h"
#include "database/data_lock.h"
#include "database/log_store.h"
#include "database/recipe_store.h"
#include "database/tasting_store.h"
#include "storage/country.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

namespace diduv {
namespace {

class ListCommandTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    CopySeedFiles();
    Open();
    RecipeData stout;
    stout.name = "Dry\tStout";  // a TAB of its own, as an import may bring one
    stout.category = "Stout";
    stout.method = "All Grain";
    stout.sg = 1.042;
    stout.fg = 1.01;
    ASSERT_EQ(StoreRecipe(&stout).status, StoreOutcome::Status::kStored);
    RecipeData bock;
    bock.name = "M\x84rzen \"Alt\"";  // code page 437 a-umlaut, quotes for JSON
    bock.category = "Bock";
    bock.type = "F";
    bock.sg = 1.065;
    bock.fg = 1.016;
    ASSERT_EQ(StoreRecipe(&bock).status, StoreOutcome::Status::kStored);
    LogEntryData entry;
    entry.id_rcp = stout.id;
    entry.date_started = "03/01/2027";
    ASSERT_EQ(StoreLogEntry(&entry, nullptr, true).status, LogStoreOutcome::Status::kStored);
    TastingData tasting;
    tasting.id_log = entry.id_log;
    tasting.judge = "Ann\x1b[2J";  // an escape sequence of the terminal's: shown as text
    tasting.date = "03/29/2027";
    tasting.ratings = {3, 2, 6, 8, 4, 3, 4, 8};
    ASSERT_TRUE(StoreTasting(&tasting, nullptr));
    Close();
  }

  // Runs list (or info) in this process with the data directory named.
  int Run(bool info, const QStringList& args) {
    SubcommandRun run;
    run.arguments = args;
    run.arguments << "--data-dir" << QString::fromStdString(dir());
    run.program_directory = QCoreApplication::applicationDirPath();
    out_.str("");
    err_.str("");
    const int status = info ? RunInfo(run, out_, err_) : RunList(run, out_, err_);
    testing::ResetProgramState();
    return status;
  }

  std::ostringstream out_, err_;
};

TEST_F(ListCommandTest, ARowALineWithItsIdFirstOrJson) {
  struct Case {
    QStringList args;
    std::string want;
  };
  const std::vector<Case> cases = {
      {{"recipes"},
       "2\tM\xc3\xa4rzen \"Alt\"\tBock\t\t1.065\t1.016\tformulated\n"
       "1\tDry Stout\tStout\tAll Grain\t1.042\t1.010\ttext\n"},
      {{"--json", "recipes"},
       "[\n"
       "{\"id\":2,\"name\":\"M\xc3\xa4rzen \\\"Alt\\\"\",\"category\":\"Bock\",\"method\":\"\","
       "\"og\":1.065,\"fg\":1.016,\"type\":\"formulated\"},\n"
       "{\"id\":1,\"name\":\"Dry\\u0009Stout\",\"category\":\"Stout\",\"method\":\"All Grain\","
       "\"og\":1.042,\"fg\":1.010,\"type\":\"text\"}\n"
       "]\n"},
      {{"logs"}, "1\t03/01/2027\t\t1\tDry Stout\n"},
      {{"logs", "1", "--json"},
       "[\n{\"id\":1,\"started\":\"03/01/2027\",\"bottled\":\"\",\"recipe_id\":1,"
       "\"recipe\":\"Dry\\u0009Stout\"}\n]\n"},
      {{"logs", "2"}, ""},
      {{"logs", "2", "--json"}, "[\n]\n"},
      {{"tastings", "1"}, "1\t03/29/2027\tAnn?[2J\t38\n"},
      {{"tastings", "1", "--json"},
       "[\n{\"tasting\":1,\"date\":\"03/29/2027\",\"judge\":\"Ann\\u001b[2J\",\"score\":38}\n]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.args.join(' ')));
    EXPECT_EQ(Run(false, c.args), 0) << err_.str();
    EXPECT_EQ(out_.str(), c.want);
    EXPECT_EQ(err_.str(), "");
  }
}

TEST_F(ListCommandTest, InfoTellsTheVersionTheDirectoryWhyAndTheCounts) {
  ASSERT_EQ(Run(true, {}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "DiduV 3.1\nData directory: " + dir() +
                            "\nChosen by: --data-dir\nRecipes: 2\nLog entries: 1\nTastings: 1\n");
  ASSERT_EQ(Run(true, {"--json"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), "{\"version\":\"3.1\",\"data_directory\":\"" + dir() +
                            "\",\"chosen_by\":\"data-dir\",\"tables\":true,\"recipes\":2,"
                            "\"log_entries\":1,\"tastings\":1}\n");

  // A directory without tables is no failure: nothing is made there.
  TempDir empty;
  SubcommandRun run;
  run.arguments = {"--data-dir=" + empty.path()};
  std::ostringstream out, err;
  ASSERT_EQ(RunInfo(run, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("Tables: none yet"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Recipes: 0\n"), std::string::npos) << out.str();
  EXPECT_TRUE(QDir(empty.path()).isEmpty());
}

TEST_F(ListCommandTest, MistakesAndFailuresInOneLine) {
  struct Case {
    bool info;
    QStringList args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {false, {}, 2, "diduv: Name what to list: recipes, logs or tastings; see diduv --help.\n"},
      {false,
       {"hops"},
       2,
       "diduv: There is no list of hops; name recipes, logs or tastings; see "
       "diduv --help.\n"},
      {false, {"recipes", "1"}, 2, "diduv: list recipes takes no ID; see diduv --help.\n"},
      {false, {"tastings"}, 2, "diduv: list tastings needs one LOGID; see diduv --help.\n"},
      {false,
       {"logs", "1", "2"},
       2,
       "diduv: list logs takes one RECIPE_ID at most; see diduv --help.\n"},
      {false,
       {"logs", "x1"},
       2,
       "diduv: x1 is not an ID (a whole number from 1 to 99999); see diduv --help.\n"},
      {false, {"recipes", "--csv"}, 2, "diduv: Unknown option --csv; see diduv --help.\n"},
      {true, {"recipes"}, 2, "diduv: info takes no recipes; see diduv --help.\n"},
      {false,
       {"logs", "7"},
       1,
       "diduv: There is no recipe with the ID 7. diduv list recipes shows the IDs.\n"},
      {false,
       {"tastings", "7"},
       1,
       "diduv: There is no log entry with the ID 7. diduv list logs shows the IDs.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.args.join(' ')));
    EXPECT_EQ(Run(c.info, c.args), c.status);
    EXPECT_EQ(err_.str(), c.err);
    EXPECT_EQ(out_.str(), "");
  }
  // A running copy holds the data.
  DataDirectoryLock running;
  ASSERT_EQ(running.Acquire(dir()), "");
  EXPECT_EQ(Run(false, {"recipes"}), 1);
  EXPECT_EQ(err_.str().rfind("diduv: DiduV is already running with the data in ", 0), 0u)
      << err_.str();
}

// A script's round without a display: the IDs it lists are the ones it prints and exports by.
TEST_F(ListCommandTest, AScriptListsThenPrintsByIdWithTheRealProgram) {
  const QString data = QString::fromStdString(dir());
  ProgramRun run = RunBuiltProgram({"list", "recipes", "--data-dir", data});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string first_id = run.out.substr(0, run.out.find('\t'));
  EXPECT_EQ(first_id, "2");
  const std::string text = File("bock.txt");
  run = RunBuiltProgram({"print", "recipe", QString::fromStdString(first_id), "--text",
                         QString::fromStdString(text), "--data-dir=" + data});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(testing::ReadBytes(text).find("M\xc3\xa4rzen"), std::string::npos);
  run = RunBuiltProgram({"info", "--data-dir", data});
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Recipes: 2\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace diduv
