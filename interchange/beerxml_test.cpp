// Reading BeerXML leniently and writing it exactly: small files of our own making in the shapes
// other programs write (letter case, missing wrappers, decimal commas, units, byte-order marks,
// Latin-1), files that are refused with one message, hostile files, a file told by its content, the
// writer's document holding every element BeerXML 1.0 requires and nothing a strict reader
// refuses, and the notes lines that keep what the tables cannot.
#include "interchange/beerxml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "interchange/beerxml_notes.h"

namespace diduv {
namespace {

// One recipe with a fermentable and a hop, in the standard's letter case.
std::string Standard(const std::string& head = "<?xml version=\"1.0\"?>") {
  // The raw string begins with a line break, so head has the first line to itself. An XML
  // declaration may only stand at the very start of a document, so nothing may be put before head.
  return head + R"(
<RECIPES><RECIPE><NAME>Dry Stout</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE>
<STYLE><NAME>Dry Stout</NAME><VERSION>1</VERSION><OG_MIN>1.038</OG_MIN></STYLE>
<BATCH_SIZE>20.0</BATCH_SIZE><EFFICIENCY>72</EFFICIENCY><OG>1.042</OG>
<FERMENTABLES><FERMENTABLE><NAME>Roasted Barley</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>
<AMOUNT>0.4</AMOUNT><YIELD>55</YIELD><COLOR>300</COLOR></FERMENTABLE></FERMENTABLES>
<HOPS><HOP><NAME>Fuggle</NAME><VERSION>1</VERSION><ALPHA>4.5</ALPHA><AMOUNT>0.05</AMOUNT>
<USE>Boil</USE><TIME>60</TIME></HOP></HOPS>
<NOTES>Mash thick.</NOTES></RECIPE></RECIPES>)";
}

// Each case yields one recipe with one hop, so three values cover a text, a number and a number
// inside a nested list. Names are expected in UTF-8 whatever the file's encoding: the Latin-1 byte
// E4 must come back as C3 A4. In the case with unknown elements, the NAME inside FOO must not be
// taken for the recipe's own, so only direct children may count.
TEST(BeerXmlReaderTest, ReadsWhatOtherProgramsWriteLeniently) {
  struct Case {
    const char* name;
    std::string file;
    std::string want_name;
    double want_batch;
    double want_alpha;
  };
  const Case cases[] = {
      {"standard file", Standard(), "Dry Stout", 20.0, 4.5},
      {"element names in lower case",
       "<recipes><recipe><name>Mild</name><batch_size>19</batch_size><hops><hop><name>Fuggle</name>"
       "<alpha>4.2</alpha></hop></hops></recipe></recipes>",
       "Mild", 19, 4.2},
      {"no RECIPES wrapper and no VERSION",
       "<RECIPE><NAME>Mild</NAME><BATCH_SIZE>19</BATCH_SIZE><HOPS><HOP><ALPHA>4</ALPHA></HOP>"
       "</HOPS></RECIPE>",
       "Mild", 19, 4},
      {"decimal comma",
       "<RECIPES><RECIPE><NAME>Bock</NAME><BATCH_SIZE>20,5</BATCH_SIZE><HOPS><HOP>"
       "<ALPHA>4,5</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "Bock", 20.5, 4.5},
      {"units written after the numbers",
       "<RECIPES><RECIPE><NAME>Bock</NAME><BATCH_SIZE> 23 L</BATCH_SIZE><HOPS><HOP><ALPHA>6.1 %"
       "</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "Bock", 23, 6.1},
      {"unknown elements around and inside",
       "<EXPORT><DATA><RECIPE><FOO><NAME>not this</NAME></FOO><NAME>Alt</NAME><BATCH_SIZE>10"
       "</BATCH_SIZE><X-EXTRA>1</X-EXTRA><HOPS><HOP><ALPHA>5</ALPHA><COST>2</COST></HOP></HOPS>"
       "</RECIPE></DATA></EXPORT>",
       "Alt", 10, 5},
      {"UTF-8 byte-order mark",
       "\xEF\xBB\xBF<RECIPES><RECIPE><NAME>M\xC3\xA4rzen</NAME><BATCH_SIZE>20</BATCH_SIZE>"
       "<HOPS><HOP><ALPHA>4</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "M\xC3\xA4rzen", 20, 4},
      {"Latin-1 declaration",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RECIPES><RECIPE><NAME>"
       "M\xE4rzen</NAME><BATCH_SIZE>20</BATCH_SIZE><HOPS><HOP><ALPHA>4"
       "</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "M\xC3\xA4rzen", 20, 4},
      {"Latin-1 bytes without a declaration",
       "<RECIPES><RECIPE><NAME>M\xE4rzen</NAME><BATCH_SIZE>20</BATCH_SIZE><HOPS><HOP><ALPHA>4"
       "</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "M\xC3\xA4rzen", 20, 4},
      {"CDATA and entities in the name",
       "<RECIPES><RECIPE><NAME><![CDATA[Fish & Chips]]> &amp; Co</NAME><BATCH_SIZE>20"
       "</BATCH_SIZE><HOPS><HOP><ALPHA>4</ALPHA></HOP></HOPS></RECIPE></RECIPES>",
       "Fish & Chips & Co", 20, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BeerXmlReadResult read = ReadBeerXml(c.file);
    // An ASSERT leaves the whole test, not just this case, so the cases after a failing one do not
    // run. It is needed here because the lines below index recipes[0], and the same goes for the
    // hop count before hops[0].
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(read.recipes.size(), 1u);
    const BeerXmlRecipe& r = read.recipes[0];
    EXPECT_EQ(r.name, c.want_name);
    EXPECT_DOUBLE_EQ(r.batch_liters, c.want_batch);
    ASSERT_EQ(r.hops.size(), 1u);
    EXPECT_DOUBLE_EQ(r.hops[0].alpha_percent, c.want_alpha);
  }
}

// Checks the fields the lenient cases pass over, against the one sample that has them all.
TEST(BeerXmlReaderTest, StandardFileGivesEveryPart) {
  const BeerXmlReadResult read = ReadBeerXml(Standard());
  ASSERT_TRUE(read.ok);
  const BeerXmlRecipe& r = read.recipes[0];
  EXPECT_EQ(r.type, "All Grain");
  EXPECT_EQ(r.style.name, "Dry Stout");
  EXPECT_DOUBLE_EQ(r.style.og_min, 1.038);
  // The sample gives OG_MIN but neither OG_MAX nor FG. An absent element must stay missing instead
  // of turning into 0, because the writer leaves out missing optional figures but writes a given
  // zero.
  EXPECT_FALSE(Given(r.style.og_max));
  EXPECT_DOUBLE_EQ(r.efficiency_percent, 72);
  EXPECT_DOUBLE_EQ(r.og, 1.042);
  EXPECT_FALSE(Given(r.fg));
  ASSERT_EQ(r.fermentables.size(), 1u);
  EXPECT_EQ(r.fermentables[0].name, "Roasted Barley");
  EXPECT_DOUBLE_EQ(r.fermentables[0].amount_kg, 0.4);
  EXPECT_DOUBLE_EQ(r.fermentables[0].yield_percent, 55);
  EXPECT_DOUBLE_EQ(r.fermentables[0].color_lovibond, 300);
  EXPECT_EQ(r.hops[0].use, "Boil");
  EXPECT_DOUBLE_EQ(r.hops[0].time_minutes, 60);
  EXPECT_EQ(r.notes, "Mash thick.");
}

// When both separators occur, the last one marks the decimals and the earlier one groups
// thousands: "1.234,5" and "1,234.5" both give 1234.5. An "e" counts as an exponent only with
// digits after it, so "4E1 kg" is 40 while "7 ebc" stays 7.
TEST(BeerXmlReaderTest, NumbersAreReadAsBrewersWriteThem) {
  const std::map<std::string, double> cases = {
      {"20", 20},          {" 20.5 ", 20.5},  {"20,5", 20.5}, {"1.234,5", 1234.5},
      {"1,234.5", 1234.5}, {"5.5 %", 5.5},    {"60min", 60},  {"-3", -3},
      {"+.5", 0.5},        {"1.2e-2", 0.012}, {"4E1 kg", 40}, {"7 ebc", 7},
  };
  // A std::map iterates in the order of its keys, so the cases run sorted by text and not as
  // written above. A text entered twice would be tested once.
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    EXPECT_DOUBLE_EQ(ReadBeerXmlNumber(text), want);
  }
  // Texts without a leading number give a missing figure, never 0. "1e999" and "-1e400" lie beyond
  // the range of a double and must be missing too, not infinite, and a unit ahead of the number
  // ("kg 5") is not skipped.
  for (const char* none : {"", "abc", "-", ".", "1e999", "-1e400", "kg 5"}) {
    SCOPED_TRACE(none);
    EXPECT_FALSE(Given(ReadBeerXmlNumber(none)));
  }
  // A number of 5000 digits overflows without any exponent, as a double ends near 1.8e308.
  EXPECT_FALSE(Given(ReadBeerXmlNumber(std::string(5000, '9'))));
}

TEST(BeerXmlReaderTest, FilesThatAreNoRecipesGiveOneMessage) {
  // The closing tags make this well-formed XML, and a recipe lies at the bottom, so the depth is
  // the only ground for refusing it.
  std::string deep;
  for (int i = 0; i < 10000; ++i) deep += "<A>";
  deep += "<RECIPE><NAME>x</NAME></RECIPE>";
  for (int i = 0; i < 10000; ++i) deep += "</A>";
  // Each level repeats the one below ten times, so lol3 would grow to 100 copies of "lol", a mere
  // 300 characters. The refusal must therefore come from the declarations themselves and not from
  // the size of the expanded text.
  const std::string laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">"
      "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
      "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
      "<RECIPES><RECIPE><NAME>&lol3;</NAME></RECIPE></RECIPES>";
  // The empty elements alone use up the permitted number of tags, and the RECIPES tags go beyond
  // it. At four bytes each they come to about 4 MB, well under the size limit, so it is the tag
  // count that has to refuse the file.
  std::string many = "<RECIPES>";
  for (size_t i = 0; i < kMaxBeerXmlTags; ++i) many += "<a/>";
  many += "</RECIPES>";
  struct Case {
    const char* name;
    std::string file;
    std::string message_begins;
  };
  const Case cases[] = {
      {"empty file", "", "The file is not XML"},
      {"plain text", "Pale Ale\r\n5 gallons\r\n", "The file is not XML"},
      {"broken XML", "<RECIPES><RECIPE><NAME>x</RECIPE>", "The file is not XML"},
      {"XML without a recipe", "<RECIPES><HOP><NAME>Saaz</NAME></HOP></RECIPES>",
       "The file holds no BeerXML recipe"},
      {"elements nested 10000 deep", deep, "The file nests its elements more than 64"},
      {"entity bomb", laughs, "The file declares entities"},
      {"too large", std::string(kMaxBeerXmlBytes + 1, ' '), "The file is larger than 32 MB"},
      {"a million empty elements", many, "The file holds more than 1048576 tags"},
  };
  // Some files break more than one rule, and the expected message then fixes which check comes
  // first. The oversized file is nothing but blanks, hence no XML either, yet it must be refused
  // for its size.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BeerXmlReadResult read = ReadBeerXml(c.file);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.recipes.empty());
    // rfind with position 0 can match only at the start, which makes this a test for a prefix. The
    // rest of the message may change freely; printing it shows what was said instead.
    EXPECT_EQ(read.message.rfind(c.message_begins, 0), 0u) << read.message;
  }
}

// An entity nobody declared is not an error and keeps its spelling, "&" and ";" included.
// Character references are still resolved: 72 is the code of "H", so "&#72;op" becomes "Hop".
TEST(BeerXmlReaderTest, UndeclaredEntitiesStayText) {
  const BeerXmlReadResult read =
      ReadBeerXml("<RECIPES><RECIPE><NAME>&lol9; &#72;op</NAME></RECIPE></RECIPES>");
  ASSERT_TRUE(read.ok) << read.message;
  EXPECT_EQ(read.recipes[0].name, "&lol9; Hop");
}

// The elements BeerXML 1.0 requires of each record.
const std::map<std::string, std::vector<std::string>>& Required() {
  // Built on the first call and then shared. Callers compare find() with end() from separate
  // calls, which works only because the function returns a reference to this one map and not a
  // copy.
  static const std::map<std::string, std::vector<std::string>> required = {
      {"RECIPE",
       {"NAME", "VERSION", "TYPE", "STYLE", "EQUIPMENT", "BREWER", "BATCH_SIZE", "BOIL_SIZE",
        "BOIL_TIME", "EFFICIENCY", "HOPS", "FERMENTABLES", "MISCS", "YEASTS", "WATERS", "MASH"}},
      {"EQUIPMENT", {"NAME", "VERSION", "BOIL_SIZE", "BATCH_SIZE"}},
      {"STYLE",
       {"NAME", "CATEGORY", "VERSION", "CATEGORY_NUMBER", "STYLE_LETTER", "STYLE_GUIDE", "TYPE",
        "OG_MIN", "OG_MAX", "FG_MIN", "FG_MAX", "IBU_MIN", "IBU_MAX", "COLOR_MIN", "COLOR_MAX"}},
      {"HOP", {"NAME", "VERSION", "ALPHA", "AMOUNT", "USE", "TIME"}},
      {"FERMENTABLE", {"NAME", "VERSION", "TYPE", "AMOUNT", "YIELD", "COLOR"}},
      {"YEAST", {"NAME", "VERSION", "TYPE", "FORM", "AMOUNT"}},
      {"MISC", {"NAME", "VERSION", "TYPE", "USE", "TIME", "AMOUNT"}},
      {"MASH", {"NAME", "VERSION", "GRAIN_TEMP", "MASH_STEPS"}},
      {"MASH_STEP", {"NAME", "VERSION", "TYPE", "STEP_TIME", "STEP_TEMP"}},
  };
  return required;
}

TEST(BeerXmlWriterTest, DocumentHoldsEveryRequiredElementAndReadsBack) {
  BeerXmlRecipe r = ReadBeerXml(Standard()).recipes[0];
  // Holds characters that must be escaped and one that XML 1.0 cannot hold. Once the control
  // character is dropped, a trailing blank is left, which the reader trims, so the name expected
  // below ends at the ">".
  r.name = "Fish & Chips <Stout> \x01";
  BeerXmlYeast yeast;
  yeast.name = "Irish Ale";
  yeast.amount = 0.125;
  yeast.product_id = "1084";
  yeast.attenuation_percent = 73;
  // Written in lower case on purpose: the writer puts the standard's own spelling of a choice into
  // the document, so "Very High" comes back. The hop type "aroma" below does the same.
  yeast.flocculation = "very high";
  r.yeasts.push_back(yeast);
  // The braces fill the members in the order they are declared, so a member added or moved in
  // these structs shifts the values here. In the mash step, 12.5 is the infused liters and 66 the
  // temperature.
  r.miscs.push_back(BeerXmlMisc{"Irish Moss", "Fining", "Boil", 15, 0.005, true});
  r.mash = BeerXmlMash{"Single", 20, {BeerXmlMashStep{"Rest", "Infusion", 12.5, 66, 60}}};
  // What a hop record holds beyond its amount and use.
  BeerXmlHop& hop = r.hops[0];
  // hop refers to an element of r.hops, so nothing may be added to that vector while it is in use.
  hop.hop_type = "aroma";
  hop.form = "Leaf";
  hop.beta = 4.5;
  hop.hsi = 15;
  hop.origin = "Germany";
  hop.humulene = 20;
  hop.caryophyllene = 7.5;
  hop.cohumulone = 24;
  hop.myrcene = 40;
  // The same recipe goes in twice, so the document shows that a second record is written as fully
  // as the first.
  const std::string document = WriteBeerXml({r, r});
  EXPECT_EQ(document.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);

  // The document is parsed with pugixml directly and not with ReadBeerXml, whose leniency about
  // letter case and missing wrappers could hide a mistake of the writer.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(document.c_str()));
  ASSERT_TRUE(doc.child("RECIPES"));
  int records = 0;
  for (pugi::xpath_node found : doc.select_nodes("//*")) {
    const pugi::xml_node n = found.node();
    const auto it = Required().find(n.name());
    // The query finds every element, most of them plain fields or list wrappers such as HOPS. Only
    // names with an entry in Required() are records to be checked.
    if (it == Required().end()) continue;
    ++records;
    SCOPED_TRACE(n.name());
    // An element that is present but empty passes, as child() gives a null node only when the
    // element is absent. BREWER and WATERS are empty here.
    for (const std::string& child : it->second) EXPECT_TRUE(n.child(child.c_str())) << child;
    EXPECT_STREQ(n.child_value("VERSION"), "1");
  }
  // Guards against a loop that checks nothing: each of the two recipes holds one record of each of
  // the nine kinds in Required(), 18 in all. Adding a second hop above, or a kind to the map,
  // changes this number.
  EXPECT_EQ(records, 2 * 9);

  const BeerXmlReadResult back = ReadBeerXml(document);
  ASSERT_TRUE(back.ok) << back.message;
  ASSERT_EQ(back.recipes.size(), 2u);
  // The second copy is examined, so a reader that mixed up or lost records after the first recipe
  // would fail here.
  const BeerXmlRecipe& b = back.recipes[1];
  EXPECT_EQ(b.name, "Fish & Chips <Stout>");  // the control character cannot stand in XML
  EXPECT_DOUBLE_EQ(b.fermentables[0].amount_kg, 0.4);
  EXPECT_DOUBLE_EQ(b.hops[0].amount_kg, 0.05);
  EXPECT_EQ(b.hops[0].hop_type, "Aroma");
  EXPECT_EQ(b.hops[0].form, "Leaf");
  EXPECT_EQ(b.hops[0].origin, "Germany");
  const double figures[] = {b.hops[0].beta,          b.hops[0].hsi,        b.hops[0].humulene,
                            b.hops[0].caryophyllene, b.hops[0].cohumulone, b.hops[0].myrcene};
  // ElementsAre compares with ==, without the small tolerance of EXPECT_DOUBLE_EQ. All six figures
  // have an exact binary form.
  EXPECT_THAT(figures, ::testing::ElementsAre(4.5, 15, 20, 7.5, 24, 40));
  EXPECT_DOUBLE_EQ(b.og, 1.042);
  EXPECT_DOUBLE_EQ(b.miscs[0].amount, 0.005);
  EXPECT_TRUE(b.miscs[0].amount_is_weight);
  EXPECT_EQ(b.yeasts[0].product_id, "1084");
  EXPECT_DOUBLE_EQ(b.yeasts[0].attenuation_percent, 73);
  EXPECT_EQ(b.yeasts[0].flocculation, "Very High");
  // Reading the steps through an empty optional would be undefined, so the test has to stop here
  // if no mash came back.
  ASSERT_TRUE(b.mash.has_value());
  EXPECT_DOUBLE_EQ(b.mash->steps[0].temperature_c, 66);
  EXPECT_DOUBLE_EQ(b.mash->steps[0].infuse_liters, 12.5);
  EXPECT_EQ(b.notes, "Mash thick.");
}

// What the strictest readers refuse, written so that they take it: a figure beyond its range at
// the end of the range, a choice the standard does not know as its first value, a blank name as
// "(Untitled)", a missing required figure as its fallback, a missing optional one left out.
TEST(BeerXmlWriterTest, WritesOnlyWhatStrictReadersTake) {
  BeerXmlRecipe r;
  r.name = "  ";
  r.type = "partial mash";
  // Beyond the range by intent, like og, color_max, time_minutes and the step's temperature. The
  // writer clamps each to the nearer end: 130 becomes 100.0, a gravity of 0.5 becomes 0.9 and -5
  // minutes become 0.0.
  r.efficiency_percent = 130;
  r.og = 0.5;
  r.style.name = "Porter";
  r.style.color_max = 410;
  r.style.type = "lager";
  BeerXmlHop hop;
  hop.name = "Fuggle";
  // Neither "Whirlpool" nor the form "Cryo" is a known choice, but they end differently. USE is
  // required and falls back to its first choice, Boil; FORM is optional and is left out.
  hop.use = "Whirlpool";
  hop.form = "Cryo";
  hop.time_minutes = -5;
  r.hops.push_back(hop);
  BeerXmlFermentable malt;
  malt.name = "Chocolate";
  malt.type = "dry extract";
  // A flag has three states: false is a value and is written as FALSE, whereas add_after_boil,
  // never set here, leaves no element.
  malt.is_mashed = false;
  r.fermentables.push_back(malt);
  BeerXmlMashStep step;
  step.temperature_c = 200;
  // Blank name and missing grain temperature, both required, so the field table's fallbacks "Mash"
  // and 20.0 are expected. The step has no type and gets the first choice.
  r.mash = BeerXmlMash{"", kMissing, {step}};
  pugi::xml_document doc;
  // load_string copies the text it parses, so the temporary string may end with this statement.
  ASSERT_TRUE(doc.load_string(WriteBeerXml({r}).c_str()));
  const pugi::xml_node recipe = doc.child("RECIPES").child("RECIPE");
  struct Case {
    const char* path;
    const char* want;  // nullptr: the element is left out
  } cases[] = {
      {"NAME", "(Untitled)"},
      {"TYPE", "Partial Mash"},
      {"EFFICIENCY", "100.0"},
      {"OG", "0.9"},
      {"FG", nullptr},
      {"BATCH_SIZE", "0.0"},
      {"BREWER", ""},
      {"STYLE/TYPE", "Lager"},
      {"STYLE/COLOR_MAX", "300.0"},
      {"STYLE/OG_MIN", "1.0"},
      {"STYLE/CATEGORY_NUMBER", ""},
      {"STYLE/ABV_MIN", nullptr},
      {"EQUIPMENT/NAME", "(Untitled)"},
      {"HOPS/HOP/USE", "Boil"},
      {"HOPS/HOP/FORM", nullptr},
      {"HOPS/HOP/TIME", "0.0"},
      {"FERMENTABLES/FERMENTABLE/TYPE", "Dry Extract"},
      {"FERMENTABLES/FERMENTABLE/IS_MASHED", "FALSE"},
      {"FERMENTABLES/FERMENTABLE/ADD_AFTER_BOIL", nullptr},
      {"MASH/NAME", "Mash"},
      {"MASH/GRAIN_TEMP", "20.0"},
      {"MASH/MASH_STEPS/MASH_STEP/TYPE", "Infusion"},
      {"MASH/MASH_STEPS/MASH_STEP/STEP_TEMP", "150.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The path is relative to the recipe element, and the first match counts. One hop, one
    // fermentable and one step are written, so each path is unambiguous.
    const pugi::xpath_node found = recipe.select_node(c.path);
    if (c.want == nullptr) {
      EXPECT_FALSE(found);
    } else {
      // Keeps an empty element apart from one left out: BREWER must exist although its text is "".
      // Without this check child_value() would return "" for a missing node as well and the
      // comparison would pass.
      ASSERT_TRUE(found);
      // Figures are compared as text, so their format is tested too: trailing zeros are cut, but
      // one decimal stays, as in "100.0".
      EXPECT_STREQ(found.node().child_value(), c.want);
    }
  }
}

// A recipe element must be matched by its whole name, so RECIPEBOOK does not count, and being XML
// is not enough, as the HOPS file shows. In the last case 6 bytes of DATA and 65536 blanks put the
// recipe at offset 65542, outside the part that is searched.
TEST(BeerXmlReaderTest, TellsABeerXmlFileByItsContent) {
  struct Case {
    const char* name;
    std::string bytes;
    bool beerxml;
  } cases[] = {
      {"declaration and RECIPES", Standard(), true},
      {"byte-order mark, blanks, lower case", "\xEF\xBB\xBF\n  <recipes><recipe/></recipes>", true},
      {"a recipe behind a comment", "<!-- made by hand --><RECIPE><NAME>x</NAME></RECIPE>", true},
      {"a ZXF file", "DPale Ale,Ale,5.0,4,Extract,1.050,1.012,T,gallons,75\r\nMtext\r\n", false},
      {"XML of no recipe", "<HOPS><HOP><NAME>Saaz</NAME></HOP></HOPS>", false},
      {"an element merely beginning with RECIPE", "<RECIPEBOOK/>", false},
      {"empty", "", false},
      {"the recipe past the first 64 KiB",
       "<DATA>" + std::string(64u << 10, ' ') + "<RECIPE/></DATA>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LooksLikeBeerXml(c.bytes), c.beerxml);
  }
}

TEST(BeerXmlExtrasTest, LinesReadBackAsTheirRecordsAndOtherLinesStayNotes) {
  BeerXmlExtras e;
  // The bar separates the parts of a line, so one inside a value is written as "/". This is a
  // lasting change: the name comes back with the slash, not with the bar.
  e.whole_name = "A name | with a bar";
  e.brewer = "Anna";
  e.assistant_brewer = "Ben";
  e.date = "2026-05-01";
  e.fermentation.stages = 2;
  e.fermentation.primary_days = 14;
  e.fermentation.primary_c = 19.5;
  e.fermentation.secondary_days = 7;
  e.fermentation.age_c = 12;
  e.fermentation.carbonation_volumes = 2.4;
  // Set to false, not left unset: the Carbonation line states it as "primed", and reading that
  // word must give false again.
  e.fermentation.forced_carbonation = false;
  e.fermentation.priming_sugar = "Corn Sugar";
  e.fermentation.keg_priming_factor = 0.5;
  e.boil_liters = 25.5515;
  e.boil_minutes = 45;
  BeerXmlHop hop;
  hop.name = "Citra";
  hop.use = "Dry Hop";
  hop.amount_kg = 0.05;
  hop.time_minutes = 4320;
  hop.beta = 4;
  e.hops.push_back(hop);
  BeerXmlYeast yeast;
  yeast.name = "US-05";
  yeast.amount = 0.0115;
  yeast.amount_is_weight = true;
  yeast.min_temperature_c = 15;
  yeast.max_temperature_c = 24;
  e.yeasts.push_back(yeast);
  // The fixed indexes below pin the order of the lines as well as their wording. Figures that are
  // missing, such as the secondary temperature, leave no part in their line.
  std::vector<std::string> lines = BeerXmlExtrasLines(e);
  EXPECT_EQ(lines[0], "Name: A name / with a bar");
  EXPECT_EQ(lines[1], "Brewer: Anna | assistant Ben");
  EXPECT_EQ(lines[2], "Date: 2026-05-01");
  EXPECT_EQ(lines[3], "Boil: 25.5515 l | 45 min");
  EXPECT_EQ(lines[4],
            "Fermentation: stages 2 | primary 14 days | primary 19.5 C | secondary 7 days | "
            "ageing 12 C");
  EXPECT_EQ(lines[5], "Carbonation: 2.4 vol | primed | priming Corn Sugar | keg factor 0.5");
  // Lines a person wrote with the same words, and the notes between.
  lines.insert(lines.begin() + 1, "Mash step: keep it thick");
  // These begin with the same labels as generated lines but do not go on in their form, so a label
  // alone must not decide. The last one starts with "Yeast" and has no colon after it.
  lines.push_back("Hop: stand at 80 C for the whirlpool");
  lines.push_back("Fermentation: warm and slow");
  lines.push_back("Carbonation: lively");
  lines.push_back("Yeast starter the day before.");
  std::vector<std::string> others;
  const BeerXmlExtras back = ReadBeerXmlExtras(lines, &others);
  // Every line not recognised has to come back unchanged and in its order, or a person's notes
  // would be lost on import.
  EXPECT_EQ(others, (std::vector<std::string>{"Mash step: keep it thick",
                                              "Hop: stand at 80 C for the whirlpool",
                                              "Fermentation: warm and slow", "Carbonation: lively",
                                              "Yeast starter the day before."}));
  EXPECT_EQ(back.whole_name, "A name / with a bar");
  EXPECT_EQ(back.brewer, "Anna");
  EXPECT_EQ(back.assistant_brewer, "Ben");
  EXPECT_EQ(back.date, "2026-05-01");
  const BeerXmlFermentation& f = back.fermentation;
  const double figures[] = {f.stages, f.primary_days,        f.primary_c,         f.secondary_days,
                            f.age_c,  f.carbonation_volumes, f.keg_priming_factor};
  // Compared with ==, so 2.4, which has no exact binary form, must be read back as the very double
  // the literal gives.
  EXPECT_THAT(figures, ::testing::ElementsAre(2, 14, 19.5, 7, 12, 2.4, 0.5));
  EXPECT_FALSE(Given(f.secondary_c) || Given(f.tertiary_days) || Given(f.carbonation_c));
  // An empty optional does not equal false, so this also proves that a value was read.
  EXPECT_EQ(f.forced_carbonation, false);
  EXPECT_EQ(f.priming_sugar, "Corn Sugar");
  EXPECT_DOUBLE_EQ(back.boil_liters, 25.5515);
  EXPECT_DOUBLE_EQ(back.boil_minutes, 45);
  ASSERT_EQ(back.hops.size(), 1u);
  EXPECT_EQ(back.hops[0].use, "Dry Hop");
  EXPECT_DOUBLE_EQ(back.hops[0].amount_kg, 0.05);
  EXPECT_DOUBLE_EQ(back.hops[0].time_minutes, 4320);
  EXPECT_DOUBLE_EQ(back.hops[0].beta, 4);
  ASSERT_EQ(back.yeasts.size(), 1u);
  // Allows more rounding than EXPECT_DOUBLE_EQ, whose four units in the last place are far below
  // 1e-12 at this size.
  EXPECT_NEAR(back.yeasts[0].amount, 0.0115, 1e-12);
  EXPECT_EQ(back.yeasts[0].amount_is_weight, true);
  EXPECT_DOUBLE_EQ(back.yeasts[0].max_temperature_c, 24);
  // The note "Mash step: keep it thick" must not bring a mash into being.
  EXPECT_FALSE(back.mash.has_value());

  // The longest names leave the last parts out rather than make a line the memo breaks in two.
  BeerXmlExtras wide;
  BeerXmlFermentable malt;
  // Name, origin and supplier alone take 240 characters. With the type, the yield and the word
  // "supplier" the text passes 253 even before any separators.
  malt.name = std::string(120, 'm');
  malt.type = "Grain";
  malt.yield_percent = 80;
  malt.origin = std::string(60, 'o');
  malt.supplier = std::string(60, 's');
  wide.fermentables.push_back(malt);
  // at() throws when no line was made, where [] would read past the end.
  const std::string line = BeerXmlExtrasLines(wide).at(0);
  EXPECT_LE(line.size(), 253u);
  // The yield must survive while the supplier goes, so parts are given up from the end and whole,
  // never cut in the middle.
  EXPECT_NE(line.find("| yield 80%"), std::string::npos);
  EXPECT_EQ(line.find("supplier"), std::string::npos);
}

}  // namespace
}  // namespace diduv
