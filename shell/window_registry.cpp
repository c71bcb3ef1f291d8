// The window folders' registrations (see window_registry.h).
#include "shell/window_registry.h"

#include <QtGlobal>
#include <algorithm>

namespace diduv {

namespace {

// The popup of a menu path: the part before the last "/" ("" for a top-level popup).
std::string_view ParentOf(std::string_view path) {
  // For "&Options/E&xport" the slash is at 8, giving "&Options"; asking again for "&Options" gives
  // "", which is what ends the loops over a path below.
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

}  // namespace

// qFatal does not come back, so the checks below need no return after calling this and the code
// behind them can rely on what was checked.
void RegistrationFailed(const std::string& message) {
  qFatal("DiduV cannot start: %s", message.c_str());
}

void WindowRegistry::AddChildMaker(ChildKind kind, ChildMaker maker) {
  if (!maker || kind.name.empty()) {
    RegistrationFailed("a child maker without a kind or without a maker");
  }
  // The map keeps its own copy of the name as key, and emplace leaves an existing entry as it was,
  // so its result alone reveals a duplicate.
  if (!makers_.emplace(std::string(kind.name), std::move(maker)).second) {
    RegistrationFailed("the child window kind \"" + std::string(kind.name) +
                       "\" is registered twice");
  }
}

void WindowRegistry::ReplaceChildMaker(ChildKind kind, ChildMaker maker) {
  auto it = makers_.find(kind.name);
  if (it == makers_.end()) {
    RegistrationFailed("no child window kind \"" + std::string(kind.name) + "\" to replace");
  }
  // Assigning in place keeps the map node, so a pointer FindMaker gave out earlier stays valid and
  // now leads to the new maker.
  it->second = std::move(maker);
}

void WindowRegistry::AddCommand(CommandRow row) {
  std::string_view top = row.menu;
  // Without a slash, find gives npos and substr keeps the whole path, so a top-level popup is
  // checked by its own name.
  top = top.substr(0, top.find('/'));
  const std::vector<QString>& popups = PopupOrder();
  if (std::find(popups.begin(), popups.end(),
                QString::fromLatin1(top.data(), static_cast<qsizetype>(top.size()))) ==
      popups.end()) {
    RegistrationFailed("command " + std::to_string(row.id) +
                       " is in a popup the frame lacks: " + row.menu);
  }
  for (const CommandRow& other : rows_) {
    if (other.id == row.id) {
      RegistrationFailed("command " + std::to_string(row.id) + " is registered twice");
    }
    // The menus are C strings, so they are compared by their characters, not by address. Only rows
    // with the same full path can clash: place 1 in "&Options" and place 1 in "&Options/E&xport"
    // may both exist.
    if (std::string_view(other.menu) == row.menu && other.place == row.place) {
      RegistrationFailed("commands " + std::to_string(other.id) + " and " + std::to_string(row.id) +
                         " share place " + std::to_string(row.place) + " in " + row.menu);
    }
  }
  // Growing the vector can move the rows, so row pointers from FindCommand or CommandsInMenuOrder
  // must not be kept across a later AddCommand.
  rows_.push_back(std::move(row));
}

void WindowRegistry::AddHelpContext(int32_t context, std::string what) {
  if (!help_contexts_.emplace(context, what).second) {
    RegistrationFailed("help context " + std::to_string(context) + " is registered twice (" + what +
                       ")");
  }
}

void WindowRegistry::SetRecipeViewer(ChildKind kind) {
  // The kind's maker has to be added before this call.
  if (!recipe_viewer_.name.empty() || FindMaker(kind) == nullptr) {
    RegistrationFailed("the recipe viewer is set twice or names no child window kind");
  }
  // Only a view of the name is stored, so its characters must outlive the registry, as those of a
  // constant do.
  recipe_viewer_ = kind;
}

const ChildMaker* WindowRegistry::FindMaker(ChildKind kind) const {
  auto it = makers_.find(kind.name);
  return it == makers_.end() ? nullptr : &it->second;
}

const CommandRow* WindowRegistry::FindCommand(int command) const {
  for (const CommandRow& row : rows_) {
    if (row.id == command) return &row;
  }
  return nullptr;
}

const std::vector<QString>& WindowRegistry::PopupOrder() {
  static const std::vector<QString> popups = {QStringLiteral("&File"),   QStringLiteral("&Edit"),
                                              QStringLiteral("&Search"), QStringLiteral("&Options"),
                                              QStringLiteral("&Tools"),  QStringLiteral("&Window"),
                                              QStringLiteral("&Help")};
  return popups;
}

// Gives each row a list of numbers as its key and sorts by it; the rows may be registered in any
// order.
std::vector<const CommandRow*> WindowRegistry::CommandsInMenuOrder() const {
  // The place of a submenu in its popup: the place of its first row.
  std::map<std::string, int, std::less<>> submenu_place;
  for (const CommandRow& row : rows_) {
    // The walk stops before the top-level popup, whose position comes from PopupOrder instead.
    for (std::string_view path = row.menu; !ParentOf(path).empty(); path = ParentOf(path)) {
      auto [it, added] = submenu_place.emplace(std::string(path), row.place);
      // With rows at places 40 and 20, the submenu stands at 20, whichever was registered first.
      if (!added) it->second = std::min(it->second, row.place);
    }
  }
  // A row's key: its top-level popup, the places of its submenus from the top, its own place.
  const auto key_of = [&](const CommandRow& row) {
    std::vector<std::string_view> chain;
    for (std::string_view path = row.menu; !path.empty(); path = ParentOf(path)) {
      chain.push_back(path);
    }
    // The walk went from the innermost submenu outwards, while the key must start with the popup.
    std::reverse(chain.begin(), chain.end());
    std::vector<int> key;
    const std::vector<QString>& popups = PopupOrder();
    const QString top =
        QString::fromLatin1(chain.front().data(), static_cast<qsizetype>(chain.front().size()));
    key.push_back(static_cast<int>(std::find(popups.begin(), popups.end(), top) - popups.begin()));
    // The find cannot miss, since the first pass entered every submenu of these same rows.
    for (size_t i = 1; i < chain.size(); ++i) key.push_back(submenu_place.find(chain[i])->second);
    key.push_back(row.place);
    return key;
  };
  std::vector<std::pair<std::vector<int>, const CommandRow*>> keyed;
  for (const CommandRow& row : rows_) keyed.emplace_back(key_of(row), &row);
  // Vectors compare number by number: place 2 in "&Options" has key {3, 2} and comes before {3, 5,
  // 1}, the first item of a submenu standing at 5.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const CommandRow*> ordered;
  for (const auto& [key, row] : keyed) ordered.push_back(row);
  return ordered;
}

}  // namespace diduv
