// The extras lines of a recipe's notes (see beerxml_notes.h).
#include "interchange/beerxml_notes.h"

#include <cmath>
#include <functional>

#include "interchange/beerxml_fields.h"
#include "storage/cp437.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Recipe extras are turned into labelled memo lines and parsed back, and both directions rest on
// this separator: Line::Add puts it between parts and Parts cuts at it. Part turns a '|' inside a
// recipe's text into '/', so a name cannot split its own line. The label and unit strings are
// shared in the same way, so a change to one in a writer needs the same change in its reader.
constexpr std::string_view kSeparator = " | ";
// Counted in code page 437 bytes, which is one per character, because Part converts before it
// cuts.
constexpr size_t kNameWidth = 80;
// The longest memo line a memo stream reads back whole.
constexpr size_t kLongestLine = 253;

// Each label ends in a colon and a space, which keeps "Mash: " from matching a line that starts
// with "Mash step: ".
constexpr std::string_view kName = "Name: ";
constexpr std::string_view kBrewer = "Brewer: ";
constexpr std::string_view kDate = "Date: ";
constexpr std::string_view kFermentation = "Fermentation: ";
constexpr std::string_view kCarbonation = "Carbonation: ";
constexpr std::string_view kBoil = "Boil: ";
constexpr std::string_view kEfficiency = "Efficiency: ";
constexpr std::string_view kAge = "Age: ";
constexpr std::string_view kStyle = "Style: ";
constexpr std::string_view kFermentable = "Fermentable: ";
constexpr std::string_view kHop = "Hop: ";
constexpr std::string_view kYeast = "Yeast: ";
constexpr std::string_view kMisc = "Misc: ";
constexpr std::string_view kMash = "Mash: ";
constexpr std::string_view kMashStep = "Mash step: ";

// A text of the records as a part of a line: code page 437, on one line, no separator in it, cut.
std::string Part(std::string_view utf8, size_t width = kNameWidth) {
  // The conversion comes before the cut, so the width is measured in stored bytes and the cut
  // cannot fall inside a multi-byte UTF-8 sequence.
  std::string text = Utf8ToCp437(utf8);
  for (char& c : text) {
    // Line breaks and tabs become spaces, which keeps the text on one memo line. Without the cast,
    // bytes from 0x80 up would be negative where char is signed, and accented letters would be
    // blanked too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (c == '|') c = '/';
  }
  text = TrimLeft(TrimRight(text));
  // The cut can fall just after a space, hence the second trim; Parts trims what it reads, so such
  // a space would not come back anyway.
  if (text.size() > width) text = TrimRight(text.substr(0, width));
  return text;
}

// The way back from Part for the character set only: a '|' that became '/' and text beyond the
// width stay lost.
std::string Utf8(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// A line: label, name, then the parts that are not empty.
class Line {
 public:
  // With an empty name the text is just the label, and the first Add then puts a separator right
  // behind it; Unnamed relies on that.
  Line(std::string_view label, std::string_view name) : text_(label) { text_ += Part(name); }
  // A part that would make the line longer than a memo stream gives back is left out (only
  // names of the longest kind leave so little room).
  Line& Add(const std::string& part) {
    // A part goes in whole or not at all, and a shorter one added later may still fit. For
    // example, "Fermentable: " with an 80-byte name is 93 bytes, an origin of 80 adds 3 + 7 + 80
    // and makes 183, and a supplier of 80 would add 92 and reach 275, so it is dropped.
    if (!part.empty() && text_.size() + kSeparator.size() + part.size() <= kLongestLine) {
      text_ += std::string(kSeparator) + part;
    }
    return *this;
  }
  // "<prefix><x><suffix>" when x is given.
  Line& Figure(std::string_view prefix, double x, int decimals, std::string_view suffix) {
    // An alpha of 5.5 with prefix "alpha " and suffix "%" gives "alpha 5.5%". FigureOf must be
    // called with the same prefix and suffix to get it back.
    if (Given(x)) Add(std::string(prefix) + ShortFigure(x, decimals) + std::string(suffix));
    return *this;
  }
  Line& Range(std::string_view prefix, double low, double high, int decimals,
              std::string_view suffix) {
    // Both ends are needed: a range with one known bound writes nothing, since RangeOf accepts
    // only two numbers around a dash.
    if (Given(low) && Given(high)) {
      Add(std::string(prefix) + ShortFigure(low, decimals) + "-" + ShortFigure(high, decimals) +
          std::string(suffix));
    }
    return *this;
  }
  Line& Labelled(std::string_view label, std::string_view utf8) {
    // The text is tested before the label is joined to it, because Add sees only the joined part,
    // and a label with nothing after it would not count as empty.
    if (!Part(utf8).empty()) Add(std::string(label) + Part(utf8));
    return *this;
  }
  // The reference lives only as long as the Line. The callers that build a temporary Line copy the
  // text within the same expression, and new callers must do so too.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// An amount of a yeast or misc: liters or kilograms by the weight flag, as ml, l, g or kg.
std::string AmountPart(double amount, bool weight) {
  if (!Given(amount)) return "";
  if (weight) {
    // Below one kilogram the figure is in grams, so 0.0115 becomes "11.5 g" and keeps its digits,
    // while 1 becomes "1 kg". The unit also carries the weight flag, which TakeAmount recovers
    // from it.
    return amount < 1 ? ShortFigure(amount * 1000, 4) + " g" : ShortFigure(amount, 6) + " kg";
  }
  return amount < 1 ? ShortFigure(amount * 1000, 4) + " ml" : ShortFigure(amount, 6) + " l";
}

// The parts of a line after its label, split at the separator; the first is the name.
std::vector<std::string> Parts(std::string_view rest) {
  std::vector<std::string> parts;
  for (;;) {
    // When no separator is left, at is npos and substr(0, npos) is the whole remainder, which is
    // pushed before the loop ends. The result therefore has at least one element, even for empty
    // input, and the readers can use parts[0] without a check.
    const size_t at = rest.find(kSeparator);
    parts.push_back(TrimLeft(TrimRight(rest.substr(0, at))));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + kSeparator.size());
  }
  return parts;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr clamps the count to the text's length, so a text shorter than the prefix simply
  // compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The length is compared first because the subtraction is unsigned and would wrap for a text
  // shorter than the suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The number of a part "<prefix><number><suffix>", or NaN when the part is not of that shape.
double FigureOf(std::string_view part, std::string_view prefix, std::string_view suffix) {
  if (!StartsWith(part, prefix) || !EndsWith(part, suffix)) return kMissing;
  // Prefix and suffix may share a single space, as "primary " and " C" do in "primary C". The
  // length 9 - 8 - 2 then wraps to npos, substr returns "C", and the digit test below refuses it.
  const std::string_view number =
      part.substr(prefix.size(), part.size() - prefix.size() - suffix.size());
  // Only digits and dots pass, so a sign, an exponent, an inner space or a range such as "18-22"
  // is refused. This lets the readers try several shapes on one part without one taking another's
  // figure.
  if (number.empty() || number.find_first_not_of("0123456789.") != std::string_view::npos) {
    return kMissing;
  }
  return ReadBeerXmlNumber(number);
}

// A range "<prefix><low>-<high><suffix>".
bool RangeOf(std::string_view part, std::string_view prefix, std::string_view suffix, double* low,
             double* high) {
  if (!StartsWith(part, prefix) || !EndsWith(part, suffix)) return false;
  const std::string_view range =
      part.substr(prefix.size(), part.size() - prefix.size() - suffix.size());
  // The first dash is the divider, as neither number may contain one: "18-22 C" with suffix " C"
  // splits into 18 and 22.
  const size_t dash = range.find('-');
  if (dash == std::string_view::npos) return false;
  // With empty prefix and suffix, FigureOf serves as a plain number test for each half.
  const double a = FigureOf(range.substr(0, dash), "", "");
  const double b = FigureOf(range.substr(dash + 1), "", "");
  // Nothing is stored until both halves are valid, so a half-readable range leaves the earlier low
  // and high as they were.
  if (!Given(a) || !Given(b)) return false;
  *low = a;
  *high = b;
  return true;
}

// The text of a part "<label><text>", or nullopt.
std::optional<std::string> LabelledOf(std::string_view part, std::string_view label) {
  // The labels end in a space and Parts has trimmed the part, so a bare "origin" does not match
  // "origin " and cannot overwrite a field with empty text.
  if (!StartsWith(part, label)) return std::nullopt;
  return Utf8(part.substr(label.size()));
}

// Sets *target to the figure of a part "<prefix><number><suffix>" when part is one; whether it
// is.
bool TakeFigure(std::string_view part, std::string_view prefix, std::string_view suffix,
                double* target) {
  const double x = FigureOf(part, prefix, suffix);
  // The target is left alone on a mismatch, which is why a reader can run a whole list of these
  // calls over each part, whatever order the parts come in.
  if (!Given(x)) return false;
  *target = x;
  return true;
}

// Sets *target to the text of a part "<label><text>" when part is one.
void TakeLabelled(std::string_view part, std::string_view label, std::string* target) {
  if (std::optional<std::string> text = LabelledOf(part, label)) *target = std::move(*text);
}

// Sets *target to the canonical choice when part is one.
bool TakeChoice(std::string_view part, std::span<const std::string_view> choices,
                std::string* target) {
  const std::optional<std::string_view> choice = beerxml::ChoiceOf(part, choices);
  if (!choice) return false;
  *target = std::string(*choice);
  return true;
}

// Amount parts of yeasts and miscs.
bool TakeAmount(std::string_view part, double* amount, std::optional<bool>* weight) {
  // The leading space in each suffix keeps the units apart: "5 ml" does not end in " l", nor "2
  // kg" in " g". So one row at most fits a part, and "11.5 g" gives 0.0115 with the weight flag
  // true.
  const struct {
    std::string_view suffix;
    double factor;
    bool weight;
  } units[] = {{" ml", 0.001, false}, {" l", 1, false}, {" g", 0.001, true}, {" kg", 1, true}};
  for (const auto& u : units) {
    const double x = FigureOf(part, "", u.suffix);
    if (Given(x)) {
      *amount = x * u.factor;
      *weight = u.weight;
      return true;
    }
  }
  return false;
}

// Text fields carry a label because they are free text, and the name alone goes without one as the
// first part. Gravities get four decimals, so bounds of 1.048 and 1.056 are written as "OG
// 1.048-1.056".
std::string StyleLine(const BeerXmlStyle& s) {
  return Line(kStyle, s.name)
      .Labelled("category ", s.category)
      .Labelled("number ", s.category_number)
      .Labelled("letter ", s.style_letter)
      .Labelled("guide ", s.guide)
      .Labelled("type ", s.type)
      .Range("OG ", s.og_min, s.og_max, 4, "")
      .Range("FG ", s.fg_min, s.fg_max, 4, "")
      .Range("IBU ", s.ibu_min, s.ibu_max, 1, "")
      .Range("colour ", s.color_min, s.color_max, 1, " SRM")
      .Range("ABV ", s.abv_min, s.abv_max, 2, "%")
      .text();
}

BeerXmlStyle ReadStyle(const std::vector<std::string>& parts) {
  BeerXmlStyle s;
  s.name = Utf8(parts[0]);
  // Reading starts at 1 because part 0 is the name, which could otherwise be mistaken for a
  // labelled part.
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // The pairs hold pointers into s, so copying them into label and target still writes to the
    // style itself.
    for (auto [label, target] :
         {std::pair{"category ", &s.category}, std::pair{"number ", &s.category_number},
          std::pair{"letter ", &s.style_letter}, std::pair{"guide ", &s.guide},
          std::pair{"type ", &s.type}}) {
      if (const std::optional<std::string> text = LabelledOf(p, label)) *target = *text;
    }
    RangeOf(p, "OG ", "", &s.og_min, &s.og_max);
    RangeOf(p, "FG ", "", &s.fg_min, &s.fg_max);
    RangeOf(p, "IBU ", "", &s.ibu_min, &s.ibu_max);
    RangeOf(p, "colour ", " SRM", &s.color_min, &s.color_max);
    RangeOf(p, "ABV ", "%", &s.abv_min, &s.abv_max);
  }
  return s;
}

std::string FermentableLine(const BeerXmlFermentable& f) {
  Line line(kFermentable, f.name);
  // The type is added without a label, and ReadFermentable knows it again by looking it up in
  // kFermentableTypes.
  line.Add(f.type)
      .Figure("yield ", f.yield_percent, 4, "%")
      .Figure("colour ", f.color_lovibond, 4, " L");
  // The flag has three states: when it is not set nothing is written, so that reading the line
  // leaves it unset rather than false.
  if (f.is_mashed) line.Add(*f.is_mashed ? "mashed" : "not mashed");
  // Only true is written here, so a flag that was false comes back unset.
  if (f.add_after_boil.value_or(false)) line.Add("after boil");
  if (f.recommend_mash) line.Add(*f.recommend_mash ? "mash recommended" : "mash not recommended");
  return line.Figure("moisture ", f.moisture, 4, "%")
      .Figure("coarse-fine ", f.coarse_fine_diff, 4, "%")
      .Figure("protein ", f.protein, 4, "%")
      .Figure("diastatic power ", f.diastatic_power, 4, " L")
      .Figure("at most ", f.max_in_batch, 4, "%")
      .Labelled("origin ", f.origin)
      .Labelled("supplier ", f.supplier)
      .text();
}

BeerXmlFermentable ReadFermentable(const std::vector<std::string>& parts) {
  BeerXmlFermentable f;
  f.name = Utf8(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // A part that names a type is finished with, and the remaining tests are skipped.
    if (TakeChoice(p, beerxml::kFermentableTypes, &f.type)) continue;
    // The flags are compared with the whole part, so "not mashed" and "mash recommended" do not
    // count as "mashed".
    if (p == "mashed") f.is_mashed = true;
    if (p == "not mashed") f.is_mashed = false;
    if (p == "after boil") f.add_after_boil = true;
    if (p == "mash recommended") f.recommend_mash = true;
    if (p == "mash not recommended") f.recommend_mash = false;
    TakeFigure(p, "yield ", "%", &f.yield_percent);
    TakeFigure(p, "colour ", " L", &f.color_lovibond);
    TakeFigure(p, "moisture ", "%", &f.moisture);
    TakeFigure(p, "coarse-fine ", "%", &f.coarse_fine_diff);
    TakeFigure(p, "protein ", "%", &f.protein);
    TakeFigure(p, "diastatic power ", " L", &f.diastatic_power);
    TakeFigure(p, "at most ", "%", &f.max_in_batch);
    TakeLabelled(p, "origin ", &f.origin);
    TakeLabelled(p, "supplier ", &f.supplier);
  }
  return f;
}

std::string HopLine(const BeerXmlHop& h) {
  Line line(kHop, h.name);
  line.Add(h.use).Add(h.form).Figure("alpha ", h.alpha_percent, 4, "%");
  // Hop amounts are held in kilograms but written in grams whatever their size: 0.028 becomes "28
  // g" and 1.5 becomes "1500 g". ReadHop divides by 1000 to match.
  if (Given(h.amount_kg)) line.Figure("", h.amount_kg * 1000, 4, " g");
  return line.Figure("", h.time_minutes, 4, " min")
      .Labelled("type ", h.hop_type)
      .Figure("beta ", h.beta, 4, "%")
      .Figure("HSI ", h.hsi, 4, "%")
      .Figure("humulene ", h.humulene, 4, "%")
      .Figure("caryophyllene ", h.caryophyllene, 4, "%")
      .Figure("cohumulone ", h.cohumulone, 4, "%")
      .Figure("myrcene ", h.myrcene, 4, "%")
      .Labelled("origin ", h.origin)
      .text();
}

BeerXmlHop ReadHop(const std::vector<std::string>& parts) {
  BeerXmlHop h;
  h.name = Utf8(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // Use and form both stand unlabelled in the line, so the lists tell them apart. The use is
    // tried first, and a word found in both lists would set only the use.
    if (TakeChoice(p, beerxml::kHopUses, &h.use) || TakeChoice(p, beerxml::kHopForms, &h.form)) {
      continue;
    }
    TakeFigure(p, "alpha ", "%", &h.alpha_percent);
    // The amount and the time have no label, and their units alone identify them.
    if (const double g = FigureOf(p, "", " g"); Given(g)) h.amount_kg = g / 1000;
    TakeFigure(p, "", " min", &h.time_minutes);
    TakeLabelled(p, "type ", &h.hop_type);
    TakeFigure(p, "beta ", "%", &h.beta);
    TakeFigure(p, "HSI ", "%", &h.hsi);
    TakeFigure(p, "humulene ", "%", &h.humulene);
    TakeFigure(p, "caryophyllene ", "%", &h.caryophyllene);
    TakeFigure(p, "cohumulone ", "%", &h.cohumulone);
    TakeFigure(p, "myrcene ", "%", &h.myrcene);
    TakeLabelled(p, "origin ", &h.origin);
  }
  return h;
}

std::string YeastLine(const BeerXmlYeast& y) {
  return Line(kYeast, y.name)
      .Add(y.type)
      .Add(y.form)
      .Add(AmountPart(y.amount, y.amount_is_weight.value_or(false)))
      .Labelled("lab ", y.laboratory)
      .Labelled("product ", y.product_id)
      .Figure("attenuation ", y.attenuation_percent, 4, "%")
      .Labelled("flocculation ", y.flocculation)
      .Range("", y.min_temperature_c, y.max_temperature_c, 4, " C")
      .text();
}

BeerXmlYeast ReadYeast(const std::vector<std::string>& parts) {
  BeerXmlYeast y;
  y.name = Utf8(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // The || stops at the first match, so a part fills one of type, form or amount and is not
    // looked at again.
    if (TakeChoice(p, beerxml::kYeastTypes, &y.type) ||
        TakeChoice(p, beerxml::kYeastForms, &y.form) ||
        TakeAmount(p, &y.amount, &y.amount_is_weight)) {
      continue;
    }
    if (const std::optional<std::string> lab = LabelledOf(p, "lab ")) y.laboratory = *lab;
    if (const std::optional<std::string> id = LabelledOf(p, "product ")) y.product_id = *id;
    TakeFigure(p, "attenuation ", "%", &y.attenuation_percent);
    TakeLabelled(p, "flocculation ", &y.flocculation);
    // The only range in a yeast line, so it needs no label beyond its unit: "18-22 C".
    RangeOf(p, "", " C", &y.min_temperature_c, &y.max_temperature_c);
  }
  return y;
}

std::string MiscLine(const BeerXmlMisc& m) {
  return Line(kMisc, m.name)
      .Add(m.type)
      .Add(m.use)
      .Add(AmountPart(m.amount, m.amount_is_weight.value_or(false)))
      .Figure("", m.time_minutes, 4, " min")
      .text();
}

BeerXmlMisc ReadMisc(const std::vector<std::string>& parts) {
  BeerXmlMisc m;
  m.name = Utf8(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    // Boil and Mash are uses; a type is never called so.
    if (TakeChoice(p, beerxml::kMiscUses, &m.use) || TakeChoice(p, beerxml::kMiscTypes, &m.type) ||
        TakeAmount(p, &m.amount, &m.amount_is_weight)) {
      continue;
    }
    // TakeAmount has already passed this part over, since " min" is not one of its units.
    if (const double t = FigureOf(p, "", " min"); Given(t)) m.time_minutes = t;
  }
  return m;
}

std::string MashStepLine(const BeerXmlMashStep& s) {
  // Temperature and time are told apart by unit alone, while the infusion volume has a label as
  // well.
  return Line(kMashStep, s.name)
      .Add(s.type)
      .Figure("", s.temperature_c, 4, " C")
      .Figure("", s.time_minutes, 4, " min")
      .Figure("infuse ", s.infuse_liters, 4, " l")
      .text();
}

BeerXmlMashStep ReadMashStep(const std::vector<std::string>& parts) {
  BeerXmlMashStep s;
  s.name = Utf8(parts[0]);
  for (size_t i = 1; i < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (TakeChoice(p, beerxml::kMashStepTypes, &s.type)) continue;
    // The three shapes exclude one another by suffix, so the order of these tests does not matter.
    if (const double c = FigureOf(p, "", " C"); Given(c)) s.temperature_c = c;
    if (const double t = FigureOf(p, "", " min"); Given(t)) s.time_minutes = t;
    if (const double v = FigureOf(p, "infuse ", " l"); Given(v)) s.infuse_liters = v;
  }
  return s;
}

// A line of parts without a name (the boil, the fermentation): the first part follows the label.
std::string Unnamed(const Line& line, std::string_view label) {
  std::string text = line.text();
  // The empty name leaves "Boil:  | 25 l | 60 min"; erasing the three separator bytes at offset 6
  // gives "Boil: 25 l | 60 min". A text no longer than its label has no parts and is left as it
  // is.
  if (text.size() > label.size()) text.erase(label.size(), kSeparator.size());
  return text;
}

// The fermentation's part of a line, or "" when none of it is given.
std::string FermentationLine(const BeerXmlFermentation& f) {
  Line line(kFermentation, "");
  // Days and temperature of a stage share one prefix, and the suffix " days" or " C" decides which
  // field the reader fills.
  line.Figure("stages ", f.stages, 0, "")
      .Figure("primary ", f.primary_days, 4, " days")
      .Figure("primary ", f.primary_c, 4, " C")
      .Figure("secondary ", f.secondary_days, 4, " days")
      .Figure("secondary ", f.secondary_c, 4, " C")
      .Figure("tertiary ", f.tertiary_days, 4, " days")
      .Figure("tertiary ", f.tertiary_c, 4, " C")
      .Figure("ageing ", f.age_c, 4, " C");
  // A text longer than the label means that at least one part went in; otherwise the empty result
  // tells BeerXmlExtrasLines to write no line.
  return line.text().size() > kFermentation.size() ? Unnamed(line, kFermentation) : "";
}

std::string CarbonationLine(const BeerXmlFermentation& f) {
  Line line(kCarbonation, "");
  line.Figure("", f.carbonation_volumes, 4, " vol");
  // An unset flag writes neither word, so "primed" stands for an explicit false.
  if (f.forced_carbonation) line.Add(*f.forced_carbonation ? "forced" : "primed");
  line.Figure("", f.carbonation_c, 4, " C")
      .Labelled("priming ", f.priming_sugar)
      .Figure("equivalent ", f.priming_sugar_equivalent, 4, "")
      .Figure("keg factor ", f.keg_priming_factor, 4, "");
  return line.text().size() > kCarbonation.size() ? Unnamed(line, kCarbonation) : "";
}

// Reads the parts of a Fermentation line into *f; false when none is one of its parts (a line a
// person wrote).
bool ReadFermentation(const std::vector<std::string>& parts, BeerXmlFermentation* f) {
  bool any = false;
  // All parts are read from index 0, as Unnamed has removed the place of the name.
  for (const std::string& p : parts) {
    // |= evaluates its right side even when any is already true, so later figures are still
    // stored; a short-circuiting || would skip them.
    any |= TakeFigure(p, "stages ", "", &f->stages);
    any |= TakeFigure(p, "primary ", " days", &f->primary_days);
    any |= TakeFigure(p, "primary ", " C", &f->primary_c);
    any |= TakeFigure(p, "secondary ", " days", &f->secondary_days);
    any |= TakeFigure(p, "secondary ", " C", &f->secondary_c);
    any |= TakeFigure(p, "tertiary ", " days", &f->tertiary_days);
    any |= TakeFigure(p, "tertiary ", " C", &f->tertiary_c);
    any |= TakeFigure(p, "ageing ", " C", &f->age_c);
  }
  return any;
}

// The same for a Carbonation line.
bool ReadCarbonation(const std::vector<std::string>& parts, BeerXmlFermentation* f) {
  bool any = false;
  for (const std::string& p : parts) {
    any |= TakeFigure(p, "", " vol", &f->carbonation_volumes);
    any |= TakeFigure(p, "", " C", &f->carbonation_c);
    any |= TakeFigure(p, "equivalent ", "", &f->priming_sugar_equivalent);
    any |= TakeFigure(p, "keg factor ", "", &f->keg_priming_factor);
    // The outer test keeps an unrelated part from setting the flag to false.
    if (p == "forced" || p == "primed") {
      f->forced_carbonation = p == "forced";
      any = true;
    }
    if (const std::optional<std::string> sugar = LabelledOf(p, "priming ")) {
      f->priming_sugar = *sugar;
      any = true;
    }
  }
  return any;
}

// Whether a line has parts after its name: the lines of fermentables, hops, miscs and mash steps
// always have (a type, a use), so a line of that label without them is a note a person wrote.
bool Parted(std::string_view line) { return line.find(kSeparator) != std::string_view::npos; }

}  // namespace

std::string ShortFigure(double x, int decimals) {
  std::string s = FixedPoint(x, decimals);
  // Zeros are stripped only behind a decimal point: "1.0500" becomes "1.05" and "20.0000" becomes
  // "20", but a "10" written with no decimals keeps its zero. The loop stops at the point at the
  // latest, so s does not run empty.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value can round to "-0.0000", which the stripping above reduces to "-0".
  return s == "-0" ? "0" : s;
}

std::vector<std::string> BeerXmlExtrasLines(const BeerXmlExtras& e) {
  std::vector<std::string> lines;
  // The test is on the result of Part, not on the raw text, so a name made only of blanks or
  // control characters gives no line.
  if (!Part(e.whole_name).empty()) {
    lines.push_back(Line(kName, e.whole_name).Labelled("stored as ", e.stored_name).text());
  }
  // An assistant alone is enough for the line. The name is then empty, "Brewer:  | assistant X",
  // and the reader gets an empty first part and still finds the assistant.
  if (!Part(e.brewer).empty() || !Part(e.assistant_brewer).empty()) {
    lines.push_back(Line(kBrewer, e.brewer).Labelled("assistant ", e.assistant_brewer).text());
  }
  if (!Part(e.date).empty()) lines.push_back(std::string(kDate) + Part(e.date));
  // One of the two figures is enough; Figure leaves out the other.
  if (Given(e.boil_liters) || Given(e.boil_minutes)) {
    lines.push_back(Unnamed(
        Line(kBoil, "").Figure("", e.boil_liters, 4, " l").Figure("", e.boil_minutes, 4, " min"),
        kBoil));
  }
  if (Given(e.efficiency_percent)) {
    lines.push_back(std::string(kEfficiency) + ShortFigure(e.efficiency_percent, 3) + "%");
  }
  if (Given(e.age_days)) lines.push_back(std::string(kAge) + ShortFigure(e.age_days, 3) + " days");
  for (const std::string& line :
       {FermentationLine(e.fermentation), CarbonationLine(e.fermentation)}) {
    if (!line.empty()) lines.push_back(line);
  }
  if (e.style) lines.push_back(StyleLine(*e.style));
  // The lists are written in their own order, and the reader appends as it goes, so the order of
  // ingredients and mash steps survives the round trip.
  for (const BeerXmlFermentable& f : e.fermentables) lines.push_back(FermentableLine(f));
  for (const BeerXmlHop& h : e.hops) lines.push_back(HopLine(h));
  for (const BeerXmlYeast& y : e.yeasts) lines.push_back(YeastLine(y));
  for (const BeerXmlMisc& m : e.miscs) lines.push_back(MiscLine(m));
  // The mash line is written whenever a mash exists, even without name or temperature, so an empty
  // mash is not lost.
  if (e.mash) {
    lines.push_back(
        Line(kMash, e.mash->name).Figure("grain ", e.mash->grain_temperature_c, 4, " C").text());
    for (const BeerXmlMashStep& s : e.mash->steps) lines.push_back(MashStepLine(s));
  }
  return lines;
}

BeerXmlExtras ReadBeerXmlExtras(const std::vector<std::string>& lines,
                                std::vector<std::string>* others) {
  BeerXmlExtras e;
  // Each line ends in exactly one branch. When a label occurs twice, single values from the later
  // line replace the earlier ones, while ingredients and mash steps accumulate.
  for (const std::string& line : lines) {
    const std::string_view l = line;
    const auto parts_after = [&l](std::string_view label) { return Parts(l.substr(label.size())); };
    if (StartsWith(l, kName)) {
      const std::vector<std::string> parts = parts_after(kName);
      e.whole_name = Utf8(parts[0]);
      for (const std::string& p : parts) TakeLabelled(p, "stored as ", &e.stored_name);
    } else if (StartsWith(l, kBrewer)) {
      const std::vector<std::string> parts = parts_after(kBrewer);
      e.brewer = Utf8(parts[0]);
      for (const std::string& p : parts) TakeLabelled(p, "assistant ", &e.assistant_brewer);
    } else if (StartsWith(l, kDate)) {
      // The date is the whole rest of the line and is not split, as its writer adds no parts.
      e.date = Utf8(TrimLeft(TrimRight(l.substr(kDate.size()))));
    } else if (StartsWith(l, kFermentation) &&
               ReadFermentation(parts_after(kFermentation), &e.fermentation)) {
    } else if (StartsWith(l, kCarbonation) &&
               ReadCarbonation(parts_after(kCarbonation), &e.fermentation)) {
    } else if (StartsWith(l, kBoil)) {
      for (const std::string& p : parts_after(kBoil)) {
        if (const double v = FigureOf(p, "", " l"); Given(v)) e.boil_liters = v;
        if (const double t = FigureOf(p, "", " min"); Given(t)) e.boil_minutes = t;
      }
    } else if (StartsWith(l, kEfficiency) && Given(FigureOf(l, kEfficiency, "%"))) {
      // The branch condition has already checked the shape, with the label itself as the prefix. A
      // line such as "Efficiency: good" fails it and ends up in others.
      e.efficiency_percent = FigureOf(l, kEfficiency, "%");
    } else if (StartsWith(l, kAge) && Given(FigureOf(l, kAge, " days"))) {
      e.age_days = FigureOf(l, kAge, " days");
    } else if (StartsWith(l, kStyle)) {
      e.style = ReadStyle(parts_after(kStyle));
    } else if (StartsWith(l, kFermentable) && Parted(l)) {
      // Without a separator the line fails Parted, matches no later label and is kept in others as
      // a note.
      e.fermentables.push_back(ReadFermentable(parts_after(kFermentable)));
    } else if (StartsWith(l, kHop) && Parted(l)) {
      e.hops.push_back(ReadHop(parts_after(kHop)));
    } else if (StartsWith(l, kYeast)) {
      // Unlike fermentables, hops and miscs, a yeast line with nothing but a name is accepted.
      e.yeasts.push_back(ReadYeast(parts_after(kYeast)));
    } else if (StartsWith(l, kMisc) && Parted(l)) {
      e.miscs.push_back(ReadMisc(parts_after(kMisc)));
    } else if (StartsWith(l, kMashStep) && Parted(l)) {
      // A step may arrive before any mash line or without one, so whichever comes first creates
      // the mash.
      if (!e.mash) e.mash = BeerXmlMash{};
      e.mash->steps.push_back(ReadMashStep(parts_after(kMashStep)));
    } else if (StartsWith(l, kMash)) {
      const std::vector<std::string> parts = parts_after(kMash);
      // An existing mash is kept, as replacing it would throw away steps already read.
      if (!e.mash) e.mash = BeerXmlMash{};
      e.mash->name = Utf8(parts[0]);
      for (const std::string& p : parts) {
        if (const double t = FigureOf(p, "grain ", " C"); Given(t)) e.mash->grain_temperature_c = t;
      }
    } else {
      // Unrecognised lines are appended unchanged and in order. The vector is not cleared first,
      // and the pointer must not be null once such a line turns up.
      others->push_back(line);
    }
  }
  return e;
}

}  // namespace diduv
