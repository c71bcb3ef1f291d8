// The main window's recipe commands: Get Recipe (102), Get Template (114), Delete (105), Filter
// (129) and the two sort orders (112, 113), as servers of their rows in the command table. They
// run when no child window took the command (a recipe window, a formulator and a log window
// delete their own record).
#pragma once

namespace diduv {

class ZivuMainWindow;

void ServeGetRecipe(ZivuMainWindow& window, int command);
void ServeGetTemplate(ZivuMainWindow& window, int command);
void ServeDeleteRecipe(ZivuMainWindow& window, int command);
void ServeFilterRecipes(ZivuMainWindow& window, int command);
// 112 sorts the list by category, 113 by recipe name. A filter in force is dropped with the
// list, so the list is never built again without it while UnFilter is still offered.
void ServeSortOrder(ZivuMainWindow& window, int command);

}  // namespace diduv
