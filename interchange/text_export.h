// The text export: a recipe as a block of lines for people to read or print. Per recipe the
// category, method, gravities, alcohol (when both gravities are known), batch size and aging time
// under quoted labels, an empty line, the recipe text with its section lines turned into titles,
// and a line holding only a form feed, so a printed file starts each recipe on a new page.
//
//   LINE   CONTENT
//   1      "   Category         : " + category padded to 25
//   2      "   Method           : " + method padded to 15
//   3      "   Starting Gravity : " + starting gravity, 3 decimals        1.050
//   4      "   Ending Gravity   : " + ending gravity, 3 decimals          1.012
//   5      "   Alcohol content  : " + alcohol, 1 decimal, "%"             4.9%
//          (only when both gravities are not zero)
//   6      "   Recipe Makes     : " + volume, 1 decimal, at least 2 wide, a blank, unit padded to 7
//   7      "   Age Beer         : " + weeks right-aligned in 2 + " weeks."
//   8      empty
//   9...   the recipe text (below)
//   last   "\f"
//
// Section lines of the text: a line beginning with "//" gives an empty line and, for exactly
// "//MALT", "//HOPS" or "//NOTES", the title "Malts/Sugars:", "Hops:" or "Notes:" after it. The
// line after a section line is written as it stands, even when it begins with "//"; a section
// line that ends the text is followed by an empty line. The recipe's name is not written by
// itself: the text carries it on its first line.
//
// Numbers are written with the point whatever the country. The lines are code page 437 bytes;
// the export file carries them as UTF-8 (zxf_writer.h).
#pragma once

#include <string>
#include <vector>

#include "database/recipe_store.h"

namespace diduv {

// The block of recipe, its form-feed line included, without line ends.
std::vector<std::string> TextExportBlock(const RecipeData& recipe);

}  // namespace diduv
