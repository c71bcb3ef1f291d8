// The options of the command line that choose the methods of the bitterness and colour figures
// for one run of a command (diduv print ..., diduv export --beerxml ...), over the brewer's saved
// choice (brewing/figure_methods.h):
//
//   --ibu-method table|tinseth|rager    the bitterness method
//   --color-method sum|morey|daniels    the colour method
//   --ebc, --srm                        the colour scale
//
// each also as --option=value. Letter case of a method's name is ignored. What the options leave
// out stays as saved; nothing of them is saved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brewing/figure_methods.h"

namespace diduv {

struct FigureOptions {
  std::optional<IbuMethod> ibu;
  std::optional<ColorMethod> color;
  std::optional<ColorScale> scale;

  // The saved methods with what the options name instead.
  FigureMethods Over(FigureMethods saved) const;
};

// While it lives, *methods are options over what they were (the saved choice); at its end they
// are as they were again, so nothing of a run's options outlasts the run.
class FigureMethodsForRun {
 public:
  FigureMethodsForRun(const FigureOptions& options, FigureMethods* methods)
      : methods_(methods), saved_(*methods) {
    *methods = options.Over(saved_);
  }
  ~FigureMethodsForRun() { *methods_ = saved_; }
  FigureMethodsForRun(const FigureMethodsForRun&) = delete;
  FigureMethodsForRun& operator=(const FigureMethodsForRun&) = delete;

 private:
  FigureMethods* methods_;
  FigureMethods saved_;
};

// Reads the figure option at args[*i] into *options, moving *i past its value. Returns false,
// leaving everything as it was, when args[*i] is no figure option; true when it is one, with
// *error set (and *options unchanged) when its value is missing or names no method.
bool ReadFigureOptionAt(const std::vector<std::string>& args, size_t* i, FigureOptions* options,
                        std::string* error);

}  // namespace diduv
