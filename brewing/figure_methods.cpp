// The names of the bitterness and colour methods (see figure_methods.h).
#include "brewing/figure_methods.h"

#include <array>

#include "storage/text.h"

namespace diduv {

namespace {

// One method: its key (command line, preferences file) and its title (dialog, labels).
struct Names {
  std::string_view key;
  std::string_view title;
};

// In the order of the enumerations.
constexpr std::array<Names, 3> kIbuNames = {
    {{"table", "Utilization table"}, {"tinseth", "Tinseth"}, {"rager", "Rager"}}};
constexpr std::array<Names, 3> kColorNames = {
    {{"sum", "Color sum (MCU)"}, {"morey", "Morey"}, {"daniels", "Daniels"}}};
constexpr std::array<Names, 2> kScaleNames = {{{"srm", "SRM"}, {"ebc", "EBC"}}};

// Searches the table for the entry whose key matches and turns its position into the enumerator.
// Enum appears only in the return type, so a caller has to name it; N is deduced from the table.
template <typename Enum, size_t N>
std::optional<Enum> OfKey(const std::array<Names, N>& names, std::string_view key) {
  // The key is folded once, before the loop, and has to match a whole table key: " Tinseth "
  // becomes "TINSETH", matches index 1 and gives kTinseth.
  const std::string wanted = UpperText(TrimLeft(TrimmedRight(key)));
  for (size_t i = 0; i < N; ++i) {
    if (UpperText(names[i].key) == wanted) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// Uses value directly as the index, with no range check: it has to be a declared enumerator, and a
// table has to grow in step with its enumeration. kDaniels is 2 and so reads the third entry.
template <typename Enum, size_t N>
const Names& NamesOf(const std::array<Names, N>& names, Enum value) {
  return names[static_cast<size_t>(value)];
}

}  // namespace

// The views returned by the key and title functions point at string literals, so they stay valid
// for the whole run.
std::string_view IbuMethodKey(IbuMethod method) { return NamesOf(kIbuNames, method).key; }
std::string_view ColorMethodKey(ColorMethod method) { return NamesOf(kColorNames, method).key; }
std::string_view ColorScaleKey(ColorScale scale) { return NamesOf(kScaleNames, scale).key; }

std::optional<IbuMethod> IbuMethodOfKey(std::string_view key) {
  return OfKey<IbuMethod>(kIbuNames, key);
}
std::optional<ColorMethod> ColorMethodOfKey(std::string_view key) {
  return OfKey<ColorMethod>(kColorNames, key);
}
std::optional<ColorScale> ColorScaleOfKey(std::string_view key) {
  return OfKey<ColorScale>(kScaleNames, key);
}

FigureMethods FigureMethodsOfSettings(
    const std::function<std::optional<std::string>(std::string_view key)>& value_of) {
  FigureMethods methods;
  // Generic because each call pairs a different parser with a different field type. The target is
  // written only when the value is there and parses.
  const auto read = [&value_of](std::string_view key, auto parse, auto* target) {
    if (const std::optional<std::string> value = value_of(key)) {
      if (const auto parsed = parse(*value)) *target = *parsed;
    }
  };
  read(kIbuMethodSetting, IbuMethodOfKey, &methods.ibu);
  read(kColorMethodSetting, ColorMethodOfKey, &methods.color);
  read(kColorScaleSetting, ColorScaleOfKey, &methods.scale);
  return methods;
}

std::vector<std::pair<std::string_view, std::string_view>> FigureMethodSettings(
    const FigureMethods& methods) {
  return {{kIbuMethodSetting, IbuMethodKey(methods.ibu)},
          {kColorMethodSetting, ColorMethodKey(methods.color)},
          {kColorScaleSetting, ColorScaleKey(methods.scale)}};
}

std::string_view IbuMethodTitle(IbuMethod method) { return NamesOf(kIbuNames, method).title; }
std::string_view ColorMethodTitle(ColorMethod method) { return NamesOf(kColorNames, method).title; }
std::string_view ColorScaleTitle(ColorScale scale) { return NamesOf(kScaleNames, scale).title; }

std::string IbuLabel(std::string_view label, IbuMethod method) {
  std::string text(label);
  if (method != IbuMethod::kTable) {
    text += " (" + std::string(IbuMethodTitle(method)) + ")";
  }
  return text;
}

std::string ColorWords(const FigureMethods& methods) {
  const std::string scale(ColorScaleTitle(methods.scale));
  // The sum has no method name to show, so only EBC leaves a word. The empty result tells both
  // colour label functions that the default colour figure is shown.
  if (methods.color == ColorMethod::kSum) {
    return methods.scale == ColorScale::kSrm ? std::string() : scale;
  }
  return std::string(ColorMethodTitle(methods.color)) + " " + scale;
}

std::string ColorLabel(std::string_view label, const FigureMethods& methods) {
  const std::string words = ColorWords(methods);
  std::string text(label);
  if (!words.empty()) text += " (" + words + ")";
  return text;
}

std::string PrintedColorLabel(const FigureMethods& methods) {
  const std::string words = ColorWords(methods);
  // The default scale is spelled out here in lower case, since ColorWords gives no words for it
  // and the scale's title would read "SRM".
  return "Color (" + (words.empty() ? std::string("srm") : words) + ")";
}

std::string FigureLineLabel(std::string_view label, size_t width, std::string_view colon_tail) {
  std::string text(label);
  // The test also keeps the unsigned subtraction from wrapping on a longer label. "Hop IBUs" has 8
  // characters, so width 17 adds 9 blanks.
  if (text.size() < width) text.append(width - text.size(), ' ');
  text += colon_tail;
  return text;
}

}  // namespace diduv
