// Writing ZXF exchange files and text exports from the recipes of RecipeList.
//
// A ZXF file is text in the tables' code page 437 bytes, lines ended by CR LF, with no header and
// no trailer. Each recipe is a recipe line followed by its text lines:
//
//   "D" name,category,volume,weeks,method,sg,fg,type,unit,efficiency
//   "M" one line of the recipe text, for every line of it but the empty lines at its end
//
//   FIELD        WRITTEN AS                           EXAMPLE
//   name         without trailing blanks (up to 50)  Pale Ale
//   category     without trailing blanks (up to 25)  Ale
//   volume       1 decimal, no blanks                 5.0
//   weeks        whole number, no blanks              4
//   method       without trailing blanks (up to 15)  Extract
//   sg, fg       3 decimals, no blanks                1.050
//   type         "T" free text, "F" formulated        T
//   unit         "gallons", "imp gal" or "liters"     gallons
//                (a blank type or unit as one blank: an empty field reads as the default)
//   efficiency   whole number, no blanks              75
//
// No line is longer than the 255 characters a reader keeps: a text line holds at most 254
// characters after its "M", and a longer one (kept by an older copy of the tables) goes out as
// several lines, broken at its last blank as the recipe store breaks it.
//
// Numbers always carry the point, whatever the country. There is no quoting: a comma inside a
// name, category or method would split the line at the reader, so the writer puts ";" in its
// place and counts the recipes it changed so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/recipe_store.h"
#include "interchange/zxf_progress.h"

namespace diduv {

enum class ExportFormat {
  kZxf,   // the exchange file, code page 437
  kText,  // the text export for people, UTF-8
};

// Appends the ZXF lines of recipe to out, each ended by CR LF: the recipe line and its text
// lines. True when a comma in a text field was written as ";".
bool AppendZxfRecipe(const RecipeData& recipe, std::string* out);
// AppendZxfRecipe with the text lines taken from text instead of recipe.lines: the lines each
// followed by CR LF, none holding a CR (what LoadCurrentRecipeWithTextBody gives).
bool AppendZxfRecipe(const RecipeData& recipe, std::string_view text, std::string* out);

// The name an export chosen in the save dialog writes to: the letters a-z of the file's name
// upper-cased (the name is UTF-8, so nothing else changes), the directories as given. For the
// exchange format the name must contain ".ZXF": false when it does not (the program then tells the
// user "Filename must end with .ZXF").
bool ExportFileName(const std::string& chosen, ExportFormat format, std::string* name);

struct ExportResult {
  enum class Status {
    kDone,          // every recipe of the list written, the file on disk
    kCannotCreate,  // the file could not be created; nothing written
    kFailed,        // a write of the file or a read of the tables failed; no file kept
    kCancelled,     // stopped by the caller; no file kept
  };
  Status status = Status::kDone;
  int written = 0;
  // Recipes whose name, category or method held a comma, written with ";" (kDone only).
  int with_commas = 0;
  // For the user when not kDone, in plain words.
  std::string message;
  // For kCannotCreate, the system's reason ("No such file or directory").
  std::string reason;
};

// What the export tells the user about the recipes written with ";" for ",", or "" for none:
// "2 recipes had commas in a name, category or method; they were written as ;".
std::string CommaNotice(int with_commas);

// Writes the recipes of RecipeList, in list order, to the file path (created, or replaced when
// it exists), as a ZXF file or as a text export. RecipeList is built first when it is empty. Each
// line of the list stands for the recipes whose recipe line it is (several when recipes share
// name and category). progress hears every recipe written. Automatic flushing of the tables is
// off while it runs and as before afterwards. A run that does not end kDone keeps no file.
// Leaves work area 1 current at its top record.
ExportResult ZxfExport(const std::string& path, ExportFormat format,
                       const ExchangeProgress& progress = nullptr);

}  // namespace diduv
