// Importing ZXF files into real tables: the reading rules for lines and fields, the skip rule by
// name key, new IDs in file order, the lists in step, the refusals, and a failed write leaving no
// half recipe.
#include "interchange/zxf_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "database/lists.h"
#include "database/settings.h"
#include "interchange/zxf_test_util.h"
#include "storage/country.h"

namespace diduv {
namespace {

// The fixture puts each input on disk and runs the whole import on it, so the cases cover reading,
// skipping and storing together. Both helpers write the same IN.ZXF, which stays there after the
// call, so a test can import that file a second time without writing it again.
class ZxfImportTest : public ExchangeTest {
 protected:
  ImportResult Import(const std::string& bytes) {
    Write("IN.ZXF", bytes);
    return ZxfImport(File("IN.ZXF"));
  }
  // The import with every step it reports.
  ImportResult Import(const std::string& bytes, std::vector<ExchangeStep>* steps) {
    Write("IN.ZXF", bytes);
    // The callback returns true each time, since false would cancel the import. It holds the
    // caller's vector by pointer and is used during this call, so the steps stand in the order in
    // which progress heard them.
    return ZxfImport(File("IN.ZXF"), [steps](const ExchangeStep& s) {
      steps->push_back(s);
      return true;
    });
  }
};

// The ten fields are name, category, batch quantity, aging weeks, method, starting and ending
// gravity, type, unit and efficiency. The line has 52 characters, 50 of them up to and including
// the comma after the unit; the case about the 255th character cuts it at 50, so a change of
// length here must be carried over there.
constexpr char kPale[] = "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75";

// What arrives from a file: the names and texts of the recipes stored, in ID order.
struct Arrived {
  // Names and texts are enough for the rules about lines; the numbers and other fields are
  // compared in the test of recipe lines.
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
  // With the leading "M" this makes a line of exactly 255 characters, the longest that is read
  // whole.
  const std::string text_254(254, 'x');
  // 300 characters, or 301 with the "M". Of these 254 arrive: the 200 a's, the blank and 53 of the
  // b's. The blank offers a place to wrap, which the reader must not use.
  const std::string longer = std::string(200, 'a') + " " + std::string(99, 'b');
  // A line end split between two reads of the file (64 KiB each), and a line longer than a read.
  const std::string pale_line = std::string(kPale) + "\r\n";
  // Places the line end across two reads. The recipe line takes 54 bytes with its CR LF, the "M"
  // one and the y's 65480, together 65535, so the CR is the last byte of the first 65536 and the
  // LF the first byte of the next read. A reader that forgot the CR would take that LF for an
  // empty line of its own.
  const std::string to_boundary(65536 - pale_line.size() - 2, 'y');
  // Longer than one read of 65536 bytes, so the line's end is not yet buffered when its first 254
  // characters of text have been taken; the line after it must still be found.
  const std::string across(70000, 'z');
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
      {"Ctrl-Z ending the last line is no character of it",
       std::string(kPale) + "\r\nMone\x1a",
       {{"Pale Ale", {"one"}}}},
      {"a Ctrl-Z before the end is no end: the recipes after it arrive",
       std::string(kPale) + "\r\nMone\r\n\x1a\r\nDStout\r\nMtwo\r\n",
       {{"Pale Ale", {"one"}}, {"Stout", {"two"}}}},
      {"other lines carry nothing, empty text lines stay",
       std::string(kPale) + "\r\nXjunk\r\n\r\nMone\r\nM\r\nMthree\r\n",
       {{"Pale Ale", {"one", "", "three"}}}},
      {"a text line before any recipe is ignored",
       "\r\nMstray\r\n" + std::string(kPale) + "\r\n",
       {{"Pale Ale", {}}}},
      {"a file line of 255 characters brings 254 characters of text",
       std::string(kPale) + "\r\nM" + text_254 + "\r\nMnext",
       {{"Pale Ale", {text_254, "next"}}}},
      {"one of 256: the rest of the line is not read",
       std::string(kPale) + "\r\nM" + text_254 + "!\r\nMnext",
       {{"Pale Ale", {text_254, "next"}}}},
      {"the rest of a longer line is neither read nor wrapped into the text",
       std::string(kPale) + "\r\nM" + longer + "\r\nMnext",
       {{"Pale Ale", {longer.substr(0, 254), "next"}}}},
      {"a line longer than a read of the file",
       pale_line + "M" + across + "\r\nMnext\r\n",
       {{"Pale Ale", {across.substr(0, 254), "next"}}}},
      {"CR and LF in two reads end one line",
       pale_line + "M" + to_boundary + "\r\nMnext",
       {{"Pale Ale", {to_boundary.substr(0, 254), "next"}}}},
      {"a Ctrl-Z alone in the second read is the end mark",
       pale_line + "M" + to_boundary + "\r\n\x1a",
       {{"Pale Ale", {to_boundary.substr(0, 254)}}}},
      {"an empty file", "", {}},
      {"fewer lines after more, then none",
       std::string(kPale) + "\r\nMone\r\nMtwo\r\nMthree\r\nDStout\r\nMfour\r\nDPorter\r\n",
       {{"Pale Ale", {"one", "two", "three"}}, {"Stout", {"four"}}, {"Porter", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs empty tables: nearly all of them bring a "Pale Ale", which would be skipped
    // by its name key if the one before were still stored. The tables are closed before their
    // directory is removed and opened again in the new one.
    Close();
    std::filesystem::remove_all(dir());
    std::filesystem::create_directories(dir());
    Open();
    const ImportResult result = Import(c.bytes);
    EXPECT_EQ(result.status, ImportResult::Status::kDone) << result.message;
    std::vector<Arrived> got;
    // Stored gives the recipes in ID order, which for new recipes is file order, so this
    // comparison checks the order too.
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
  // Sample must give the same numbers, method, type and unit as kPale spells out, since whole
  // recipes are compared; the category alone is set here.
  RecipeData pale = Sample("Pale Ale");
  pale.category = "Ale";
  RecipeData formulated = pale;
  formulated.type = "F";
  formulated.unit = "liters";
  // Expected for a line that ends after its name. The type is left at RecipeData's own initial
  // value, which therefore has to agree with the "T" the parser gives for a missing type.
  RecipeData defaults;
  defaults.name = "Only a name";
  defaults.unit = "gallons";
  RecipeData empty_type_unit = pale;
  // Blank fields in the middle of a line are expected as empty texts here, so what matters is that
  // they do not turn into "T" and "gallons" as truly empty ones do.
  RecipeData blank_type_unit = pale;
  blank_type_unit.type = "";
  blank_type_unit.unit = "";
  // Shared by two cases: texts exactly at their widths (50, 25, 15, 1 and 7 characters) and the
  // same texts one character longer. Both must give this recipe, so "FT" becomes "F" and "imp
  // gals" becomes "imp gal".
  RecipeData widths = defaults;
  widths.name = std::string(50, 'n');
  widths.category = std::string(25, 'c');
  widths.method = std::string(15, 'm');
  widths.type = "F";
  widths.unit = "imp gal";
  // The numbers stay 0, because "x", "y", "a" and "b" are no numbers; the 30 c's and 20 m's are
  // cut to 25 and 15.
  RecipeData garbage = defaults;
  garbage.name = "Odd";
  garbage.category = std::string(25, 'c');
  garbage.method = std::string(15, 'm');
  // Shared by two cases that lose the efficiency in different ways. In one, 50 characters of kPale
  // and 205 blanks fill the 255 that are read, so the "75" behind them is out of reach. In the
  // other the line ends after the unit, whose three trailing blanks are dropped.
  RecipeData trailing = pale;
  trailing.efficiency = 0;
  const Case cases[] = {
      {"all ten fields", kPale, pale},
      {"formulated, in liters", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,F,liters,75", formulated},
      {"missing fields empty or default", "DOnly a name", defaults},
      {"empty type and unit: T and gallons", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,,,75",
       empty_type_unit},
      {"a blank type and unit are no empty fields: kept blank",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012, ,  ,75", blank_type_unit},
      {"a blank last field present is empty: the default",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,   ",
       [&] {
         // Here the unit is the last field present, so its blanks are dropped first and the empty
         // rest reads as "gallons"; the same blanks followed by another comma would have been
         // kept. The efficiency is missing and reads as 0.
         RecipeData r = pale;
         r.efficiency = 0;
         return r;
       }()},
      {"texts at their widths",
       "D" + std::string(50, 'n') + "," + std::string(25, 'c') + ",,," + std::string(15, 'm') +
           ",,,F,imp gal",
       widths},
      {"texts one over their widths are cut",
       "D" + std::string(51, 'n') + "," + std::string(26, 'c') + ",,," + std::string(16, 'm') +
           ",,,FT,imp gals",
       widths},
      {"no numbers, long texts cut to their fields",
       "DOdd," + std::string(30, 'c') + ",x,y," + std::string(20, 'm') + ",a,b", garbage},
      {"control characters in the texts read as blanks",
       "DPale\tAle\x1b,Ale\x01,5.0,4,Ex\x7ftract,1.050,1.012,T,gallons,75",
       [&] {
         // The TAB and the 0x7F inside the texts become single blanks. The 0x1B after the name and
         // the 0x01 after the category become trailing blanks, which must make no difference to
         // the comparison.
         RecipeData r = pale;
         r.name = "Pale Ale";
         r.method = "Ex tract";
         return r;
       }()},
      {"anything after a tenth comma is ignored",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75,extra,fields", pale},
      {"nothing past the 255th character of the line is read",
       std::string(kPale).substr(0, 50) + std::string(255 - 50, ' ') + "75", trailing},
      {"the last field present loses its trailing blanks",
       "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons   ", trailing},
  };
  // Read over one recipe again and again, as the reader does, every field is the line's.
  RecipeData reused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeData got = ParseRecipeLine(c.line);
    EXPECT_EQ(got, c.want);
    // reused still holds the previous case's values, so a field the parser failed to set would
    // show up as a leftover, such as an efficiency of 75 on a line without one.
    ParseRecipeLineInto(c.line, &reused);
    EXPECT_EQ(reused, c.want);
  }
  // Numbers carry the point whatever the country.
  SetCountryCode(49);
  // With this country the program's own decimal separator is a comma, which the last check
  // confirms; without that check the two before it would prove nothing about the country.
  EXPECT_DOUBLE_EQ(ParseRecipeLine(kPale).sg, 1.05);
  EXPECT_DOUBLE_EQ(ParseRecipeLine(kPale).volume, 5.0);
  EXPECT_EQ(Country().decimal_separator, ',');
}

TEST_F(ZxfImportTest, RecipesNamedLikeStoredOnesInTheirFirst25CharactersAreSkipped) {
  // The first 25 characters run up to the blank before the digit, so "Number 1" and "Number 2"
  // share one key. The lower-case name differs from its first letter on and is a recipe of its
  // own.
  Store(Sample("American Pale Ale Number 1"));
  const std::string file =
      "DAmerican Pale Ale Number 2,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMskipped\r\n"
      "Damerican pale ale number 2,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMkept\r\n"
      "DBrown,Ale\r\nMfirst brown\r\n"
      "DBrown,Ale\r\nMsecond brown, same file\r\n"
      "D,Nameless\r\n"
      "D   ,Blank name\r\n";
  std::vector<ExchangeStep> steps;
  const ImportResult result = Import(file, &steps);
  ASSERT_EQ(result.status, ImportResult::Status::kDone) << result.message;
  EXPECT_EQ(result.imported, 2);
  EXPECT_EQ(result.skipped, 4);
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"American Pale Ale Number 1",
                                                     "american pale ale number 2", "Brown"}));
  // One step for each recipe of the file, skipped ones included; the size is asserted first
  // because the steps are indexed below.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, ExchangeStep::Kind::kSkipped);
  EXPECT_FALSE(steps[0].reason.empty());
  EXPECT_EQ(steps[1].kind, ExchangeStep::Kind::kImported);
  EXPECT_EQ(steps[3].kind, ExchangeStep::Kind::kSkipped);
  RecipeData brown;
  // ID 1 was stored beforehand and ID 2 went to the lower-case name, so Brown has 3: skipped
  // recipes use up no ID. Its text shows that the first of the two Browns was kept.
  ASSERT_TRUE(LoadRecipe(3, &brown));
  EXPECT_EQ(brown.lines, (std::vector<std::string>{"first brown"}));

  // The same file again adds nothing.
  const ImportResult again = ZxfImport(File("IN.ZXF"));
  // All six are skipped now: four by name, as the two imported before are stored by this time, and
  // the two without a name as before.
  EXPECT_EQ(again.imported, 0);
  EXPECT_EQ(again.skipped, 6);
  EXPECT_EQ(Stored().size(), 3u);
}

TEST_F(ZxfImportTest, NewRecipesGetNewIdsInFileOrderAndJoinTheLists) {
  Store(Sample("Old"));
  Store(Sample("Older"));
  SetSortOrder('C');
  // The list has to be built before the import, because the import adds to a list that is already
  // built and leaves an unbuilt one alone.
  BuildRecipeList();
  ASSERT_EQ(RecipeList().size(), 2u);
  // Both switches are turned on here so that the check after the run can tell restored from left
  // off, as the import switches them off while it works.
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
  // A copy, taken before the list is built anew from the tables. If the two are equal, the import
  // put its recipes where a full build would, order included.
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
  // The name ends like an exchange file's, so it is the kind of the path and not its name that
  // leads to the refusal.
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
    // The missing file and the folder have no bytes to write. The notes file has a good recipe on
    // its second line, which must not be imported either, since the first line decides.
    if (!c.bytes.empty()) testing::WriteBytes(c.path, c.bytes);
    const ImportResult result = ZxfImport(c.path);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_TRUE(Stored().empty());
  }
}

TEST_F(ZxfImportTest, RecipesWithoutANameOrWithNumbersTheTableCannotHoldAreSkippedWithTheReason) {
  struct Case {
    const char* name;
    std::string line;
    std::string reason;  // "" for a recipe that is stored
  };
  // The length is given because a string made from the literal alone would end at its first NUL
  // and be empty.
  const std::string nul_name("\0\0\0", 3);
  // A number is judged by the text it becomes at the field's decimals: 99.94 gives "99.9", four
  // characters, while 99.95 gives "100.0", five, and is refused. In the same way 9.9995 becomes
  // "10.000" and -1 becomes "-1.000", six characters for a field of five. The aging time of
  // 99999999999 is held at the largest 32-bit int, which is why the message shows 2147483647.
  const Case cases[] = {
      {"a name of NUL bytes", "D" + nul_name + ",Ale", "it has no name"},
      {"a name of blanks and control characters", "D \t\x7f\xff\x01,Ale", "it has no name"},
      {"a name after control characters", "D\x01Named", ""},
      {"aging time 99 fits", "DAge 99,Ale,5.0,99", ""},
      {"aging time 100 does not", "DAge 100,Ale,5.0,100",
       "The aging time in weeks 100 does not fit the recipe table (2 characters). Nothing was "
       "saved."},
      {"aging time 99999999999 does not", "DAge huge,Ale,5.0,99999999999",
       "The aging time in weeks 2147483647 does not fit the recipe table (2 characters). Nothing "
       "was saved."},
      {"batch 99.94 rounds to 99.9", "DBatch 99.94,Ale,99.94", ""},
      {"batch 99.95 rounds to 100.0, one character too many", "DBatch 99.95,Ale,99.95",
       "The batch quantity 100.0 does not fit the recipe table (4 characters with 1 decimal). "
       "Nothing was saved."},
      {"starting gravity 9.999 fits", "DGravity 9.999,Ale,5.0,4,Extract,9.999", ""},
      {"starting gravity 9.9995 rounds to 10.000", "DGravity 9.9995,Ale,5.0,4,Extract,9.9995",
       "The starting gravity 10.000 does not fit the recipe table (5 characters with 3 decimals). "
       "Nothing was saved."},
      {"ending gravity -1", "DGravity -1,Ale,5.0,4,Extract,1.050,-1",
       "The ending gravity -1.000 does not fit the recipe table (5 characters with 3 decimals). "
       "Nothing was saved."},
      {"efficiency 999 fits", "DEfficiency 999,Ale,5.0,4,Extract,1.050,1.010,T,gallons,999", ""},
      {"efficiency 1000 does not", "DEfficiency 1000,Ale,5.0,4,Extract,1.050,1.010,T,gallons,1000",
       "The mash efficiency 1000 does not fit the recipe table (3 characters). Nothing was "
       "saved."},
  };
  std::string file;
  // All cases go into one file, each with a text line, so a skipped recipe stands between stored
  // ones and neither it nor its text may disturb the next.
  for (const Case& c : cases) file += c.line + "\r\nMtext\r\n";
  std::vector<ExchangeStep> steps;
  const ImportResult result = Import(file, &steps);
  ASSERT_EQ(result.status, ImportResult::Status::kDone) << result.message;
  // Progress hears the recipes in file order, one step each, so step i belongs to case i; the loop
  // below relies on the two sizes being equal.
  ASSERT_EQ(steps.size(), std::size(cases));
  std::vector<std::string> want_stored;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(steps[i].kind, cases[i].reason.empty() ? ExchangeStep::Kind::kImported
                                                     : ExchangeStep::Kind::kSkipped);
    EXPECT_EQ(steps[i].reason, cases[i].reason);
    // The expected name is the parser's, not the one typed in the case, because control characters
    // in it have been turned into blanks by then.
    if (cases[i].reason.empty()) want_stored.push_back(ParseRecipeLine(cases[i].line).name);
  }
  EXPECT_EQ(StoredNames(), want_stored);
  EXPECT_EQ(result.imported, static_cast<int>(want_stored.size()));
  EXPECT_EQ(result.skipped, static_cast<int>(steps.size() - want_stored.size()));
  // The numbers stored are those shown, rounded as the field rounds them.
  for (const RecipeData& r : Stored()) {
    // The field keeps one decimal, so the 99.94 of the file comes back as 99.9.
    if (r.name == "Batch 99.94") {
      EXPECT_DOUBLE_EQ(r.volume, 99.9);
    }
  }
}

// Files no exchange program wrote, among them ones that never end: each is refused or ended at
// once, in memory of the size of one read of the file.
TEST_F(ZxfImportTest, EndlessAndHugeFilesAreRefusedOrEndedAtOnce) {
  const std::string fifo = File("PIPE.ZXF");
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so the import has
  // to refuse it without such a wait. If the FIFO could not be made, the case would merely repeat
  // the one of a missing file, hence the assert.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Sparse files: 64 GiB of zeros, and a recipe line followed by a line of a gigabyte of zeros.
  const std::string zeros = File("ZEROS.ZXF");
  testing::WriteBytes(zeros, "");
  // Growing the file writes no data: the new part reads as zeros. The first byte is then a NUL and
  // no "D", which settles the answer without reading on.
  std::filesystem::resize_file(zeros, uint64_t{64} << 30);
  const std::string holed = File("HOLED.ZXF");
  // The third line is an "M" followed by zeros to the end of the file, with no line end to be
  // found.
  testing::WriteBytes(holed, std::string(kPale) + "\r\nMPale Ale\r\nM");
  std::filesystem::resize_file(holed, uint64_t{1} << 30);
  // A four-line text whose third line is ten million characters long.
  const std::string long_text = File("LONG.ZXF");
  // Ten million characters are below the limit of 67108864 for a line passed over, so this line is
  // cut to 254 characters of text and the reading goes on to the one after it.
  testing::WriteBytes(long_text, std::string(kPale) + "\r\nMPale Ale\r\nM//MALT\r\nM" +
                                     std::string(10'000'000, 'm') + "\r\nM//HOPS\r\n");
  struct Case {
    const char* name;
    std::string path;
    ImportResult::Status status;
    std::string message;
    int imported;
  };
  // The unread count of the gigabyte file follows from reads of 65536 bytes. The long line starts
  // at byte 65, so after 1024 reads (67108864 bytes) it is still 65 short of the limit and one
  // more read is needed: 1073741824 - 67108864 - 65536 = 1006567424 bytes remain. Its recipe is
  // not counted, because the reading stopped within its text.
  const Case cases[] = {
      {"/dev/zero", "/dev/zero", ImportResult::Status::kCannotOpen,
       "Cannot open /dev/zero: Not a regular file", 0},
      {"a FIFO", fifo, ImportResult::Status::kCannotOpen,
       "Cannot open " + fifo + ": Not a regular file", 0},
      {"64 GiB of zeros", zeros, ImportResult::Status::kNotZxf, zeros + " is not an ZXF file.", 0},
      {"a line of a gigabyte", holed, ImportResult::Status::kFailed,
       "Cannot read " + holed +
           ": line 3 is longer than 67108864 characters, which no exchange file has: the reading "
           "stopped there; the last " +
           std::to_string((uint64_t{1} << 30) - (uint64_t{1} << 26) - 65536) +
           " bytes of the file were not read",
       0},
      {"a four-line text with a line of ten million characters", long_text,
       ImportResult::Status::kDone, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImportResult result = ZxfImport(c.path);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.imported, c.imported);
  }
  RecipeData pale;
  // The cases share one set of tables, so finding the long file's recipe under ID 1 also shows
  // that the files before it stored nothing.
  ASSERT_TRUE(LoadRecipe(1, &pale));
  EXPECT_EQ(pale.lines,
            (std::vector<std::string>{"Pale Ale", "//MALT", std::string(254, 'm'), "//HOPS"}));
}

// The recipes are committed a batch at a time before progress hears of them, so a cancel stops
// the import after the batch at hand; what it counts is what the table holds.
TEST_F(ZxfImportTest, CancelStopsAfterTheBatchAtHandCountingWhatIsStored) {
  Write("IN.ZXF", ManyRecipes(2500));
  int heard = 0;
  const ImportResult result =
      ZxfImport(File("IN.ZXF"), [&](const ExchangeStep&) { return ++heard < 2; });
  EXPECT_EQ(result.status, ImportResult::Status::kCancelled);
  // No step is reported after the cancel, although the rest of the batch is already committed. So
  // imported can be far above heard: it counts the stored recipes, not the reported ones.
  EXPECT_EQ(heard, 2);
  EXPECT_GE(result.imported, 2);
  EXPECT_LT(result.imported, 2500);
  EXPECT_EQ(result.imported, LiveCount(kRecipeArea) - 1);  // the placeholder besides
}

TEST_F(ZxfImportTest, AFailedWriteLeavesNoHalfRecipe) {
  Store(Sample("Stored before"));
  // The three text lines make the import write the memo file as well as the table and its indexes,
  // so a write can fail between the parts of one recipe.
  Write("IN.ZXF", std::string(kPale) + "\r\nMPale Ale\r\nM//MALT\r\nM8 lb pale malt\r\n");
  ExpectBeforeOrAfterAtEveryFailedWrite([&] { ZxfImport(File("IN.ZXF")); });
  // By the end the import must have gone through, with Pale Ale stored once however often the file
  // was run.
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Stored before", "Pale Ale"}));
}

}  // namespace
}  // namespace diduv
