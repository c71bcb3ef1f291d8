// What an exchange run tells its caller after each recipe, and how the caller stops it. The
// program's status window and the command line both drive the runs through this one callback:
// the window shows the recipe on its second line and lets waiting events run (so Cancel can be
// pressed); the command line prints a line per recipe.
#pragma once

#include <functional>
#include <string>

namespace diduv {

struct ExchangeStep {
  enum class Kind {
    kWritten,   // the recipe went into the export file
    kImported,  // the recipe was stored with its text
    kSkipped,   // the recipe of the file was not stored; reason says why
  };
  Kind kind = Kind::kWritten;
  // The recipe's name as the file or the table holds it (code page 437 bytes).
  std::string name;
  // What the status window shows: the name for an export, the recipe's line of RecipeList
  // (category, TAB, name, or the name alone) for an import, the name for a skipped recipe.
  std::string line;
  std::string reason;  // for kSkipped, in plain words
};

// Called after each recipe. Returning false stops the run there: an export keeps no file, an
// import keeps the recipes stored so far (each one whole).
using ExchangeProgress = std::function<bool(const ExchangeStep& step)>;

// The line an import's report gives a recipe: "Imported: NAME" or "Skipped: NAME (why)".
inline std::string ImportStepLine(const ExchangeStep& step) {
  return step.kind == ExchangeStep::Kind::kSkipped
             ? "Skipped: " + step.name + " (" + step.reason + ")"
             : "Imported: " + step.name;
}

// The summary line every import ends with: "3 recipes imported, 1 skipped.", "1 recipe imported,
// 0 skipped.".
inline std::string ImportSummary(int imported, int skipped) {
  return std::to_string(imported) + (imported == 1 ? " recipe" : " recipes") + " imported, " +
         std::to_string(skipped) + " skipped.";
}

}  // namespace diduv
