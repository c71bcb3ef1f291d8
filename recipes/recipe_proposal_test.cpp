// The pure rules of the recipe window: the name and gravities proposed for a new recipe, the close
// check's question, the details to and from a stored recipe, and the text between editor, tables
// and files.
#include "recipes/recipe_proposal.h"

#include <gtest/gtest.h>

#include "recipes/recipe_text.h"
#include "storage/country.h"
#include "testing/program_state.h"

namespace diduv {
namespace {

TEST(RecipeProposalTest, ProposedName) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string want;
  };
  // The order of the steps shows in the first row: the TAB goes first, which leaves "  Pale Ale
  // ", then the blanks at both ends. Stripping blanks first would stop at the TAB and leave it in
  // the way. The Template check comes after the stripping, since "  Template" is caught as well,
  // and it minds the case of the letters.
  const Case cases[] = {
      {"blanks, a TAB, trailing blanks", {"  \tPale Ale   "}, "Pale Ale"},
      {"TAB before blanks", {"\t  Pale Ale"}, "Pale Ale"},
      {"TABs inside the line go too", {"Pale\tAle"}, "PaleAle"},
      {"empty and blank lines skipped", {"", "   ", "\t\t", " Stout", "more"}, "Stout"},
      {"Template gives no name", {"Template Pale Ale"}, ""},
      {"Template after blanks gives no name", {"", "  Template"}, ""},
      {"template in small letters is a name", {"template ale"}, "template ale"},
      {"no line holds anything", {"", "  "}, ""},
      {"no lines", {}, ""},
      {"cut to the name's 66 characters", {std::string(70, 'x')}, std::string(66, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProposedName(c.lines), c.want);
  }
}

TEST(RecipeProposalTest, ProposedGravities) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string sg, fg;
  };
  // A candidate is cut to five characters before its digits are checked. "1.0456" becomes "1.045"
  // and passes, while "1.04 then" becomes "1.04 " and fails on the blank. In the row with "1.05"
  // and "1.0", the shorter text is a prefix of the longer and so sorts below it, which makes it
  // the ending gravity.
  const Case cases[] = {
      {"two gravities", {"OG 1.048", "FG 1.012"}, "1.048", "1.012"},
      {"several on one line", {"1.012 1.060 1.040"}, "1.060", "1.012"},
      {"no 1.0", {"8 lb pale malt"}, "", ""},
      {"1.0 followed by a letter is none", {"1.0a", "1.04x"}, "", ""},
      {"1.0 at the end of a line", {"about 1.0"}, "1.0", "1.0"},
      {"compared as texts: 1.0 below 1.05", {"1.05", "1.0"}, "1.05", "1.0"},
      {"five characters at most", {"1.0456"}, "1.045", "1.045"},
      {"1.0 with a blank after is none", {"1.04 then"}, "", ""},
      {"one candidate is both", {"OG 1.052"}, "1.052", "1.052"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so the rows without a candidate prove that both texts are emptied and not
    // merely left alone.
    std::string sg = "old", fg = "old";
    ProposedGravities(c.lines, &sg, &fg);
    EXPECT_EQ(sg, c.sg);
    EXPECT_EQ(fg, c.fg);
  }
  const RecipeDetails details = ProposedDetails({"Pale Ale", "OG 1.048 FG 1.012"});
  EXPECT_EQ(details.name, "Pale Ale");
  EXPECT_EQ(details.sg, "1.048");
  EXPECT_EQ(details.fg, "1.012");
  EXPECT_EQ(details.unit, "gallons");
  // A field the text says nothing about stays empty; only the unit has a fixed proposal.
  EXPECT_EQ(details.method, "");
}

TEST(RecipeProposalTest, CloseCheckText) {
  EXPECT_EQ(CloseCheckText(""), "Untitled file has changed. Save?");
  // The question with a name has two blanks before "Save?", the untitled one a single blank.
  EXPECT_EQ(CloseCheckText("Pale Ale"), "File \"Pale Ale\" has changed.  Save?");
}

TEST(RecipeProposalTest, DetailsToAndFromARecipe) {
  testing::ResetProgramState();
  RecipeData recipe;
  // Set before the details are applied, so the check below can tell that it survives.
  recipe.efficiency = 75;
  RecipeDetails details;
  // Sixty characters fit the dialog's 66 but not the 50 a recipe keeps, so the cut must come from
  // ApplyDetails.
  details.name = std::string(60, 'n');
  details.method = "All Grain";
  details.category = "Pale Ale";
  details.sg = "1.048";
  // An empty number reads as 0 and comes back as "0.000", so the way to the recipe and back does
  // not restore an empty field.
  details.fg = "";
  details.volume = "5.5";
  details.unit = "liters";
  details.age_weeks = "3";
  ApplyDetails(details, &recipe);
  EXPECT_EQ(recipe.name, std::string(50, 'n'));
  EXPECT_DOUBLE_EQ(recipe.sg, 1.048);
  EXPECT_DOUBLE_EQ(recipe.fg, 0);
  EXPECT_DOUBLE_EQ(recipe.volume, 5.5);
  EXPECT_EQ(recipe.age_weeks, 3);
  EXPECT_EQ(recipe.efficiency, 75);  // not the dialog's
  const RecipeDetails shown = DetailsOf(recipe);
  EXPECT_EQ(shown.sg, "1.048");
  EXPECT_EQ(shown.fg, "0.000");
  // Numbers are padded on the left to their width: "5.5" to four characters, "3" to two.
  EXPECT_EQ(shown.volume, " 5.5");
  EXPECT_EQ(shown.age_weeks, " 3");
}

TEST(RecipeTextTest, LinesOfATextAndBack) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // A line end separates lines, so a text that ends in one has an empty last line, and an empty
  // text is one empty line rather than none.
  const Case cases[] = {
      {"CR LF", "one\r\ntwo", {"one", "two"}},
      {"LF", "one\ntwo\n", {"one", "two", ""}},
      {"trailing empty lines", "one\r\n\r\n", {"one", "", ""}},
      {"empty", "", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
  // The empty last line is what gives the joined text its final CR LF; nothing is added after the
  // last line itself.
  EXPECT_EQ(JoinLines({"one", "", "two", ""}), "one\r\n\r\ntwo\r\n");
}

TEST(RecipeTextTest, TextFilesReadAsUtf8OrCp437) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string utf8;
  };
  // One bad sequence turns the whole file to code page 437. Byte 84 cannot start a UTF-8
  // character, so it is read as ä. In "ab\xC3" the lead byte lacks its second byte, so C3 becomes
  // the box character U+251C. Either way CR LF comes out as LF.
  const Case cases[] = {
      {"UTF-8 with CR LF", "M\xC3\xA4rzen\r\nok", "M\xC3\xA4rzen\nok"},
      {"byte order mark dropped", "\xEF\xBB\xBFPils", "Pils"},
      {"not UTF-8: code page 437", "M\x84rzen\r\n", "M\xC3\xA4rzen\n"},
      {"truncated sequence is not UTF-8", "ab\xC3", "ab\xE2\x94\x9C"},
      {"overlong form is not UTF-8", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextFileToUtf8(c.bytes), c.utf8);
  }
  EXPECT_EQ(Utf8ToTextFile("one\ntwo\n"), "one\r\ntwo\r\n");
}

// Each limit of UTF-8 with a row on either side: what a file must hold to be read as UTF-8
// rather than as code page 437.
TEST(RecipeTextTest, Utf8AtItsLimits) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // The values follow from the payload bits: C1 BF is 1 * 64 + 63 = 127, which fits one byte and
  // is therefore overlong, and F4 90 80 80 is 0x100000 + 0x10000 = 0x110000. The literal before
  // "a" is split because a hex escape takes in every hex digit that follows, the letter a
  // included.
  const Case cases[] = {
      {"U+007F, the last single byte", "\x7F", true},
      {"a lone continuation byte", "\x80", false},
      {"U+0080, the first of two bytes", "\xC2\x80", true},
      {"U+007F in two bytes is overlong", "\xC1\xBF", false},
      {"U+07FF, the last of two bytes", "\xDF\xBF", true},
      {"U+0800, the first of three bytes", "\xE0\xA0\x80", true},
      {"U+07FF in three bytes is overlong", "\xE0\x9F\xBF", false},
      {"U+D7FF, the last before the surrogates", "\xED\x9F\xBF", true},
      {"U+D800, a surrogate", "\xED\xA0\x80", false},
      {"U+DFFF, a surrogate", "\xED\xBF\xBF", false},
      {"U+E000, the first after them", "\xEE\x80\x80", true},
      {"U+FFFF in four bytes is overlong", "\xF0\x8F\xBF\xBF", false},
      {"U+10000, the first of four bytes", "\xF0\x90\x80\x80", true},
      {"U+10FFFF, the last code point", "\xF4\x8F\xBF\xBF", true},
      {"U+110000, one past it", "\xF4\x90\x80\x80", false},
      {"a sequence cut at the end", "ok\xE2\x82", false},
      {"a sequence cut by an ASCII byte",
       "\xE2\x82"
       "a",
       false},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

// Characters are counted, not bytes: € takes three bytes and œ two, yet together they count as 2.
TEST(RecipeTextTest, CharactersCodePage437Lacks) {
  EXPECT_EQ(CharactersLackingInCp437("M\xC3\xA4rzen 20\xC2\xB0"), 0);  // ä and ° are there
  EXPECT_EQ(CharactersLackingInCp437("\xE2\x82\xAC 5, \xC5\x93"), 2);  // € and œ are not
  // Position 0 means the message begins with the count.
  EXPECT_EQ(ReplacedCharactersText(2).find("2 characters"), 0u);
}

}  // namespace
}  // namespace diduv
