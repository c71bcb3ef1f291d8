/*
 * Checks that labels, keys and settings agree with the method choices they stand for. Four fixed
 * choices feed a table of expected labels; keys are taken from the enumerators and parsed back,
 * then the parsers are tried with words that name no method of their kind. The settings test sends
 * a choice through a map that plays the preferences file, then spoils two entries to see those
 * fields fall back while the third is kept.
 */
#include "brewing/figure_methods.h"

#include <gtest/gtest.h>

#include <map>

namespace diduv {
namespace {

constexpr FigureMethods kDefaults;
constexpr FigureMethods kTinsethMorey{IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kSrm};
constexpr FigureMethods kRagerDanielsEbc{IbuMethod::kRager, ColorMethod::kDaniels,
                                         ColorScale::kEbc};
constexpr FigureMethods kSumEbc{IbuMethod::kTable, ColorMethod::kSum, ColorScale::kEbc};

// With the defaults every label is the program's own; another method stands beside its figure.
TEST(FigureLabelsTest, NameTheMethodOnlyWhenItIsNotTheDefault) {
  struct Case {
    const char* name;
    FigureMethods methods;
    // The window and printed labels differ only in the defaults row, where the printed one still
    // names its scale.
    const char *ibus, *window_color, *printed_color;
  } const kCases[] = {
      {"defaults", kDefaults, "Hop IBUs", "Color", "Color (srm)"},
      {"Tinseth and Morey", kTinsethMorey, "Hop IBUs (Tinseth)", "Color (Morey SRM)",
       "Color (Morey SRM)"},
      {"Rager and Daniels in EBC", kRagerDanielsEbc, "Hop IBUs (Rager)", "Color (Daniels EBC)",
       "Color (Daniels EBC)"},
      {"the sum in EBC", kSumEbc, "Hop IBUs", "Color (EBC)", "Color (EBC)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IbuLabel("Hop IBUs", c.methods.ibu), c.ibus);
    EXPECT_EQ(ColorLabel("Color", c.methods), c.window_color);
    EXPECT_EQ(PrintedColorLabel(c.methods), c.printed_color);
  }
}

TEST(FigureLabelsTest, LineLabelsKeepTheirColumnUnlessTooLong) {
  EXPECT_EQ(FigureLineLabel("Hop IBUs", 17, ": "), "Hop IBUs         : ");
  // This label is exactly 17 characters, so no blank is added; the one below has 18 and pushes its
  // colon one place to the right.
  EXPECT_EQ(FigureLineLabel("Color (Morey SRM)", 17, ":"), "Color (Morey SRM):");
  EXPECT_EQ(FigureLineLabel("Hop IBUs (Tinseth)", 17, ": "), "Hop IBUs (Tinseth): ");
}

TEST(FigureMethodKeysTest, ReadBackAndRefuseOtherWords) {
  for (IbuMethod m : {IbuMethod::kTable, IbuMethod::kTinseth, IbuMethod::kRager}) {
    EXPECT_EQ(IbuMethodOfKey(IbuMethodKey(m)), m);
  }
  for (ColorMethod m : {ColorMethod::kSum, ColorMethod::kMorey, ColorMethod::kDaniels}) {
    EXPECT_EQ(ColorMethodOfKey(ColorMethodKey(m)), m);
  }
  for (ColorScale s : {ColorScale::kSrm, ColorScale::kEbc}) {
    EXPECT_EQ(ColorScaleOfKey(ColorScaleKey(s)), s);
  }
  EXPECT_EQ(IbuMethodOfKey(" Tinseth "), IbuMethod::kTinseth);
  EXPECT_EQ(ColorScaleOfKey("EBC"), ColorScale::kEbc);
  // "morey" is a valid key, but of a colour method, so it shows that each kind searches its own
  // table; "tinseth2" shows that matching the beginning of a word is not enough.
  for (const char* other : {"", "garetz", "tinseth2", "morey"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(IbuMethodOfKey(other), std::nullopt);
  }
  EXPECT_EQ(ColorMethodOfKey("mosher"), std::nullopt);
}

TEST(FigureMethodSettingsTest, KeptAndReadBackWithDefaultsForWhatIsMissingOrWrong) {
  // The transparent comparator std::less<> lets value_of call find with a string_view, without
  // building a string first.
  std::map<std::string, std::string, std::less<>> file;
  for (const auto& [key, value] : FigureMethodSettings(kRagerDanielsEbc)) {
    file[std::string(key)] = std::string(value);
  }
  EXPECT_EQ(file,
            (std::map<std::string, std::string, std::less<>>{
                {"color.method", "daniels"}, {"color.scale", "ebc"}, {"ibu.method", "rager"}}));
  const auto value_of = [&file](std::string_view key) -> std::optional<std::string> {
    const auto it = file.find(key);
    if (it == file.end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(FigureMethodsOfSettings(value_of), kRagerDanielsEbc);
  file["ibu.method"] = "garetz";  // no method of ours: the default
  file.erase("color.scale");
  // Each setting is read independently: the unknown bitterness word and the erased scale do not
  // disturb the colour method, which is still daniels.
  EXPECT_EQ(FigureMethodsOfSettings(value_of),
            (FigureMethods{IbuMethod::kTable, ColorMethod::kDaniels, ColorScale::kSrm}));
}

}  // namespace
}  // namespace diduv
