// The text export's block per recipe, and its file: UTF-8 with CR LF.
#include "interchange/text_export.h"

#include <gtest/gtest.h>

#include "interchange/zxf_test_util.h"
#include "interchange/zxf_writer.h"
#include "storage/country.h"

namespace diduv {
namespace {

using TextExportTest = ExchangeTest;

// The lines expected before the recipe text, for a recipe with the values Sample gives. An empty
// alcohol_line leaves that line out, as TextExportBlock does when a gravity is 0, so the header
// has seven lines instead of eight.
std::vector<std::string> Header(const std::string& alcohol_line) {
  std::vector<std::string> lines = {"   Category         : Pale Ale                 ",
                                    "   Method           : Extract        ",
                                    "   Starting Gravity : 1.050", "   Ending Gravity   : 1.012"};
  if (!alcohol_line.empty()) lines.push_back(alcohol_line);
  lines.push_back("   Recipe Makes     : 5.0 gallons");
  lines.push_back("   Age Beer         :  4 weeks.");
  lines.push_back("");
  return lines;
}

// Takes a by value, so the caller's header is left as it was and can serve several cases.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(TextExportTest, BlocksHaveTheHeaderTheTextWithTitlesAndAFormFeed) {
  struct Case {
    const char* name;
    RecipeData recipe;
    std::vector<std::string> want;
  };
  const std::string alcohol = "   Alcohol content  : 4.9%";
  RecipeData no_fg = Sample("Young");
  no_fg.fg = 0;
  std::vector<std::string> no_fg_header = Header("");
  // Index 3 is the ending gravity with or without an alcohol line, since that line would come
  // after it.
  no_fg_header[3] = "   Ending Gravity   : 0.000";
  // The last two cases follow the after_section flag: after "//MALT" it is set, so "//HOPS" is
  // copied as plain text and clears it; after a closing "//NOTES" it is still set when the loop
  // ends, which adds the final empty line.
  const Case cases[] = {
      {"an empty text: the header, the empty line, the form feed", Sample("Empty"),
       Plus(Header(alcohol), {"\f"})},
      {"an ending gravity of 0 has no alcohol line", no_fg, Plus(no_fg_header, {"\f"})},
      {"sections become titles",
       Sample("Pale", {"Pale", "//MALT", "8 lb pale", "//HOPS", "1 oz Cascade", "//NOTES", "ok"}),
       Plus(Header(alcohol), {"Pale", "", "Malts/Sugars:", "8 lb pale", "", "Hops:", "1 oz Cascade",
                              "", "Notes:", "ok", "\f"})},
      {"two section lines in a row: the second written as it stands",
       Sample("Pale", {"//MALT", "//HOPS", "1 oz"}),
       Plus(Header(alcohol), {"", "Malts/Sugars:", "//HOPS", "1 oz", "\f"})},
      {"another // line gets the empty line only; a section line last gets one more",
       Sample("Pale", {"//MASH", "rest", "//NOTES"}),
       Plus(Header(alcohol), {"", "rest", "", "Notes:", "", "\f"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TextExportBlock(c.recipe), c.want);
  }
  // Set only after the loop, so the cases above run under the fixture's own country; index 2 is
  // the starting gravity.
  SetCountryCode(49);
  EXPECT_EQ(TextExportBlock(Sample("Pale"))[2], "   Starting Gravity : 1.050");
}

TEST_F(TextExportTest, TheFileIsUtf8WithCrLf) {
  // In code page 437, 0x84 is ä and 0xE1 is ß; each becomes two bytes in UTF-8. The category is
  // padded before that, to 25 characters, so its field takes 26 bytes in the file.
  RecipeData r = Sample("M\x84rzen", {"M\x84rzen", "Gro\xe1"});
  r.category = "M\x84rzen";
  Store(r);
  const ExportResult result = ZxfExport(File("OUT.TXT"), ExportFormat::kText);
  ASSERT_EQ(result.status, ExportResult::Status::kDone) << result.message;
  EXPECT_EQ(Read("OUT.TXT"),
            "   Category         : M\xc3\xa4rzen                   \r\n"
            "   Method           : Extract        \r\n"
            "   Starting Gravity : 1.050\r\n"
            "   Ending Gravity   : 1.012\r\n"
            "   Alcohol content  : 4.9%\r\n"
            "   Recipe Makes     : 5.0 gallons\r\n"
            "   Age Beer         :  4 weeks.\r\n"
            "\r\n"
            "M\xc3\xa4rzen\r\n"
            "Gro\xc3\x9f\r\n"
            "\f\r\n");
}

}  // namespace
}  // namespace diduv
