// Writing ZXF files and text exports from real tables: the bytes of the recipe and text lines,
// the recipes of RecipeList in list order, commas written as ";", the refusals, and a round trip
// into another data directory that brings every recipe back exactly.
#include "interchange/zxf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "database/open_database.h"
#include "database/settings.h"
#include "database/tables.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_test_util.h"
#include "storage/country.h"

namespace diduv {
namespace {

using ZxfExportTest = ExchangeTest;

// Runs each recipe through both overloads of AppendZxfRecipe, with the text in recipe.lines and
// with the text as one string, and holds both to the same bytes and the same comma result.
TEST_F(ZxfExportTest, RecipeLinesCarryTheFieldsAndTheText) {
  struct Case {
    const char* name;
    RecipeData recipe;
    std::vector<std::string> want;
    bool had_comma;
  };
  RecipeData pale = Sample("Pale Ale", {"Pale Ale", "//MALT", "", "//NOTES", "Bottled."});
  RecipeData commas = Sample("Bitter, best", {"a, b"});
  commas.category = "Ale,English";
  RecipeData widest = Sample(std::string(50, 'n'));
  widest.category = std::string(25, 'c');
  widest.method = std::string(15, 'm');
  widest.volume = 99.9;
  widest.age_weeks = 99;
  widest.sg = 9.999;
  widest.efficiency = 999;
  RecipeData blank = Sample("Blank");
  blank.type = "";
  blank.unit = "";
  RecipeData formulated = Sample("Stout");
  formulated.type = "F";
  formulated.unit = "imp gal";
  // 23.25 is exact in binary, so it is a true tie: the expected 23.3 pins rounding away from zero,
  // where rounding ties to even would give 23.2.
  formulated.volume = 23.25;
  formulated.sg = 1.0555;
  formulated.efficiency = 0;
  // The pale recipe has to stay first: the country check after the loop compares with
  // cases[0].want[0].
  const Case cases[] = {
      {"text lines follow the recipe line, empty ones too",
       pale,
       {"DPale Ale,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75", "MPale Ale", "M//MALT", "M",
        "M//NOTES", "MBottled."},
       false},
      {"an empty text gives the recipe line alone",
       formulated,
       {"DStout,Pale Ale,23.3,4,Extract,1.056,1.012,F,imp gal,0"},
       false},
      {"commas in name and category written as ;, the text unchanged",
       commas,
       {"DBitter; best,Ale;English,5.0,4,Extract,1.050,1.012,T,gallons,75", "Ma, b"},
       true},
      {"the empty lines at the end of the text are not written",
       Sample("Mild", {"", "Mild", "", ""}),
       {"DMild,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75", "M", "MMild"},
       false},
      {"a text line of 254 characters makes a file line of 255",
       Sample("Long", {std::string(254, 'x')}),
       {"DLong,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75", "M" + std::string(254, 'x')},
       false},
      {"one of 255 (kept by an older table) goes out in two lines",
       Sample("Longer", {std::string(100, 'x') + " " + std::string(154, 'y')}),
       {"DLonger,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75",
        "M" + std::string(100, 'x') + " ", "M" + std::string(154, 'y')},
       false},
      {"every field at its width",
       widest,
       {"D" + std::string(50, 'n') + "," + std::string(25, 'c') + ",99.9,99," +
        std::string(15, 'm') + ",9.999,1.012,T,gallons,999"},
       false},
      {"a blank type and unit go out as one blank",
       blank,
       {"DBlank,Pale Ale,5.0,4,Extract,1.050,1.012, , ,75"},
       false},
  };
  // Serves twice: it builds the expected file bytes from want, and the text argument from
  // recipe.lines. A recipe without lines gives "", which adds nothing after the recipe line.
  const auto lines_of = [](const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from a string that is not empty shows that the writer appends. The text overload
    // resizes out and copies in at an offset, so a wrong offset would damage this prefix.
    std::string out = "before\r\n";
    EXPECT_EQ(AppendZxfRecipe(c.recipe, &out), c.had_comma);
    EXPECT_EQ(out, "before\r\n" + lines_of(c.want));
    // From the text as the export reads it, its lines each followed by CR LF: the same bytes.
    RecipeData fields = c.recipe;
    // With the lines gone, the text can only come from the second argument.
    fields.lines.clear();
    std::string from_text = "before\r\n";
    EXPECT_EQ(AppendZxfRecipe(fields, lines_of(c.recipe.lines), &from_text), c.had_comma);
    EXPECT_EQ(from_text, out);
  }
  SetCountryCode(49);
  std::string out;
  AppendZxfRecipe(pale, &out);
  // The cut at the first CR leaves the recipe line without its line end, the form in which want
  // holds it.
  EXPECT_EQ(out.substr(0, out.find('\r')), cases[0].want[0]) << "the point whatever the country";
}

// The overload that takes recipe.lines serves as the reference here; the block-copying one must
// give the same bytes for each text.
TEST_F(ZxfExportTest, TextLinesFromTheTextAreThoseFromTheLines) {
  // Lines are copied sixteen bytes at a time: line ends on both sides of each step, lines at the
  // 254 characters of a file line and past them, a stray LF inside a line, empty lines between.
  std::vector<std::vector<std::string>> texts = {{}, {""}, {"", ""}, {"a\nb", "", "c"}};
  // A 16-byte step runs only where 16 bytes of text remain. Alone with its CR LF, a line of 13
  // makes 15 bytes and takes the tail path; 14 makes 16, with the CR at index 14 of the first
  // block; 16 has its CR just past that block.
  for (size_t length : {1, 13, 14, 15, 16, 17, 18, 30, 31, 32, 33, 253, 254, 255, 600}) {
    texts.push_back({std::string(length, 'x')});
    // The short lines behind check that bytes a block copy carried past the line's end are
    // overwritten and none are left in the output.
    texts.push_back({std::string(length, 'x'), "", "y"});
    // The halves round down: 253 gives 126 + 1 + 126 = 253, which fits, while 254 and 255 both
    // give 127 + 1 + 127 = 255, one too long for a file line. The "z" behind needs the room that
    // is made anew after a line written in parts.
    texts.push_back({"z", std::string(length / 2, 'x') + " " + std::string(length / 2, 'w'), "z"});
  }
  std::vector<std::string> mixed;
  // Lengths 0 to 39 in a row make the lines start at shifting offsets in the text. The empty first
  // line is kept, since only empty lines at the end are dropped.
  for (size_t length = 0; length < 40; ++length) mixed.push_back(std::string(length, 'm'));
  texts.push_back(mixed);
  for (const std::vector<std::string>& lines : texts) {
    SCOPED_TRACE(::testing::PrintToString(lines));
    RecipeData recipe = Sample("Text", lines);
    std::string from_lines = "before\r\n";
    AppendZxfRecipe(recipe, &from_lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    recipe.lines.clear();
    std::string from_text = "before\r\n";
    AppendZxfRecipe(recipe, text, &from_text);
    EXPECT_EQ(from_text, from_lines);
  }
}

TEST_F(ZxfExportTest, TheFileHoldsTheRecipesOfTheListInListOrder) {
  Store(Sample("Zwickel", {"Zwickel", "//HOPS"}));
  RecipeData stout = Sample("Stout");
  stout.category = "Dark";
  Store(stout);
  // Two recipes sharing name and category are one line of the list; both go out.
  Store(Sample("Twin", {"first"}));
  Store(Sample("Twin", {"second"}));
  // Names alike in their first 25 characters share a name key.
  Store(Sample("Twin Brewers Special Ales 2"));
  // Stored after "2" but expected before it. The names differ only in their 27th character, so an
  // order by the 25-character key and then by ID would fail here.
  Store(Sample("Twin Brewers Special Ales 1"));
  const std::string zwickel =
      "DZwickel,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n"
      "MZwickel\r\nM//HOPS\r\n";
  const std::string stout_line = "DStout,Dark,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n";
  // The recipe lines of the twins are identical; only the texts "first" and "second" show that
  // both were written, in the order they were stored.
  const std::string twins =
      "DTwin,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMfirst\r\n"
      "DTwin,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMsecond\r\n"
      "DTwin Brewers Special Ales 1,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n"
      "DTwin Brewers Special Ales 2,Pale Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\n";
  struct Case {
    const char* name;
    char sort;
    std::string want;
  };
  // Both orders give the same file: Stout comes first by name, and its category Dark also comes
  // before Pale Ale.
  const Case cases[] = {
      {"by name", 'N', stout_line + twins + zwickel},
      {"by category", 'C', stout_line + twins + zwickel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSortOrder(c.sort);
    RecipeList().Clear();  // built by the export
    std::vector<std::string> steps;
    const ExportResult result =
        ZxfExport(File("OUT.ZXF"), ExportFormat::kZxf, [&](const ExchangeStep& s) {
          steps.push_back(s.line);
          return true;
        });
    ASSERT_EQ(result.status, ExportResult::Status::kDone) << result.message;
    // Six recipes from five list lines, as written counts recipes and the twins share a line.
    EXPECT_EQ(result.written, 6);
    EXPECT_EQ(Read("OUT.ZXF"), c.want);
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Stout", "Twin", "Twin", "Twin Brewers Special Ales 1",
                                        "Twin Brewers Special Ales 2", "Zwickel"}));
  }
  // Only the recipes of the list: a filtered list writes what it holds.
  SetSortOrder('N');
  RecipeList().Clear();
  // A list that is not empty is taken as it stands, so the export does not bring the other recipes
  // back.
  RecipeList().Add("Stout");
  ASSERT_EQ(ZxfExport(File("OUT.ZXF"), ExportFormat::kZxf).written, 1);
  // The same path held six recipes a moment ago; an exact match shows that the old content is
  // replaced, with no remainder behind the new line.
  EXPECT_EQ(Read("OUT.ZXF"), stout_line);
}

TEST_F(ZxfExportTest, CommasAreCountedAndNamed) {
  Store(Sample("Bitter, best"));
  RecipeData method = Sample("Mild");
  method.method = "Partial,mash";
  Store(method);
  Store(Sample("Plain"));
  const ExportResult result = ZxfExport(File("OUT.ZXF"), ExportFormat::kZxf);
  // The count is of recipes, not commas or fields: one has its comma in the name, one in the
  // method, and the third has none.
  EXPECT_EQ(result.with_commas, 2);
  EXPECT_EQ(CommaNotice(result.with_commas),
            "2 recipes had commas in a name, category or method; they were written as ;");
  EXPECT_EQ(CommaNotice(1),
            "1 recipe had commas in a name, category or method; it was written as ;");
  EXPECT_EQ(CommaNotice(0), "");
  // The same recipes count none here, because a text export does not go through the recipe line
  // that replaces commas.
  EXPECT_EQ(ZxfExport(File("OUT.TXT"), ExportFormat::kText).with_commas, 0);
}

TEST_F(ZxfExportTest, RunsThatDoNotFinishKeepNoFile) {
  Store(Sample("One"));
  Store(Sample("Two"));
  const ExportResult missing_dir = ZxfExport(File("NO/SUCH/DIR.ZXF"), ExportFormat::kZxf);
  EXPECT_EQ(missing_dir.status, ExportResult::Status::kCannotCreate);
  EXPECT_EQ(missing_dir.message, "Invalid filename entered.");

  testing::WriteBytes(File("OLD.ZXF"), "DOld\r\n");
  // Returning false stops the run at the first recipe. The old file is gone too, since creating
  // the export had already replaced it.
  const ExportResult cancelled =
      ZxfExport(File("OLD.ZXF"), ExportFormat::kZxf, [](const ExchangeStep&) { return false; });
  EXPECT_EQ(cancelled.status, ExportResult::Status::kCancelled);
  EXPECT_FALSE(testing::Exists(File("OLD.ZXF")));

  if (std::filesystem::exists("/dev/full")) {
    const ExportResult full = ZxfExport("/dev/full", ExportFormat::kZxf);
    EXPECT_EQ(full.status, ExportResult::Status::kFailed);
    // Two short recipes stay far below kFlushSize, so the write error appears only in Finish,
    // after the loop. Only the start of the message is compared, as the system's reason follows
    // it.
    EXPECT_EQ(full.message.rfind("Cannot write /dev/full: ", 0), 0u) << full.message;
  }
}

TEST_F(ZxfExportTest, ExportFileNamesAreUpperCasedInTheirNameOnly) {
  struct Case {
    const char* chosen;
    ExportFormat format;
    const char* want;
    bool ok;
  };
  // Only the part after the last slash counts, so a directory named x.zxf does not help, while
  // ".ZXF" may stand anywhere in the name, as in MINE.ZXF.BAK. The UTF-8 bytes c3 a4 pass through
  // unchanged.
  const Case cases[] = {
      {"/home/brewer/Swap/mine.zxf", ExportFormat::kZxf, "/home/brewer/Swap/MINE.ZXF", true},
      {"/home/brewer/x.zxf/mine", ExportFormat::kZxf, "/home/brewer/x.zxf/MINE", false},
      {"/tmp/mine.txt", ExportFormat::kZxf, "/tmp/MINE.TXT", false},
      {"/tmp/recipes", ExportFormat::kText, "/tmp/RECIPES", true},
      {"mine.zxf.bak", ExportFormat::kZxf, "MINE.ZXF.BAK", true},
      {"/tmp/M\xc3\xa4rzen.zxf", ExportFormat::kZxf, "/tmp/M\xc3\xa4RZEN.ZXF", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    std::string name;
    EXPECT_EQ(ExportFileName(c.chosen, c.format, &name), c.ok);
    // The name is filled in even when the function returns false.
    EXPECT_EQ(name, c.want);
  }
}

// Two brewers swap recipes: everything the one exports arrives at the other exactly.
TEST_F(ZxfExportTest, RecipesArriveExactlyInAnotherDataDirectory) {
  // An exact return needs values with no more decimals than the file carries, one for the volume
  // and three for the gravities, and texts that do not end in an empty line.
  RecipeData formulated =
      Sample("Formulated IPA", {"Formulated IPA", "", "//MALT", "9.0 lb Pale malt 2-row",
                                "0.5 lb Crystal 40L", "//HOPS", "1.0 oz Cascade 5.5% 60 min",
                                "//NOTES", "Ferment at 65 F, dry hop a week."});
  formulated.type = "F";
  formulated.category = "India Pale Ale";
  formulated.method = "All Grain";
  formulated.volume = 5.5;
  formulated.unit = "imp gal";
  formulated.age_weeks = 6;
  formulated.sg = 1.062;
  formulated.fg = 1.016;
  formulated.efficiency = 72;
  // The longest text line a recipe keeps, and the widest numbers.
  RecipeData liters = Sample("\x84pfelwein \xe1", {std::string(254, 'L'), "", "\tTab"});
  liters.unit = "liters";
  liters.volume = 99.9;
  liters.age_weeks = 99;
  liters.sg = 9.999;
  liters.efficiency = 999;
  // Blank type and unit stay blank.
  RecipeData blank = Sample("Empty text");
  blank.type = "";
  blank.unit = "";
  const std::vector<RecipeData> sent = {formulated, liters, blank};
  // Store works on a copy, so the recipes in sent keep the ID they were made with.
  for (RecipeData r : sent) Store(r);
  const std::string swap = dir() + "SWAP.ZXF";
  ASSERT_EQ(ZxfExport(swap, ExportFormat::kZxf).written, 3);

  const std::string other = testing::MakeTempDir("diduv-peer-");
  // The first tables are closed before the data directory changes. The swap file stays in the
  // first directory and is imported by its full path.
  Close();
  SetDataDirectory(other);
  ASSERT_TRUE(OpenDatabase().ok);
  CreateLists();
  const ImportResult result = ZxfImport(swap);
  ASSERT_EQ(result.status, ImportResult::Status::kDone) << result.message;
  ASSERT_EQ(result.imported, 3);
  // The file runs in list order (by name); the new IDs follow it.
  std::vector<RecipeData> want = {sent[2], sent[0], sent[1]};
  std::vector<RecipeData> got = Stored();
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    // The peer numbers from 1 in file order, so the formulated recipe, stored first here, arrives
    // as 2.
    want[i].id = static_cast<int32_t>(i + 1);
    EXPECT_EQ(got[i], want[i]);
  }
  // The tables are closed before their directory is removed.
  CloseDatabases();
  std::filesystem::remove_all(other);
}

}  // namespace
}  // namespace diduv
