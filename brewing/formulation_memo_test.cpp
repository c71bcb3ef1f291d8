// The memo of a formulated recipe: the sections written and read back exactly, stray marker-like
// lines, the notes split into lines, and the malt and hop lines in the country's number form.
#include "brewing/formulation_memo.h"

#include <gtest/gtest.h>

#include "storage/country.h"
#include "storage/text.h"

namespace diduv {
namespace {

// The tests compare whole strings, so the blanks count: a malt quantity fills 6 characters and its
// name 25, a hop quantity 5 and its name 15.
const std::string kPale = "  8.00\tlb.\tPale 2-Row               ";
const std::string kCrystal = "  0.50\tlb.\tCrystal 60               ";
const std::string kCascade = " 1.00\toz.\tCascade        \t 5.5%\t60 min";

// The first check pins the written lines, the second reads those same lines back. Absent notes
// write no "//NOTES" and empty notes write the bare marker, which keeps the two apart. The notes
// of the last case end in CR LF because reading ends each notes line with one; without it the memo
// would come back different.
TEST(FormulationMemoTest, WrittenSectionsReadBackExactly) {
  struct Case {
    const char* name;
    FormulationMemo memo;
    std::vector<std::string> want_lines;
  } const kCases[] = {
      {"lists without notes",
       {{kPale, kCrystal}, {kCascade}, std::nullopt},
       {"//MALT", kPale, kCrystal, "//HOPS", kCascade}},
      {"empty lists", {{}, {}, std::nullopt}, {"//MALT", "//HOPS"}},
      {"notes used but empty", {{kPale}, {}, ""}, {"//MALT", kPale, "//HOPS", "//NOTES"}},
      {"notes with an empty line",
       {{}, {kCascade}, "Mash at 152 F\r\n\r\nDry hop\r\n"},
       {"//MALT", "//HOPS", kCascade, "//NOTES", "Mash at 152 F", "", "Dry hop"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = FormulationMemoLines(c.memo);
    EXPECT_EQ(lines, c.want_lines);
    EXPECT_EQ(ReadFormulationMemo(lines), c.memo);
  }
}

TEST(FormulationMemoTest, NotesLinesThatLookLikeMarkersComeBackAsText) {
  // Written as they stand, "//HOPS" would move the rest of the notes into the hop list and
  // "// boil" would be dropped.
  const FormulationMemo memo{{kPale}, {kCascade}, "//HOPS\r\n// boil 90 min\r\nend\r\n"};
  const std::vector<std::string> lines = FormulationMemoLines(memo);
  const FormulationMemo back = ReadFormulationMemo(lines);
  EXPECT_EQ(back.hop_lines, memo.hop_lines);
  // A marker-like line gains one leading blank when written and keeps it when read, so such notes
  // do not come back equal; "end" needs no blank and gets none.
  EXPECT_EQ(back.notes, " //HOPS\r\n // boil 90 min\r\nend\r\n");
}

// A marker must match in full and in upper case, with blanks allowed behind it but not before.
// "//hops" and "//HOPSX" are dropped without leaving the malt section, so Crystal 60 still lands
// among the malts.
TEST(FormulationMemoTest, ReadingSwitchesOnlyAtTheThreeMarkers) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    FormulationMemo want;
  } const kCases[] = {
      {"lines before the first marker are malts",
       {kPale, "//HOPS", kCascade},
       {{kPale}, {kCascade}, std::nullopt}},
      {"markers with trailing blanks switch",
       {"//MALT  ", kPale, "//HOPS ", kCascade, "//NOTES   ", "n"},
       {{kPale}, {kCascade}, "n\r\n"}},
      {"other // lines are ignored",
       {"//MALT", "// comment", kPale, "//hops", "//HOPSX", kCrystal},
       {{kPale, kCrystal}, {}, std::nullopt}},
      {"a marker with a leading blank is a line",
       {"//HOPS", " //MALT"},
       {{}, {" //MALT"}, std::nullopt}},
      {"a section may come back",
       {"//HOPS", kCascade, "//MALT", kPale, "//HOPS", kCascade},
       {{kPale}, {kCascade, kCascade}, std::nullopt}},
      {"a last notes line gains its line break",
       {"//NOTES", "one", "two"},
       {{}, {}, "one\r\ntwo\r\n"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadFormulationMemo(c.lines), c.want);
  }
}

// A line break ends a line and does not open a new one: "one" with or without it is one line, and
// a lone break is one empty line.
TEST(FormulationMemoTest, NotesSplitAtEachLineBreak) {
  EXPECT_EQ(NotesLines(""), std::vector<std::string>{});
  EXPECT_EQ(NotesLines("one"), std::vector<std::string>{"one"});
  EXPECT_EQ(NotesLines("one\r\n"), std::vector<std::string>{"one"});
  EXPECT_EQ(NotesLines("one\r\n\r\ntwo"), (std::vector<std::string>{"one", "", "two"}));
  EXPECT_EQ(NotesLines("\r\n"), std::vector<std::string>{""});
}

TEST(FormulationMemoTest, LinesPadTheNamesAndFollowTheCountry) {
  EXPECT_EQ(FormulatedMaltLine(8, "lb.", "Pale 2-Row"), kPale);
  EXPECT_EQ(FormulatedMaltLine(8, "lb.", "Pale 2-Row               "), kPale);
  EXPECT_EQ(FormulatedHopLine(1, "oz.", "Cascade", 5.5, 60), kCascade);
  // A name longer than its field is kept; the line is cut at 80.
  const std::string long_name(90, 'x');
  // Quantity, unit and two TABs take 6 + 1 + 3 + 1 = 11 characters, so 69 of the 90 x's remain.
  EXPECT_EQ(FormulatedMaltLine(1, "kg.", long_name), ("  1.00\tkg.\t" + long_name).substr(0, 80));
  SetCountryCode(49);
  EXPECT_EQ(FormulatedHopLine(28.5, "g.", "Saaz", 3.25, 5),
            "28,50\tg.\tSaaz           \t 3,3%\t 5 min");
  EXPECT_DOUBLE_EQ(ValReal(TabField(FormulatedMaltLine(1.25, "lb.", "Munich"), 1)), 1.25);
  // The country outlives the test, so it is set back for the tests that expect a decimal point.
  SetCountryCode(1);
}

}  // namespace
}  // namespace diduv
