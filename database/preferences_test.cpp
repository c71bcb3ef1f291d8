// Tests of the preferences file DIDUV.INI: how lines are read, the limits of the reader, and that
// writing keeps what the program does not know.
#include "database/preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "database/session.h"
#include "testing/database_fixture.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// Checks the preferences at two levels. The plain tests parse text in memory and look at the
// values and the text given back. The fixture tests work on a DIDUV.INI on disk: they read it into
// the session, change settings, write it and compare the bytes. The order of their steps matters,
// since a read replaces the preferences and methods the session held.
TEST(PreferencesTest, BackupsKeepIsReadAsAWholeNumberInItsRange) {
  struct Case {
    const char* name;
    std::string file;
    int keep;
  };
  // The last four cases count bytes. "backups.keep=7" is 14 long, so 1024 - 14 blanks make a line
  // of 1024 that counts; one more blank leaves the 2 of the line before. With its LF the last
  // setting is 15 long: after 65536 - 15 line ends it just fits, while one more pushes its LF past
  // the limit and the line is dropped as cut.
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
  // Two lines hold the key: the later one takes the value in its place and the earlier one goes.
  // The CR of the first line was already lost in Parse.
  prefs.Set(kBackupsKeepKey, "12");
  // A new key goes after the blank line, which is a kept line like the others.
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

// The lines a new file gets for the figures' methods, at their defaults.
const std::string kMethodLines =
    "# ibu.method: how bitterness is worked out: table (the utilization table), tinseth or "
    "rager.\n"
    "ibu.method=table\n"
    "# color.method: how the colour sum becomes the colour shown: sum, morey or daniels.\n"
    "color.method=sum\n"
    "# color.scale: the scale colours are shown on: srm or ebc (SRM x 1.97).\n"
    "color.scale=srm\n";

TEST_F(PreferencesFileTest, ANewFileTellsItsSettingsAndALaterWriteKeepsOthers) {
  EXPECT_FALSE(ReadPreferences());
  EXPECT_EQ(BackupsToKeep(), 10);
  ASSERT_TRUE(WritePreferences());
  EXPECT_EQ(testing::ReadBytes(File("DIDUV.INI")),
            "# DiduV preferences: one setting a line, key=value; lines starting with # are "
            "comments.\n"
            "# backups.keep: how many automatic backups the backups folder keeps (1 to 1000).\n"
            "backups.keep=10\n" +
                kMethodLines);

  // This text has lines but no file comment; the write below must not add one, nor repeat the
  // settings already there.
  testing::WriteBytes(File("DIDUV.INI"), "colour.scale=EBC\nbackups.keep=3\n" + kMethodLines);
  EXPECT_TRUE(ReadPreferences());
  EXPECT_EQ(BackupsToKeep(), 3);
  ProgramPreferences().Set(kBackupsKeepKey, "4");
  ASSERT_TRUE(WritePreferences());
  EXPECT_EQ(testing::ReadBytes(File("DIDUV.INI")),
            "colour.scale=EBC\nbackups.keep=4\n" + kMethodLines);
  EXPECT_FALSE(testing::Exists(File("DIDUV.$$$")));
}

// The brewer's choice of methods is kept in the file, among what else it holds, and read back
// into the session; a method the program does not know reads as the default.
TEST_F(PreferencesFileTest, TheFiguresMethodsAreKeptAndReadBack) {
  // The two colour settings are absent, so saving first adds them with their comments and then
  // gives them the chosen values.
  testing::WriteBytes(File("DIDUV.INI"), "# mine\nbackups.keep=3\nibu.method=garetz\n");
  EXPECT_TRUE(ReadPreferences());
  EXPECT_EQ(CurrentSession().figure_methods, FigureMethods());
  const FigureMethods chosen{IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kEbc};
  ASSERT_TRUE(SavePreferredFigureMethods(chosen));
  EXPECT_EQ(CurrentSession().figure_methods, chosen);
  const std::string text = testing::ReadBytes(File("DIDUV.INI"));
  // rfind from position 0 can match at the start only, which makes this a test for a prefix:
  // ibu.method changes in its own line.
  EXPECT_EQ(text.rfind("# mine\nbackups.keep=3\nibu.method=tinseth\n", 0), 0u) << text;
  EXPECT_NE(text.find("\ncolor.method=morey\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ncolor.scale=ebc\n"), std::string::npos) << text;

  // Cleared so that the methods found after the read must come from the file.
  CurrentSession().figure_methods = FigureMethods();
  EXPECT_TRUE(ReadPreferences());
  EXPECT_EQ(CurrentSession().figure_methods, chosen);
  // The session still holds the chosen methods here, so the last check shows that a missing file
  // brings the defaults back.
  std::filesystem::remove(File("DIDUV.INI"));
  EXPECT_FALSE(ReadPreferences());
  EXPECT_EQ(CurrentSession().figure_methods, FigureMethods());
}

}  // namespace
}  // namespace diduv
