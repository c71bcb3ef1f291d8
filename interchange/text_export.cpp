// The text export block of a recipe (see text_export.h).
#include "interchange/text_export.h"

#include "brewing/gravity.h"
#include "brewing/units.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The title a section line gets, or "" for a line beginning with "//" that names no section.
std::string SectionTitle(const std::string& line) {
  if (line == "//MALT") return "Malts/Sugars:";
  if (line == "//HOPS") return "Hops:";
  if (line == "//NOTES") return "Notes:";
  return "";
}

std::string RightAligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<std::string> TextExportBlock(const RecipeData& r) {
  std::vector<std::string> out;
  out.reserve(r.lines.size() + 12);
  out.push_back("   Category         : " + PadRight(r.category, 25));
  out.push_back("   Method           : " + PadRight(r.method, 15));
  out.push_back("   Starting Gravity : " + FixedPoint(r.sg, 3));
  out.push_back("   Ending Gravity   : " + FixedPoint(r.fg, 3));
  if (r.sg != 0 && r.fg != 0) {
    out.push_back("   Alcohol content  : " + FixedPoint(AlcoholPercent(r.sg, r.fg), 1) + "%");
  }
  out.push_back("   Recipe Makes     : " + RightAligned(FixedPoint(r.volume, 1), 2) + " " +
                PadRight(r.unit, 7));
  out.push_back("   Age Beer         : " + StrInt(r.age_weeks, 2) + " weeks.");
  out.push_back("");
  bool after_section = false;
  for (const std::string& line : r.lines) {
    if (!after_section && line.starts_with("//")) {
      out.push_back("");
      if (std::string title = SectionTitle(line); !title.empty()) out.push_back(title);
      after_section = true;
      continue;
    }
    out.push_back(line);
    after_section = false;
  }
  // A section line that ends the text: the line it announces is missing.
  if (after_section) out.push_back("");
  out.push_back("\f");
  return out;
}

}  // namespace diduv
