// Tests of the preferences file DIDUV.INI: how lines are read, the limits of the reader, and that
// writing keeps what the program does not know.
#include "database/preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/database_fixture.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

TEST(PreferencesTest, BackupsKeepIsReadAsAWholeNumberInItsRange) {
  struct Case {
    const char* name;
    std::string file;
    int keep;
  };
  const Case cases[] = {
      {"unset", "", 10},
      {"set", "backups.keep=5\n", 5},
      {"blanks around key and value, CR LF", "  backups.keep =  7 \r\n", 7},
      {"the last of two lines wins", "backups.keep=3\nbackups.keep=4\n", 4},
      {"no line end at the end", "backups.keep=6", 6},
      {"a comment", "# backups.keep=3\n", 10},
      {"another key's letter case", "Backups.Keep=3\n", 10},
      {"lowest", "backups.keep=1\n", 1},
      {"below the lowest", "backups.keep=0\n", 10},
      {"highest", "backups.keep=1000\n", 1000},
      {"above the highest", "backups.keep=1001\n", 10},
      {"not a number", "backups.keep=many\n", 10},
      {"more than a number", "backups.keep=5 backups\n", 10},
      {"empty", "backups.keep=\n", 10},
      {"a line at the length limit",
       "backups.keep=2\nbackups.keep=7" + std::string(kPreferencesMaxLine - 14, ' ') + "\n", 7},
      {"a line one past the length limit is not read",
       "backups.keep=2\nbackups.keep=7" + std::string(kPreferencesMaxLine - 13, ' ') + "\n", 2},
      {"at the end of the bytes read",
       std::string(kPreferencesMaxBytes - 15, '\n') + "backups.keep=9\n", 9},
      {"past the bytes read", std::string(kPreferencesMaxBytes - 14, '\n') + "backups.keep=9\n",
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Preferences::Parse(c.file).GetInt(kBackupsKeepKey, kDefaultBackupsToKeep, 1,
                                                kMaxBackupsToKeep),
              c.keep);
  }
}

TEST(PreferencesTest, SettingAKeyKeepsEveryOtherLineInItsPlace) {
  Preferences prefs = Preferences::Parse(
      "# my notes\r\n"
      "backups.keep=3\n"
      "colour.scale=EBC\n"
      "not a setting\n"
      "backups.keep=4\n"
      "\n");
  prefs.Set(kBackupsKeepKey, "12");
  prefs.Set("bitterness.method", "Tinseth");
  EXPECT_EQ(prefs.Text(),
            "# my notes\n"
            "colour.scale=EBC\n"
            "not a setting\n"
            "backups.keep=12\n"
            "\n"
            "bitterness.method=Tinseth\n");
  EXPECT_EQ(prefs.Get("colour.scale"), "EBC");
  EXPECT_EQ(prefs.Get("colour.method"), std::nullopt);
}

class PreferencesFileTest : public testing::DatabaseTest {};

TEST_F(PreferencesFileTest, ANewFileTellsItsSettingsAndALaterWriteKeepsOthers) {
  EXPECT_FALSE(ReadPreferences());
  EXPECT_EQ(BackupsToKeep(), 10);
  ASSERT_TRUE(WritePreferences());
  EXPECT_EQ(testing::ReadBytes(File("DIDUV.INI")),
            "# DiduV preferences: one setting a line, key=value; lines starting with # are "
            "comments.\n"
            "# backups.keep: how many automatic backups the backups folder keeps (1 to 1000).\n"
            "backups.keep=10\n");

  testing::WriteBytes(File("DIDUV.INI"), "colour.scale=EBC\nbackups.keep=3\n");
  EXPECT_TRUE(ReadPreferences());
  EXPECT_EQ(BackupsToKeep(), 3);
  ProgramPreferences().Set(kBackupsKeepKey, "4");
  ASSERT_TRUE(WritePreferences());
  EXPECT_EQ(testing::ReadBytes(File("DIDUV.INI")), "colour.scale=EBC\nbackups.keep=4\n");
  EXPECT_FALSE(testing::Exists(File("DIDUV.$$$")));
}

}  // namespace
}  // namespace diduv
