// The recipes folder as the frame knows it: the kinds of its child windows (the recipe window,
// the formulator), its commands with their ids (New Recipe, Formulate Recipe, Get Recipe, Get
// Template, Open File, Filter, and the Export and Import commands of the Options menu), its help
// contexts, and the one function that registers them all with the frame.
#pragma once

#include <cstdint>

#include "shell/window_registry.h"

namespace diduv {

// The kinds of child window the folder makes.
// A recipe window: the stored recipe recipe_id, or a new recipe for 0.
inline constexpr ChildKind kRecipeWindowKind{"recipe window"};
// A recipe window that first asks for a text file to load (none when the user cancels).
inline constexpr ChildKind kRecipeFromFileKind{"recipe window from a text file"};
// A recipe window holding a new recipe started from the template recipe_id.
inline constexpr ChildKind kTemplateCopyKind{"recipe window from a template"};
// The formulator: the formulated recipe recipe_id, or a new formulation for 0.
inline constexpr ChildKind kFormulatorKind{"formulator"};
// The stored recipe recipe_id in the window of its kind: a formulated recipe in the formulator,
// any other in a recipe window. The frame's recipe viewer (ShellServices::ShowRecipe).
inline constexpr ChildKind kStoredRecipeKind{"stored recipe"};

// The folder's commands.
inline constexpr int kCmNewRecipe = 101;
inline constexpr int kCmFormulateRecipe = 135;
inline constexpr int kCmGetRecipe = 102;
inline constexpr int kCmGetTemplate = 114;
inline constexpr int kCmOpenFile = 104;
inline constexpr int kCmFilterRecipes = 129;
inline constexpr int kCmExportZxf = 110;
inline constexpr int kCmExportText = 130;
inline constexpr int kCmExportBeerXml = 138;
// (Import ZXF file and Import BeerXML file, which the program also runs for a file handed to it,
// are in shell/command_ids.h.)

// The folder's help contexts.
inline constexpr int32_t kHelpRecipeWindow = 2;  // a recipe window is active
inline constexpr int32_t kHelpOpenFile = 5;      // the recipe window's Open File chooser
inline constexpr int32_t kHelpGetRecipe = 7;     // the recipe selection of Get Recipe
inline constexpr int32_t kHelpGetTemplate = 8;   // the recipe selection of Get Template
inline constexpr int32_t kHelpFilter = 9;        // the filter dialog
inline constexpr int32_t kHelpFormulator = 12;   // a formulator window is active

// Registers the folder's child makers (and the recipe viewer), its rows of the command table
// and its help contexts.
void RegisterRecipeWindows(WindowRegistry& registry);

}  // namespace diduv
