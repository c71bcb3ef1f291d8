// The window folders' registrations (see windows.h).
#include "app/windows.h"

#include "log/log_windows.h"
#include "recipes/recipe_windows.h"
#include "reference/reference_windows.h"

namespace diduv {

void RegisterWindows(WindowRegistry& registry) {
  RegisterRecipeWindows(registry);
  RegisterLogWindows(registry);
  RegisterReferenceWindows(registry);
}

}  // namespace diduv
