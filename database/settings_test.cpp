// Tests of the settings file: the line rules and codes on their own, then reading and writing
// real files against real tables (H lines moved into the reference hops, the style names added to
// the categories, the hop name list).
#include "database/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "database/lists.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"

namespace diduv {
namespace {

using testing::DatabaseTest;
using testing::ReadBytes;
using testing::WriteBytes;

// Checks the settings code through two fixtures: one hands bytes straight to ParseSettings, the
// other opens tables in a data directory and goes through ReadSettings and WriteSettings. Both act
// on the current session's settings and lists. Parsing adds to that state and does not clear it
// first, so a test that reads more than once calls ResetSettings for the values and DisposeLists
// for the lists wherever leftovers could decide the result.
std::vector<std::string> Items(const SortedTextList& list) { return list.items(); }

class SettingsParseTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so this member is constructed anew
  // before each test body and destroyed after it.
  testing::FreshProgramState fresh_;
  // Returns the names from the H lines, which ParseSettings only collects; turning them into
  // reference hops needs the tables and is left to ReadSettings.
  std::vector<std::string> Parse(std::string_view bytes) {
    std::vector<std::string> hops;
    ParseSettings(bytes, &hops);
    return hops;
  }
};

// The input already has the written order S, T, E, B, C, M and a right-aligned volume, so
// SettingsText must give back the same bytes.
TEST_F(SettingsParseTest, FourLinesAreReadAndWrittenBackInOrder) {
  Parse("S1\r\nTL\r\nEC:\\EDIT\\QEDIT.EXE\r\nB 10l\r\nCPorter\r\nMAll grain\r\n");
  EXPECT_EQ(SortOrder(), 'N');
  EXPECT_EQ(ToolbarPosition(), 'L');
  EXPECT_EQ(ExternalEditor(), "C:\\EDIT\\QEDIT.EXE");
  EXPECT_EQ(BoilVolume(), 10);
  EXPECT_EQ(BoilVolumeUnit(), 'l');
  EXPECT_EQ(SettingsText(),
            "S1\r\nTL\r\nEC:\\EDIT\\QEDIT.EXE\r\nB 10l\r\nCPorter\r\nMAll grain\r\n");
}

// With no bytes, LineSplitter still delivers one empty line, which ApplyLine ignores.
// ApplyDefaults then supplies 'C' and 'H'; the editor, volume and unit keep their initial values.
TEST_F(SettingsParseTest, EmptyFileGivesTheDefaults) {
  Parse("");
  EXPECT_EQ(SortOrder(), 'C');
  EXPECT_EQ(ToolbarPosition(), 'H');
  EXPECT_EQ(ExternalEditor(), "WRITE.EXE");
  EXPECT_EQ(BoilVolume(), 5);
  EXPECT_EQ(BoilVolumeUnit(), 'g');
  EXPECT_EQ(SettingsText(), "S0\r\nTH\r\nEWRITE.EXE\r\nB  5g\r\n");
}

TEST_F(SettingsParseTest, LinesOfEachCode) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, so that a case can contain NULs; those cases pass
    // their byte count, because construction from a bare literal would stop at the first NUL.
    std::string bytes;
    char sort;
    char toolbar;
    const char* editor;
    int volume;
    char unit;
  };
  // The B cases turn on which form of the line is measured. "B9  " passes the four-character
  // minimum untrimmed, then trims to "B9" and gives 9 with the unit unchanged, while "B5g" has
  // only three characters and is ignored. In "B -5l" the rejected volume takes its unit with it,
  // but "B 12x" keeps the 12 and drops only the unit.
  const Case cases[] = {
      {"S0 by category", "S0\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"S with another digit", "S7\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"S alone", "S\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"T right", "TR\r\n", 'C', 'R', "WRITE.EXE", 5, 'g'},
      {"T unknown letter", "TX\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"T alone", "T\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"E empty keeps the editor", "E   \r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"E with trailing blanks and NULs", std::string("Ekate  \0\0\r\n", 11), 'C', 'H', "kate", 5,
       'g'},
      {"B three digits", "B999l\r\n", 'C', 'H', "WRITE.EXE", 999, 'l'},
      {"B without unit", "B 12\r\n", 'C', 'H', "WRITE.EXE", 12, 'g'},
      {"B zero is a volume like any other", "B  0l\r\n", 'C', 'H', "WRITE.EXE", 0, 'l'},
      {"B with a letter that is no unit", "B 12x\r\n", 'C', 'H', "WRITE.EXE", 12, 'g'},
      {"B with a NUL for the unit", std::string("B999\0l\r\n", 8), 'C', 'H', "WRITE.EXE", 999, 'g'},
      {"B too short", "B5g\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"B short after trimming", "B9  \r\n", 'C', 'H', "WRITE.EXE", 9, 'g'},
      {"B negative", "B -5l\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"B not a number", "Babcl\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"B blanks only", "B   l\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"unknown code", "X1\r\nQ\r\n", 'C', 'H', "WRITE.EXE", 5, 'g'},
      {"LF line ends", "S1\nTR\nB 20l\n", 'N', 'R', "WRITE.EXE", 20, 'l'},
      {"CR line ends", "S1\rTR\r", 'N', 'R', "WRITE.EXE", 5, 'g'},
      {"no line end at the end", "S1\r\nTL", 'N', 'L', "WRITE.EXE", 5, 'g'},
      {"Ctrl-Z ends the file", "S1\r\n\x1aTR\r\n", 'N', 'H', "WRITE.EXE", 5, 'g'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A rejected line leaves the earlier value in place, so without this reset "TX" would still
    // show the 'R' set by the "TR" case before it.
    ResetSettings();
    Parse(c.bytes);
    EXPECT_EQ(SortOrder(), c.sort);
    EXPECT_EQ(ToolbarPosition(), c.toolbar);
    EXPECT_EQ(ExternalEditor(), c.editor);
    EXPECT_EQ(BoilVolume(), c.volume);
    EXPECT_EQ(BoilVolumeUnit(), c.unit);
  }
}

// A fourth digit would break the fixed columns: "B1000g" would read back as volume 100 with '0' in
// the unit's place.
TEST_F(SettingsParseTest, BoilVolumeStaysWithinItsThreeCharacters) {
  for (uint16_t volume : {999, 1000, 65535}) {
    SCOPED_TRACE(volume);
    ResetSettings();
    SetBoilVolume(volume);
    EXPECT_EQ(BoilVolume(), 999);
    // Nothing was parsed after the reset, so the sort order is still '\0' and the text has no S
    // line; the search therefore looks for the whole B line and not the whole text.
    EXPECT_NE(SettingsText().find("\r\nB999g\r\n"), std::string::npos);
  }
}

// "C   " loses its blanks before the code is looked at, so it counts as an empty name just like
// "C".
TEST_F(SettingsParseTest, CategoriesAndMethodsAreSortedWithoutDuplicatesOrEmptyNames) {
  Parse("CStout\r\nCAle\r\nCStout\r\nC\r\nC   \r\nMPartial mash\r\nMExtract\r\nM\r\n");
  EXPECT_EQ(Items(CategoryList()), (std::vector<std::string>{"Ale", "Stout"}));
  EXPECT_EQ(Items(MethodList()), (std::vector<std::string>{"Extract", "Partial mash"}));
  EXPECT_EQ(SettingsText(),
            "S0\r\nTH\r\nEWRITE.EXE\r\nB  5g\r\nCAle\r\nCStout\r\nMExtract\r\nMPartial mash\r\n");
}

// The 80 characters include the code letter, which leaves 79 for the value. The TL line shows that
// the skipped rest ends at the line end and is not taken for a new line.
TEST_F(SettingsParseTest, LongLinesAreCutAt80AndTheirRestSkipped) {
  const std::string editor(120, 'x');
  const std::string category = std::string(79, 'c') + "OVERFLOW";
  const auto hops = Parse("E" + editor + "\r\nC" + category + "\r\nTL\r\nHCascade   \r\n");
  EXPECT_EQ(ExternalEditor(), std::string(79, 'x'));
  EXPECT_EQ(Items(CategoryList()), (std::vector<std::string>{std::string(79, 'c')}));
  EXPECT_EQ(ToolbarPosition(), 'L');
  EXPECT_EQ(hops, (std::vector<std::string>{"Cascade"}));
}

TEST_F(SettingsParseTest, GarbageWithoutLineEndsChangesNothingHarmful) {
  std::string garbage;
  // 251 is prime and the products fit in 32 bits, so each full run of 251 bytes holds every value
  // from 1 to 251 once: CR, LF and Ctrl-Z occur, NUL does not.
  for (uint32_t i = 0; i < 300000; ++i) garbage.push_back(static_cast<char>(i * 7919u % 251 + 1));
  // No CR, LF or Ctrl-Z except where the bytes happen to make them; whatever lines come out are
  // at most 80 characters and settings stay within their rules.
  Parse(garbage);
  EXPECT_TRUE(SortOrder() == 'C' || SortOrder() == 'N');
  EXPECT_NE(std::string_view("HLR").find(ToolbarPosition()), std::string_view::npos);
  EXPECT_LE(ExternalEditor().size(), 79u);
  for (const std::string& c : CategoryList()) EXPECT_LE(c.size(), 79u);

  ResetSettings();
  // ResetSettings leaves the lists alone; categories from the garbage would upset the count of one
  // below.
  DisposeLists();
  Parse("C" + std::string(100000, 'a'));  // one line, no end
  ASSERT_EQ(CategoryList().size(), 1u);
  // The line has no end, so it is delivered by Finish, already cut to the code letter and 79
  // characters.
  EXPECT_EQ(CategoryList()[0], std::string(79, 'a'));
}

// --- With the tables ---

class SettingsFileTest : public DatabaseTest {
 protected:
  // The seed files must be in place before the tables are opened, and ReadSettings requires open
  // tables.
  void SetUp() override {
    CopySeedFiles();
    Open();
    CreateLists();
  }
  std::string SettingsPath() { return File("ZYMSHST.DAT"); }
  // Visits the rows by record number and counts those with ID_LOG 0, so additions belonging to a
  // batch do not count. Leaves the hop area selected and its current record moved.
  int ReferenceRowsNamed(const std::string& name) {
    Select(kHopArea);
    int n = 0;
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      if (HopAddition().ID_LOG == 0 && TrimTrailing(HopAddition().NAM_HOP) == name) ++n;
    }
    return n;
  }
  // Saves first, then drops the settings and lists, so that what a test sees afterwards comes from
  // the file and the tables. A failed ASSERT here leaves only this helper; the calling test goes
  // on.
  void Restart() {
    ASSERT_TRUE(WriteSettings());
    Close();
    ResetSettings();
    DisposeLists();
    Open();
    CreateLists();
    ReadSettings();
  }
};

TEST_F(SettingsFileTest, MissingFileStartsWithDefaultsAndIsWrittenAtTheEnd) {
  ReadSettings();
  EXPECT_EQ(SortOrder(), 'C');
  EXPECT_EQ(ToolbarPosition(), 'H');
  ASSERT_TRUE(WriteSettings());
  const std::string written = ReadBytes(SettingsPath());
  // The 28 characters are the S, T, E and B lines (4 + 4 + 12 + 7) and the first C, which is there
  // because a missing file also brings in the style names.
  EXPECT_EQ(written.substr(0, 28), "S0\r\nTH\r\nEWRITE.EXE\r\nB  5g\r\nC");
  EXPECT_FALSE(testing::Exists(File("ZYMSHST.$$$")));
}

TEST_F(SettingsFileTest, BoilVolumesSurviveARestart) {
  // 0 means the whole batch is boiled; it must not come back as the default 5 gallons.
  struct Case {
    uint16_t volume;
    char unit;
  } const kCases[] = {{0, 'g'}, {0, 'l'}, {3, 'g'}, {999, 'l'}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.volume) + c.unit);
    SetBoilVolume(c.volume);
    SetBoilVolumeUnit(c.unit);
    // Volume 0 is written as "B  0g"; its trimmed digits "0" are accepted as a number, so the
    // initial 5 is replaced.
    Restart();
    EXPECT_EQ(BoilVolume(), c.volume);
    EXPECT_EQ(BoilVolumeUnit(), c.unit);
  }
}

TEST_F(SettingsFileTest, WithoutDortmundExportEveryStyleNameBecomesACategory) {
  WriteBytes(SettingsPath(), "S1\r\nTR\r\nCMy House Ale\r\n");
  ReadSettings();
  Select(kStyleArea);
  const size_t styles = static_cast<size_t>(RecCount()) - 1;  // the blank-named record
  // The extra one is "My House Ale" from the file.
  EXPECT_EQ(CategoryList().size(), styles + 1);
  EXPECT_TRUE(CategoryList().Contains("Dortmund/Export"));
  EXPECT_TRUE(CategoryList().Contains("Munich Helles"));
  EXPECT_TRUE(CategoryList().Contains("My House Ale"));
  EXPECT_FALSE(CategoryList().Contains(""));

  Restart();
  const std::string written = ReadBytes(SettingsPath());
  EXPECT_NE(written.find("\r\nCDortmund/Export\r\n"), std::string::npos);
  // The saved file now holds "Dortmund/Export", so the second reading does not add the style names
  // again.
  EXPECT_EQ(CategoryList().size(), styles + 1);
}

// That single name decides for the whole style table: with it present, the other styles stay out
// of the list.
TEST_F(SettingsFileTest, WithDortmundExportTheStylesAreNotAdded) {
  WriteBytes(SettingsPath(), "CDortmund/Export\r\nCPorter\r\n");
  ReadSettings();
  EXPECT_EQ(Items(CategoryList()), (std::vector<std::string>{"Dortmund/Export", "Porter"}));
}

TEST_F(SettingsFileTest, HopLinesBecomeReferenceHopsOnce) {
  // Already a reference hop, and its name begins with "Cascade": the "HCascade" line must still
  // get a row of its own, and "HCascade Gold" must not get a second.
  AddHop(0, "Cascade Gold", 0, 6.0);
  AddHop(7, "Hallertau", 60, 4.5);  // an addition of a batch, not a reference hop
  WriteBytes(SettingsPath(),
             "HCascade\r\nHHallertau  \r\nHCascade Gold\r\nHA very long hop name\r\n");
  ReadSettings();
  EXPECT_EQ(ReferenceRowsNamed("Cascade"), 1);
  EXPECT_EQ(ReferenceRowsNamed("Hallertau"), 1);
  EXPECT_EQ(ReferenceRowsNamed("Cascade Gold"), 1);
  // The row holds only the first 15 characters of the name, and HopNameList, filled from the
  // table, shows the same shortened form.
  EXPECT_EQ(ReferenceRowsNamed("A very long hop"), 1);
  EXPECT_EQ(Items(HopNameList()),
            (std::vector<std::string>{"A very long hop", "Cascade", "Cascade Gold", "Hallertau"}));
  Select(kHopArea);
  const int32_t rows = RecCount();

  // The next start with the same file (WriteSettings writes no H lines, so put them back).
  Close();
  DisposeLists();
  Open();
  CreateLists();
  WriteBytes(SettingsPath(), "HCascade\r\nHHallertau\r\n");
  ReadSettings();
  Select(kHopArea);
  // The names now match existing reference rows, so reading the H lines again adds none.
  EXPECT_EQ(RecCount(), rows);
  EXPECT_EQ(HopNameList().size(), 4u);
  ASSERT_TRUE(WriteSettings());
  EXPECT_EQ(ReadBytes(SettingsPath()).find("\r\nH"), std::string::npos);
}

TEST_F(SettingsFileTest, MigratedHopIsAFullReferenceRow) {
  WriteBytes(SettingsPath(), "HNorthern Brewer\r\n");
  ReadSettings();
  Select(kHopArea);
  SET_ORDER_TO(2);
  // The key is the log ID right-aligned in five characters, here 0 for a reference hop, followed
  // by the hop name.
  FIND("    0Northern Brewer");
  ASSERT_TRUE(Found());
  EXPECT_EQ(HopAddition().ID_LOG, 0);
  EXPECT_EQ(HopAddition().QTY_AAU, 0);
  EXPECT_EQ(HopAddition().QTY_OZ, 0);
  EXPECT_EQ(HopAddition().TME_BOIL, 0);
  EXPECT_EQ(HopAddition().UOM_HOP, "  ");
  EXPECT_FALSE(HopAddition().deleted);
}

TEST_F(SettingsFileTest, BinaryGarbageFileIsReadWithoutHarm) {
  std::string garbage;
  // 131 is odd, so each full run of 256 bytes contains every byte value once, NUL and Ctrl-Z
  // included.
  for (uint32_t i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>(i * 131u % 256));
  WriteBytes(SettingsPath(), garbage);
  ReadSettings();
  EXPECT_TRUE(reports().empty()) << ReportTexts();
  EXPECT_TRUE(SortOrder() == 'C' || SortOrder() == 'N');
  ASSERT_TRUE(WriteSettings());
  ResetSettings();
  DisposeLists();
  std::vector<std::string> hops;
  ParseSettings(ReadBytes(SettingsPath()), &hops);  // what was written reads back
  // SettingsText writes no H lines, so none can come back.
  EXPECT_TRUE(hops.empty());
}

// A settings file that never ends, or is huge, costs no more than the file a program writes.
TEST_F(SettingsFileTest, EndlessOrHugeFilesAreReadAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    char sort_order;
  };
  // Opening a FIFO that has no writer would block, and /dev/zero has no end; neither is opened as
  // a regular file, so both give the defaults.
  const Case cases[] = {
      {"a FIFO reads as a missing file",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 'C'},
      {"/dev/zero reads as a missing file",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }, 'C'},
      {"64 GiB after the settings: read up to the limit",
       [](const std::string& path) {
         WriteBytes(path, "S1\r\nC" + std::string(100, 'c'));
         // Growing the file fills it with NULs, which merely lengthen the unfinished C line past
         // its 80 characters. Reading stops at the 16 MiB limit, after at least 256 chunks of 64
         // KiB, and Finish then delivers the category.
         std::filesystem::resize_file(path, uint64_t{64} << 30);
       },
       'N'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the FIFO or the link itself, not its target; otherwise the next case could not
    // create its own file at this path.
    std::filesystem::remove(SettingsPath());
    ResetSettings();
    DisposeLists();
    CreateLists();
    c.make(SettingsPath());
    ReadSettings();
    EXPECT_EQ(SortOrder(), c.sort_order);
    EXPECT_TRUE(reports().empty()) << ReportTexts();
  }
  // The lists are rebuilt for each case, so this looks at the last one, whose 100 letters were cut
  // to 79.
  EXPECT_TRUE(CategoryList().Contains(std::string(79, 'c')));
}

TEST_F(SettingsFileTest, UnwritableFileIsReportedAndTheOldOneKept) {
  WriteBytes(SettingsPath(), "S1\r\n");
  // A directory where the temporary file would go makes the write fail.
  std::filesystem::create_directory(File("ZYMSHST.$$$"));
  std::string message;
  EXPECT_FALSE(WriteSettings(&message));
  EXPECT_NE(message.find("could not be saved"), std::string::npos) << message;
  // The new text goes to the temporary file first, so a failure there comes before the settings
  // file is touched.
  EXPECT_EQ(ReadBytes(SettingsPath()), "S1\r\n");
}

}  // namespace
}  // namespace diduv
