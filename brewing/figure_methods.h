// Which formulas the program's bitterness and colour figures come from, and how a figure is named
// where it is shown or printed. The program's own figures (the utilization table for bitterness,
// the colour sum for colour, in SRM) are the defaults; a brewer who compares with other brewing
// programs and the style guides chooses Tinseth or Rager for bitterness, Morey or Daniels for
// colour, and EBC instead of SRM. The choice is a value handed down to the calculations
// (bitterness.h, color.h), the reports and the export; this file is the one place that names a
// method, on screen and on paper, on the command line and in the preferences file.
//
// With the defaults every label is the program's own ("Hop IBUs", "Color (srm)"); with another
// method its name stands beside the figure ("Hop IBUs (Tinseth)", "Color (Morey SRM)"), so no
// figure shown or printed leaves open how it was made.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diduv {

// How the bitterness of a hop addition is worked out (bitterness.h).
enum class IbuMethod {
  kTable,    // the utilization table by boil time with the gravity adjustment (HopUtilization)
  kTinseth,  // Tinseth's utilization over boil time and the gravity of the boil
  kRager,    // Rager's utilization curve with the gravity adjustment
};

// How the colour sum (malt colour units: degrees Lovibond x pounds / US gallons) becomes the
// colour shown (color.h).
enum class ColorMethod {
  kSum,      // the sum itself, shown as SRM
  kMorey,    // Morey's curve over the sum
  kDaniels,  // Daniels' line over the sum, for sums above 11
};

// The scale colours are shown on.
enum class ColorScale { kSrm, kEbc };

// Every method of each kind, in the order the enumerations give them.
inline constexpr std::array<IbuMethod, 3> kIbuMethods = {IbuMethod::kTable, IbuMethod::kTinseth,
                                                         IbuMethod::kRager};
inline constexpr std::array<ColorMethod, 3> kColorMethods = {ColorMethod::kSum, ColorMethod::kMorey,
                                                             ColorMethod::kDaniels};
inline constexpr std::array<ColorScale, 2> kColorScales = {ColorScale::kSrm, ColorScale::kEbc};

struct FigureMethods {
  IbuMethod ibu = IbuMethod::kTable;
  ColorMethod color = ColorMethod::kSum;
  ColorScale scale = ColorScale::kSrm;

  bool operator==(const FigureMethods&) const = default;
};

// The names a method has on the command line and in the preferences file: "table", "tinseth",
// "rager"; "sum", "morey", "daniels"; "srm", "ebc".
std::string_view IbuMethodKey(IbuMethod method);
std::string_view ColorMethodKey(ColorMethod method);
std::string_view ColorScaleKey(ColorScale scale);
// The method a name gives (letter case ignored, blanks around it aside); nothing for any other
// text.
std::optional<IbuMethod> IbuMethodOfKey(std::string_view key);
std::optional<ColorMethod> ColorMethodOfKey(std::string_view key);
std::optional<ColorScale> ColorScaleOfKey(std::string_view key);

// The settings of the preferences file that keep the choice (key=value lines):
//   ibu.method     table, tinseth or rager      the bitterness method   table
//   color.method   sum, morey or daniels        the colour method       sum
//   color.scale    srm or ebc                   the colour scale        srm
inline constexpr std::string_view kIbuMethodSetting = "ibu.method";
inline constexpr std::string_view kColorMethodSetting = "color.method";
inline constexpr std::string_view kColorScaleSetting = "color.scale";

// The choice the settings give, value_of telling the value of a key (nothing when the file does
// not set it). A setting that is missing or names no method of its kind leaves that method at
// its default.
FigureMethods FigureMethodsOfSettings(
    const std::function<std::optional<std::string>(std::string_view key)>& value_of);
// The three settings of a choice, key and value, in the order above.
std::vector<std::pair<std::string_view, std::string_view>> FigureMethodSettings(
    const FigureMethods& methods);

// The names the Preferences dialog lists, in the order of the enumerations: "Utilization table",
// "Tinseth", "Rager"; "Color sum (MCU)", "Morey", "Daniels"; "SRM", "EBC".
std::string_view IbuMethodTitle(IbuMethod method);
std::string_view ColorMethodTitle(ColorMethod method);
std::string_view ColorScaleTitle(ColorScale scale);

// A bitterness label with the method's name: label as it is for the table, else label + " (" +
// the name + ")": "Hop IBUs" -> "Hop IBUs (Tinseth)", "IBUs" -> "IBUs (Rager)".
std::string IbuLabel(std::string_view label, IbuMethod method);

// The words of a colour label for the method and scale: "" for the sum in SRM (the defaults),
// else the method's name and the scale: "Morey SRM", "Daniels EBC", and "EBC" for the sum in EBC.
std::string ColorWords(const FigureMethods& methods);

// A colour label: with the defaults label as it is, else the label with the words in brackets:
// "Color" -> "Color (Morey SRM)".
std::string ColorLabel(std::string_view label, const FigureMethods& methods);

// The colour label of the printed figures, whose default already names the scale: "Color (srm)"
// with the defaults, else "Color (" + ColorWords + ")": "Color (Morey SRM)", "Color (EBC)".
std::string PrintedColorLabel(const FigureMethods& methods);

// The label of a printed figure line ("   Hop IBUs         : "): label padded with blanks to
// width (a longer label is kept whole), then colon_tail. With the defaults' labels the lines are
// the program's own; a longer label with a method's name moves only its own colon.
std::string FigureLineLabel(std::string_view label, size_t width, std::string_view colon_tail);

}  // namespace diduv
