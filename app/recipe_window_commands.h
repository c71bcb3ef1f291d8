// Get Recipe by its ID: until the recipe selection dialog exists, the command asks for the ID of
// a stored recipe and opens it, a formulated recipe in a formulator window, any other in a recipe
// window.
#pragma once

namespace diduv {

class ZivuMainWindow;

// The server of Get Recipe (102).
void GetRecipeById(ZivuMainWindow& window, int command);

}  // namespace diduv
