// The figure methods on the command line (see figure_options.h).
#include "app/figure_options.h"

#include <array>

#include "app/command_line.h"

namespace diduv {

namespace {

constexpr char kIbuOption[] = "--ibu-method";
constexpr char kColorOption[] = "--color-method";

// "a, b or c": the keys of every method of a kind.
template <typename Enum, size_t N, typename KeyOf>
std::string Choices(const std::array<Enum, N>& methods, KeyOf key_of) {
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) text += i + 1 == N ? " or " : ", ";
    text += std::string(key_of(methods[i]));
  }
  return text;
}

// Reads the value of option at args[*i] by parse into *target. False when args[*i] is not option.
template <typename Enum, size_t N, typename Parse, typename KeyOf>
bool ReadMethod(const char* option, const std::array<Enum, N>& methods, Parse parse, KeyOf key_of,
                const std::vector<std::string>& args, size_t* i, std::optional<Enum>* target,
                std::string* error) {
  bool missing = false;
  const std::optional<std::string> value = OptionValueAt(option, args, i, &missing);
  if (!value) return false;
  missing = missing || value->empty();
  const std::optional<Enum> method = missing ? std::nullopt : parse(*value);
  if (!method) {
    *error = std::string(option) + " takes " + Choices(methods, key_of) +
             (missing ? "." : ", not " + *value + ".");
    return true;
  }
  *target = *method;
  return true;
}

}  // namespace

FigureMethods FigureOptions::Over(FigureMethods saved) const {
  if (ibu) saved.ibu = *ibu;
  if (color) saved.color = *color;
  if (scale) saved.scale = *scale;
  return saved;
}

bool ReadFigureOptionAt(const std::vector<std::string>& args, size_t* i, FigureOptions* options,
                        std::string* error) {
  if (args[*i] == "--ebc" || args[*i] == "--srm") {
    options->scale = args[*i] == "--ebc" ? ColorScale::kEbc : ColorScale::kSrm;
    return true;
  }
  return ReadMethod(kIbuOption, kIbuMethods, IbuMethodOfKey, IbuMethodKey, args, i, &options->ibu,
                    error) ||
         ReadMethod(kColorOption, kColorMethods, ColorMethodOfKey, ColorMethodKey, args, i,
                    &options->color, error);
}

}  // namespace diduv
