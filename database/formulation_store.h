// The table work of the recipe formulator: the memo of a formulated recipe with its "//MALT",
// "//HOPS" and "//NOTES" sections, the reference lists the formulator picks from (malts, reference
// hops, styles), the lookups its figures and its style comparison need, the update of a reference
// hop's alpha acid, and storing a formulated recipe.
//
// The memo of a formulated recipe (TXT_RCP), one memo line per item:
//   //MALT
//   <every malt line>        quantity TAB unit TAB malt name
//   //HOPS
//   <every hop line>         quantity TAB unit TAB hop name TAB alpha "%" TAB minutes " min"
//   //NOTES                  only when the formulation has notes
//   <the notes as lines>
// Reading: lines before the first marker are malt lines. A line beginning with "//" switches the
// section when, without its trailing blanks, it is exactly one of the three markers (letter case
// as written); any other line beginning with "//" is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/recipe_store.h"
#include "database/records.h"

namespace diduv {

inline constexpr char kMaltMarker[] = "//MALT";
inline constexpr char kHopsMarker[] = "//HOPS";
inline constexpr char kNotesMarker[] = "//NOTES";

// The lists and notes a formulated recipe keeps in its memo.
struct FormulationMemo {
  std::vector<std::string> malt_lines;
  std::vector<std::string> hop_lines;
  std::optional<std::string> notes;  // lines joined by CR LF; absent until notes were written

  bool operator==(const FormulationMemo&) const = default;
};

// The notes as lines: split at each CR LF; the text after the last line break is the last line
// when it is not empty.
std::vector<std::string> NotesLines(const std::string& notes);

// The memo lines of memo, markers included. A notes line that begins with "//" would be read back
// as a marker or dropped; it is written with a blank in front, so it comes back as text.
std::vector<std::string> FormulationMemoLines(const FormulationMemo& memo);

// The lists and notes of memo lines (each notes line followed by CR LF).
FormulationMemo ReadFormulationMemo(const std::vector<std::string>& lines);

// Every malt of the malt table whose trimmed name is not empty, in the order of its name index.
// Selects work area 5 with MALTID controlling.
std::vector<MaltRecord> ReferenceMalts();

// Every reference hop (ID_LOG 0) whose trimmed name is not empty, as the hop selection shows it:
// NAM_HOP TAB StrReal(QTY_AAU, 4, 1), in the order of the HOPNAM index (names descending). Selects work area 3 with HOPNAM controlling.
std::vector<std::string> ReferenceHopLines();

// Every style whose trimmed name is not empty, in the order of its name index. Leaves work area 1
// selected, as the windows expect.
std::vector<StyleRecord> ReferenceStyles();

// The malt whose index key (UpperText of the name at 25 characters) begins with key, or nothing.
// Selects work area 5 with MALTID controlling.
std::optional<MaltRecord> FindReferenceMalt(const std::string& key);

// The style named name (blanks at its end and letter case aside), or nothing when the table no
// longer holds it: never another style whose name merely begins the same. Selects work area 6.
std::optional<StyleRecord> FindStyle(const std::string& name);

// Sets the alpha acid of the reference hop named name (trailing blanks aside, letter case as
// written) to alpha and writes it. False, with nothing written, when there is no such reference
// hop. Selects work area 3 with HOPNAM controlling.
bool SetReferenceHopAlpha(const std::string& name, double alpha);

// Stores a formulated recipe through StoreRecipe (type "F"); unlike the recipe window it adds no
// names to CategoryList or MethodList. Returns what StoreRecipe returns.
StoreOutcome StoreFormulation(RecipeData* recipe);

}  // namespace diduv
